#pragma once
// Where report templates and PDF exports live. The templates that come with the program are
// built in; the first use copies each missing one into the home ("Reports" folder), and a copy
// there (perhaps edited by the user) is the one that is read.
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace hv {

// Full path of a template of the folder "Reports" of the home ("Trial Balance.rpt").
QString ReportTemplatePath(const QString& name);
// Full path of a template kept in the home itself ("Tran.rpt", "Cheque.rpt").
QString ProgramTemplatePath(const QString& name);

// Copies every built-in template that is missing from the home's "Reports" folder; a file that
// is already there is left as it is. Returns the names copied.
QStringList InstallBuiltInReports();
// Makes sure the template at path exists: a missing file whose name is a built-in template is
// copied there. Returns true when the file exists afterwards.
bool EnsureReportTemplate(const QString& path);
// Names of the built-in templates.
QStringList BuiltInReportNames();

// A new PDF file name in the home's "PDFs" folder (created when missing): the time formatted
// "ddMMhhmmss" (day, month, 24-hour hour, minute, second), then "_" and suffix when a suffix is
// given, then ".pdf". When that file exists already, "_1", "_2", ... is added before ".pdf", so
// an earlier export is never overwritten. The file is created empty to reserve the name.
QString NewPdfFileName(const QString& suffix = QString(), const QDateTime& when = clockNow());

}  // namespace hv
