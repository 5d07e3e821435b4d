/*
 * Follows a report out of the program: to a PDF file, to the printer, and through the templates on
 * disk that both depend on. The tests fill the Printing table first, because exporting, printing
 * and LoadReport all take their rows from there. Results are checked through the text extracted
 * from the PDF or through the layout's texts. Other tests cover how PDF files are named, how
 * built-in templates are installed and kept, and which error number a bad template gives.
 */
#include "reports/ReportTestSupport.h"

#include "reports/ReportError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

using namespace hv;
using namespace hv::test;

namespace {
class ReportOutputTest : public ReportTest {};

// Gives an empty string when the file cannot be opened, so two missing files would compare as
// equal; callers check first that the file exists.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
}  // namespace

// The permission mask 0x7077 keeps Qt's owner, group and other bits and leaves out the user bits,
// which describe whoever runs the test and not the owner.
TEST_F(ReportOutputTest, PdfHoldsTitleHeaderAndEveryRow) {
    exec(db(), QStringLiteral("UPDATE Company SET phone='020-555', TINNo='TIN-77'"));
    fillTrialBalance();
    const QString file = NewPdfFileName();
    ExportReportPdf(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")), file);

    // The books' figures are readable by their owner alone, whatever the umask.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString text = pdfText(file);
    ASSERT_FALSE(text.isEmpty());
    for (const char* want : {"Test Finance", "12 Main Road", "Pune", "Phone : 020-555", "Mobile : 9800000000",
                             "TIN No. : TIN-77", "SUNDRY DEBTORS AS ON Date : 31-03-2025", "Zeta Traders",
                             "Alpha Stores", "Mehta & Sons", "1500.50", "250.00", "99.99", "1600.49"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // rows in insertion order
    const qsizetype zeta = text.indexOf("Zeta Traders");
    // indexOf gives -1 for a missing name, which could pass as coming first; the loop above has
    // already reported any name that is not there.
    const qsizetype alpha = text.indexOf("Alpha Stores");
    const qsizetype mehta = text.indexOf("Mehta & Sons");
    EXPECT_LT(zeta, alpha);
    EXPECT_LT(alpha, mehta);
}

TEST_F(ReportOutputTest, PdfNamesAreDayMonthHourMinuteSecondAndNeverOverwrite) {
    const QDateTime when(QDate(2025, 3, 7), QTime(21, 5, 9));
    EXPECT_FALSE(QFileInfo::exists(Home::path("PDFs")));
    // 7 March, 21:05:09 becomes 0703210509, with no year in it. The same moment is asked for three
    // times before anything is exported, and each answer differs, so asking for a name already
    // claims it.
    const QString first = NewPdfFileName(QString(), when);
    const QString second = NewPdfFileName(QString(), when);
    const QString third = NewPdfFileName(QString(), when);
    EXPECT_EQ(first, Home::path("PDFs/0703210509.pdf"));
    EXPECT_EQ(second, Home::path("PDFs/0703210509_1.pdf"));
    EXPECT_EQ(third, Home::path("PDFs/0703210509_2.pdf"));
    // A given text is added after the time. That makes a new name, so no counter is needed
    // although the plain name is taken.
    EXPECT_EQ(NewPdfFileName("9800000000", when), Home::path("PDFs/0703210509_9800000000.pdf"));

    // two exports in the same second keep both files
    fillTrialBalance();
    const QString tb = ReportTemplatePath(QStringLiteral("Trial Balance.rpt"));
    ExportReportPdf(tb, first);
    ExportReportPdf(tb, second);
    EXPECT_GT(QFileInfo(first).size(), 0);
    EXPECT_GT(QFileInfo(second).size(), 0);

    const QRegularExpression form(QStringLiteral("^\\d{10}\\.pdf$"));
    EXPECT_TRUE(form.match(QFileInfo(NewPdfFileName()).fileName()).hasMatch());
}

TEST_F(ReportOutputTest, BuiltInTemplatesAreCopiedOnceAndAnEditedCopyWins) {
    const QString tb = ReportTemplatePath(QStringLiteral("Trial Balance.rpt"));
    QFile::remove(tb);
    EXPECT_TRUE(BuiltInReportNames().contains("Trial Balance.rpt"));
    // The return value lists the templates copied by this call. The trial balance was removed just
    // before, so it must be among them, while the later call finds every template in place and
    // returns an empty list.
    EXPECT_TRUE(InstallBuiltInReports().contains("Trial Balance.rpt"));
    ASSERT_TRUE(QFileInfo::exists(tb));
    // Files copied straight out of Qt resources come out read-only, and a user could not edit such
    // a template.
    EXPECT_TRUE(QFileInfo(tb).isWritable());
    EXPECT_EQ(readAll(tb), readAll(sourcePath(QStringLiteral("resources/Reports/Trial Balance.rpt"))));

    // the user's own layout is the one used, and a later install leaves it alone
    QString edited = readAll(tb);
    edited.replace(QStringLiteral("value=\"Account Name\""), QStringLiteral("value=\"Name of Account\""));
    {
        // The block closes the file, so the edited text is on disk before the template is
        // installed or loaded again.
        QFile f(tb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(edited.toUtf8());
    }
    EXPECT_TRUE(InstallBuiltInReports().isEmpty());
    fillTrialBalance();
    EXPECT_TRUE(LoadReport(tb).texts().contains("Name of Account"));

    // a missing built-in template is put back when a report asks for it
    QFile::remove(tb);
    EXPECT_NO_THROW(LoadReport(tb));
    EXPECT_TRUE(QFileInfo::exists(tb));
}

TEST_F(ReportOutputTest, FailuresCarryTheirNumbers) {
    fillTrialBalance();
    struct Case {
        QString content;  // empty: no file
        int number;
        const char* part;
    } cases[] = {
        {QString(), ReportError::FileNotFound, "File not found: "},
        {QStringLiteral("[detail]\ntext value=\"{T99}\"\n"), ReportError::InvalidTemplate, "reads the column t99"},
        {QStringLiteral("[detail]\nbogus\n"), ReportError::InvalidTemplate, "line 2"},
    };
    // This name is not a built-in one, so a missing file stays missing and is reported, unlike the
    // trial balance, which is put back.
    const QString path = ReportTemplatePath(QStringLiteral("Broken.rpt"));
    for (const Case& c : cases) {
        // Each case starts without the file the case before it left behind; the first case relies
        // on it being absent.
        QFile::remove(path);
        if (!c.content.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content.toUtf8());
        }
        try {
            LoadReport(path);
            // Reached only when LoadReport did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.part;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.part))) << e.message().toStdString();
        }
    }
}

TEST_F(ReportOutputTest, PrintDirectPrintsOneCopyOfTheCurrentRows) {
    fillTrialBalance();
    PrintReportDirect(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = pdfText(printed.first());
    EXPECT_TRUE(text.contains("Zeta Traders"));
    EXPECT_TRUE(text.contains("Mehta & Sons"));
}

// The report reads only the values it needs from `Printing`; what it lays out is what the whole
// rows give, NULL, empty and repeated cells included.
TEST_F(ReportOutputTest, TheReportLaysOutTheSameAsFromTheWholeRows) {
    PrintingWriter w;
    const QVariant null;
    // The rows mix the ways a cell can be blank or odd: null, an empty text, numbers given as
    // text, and texts such as "x" and "abc" in number columns. Neighbouring rows repeat a date or
    // a memo, so a value wrongly carried over or dropped between rows would show.
    const struct {
        QVariant t2, t3, M2, t4, N3, N2, T16;
    } cells[] = {
        {"Receipt", "2024-04-02", "first memo", "2024-04-02", 0.0, 100.5, "Cash book"},
        {"Receipt", null, "", "", "", 0.0, "Cash book"},
        {"", "2024-04-03", null, null, "0", "12.5", "Cash book"},
        {null, "2024-04-03", "same\rmemo", "2024-04-03", 5.25, null, null},
        {"Payment", "", "same\rmemo", "2024-04-03", "x", "abc", ""},
        {"Payment", "2024-04-05", "O'Brien & Co", "2024-04-05", -3.0, -7.75, "Cash book"},
    };
    for (const auto& c : cells)
        w.addRow({{"t2", c.t2}, {"t3", c.t3}, {"M2", c.M2}, {"t4", c.t4}, {"N3", c.N3}, {"N2", c.N2}, {"T16", c.T16},
                  {"t17", "HEADER LINE"}});
    w.commit();
    // LoadReport reads the table by itself, while the second layout gets complete rows from
    // ReadPrintingRows. Template and data are the same, so any difference comes from how the rows
    // were read.
    const ReportLayout lean = LoadReport(fixturePath());
    const ReportLayout whole = LayoutReport(ReportTemplate::load(fixturePath()), ReadPrintingRows());
    ASSERT_EQ(lean.pages.size(), whole.pages.size());
    EXPECT_EQ(lean.rowCount, 6);
    EXPECT_EQ(lean.detailRows(), whole.detailRows());
    EXPECT_EQ(lean.texts(), whole.texts());
    for (int p = 0; p < lean.pages.size(); ++p) {
        ASSERT_EQ(lean.pages[p].items.size(), whole.pages[p].items.size());
        for (int i = 0; i < lean.pages[p].items.size(); ++i) {
            EXPECT_EQ(lean.pages[p].items[i].rect, whole.pages[p].items[i].rect);
            EXPECT_EQ(lean.pages[p].items[i].lines, whole.pages[p].items[i].lines);
        }
    }
    // Two layouts that both lost their data would still be equal, so these texts prove that the
    // rows really arrived.
    EXPECT_TRUE(lean.texts().contains("Type : Receipt"));
    EXPECT_TRUE(lean.texts().contains("O'Brien & Co"));
}
