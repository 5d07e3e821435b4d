// A lender's loan cases after the year change, as the new year's windows show them: the quick
// receipt of a chosen carried case, the numbering of a new case, the outstanding analysis, the
// fines of the dues list, and the case's own details (date, amounts, instalment) in the case
// report, the case ledger and its search and the re-loan, also a year change later.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "books/Outstanding.h"
#include "books/frmOutstanding.h"
#include "casebooks/CaseBookFixture.h"
#include "casebooks/CaseLedger.h"
#include "casebooks/CaseReport.h"
#include "casebooks/DuesList.h"
#include "casebooks/frmCaseLedger.h"
#include "cases/CaseLists.h"
#include "cases/CaseReLoan.h"
#include "cases/frmOldCase.h"
#include "entries/CaseByNumber.h"
#include "entries/QuickEntry.h"
#include "entries/frmQuickPayment.h"
#include "maintenance/YearChange.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Clock.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

namespace hv::test {
namespace {

// The closing year 2024-25 of the case book's company and the keys of the year change.
class CarriedYearBase : public CaseBookTest {
protected:
    void TearDown() override {
        if (quick)
            delete quick.data();
        if (ledgerWindow)
            delete ledgerWindow.data();
        CaseBookTest::TearDown();
    }

    // The year change from the open year into the year starting on start, and the new year opened.
    void changeYear(const QDate& start) {
        changeYearAndLogIn(start, start.addYears(1).addDays(-1));
    }
    static QVariantMap yearInstalment(qint64 refId, int no, double amount, const QDate& due) {
        QVariantMap r = instalment(refId, no, amount, due.toString(Qt::ISODate));
        r.insert("AccountsGroupID", 99);
        r.insert("UnderGroupID", 16);
        return r;
    }
    // A receipt's set-off against the instalment (the amount as stored: a number or any text).
    void receivedOn(qint64 refId, const QVariant& amount, const QDate& on, qint64 party = cwRavi) {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"VoucherID", double(++receiptKey)}, {"Method", "Adjustment"},
                   {"RefAmount", amount}, {"DC", "C"}, {"AccountID", party}, {"EntryDate", on.toString(Qt::ISODate)},
                   {"TransactionType", "Quick Receipt"}});
    }

    // Sita Devi's monthly case of 1,000 at 200 interest in two instalments of 600 from 01-05-2025,
    // paid out in cash, typed into the new case window under the case number given, its schedule
    // made.
    static void typeMonthlyCase(frmCase* w, const QString& caseNo) {
        w->dtpDate->setDate(QDate(2025, 4, 20));
        w->txtDate->setText("20-04-2025");
        w->txtvchno->setText(caseNo);
        w->txtPurchaseBillNo->setText(caseNo);
        w->txtAccount->setText("Sita Devi");
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
        w->txtFinanceAmt->setText("1000");
        w->txtInterestAmt->setText("200");
        w->txtNoOfInstallment->setText("2");
        w->txtFileCharge->setText("0");
        w->txtFirstEMI->setText("600");
        w->txtRestEMI->setText("600");
        w->dtpStartOn->setDate(QDate(2025, 5, 1));
        w->txtStartOnDate->setText("01-05-2025");
        w->txtDays->setText("1");
        w->cboFrequency->setCurrentIndex(w->cboFrequency->findText("Month"));
        w->txtCashAmt->setText("1000");
        w->Grid->setRowCount(0);
        w->GenerateEMIChart();
        ASSERT_EQ(w->Grid->rowCount(), 2);
    }

    // The case report's rows: "no.|date|instalments|party|total|received|balance".
    static QStringList reportRows(const CaseReportFilter& f) {
        QStringList out;
        for (const CaseReportRow& r : loadCaseReport(f))
            out << r.caseNo + "|" + formatDate(r.date) + "|" + plainNumber(r.instalments) + "|" + r.party + "|" +
                       r.total.format00() + "|" + r.received.format00() + "|" + r.balance().format00();
        return out;
    }

    QPointer<frmQuickPayment> quick;
    QPointer<frmCaseLedger> ledgerWindow;
    qint64 receiptKey = 70000;
};

class CarriedCaseYearTest : public CarriedYearBase {
protected:
    void SetUp() override {
        CarriedYearBase::SetUp();
        // Case 81 of Ravi: 1,500 in three instalments of 500 with a fine of 5 a day, agent Mohan
        // Agent; the first received in the closing year.
        storeCase(81,
                  {{"EntryDate", "2025-01-10"}, {"FinanceAmt", 1300.0}, {"InterestAmt", 200.0},
                   {"NoOfInstallments", 3.0}, {"FirstEMIAmt", 500.0}, {"RestEMIAmt", 500.0}, {"Surcharge", 5.0},
                   {"BrokerName", "Mohan Agent"}, {"GuarantorName", "Hari"}, {"LoanMasterName", "Monthly Loan"}},
                  {yearInstalment(8101, 1, 500, QDate(2025, 1, 10)), yearInstalment(8102, 2, 500, QDate(2025, 2, 10)),
                   yearInstalment(8103, 3, 500, QDate(2025, 3, 10))});
        receivedOn(8101, 500, QDate(2025, 1, 10));
        // Case 82 of Ravi: one instalment of 700, no fine, agent Gopal Traders.
        storeCase(82,
                  {{"EntryDate", "2025-02-01"}, {"FinanceAmt", 700.0}, {"InterestAmt", 0.0},
                   {"NoOfInstallments", 1.0}, {"FirstEMIAmt", 700.0}, {"RestEMIAmt", 700.0},
                   {"BrokerName", "Gopal Traders"}},
                  {yearInstalment(8201, 1, 700, QDate(2025, 3, 15))});
        // Case 95 of Sita: settled in the closing year; nothing of it is carried.
        storeCase(95,
                  {{"EntryDate", "2024-06-01"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"},
                   {"FinanceAmt", 300.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
                  {yearInstalment(9501, 1, 300, QDate(2024, 7, 1))});
        receivedOn(9501, 300, QDate(2024, 7, 1), cwSita);
        changeYear(QDate(2025, 4, 1));
        setClockToday(QDate(2025, 4, 20));
    }

    // Each carried instalment ("case #no") with what has been set against it in this year.
    static QStringList carriedPaid() {
        QStringList out;
        for (const QVariantMap& r :
             rows(companyConnection(),
                  "SELECT i.OT1, i.RefNo, (SELECT TOTAL(a.RefAmount) FROM Ref a WHERE a.Method = 'Adjustment' AND "
                  "a.RefID = i.RefID) AS Paid FROM Ref i WHERE i.VoucherID = 0 AND i.Method = 'New Ref' "
                  "ORDER BY i.OT1, i.RefNo"))
            out << r.value("OT1").toString() + " #" + plainNumber(r.value("RefNo").toDouble()) + " " +
                       format00(r.value("Paid").toDouble());
        return out;
    }
};

// A quick receipt against a chosen carried case saved without its pending list shown (the amount
// left by Tab) is set against that case's instalments alone, never another case of the party.
TEST_F(CarriedCaseYearTest, AQuickReceiptOfAChosenCarriedCaseSetsOffOnlyThatCase) {
    quick = ShowQuickEntry("Quick Receipt");
    ASSERT_TRUE(showActive(quick));
    quick->txtCaseNo->setFocus();
    QTest::keyClicks(quick->txtCaseNo, "81");
    QTest::keyClick(quick->txtCaseNo, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(quick->txtAccountName->text(), "Ravi Kumar");
    quick->txtAmount->setFocus();
    quick->txtAmount->selectAll();
    QTest::keyClicks(quick->txtAmount, "600");
    QTest::keyClick(quick->txtAmount, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_FALSE(quick->fraRef->isVisible());
    msg->clear();
    QTest::mouseClick(quick->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(carriedPaid(), (QStringList{"81 #2 500.00", "81 #3 100.00", "82 #1 0.00"}));
}

// A carried case's number kept while the party's name is typed again letter by letter: the
// receipt pays that case (not the case carried first) and carries its number; another party
// settled on empties the number.
TEST_F(CarriedCaseYearTest, AQuickReceiptOfACarriedCaseKeepsItsCaseWhileThePartyIsTypedAgain) {
    quick = ShowQuickEntry("Quick Receipt");
    ASSERT_TRUE(showActive(quick));
    const auto typeOver = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    };
    const auto pressEnter = [](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    };
    const auto listed = [this] {
        QStringList out;
        for (const PendingRef& r : quick->pendingRows())
            out << r.emiText() + " " + r.adjusted.format00();
        return out;
    };
    typeOver(quick->txtCaseNo, "82");
    pressEnter(quick->txtCaseNo);
    ASSERT_EQ(quick->txtAccountName->text(), "Ravi Kumar");
    pressEnter(quick->txtAccountName);
    typeOver(quick->txtAmount, "600");
    pressEnter(quick->txtAmount);
    ASSERT_EQ(listed(), QStringList({"1 600.00"}));

    typeOver(quick->txtAccountName, "R");
    EXPECT_EQ(quick->txtCaseNo->text(), "82");
    QTest::keyClicks(quick->txtAccountName, "avi Kumar");
    QApplication::processEvents();
    typeOver(quick->txtAmount, "600");
    pressEnter(quick->txtAmount);
    EXPECT_EQ(listed(), QStringList({"1 600.00"}));
    quick->cmdContinue->click();
    msg->clear();
    QTest::mouseClick(quick->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(carriedPaid(), (QStringList{"81 #2 0.00", "81 #3 0.00", "82 #1 600.00"}));
    EXPECT_EQ(scalar(companyConnection(), "SELECT TagNo FROM Voucher WHERE TransactionType = 'Quick Receipt'").toString(),
              "82");

    // Another party: the number goes, and nothing of the carried cases is paid.
    typeOver(quick->txtCaseNo, "81");
    pressEnter(quick->txtCaseNo);
    ASSERT_EQ(quick->txtAccountName->text(), "Ravi Kumar");
    typeOver(quick->txtAccountName, "Sita Devi");
    EXPECT_EQ(quick->txtCaseNo->text(), "81");
    pressEnter(quick->txtAccountName);
    EXPECT_EQ(quick->txtCaseNo->text(), "");
    typeOver(quick->txtAmount, "300");
    pressEnter(quick->txtAmount);
    msg->clear();
    QTest::mouseClick(quick->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(scalar(companyConnection(), "SELECT PartyName || '|' || IFNULL(TagNo, '') FROM Voucher WHERE "
                                          "TransactionType = 'Quick Receipt' ORDER BY VoucherID DESC LIMIT 1")
                  .toString(),
              "Sita Devi|");
    EXPECT_EQ(carriedPaid(), (QStringList{"81 #2 0.00", "81 #3 0.00", "82 #1 600.00"}));
}

// The new year proposes a number above every case of the years before (the settled case 95
// too), and refuses a new case the number of a carried case that is still open.
TEST_F(CarriedCaseYearTest, ANewCaseIsNumberedAboveTheYearsBeforeAndNeverTakesAnOpenCarriedCasesNumber) {
    frmCase* w = open();
    w->txtPurchaseBillNo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "96");

    const auto newCases = [&] {
        return scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'New Case'").toInt();
    };
    typeMonthlyCase(w, "81");
    msg->clear();
    w->cmdNew->click();
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{"Case No. 81 is the number of the case of Ravi Kumar carried into this year "
                                       "from the year before, which is still open: give the new case another number."});
    EXPECT_EQ(newCases(), 0);
    // The carried case is still the one its number finds.
    ASSERT_TRUE(findCaseByNumber("81"));
    EXPECT_TRUE(findCaseByNumber("81")->carried());

    // Settled here, a carried case's number is free again (its re-loan takes it).
    for (const QVariantMap& r : rows(db(), "SELECT RefID, RefAmount FROM Ref WHERE VoucherID = 0 AND OT1 = '82'"))
        receivedOn(r.value("RefID").toLongLong(), r.value("RefAmount").toDouble(), QDate(2025, 4, 15));
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    typeMonthlyCase(w, "82");
    w->cmdNew->click();
    QApplication::processEvents();
    ASSERT_FALSE(msg->texts().isEmpty());
    EXPECT_EQ(msg->texts().first(), "New Case has been Saved");
    EXPECT_EQ(newCases(), 1);
}

// The default receivable view lists a party owing on a carried case as one with a case of this
// year; the agent is the one the carried case's voucher named.
TEST_F(CarriedCaseYearTest, TheOutstandingAnalysisListsThePartiesOfCarriedCases) {
    frmOutstanding w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.dtpDate->setDate(QDate(2025, 4, 30));
    w.cmdOK->click();
    QApplication::processEvents();
    ASSERT_EQ(w.receivableRows->rowCount(), 1);
    EXPECT_EQ(w.txtBalance->text(), "2,202.00");

    struct Row {
        const char* agent;
        QStringList parties;
    };
    const Row table[] = {{"", {"Ravi Kumar"}}, {"Mohan", {"Ravi Kumar"}}, {"Gopal", {"Ravi Kumar"}}, {"Zed", {}}};
    for (const Row& r : table) {
        SCOPED_TRACE(r.agent);
        OutstandingFilter f;
        f.agent = QString::fromUtf8(r.agent);
        QStringList parties;
        for (const OutstandingParty& p : LoadOutstandingReceivable(QDate(2025, 4, 30), f))
            parties << p.name;
        EXPECT_EQ(parties, r.parties);
    }
}

// A carried instalment keeps its case's fine: 5 a day from its due date, in the new year as in
// the old; a case without a fine has none.
TEST_F(CarriedCaseYearTest, TheDuesListFinesACarriedInstalmentByItsCasesRule) {
    QStringList lines;
    for (const DuesListRow& r : listDuesList(QDate(2025, 4, 1), QDate(2025, 4, 30), {}, false).rows)
        lines << r.cell(DlInstNo) + "|" + r.cell(DlDays) + "|" + r.cell(DlFine) + "|" + r.gurName;
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"1 (15-03)|46|0.00|", "2 (10-02)|79|395.00|Hari", "3 (10-03)|51|255.00|Hari"}));
}

// A carried case shows what its voucher said in the year it was made: the case report its date,
// instalments and total (its balance what is open), the case ledger its date, amount, instalment
// and guarantor, the ledger's search its date and loan type, the re-loan of it settled its terms.
TEST_F(CarriedCaseYearTest, ACarriedCaseShowsItsOwnDetails) {
    const CaseReportFilter year{QDate(2025, 4, 1), QDate(2026, 3, 31), "Case No.", QString(), false};
    EXPECT_EQ(reportRows(year), (QStringList{"81|10-01-2025|3|Ravi Kumar|1500.00|500.00|1000.00",
                                             "82|01-02-2025|1|Ravi Kumar|700.00|0.00|700.00"}));

    msg->clear();
    ledgerWindow = ShowCaseLedger();
    ASSERT_TRUE(showActive(ledgerWindow));
    ledgerWindow->txtCaseNo->setFocus();
    QTest::keyClicks(ledgerWindow->txtCaseNo, "81");
    QTest::keyClick(ledgerWindow->txtCaseNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ledgerWindow->txtName->text(), "Ravi Kumar");
    EXPECT_EQ(ledgerWindow->txtDate->text(), "10-01-2025");
    EXPECT_EQ(ledgerWindow->txtAmount->text(), "1500");
    EXPECT_EQ(ledgerWindow->txtEMIAmount->text(), "500");
    EXPECT_EQ(ledgerWindow->txtGName->text(), "Hari");

    QStringList found;
    for (const CaseLedgerSearchRow& r : CaseLedger::search(QString(), "8", QString()))
        found << r.cells[CldSCaseNo] + "|" + r.cells[CldSDate] + "|" + r.cells[CldSLoanType];
    EXPECT_EQ(found, (QStringList{"81|10-01-2025|Monthly Loan", "82|01-02-2025|Daily Loan"}));

    // Case 82 settled here is entered again as a re-loan with its terms.
    for (const QVariantMap& r : rows(db(), "SELECT RefID, RefAmount FROM Ref WHERE VoucherID = 0 AND OT1 = '82'"))
        receivedOn(r.value("RefID").toLongLong(), r.value("RefAmount").toDouble(), QDate(2025, 4, 15));
    CaseReportFilter settled = year;
    settled.text = "82";
    settled.zeroBalance = true;
    const QVector<CaseReportRow> rowsOf82 = loadCaseReport(settled);
    ASSERT_EQ(rowsOf82.size(), 1);
    EXPECT_EQ(rowsOf82.at(0).received.format00(), "700.00");
    frmCase* w = reopenCaseFromReport(rowsOf82.at(0).voucherId, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "82");
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtFinanceAmt->text(), "700");
    EXPECT_EQ(w->txtInterestAmt->text(), "0");
    EXPECT_EQ(w->txtNoOfInstallment->text(), "1");
    EXPECT_EQ(w->txtFirstEMI->text(), "700");
    EXPECT_EQ(w->txtDate->text(), "20-04-2025");
    EXPECT_EQ(w->Grid->rowCount(), 0);
    EXPECT_EQ(w->shownCaseKey(), 0);
}

// What a year change carries of a case goes on at the next one: case 81, made in the first year
// and open in the third, still shows its date and total, its fine and its number.
TEST_F(CarriedCaseYearTest, ACaseCarriedTwiceKeepsItsDetails) {
    receivedOn(scalar(db(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '81' AND RefNo = 2").toLongLong(),
               500, QDate(2025, 5, 10));
    changeYear(QDate(2026, 4, 1));
    setClockToday(QDate(2026, 4, 20));
    EXPECT_EQ(reportRows({QDate(2026, 4, 1), QDate(2027, 3, 31), "Case No.", "81", false}),
              QStringList{"81|10-01-2025|3|Ravi Kumar|1500.00|1000.00|500.00"});
    QStringList lines;
    for (const DuesListRow& r : listDuesList(QDate(2026, 4, 1), QDate(2026, 4, 30), {}, false).rows)
        lines << r.cell(DlInstNo) + "|" + r.cell(DlFine);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"1 (15-03)|0.00", "3 (10-03)|2080.00"}));
    EXPECT_EQ(CaseLists::nextVchNo("New Case"), 96);
    OutstandingFilter agent;
    agent.agent = "Mohan";
    ASSERT_EQ(LoadOutstandingReceivable(QDate(2026, 4, 30), agent).size(), 1);
}

using CarriedYearEdgeTest = CarriedYearBase;

// Two parties' cases of one number carried into the year, both open: no look-up by the number
// picks one, each time; both are named, the one carried first (the party with the lower account:
// the year change carries the open items by account) first, whichever case was made first. A
// stored receipt of one of the parties still finds its own case.
TEST_F(CarriedYearEdgeTest, TwoOpenCarriedCasesOfOneNumberAreNamedAndNeitherIsPicked) {
    storeCase(7, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"EntryDate", "2025-01-05"}},
              {yearInstalment(701, 1, 400, QDate(2025, 3, 5))});
    storeCase(8, {{"PurchaseBillNo", "7"}, {"EntryDate", "2025-02-05"}}, {yearInstalment(801, 1, 600, QDate(2025, 3, 20))});
    changeYear(QDate(2025, 4, 1));
    setClockToday(QDate(2025, 4, 20));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QVector<CaseByNumber> shared;
        EXPECT_FALSE(findCaseByNumber("7", {}, &shared));
        ASSERT_EQ(shared.size(), 2);
        EXPECT_EQ(shared.at(0).partyId, cwRavi);
        EXPECT_EQ(shared.at(1).partyId, cwSita);
        QString sharedText;
        EXPECT_FALSE(QuickEntry::GETCaseNoRecord("7", &sharedText));
        EXPECT_TRUE(sharedText.startsWith("Case No. 7 is the number of more than one open case: Ravi Kumar's New "
                                          "Case of 05-02-2025 carried from the previous year and Sita Devi's New Case "
                                          "of 05-01-2025 carried from the previous year."))
            << sharedText.toStdString();
        const std::optional<QuickCase> ofSita = QuickEntry::GETCaseNoRecord("7", nullptr, "Sita Devi");
        ASSERT_TRUE(ofSita);
        EXPECT_EQ(ofSita->carriedCaseNo, "7");
        QStringList pending;
        for (const PendingRef& r : QuickEntry::LvLoadRef(cwSita, ofSita->voucherId, 0, ofSita->carriedCaseNo))
            pending << r.refNoText();
        EXPECT_EQ(pending, QStringList{"1"});
        EXPECT_FALSE(CaseLedger::GetCaseDetail("7", &shared));
        EXPECT_EQ(shared.size(), 2);
    }
}

// Two parties' cases of one number, both carried with their first instalment received: each case
// shows its own party's date, instalments and amounts (not what its carried rows alone would give),
// after the change that carries it and after the next one, which carries it again.
TEST_F(CarriedYearEdgeTest, TwoPartiesCarriedCasesOfOneNumberEachShowTheirOwnDetails) {
    storeCase(7,
              {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"EntryDate", "2025-01-05"}, {"FinanceAmt", 400.0},
               {"InterestAmt", 0.0}, {"NoOfInstallments", 2.0}},
              {yearInstalment(701, 1, 200, QDate(2025, 2, 5)), yearInstalment(702, 2, 200, QDate(2025, 3, 5))});
    receivedOn(701, 200, QDate(2025, 2, 5), cwSita);
    storeCase(8,
              {{"PurchaseBillNo", "7"}, {"EntryDate", "2025-02-05"}, {"FinanceAmt", 500.0}, {"InterestAmt", 100.0},
               {"NoOfInstallments", 2.0}},
              {yearInstalment(801, 1, 300, QDate(2025, 3, 5)), yearInstalment(802, 2, 300, QDate(2025, 4, 5))});
    receivedOn(801, 300, QDate(2025, 3, 5));
    for (const QDate& start : {QDate(2025, 4, 1), QDate(2026, 4, 1)}) {
        SCOPED_TRACE(start.year());
        changeYear(start);
        QStringList shown = reportRows({start, start.addYears(1).addDays(-1), "Case No.", "7", false});
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"7|05-01-2025|2|Sita Devi|400.00|200.00|200.00",
                                      "7|05-02-2025|2|Ravi Kumar|600.00|300.00|300.00"}));
    }
}

// The highest case number of the years before is kept for each kind of case on its own: an Old
// Case numbered 500 moves the next Old Case's number, never the next New Case's, after one year
// change and after the next, which takes the numbers from what the first carried.
TEST_F(CarriedYearEdgeTest, TheCaseNumbersOfTheYearsBeforeAreCountedForEachKindOnItsOwn) {
    // Both settled in the first year: nothing of them is carried but their numbers.
    storeCase(12, {{"EntryDate", "2024-05-01"}});
    storeCase(500, {{"TransactionType", "Old Case"}, {"EntryDate", "2024-05-02"}});
    for (const QDate& start : {QDate(2025, 4, 1), QDate(2026, 4, 1)}) {
        SCOPED_TRACE(start.year());
        changeYear(start);
        EXPECT_EQ(CaseLists::nextVchNo("New Case"), 13);
        EXPECT_EQ(CaseLists::nextVchNo("Old Case"), 501);
    }
}

// A set-off of the closing year that holds no amount (a text that is no number, a value at or
// beyond the stored bound) sets nothing off: the carried instalment is what the real set-offs
// leave open.
TEST_F(CarriedYearEdgeTest, ASetOffHoldingNoAmountLeavesTheCarriedInstalmentWhatIsReallyOpen) {
    struct Row {
        QVariant setOff;
        const char* carried;  // the instalment of 1,000 after a set-off of 300 and this one
    };
    const Row table[] = {{"400abc", "700.00"}, {1e300, "700.00"}, {1e12, "700.00"}, {-1e300, "700.00"},
                         {"400", "300.00"},    {400.0, "300.00"}};
    QStringList expected;
    for (int i = 0; i < int(std::size(table)); ++i) {
        const QDate due(2025, 2, i + 1);
        storeCase(40 + i, {{"EntryDate", "2025-01-05"}}, {yearInstalment(4000 + i, 1, 1000, due)});
        receivedOn(4000 + i, 300.0, QDate(2025, 2, 1));
        receivedOn(4000 + i, table[i].setOff, QDate(2025, 2, 2));
        expected << "1 (" + due.toString("dd-MM") + ")|" + table[i].carried;
    }
    changeYear(QDate(2025, 4, 1));
    setClockToday(QDate(2025, 4, 20));
    QStringList carried;
    for (const DuesListRow& r : listDuesList(QDate(2025, 4, 1), QDate(2025, 4, 30), {}, false).rows)
        carried << r.cell(DlInstNo) + "|" + r.cell(DlBalance);
    carried.sort();
    EXPECT_EQ(carried, expected);
}

// Late entries of the closing year reach the carried instalments through the opening balance
// editor's update as they reach the openings: a receipt set against an instalment there and a case
// made there after the change are carried afresh, and this year's own receipt against a carried
// instalment stays with it.
TEST_F(CarriedYearBase, TheUpdateFromThePreviousYearCarriesLateInstalmentsAndKeepsThisYearsReceipts) {
    storeCase(81,
              {{"EntryDate", "2025-01-10"}, {"FinanceAmt", 1300.0}, {"InterestAmt", 200.0}, {"NoOfInstallments", 3.0},
               {"FirstEMIAmt", 500.0}, {"RestEMIAmt", 500.0}, {"Surcharge", 5.0}},
              {yearInstalment(8101, 1, 500, QDate(2025, 1, 10)), yearInstalment(8102, 2, 500, QDate(2025, 2, 10)),
               yearInstalment(8103, 3, 500, QDate(2025, 3, 10))});
    receivedOn(8101, 500, QDate(2025, 1, 10));
    const QString closing = login().CompanyFolder;
    changeYear(QDate(2025, 4, 1));
    const QString next = login().CompanyFolder;
    // This year: 300 received against case 81's second instalment.
    receivedOn(scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '81' AND RefNo = 2")
                   .toLongLong(),
               300, QDate(2025, 4, 5));
    // The closing year after the change: 200 received against the third, and Sita's case 90 made.
    const auto reopen = [](const QString& folder) {
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        OpenCompany(folder);
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    };
    reopen(closing);
    receivedOn(8103, 200, QDate(2025, 3, 30));
    storeCase(90,
              {{"EntryDate", "2025-03-25"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 700.0},
               {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
              {yearInstalment(9001, 1, 700, QDate(2025, 3, 31))});
    reopen(next);
    setClockToday(QDate(2025, 4, 30));
    const auto dues = [] {
        QStringList out;
        for (const DuesListRow& r : loadDuesList(QDate(2025, 4, 1), QDate(2025, 4, 30), {}, false))
            out << r.partyName + " #" + plainNumber(r.instNo) + " " + r.balance.format00();
        out.sort();
        return out;
    };
    frmOpeningBalances w;
    msg->clear();
    w.lblAutoUpdate_Click();
    EXPECT_TRUE(msg->lastText().contains("carried afresh")) << msg->lastText().toStdString();
    w.cmdSave_Click();
    EXPECT_EQ(dues(), (QStringList{"Ravi Kumar #2 200.00", "Ravi Kumar #3 300.00", "Sita Devi #1 700.00"}));
    // The new case's number is held by the years before: the next one is above it.
    EXPECT_EQ(scalar(companyConnection(), "SELECT HighestNo FROM CarriedCaseNumber WHERE TransactionType = 'New Case'")
                  .toDouble(),
              90.0);
}

// ---- two open cases of one number ----

inline constexpr qint64 lcPosting = 4060;

// The second year gives Sita case 3; then the closing year, not knowing it, gives Naresh a late
// case 3 of 2,200; the update from the previous year carries it in.
class LateCaseNumberTest : public CarriedYearBase {
protected:
    void SetUp() override {
        CarriedYearBase::SetUp();
        storeCase(1, {{"EntryDate", "2025-01-10"}}, {yearInstalment(101, 1, 1100, QDate(2025, 3, 10))});
        closing = login().CompanyFolder;
        changeYear(QDate(2025, 4, 1));
        next = login().CompanyFolder;
        storeCase(3,
                  {{"EntryDate", "2025-04-10"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 1000.0},
                   {"InterestAmt", 100.0}, {"NoOfInstallments", 1.0}},
                  {yearInstalment(30001, 1, 1100, QDate(2025, 5, 10))});
        reopen(closing);
        storeCase(33,
                  {{"PurchaseBillNo", "3"}, {"EntryDate", "2025-03-20"}, {"PartyID", cbNoMobile},
                   {"PartyName", "Naresh Patil"}, {"FinanceAmt", 2000.0}, {"InterestAmt", 200.0},
                   {"NoOfInstallments", 1.0}},
                  {yearInstalment(3301, 1, 2200, QDate(2025, 3, 30))});
        reopen(next);
        setClockToday(QDate(2025, 4, 30));
    }
    static void reopen(const QString& folder) {
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        OpenCompany(folder);
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    }
    // The update from the previous year as the opening balance editor runs it; its message.
    QString update() { return updateAndSave(*msg); }
    QString closing, next;
};

// The update names the number both open cases now have and tells the user what to do.
TEST_F(LateCaseNumberTest, TheUpdateNamesANumberTwoOpenCasesNowShare) {
    const QString told = update();
    EXPECT_TRUE(told.contains("carried afresh")) << told.toStdString();
    EXPECT_TRUE(told.contains("Case No. 3 is now the number of more than one open case: Sita Devi's New Case of "
                              "10-04-2025 and Naresh Patil's New Case of 20-03-2025 carried from the previous year"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Open this year's case in its window, give it a number no case holds and save it."))
        << told.toStdString();
    EXPECT_FALSE(told.contains("Case No. 1 ")) << told.toStdString();
}

// A row chosen in the case ledger's search (F4) opens that row's own case, the carried one too.
TEST_F(LateCaseNumberTest, ARowChosenInTheLedgersSearchOpensThatRowsCase) {
    update();
    msg->clear();
    ledgerWindow = ShowCaseLedger();
    ASSERT_TRUE(showActive(ledgerWindow));
    ledgerWindow->txtCaseNo->setFocus();
    QTest::keyClick(ledgerWindow->txtCaseNo, Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(ledgerWindow->fraSearch->isVisible());
    QTest::keyClicks(ledgerWindow->txtSearch, "naresh");
    QApplication::processEvents();
    ASSERT_EQ(ledgerWindow->LvSearchRows->rowCount(), 1);
    ASSERT_EQ(ledgerWindow->LvSearchRows->cellText(0, CldSCaseNo), "3");
    QTest::keyClick(ledgerWindow->txtSearch, Qt::Key_Down);
    QTest::keyClick(ledgerWindow->LvSearch, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(ledgerWindow->fraSearch->isVisible());
    EXPECT_EQ(ledgerWindow->txtCaseNo->text(), "3");
    EXPECT_EQ(ledgerWindow->txtName->text(), "Naresh Patil");
    EXPECT_EQ(ledgerWindow->txtDate->text(), "20-03-2025");
    ledgerWindow->cmdOK->click();
    QApplication::processEvents();
    EXPECT_EQ(ledgerWindow->txtV1->text(), "2,200.00");
    EXPECT_EQ(ledgerWindow->txtV3->text(), "2,200.00");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// Given the number the two open cases share, neither the case ledger nor Quick Receipt's case box
// picks one: each names both and says how to choose; the ledger then lists them in its search.
// A number one open case holds still finds it.
TEST_F(LateCaseNumberTest, TheLedgerAndQuickReceiptNameBothCasesOfASharedNumber) {
    update();
    const QString both = "Case No. 3 is the number of more than one open case: Sita Devi's New Case of 10-04-2025 and "
                         "Naresh Patil's New Case of 20-03-2025 carried from the previous year. ";

    msg->clear();
    ledgerWindow = ShowCaseLedger();
    ASSERT_TRUE(showActive(ledgerWindow));
    ledgerWindow->txtCaseNo->setFocus();
    QTest::keyClicks(ledgerWindow->txtCaseNo, "3");
    QTest::keyClick(ledgerWindow->txtCaseNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{both + "Choose the case in the search list."});
    EXPECT_EQ(ledgerWindow->txtName->text(), "");
    EXPECT_EQ(ledgerWindow->lv1Rows->rowCount(), 0);
    ASSERT_TRUE(ledgerWindow->fraSearch->isVisible());
    EXPECT_EQ(cells(ledgerWindow->LvSearch, CldSName), (QStringList{"Sita Devi", "Naresh Patil"}));

    msg->clear();
    quick = ShowQuickEntry("Quick Receipt");
    ASSERT_TRUE(showActive(quick));
    quick->txtCaseNo->setFocus();
    QTest::keyClicks(quick->txtCaseNo, "3");
    QTest::keyClick(quick->txtCaseNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{both + "Type the customer's name in Account Name instead: the pending list "
                                               "shows the instalments of that customer's cases."});
    EXPECT_EQ(quick->txtAccountName->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), quick->txtCaseNo);

    // Case 1 is Ravi's alone.
    msg->clear();
    quick->txtCaseNo->clear();
    QTest::keyClicks(quick->txtCaseNo, "1");
    QTest::keyClick(quick->txtCaseNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(quick->txtAccountName->text(), "Ravi Kumar");
}

// Guard of the next year's road, as it was: a number a carried open case and an open case of this
// year share finds neither in the quick receipt, whose message names both customers and says the
// number is that of more than one open case; the clerk takes the customer by name and the receipt
// pays that customer's carried case.
TEST_F(CarriedYearEdgeTest, ANumberACarriedAndANewCaseShareIsStillNamedInTheQuickReceipt) {
    storeCase(5, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"EntryDate", "2025-01-05"}},
              {yearInstalment(501, 1, 400, QDate(2025, 3, 5))});
    changeYear(QDate(2025, 4, 1));
    setClockToday(QDate(2025, 4, 20));
    storeCase(6, {{"PurchaseBillNo", "5"}, {"EntryDate", "2025-04-10"}}, {yearInstalment(601, 1, 900, QDate(2025, 5, 10))});
    quick = ShowQuickEntry("Quick Receipt");
    ASSERT_TRUE(showActive(quick));
    msg->clear();
    quick->txtCaseNo->setFocus();
    QTest::keyClicks(quick->txtCaseNo, "5");
    QTest::keyClick(quick->txtCaseNo, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(msg->texts().size(), 1);
    const QString told = msg->texts().first();
    EXPECT_TRUE(told.startsWith("Case No. 5 is the number of more than one open case: Ravi Kumar's New Case"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Sita Devi's New Case")) << told.toStdString();
    EXPECT_TRUE(told.contains("carried from the previous year")) << told.toStdString();
    EXPECT_EQ(quick->txtAccountName->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), quick->txtCaseNo);
    const std::optional<QuickCase> ofSita = QuickEntry::GETCaseNoRecord("5", nullptr, "Sita Devi");
    ASSERT_TRUE(ofSita);
    EXPECT_TRUE(ofSita->voucherId == 0 && ofSita->carriedCaseNo == "5");
}

// A year on, the new case window proposes a number its own save takes: past the carried open old
// cases 2 and 3 (which the save refuses a new case), 4, where it proposed 2 above the carried new
// case 1. The old case window proposes 4 as well, above its carried kind.
TEST_F(CarriedYearBase, ANewCaseAYearOnIsProposedANumberItsSaveTakes) {
    storeCase(1, {{"EntryDate", "2025-01-10"}}, {yearInstalment(101, 1, 1100, QDate(2025, 3, 10))});
    storeCase(2, {{"EntryDate", "2025-01-12"}, {"TransactionType", "Old Case"}},
              {yearInstalment(201, 1, 1100, QDate(2025, 3, 12))});
    storeCase(3, {{"EntryDate", "2025-01-14"}, {"TransactionType", "Old Case"}, {"PartyID", cwSita},
                  {"PartyName", "Sita Devi"}},
              {yearInstalment(301, 1, 1100, QDate(2025, 3, 14))});
    changeYear(QDate(2025, 4, 1));
    setClockToday(QDate(2025, 4, 20));

    frmCase* w = open();
    w->txtPurchaseBillNo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(w->txtPurchaseBillNo->text(), "4");
    EXPECT_EQ(w->txtvchno->text(), "4");
    typeMonthlyCase(w, w->txtPurchaseBillNo->text());
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    QApplication::processEvents();
    ASSERT_FALSE(msg->texts().isEmpty());
    EXPECT_EQ(msg->texts().first(), "New Case has been Saved");
    EXPECT_EQ(scalar(db(), "SELECT PurchaseBillNo FROM Voucher WHERE TransactionType = 'New Case'").toString(), "4");
    EXPECT_EQ(CaseLists::nextVchNo("Old Case"), 4);
}

// An old case never takes the number of a carried case still open, of either kind, as a new case
// does not: the refusal names the carried case and nothing is written; a free number is saved.
TEST_F(CarriedYearBase, AnOldCaseIsRefusedTheNumberOfAnOpenCarriedCaseOfEitherKind) {
    storeCase(1, {{"EntryDate", "2025-01-10"}}, {yearInstalment(101, 1, 1100, QDate(2025, 3, 10))});
    storeCase(2, {{"EntryDate", "2025-01-12"}, {"TransactionType", "Old Case"}},
              {yearInstalment(201, 1, 1100, QDate(2025, 3, 12))});
    changeYear(QDate(2025, 4, 1));
    setClockToday(QDate(2025, 4, 20));
    account(lcPosting, "Old Loans", 6, "Loans & Advances");
    exec(db(), "UPDATE LoanMaster SET AccountID = ?", {lcPosting});
    struct Row {
        const char* caseNo;
        const char* refusal;  // empty: saved
    };
    const Row table[] = {
        {"1", "Case No. 1 is the number of the case of Ravi Kumar carried into this year from the year before, which "
              "is still open: give the new case another number."},
        {"2", "Case No. 2 is the number of the case of Ravi Kumar carried into this year from the year before, which "
              "is still open: give the new case another number."},
        {"5", ""},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.caseNo);
        QPointer<frmOldCase> w = new frmOldCase();
        w->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_TRUE(showActive(w));
        w->startNewEntry();
        w->dtpDate->setDate(QDate(2025, 4, 20));
        w->txtDate->setText("20-04-2025");
        w->txtvchno->setText(r.caseNo);
        w->txtPurchaseBillNo->setText(r.caseNo);
        w->txtAccount->setText("Sita Devi");
        w->setCustomerKey(cwSita);
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
        w->txtFinanceAmt->setText("1000");
        w->txtInterestAmt->setText("200");
        w->txtNoOfInstallment->setText("2");
        w->txtFirstEMI->setText("600");
        w->dtpStartOn->setDate(QDate(2025, 5, 1));
        w->txtStartOnDate->setText("01-05-2025");
        w->txtDays->setText("1");
        w->cboFrequency->setCurrentIndex(w->cboFrequency->findText("Month"));
        w->txtReceiptAmt->setText("0");
        w->Grid->setRowCount(0);
        w->GenerateOldCaseEMIChart();
        ASSERT_EQ(w->Grid->rowCount(), 2);
        msg->clear();
        w->cmdNew->click();
        QApplication::processEvents();
        const int saved =
            scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Old Case' AND PurchaseBillNo = ?",
                   {QString::fromUtf8(r.caseNo)})
                .toInt();
        if (*r.refusal) {
            EXPECT_EQ(msg->texts(), QStringList{QString::fromUtf8(r.refusal)});
            EXPECT_EQ(saved, 0);
        } else {
            EXPECT_EQ(msg->lastText(), "OLD Case has been Saved") << msg->texts().join('|').toStdString();
            EXPECT_EQ(saved, 1);
        }
        delete w.data();
    }
}

}  // namespace
}  // namespace hv::test
