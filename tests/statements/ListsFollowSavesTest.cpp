// The windows a clerk keeps open while entering follow the saves made elsewhere: each, filled as
// the clerk fills it, shows the figure of a receipt saved, put right and deleted through the
// posting writer at once, read again as it was asked; a window not filled yet stays unfilled, one
// hidden reads again once it is shown, and what the clerk typed into its boxes since stays.
#include "app/WindowHost.h"
#include "bank/frmBankReconciliation.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "books/frmCashBook.h"
#include "books/frmCashBookSummary.h"
#include "books/frmDayBookDetailed.h"
#include "books/frmDayBook.h"
#include "books/frmGroupLedger.h"
#include "books/frmLogBook.h"
#include "books/frmOutstanding.h"
#include "books/frmOverAllBalanceReport.h"
#include "casebooks/CaseSummary.h"
#include "casebooks/frmCaseLedger.h"
#include "casebooks/frmCaseReport.h"
#include "casebooks/frmCaseWiseEMISummary.h"
#include "casebooks/frmCollectionRegister.h"
#include "casebooks/frmCollectionRegisterAuto.h"
#include "casebooks/frmDueList.h"
#include "casebooks/frmRefPartySummary.h"
#include "cases/CaseSaveTestUtil.h"
#include "entries/VoucherPosting.h"
#include "entries/frmTraceAmountInLedger.h"
#include "loans/LoanPosting.h"
#include "loans/frmLoanLedger.h"
#include "statements/frmBalanceSheet.h"
#include "statements/frmProfitLoss.h"
#include "statements/frmTrial.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>
#include <QTableView>
#include <functional>
#include <memory>

namespace hv::test {
namespace {

class ListsFollowSavesTest : public CaseSaveTest {
protected:
    void SetUp() override {
        CaseSaveTest::SetUp();
        m_case = CaseSave::save(goodCase()).voucherId;
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        CaseSaveTest::TearDown();
    }

    // Ravi Kumar's receipt of 02-05-2024 paid into State Bank (or the account given) against case
    // 23 with its fine, spread over the oldest instalments as the quick entry spreads it; a replace
    // when id is given.
    qint64 receipt(double amount, double fine, qint64 id = 0, AccountPick into = {cwBank, "State Bank"}) {
        QVector<PendingRef> pending = QuickEntry::LvLoadRef(cwRavi, m_case, id);
        QuickEntry::GetRectAmtCalculate(pending, rupees(amount));
        QuickVoucher r;
        r.kind = QString::fromUtf8(kQuickReceipt);
        r.voucherId = id;
        if (id != 0)
            r.loaded = VoucherPosting::stampOf(id);
        r.vchNo = "1";
        r.entryDate = QDate(2024, 5, 2);
        r.paymentMode = into;
        r.party = {cwRavi, "Ravi Kumar"};
        r.amount = rupees(amount);
        r.penalty = rupees(fine);
        r.refs = pending;
        return QuickPosting::GetSaveRecord(r).voucherId;
    }

    static void click(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void period(DateBox* from, DateBox* to, const QDate& a, const QDate& b) {
        if (from)
            from->setDate(a);
        to->setDate(b);
    }

    qint64 m_case = 0;
};

// One window as the clerk fills it, and the figure it shows.
struct FollowCase {
    const char* window;
    std::function<QWidget*()> fill;
    std::function<QString(QWidget*)> figure;
    // Hand-counted: before the receipt, once it is saved, once it is put right, once it is deleted.
    QStringList figures;
    // The voucher saved (id 0) or put right: the receipt into State Bank unless the window shows
    // another.
    std::function<qint64(double amount, double fine, qint64 id)> save = {};
};

// The first `count` cells that show something after the first cell of a list reading `text`,
// along its row; "none" without one.
QString cellsBeside(const QAbstractItemModel* m, const QString& text, int count) {
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString().trimmed() == text) {
                QStringList shown;
                for (int next = c + 1; next < m->columnCount(); ++next)
                    if (const QString cell = m->index(r, next).data().toString().trimmed();
                        !cell.isEmpty() && shown.size() < count)
                        shown << cell;
                return shown.join(' ');
            }
    return QStringLiteral("none");
}

// Case 23 lends Ravi Kumar 50,000 in cash at 6,000 interest on 10-04-2024 (Ravi 56,000 Dr, Cash
// 50,000 Cr, interest 6,000 Cr), instalment 1 of 4,666.67 due 01-05. Each window is filled for
// April-May (the day book and the dues list for May, as on 31-05 where it takes one date), then
// Ravi's receipt of 02-05 is saved into State Bank: 4,666.67 against case 23 and a fine of 50
// (the bank 4,716.67 Dr, the fine 50 income); put right to 2,000 and a fine of 20 (2,020.00); then
// deleted. By hand, each figure:
//   day book Total Dr. 0.00 / 4,716.67 / 2,020.00 / 0.00;
//   State Bank's book: no day / closing 4716.67 / 2020.00 / no day;
//   Ravi's ledger 56,000 - 4,666.67 = 51,333.33 Dr, 56,000 - 2,000 = 54,000.00 Dr; so his totals in
//   the group ledger of CUSTOMERS, the outstanding receivable (one party) and the balance sheet's
//   sides (the debtors against Current Assets 50,000 - 4,716.67 = 45,283.33 Cr and the profit
//   6,050: 51,333.33; then 47,980 + 6,020 = 54,000.00);
//   dues list of May received / balance: 0 / 4666.67, instalment 1 settled and left out 0 / 0,
//   2000 / 2666.67; the collection book's balance 4666.67 / 0 / 2666.67;
//   case report and case ledger received 0.00 / 4,666.67 / 2,000.00 (balance 56,000.00 less it);
//   case summary instalments paid and received 0 0 / 1 4666.67 / 0 2000 (one part paid is none);
//   trial balance by groups and by name 56,000 / 56,050.00 / 56,020.00 each side;
//   profit and loss 6,000.00 / 6,050.00 / 6,020.00;
//   reconciliation of State Bank, deposits and waiting: 0 0 / 4716.67 4716.67 / 2020.00 2020.00;
//   the over-all balance report's Ravi 56000 Dr less 4666.67 / 2000 Cr, the bill-by-bill report
//   his bills left 51333.33 / 54000.00, the EMI customer summary as the dues list;
//   the amount trace from 1,000 to 5,000: the bank's 4716.67 Dr and Ravi's 4666.67 Cr (2020.00 and
//   2000.00; the fine's lines below 1,000);
//   the receipt paid into Cash instead: the cash book summary's receipts 4716.67 / 2020.00 and its
//   closing -50000 + them; the day book detailed of May the day's total 4,716.67 / 2,020.00.
// The loan ledger walks Sita Devi's running loan of 20,000 from 05-04 at 2 % a month (13.33 a
// day): her repayment of 4,666.67 (then 2,000) on 05-05 leaves 15,333.33 (18,000.00) and interest
// 30 x 13.33 = 399.90 and 26 x 10.22 = 265.72, 665.62 (26 x 12.00 = 312.00, 711.90), where 56 x
// 13.33 = 746.48 stands without it.
TEST_F(ListsFollowSavesTest, EveryOpenWindowShowsAReceiptSavedPutRightAndDeletedElsewhere) {
    const QDate april(2024, 4, 1), may(2024, 5, 1), may31(2024, 5, 31);
    const QVector<FollowCase> cases = {
        {"day book",
         [&] {
             auto* w = showWindow<frmDayBook>("frmDayBook");
             period(w->dtpFromDate, w->dtpToDate, may, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return static_cast<frmDayBook*>(w)->txtV1->text(); },
         {"0.00", "4,716.67", "2,020.00", "0.00"}},
        {"cash and bank book",
         [&] {
             auto* w = showWindow<frmCashBook>("frmCashBook");
             w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return cellsBeside(static_cast<frmCashBook*>(w)->Lv1Rows, "Closing Balance", 1); },
         {"none", "4716.67", "2020.00", "none"}},
        {"log book",
         [&] {
             auto* w = showWindow<frmLogBook>("frmLogBook");
             w->cboAccountName->setEditText("Ravi Kumar");
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdLedger);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return static_cast<frmLogBook*>(w)->txtBalance->text(); },
         {"56000.00 Dr.", "51333.33 Dr.", "54000.00 Dr.", "56000.00 Dr."}},
        {"group ledger",
         [&] {
             auto* w = showWindow<frmGroupLedger>("frmGroupLedger");
             w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("CUSTOMERS"));
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return cellsBeside(static_cast<frmGroupLedger*>(w)->lv1Rows, "Total :", 3); },
         {"56000.000 0.000 56000.00 Dr.", "56000.000 4666.670 51333.33 Dr.", "56000.000 2000.000 54000.00 Dr.",
          "56000.000 0.000 56000.00 Dr."}},
        {"outstanding analysis",
         [&] {
             auto* w = showWindow<frmOutstanding>("frmOutstanding");
             w->dtpDate->setDate(may31);
             w->chkGroups->setChecked(false);
             w->cmdReceivable->setChecked(true);
             w->ButtonValue();
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return static_cast<frmOutstanding*>(w)->txtBalance->text(); },
         {"56,000.00", "51,333.33", "54,000.00", "56,000.00"}},
        {"dues list",
         [&] {
             auto* w = ShowDueList();
             period(w->dtpFromDate, w->dtpToDate, may, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmDueList*>(w);
             return d->txtV2->text() + " / " + d->txtV3->text();
         },
         {"0 / 4666.67", "0 / 0", "2000 / 2666.67", "0 / 4666.67"}},
        {"EMI collection book",
         [&] {
             auto* w = ShowCollectionRegister();
             w->dtpToDate->setDate(may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return static_cast<frmCollectionRegister*>(w)->txtBalance->text(); },
         {"4666.67", "0", "2666.67", "4666.67"}},
        {"case report",
         [&] {
             auto* w = ShowCaseReport();
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmCaseReport*>(w);
             return d->txtV2->text() + " / " + d->txtV3->text();
         },
         {"0.00 / 56,000.00", "4,666.67 / 51,333.33", "2,000.00 / 54,000.00", "0.00 / 56,000.00"}},
        {"case summary",
         [&] {
             auto* w = ShowCaseWiseEMISummary();
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmCaseWiseEMISummary*>(w);
             return d->txtV2->text() + " " + d->lv1Rows->cellText(0, CsmPaidAmt);
         },
         {"0 0", "1 4666.67", "0 2000", "0 0"}},
        {"case ledger",
         [&] {
             auto* w = ShowCaseLedger();
             w->txtCaseNo->setFocus();
             QTest::keyClicks(w->txtCaseNo, "23");
             QTest::keyClick(w->txtCaseNo, Qt::Key_Return);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmCaseLedger*>(w);
             return d->txtV2->text() + " / " + d->txtV3->text();
         },
         {"0.00 / 56,000.00", "4,666.67 / 51,333.33", "2,000.00 / 54,000.00", "0.00 / 56,000.00"}},
        {"trial balance by groups",
         [&] {
             auto* w = showWindow<frmTrial>("frmTrial");
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmTrial*>(w);
             return d->txtTotalDr->text() + " " + d->txtTotalCr->text();
         },
         {"56000.00 56000.00", "56050.00 56050.00", "56020.00 56020.00", "56000.00 56000.00"}},
        {"trial balance by name",
         [&] {
             auto* w = showWindow<frmTrial>("frmTrial");
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             w->chkGroups->setChecked(false);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmTrial*>(w);
             return d->txtTotalDr1->text() + " " + d->txtTotalCr1->text();
         },
         {"56000.00 56000.00", "56050.00 56050.00", "56020.00 56020.00", "56000.00 56000.00"}},
        {"balance sheet",
         [&] {
             auto* w = showWindow<frmBalanceSheet>("frmBalanceSheet");
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmBalanceSheet*>(w);
             return d->leftTotal->text() + " " + d->rightTotal->text();
         },
         {"56000.00 56000.00", "51333.33 51333.33", "54000.00 54000.00", "56000.00 56000.00"}},
        {"profit and loss",
         [&] {
             auto* w = showWindow<frmProfitLoss>("frmProfitLoss");
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmProfitLoss*>(w);
             return d->leftTotal->text() + " " + d->rightTotal->text();
         },
         {"6,000.00 6,000.00", "6,050.00 6,050.00", "6,020.00 6,020.00", "6,000.00 6,000.00"}},
        {"cash book summary",
         [&] {
             auto* w = showWindow<frmCashBookSummary>("frmCashBookSummary");
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmCashBookSummary*>(w);
             return d->t2->text() + " " + d->t4->text();
         },
         {"0.00 -50000.00", "4716.67 -45283.33", "2020.00 -47980.00", "0.00 -50000.00"},
         [this](double amount, double fine, qint64 id) { return receipt(amount, fine, id, {1, "Cash"}); }},
        {"day book detailed",
         [&] {
             auto* w = showWindow<frmDayBookDetailed>("frmDayBookDetailed");
             period(w->dtpFromDate, w->dtpToDate, may, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return cellsBeside(static_cast<frmDayBookDetailed*>(w)->Lv1Rows, "Total :", 2); },
         {"none", "0.00 4,716.67", "0.00 2,020.00", "none"}},
        {"over-all balance report",
         [&] {
             auto* w = showWindow<frmOverAllBalanceReport>("frmOverAllBalanceReport");
             w->dtpDate->setDate(may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmOverAllBalanceReport*>(w);
             return d->txtDebit->text() + " " + d->txtCredit->text() + " " + d->txtBalance->text();
         },
         {"56000 0 56000", "56000 4666.67 51333.33", "56000 2000 54000", "56000 0 56000"}},
        {"bill-by-bill collection report",
         [&] {
             auto* w = ShowCollectionRegisterAuto();
             w->dtpToDate->setDate(may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) { return static_cast<frmCollectionRegisterAuto*>(w)->txtBalance->text(); },
         {"56000.00", "51333.33", "54000.00", "56000.00"}},
        {"EMI customer summary",
         [&] {
             auto* w = ShowRefPartySummary();
             w->dtpDate->setDate(may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmRefPartySummary*>(w);
             return d->txtV1->text() + " " + d->txtV2->text() + " " + d->txtV3->text();
         },
         {"4666.67 0 4666.67", "0 0 0", "4666.67 2000 2666.67", "4666.67 0 4666.67"}},
        {"amount trace",
         [&] {
             auto* w = ShowTraceAmountInLedger();
             w->txtFromBill->setText("1000");
             w->txtToBill->setText("5000");
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmTraceAmountInLedger*>(w);
             return d->txtTotalDr->text() + " " + d->txtTotalCr->text();
         },
         {"0 0", "4716.67 4666.67", "2020.00 2000.00", "0 0"}},
        {"loan ledger",
         [&] {
             LoanEntryForm loan;
             loan.vchNoText = "1";
             loan.date = QDate(2024, 4, 5);
             loan.cash = {1, "Cash"};
             loan.party = {cwSita, "Sita Devi"};
             loan.rate = 2;
             loan.amount = rupees(20000);
             saveLoanEntry(loan);
             auto* w = showWindow<frmLoanLedger>("frmLoanLedger");
             w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("Sita Devi"));
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmLoanLedger*>(w);
             return d->txtBalance1->text() + " " + d->txtBalance->text();
         },
         {"20000.00 746.48", "15333.33 665.62", "18000.00 711.90", "20000.00 746.48"},
         [](double amount, double, qint64 id) {
             LoanReceiptForm f;
             if (id != 0)
                 f.loaded = VoucherPosting::stampOf(id);
             f.vchNoText = "1";
             f.date = QDate(2024, 5, 5);
             f.cash = {1, "Cash"};
             f.party = {cwSita, "Sita Devi"};
             f.amount = rupees(amount);
             return saveLoanReceipt(f);
         }},
        {"bank reconciliation",
         [&] {
             auto* w = ShowBankReconciliation();
             w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
             period(w->dtpFromDate, w->dtpToDate, april, may31);
             click(w->cmdOK);
             return w;
         },
         [](QWidget* w) {
             auto* d = static_cast<frmBankReconciliation*>(w);
             return d->txtV1->text() + " " + d->txtX2->text();
         },
         {"0 0", "4716.67 4716.67", "2020.00 2020.00", "0 0"}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<QWidget> w = c.fill();
        ASSERT_TRUE(w);
        ASSERT_TRUE(showActive(w));
        const auto save = c.save ? c.save : [this](double amount, double fine, qint64 id) { return receipt(amount, fine, id); };
        QStringList seen{c.figure(w)};
        const qint64 id = save(4666.67, 50, 0);
        seen << c.figure(w);
        save(2000, 20, id);
        seen << c.figure(w);
        VoucherPosting::remove(VoucherPosting::stampOf(id), true);
        seen << c.figure(w);
        EXPECT_EQ(seen, c.figures);
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
        delete w.data();
    }
}

// A window not filled yet stays so; a filled one reads again as it was asked, whatever the clerk
// typed into its boxes since, which stay as typed: the day book asked for May with no filter, the
// account filter "Nobody" and the period of June typed since, still lists the receipt of 02-05
// (Total Dr. 4,716.67: the bank's 4,716.67 against Ravi's 4,666.67 and the fine's 50).
TEST_F(ListsFollowSavesTest, AWindowNotFilledStaysEmptyAndWhatWasTypedStays) {
    auto* unfilled = showWindow<frmCashBook>("frmCashBook");
    ASSERT_TRUE(showActive(unfilled));
    auto* book = new frmDayBook();
    book->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(showActive(book));
    const QString emptyTotal = book->txtV1->text();
    receipt(4666.67, 50);
    EXPECT_EQ(unfilled->Lv1Rows->rowCount(), 0);
    EXPECT_EQ(book->Lvw1Rows->rowCount(), 0);
    EXPECT_EQ(book->txtV1->text(), emptyTotal);

    period(book->dtpFromDate, book->dtpToDate, QDate(2024, 5, 1), QDate(2024, 5, 31));
    click(book->cmdOK);
    ASSERT_EQ(book->txtV1->text(), "4,716.67");
    book->txtSearch->setText("Nobody");
    period(book->dtpFromDate, book->dtpToDate, QDate(2024, 6, 1), QDate(2024, 6, 30));
    const qint64 other = quickReceiptOf(cwSita, "Sita Devi", QDate(2024, 5, 3), 400, "2");
    EXPECT_EQ(book->txtV1->text(), "5,116.67");
    EXPECT_EQ(book->Lvw1Rows->columnIntegers(DbId), (QSet<qint64>{scalar(db(), "SELECT MIN(VoucherID) FROM Voucher WHERE "
                                                                              "TransactionType = 'Quick Receipt'")
                                                                       .toLongLong(),
                                                                   other}));
    EXPECT_EQ(book->txtSearch->text(), "Nobody");
    EXPECT_EQ(book->dtpFromDate->date(), QDate(2024, 6, 1));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// Cheap: a list reads again once for each notice that can touch it and never for one that cannot,
// and a hidden window once it is shown. Ravi's ledger reads once for his receipt and once for its
// deletion, Sita's never; the day book not for a change of the lines' group copies alone, the
// trial balance by groups once for it. Hidden while the receipt is put right to 2,000, Ravi's
// ledger keeps 51,333.33 Dr and shows 54,000.00 Dr once shown, its current row on the receipt.
TEST_F(ListsFollowSavesTest, AListReadsAgainOnlyForANoticeThatTouchesItAndOnlyWhileShown) {
    const auto reads = [](TypedListModel* m) {
        auto n = std::make_shared<int>(0);
        QObject::connect(m, &QAbstractItemModel::modelReset, m, [n] { ++*n; });
        return n;
    };
    const auto ledgerOf = [&](const char* name, const char* party) {
        auto* w = new frmLogBook();
        w->setObjectName(name);
        w->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(showActive(w));
        w->cboAccountName->setEditText(party);
        period(w->dtpFromDate, w->dtpToDate, QDate(2024, 4, 1), QDate(2024, 5, 31));
        click(w->cmdLedger);
        click(w->cmdOK);
        return w;
    };
    frmLogBook* ravi = ledgerOf("ravi", "Ravi Kumar");
    frmLogBook* sita = ledgerOf("sita", "Sita Devi");
    auto* day = showWindow<frmDayBook>("frmDayBook");
    period(day->dtpFromDate, day->dtpToDate, QDate(2024, 5, 1), QDate(2024, 5, 31));
    click(day->cmdOK);
    auto* trial = showWindow<frmTrial>("frmTrial");
    period(trial->dtpFromDate, trial->dtpToDate, QDate(2024, 4, 1), QDate(2024, 5, 31));
    click(trial->cmdOK);
    const auto raviReads = reads(ravi->lv1Rows), sitaReads = reads(sita->lv1Rows), dayReads = reads(day->Lvw1Rows);
    const auto trialReads = reads(qobject_cast<TypedListModel*>(trial->GridClosingGrouped->model()));

    const qint64 id = receipt(4666.67, 50);
    EXPECT_EQ(*raviReads, 1);
    EXPECT_EQ(*sitaReads, 0);
    EXPECT_EQ(ravi->txtBalance->text(), "51333.33 Dr.");
    // The receipt's row current: it stays on it as the list reads again.
    ravi->lv1->setCurrentIndex(ravi->lv1Rows->index(1, 0));
    ASSERT_EQ(ravi->lv1Rows->cellText(1, LgVoucherId), QString::number(id));

    DataEvents::vouchersChangedAfterCommit(db(), {{id, QString::fromUtf8(kQuickReceipt), DataEvents::Change::Regrouped}});
    EXPECT_EQ(*dayReads, 1);  // the receipt's own save only
    EXPECT_EQ(*trialReads, 2);

    ravi->hide();
    receipt(2000, 20, id);
    EXPECT_EQ(*raviReads, 1);
    EXPECT_EQ(ravi->txtBalance->text(), "51333.33 Dr.");
    ravi->show();
    EXPECT_EQ(*raviReads, 2);
    EXPECT_EQ(ravi->txtBalance->text(), "54000.00 Dr.");
    EXPECT_EQ(ravi->lv1->currentIndex().row(), 1);

    VoucherPosting::remove(VoucherPosting::stampOf(id), true);
    EXPECT_EQ(*raviReads, 3);
    EXPECT_EQ(*sitaReads, 0);
    EXPECT_EQ(ravi->txtBalance->text(), "56000.00 Dr.");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

}  // namespace
}  // namespace hv::test
