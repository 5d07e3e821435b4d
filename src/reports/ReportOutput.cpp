#include "reports/ReportOutput.h"

#include "app/FrontWindow.h"
#include "app/WindowHost.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "platform/Settings.h"
#include "reports/PrintingTable.h"
#include "reports/ReportError.h"
#include "reports/ReportFiles.h"
#include "reports/frmPrint1.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMimeDatabase>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>
#include <QUrl>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hv {

namespace {

// Whether the desktop names a program for the file's type (xdg-mime); nullopt when that cannot
// be asked.
std::optional<bool> desktopHasProgramFor(const QString& path) {
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForStarted(5000))
        return std::nullopt;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

// The rows of `Printing` in their order with only the columns the template reads (names in lower
// case, as the layout reads them). A long report's table is wide and its rows repeat the same
// header values: a row keeps only the values it has (a NULL or empty cell reads the same as none)
// and a value equal to the one of the row before shares its text. The names were checked against
// the table.
QVector<QVariantMap> readTemplateRows(const QStringList& columns) {
    QStringList select;
    for (const QString& c : columns)
        select << ident(c);
    if (select.isEmpty())
        select << QStringLiteral("NULL");
    QSqlQuery q = exec(QString::fromUtf8(CompanyListDb),
                       QStringLiteral("SELECT %1 FROM \"Printing\" ORDER BY \"RowKey\"").arg(select.join(QStringLiteral(", "))));
    QVector<QVariant> previous(columns.size());
    QVector<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            if (v.typeId() != previous.at(i).typeId() || v != previous.at(i))
                previous[i] = v;
            row.insert(columns.at(i), previous.at(i));  // the names are shared, not copied per row
        }
        out.append(std::move(row));
    }
    return out;
}

ReportHooks defaultHooks() {
    ReportHooks h;
    h.preparePrinter = [](QPrinter&) {};
    h.printerDialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    };
    h.openFile = [](const QString& path) {
        // The desktop's opener starts in the background and does not tell when no program is
        // associated with the file, so that is asked first.
        if (desktopHasProgramFor(path) == false)
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return h;
}

// Gives the heap's free room back to the system once a long report's layout is gone.
void releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Releases the freed memory when the scope ends, however it ends.
struct ReleaseWhenDone {
    ReleaseWhenDone() = default;
    ReleaseWhenDone(const ReleaseWhenDone&) = delete;
    ReleaseWhenDone& operator=(const ReleaseWhenDone&) = delete;
    ~ReleaseWhenDone() { releaseFreedMemory(); }
};

}  // namespace

ReportHooks& reportHooks() {
    static ReportHooks hooks = defaultHooks();
    return hooks;
}

ReportLayout LoadReport(const QString& templatePath) {
    // the first report of a run (in this home) copies the missing built-in templates
    static QString installedIn;
    if (installedIn != Home::dir()) {
        InstallBuiltInReports();
        installedIn = Home::dir();
    }
    EnsureReportTemplate(templatePath);
    const ReportTemplate tpl = ReportTemplate::load(templatePath);
    const QStringList known = PrintingColumns();
    const QStringList columns = tpl.columns();
    for (const QString& c : columns)
        if (!known.contains(c))
            throw ReportError(ReportError::InvalidTemplate,
                              QStringLiteral("Report template %1 reads the column %2, which Printing does not have")
                                  .arg(tpl.name, c));
    return LayoutReport(tpl, readTemplateRows(columns));
}

frmPrint1* ShowReportPreview(const QString& templatePath, int zoom) {
    const ReportLayout layout = LoadReport(templatePath);
    // the rows the layout was made from are gone: their memory goes back to the system
    releaseFreedMemory();
    QWidget* opener = frontWindow();
    auto* w = showWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    if (opener != w)
        w->setOpener(opener);
    w->showReport(templatePath, layout, zoom);
    return w;
}

void PrintReportLayout(const ReportLayout& layout, QPrinter& printer, bool keepPage) {
    // without a printer, the system's printer stands for a PDF file with no name
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw ReportError(ReportError::PrinterError, QStringLiteral("No printer is installed"));
    printer.setCopyCount(1);
    printer.setDocName(layout.templateName);
    RenderReport(layout, printer, keepPage);
}

void PrintReportDirect(const QString& templatePath) {
    const ReleaseWhenDone release;  // declared first: runs once the layout is gone
    const ReportLayout layout = LoadReport(templatePath);
    QPrinter printer(QPrinter::HighResolution);
    reportHooks().preparePrinter(printer);
    PrintReportLayout(layout, printer);
}

void ExportReportPdf(const QString& templatePath, const QString& fileName) {
    const ReleaseWhenDone release;  // declared first: runs once the layout is gone
    const ReportLayout layout = LoadReport(templatePath);
    // The PDF holds the books' figures: its owner alone may read it.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (!Home::createOwnerOnly(fileName))
        throw ReportError(ReportError::FileAccess, QStringLiteral("The PDF file %1 cannot be written").arg(fileName));
    QPdfWriter pdf(fileName);
    pdf.setResolution(1200);
    pdf.setTitle(layout.templateName);
    pdf.setCreator(QStringLiteral("Halvane"));
    try {
        RenderReport(layout, pdf);
    } catch (const ReportError&) {
        throw ReportError(ReportError::FileAccess, QStringLiteral("The PDF file %1 cannot be written").arg(fileName));
    }
}

}  // namespace hv
