#pragma once
// Failures of the report layer (template missing or wrong, printer or export errors). It carries
// an error number like a database error, so the standard error box shows "Error n" for it too.
#include "platform/Db.h"

namespace hv {

class ReportError : public DbError {
public:
    // Numbers used by the report layer.
    enum : int {
        InvalidTemplate = 5,    // a template line the renderer does not understand
        FileNotFound = 53,      // the template file is missing
        FileAccess = 75,        // a file that cannot be read or written
        PrinterError = 482,     // the printer or the PDF writer refused the pages
    };
    ReportError(int number, const QString& description) : DbError(description, QString(), number) {}
};

}  // namespace hv
