// The case report: the case total (with file charges taken as "Adjustment"), the receipts set
// against each case, the balance and the zero-balance switch both ways, every search choice
// (bound: an apostrophe is plain text, an empty text narrows nothing), the totals, the print
// rows, the export, and the reopening of a case with the re-loan of a settled one.
#include "platform/Clock.h"
#include "app/Captions.h"
#include "app/LoginState.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "entries/VoucherDispatch.h"
#include "cases/CaseReLoan.h"
#include "casebooks/CaseReport.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/frmCaseReport.h"
#include "platform/Home.h"
#include "platform/XlsxReadBack.h"
#include "reports/PrintingTable.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"

#include <QCheckBox>

namespace hv::test {
namespace {

inline constexpr qint64 crpRaman = 4101, crpObrien = 4102, crpNoArea = 4103;

// Cases saved through the case save and receipts through the quick receipt's posting, over the
// customers of the case window tests and three more: Raman Iyer of the group "Gold Customers" in
// the area "Kothrud", O'Brien & Sons with an address, and Naresh Patil without group or area.
class CaseReportTest : public CaseSaveTest {
protected:
    void SetUp() override {
        CaseSaveTest::SetUp();
        account(crpRaman, "Raman Iyer", 99, "Gold Customers", {{"OT20", "Kothrud"}, {"mobile", "9000012345"}});
        account(crpObrien, "O'Brien & Sons", 99, "CUSTOMERS",
                {{"address", "12 MG Road"}, {"address2", "Camp"}, {"city", "Pune"}, {"phone", "020-2611"},
                 {"mobile", "9811100000"}, {"OT20", "Camp"}});
        account(crpNoArea, "Naresh Patil", 99, QString());
    }
    void TearDown() override {
        if (report)
            delete report.data();
        delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
        clearVoucherLoaders();
        CaseSaveTest::TearDown();
    }

    // Saves a case of the customer through the case save: the instalments as given (monthly from
    // the month after the case date), the finance amount paid out in cash; tweak changes the
    // values before the save. Returns the case's key.
    qint64 saveCase(const QString& caseNo, const AccountPick& customer, const QDate& date, double finance,
                    double interest, const QVector<double>& emis,
                    const std::function<void(CaseValues&)>& tweak = {}) {
        CaseValues v = goodCase();
        v.vchNo = caseNo.toDouble();
        v.caseNo = caseNo;
        v.entryDate = date;
        v.customer = customer;
        v.finance = rupees(finance);
        v.interest = rupees(interest);
        v.cash = rupees(finance);
        v.installments = int(emis.size());
        v.firstEmi = rupees(emis.value(0));
        v.restEmi = rupees(emis.value(emis.size() > 1 ? 1 : 0));
        v.startOn = date.addMonths(1);
        v.instalments.clear();
        for (int i = 0; i < emis.size(); ++i)
            v.instalments.append(CaseInstalment{0, double(i + 1), rupees(emis.at(i)), date.addMonths(i + 1), ""});
        v.caseEnd = date.addMonths(int(emis.size()));
        if (tweak)
            tweak(v);
        return CaseSave::save(v).voucherId;
    }
    // A quick receipt of the customer, spread over the case's pending instalments in order.
    void receive(qint64 caseId, const AccountPick& customer, double amount, const QDate& date) {
        QVector<PendingRef> pending = QuickEntry::LvLoadRef(customer.id, caseId);
        QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(amount));
        QuickVoucher r;
        r.kind = "Quick Receipt";
        r.vchNo = QString::number(++m_receipts);
        r.entryDate = date;
        r.paymentMode = {1, "Cash"};
        r.party = customer;
        r.amount = Amount::fromStored(amount);
        r.refs = pending;
        QuickPosting::GetSaveRecord(r);
    }

    static CaseReportFilter period(const QString& pick = "AccountName", const QString& text = {}, bool zero = false) {
        return {QDate(2024, 4, 1), QDate(2024, 4, 30), pick, text, zero};
    }
    static QStringList caseNos(const QVector<CaseReportRow>& rows) {
        QStringList out;
        for (const CaseReportRow& r : rows)
            out << r.caseNo;
        return out;
    }

    // The report as the menu opens it, filled for April 2024.
    frmCaseReport* openReport() {
        report = ShowCaseReport();
        EXPECT_TRUE(showActive(report));
        report->dtpFromDate->setDate(QDate(2024, 4, 1));
        report->dtpToDate->setDate(QDate(2024, 4, 30));
        report->cmdOK->click();
        QApplication::processEvents();
        return report.data();
    }
    QStringList listedCaseNos() const { return cells(report->lv1, CrpCaseNo); }
    // Selects the row of that case number and double-clicks it.
    frmCase* doubleClick(const QString& caseNo) {
        const QStringList listed = listedCaseNos();
        for (int i = 0; i < listed.size(); ++i) {
            if (listed.at(i) == caseNo) {
                const QModelIndex it = report->lv1->model()->index(i, CrpCaseNo);
                report->lv1->setCurrentIndex(it);
                emit report->lv1->doubleClicked(it);
                QApplication::processEvents();
                frmCase* w = openWindow<frmCase>(QStringLiteral("frmCase"));
                win = w;
                return w;
            }
        }
        ADD_FAILURE() << "case " << caseNo.toStdString() << " is not listed";
        return nullptr;
    }

    const AccountPick ravi{cwRavi, "Ravi Kumar"}, sita{cwSita, "Sita Devi"}, raman{crpRaman, "Raman Iyer"},
        obrien{crpObrien, "O'Brien & Sons"}, naresh{crpNoArea, "Naresh Patil"};
    QPointer<frmCaseReport> report;
    int m_receipts = 0;
};

// ---- totals ----

TEST(CaseReportTotals, CountAndIndianSumsOfTheListedCells) {
    struct Case {
        QVector<std::array<QString, 3>> cells;
        CaseReportTotals expected;
    };
    const Case cases[] = {
        {{}, {"0", "0.00", "0.00", "0.00"}},
        {{{"1234567.50", "1000.00", "1233567.50"}, {"15000.00", "15000.00", "0.00"}},
         {"2", "12,49,567.50", "16,000.00", "12,33,567.50"}},
        // a negative balance takes its sign into the sum
        {{{"12000.00", "12600.00", "-600.00"}, {"500.00", "0.00", "500.00"}}, {"2", "12,500.00", "12,600.00", "-100.00"}},
        // ten thousand rows of 0.10 add up exactly
        {QVector<std::array<QString, 3>>(10000, {"0.10", "0.10", "0.00"}), {"10000", "1,000.00", "1,000.00", "0.00"}},
    };
    for (const Case& c : cases) {
        QVector<std::array<Amount, 3>> amounts;
        for (const auto& cells : c.cells)
            amounts.push_back({*Amount::fromTyped(cells[0]), *Amount::fromTyped(cells[1]), *Amount::fromTyped(cells[2])});
        const CaseReportTotals t = caseReportTotals(amounts);
        EXPECT_EQ(t.cases, c.expected.cases);
        EXPECT_EQ(t.total, c.expected.total);
        EXPECT_EQ(t.received, c.expected.received);
        EXPECT_EQ(t.balance, c.expected.balance);
    }
}

// ---- what a case owes, what was received, and the zero-balance switch ----

TEST_F(CaseReportTest, TotalReceivedAndBalancePerCaseWithTheZeroBalanceSwitchBothWays) {
    const QDate d(2024, 4, 10);
    const QVector<double> twelve(12, 1000);
    // Charges taken as "Pending", "Paid" and "Adjustment": only "Adjustment" adds them to the total.
    const qint64 pending = saveCase("1", ravi, d, 10000, 2000, twelve);
    const qint64 paid = saveCase("2", sita, d, 10000, 2000, twelve, [](CaseValues& v) { v.chargesType = "Paid"; });
    const qint64 adjusted = saveCase("3", raman, d.addDays(5), 10000, 2000, QVector<double>(10, 1250),
                                     [](CaseValues& v) { v.chargesType = "Adjustment"; });
    // Received in full, over two receipts.
    const qint64 settled = saveCase("4", naresh, d, 5000, 1000, QVector<double>(6, 1000));
    // A case stored with its schedule edited above the total (before a save refused that): more
    // is received than the case total.
    const qint64 over = saveCase("5", obrien, d, 10000, 2000, QVector<double>(12, 1000));
    exec(companyDb(), "UPDATE Ref SET RefAmount = 1050 WHERE VoucherID = ? AND Method = 'New Ref'", {over});
    // Out of the period, and an old case within it: neither is listed.
    saveCase("6", ravi, QDate(2024, 5, 2), 1000, 100, {1100});
    insertRow(companyConnection(), "Voucher",
              {{"VoucherID", 900}, {"TransactionType", "Old Case"}, {"EntryDate", "2024-04-12"},
               {"PurchaseBillNo", "OLD"}, {"PartyID", cwRavi}, {"PartyName", "Ravi Kumar"}, {"TotalAmount", 800.0}});

    receive(pending, ravi, 1000, QDate(2024, 5, 10));
    receive(pending, ravi, 2500.5, QDate(2025, 3, 30));  // after the To date: it still counts
    receive(paid, sita, 12000, QDate(2024, 6, 1));       // settled as well
    receive(settled, naresh, 2000, QDate(2024, 5, 10));
    receive(settled, naresh, 4000, QDate(2024, 7, 10));
    receive(over, obrien, 12600, QDate(2024, 8, 1));
    receive(adjusted, raman, 500, QDate(2024, 5, 15));
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    const QString sid[] = {QString::number(pending), QString::number(paid), QString::number(adjusted),
                           QString::number(settled), QString::number(over)};
    // Unticked: the cases with a balance, a negative one included, by party name.
    const QVector<CaseReportRow> open = loadCaseReport(period());
    ASSERT_EQ(caseNos(open), QStringList({"5", "3", "1"}));
    const QStringList wantOver = {sid[4], "10-04-2024", "5", "12", "O'Brien & Sons", "12000.00", "12600.00", "-600.00"};
    const QStringList wantAdjusted = {sid[2], "15-04-2024", "3", "10", "Raman Iyer", "12500.00", "500.00", "12000.00"};
    const QStringList wantPending = {sid[0], "10-04-2024", "1", "12", "Ravi Kumar", "12000.00", "3500.50", "8499.50"};
    const QStringList wants[] = {wantOver, wantAdjusted, wantPending};
    for (int i = 0; i < 3; ++i) {
        const auto c = open.at(i).cells();
        EXPECT_EQ(QStringList(c.begin(), c.end()), wants[i]) << i;
    }

    // Ticked: only the settled cases, balance "0.00".
    const QVector<CaseReportRow> zero = loadCaseReport(period("AccountName", {}, true));
    ASSERT_EQ(caseNos(zero), QStringList({"4", "2"}));
    EXPECT_EQ(zero.at(0).cells()[CrpTotal], "6000.00");
    EXPECT_EQ(zero.at(1).cells()[CrpTotal], "12000.00");  // "Paid" charges stay out of the total
    for (const CaseReportRow& r : zero)
        EXPECT_EQ(r.cells()[CrpBalance], "0.00");

    // The balances another report can be compared with, in list order.
    const QVector<CaseReportBalance> balances = caseReportBalances(period());
    ASSERT_EQ(balances.size(), 3);
    EXPECT_EQ(balances.at(0).voucherId, over);
    EXPECT_EQ(balances.at(0).balance, Amount::fromPaise(-60000));
    EXPECT_EQ(balances.at(2).voucherId, pending);
    EXPECT_EQ(balances.at(2).balance, Amount::fromPaise(849950));
}

TEST_F(CaseReportTest, EveryAdjustmentNamingTheCaseCountsWhateverItsSide) {
    const qint64 id = saveCase("7", ravi, QDate(2024, 4, 3), 1000, 200, {600, 600});
    // A payment's set-off (side "D") with the case in ON6 counts as received, as does a row
    // without a RefID; a receipt naming another case, or none, does not.
    insertRow(companyConnection(), "Ref", {{"VoucherID", 800}, {"Method", "Adjustment"}, {"DC", "D"}, {"RefAmount", 100.0},
                                           {"ON6", double(id)}, {"TransactionType", "Quick Payment"}});
    insertRow(companyConnection(), "Ref", {{"VoucherID", 801}, {"Method", "Adjustment"}, {"DC", "C"}, {"RefAmount", 50.0},
                                           {"ON6", double(id + 1000)}});
    insertRow(companyConnection(), "Ref", {{"VoucherID", 802}, {"Method", "Adjustment"}, {"DC", "C"}, {"RefAmount", 70.0}});
    const QVector<CaseReportRow> rows = loadCaseReport(period());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).cells()[CrpReceived], "100.00");
    EXPECT_EQ(rows.at(0).cells()[CrpBalance], "1100.00");
}

// ---- the search pair ----

TEST_F(CaseReportTest, EverySearchChoiceIsABoundPrefixAndAnEmptyTextNarrowsNothing) {
    const QDate d(2024, 4, 10);
    const QVector<double> two{600, 600};
    saveCase("101", ravi, d, 1000, 200, two, [](CaseValues& v) { v.graceDays = 5; });
    saveCase("1015", sita, d, 1000, 200, two, [](CaseValues& v) {
        v.agent = "Mohan Agent";
        v.graceDays = 15;
    });
    saveCase("202", raman, d, 1000, 200, two);
    saveCase("303", obrien, d, 1000, 200, two);
    saveCase("404", naresh, d, 1000, 200, two);
    const QStringList all = {"404", "303", "202", "101", "1015"};
    ASSERT_EQ(caseNos(loadCaseReport(period())), all);

    struct Case {
        const char* pick;
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {"AccountName", "ra", {"202", "101"}},            // party name, letter case ignored
        {"AccountName", "O'B", {"303"}},                  // an apostrophe is plain text
        {"AccountName", "%", {}},                         // and so is the wildcard
        {"Mobile", "RA", {"202", "101"}},                 // the account name, not the mobile
        {"Mobile", "98765", {}},                          // a mobile number finds nothing
        {"Mobile", "O'Brien &", {"303"}},
        {"Case No.", "101", {"101", "1015"}},
        {"Case No.", "1015", {"1015"}},
        {"Remarks", "5", {"101"}},                        // grace days equal to the text
        {"Remarks", "abc", {}},
        {"AgentName", "moh", {"1015"}},
        {"Group", "gold", {"202"}},
        {"Group", "CUST", {"303", "101", "1015"}},
        {"Area", "Koth", {"202"}},
        {"Area", "Camp'", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caseNos(loadCaseReport(period(c.pick, c.text))), c.expected) << c.pick << " " << c.text.toStdString();
    // An empty text lists every case of the period, whatever the choice (also the cases without
    // an agent, group or area, and "Remarks").
    for (const QString& pick : caseReportSearchChoices())
        EXPECT_EQ(caseNos(loadCaseReport(period(pick, {}))), all) << pick.toStdString();
}

// ---- the window ----

TEST_F(CaseReportTest, OpensEmptyWithItsColumnsChoicesAndDefaultDates) {
    saveCase("11", ravi, QDate(2024, 6, 20), 1000, 200, {1200});
    saveCase("12", ravi, QDate(2024, 5, 2), 1000, 200, {1200});
    report = ShowCaseReport();
    ASSERT_TRUE(showActive(report));
    frmCaseReport* r = report.data();
    EXPECT_EQ(r->windowTitle(), "CASE REPORT");
    EXPECT_EQ(r->lblHeader->text(), "CASE REPORT");
    EXPECT_EQ(headers(r->lv1), QStringList({"", "Case Date", "Case No", "No. of Instal.", "Party Name", "Total Amount",
                                    "Receive Amt", "Balance Amt"}));
    EXPECT_TRUE(r->lv1->isColumnHidden(CrpKey));
    EXPECT_EQ(items(r->cboSearch),
              QStringList({"AccountName", "Mobile", "Case No.", "Remarks", "AgentName", "Group", "Area"}));
    EXPECT_EQ(r->cboSearch->currentIndex(), 0);
    EXPECT_EQ(r->chkZeroBalance->text(), "Show Zero Balance");
    EXPECT_FALSE(r->chkZeroBalance->isChecked());
    EXPECT_EQ(r->cmdExport->text(), "&Excel");
    EXPECT_EQ(r->lv1->model()->rowCount(), 0);
    // From the year's start to the latest case date.
    EXPECT_EQ(r->dtpFromDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(r->dtpToDate->date(), QDate(2024, 6, 20));
    EXPECT_EQ(r->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(r->txtToDate->text(), "20-06-2024");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseReportTest, OkFillsTotalsAndTheSwitchAndATypedDateCountsOnlyAfterEnter) {
    const QDate d(2024, 4, 10);
    const qint64 a = saveCase("21", ravi, d, 1000000, 234567.5, {1234567.5});
    const qint64 b = saveCase("22", sita, d, 10000, 2000, QVector<double>(2, 6000));
    saveCase("23", raman, QDate(2024, 5, 5), 100, 0, {100});
    receive(a, ravi, 1000, d);
    receive(b, sita, 12000, d);
    frmCaseReport* r = openReport();
    EXPECT_EQ(listedCaseNos(), QStringList({"21"}));
    EXPECT_EQ(r->txtV4->text(), "1");
    EXPECT_EQ(r->txtV1->text(), "12,34,567.50");
    EXPECT_EQ(r->txtV2->text(), "1,000.00");
    EXPECT_EQ(r->txtV3->text(), "12,33,567.50");

    // The switch counts only from the next OK.
    r->chkZeroBalance->setChecked(true);
    EXPECT_EQ(listedCaseNos(), QStringList({"21"}));
    r->cmdOK->click();
    EXPECT_EQ(listedCaseNos(), QStringList({"22"}));
    EXPECT_EQ(r->txtV1->text(), "12,000.00");
    EXPECT_EQ(r->txtV3->text(), "0.00");

    // A To date typed without Enter does not count; with Enter it does.
    r->chkZeroBalance->setChecked(false);
    r->txtToDate->setText("31-05-2024");
    r->cmdOK->click();
    EXPECT_EQ(listedCaseNos(), QStringList({"21"}));
    r->txtToDate->setFocus();
    QTest::keyClick(r->txtToDate, Qt::Key_Return);
    EXPECT_EQ(r->dtpToDate->date(), QDate(2024, 5, 31));
    EXPECT_EQ(QApplication::focusWidget(), r->cmdOK);
    r->cmdOK->click();
    EXPECT_EQ(listedCaseNos(), QStringList({"23", "21"}));
    EXPECT_EQ(r->txtV4->text(), "2");

    // A search that matches nothing: an empty list and zero totals.
    r->cboSearch->setCurrentIndex(r->cboSearch->findText("AccountName"));
    r->txtSearch->setText("Nobody's");
    r->cmdOK->click();
    EXPECT_EQ(r->lv1->model()->rowCount(), 0);
    EXPECT_EQ(r->txtV4->text(), "0");
    EXPECT_EQ(r->txtV1->text(), "0.00");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseReportTest, EscClosesTheWindow) {
    frmCaseReport* r = openReport();
    r->txtSearch->setFocus();
    QTest::keyClick(r->txtSearch, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull() || !report->isVisible());
}

// ---- print and export ----

TEST_F(CaseReportTest, PrintWritesTheListedCasesWithTheirPartiesInListOrder) {
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC'");
    const QDate d(2024, 4, 10);
    const qint64 a = saveCase("31", obrien, d, 10000, 2000, QVector<double>(10, 1250), [](CaseValues& v) {
        v.chargesType = "Adjustment";
        v.agent = "Mohan Agent";
        v.gName = "Hari";
        v.gPhone = "9000000001";
        v.tempAmt = 10000;
        v.interestRate = 2;
        v.period = 10;
        v.yearsUnit = "Months";
        v.tempIntAmt = 2000;
    });
    saveCase("32", ravi, d, 1000, 200, {700, 500});
    receive(a, obrien, 1500, d);
    frmCaseReport* r = openReport();
    ASSERT_EQ(listedCaseNos(), QStringList({"31", "32"}));
    r->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap& p = rows.at(0);
    const QVariantMap want{{"t1", "10-04-2024"},  {"t2", "31"},        {"t3", "10"},         {"t4", "O'Brien & Sons"},
                           {"t16", "CASE REPORT"}, {"t17", "From 01-04-2024 To 30-04-2024"},
                           {"t18", "020-2611"},    {"t19", "9811100000"}, {"ot1", "12 MG Road"}, {"ot2", "Camp"},
                           {"ot3", "Pune"},        {"ot4", "Camp"},       {"t20", "Hari"},       {"t21", "9000000001"},
                           {"t22", "1250"},        {"ot5", "Mohan Agent"}, {"ot6", "Months"},    {"c1", "Test Finance"},
                           {"c7", "27ABC"}};
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_EQ(p.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_TRUE(p.value("n1").isNull());
    EXPECT_DOUBLE_EQ(p.value("n2").toDouble(), 12500);  // the listed total, charges included
    EXPECT_DOUBLE_EQ(p.value("n3").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(p.value("n4").toDouble(), 10000);
    EXPECT_DOUBLE_EQ(p.value("n5").toDouble(), 2000);
    EXPECT_DOUBLE_EQ(p.value("n6").toDouble(), 12000);  // the voucher's own total
    EXPECT_DOUBLE_EQ(p.value("on1").toDouble(), 10000);
    EXPECT_DOUBLE_EQ(p.value("on2").toDouble(), 2);
    EXPECT_DOUBLE_EQ(p.value("on3").toDouble(), 10);
    EXPECT_DOUBLE_EQ(p.value("on4").toDouble(), 2000);
    // The balance is not carried into the row.
    for (auto it = p.begin(); it != p.end(); ++it)
        EXPECT_NE(it.value().toString(), "11000") << it.key().toStdString();
    EXPECT_EQ(rows.at(1).value("t4").toString(), "Ravi Kumar");
    EXPECT_TRUE(rows.at(1).value("n1").isNull());
    auto* preview = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->templatePath().endsWith("Reports/CaseReport.rpt"));
    EXPECT_EQ(preview->zoom(), 115);
    delete preview;

    // The period comes from the pickers when printing; a case gone since the fill keeps its cells.
    r->dtpToDate->setDate(QDate(2024, 5, 31));
    exec(companyDb(), "DELETE FROM Voucher WHERE VoucherID = ?", {a});
    r->cmdPrint->click();
    const QVector<QVariantMap> again = ReadPrintingRows();
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.at(0).value("t17").toString(), "From 01-04-2024 To 31-05-2024");
    EXPECT_EQ(again.at(0).value("t4").toString(), "O'Brien & Sons");
    EXPECT_TRUE(again.at(0).value("t19").toString().isEmpty());
    EXPECT_DOUBLE_EQ(again.at(0).value("n4").toDouble(), 0);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseReportTest, PrintOfAnEmptyListShowsTheTemplateWithoutRows) {
    const qint64 id = saveCase("41", ravi, QDate(2024, 4, 5), 1000, 200, {1200});
    frmCaseReport* r = openReport();
    r->cmdPrint->click();
    ASSERT_EQ(ReadPrintingRows().size(), 1);
    receive(id, ravi, 1200, QDate(2024, 4, 6));
    r->cmdOK->click();
    ASSERT_EQ(r->lv1->model()->rowCount(), 0);
    r->cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_NE(openWindow<frmPrint1>(QStringLiteral("frmPrint1")), nullptr);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseReportTest, ExcelWritesEveryColumnWithTheHiddenKeyBelowTheHeaders) {
    const qint64 a = saveCase("51", ravi, QDate(2024, 4, 5), 1000, 200, {1200});
    receive(a, ravi, 200.5, QDate(2024, 4, 6));
    frmCaseReport* r = openReport();
    const QString path = r->cmdExport_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->texts().join('|').toStdString();
    EXPECT_TRUE(path.startsWith(Home::path("Exports")));
    const auto sheet = readSheetCells(path);
    const QStringList row1 = {"", "Case Date", "Case No", "No. of Instal.", "Party Name", "Total Amount",
                              "Receive Amt", "Balance Amt"};
    // The key, the count and the amounts are numbers (their values read back here).
    const QStringList row3 = {QString::number(a), "05-04-2024", "51", "1", "Ravi Kumar", "1200", "200.5", "999.5"};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(sheet.value(columnLetters(c) + "1"), row1.at(c)) << c;
        EXPECT_FALSE(sheet.contains(columnLetters(c) + "2")) << c;
        EXPECT_EQ(sheet.value(columnLetters(c) + "3"), row3.at(c)) << c;
    }
    EXPECT_FALSE(sheet.contains("A4"));
    // After an empty row, the four totals the report shows.
    const QStringList totals = {"Total Case", "1", "Total Amount", "1200", "Receive Amount", "200.5",
                                "Balance Amount", "999.5"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet.value(QStringLiteral("A%1").arg(5 + i)), totals.at(2 * i));
        EXPECT_EQ(sheet.value(QStringLiteral("B%1").arg(5 + i)), totals.at(2 * i + 1));
    }

    // An empty list: the headers only.
    r->txtSearch->setText("Nobody");
    r->cmdOK->click();
    const auto empty = readSheetCells(r->cmdExport_Click());
    EXPECT_EQ(empty.value("B1"), "Case Date");
    EXPECT_FALSE(empty.contains("A3"));
}

// A list longer than the pages the view reads as it lays itself out: the totals count every case
// at once, and the print and the export read the rest first.
TEST_F(CaseReportTest, ALongListShowsItsFirstPageWithEveryCaseInTheTotalsPrintAndExport) {
    const int n = 2 * TypedListModel::kPageRows + 44;
    {
        Transaction tx(companyDb());
        for (int i = 0; i < n; ++i)
            exec(companyDb(),
                 "INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, PurchaseBillNo, NoOfInstallments, "
                 "PartyName, TotalAmount) VALUES (?, 'New Case', '2024-04-10', ?, 1, ?, 100.25)",
                 {90000 + i, QString::number(i), QString("Party %1").arg(i, 3, 10, QChar('0'))});
        tx.commit();
    }
    frmCaseReport* r = openReport();
    EXPECT_EQ(r->lv1Rows->totalRows(), n);
    EXPECT_LT(r->lv1Rows->rowCount(), n);
    EXPECT_EQ(r->txtV4->text(), QString::number(n));
    EXPECT_EQ(r->txtV1->text(), Amount::fromPaise(10025LL * n).indian());
    EXPECT_EQ(r->txtV3->text(), r->txtV1->text());

    r->cmdPrint_Click();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), n);
    EXPECT_EQ(printed.first()["t4"].toString(), "Party 000");
    EXPECT_EQ(printed.last()["t4"].toString(), QString("Party %1").arg(n - 1));
    const auto sheet = readSheetCells(r->cmdExport_Click());
    EXPECT_EQ(sheet.value(QString("E%1").arg(n + 2)), QString("Party %1").arg(n - 1));
}

// A page of keys comes back in the keys' order; a case gone since the listing is left out.
TEST_F(CaseReportTest, APageFollowsItsKeysAndLeavesOutACaseGoneSinceTheListing) {
    const QDate d(2024, 4, 10);
    const qint64 a = saveCase("61", ravi, d, 1000, 200, {1200});
    const qint64 b = saveCase("62", sita, d, 500, 100, {600});
    const qint64 c = saveCase("63", raman, d, 300, 0, {300});
    const CaseReportListing listing = listCaseReport(period());
    ASSERT_EQ(listing.cases.size(), 3);
    EXPECT_EQ(listing.total, Amount::fromStored(2100));
    exec(companyDb(), "DELETE FROM Voucher WHERE VoucherID = ?", {b});
    EXPECT_EQ(caseNos(readCaseReportPage(listing, {c, b, a})), QStringList({"63", "61"}));
}

// ---- reopening and the re-loan ----

class CaseReportReopenTest : public CaseReportTest {
protected:
    void SetUp() override {
        CaseReportTest::SetUp();
        frmCase::RegisterCaseLoaders();
        // The year reaches today, so that the case window's date takes it.
        exec(companyDb(), "UPDATE FinancialYear SET EndDate = ?", {isoDate(clockToday().addYears(1))});
    }
};

TEST_F(CaseReportReopenTest, DoubleClickOnACaseWithABalanceOpensItForEditing) {
    const QDate d(2024, 4, 10);
    const qint64 id = saveCase("61", ravi, d, 1000, 200, {600, 600});
    receive(id, ravi, 600, d);
    openReport();
    frmCase* w = doubleClick("61");
    ASSERT_NE(w, nullptr) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(w->cmdNew->text(), kUpdateCaption);
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->Grid->rowCount(), 2);
    EXPECT_TRUE(w->txtReLoan->text().isEmpty());
    EXPECT_EQ(w->txtDate->text(), "10-04-2024");
    // The report keeps its rows.
    EXPECT_FALSE(report.isNull());
    EXPECT_EQ(listedCaseNos(), QStringList({"61"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseReportReopenTest, ASettledCaseBecomesAReLoanThatSavesAsANewCase) {
    const QDate d(2024, 4, 10);
    const qint64 id = saveCase("62", sita, d, 1000, 200, {600, 600}, [](CaseValues& v) {
        v.vchNo = 9;
        v.agent = "Mohan Agent";
        v.gName = "Hari";
    });
    receive(id, sita, 1200, d.addDays(20));
    const QVector<QVariantMap> before = rows(db(), "SELECT * FROM Ref ORDER BY rowid");
    frmCaseReport* r = openReport();
    r->chkZeroBalance->setChecked(true);
    r->cmdOK->click();
    ASSERT_EQ(r->lv1->model()->rowCount(), 1);
    frmCase* w = doubleClick("62");
    ASSERT_NE(w, nullptr) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->txtReLoan->text(), "1");
    EXPECT_EQ(w->dtpDate->date(), clockToday());
    EXPECT_EQ(w->txtDate->text(), formatDate(clockToday()));
    EXPECT_EQ(w->cmdNew->text(), kSaveCaption);
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->Grid->rowCount(), 0);
    // Everything else of the case stays.
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "62");
    EXPECT_EQ(w->txtvchno->text(), "9");
    EXPECT_EQ(w->txtAccount->text(), "Sita Devi");
    EXPECT_EQ(w->txtFinanceAmt->text(), "1000");
    EXPECT_EQ(w->cboBrokerName->currentText(), "Mohan Agent");
    EXPECT_EQ(w->txtGName->text(), "Hari");
    // The settled case loads with its terms locked (it has receipts); the re-loan unlocks them.
    EXPECT_TRUE(w->cmdCalculate->isEnabled());
    EXPECT_TRUE(w->Grid->isEnabled());
    EXPECT_FALSE(w->txtFinanceAmt->isReadOnly());
    EXPECT_TRUE(w->cmdInterest->isEnabled());
    // The case number box keeps the settled case's number instead of proposing a new one.
    ASSERT_TRUE(showActive(w));
    w->txtPurchaseBillNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "62");
    // Nothing has been written.
    EXPECT_EQ(rows(db(), "SELECT * FROM Ref ORDER BY rowid"), before);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'New Case'").toInt(), 1);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    // A new schedule, then the save: a second case under a new key, the settled one untouched.
    w->GenerateEMIChart();
    ASSERT_EQ(w->Grid->rowCount(), 2) << msg->texts().join('|').toStdString();
    w->m_afterSavePrint = {};
    w->m_afterSaveSms = {};
    w->m_previewPrint = {};
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    const QVector<QVariantMap> cases =
        rows(db(), "SELECT VoucherID, PurchaseBillNo, EntryDate FROM Voucher WHERE TransactionType = 'New Case' "
                   "ORDER BY VoucherID");
    ASSERT_EQ(cases.size(), 2) << msg->texts().join('|').toStdString();
    EXPECT_EQ(cases.at(0).value("VoucherID").toLongLong(), id);
    EXPECT_EQ(cases.at(0).value("EntryDate").toString(), "2024-04-10");
    EXPECT_NE(cases.at(1).value("VoucherID").toLongLong(), id);
    EXPECT_EQ(cases.at(1).value("PurchaseBillNo").toString(), "62");
    EXPECT_EQ(cases.at(1).value("EntryDate").toString(), isoDate(clockToday()));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'New Ref'", {id}).toInt(), 2);
}

// Today after the end of the financial year: the re-loan is not dated with the settled case's date
// unseen. The date box stays empty with the focus in it, a message says why, and the save waits
// for a typed date.
TEST_F(CaseReportReopenTest, AReLoanWhenTodayIsOutsideTheYearAsksForItsDate) {
    exec(companyDb(), "UPDATE FinancialYear SET EndDate = ?", {"2025-03-31"});
    setClockToday(QDate(2025, 6, 2));  // after the year, whatever day the run has
    const QDate today = clockToday();
    const QDate d(2024, 4, 10);
    const qint64 id = saveCase("65", sita, d, 1000, 200, {600, 600});
    receive(id, sita, 1200, d.addDays(20));
    msg->clear();
    frmCase* w = reopenCaseFromReport(id, true);
    ASSERT_NE(w, nullptr) << msg->texts().join('|').toStdString();
    win = w;
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), "Today (" + formatDate(today) +
                                   ") lies outside the financial year (01-04-2024 to 31-03-2025): the re-loan cannot "
                                   "be dated today.\r\nType the date of the re-loan into the Date box and press Enter.");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(w->txtDate->text(), "");
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
    EXPECT_EQ(w->txtReLoan->text(), "1");
    EXPECT_EQ(w->cmdNew->text(), kSaveCaption);

    // The save waits for the date.
    w->m_afterSavePrint = {};
    w->m_afterSaveSms = {};
    w->m_previewPrint = {};
    w->GenerateEMIChart();
    ASSERT_EQ(w->Grid->rowCount(), 2) << msg->texts().join('|').toStdString();
    msg->clear();
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), "Enter the case date: type it into the Date box (dd-MM-yyyy) and press Enter.");
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'New Case'").toInt(), 1);

    // A typed date within the year dates the re-loan.
    w->txtDate->setText("15-05-2024");
    QTest::keyClick(w->txtDate, Qt::Key_Return);
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 5, 15));
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Do You want to Print") << msg->texts().join('|').toStdString();
    EXPECT_EQ(scalar(db(), "SELECT EntryDate FROM Voucher WHERE TransactionType = 'New Case' AND VoucherID <> ?", {id})
                  .toString(),
              "2024-05-15");
}

TEST_F(CaseReportReopenTest, EnterOpensTheCurrentRowAndNothingOpensWithoutOne) {
    const qint64 id = saveCase("63", ravi, QDate(2024, 4, 10), 1000, 200, {1200});
    frmCaseReport* r = openReport();
    // No current row yet: nothing opens.
    r->lv1->setFocus();
    r->lv1->setCurrentIndex(QModelIndex());
    QTest::keyClick(r->lv1, Qt::Key_Return);
    EXPECT_EQ(openWindow<frmCase>(QStringLiteral("frmCase")), nullptr);
    r->lv1->setCurrentIndex(r->lv1->model()->index(0, 0));
    QTest::keyClick(r->lv1, Qt::Key_Return);
    QApplication::processEvents();
    win = openWindow<frmCase>(QStringLiteral("frmCase"));
    ASSERT_FALSE(win.isNull());
    EXPECT_EQ(win->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(win->cmdNew->text(), kUpdateCaption);

    // An empty list: nothing happens.
    delete win.data();
    r->txtSearch->setText("Nobody");
    r->cmdOK->click();
    EXPECT_EQ(r->lv1_DblClick(), nullptr);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseReportReopenTest, ACaseDeletedSinceTheFillIsNotTurnedIntoAReLoan) {
    const qint64 id = saveCase("64", ravi, QDate(2024, 4, 10), 1000, 200, {1200});
    receive(id, ravi, 1200, QDate(2024, 4, 11));
    frmCaseReport* r = openReport();
    r->chkZeroBalance->setChecked(true);
    r->cmdOK->click();
    ASSERT_EQ(listedCaseNos(), QStringList({"64"}));
    exec(companyDb(), "DELETE FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(doubleClick("64"), nullptr);
    EXPECT_EQ(reopenCaseFromReport(id, true), nullptr);
}

}  // namespace
}  // namespace hv::test
