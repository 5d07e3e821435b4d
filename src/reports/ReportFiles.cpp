/*
 * Finds templates and PDF names under the home folder and restores missing templates from the
 * program's resources. Both InstallBuiltInReports and EnsureReportTemplate check that the target
 * is absent before copyBuiltIn writes it, so a copy the user has edited survives. NewPdfFileName
 * stands apart: it claims a name by creating the file.
 */
#include "reports/ReportFiles.h"

#include "platform/Home.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hv {

namespace {
const QString kBuiltIn = QStringLiteral(":/Reports");

// False when no built-in template has that name or the copy fails; QFile::copy doesn't overwrite
// an existing target.
bool copyBuiltIn(const QString& name, const QString& target) {
    const QString source = kBuiltIn + QLatin1Char('/') + name;
    if (!QFile::exists(source))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(source, target))
        return false;
    // files copied out of the program's resources are read-only; the user may edit this copy
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    return true;
}
}  // namespace

QString ReportTemplatePath(const QString& name) { return Home::path(QStringLiteral("Reports/") + name); }

QString ProgramTemplatePath(const QString& name) { return Home::path(name); }

QStringList BuiltInReportNames() {
    return QDir(kBuiltIn).entryList(QStringList{QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
}

QStringList InstallBuiltInReports() {
    QStringList copied;
    for (const QString& name : BuiltInReportNames()) {
        const QString target = ReportTemplatePath(name);
        if (!QFileInfo::exists(target) && copyBuiltIn(name, target))
            copied << name;
    }
    return copied;
}

bool EnsureReportTemplate(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    // Only the file name selects the built-in, so a path outside "Reports" can be filled too.
    return copyBuiltIn(QFileInfo(path).fileName(), path);
}

QString NewPdfFileName(const QString& suffix, const QDateTime& when) {
    const QString folder = Home::path(QStringLiteral("PDFs"));
    if (!QDir().mkpath(folder))
        throw ReportError(ReportError::FileAccess, QStringLiteral("The folder %1 cannot be created").arg(folder));
    QString base = when.toString(QStringLiteral("ddMMHHmmss"));
    if (!suffix.isEmpty())
        base += QLatin1Char('_') + suffix;
    // NewOnly makes the test for a free name and its reservation one step, so two exports in the
    // same second get different files: 0503140709_x.pdf, then 0503140709_x_1.pdf.
    for (int n = 0; n < 10000; ++n) {
        const QString name = folder + QLatin1Char('/') + base +
                             (n == 0 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".pdf");
        QFile f(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        // A failed open with the file present means the name is taken, so the next number is
        // tried; with no file there, the folder refuses writing and further numbers wouldn't help.
        if (!f.exists())
            throw ReportError(ReportError::FileAccess,
                              QStringLiteral("The file %1 cannot be written: %2").arg(name, f.errorString()));
    }
    throw ReportError(ReportError::FileAccess, QStringLiteral("No free PDF file name in %1").arg(folder));
}

}  // namespace hv
