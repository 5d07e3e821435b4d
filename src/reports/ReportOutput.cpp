#include "reports/ReportOutput.h"

#include "app/FrontWindow.h"
#include "app/WindowHost.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "platform/Settings.h"
#include "platform/SqlRows.h"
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
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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
// case, as the layout reads them). A NULL or empty cell reads the same as none. A long report's
// rows repeat most of their cells (the header values) from the row before: a cell is compared with
// the one above it as stored, and a value is made only where it changes. The names were checked
// against the table.
ReportRows readTemplateRows(const QStringList& columns) {
    QStringList select;
    for (const QString& c : columns)
        select << ident(c);
    if (select.isEmpty())
        select << QStringLiteral("NULL");
    SqlRows q(QSqlDatabase::database(QString::fromUtf8(CompanyListDb)),
              QStringLiteral("SELECT %1 FROM \"Printing\" ORDER BY \"RowKey\"").arg(select.join(QStringLiteral(", "))));
    ReportRows out(columns);
    // the cell above, as stored
    struct Above {
        SqlRows::Cell kind = SqlRows::Cell::Null;
        std::string bytes;
        qint64 integer = 0;
        double real = 0;
        bool set = false;
    };
    std::vector<Above> above(size_t(columns.size()));
    while (q.next()) {
        for (int c = 0; c < columns.size(); ++c) {
            Above& a = above[size_t(c)];
            SqlRows::Cell kind = q.kind(c);
            QByteArrayView bytes;
            if (kind == SqlRows::Cell::Text) {
                bytes = q.utf8(c);
                if (bytes.isEmpty())
                    kind = SqlRows::Cell::Null;
            }
            switch (kind) {
            case SqlRows::Cell::Null:
                if (a.set && a.kind == kind)
                    continue;
                out.setNull(c);
                break;
            case SqlRows::Cell::Integer: {
                const qint64 v = q.integer(c);
                if (a.set && a.kind == kind && a.integer == v)
                    continue;
                a.integer = v;
                out.setInteger(c, v);
                break;
            }
            case SqlRows::Cell::Real: {
                const double v = q.real(c);
                if (a.set && a.kind == kind && std::memcmp(&a.real, &v, sizeof v) == 0)
                    continue;
                a.real = v;
                out.setReal(c, v);
                break;
            }
            case SqlRows::Cell::Text:
                if (a.set && a.kind == kind && std::string_view(bytes.data(), size_t(bytes.size())) == a.bytes)
                    continue;
                a.bytes.assign(bytes.data(), size_t(bytes.size()));
                out.setText(c, bytes);
                break;
            }
            a.kind = kind;
            a.set = true;
        }
        out.endRow();
    }
    return out;
}

// The template at the path (a missing built-in one first copied into the home), its columns
// checked against `Printing`.
ReportTemplate readReportTemplate(const QString& templatePath) {
    // the first report of a run (in this home) copies the missing built-in templates
    static QString installedIn;
    if (installedIn != Home::dir()) {
        InstallBuiltInReports();
        installedIn = Home::dir();
    }
    EnsureReportTemplate(templatePath);
    ReportTemplate tpl = ReportTemplate::load(templatePath);
    const QStringList known = PrintingColumns();
    for (const QString& c : tpl.columns())
        if (!known.contains(c))
            throw ReportError(ReportError::InvalidTemplate,
                              QStringLiteral("Report template %1 reads the column %2, which Printing does not have")
                                  .arg(tpl.name, c));
    return tpl;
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
    const ReportTemplate tpl = readReportTemplate(templatePath);
    return LayoutReport(tpl, readTemplateRows(tpl.columns()));
}

std::unique_ptr<ReportPager> LoadReportPages(const QString& templatePath) {
    ReportTemplate tpl = readReportTemplate(templatePath);
    ReportRows rows = readTemplateRows(tpl.columns());
    return std::make_unique<ReportPager>(std::move(tpl), std::move(rows));
}

frmPrint1* ShowReportPreview(const QString& templatePath, int zoom) {
    std::unique_ptr<ReportPager> pages = LoadReportPages(templatePath);
    QWidget* opener = frontWindow();
    auto* w = showWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    if (opener != w)
        w->setOpener(opener);
    w->showReport(templatePath, std::move(pages), zoom);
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

void PrintReportPages(ReportPager& pages, QPrinter& printer, bool keepPage) {
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw ReportError(ReportError::PrinterError, QStringLiteral("No printer is installed"));
    printer.setCopyCount(1);
    printer.setDocName(pages.templateName());
    RenderReport(pages, printer, keepPage);
}

void PrintReportDirect(const QString& templatePath) {
    const ReleaseWhenDone release;  // declared first: runs once the layout is gone
    const std::unique_ptr<ReportPager> pages = LoadReportPages(templatePath);
    QPrinter printer(QPrinter::HighResolution);
    reportHooks().preparePrinter(printer);
    PrintReportPages(*pages, printer);
}

void ExportReportPdf(const QString& templatePath, const QString& fileName) {
    const ReleaseWhenDone release;  // declared first: runs once the layout is gone
    const std::unique_ptr<ReportPager> pages = LoadReportPages(templatePath);
    // The PDF holds the books' figures: its owner alone may read it.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (!Home::createOwnerOnly(fileName))
        throw ReportError(ReportError::FileAccess, QStringLiteral("The PDF file %1 cannot be written").arg(fileName));
    QPdfWriter pdf(fileName);
    pdf.setResolution(1200);
    pdf.setTitle(pages->templateName());
    pdf.setCreator(QStringLiteral("Halvane"));
    try {
        RenderReport(*pages, pdf);
    } catch (const ReportError&) {
        throw ReportError(ReportError::FileAccess, QStringLiteral("The PDF file %1 cannot be written").arg(fileName));
    }
}

}  // namespace hv
