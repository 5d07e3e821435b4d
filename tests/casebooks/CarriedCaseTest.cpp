// The second year of a lender: the open cases carried by the year change (their open instalments,
// without their case vouchers) are found by their numbers in the new year, by the quick receipt,
// the case ledger, the dues list, the case report and summary, the re-loan; a new case's number
// never repeats a carried one; and the dues list of the year's first month holds the carried
// instalments that fell due before the year began, as the collection book does.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "casebooks/CaseBookFixture.h"
#include "casebooks/CaseLedger.h"
#include "casebooks/CaseReport.h"
#include "casebooks/CaseSummary.h"
#include "casebooks/CollectionBook.h"
#include "casebooks/DuesList.h"
#include "casebooks/frmCaseLedger.h"
#include "casebooks/frmCaseReport.h"
#include "casebooks/frmDueList.h"
#include "cases/CaseLists.h"
#include "cases/CaseReLoan.h"
#include "entries/QuickEntry.h"
#include "maintenance/YearChange.h"
#include "platform/Clock.h"
#include "support/ScriptedMsg.h"

#include <QCheckBox>

namespace hv::test {
namespace {

class CarriedCaseTest : public CaseBookTest {
protected:
    void SetUp() override {
        CaseBookTest::SetUp();
        // Case 1 of Ravi: ten instalments of 1100 due on the 15th from 15-09-2024; the first two
        // received. Instalments 3 to 7 fall due before the new year, 8 in its April.
        QVector<QVariantMap> one;
        for (int k = 1; k <= 10; ++k)
            one << carriedInstalment(100 + k, k, 1100, QDate(2024, 9, 15).addMonths(k - 1));
        storeCase(1, {{"EntryDate", "2024-09-01"}}, one);
        for (int k = 1; k <= 2; ++k)
            received(100 + k, 1100, QDate(2024, 9, 15).addMonths(k - 1));
        // Case 2 of Ravi: two instalments of 500 due in May and June 2025, nothing received.
        storeCase(2, {{"EntryDate", "2025-03-10"}, {"FinanceAmt", 900.0}, {"InterestAmt", 100.0},
                      {"NoOfInstallments", 2.0}, {"FirstEMIAmt", 500.0}, {"RestEMIAmt", 500.0}},
                  {carriedInstalment(201, 1, 500, QDate(2025, 5, 10)),
                   carriedInstalment(202, 2, 500, QDate(2025, 6, 10))});
        // Case 3 of Sita: settled in the closing year; nothing of it is carried.
        storeCase(3, {{"EntryDate", "2024-06-01"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}},
                  {carriedInstalment(301, 1, 700, QDate(2024, 7, 1))});
        received(301, 700, QDate(2024, 7, 1), cwSita);

        changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        setClockToday(QDate(2025, 4, 20));
    }
    void TearDown() override {
        if (ledger)
            delete ledger.data();
        CaseBookTest::TearDown();
    }

    static QVariantMap carriedInstalment(qint64 refId, int no, double amount, const QDate& due) {
        QVariantMap r = instalment(refId, no, amount, due.toString(Qt::ISODate));
        r.insert("AccountsGroupID", 99);
        r.insert("UnderGroupID", 16);
        return r;
    }
    // A receipt's set-off of the whole amount against the instalment.
    void received(qint64 refId, double amount, const QDate& on, qint64 party = cwRavi) {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"VoucherID", double(++receiptKey)}, {"Method", "Adjustment"},
                   {"RefAmount", amount}, {"DC", "C"}, {"AccountID", party}, {"EntryDate", on.toString(Qt::ISODate)},
                   {"TransactionType", "Quick Receipt"}});
    }
    // The instalment numbers of pending-list rows.
    static QStringList numbers(const QVector<PendingRef>& refs) {
        QStringList out;
        for (const PendingRef& r : refs)
            out << r.refNoText();
        return out;
    }

    QPointer<frmCaseLedger> ledger;
    qint64 receiptKey = 90000;
};

TEST_F(CarriedCaseTest, TheQuickReceiptFindsACarriedCaseWithItsPartyAndOnlyItsOwnInstalments) {
    const std::optional<QuickCase> one = QuickEntry::GETCaseNoRecord("1");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->partyName, "Ravi Kumar");
    EXPECT_EQ(one->voucherId, 0);
    EXPECT_EQ(numbers(QuickEntry::LvLoadRef(cwRavi, one->voucherId, 0, one->carriedCaseNo)),
              (QStringList{"3", "4", "5", "6", "7", "8", "9", "10"}));
    const std::optional<QuickCase> two = QuickEntry::GETCaseNoRecord("2");
    ASSERT_TRUE(two);
    EXPECT_EQ(numbers(QuickEntry::LvLoadRef(cwRavi, two->voucherId, 0, two->carriedCaseNo)),
              (QStringList{"1", "2"}));
    // A settled case is not carried; a number no case has is still refused.
    EXPECT_FALSE(QuickEntry::GETCaseNoRecord("3"));
    EXPECT_FALSE(QuickEntry::GETCaseNoRecord("9"));
}

TEST_F(CarriedCaseTest, TheCaseLedgerShowsACarriedCaseAndNothingAfterAFailedLookUp) {
    msg->clear();
    ledger = ShowCaseLedger();
    ASSERT_TRUE(showActive(ledger));
    const auto lookUp = [&](const QString& no) {
        ledger->txtCaseNo->setFocus();
        ledger->txtCaseNo->clear();
        QTest::keyClicks(ledger->txtCaseNo, no);
        QTest::keyClick(ledger->txtCaseNo, Qt::Key_Return);
        QApplication::processEvents();
    };
    lookUp("2");
    EXPECT_EQ(ledger->txtName->text(), "Ravi Kumar");
    ledger->cmdOK->click();
    EXPECT_EQ(cells(ledger->lv1, CldInstNo), (QStringList{"1", "2"}));
    EXPECT_EQ(ledger->txtV1->text(), "1,000.00");

    lookUp("7");
    EXPECT_EQ(msg->texts(), QStringList{kCaseLedgerNoCase});
    ledger->cmdOK->click();
    EXPECT_EQ(ledger->lv1Rows->rowCount(), 0);

    // The search lists the carried cases by their numbers.
    QStringList found;
    for (const CaseLedgerSearchRow& r : CaseLedger::search(QString(), QString(), QString()))
        found << r.cells[CldSCaseNo] + " " + r.cells[CldSName];
    EXPECT_EQ(found, (QStringList{"1 Ravi Kumar", "2 Ravi Kumar"}));
}

TEST_F(CarriedCaseTest, TheDuesListAndTheCollectionBookFindACarriedCaseByItsNumber) {
    QStringList dues;
    for (const DuesListRow& r : loadDuesList(QDate(2025, 5, 1), QDate(2025, 6, 30), {"Case No.", "2"}, false))
        dues << r.cell(DlVoucherID) + "|" + r.cell(DlInstNo) + "|" + r.cell(DlBalance);
    // In the list's order (by the instalments' keys); no voucher of this year holds them.
    EXPECT_EQ(dues, (QStringList{"|2 (10-06)|500.00", "|1 (10-05)|500.00"}));
    QStringList book;
    for (const CollectionLine& l : CollectionBook::load(QDate(2025, 6, 30), {"CaseNo", "2"}, {}, false))
        book << l.cells[ColCaseNo] + "|" + l.cells[ColEmiNo];
    EXPECT_EQ(book, (QStringList{"2|1", "2|2"}));
}

// The dues list of the later year, as the clerk reads it: a line of this year's own case shows
// its case's key in the first column; a carried case's line, which no voucher of this year
// holds, shows nothing there (not the 0 it is stored under).
TEST_F(CarriedCaseTest, TheDuesListWindowShowsNoKeyOnACarriedCasesLines) {
    const qint64 own = storeCase(50, {{"EntryDate", "2025-04-10"}, {"FinanceAmt", 800.0}, {"InterestAmt", 100.0},
                                      {"NoOfInstallments", 1.0}, {"FirstEMIAmt", 900.0}, {"RestEMIAmt", 900.0}},
                                 {instalment(5001, 1, 900, "2025-05-20")});
    QPointer<frmDueList> dues = ShowDueList();
    ASSERT_TRUE(showActive(dues));
    dues->dtpFromDate->setDate(QDate(2025, 5, 1));
    dues->dtpToDate->setDate(QDate(2025, 5, 31));
    dues->cmdOK->click();
    QApplication::processEvents();
    QStringList shown;
    for (int r = 0; r < dues->lv1->model()->rowCount(); ++r)
        shown << dues->lv1->model()->index(r, DlVoucherID).data().toString() + "|" +
                     dues->lv1->model()->index(r, DlInstNo).data().toString();
    shown.sort();
    // Case 1's ninth instalment and case 2's first, both carried; case 50 made this year.
    EXPECT_EQ(shown, (QStringList{QString::number(own) + "|1 (20-05)", "|1 (10-05)", "|9 (15-05)"}));
    delete dues.data();
}

TEST_F(CarriedCaseTest, TheCaseReportListsCarriedCasesInAPeriodFromTheYearsFirstDay) {
    const CaseReportFilter year{QDate(2025, 4, 1), QDate(2026, 3, 31), "Case No.", QString(), false};
    QStringList listed;
    for (const CaseReportRow& r : loadCaseReport(year))
        listed << r.caseNo + "|" + r.party + "|" + r.total.format00() + "|" + r.received.format00() + "|" +
                      (r.voucherId < 0 ? "carried" : "voucher");
    // The total of the case as its voucher held it; received, what of it is no longer open.
    EXPECT_EQ(listed, (QStringList{"1|Ravi Kumar|11000.00|2200.00|carried", "2|Ravi Kumar|1000.00|0.00|carried"}));
    CaseReportFilter caseTwo = year;
    caseTwo.text = "2";
    EXPECT_EQ(loadCaseReport(caseTwo).size(), 1);
    // A later period does not list what stands on the year's first day.
    EXPECT_TRUE(loadCaseReport({QDate(2025, 4, 2), QDate(2026, 3, 31), {}, {}, false}).isEmpty());
    QStringList summary;
    for (const CaseSummaryRow& r : loadCaseSummary({QDate(2025, 4, 1), QDate(2026, 3, 31), CaseSummaryDate::CaseDate, {}, {}}))
        summary << r.cells[CsmCaseNo] + "|" + r.cells[CsmTotalEmi] + "|" + r.cells[CsmPendingAmt];
    EXPECT_EQ(summary, (QStringList{"1|8|8800", "2|2|1000"}));

    // An open carried case is not reopened here; settled, it is entered again as a re-loan.
    msg->clear();
    const qint64 two = loadCaseReport(caseTwo).at(0).voucherId;
    EXPECT_EQ(reopenCaseFromReport(two, false), nullptr);
    EXPECT_EQ(msg->texts(), QStringList{"Case No. 2 was carried into this year from the year before: its instalments "
                                       "are received here, but the case itself opens in the year it was made."});
    for (const QVariantMap& r : rows(db(), "SELECT RefID, RefAmount FROM Ref WHERE VoucherID = 0 AND OT1 = '2'"))
        received(r.value("RefID").toLongLong(), r.value("RefAmount").toDouble(), QDate(2025, 4, 15));
    caseTwo.zeroBalance = true;
    ASSERT_EQ(loadCaseReport(caseTwo).size(), 1);
    frmCase* w = reopenCaseFromReport(loadCaseReport(caseTwo).at(0).voucherId, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "2");
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
    EXPECT_EQ(w->customerKey(), cwRavi);
    EXPECT_EQ(w->txtDate->text(), "20-04-2025");
    EXPECT_EQ(w->Grid->rowCount(), 0);
}

// Settled here, carried case 2 is lent again from the case report (Show Zero Balance, a
// double-click): the payout is proposed as for a new case, the re-loan saves without a payout
// typed by hand, keeps the case's numbers, and the next new case is numbered one above the
// highest case number.
TEST_F(CarriedCaseTest, AReLoanOfASettledCarriedCaseFillsThePayoutAndKeepsTheNextNumber) {
    for (const QVariantMap& r : rows(db(), "SELECT RefID, RefAmount FROM Ref WHERE VoucherID = 0 AND OT1 = '2'"))
        received(r.value("RefID").toLongLong(), r.value("RefAmount").toDouble(), QDate(2025, 4, 15));
    QPointer<frmCaseReport> report = ShowCaseReport();
    ASSERT_TRUE(showActive(report));
    report->dtpFromDate->setDate(QDate(2025, 4, 1));
    report->dtpToDate->setDate(QDate(2026, 3, 31));
    report->chkZeroBalance->setChecked(true);
    report->cmdOK->click();
    QApplication::processEvents();
    const QStringList listed = cells(report->lv1, CrpCaseNo);
    ASSERT_TRUE(listed.contains("2")) << listed.join('|').toStdString();
    const QModelIndex row = report->lv1->model()->index(int(listed.indexOf("2")), CrpCaseNo);
    report->lv1->setCurrentIndex(row);
    emit report->lv1->doubleClicked(row);
    QApplication::processEvents();
    win = openWindow<frmCase>(QStringLiteral("frmCase"));
    frmCase* w = win.data();
    ASSERT_NE(w, nullptr) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->txtReLoan->text(), "1");
    EXPECT_EQ(w->txtFinanceAmt->text(), "900");
    EXPECT_EQ(w->txtCashAmt->text(), "900");
    EXPECT_EQ(w->txtvchno->text(), "2");
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "2");

    // The user confirms the proposed payout (retyping the same figure changes nothing), gives the
    // new schedule its start and generates it.
    w->txtCashAmt->setText("900");
    w->dtpStartOn->setDate(QDate(2025, 5, 10));
    w->txtStartOnDate->setText("10-05-2025");
    w->GenerateEMIChart();
    ASSERT_EQ(w->Grid->rowCount(), 2) << msg->texts().join('|').toStdString();
    w->m_afterSavePrint = {};
    w->m_afterSaveSms = {};
    w->m_previewPrint = {};
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    QApplication::processEvents();
    ASSERT_FALSE(msg->texts().isEmpty());
    EXPECT_EQ(msg->texts().first(), "New Case has been Saved");
    const QVariantMap saved = firstRow(db(), "SELECT * FROM Voucher WHERE TransactionType = 'New Case'");
    EXPECT_EQ(saved.value("PurchaseBillNo").toString(), "2");
    EXPECT_EQ(saved.value("VchNo").toDouble(), 2.0);
    EXPECT_EQ(saved.value("ON14").toDouble(), 900.0);
    EXPECT_EQ(scalar(db(), "SELECT TOTAL(Amount1) FROM Ledger WHERE VoucherID = ?", {saved.value("VoucherID")})
                  .toDouble(),
              0.0);

    // The next new case: one above case 3, the highest number of the year before.
    w->cmdNew->click();
    w->txtPurchaseBillNo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "4");
    EXPECT_EQ(w->txtvchno->text(), "4");
    delete report.data();
}

TEST_F(CarriedCaseTest, ANewCaseIsNumberedAboveTheCarriedCases) {
    // Above the settled case 3 of the year before too.
    EXPECT_EQ(CaseLists::nextVchNo("New Case"), 4);
}

TEST_F(CarriedCaseTest, TheYearsFirstDuesListHoldsTheCarriedOverdueInstalmentsAsTheCollectionBookDoes) {
    const DuesListing april = listDuesList(QDate(2025, 4, 1), QDate(2025, 4, 30), {}, false);
    QStringList lines;
    for (const DuesListRow& r : april.rows)
        lines << r.cell(DlInstNo) + "|" + r.cell(DlBalance) + "|" + r.cell(DlDays);
    EXPECT_EQ(lines, (QStringList{"3 (15-11)|1100.00|166", "4 (15-12)|1100.00|136", "5 (15-01)|1100.00|105",
                                  "6 (15-02)|1100.00|74", "7 (15-03)|1100.00|46", "8 (15-04)|1100.00|15"}));
    EXPECT_EQ(april.totals.balance, "6600");
    Amount book;
    for (const CollectionLine& l : CollectionBook::load(QDate(2025, 4, 30), {}, {}, false))
        book += l.balance;
    EXPECT_EQ(book.plain(), april.totals.balance);
    // A period from a later day holds only what falls due in it.
    EXPECT_EQ(listDuesList(QDate(2025, 4, 2), QDate(2025, 4, 30), {}, false).rows.size(), 1);
}

}  // namespace
}  // namespace hv::test
