#pragma once
// The three ways a filled `Printing` table becomes a report: shown in the report window
// (ShowReportPreview), printed without a prompt (PrintReportDirect) and written to a PDF file
// (ExportReportPdf). Each reads the template and the current rows of `Printing` when called.
// Failures throw (ReportError, DbError); the caller shows them in the standard error box.
#include "reports/ReportLayout.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace hv {

class frmPrint1;

// Reads the template at path (a missing built-in one is first copied into the home) and the
// rows of `Printing`, and lays the report out. A template that reads a column `Printing` does
// not have is refused.
ReportLayout LoadReport(const QString& templatePath);
// The same report to be laid out a page at a time (the preview, prints and PDF files).
std::unique_ptr<ReportPager> LoadReportPages(const QString& templatePath);

// Shows the report of `Printing` with the template at templatePath in the report window at the
// given zoom (percent): 115 for most reports, 110 for voucher and cheque printouts, 100 for the
// cash book. The window opens when it is not open and comes to the front; its label names the
// template. Nothing is shown when the template cannot be read.
frmPrint1* ShowReportPreview(const QString& templatePath, int zoom = 115);

// Prints the report of `Printing` with the template at templatePath: one copy, no prompt, on
// the default printer.
void PrintReportDirect(const QString& templatePath);

// Writes the report of `Printing` with the template at templatePath to the PDF file fileName.
void ExportReportPdf(const QString& templatePath, const QString& fileName);

// Prints a laid-out report on a printer: one copy. keepPage: the printer keeps the paper the
// user chose in the printer set-up.
void PrintReportLayout(const ReportLayout& layout, QPrinter& printer, bool keepPage = false);
void PrintReportPages(ReportPager& pages, QPrinter& printer, bool keepPage = false);

// Seams to the desktop: tests replace them so that nothing reaches a real printer or program.
struct ReportHooks {
    // Called on every printer before printing (default: nothing, the default printer is used).
    std::function<void(QPrinter&)> preparePrinter;
    // The printer set-up dialog; true when the user accepts it.
    std::function<bool(QPrinter&, QWidget* parent)> printerDialog;
    // Opens a file with the program the desktop associates with it; false when no program could
    // be started for it.
    std::function<bool(const QString& path)> openFile;
};
ReportHooks& reportHooks();


}  // namespace hv
