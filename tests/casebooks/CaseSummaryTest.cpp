// The case summary: which cases it lists (open ones only, by case date or end date, through
// every search choice), their counts, sums and totals, the print with what was due by the To
// date, the export, the reopening of a case and the keys.
#include "entries/QuickPosting.h"
#include "casebooks/CaseBookFixture.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/CaseSummary.h"
#include "casebooks/frmCaseWiseEMISummary.h"
#include "platform/Home.h"
#include "platform/XlsxReadBack.h"
#include "reports/PrintingTable.h"
#include "reports/frmPrint1.h"

#include <QRadioButton>

namespace hv::test {
namespace {

inline constexpr qint64 csmGanesh = 4050, csmAnil = 4051, csmVijay = 4052;

class CaseSummaryTest : public CaseBookTest {
protected:
    void SetUp() override {
        CaseBookTest::SetUp();
        account(csmGanesh, "Ganesh More", 99, "Village Members", {{"OT20", "Hadapsar"}, {"city", "Satara"}});
        frmCase::RegisterCaseLoaders();
    }
    void TearDown() override {
        if (summary)
            delete summary.data();
        CaseBookTest::TearDown();
    }

    // A set-off row against the instalment refId, as a receipt (or, with dc "D", a payment)
    // dated date writes it under its own key: it carries the instalment's due date.
    static void setOff(qint64 receiptId, qint64 refId, double amount, const QString& date, const char* dc = "C") {
        const QVariant due = scalar(companyConnection(), "SELECT DueDate FROM Ref WHERE RefID = ? AND Method = 'New Ref'",
                                    {double(refId)});
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", 1.0}, {"VoucherID", double(receiptId)},
                   {"Method", "Adjustment"}, {"TransactionType", qstrcmp(dc, "C") == 0 ? "Quick Receipt" : "Quick Payment"},
                   {"RefAmount", amount}, {"DC", dc}, {"EntryDate", date}, {"DueDate", due},
                   {"AccountID", cwRavi}});
    }
    // A case of one instalment of 1000 (so that it is open), with head as given.
    static void openCase(qint64 id, const QVariantMap& head) {
        storeCase(id, head, {instalment(id * 10, 1, 1000, "2024-04-30")});
    }

    // The summary as the menu opens it, listed over from..to.
    frmCaseWiseEMISummary* openSummary(const QDate& from = QDate(2024, 4, 1), const QDate& to = QDate(2024, 4, 30)) {
        summary = ShowCaseWiseEMISummary();
        EXPECT_TRUE(showActive(summary));
        summary->dtpFromDate->setDate(from);
        summary->dtpToDate->setDate(to);
        summary->cmdOK->click();
        QApplication::processEvents();
        return summary.data();
    }
    QStringList ids() const { return cells(summary->lv1, CsmVoucherID); }
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < CsmColumnCount; ++c)
            out << summary->lv1->model()->index(r, c).data().toString();
        return out;
    }
    QStringList totals() const {
        return {summary->txtV4->text(), summary->txtV1->text(), summary->txtV2->text(), summary->txtV3->text()};
    }

    QPointer<frmCaseWiseEMISummary> summary;
};

// ---- the list ----

TEST_F(CaseSummaryTest, ListsOnlyOpenCasesWithTheirCountsAndSums) {
    // Open: three instalments, one received.
    storeCase(101, {{"EntryDate", "2024-04-05"}},
              {instalment(1011, 1, 1000, "2024-04-10"), instalment(1012, 2, 1000, "2024-05-10"),
               instalment(1013, 3, 1000, "2024-06-10")});
    setOff(9001, 1011, 1000, "2024-04-10");
    // Fully received in three receipts against two instalments: not listed.
    storeCase(102, {{"EntryDate", "2024-04-06"}},
              {instalment(1021, 1, 1000, "2024-04-10"), instalment(1022, 2, 1000, "2024-05-10")});
    setOff(9002, 1021, 500, "2024-04-10");
    setOff(9003, 1021, 500, "2024-04-11");
    setOff(9004, 1022, 1000, "2099-01-01");  // whatever its date
    // No instalments: nothing pending, not listed.
    storeCase(103, {{"EntryDate", "2024-04-06"}});
    // More received than due, one set-off from the payment side: listed with a negative amount,
    // its one instalment paid.
    storeCase(104, {{"EntryDate", "2024-04-07"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}},
              {instalment(1041, 1, 1000, "2024-04-10")});
    setOff(9005, 1041, 700, "2024-04-10");
    setOff(9006, 1041, 500, "2024-04-12", "D");
    // One instalment paid in part in two receipts: both instalments still pending.
    storeCase(105, {{"EntryDate", "2024-04-08"}, {"PartyID", csmGanesh}, {"PartyName", "Ganesh More"}},
              {instalment(1051, 1, 1000.5, "2024-04-10"), instalment(1052, 2, 1000, "2024-05-10")});
    setOff(9007, 1051, 300, "2024-04-10");
    setOff(9008, 1051, 300, "2024-04-11");
    // Settled to the paisa although the doubles do not add up exactly: not listed.
    storeCase(106, {{"EntryDate", "2024-04-08"}},
              {instalment(1061, 1, 0.1, "2024-04-10"), instalment(1062, 2, 0.2, "2024-05-10")});
    setOff(9009, 1061, 0.3, "2024-04-10");
    // The customer's account is gone: its cells stay empty.
    storeCase(107, {{"EntryDate", "2024-04-09"}, {"PartyID", 987654}, {"PartyName", "Gone Party"}},
              {instalment(1071, 1, 500, "2024-04-10")});
    // Earlier in the day's voucher order, so listed first.
    storeCase(108, {{"EntryDate", "2024-04-05"}, {"VchNo", 1.0}}, {instalment(1081, 1, 250, "2024-04-10")});
    // Other kinds and other dates never appear.
    storeCase(109, {{"EntryDate", "2024-04-10"}, {"TransactionType", "Old Case"}},
              {instalment(1091, 1, 1000, "2024-04-10")});
    storeCase(110, {{"EntryDate", "2024-05-01"}}, {instalment(1101, 1, 1000, "2024-05-10")});

    openSummary();
    ASSERT_EQ(ids(), QStringList({"108", "101", "104", "105", "107"}));
    const QStringList expected[] = {
        {"108", "05-04-2024", "108", "Ravi Kumar", "9876500001", "1", "0", "1", "250", "0", "250", "Pune", "CUSTOMERS"},
        {"101", "05-04-2024", "101", "Ravi Kumar", "9876500001", "3", "1", "2", "3000", "1000", "2000", "Pune",
         "CUSTOMERS"},
        {"104", "07-04-2024", "104", "Sita Devi", "9822200002", "1", "1", "0", "1000", "1200", "-200", "",
         "CUSTOMERS"},
        {"105", "08-04-2024", "105", "Ganesh More", "", "2", "0", "2", "2000.5", "600", "1400.5", "Satara",
         "Village Members"},
        {"107", "09-04-2024", "107", "Gone Party", "", "1", "0", "1", "500", "0", "500", "", ""},
    };
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(row(r), expected[r]) << r;
    // Cases, and the sums of the three count columns.
    EXPECT_EQ(totals(), QStringList({"5", "8", "2", "6"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// Instalments are counted whole: one paid in two receipts is one instalment paid, one paid in
// part is still pending. Three cases of 12 monthly instalments of 1000 from 10-04-2024, paid by
// quick receipts spread as the quick entry spreads them.
TEST_F(CaseSummaryTest, PaidEmiCountsInstalmentsPaidInFullNotReceipts) {
    account(csmAnil, "Anil Shinde", 99, "CUSTOMERS");
    account(csmVijay, "Vijay More", 99, "CUSTOMERS");
    const auto twelve = [](qint64 id, qint64 party, const QString& name, const QString& date) {
        QVector<QVariantMap> refs;
        for (int i = 0; i < 12; ++i)
            refs << instalment(id * 100 + i + 1, i + 1, 1000, isoDate(QDate(2024, 4, 10).addMonths(i)));
        return storeCase(id, {{"EntryDate", date}, {"PartyID", party}, {"PartyName", name}}, refs);
    };
    const qint64 anil = twelve(701, csmAnil, "Anil Shinde", "2024-04-05");
    const qint64 vijay = twelve(702, csmVijay, "Vijay More", "2024-04-06");
    const qint64 ravi = twelve(703, cwRavi, "Ravi Kumar", "2024-04-07");
    // Anil: instalment 1 in one receipt, instalment 2 in two: 2 paid, 10 pending (not 3 and 9).
    quickReceiptOf(csmAnil, "Anil Shinde", QDate(2024, 4, 10), 1000, "1", anil);
    quickReceiptOf(csmAnil, "Anil Shinde", QDate(2024, 5, 10), 600, "2", anil);
    quickReceiptOf(csmAnil, "Anil Shinde", QDate(2024, 5, 15), 400, "3", anil);
    // Vijay: instalment 1 in one receipt, 2 in two, 400 of 3: 2 paid, 10 pending (not 4 and 8).
    quickReceiptOf(csmVijay, "Vijay More", QDate(2024, 4, 10), 1000, "4", vijay);
    quickReceiptOf(csmVijay, "Vijay More", QDate(2024, 5, 10), 500, "5", vijay);
    quickReceiptOf(csmVijay, "Vijay More", QDate(2024, 5, 12), 500, "6", vijay);
    quickReceiptOf(csmVijay, "Vijay More", QDate(2024, 6, 10), 400, "7", vijay);
    // Ravi: one receipt per instalment, three of them: 3 paid, 9 pending, as before.
    for (int i = 0; i < 3; ++i)
        quickReceiptOf(cwRavi, "Ravi Kumar", QDate(2024, 4, 10).addMonths(i), 1000, QString::number(8 + i), ravi);

    openSummary();
    ASSERT_EQ(ids(), QStringList({"701", "702", "703"}));
    EXPECT_EQ(row(0).mid(CsmTotalEmi, 6), QStringList({"12", "2", "10", "12000", "2000", "10000"}));
    EXPECT_EQ(row(1).mid(CsmTotalEmi, 6), QStringList({"12", "2", "10", "12000", "2400", "9600"}));
    EXPECT_EQ(row(2).mid(CsmTotalEmi, 6), QStringList({"12", "3", "9", "12000", "3000", "9000"}));
    EXPECT_EQ(totals(), QStringList({"3", "36", "7", "29"}));

    // The print's instalments due by 30-06 and not received in full by then: Anil 1 and 2 paid,
    // 3 open (1); Vijay 3 paid in part (1); Ravi none.
    summary->dtpToDate->setDate(QDate(2024, 6, 30));
    summary->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed.at(0).value("n3").toDouble(), 2);
    EXPECT_EQ(printed.at(0).value("n4").toDouble(), 10);
    EXPECT_EQ(printed.at(0).value("n5").toDouble(), 1);
    EXPECT_EQ(printed.at(1).value("n5").toDouble(), 1);
    EXPECT_EQ(printed.at(1).value("n6").toDouble(), 600);
    EXPECT_EQ(printed.at(2).value("n5").toDouble(), 0);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
}

// Receipts as the quick entry saves them, spread over the customer's pending instalments.
TEST_F(CaseSummaryTest, ReceiptsSavedByTheQuickEntryCountAgainstTheirCaseUntilItIsSettled) {
    const qint64 caseId = storeCase(151, {{"EntryDate", "2024-04-05"}},
                                    {instalment(1511, 1, 1000, "2024-04-11"), instalment(1512, 2, 1000, "2024-05-11")});
    const auto receive = [&](double amount, const QDate& date) {
        QuickVoucher e;
        e.vchNo = QStringLiteral("7");
        e.entryDate = date;
        e.paymentMode = {1, QStringLiteral("Cash")};
        e.party = {cwRavi, QStringLiteral("Ravi Kumar")};
        e.amount = Amount::fromStored(amount);
        e.refs = QuickEntry::LvLoadRef(cwRavi, caseId);
        QuickEntry::GetRectAmtCalculate(e.refs, e.amount);
        QuickPosting::GetSaveRecord(e);
    };
    receive(1500, QDate(2024, 4, 15));  // the first instalment and half the second
    frmCaseWiseEMISummary* s = openSummary();
    ASSERT_EQ(ids(), QStringList({"151"}));
    EXPECT_EQ(row(0).mid(CsmTotalEmi, 6), QStringList({"2", "1", "1", "2000", "1500", "500"}));

    // By 12-04 one instalment was due and nothing received.
    s->dtpToDate->setDate(QDate(2024, 4, 12));
    s->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value("n5").toDouble(), 1);
    EXPECT_EQ(rows.at(0).value("n6").toDouble(), 1000);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));

    receive(500, QDate(2024, 4, 20));  // settled, in three set-offs against two instalments
    s->dtpToDate->setDate(QDate(2024, 4, 30));
    s->cmdOK->click();
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(totals(), QStringList({"0", "0", "0", "0"}));
}

TEST_F(CaseSummaryTest, EachSearchChoiceNarrowsByItsColumnAndAnEmptyTextNarrowsNothing) {
    exec(companyDb(), "UPDATE Account SET OT20 = 'Kothrud' WHERE AccountID = ?", {cwRavi});
    openCase(201, {{"PurchaseBillNo", "A-7"}, {"Fuel", 5.0}});
    openCase(202, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"PurchaseBillNo", QVariant()}, {"Fuel", 3.0}});
    openCase(203, {{"PartyID", cbObrien}, {"PartyName", "O'Brien 50% Traders"}, {"PurchaseBillNo", "B-1"}, {"Fuel", 5.0}});
    openCase(204, {{"PartyID", csmGanesh}, {"PartyName", QVariant()}, {"PurchaseBillNo", "a-70"}});
    const QStringList all = {"201", "202", "203", "204"};
    struct Case {
        const char* pick;
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {"AccountName", "", all},  // the name copied into the case may be missing
        {"AccountName", "sita", {"202"}},
        {"AccountName", "O'Brien 50%", {"203"}},  // apostrophe and "%" are plain characters
        {"AccountName", "%", {}},
        {"AccountName", "Ganesh", {}},  // compares the name in the case
        {"Mobile", "Ganesh", {"204"}},  // compares the account's name
        {"Mobile", "98765", {}},
        {"Mobile", "", all},
        {"Case No.", "A-7", {"201", "204"}},
        {"Case No.", "", all},  // a case without a case number too
        {"Remarks", "5", {"201", "203"}},  // the grace days
        {"Remarks", "", all},
        {"Remarks", "five", {}},
        {"Group", "village", {"204"}},
        {"Group", "", all},
        {"Area", "Hadap", {"204"}},
        {"Area", "kot", {"201"}},
        {"Area", "", all},  // parties without an area too
    };
    frmCaseWiseEMISummary* s = openSummary();
    EXPECT_EQ(items(s->cboSearch), QStringList({"AccountName", "Mobile", "Case No.", "Remarks", "Group", "Area"}));
    for (const Case& c : cases) {
        s->cboSearch->setCurrentText(QString::fromLatin1(c.pick));
        ASSERT_EQ(s->cboSearch->currentText(), QString::fromLatin1(c.pick));
        s->txtSearch->setText(c.text);
        s->cmdOK->click();
        EXPECT_EQ(ids(), c.expected) << c.pick << " '" << c.text.toStdString() << "'";
        EXPECT_EQ(s->txtV4->text(), QString::number(c.expected.size()));
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseSummaryTest, CaseEndDateSelectsByTheEndDateButKeepsTheCaseDateColumnAndOrder) {
    openCase(301, {{"EntryDate", "2024-04-20"}, {"ToDate", "2024-06-30"}});
    openCase(302, {{"EntryDate", "2024-04-02"}, {"ToDate", "2024-06-01"}});
    openCase(303, {{"EntryDate", "2024-06-10"}, {"ToDate", "2024-12-31"}});
    openCase(304, {{"EntryDate", "2024-04-03"}, {"ToDate", "2024-07-01"}});
    frmCaseWiseEMISummary* s = openSummary(QDate(2024, 6, 1), QDate(2024, 6, 30));
    EXPECT_TRUE(s->optCaseDate->isChecked());
    EXPECT_EQ(ids(), QStringList({"303"}));
    s->optCaseEndDate->click();
    EXPECT_EQ(ids(), QStringList({"303"}));  // nothing changes before OK
    s->cmdOK->click();
    EXPECT_EQ(ids(), QStringList({"302", "301"}));
    EXPECT_EQ(row(0).at(CsmDate), "02-04-2024");

    // A date typed without Enter does not reach the picker, and the list reads the picker.
    s->txtToDate->setFocus();
    s->txtToDate->setText("01-07-2024");
    s->cmdOK->click();
    EXPECT_EQ(ids(), QStringList({"302", "301"}));
    QTest::keyClick(s->txtToDate, Qt::Key_Return);
    EXPECT_EQ(s->dtpToDate->date(), QDate(2024, 7, 1));
    s->cmdOK->click();
    EXPECT_EQ(ids(), QStringList({"302", "304", "301"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseSummaryTest, OpensEmptyOnTheYearsStartAndTheLatestCaseDate) {
    openCase(401, {{"EntryDate", "2024-05-12"}});
    openCase(402, {{"EntryDate", "2024-04-12"}});
    storeCase(403, {{"EntryDate", "2024-08-01"}, {"TransactionType", "Old Case"}});
    summary = ShowCaseWiseEMISummary();
    ASSERT_TRUE(showActive(summary));
    frmCaseWiseEMISummary* s = summary.data();
    EXPECT_EQ(s->windowTitle(), "CASE SUMMARY");
    EXPECT_EQ(s->lblHeader->text(), "CASE SUMMARY");
    const QStringList headers = CaseWindowTest::headers(s->lv1);
    EXPECT_EQ(headers, QStringList({"", "Case Date", "Case No", "Party Name", "Mobile", "Total EMI", "Paid EMI",
                                    "Pending EMI", "Inst. Amt", "Paid Amt", "Pending Amt", "City", "Group"}));
    EXPECT_TRUE(s->lv1->isColumnHidden(CsmVoucherID));
    EXPECT_EQ(s->cboSearch->currentText(), "AccountName");
    EXPECT_TRUE(s->optCaseDate->isChecked());
    EXPECT_EQ(s->lv1->model()->rowCount(), 0);
    EXPECT_EQ(s->dtpFromDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(s->dtpToDate->date(), QDate(2024, 5, 12));
    EXPECT_EQ(s->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(s->txtToDate->text(), "12-05-2024");
    EXPECT_EQ(s->dtpToDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(s->dtpToDate->maximumDate(), QDate(2025, 3, 31));
    s->cmdOK->click();
    EXPECT_EQ(ids(), QStringList({"402", "401"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseSummaryTest, AnEmptySearchResultEmptiesTheListAndZeroesTheTotals) {
    openCase(451, {});
    frmCaseWiseEMISummary* s = openSummary();
    ASSERT_EQ(ids(), QStringList({"451"}));
    s->txtSearch->setText("Nobody");
    s->cmdOK->click();
    EXPECT_EQ(s->lv1->model()->rowCount(), 0);
    EXPECT_EQ(totals(), QStringList({"0", "0", "0", "0"}));
}

TEST_F(CaseSummaryTest, AFailingQueryShowsTheErrorBoxAndKeepsTheList) {
    openCase(461, {});
    frmCaseWiseEMISummary* s = openSummary();
    ASSERT_EQ(ids(), QStringList({"461"}));
    exec(companyDb(), "ALTER TABLE Ref RENAME TO RefAway");
    s->cmdOK->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(ids(), QStringList({"461"}));
    EXPECT_EQ(totals(), QStringList({"1", "1", "0", "1"}));
    exec(companyDb(), "ALTER TABLE RefAway RENAME TO Ref");
}

// ---- print ----

TEST_F(CaseSummaryTest, PrintFillsThePrintingRowsWithWhatWasDueByTheToDateAtPrintTime) {
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC'");
    storeCase(501, {{"EntryDate", "2024-04-05"}, {"GuarantorName", "Mohan"}, {"GuarantorPhone", "9000000001"},
                    {"FirstEMIAmt", 1100.5}},
              {instalment(5011, 1, 1000, "2024-04-10"), instalment(5012, 2, 1000, "2024-05-10"),
               instalment(5013, 3, 1000, "2024-06-10")});
    setOff(9501, 5011, 1000, "2024-04-12");
    setOff(9502, 5013, 500, "2024-04-20");  // paid ahead of an instalment due after the To date
    setOff(9503, 5012, 300, "2024-05-15");
    storeCase(502, {{"EntryDate", "2024-04-06"}, {"PartyID", 987654}, {"PartyName", "Gone Party"},
                    {"FirstEMIAmt", QVariant()}},
              {instalment(5021, 1, 400, "2024-04-10")});
    frmCaseWiseEMISummary* s = openSummary();
    ASSERT_EQ(ids(), QStringList({"501", "502"}));
    // Paid in full: the first; paid in part: the second and third.
    ASSERT_EQ(row(0).mid(CsmTotalEmi, 6), QStringList({"3", "1", "2", "3000", "1800", "1200"}));

    s->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap& a = rows.at(0);
    EXPECT_EQ(a.value("t1").toString(), "05-04-2024");
    EXPECT_EQ(a.value("t2").toString(), "501");
    EXPECT_EQ(a.value("t3").toString(), "Ravi Kumar");
    EXPECT_EQ(a.value("t4").toString(), "9876500001");
    EXPECT_EQ(a.value("n2").toDouble(), 3);
    EXPECT_EQ(a.value("n3").toDouble(), 1);
    EXPECT_EQ(a.value("n4").toDouble(), 2);
    // By 30-04: one instalment due (1000), paid in full; two receipts dated by then (1500).
    EXPECT_EQ(a.value("n5").toDouble(), 0);
    EXPECT_EQ(a.value("n6").toDouble(), -500);
    EXPECT_EQ(a.value("n8").toDouble(), 3000);
    EXPECT_EQ(a.value("n9").toDouble(), 1800);
    EXPECT_EQ(a.value("n10").toDouble(), 1200);
    EXPECT_EQ(a.value("t16").toString(), "CASE SUMMARY");
    EXPECT_EQ(a.value("t17").toString(), "From 01-04-2024 To 30-04-2024");
    EXPECT_EQ(a.value("t19").toString(), "9876500001");
    EXPECT_EQ(a.value("t20").toString(), "Mohan");
    EXPECT_EQ(a.value("t21").toString(), "9000000001");
    EXPECT_EQ(a.value("t22").toString(), "1100.5");
    EXPECT_EQ(a.value("c1").toString(), "Test Finance");
    EXPECT_EQ(a.value("c7").toString(), "27ABC");
    const QVariantMap& b = rows.at(1);
    EXPECT_EQ(b.value("n5").toDouble(), 1);
    EXPECT_EQ(b.value("n6").toDouble(), 400);
    EXPECT_EQ(b.value("t22").toString(), "0");
    // N1 is not written; an empty column prints as empty text; a missing party writes nothing.
    const auto kinds = hv::rows(QString::fromUtf8(CompanyListDb),
                                "SELECT typeof(N1) AS n1, typeof(T18) AS t18, typeof(T19) AS t19, typeof(T20) AS t20 "
                                "FROM Printing ORDER BY RowKey");
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds.at(0).value("n1").toString(), "null");
    EXPECT_EQ(kinds.at(0).value("t18").toString(), "text");  // Ravi has no phone
    EXPECT_EQ(kinds.at(1).value("t18").toString(), "null");
    EXPECT_EQ(kinds.at(1).value("t19").toString(), "null");
    EXPECT_EQ(kinds.at(1).value("t20").toString(), "text");
    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/CaseSummary.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    delete report;

    // A To date changed without OK: the same rows, the due figures and the period of the new date.
    s->dtpToDate->setDate(QDate(2024, 5, 31));
    s->optCaseEndDate->click();
    s->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value("t2").toString(), "501");
    EXPECT_EQ(rows.at(0).value("n5").toDouble(), 1);  // two due, the second paid in part
    EXPECT_EQ(rows.at(0).value("n6").toDouble(), 200);
    EXPECT_EQ(rows.at(0).value("t17").toString(), "From 01-04-2024 To 31-05-2024");
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
}

// What was due but not received by the To date counts an instalment due on the To date and a
// receipt dated on it, and neither of the day after.
TEST_F(CaseSummaryTest, PrintCountsDuesAndReceiptsOfTheToDateAndNotTheDayAfter) {
    storeCase(601, {{"EntryDate", "2024-04-05"}},
              {instalment(6011, 1, 1000, "2024-04-30"), instalment(6012, 2, 1000, "2024-05-01"),
               instalment(6013, 3, 1000, "2024-06-10")});
    setOff(9601, 6011, 100, "2024-04-30");
    setOff(9602, 6011, 10, "2024-05-01");
    CaseSummaryFilter f;
    f.from = QDate(2024, 4, 1);
    f.to = QDate(2024, 4, 30);
    f.pick = caseSummarySearchChoices().first();
    const QVector<CaseSummaryRow> rows = loadCaseSummary(f);
    ASSERT_EQ(rows.size(), 1);
    writeCaseSummaryPrinting(rows, "CASE SUMMARY", f.from, f.to);
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 1);
    // One instalment due (1000), 100 of it received by then: still due.
    EXPECT_EQ(printed.at(0).value("n5").toDouble(), 1);
    EXPECT_EQ(printed.at(0).value("n6").toDouble(), 900);
}

TEST_F(CaseSummaryTest, PrintOfAnEmptyListEmptiesPrinting) {
    openCase(551, {});
    frmCaseWiseEMISummary* s = openSummary();
    s->cmdPrint->click();
    ASSERT_EQ(ReadPrintingRows().size(), 1);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    s->txtSearch->setText("Nobody");
    s->cmdOK->click();
    s->cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_NE(openWindow<frmPrint1>(QStringLiteral("frmPrint1")), nullptr);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
}

// ---- export, reopening, keys ----

TEST_F(CaseSummaryTest, ExportWritesAllThirteenColumnsBelowTheirHeaders) {
    storeCase(601, {{"EntryDate", "2024-04-02"}}, {instalment(6011, 1, 1250.5, "2024-04-10")});
    openCase(602, {{"EntryDate", "2024-04-03"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    frmCaseWiseEMISummary* s = openSummary();
    const QString path = s->cmdExport_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->texts().join('|').toStdString();
    EXPECT_TRUE(path.startsWith(Home::path("Exports")));
    const auto sheet = readSheetCells(path);
    const QStringList headers = {"", "Case Date", "Case No", "Party Name", "Mobile", "Total EMI", "Paid EMI",
                                 "Pending EMI", "Inst. Amt", "Paid Amt", "Pending Amt", "City", "Group"};
    const QStringList row3 = {"601", "02-04-2024", "601", "Ravi Kumar", "9876500001", "1", "0", "1",
                              "1250.5", "0", "1250.5", "Pune", "CUSTOMERS"};
    for (int c = 0; c < CsmColumnCount; ++c) {
        EXPECT_EQ(sheet.value(columnLetters(c) + "1"), headers.at(c)) << c;
        EXPECT_FALSE(sheet.contains(columnLetters(c) + "2")) << c;
        EXPECT_EQ(sheet.value(columnLetters(c) + "3"), row3.at(c)) << c;
    }
    EXPECT_EQ(sheet.value("D4"), "Sita Devi");
    EXPECT_FALSE(sheet.contains("A5"));
}

TEST_F(CaseSummaryTest, EnterOrDoubleClickReopensTheCaseAndTheSummaryStays) {
    storeCase(701, {}, {instalment(7011, 1, 1100, "2024-04-11"), instalment(7012, 2, 1100, "2024-04-12")});
    openCase(702, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    frmCaseWiseEMISummary* s = openSummary();
    ASSERT_EQ(ids(), QStringList({"701", "702"}));
    s->lv1->setFocus();
    QTest::keyClick(s->lv1, Qt::Key_Return);
    frmCase* w = caseWindow();
    ASSERT_NE(w, nullptr);
    win = w;
    EXPECT_EQ(w->txtVoucherID->text(), "701");
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"7011", "7012"}));

    const QModelIndex sita = s->lv1->model()->index(1, 1);
    s->lv1->setCurrentIndex(sita);
    emit s->lv1->doubleClicked(sita);
    EXPECT_EQ(caseWindow(), w);
    EXPECT_EQ(w->txtVoucherID->text(), "702");
    EXPECT_FALSE(summary.isNull());
    EXPECT_EQ(ids(), QStringList({"701", "702"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseSummaryTest, EnterOnAnEmptyListOpensNothingAndEscCloses) {
    frmCaseWiseEMISummary* s = openSummary();
    s->lv1->setFocus();
    QTest::keyClick(s->lv1, Qt::Key_Return);
    EXPECT_EQ(caseWindow(), nullptr);
    s->txtSearch->setFocus();
    QTest::keyClick(s->txtSearch, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(summary.isNull());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

}  // namespace
}  // namespace hv::test
