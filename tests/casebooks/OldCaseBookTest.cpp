// The old case book: its opening, the search pairs (bound, an empty text narrowing nothing), the
// running totals, the keys and frames, New, the print rows and the export layout read back.
#include "casebooks/OldCaseBook.h"
#include "cases/OldCaseFixture.h"
#include "platform/Home.h"
#include "platform/XlsxReadBack.h"
#include "reports/PrintingTable.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"

#include <QCheckBox>
#include <QProcess>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace hv::test {
namespace {

// Checks a window that lists old cases by date period, from opening through search and ticking to
// print and export. The tests store vouchers first and open the window afterwards, because the
// list is filled from the database on opening and again on OK or a search. They then drive the
// window's own buttons and read the result from the list model, the Printing rows or the written
// workbook. The inherited fixture supplies the shared state: the guarded window pointer, the
// company database and the recorded messages, which must stay empty wherever a test checks them.
class OldCaseBookTest : public OcStoredCaseTest {};

// Indexed by column, so the order must match the column enum. The first heading is blank because
// column 0 carries the tick box beside the case number. The same list is the expected first row of
// the export.
const QStringList kOcbHeaders = {"",         "Date",  "Case No.", "Name",      "Mobile",  "Loan",
                                 "Finance Amt", "Interest", "EMI's", "Start On", "Gurrantor", "G.Mobile"};

// Reads the model and not the view, so a hidden column such as the start date is returned too.
QStringList ocbRow(frmOldCaseRegister* b, int r) {
    QStringList out;
    for (int c = 0; c < OcbColumnCount; ++c)
        out << b->Lv1->model()->index(r, c).data().toString();
    return out;
}

TEST_F(OldCaseBookTest, BookOpensOnTheLatestVoucherDateWithItsColumnsFramesAndZeroTotals) {
    storeOldCase(1, {{"EntryDate", "2024-04-18"}});
    // A Payment dated after the case. With both pickers on 2 May the period is that single day,
    // which leaves the case of 18 April out and gives the empty list and zero totals below.
    insertRow(companyConnection(), "Voucher",
              {{"VoucherID", 900.0}, {"TransactionType", "Payment"}, {"EntryDate", "2024-05-02"}});
    // Opened directly so the pickers keep their opening dates. openOldBook sets a period of its
    // own: the next test lists April through it although its latest voucher is of 1 May.
    oldBook = ShowOldCaseRegister();
    ASSERT_TRUE(showActive(oldBook));
    frmOldCaseRegister* b = oldBook.data();
    EXPECT_EQ(b->windowTitle(), "OLD CASE BOOK");
    EXPECT_EQ(b->lblHeader->text(), "OLD CASE BOOK");
    // Both pickers on the latest voucher of any kind: the old case of April is not listed.
    EXPECT_EQ(b->dtpFromDate->date(), QDate(2024, 5, 2));
    EXPECT_EQ(b->dtpToDate->date(), QDate(2024, 5, 2));
    EXPECT_EQ(b->txtFromDate->text(), "02-05-2024");
    EXPECT_EQ(b->txtToDate->text(), "02-05-2024");
    EXPECT_EQ(b->Lv1->model()->rowCount(), 0);
    for (QLineEdit* t : {b->txtV8, b->txtV9, b->txtV10})
        EXPECT_EQ(t->text(), "0");  // the digit, not 0.00
    EXPECT_EQ(headers(b->Lv1), kOcbHeaders);
    // Hidden in the view but still part of the model, so printing and export can use it.
    EXPECT_TRUE(b->Lv1->isColumnHidden(OcbStartOn));
    EXPECT_EQ(items(b->cboSearch), QStringList({"Mobile", "AccountName", "City", "Case No.", "UserName"}));
    EXPECT_EQ(b->cboSearch->currentText(), "Mobile");
    EXPECT_EQ(b->cboSearch1->currentText(), "AccountName");
    EXPECT_FALSE(b->fraSearch->isVisible());
    EXPECT_FALSE(b->fraSMS->isVisible());
    EXPECT_FALSE(b->ProgressBar1->isVisible());
    EXPECT_EQ(b->cmdSMS->text(), "S&MS");
    EXPECT_EQ(b->cmdSendtoExcel->text(), "E&xport");
    // No message may have been shown. On failure the texts are printed to tell which one came up.
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(OldCaseBookTest, BookListsTheOldCasesOfThePeriodWithTheirCellsAndRunningTotals) {
    // Stored before case 11 although it is dated later, so the expected order 11, 12 cannot be the
    // order of storing.
    storeOldCase(12, {{"EntryDate", "2024-04-20"}, {"GuarantorName", "Mohan"}, {"GuarantorPhone", "9000000001"},
                      {"FinanceAmt", 10.004}, {"InterestAmt", 0.0}});
    // The null PurchaseBillNo must give an empty Case No. cell. Case 12 leaves the field to the
    // fixture, which fills in 12.
    storeOldCase(11, {{"EntryDate", "2024-04-05"}, {"PartyID", double(cwSita)}, {"PartyName", "Sita Devi"},
                      {"FinanceAmt", 10.004}, {"InterestAmt", 1250.5}, {"PurchaseBillNo", QVariant()},
                      {"StartOn", "2024-05-05"}});
    storeOldCase(13, {{"EntryDate", "2024-05-01"}});                             // after the period
    storeOldCase(14, {{"EntryDate", "2024-04-10"}, {"TransactionType", "New Case"}});  // another kind
    frmOldCaseRegister* b = openOldBook();
    ASSERT_EQ(oldListed(b), QStringList({"11", "12"}));
    // Cells show amounts as stored, 10.004 and 1250.5, without rounding or padding. The
    // two-decimal form belongs to the totals.
    EXPECT_EQ(ocbRow(b, 0), QStringList({"11", "05-04-2024", "", "Sita Devi", "9822200002", "Daily Loan", "10.004",
                                         "1250.5", "12", "05-05-2024", "", ""}));
    EXPECT_EQ(ocbRow(b, 1), QStringList({"12", "20-04-2024", "12", "Ravi Kumar", "9876500001", "Daily Loan", "10.004",
                                         "0", "12", "15-04-2024", "Mohan", "9000000001"}));
    EXPECT_EQ(b->Lv1->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(b->txtV8->text(), "2");
    // Adding the raw amounts would give 20.008 and show 20.01. The expected 20.00 needs the total
    // rounded to two places after each row: 10.00, then 20.004 cut back to 20.00.
    EXPECT_EQ(b->txtV9->text(), "20.00");  // 10.00 after the first row, then 10.00 + 10.004
    EXPECT_EQ(b->txtV10->text(), "1250.50");
}

// Runs a table of searches through one open window, so each round must undo the texts of the round
// before.
TEST_F(OldCaseBookTest, BookSearchPairsAreBoundPrefixesAndAnEmptyTextNarrowsNothing) {
    storeOldCase(12, {{"PurchaseBillNo", "A-7"}, {"UserName", "ADMIN"}});
    storeOldCase(120, {{"PurchaseBillNo", "B-1"}, {"PartyID", double(cwSita)}, {"PartyName", "Sita Devi"},
                       {"UserName", "RAJU"}});
    storeOldCase(1234, {{"PurchaseBillNo", QVariant()}, {"PartyID", double(ocObrien)},
                        {"PartyName", "O'Brien 50% Traders"}});
    storeOldCase(3, {{"PartyID", double(ocNoMobile)}, {"PartyName", "Naresh Patil"}});
    // A null name on the voucher, with the fixture's usual customer behind it. Mobile and City
    // still find this case because they look at the customer, while AccountName does not.
    storeOldCase(4, {{"PartyName", QVariant()}});
    struct Case {
        const char* pick;
        QString text;
        // True puts the text in the second pair, false in the first. The pair matters for Case
        // No., which searches a different field in each.
        bool second;
        QStringList expected;
    };
    // Numeric order: sorted as text, 12 and 120 would come before 3.
    const QStringList all = {"3", "4", "12", "120", "1234"};
    // Matches are prefixes: 12 finds 12, 120 and 1234, but 3 does not find 1234. As wildcards, %
    // would match every named case and _avi would match Ravi; as plain characters neither begins a
    // name here.
    const Case cases[] = {
        {"Mobile", "", false, all},                   // the default pair keeps a customer without a mobile
        {"Mobile", "98765", false, {"4", "12"}},
        {"Mobile", "700", true, {"1234"}},
        {"AccountName", "sita", true, {"120"}},       // letter case ignored
        {"AccountName", "O'Brien", false, {"1234"}},  // an apostrophe is a plain character
        {"AccountName", "O'Brien 50%", true, {"1234"}},
        {"AccountName", "%", false, {}},              // no wildcard
        {"AccountName", "_avi", false, {}},
        {"City", "pun", false, {"4", "12"}},          // the customer's city
        {"City", "MUM", true, {"1234"}},
        {"Case No.", "12", false, {"12", "120", "1234"}},  // first pair: the voucher number
        {"Case No.", "3", false, {"3"}},
        {"Case No.", "A-", true, {"12"}},             // second pair: the case number
        {"Case No.", "0", true, {"1234"}},            // a case without a case number counts as 0
        {"UserName", "raj", false, {"120"}},
    };
    frmOldCaseRegister* b = openOldBook();
    EXPECT_EQ(oldListed(b), all);
    // This button opens the frame; cmdSearch1 inside it runs the search.
    b->cmdSearch->click();
    ASSERT_TRUE(b->fraSearch->isVisible());
    for (const Case& c : cases) {
        QComboBox* pick = c.second ? b->cboSearch1 : b->cboSearch;
        // Both texts are emptied so the previous round's pair stops narrowing. The other pair
        // keeps its old pick, which does no harm because an empty text is ignored.
        b->txtSearch->clear();
        b->txtSearch1->clear();
        pick->setCurrentText(QString::fromLatin1(c.pick));
        (c.second ? b->txtSearch1 : b->txtSearch)->setText(c.text);
        b->cmdSearch1->click();
        EXPECT_EQ(oldListed(b), c.expected) << c.pick << " " << c.text.toStdString() << " second " << c.second;
        // The count in txtV8 follows the narrowed list, down to 0 when nothing matches.
        EXPECT_EQ(b->txtV8->text(), QString::number(c.expected.size()));
    }
    EXPECT_TRUE(b->fraSearch->isVisible());  // the frame stays while searching
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    // Both pairs hold together, through OK as well.
    b->cboSearch->setCurrentText("Mobile");
    // Mobile 98 alone fits cases 4, 12 and 120. The name Ravi then drops 4, which has no name on
    // its voucher, and 120, which is Sita Devi.
    b->txtSearch->setText("98");
    b->cboSearch1->setCurrentText("AccountName");
    b->txtSearch1->setText("Ravi");
    b->cmdOK->click();
    EXPECT_EQ(oldListed(b), QStringList({"12"}));
}

TEST_F(OldCaseBookTest, BookFramesTicksAndEsc) {
    storeOldCase(61);
    storeOldCase(62);
    frmOldCaseRegister* b = openOldBook();
    // One click on Select ticks each listed row.
    b->chkSelect->click();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(b->Lv1->model()->index(i, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    b->cmdOK->click();  // a reload clears the ticks; Select keeps its own
    EXPECT_TRUE(b->chkSelect->isChecked());
    EXPECT_EQ(b->Lv1->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Select stayed checked over the reload, so this click clears it and does not tick the rows
    // again.
    b->chkSelect->click();
    EXPECT_FALSE(b->chkSelect->isChecked());

    b->cmdSMS->click();
    EXPECT_TRUE(b->fraSMS->isVisible());
    b->cmdSMS->click();
    EXPECT_FALSE(b->fraSMS->isVisible());
    // Opened a third time because the second click closed it, so that the close label has a
    // visible frame to hide.
    b->cmdSMS->click();
    QTest::mouseClick(b->lblClose, Qt::LeftButton);
    EXPECT_FALSE(b->fraSMS->isVisible());
    b->cmdSearch->click();
    QTest::mouseClick(b->lblClose1, Qt::LeftButton);
    EXPECT_FALSE(b->fraSearch->isVisible());

    b->cmdSearch->click();
    ASSERT_TRUE(b->fraSearch->isVisible());
    // Esc goes to the focused widget, or to the window when nothing has focus. It must close the
    // whole book even with the search frame open.
    QTest::keyClick(keyTarget(QApplication::focusWidget() ? QApplication::focusWidget() : b), Qt::Key_Escape);
    // Deletions queued with deleteLater are carried out here. Without this the window could still
    // exist at the next check, since the test does not return to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldBook.isNull());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// ---- print and export ----

TEST_F(OldCaseBookTest, BookPrintWritesOneRowPerListedCaseWithTheHiddenStartDate) {
    // Set before printing: TINNo must arrive in c7, while c8 must stay empty although DutyType has
    // a value.
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC', DutyType = 'GST-X'");
    storeOldCase(81, {{"EntryDate", "2024-04-12"}, {"GuarantorName", "Mohan"}, {"GuarantorPhone", "9000000001"},
                      {"StartOn", "2024-05-12"}, {"FinanceAmt", 1234.5}});
    storeOldCase(82, {{"EntryDate", "2024-04-03"}, {"PartyID", double(cwSita)}, {"PartyName", "Sita Devi"}});
    frmOldCaseRegister* b = openOldBook();
    b->Lv1->model()->setData(b->Lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);  // ticks change nothing
    // Date comes before case number: 82 of 3 April stands ahead of 81 of 12 April, so 81 is the
    // last printed row.
    ASSERT_EQ(oldListed(b), QStringList({"82", "81"}));
    b->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QVariantMap& r = rows.at(i);
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(r.value("t16").toString(), "CASE REGISTER");
        EXPECT_EQ(r.value("t17").toString(), "FROM 01-04-2024 To 30-04-2024");
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
        EXPECT_EQ(r.value("c7").toString(), "27ABC");
        for (const char* empty : {"t11", "c8", "t13", "n2"})
            EXPECT_TRUE(r.value(empty).toString().isEmpty()) << empty;
    }
    const QVariantMap& last = rows.at(1);
    // Case 81 cell by cell. t9 carries the start date that the list hides, and t11 is left out, so
    // the guarantor's mobile lands in t12.
    const QPair<const char*, const char*> expected[] = {
        {"t1", "12-04-2024"}, {"t2", "81"},     {"t3", "Ravi Kumar"}, {"t4", "9876500001"},
        {"t5", "Daily Loan"}, {"t6", "1234.5"}, {"t7", "2000"},       {"t8", "12"},
        {"t9", "12-05-2024"}, {"t10", "Mohan"}, {"t12", "9000000001"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(last.value(column).toString(), value) << column;
    EXPECT_EQ(rows.at(0).value("t3").toString(), "Sita Devi");
    // The shared template heads the three columns the two books fill differently by this book's names.
    EXPECT_EQ(last.value("t20").toString(), "Start On");
    EXPECT_EQ(last.value("t21").toString(), "Gurrantor");
    EXPECT_EQ(last.value("t22").toString(), "G.Mobile");
    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    const QString pdf = Home::path(QStringLiteral("oldbook.pdf"));
    ExportReportPdf(report->templatePath(), pdf);
    QProcess text;
    // Needs the pdftotext program on the path. If it cannot start or runs over 30 seconds, the
    // wait below returns false and the test stops.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("G.Mobile")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Emi Amt")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("9000000001"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/POS Bill Book.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    // Removed so that the window found after the next print can only be the one that print opened.
    delete report;

    // The period comes from the pickers when printing, over the rows listed before.
    b->dtpToDate->setDate(QDate(2024, 5, 31));
    // Printed without pressing OK, so the two listed rows stay while the heading takes the new end
    // date.
    b->cmdPrint->click();
    const QVector<QVariantMap> again = ReadPrintingRows();
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.at(0).value("t17").toString(), "FROM 01-04-2024 To 31-05-2024");
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));

    // An empty list empties Printing.
    b->dtpFromDate->setDate(QDate(2024, 6, 1));
    b->dtpToDate->setDate(QDate(2024, 6, 30));
    // OK reloads for June, where no case lies. The print that follows must clear the two rows left
    // by the one before.
    b->cmdOK->click();
    b->cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
}

TEST_F(OldCaseBookTest, BookExportWritesHeadersInRowOneAndTheListFromRowThree) {
    storeOldCase(95, {{"EntryDate", "2024-04-02"}, {"GuarantorName", "Mohan"}, {"GuarantorPhone", "9000000001"},
                      {"StartOn", "2024-04-09"}});
    storeOldCase(96, {{"EntryDate", "2024-04-03"}, {"PartyID", double(cwSita)}, {"PartyName", "Sita Devi"}});
    // One export with two cases and one with none. From 25 April on the list is empty, yet the
    // headings must still be written.
    struct Case {
        QDate from;
        QStringList rowText;  // column A from row 3 on
    };
    const Case cases[] = {{QDate(2024, 4, 1), {"95", "96"}}, {QDate(2024, 4, 25), {}}};
    for (const Case& c : cases) {
        frmOldCaseRegister* b = openOldBook(c.from);
        // Clears the current row, so the export has to work without one.
        b->Lv1->setCurrentIndex(QModelIndex());
        // Called directly and not through a click, because the test needs the returned file path.
        const QString path = b->cmdSendtoExcel_Click();
        ASSERT_FALSE(path.isEmpty()) << msg->texts().join('|').toStdString();
        EXPECT_TRUE(path.startsWith(Home::path("Exports")));
        const auto sheet = readSheetCells(path);
        for (int col = 0; col < OcbColumnCount; ++col) {
            EXPECT_EQ(sheet.value(columnLetters(col) + "1"), kOcbHeaders.at(col)) << col;
            EXPECT_FALSE(sheet.contains(columnLetters(col) + "2")) << col;
        }
        // The twelve columns fill A to L, so M is the first that must be absent.
        EXPECT_FALSE(sheet.contains("M1"));
        for (int i = 0; i < c.rowText.size(); ++i)
            EXPECT_EQ(sheet.value("A" + QString::number(i + 3)), c.rowText.at(i));
        // The cell just below the list must not exist: A5 after two cases, A3 after none.
        EXPECT_FALSE(sheet.contains("A" + QString::number(c.rowText.size() + 3)));
        if (!c.rowText.isEmpty()) {
            // Row 3 holds case 95 as the list shows it, including the hidden start date in column
            // J.
            const QStringList row3 = {"95",   "02-04-2024", "95",         "Ravi Kumar", "9876500001", "Daily Loan",
                                      "10000", "2000",      "12",         "09-04-2024", "Mohan",      "9000000001"};
            for (int col = 0; col < OcbColumnCount; ++col)
                EXPECT_EQ(sheet.value(columnLetters(col) + "3"), row3.at(col)) << col;
        }
    }
}

}  // namespace
}  // namespace hv::test
