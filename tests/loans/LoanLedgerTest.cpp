// The loan ledgers: the per-loan ledger's rows and interest (the same walk as the party ledger),
// the loans of a party and the vouchers of a loan, the party ledger and per-loan windows
// offscreen, and the loan ledger report in `Printing`.
#include "LoanFixture.h"

#include "draws/DrawBooks.h"
#include "draws/DrawsFixture.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "support/PostedColumns.h"

#include "loans/LoanLedger.h"
#include "loans/LoanWalk.h"
#include "loans/frmLoanLedger.h"
#include "loans/frmLoanLedger11.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "reports/frmPrint1.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace hv::test {
namespace {

QDate llDay(int y, int m, int d) { return QDate(y, m, d); }

LoanVoucherRow llLoan(const QDate& d, double amount, qint64 id = 1) {
    return LoanVoucherRow{id, d, double(id), kLoanEntryKind, QString(), Amount::fromStored(amount), "loan"};
}
LoanVoucherRow llReceipt(const QDate& d, double amount, bool interest, qint64 id) {
    return LoanVoucherRow{id,           d,
                          double(id),   kLoanReceiptKind,
                          interest ? kInterestSubType : kLoanSubType,
                          Amount::fromStored(amount), interest ? "interest paid" : "principal paid"};
}

// The rows of one line (cells by column) that a case expects; other cells are not looked at.
struct LlCells {
    int line;
    QMap<int, QString> cells;
};

struct LlCase {
    const char* name;
    QVector<LoanVoucherRow> vouchers;
    QDate to;
    double rate;
    int lines;
    QVector<LlCells> expect;
    const char* principal;
    const char* interest;
    std::array<const char*, 4> totals;
};

// The per-loan ledger: 10000 lent at 2 per cent per month on 1 April 2024, in the cases the
// ledger meets. Its interest comes from the party ledger's walk, so an interest payment does not
// stop the interest and no period runs past the To date.
TEST(LoanLedger11, RowsInterestAndTotals) {
    const QDate lent = llDay(2024, 4, 1);
    const QVector<LlCase> cases = {
        {"the loan alone",
         {llLoan(lent, 10000)},
         llDay(2024, 5, 31),
         2,
         1,
         {{0,
           {{0, "01-04-2024"}, {1, "Loan Entry"}, {2, "loan"}, {3, "10000.00"}, {4, ""}, {5, "10000.00"},
            {6, "|"}, {7, "31-05-2024"}, {9, "Int @ = 2% (60)"}, {10, "400.20"}, {12, "400.20"}}}},
         "10000.00",
         "400.20",
         {"10000.00", "0.00", "400.20", "0.00"}},
        {"a principal receipt ends the loan's period",
         {llLoan(lent, 10000), llReceipt(llDay(2024, 5, 1), 2000, false, 2)},
         llDay(2024, 5, 31),
         2,
         2,
         {{0, {{7, "01-05-2024"}, {9, "Int @ = 2% (30)"}, {10, "200.10"}, {12, "200.10"}}},
          {1,
           {{0, "01-05-2024"}, {3, ""}, {4, "2000.00"}, {5, "8000.00"}, {7, "31-05-2024"}, {9, "Int @ = 2% (30)"},
            {10, "159.90"}, {12, "360.00"}}}},
         "8000.00",
         "360.00",
         {"10000.00", "2000.00", "360.00", "0.00"}},
        {"an interest receipt is listed after the principal and charges on",
         {llLoan(lent, 10000), llReceipt(llDay(2024, 4, 16), 100, true, 2)},
         llDay(2024, 5, 31),
         2,
         2,
         {{0, {{7, "31-05-2024"}, {9, "Int @ = 2% (60)"}, {10, "400.20"}, {12, "400.20"}}},
          {1,
           {{0, ""}, {5, ""}, {6, "|"}, {7, "16-04-2024"}, {8, "Loan Receipt"}, {9, "interest paid"}, {10, ""},
            {11, "100.00"}, {12, "300.20"}}}},
         "10000.00",
         "300.20",
         {"10000.00", "0.00", "400.20", "100.00"}},
        {"a receipt after the To date leaves the period at the To date",
         {llLoan(lent, 10000), llReceipt(llDay(2024, 6, 10), 2000, false, 2)},
         llDay(2024, 5, 31),
         2,
         1,
         {{0, {{7, "31-05-2024"}, {9, "Int @ = 2% (60)"}, {10, "400.20"}}}},
         "10000.00",
         "400.20",
         {"10000.00", "0.00", "400.20", "0.00"}},
        {"two movements on one day are charged once, on the balance after the day",
         {llLoan(lent, 1000), llReceipt(lent, 400, false, 2)},
         llDay(2024, 5, 1),
         2,
         2,
         {{0, {{7, ""}, {9, ""}, {10, ""}, {12, "0.00"}}},
          {1, {{5, "600.00"}, {7, "01-05-2024"}, {9, "Int @ = 2% (30)"}, {10, "12.00"}, {12, "12.00"}}}},
         "600.00",
         "12.00",
         {"1000.00", "400.00", "12.00", "0.00"}},
        {"a To date before the loan", {llLoan(lent, 10000)}, llDay(2024, 3, 31), 2, 0, {}, "0.00", "0.00",
         {"0.00", "0.00", "0.00", "0.00"}},
        {"a To date on the loan's date",
         {llLoan(lent, 10000)},
         lent,
         2,
         1,
         {{0, {{7, "01-04-2024"}, {9, "Int @ = 2% (0)"}, {10, "0.00"}}}},
         "10000.00",
         "0.00",
         {"10000.00", "0.00", "0.00", "0.00"}},
        {"an empty rate still shows the days",
         {llLoan(lent, 10000)},
         llDay(2024, 5, 31),
         0,
         1,
         {{0, {{9, "Int @ = 0% (60)"}, {10, "0.00"}}}},
         "10000.00",
         "0.00",
         {"10000.00", "0.00", "0.00", "0.00"}},
        {"a loan repaid in full has no period after the last receipt",
         {llLoan(lent, 3000), llReceipt(llDay(2024, 5, 1), 3000, false, 2)},
         llDay(2024, 5, 31),
         2,
         2,
         {{0, {{9, "Int @ = 2% (30)"}, {10, "60.00"}}}, {1, {{5, "0.00"}, {7, ""}, {9, ""}, {12, "60.00"}}}},
         "0.00",
         "60.00",
         {"3000.00", "3000.00", "60.00", "0.00"}},
    };
    for (const LlCase& c : cases) {
        const LoanLedger11Result r = walkOneLoan(c.vouchers, c.to, c.rate);
        ASSERT_EQ(r.lines.size(), c.lines) << c.name;
        for (const LlCells& e : c.expect) {
            const QStringList cells = loanLedger11Cells(r.lines[e.line], c.rate);
            ASSERT_EQ(cells.size(), kLoanLedger11Columns);
            for (auto it = e.cells.begin(); it != e.cells.end(); ++it)
                EXPECT_EQ(cells[it.key()], it.value()) << c.name << ", line " << e.line << ", column " << it.key();
        }
        EXPECT_EQ(r.principal.format00(), c.principal) << c.name;
        EXPECT_EQ(r.interest.format00(), c.interest) << c.name;
        const std::array<QString, 4> totals =
            loanLedgerTotalTexts(r.totalDebit, r.totalCredit, r.totalInterest, r.totalReceived);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(totals[size_t(i)], c.totals[size_t(i)]) << c.name << ", total " << i;
    }
}

// The interest of a loan in its own ledger equals the party ledger's for a party with that one
// loan, whatever the history (the party ledger from the loan's date), and both equal the figures
// of a walk worked by hand.
TEST(LoanLedger11, InterestEqualsThePartyLedgers) {
    const QDate lent = llDay(2024, 4, 7);
    const QVector<QVector<LoanVoucherRow>> histories = {
        {llLoan(lent, 700), llReceipt(llDay(2024, 5, 7), 200, false, 2), llReceipt(llDay(2024, 5, 17), 10, true, 3)},
        {llLoan(lent, 12345.67), llReceipt(llDay(2024, 4, 20), 99.99, true, 2),
         llReceipt(llDay(2024, 6, 3), 345.67, false, 3), llReceipt(llDay(2024, 6, 3), 1000, false, 4),
         llReceipt(llDay(2024, 8, 30), 250, true, 5), llReceipt(llDay(2024, 12, 1), 11000, false, 6)},
        {llLoan(lent, 5000), llLoan(llDay(2024, 7, 1), 2500, 2), llReceipt(llDay(2024, 7, 1), 300, true, 3),
         llReceipt(llDay(2025, 2, 28), 7500, false, 4)},
        {llLoan(lent, 900), llReceipt(llDay(2024, 9, 9), 1000, true, 2)},
    };
    for (double rate : {2.0, 1.5, 3.25}) {
        for (int h = 0; h < histories.size(); ++h) {
            QVector<LoanLedgerRow> party;
            for (const LoanVoucherRow& v : histories[h])
                party << LoanLedgerRow{v.date, v.kind == kLoanEntryKind ? "D" : "C", v.amount,
                                       v.kind == kLoanEntryKind ? QString() : v.subType, v.voucherId};
            for (const QDate& to : {llDay(2024, 6, 3), llDay(2024, 10, 15), llDay(2025, 3, 31)}) {
                const LoanWalkResult p = walkLoanLedger(party, lent, to, rate);
                const LoanLedger11Result one = walkOneLoan(histories[h], to, rate);
                EXPECT_EQ(one.interest, p.interest) << "history " << h << ", rate " << rate << ", to "
                                                    << to.toString(Qt::ISODate).toStdString();
                EXPECT_EQ(one.principal, p.principal) << "history " << h;
                EXPECT_EQ(one.totalInterest, p.totalInterest) << "history " << h;
                // The per-loan list shows every charge: its interest column adds up to the walk's.
                Amount shown;
                for (const LoanLedger11Line& l : one.lines)
                    if (l.interest)
                        shown += *l.interest;
                EXPECT_EQ(shown, p.totalInterest) << "history " << h;
            }
        }
    }

    // Both walks against figures worked by hand. The per-day interest is principal x rate / 100 / 30
    // taken to paise (halves away from zero), charged for the days from the interval's start (not
    // counted) to its end (counted); interest rows never start or close an interval.
    //
    // History 0 at 2%: 700 / day 0.4667 -> 0.47; 07-04 to 07-05 30 days = 14.10; principal 500,
    //   0.3333 -> 0.33 a day from 07-05: to 03-06 27 days = 8.91, to 15-10 161 days = 53.13, to
    //   31-03-25 328 days = 108.24. Received 10 on 17-05.
    //   Totals 23.01 / 67.23 / 122.34; balances 13.01 / 57.23 / 112.34.
    // History 0 at 1.5%: 700 / day 0.35 x 30 = 10.50; 500 / day 0.25 x 328 = 82.00; total 92.50,
    //   balance 82.50.
    // History 1 at 2%: 12345.67 / day 8.2304 -> 8.23 x 57 days (07-04 to 03-06) = 469.11; principal
    //   12345.67 - 345.67 - 1000 = 11000, 7.3333 -> 7.33 a day: to 15-10 134 days = 982.22, to 01-12
    //   181 days = 1326.73, then nothing owed. Received 99.99 (20-04) and 250 (30-08).
    //   To 03-06: total 469.11 (the closing interval has 0 days), balance 469.11 - 99.99 = 369.12;
    //   to 15-10: 1451.33, balance 1101.34; to 31-03-25: 1795.84, balance 1445.85, principal 0.
    // History 1 at 3.25%: 13.3745 -> 13.37 x 57 = 762.09; 11.9167 -> 11.92 x 181 = 2157.52;
    //   total 2919.61, balance 2919.61 - 349.99 = 2569.62.
    // History 2 at 2%: 5000 / day 3.3333 -> 3.33: to 03-06 57 days = 189.81; to 01-07 85 days = 283.05;
    //   then 7500 / day 5.00: to 15-10 106 days = 530.00, to 28-02-25 242 days = 1210.00, then
    //   nothing owed. Received 300 on 01-07.
    //   Totals 189.81 / 813.05 / 1493.05; balances 189.81 / 513.05 / 1193.05.
    // History 3 at 2%: 900 / day 0.60 from 07-04: 57 days = 34.20, 191 days = 114.60, 358 days =
    //   214.80; received 1000 on 09-09. Balances 34.20 / -885.40 / -785.20.
    const struct {
        int history;
        double rate;
        QDate to;
        double principal, totalInterest, interest;
    } worked[] = {
        {0, 2.0, llDay(2024, 6, 3), 500, 23.01, 13.01},
        {0, 2.0, llDay(2024, 10, 15), 500, 67.23, 57.23},
        {0, 2.0, llDay(2025, 3, 31), 500, 122.34, 112.34},
        {0, 1.5, llDay(2025, 3, 31), 500, 92.50, 82.50},
        {1, 2.0, llDay(2024, 6, 3), 11000, 469.11, 369.12},
        {1, 2.0, llDay(2024, 10, 15), 11000, 1451.33, 1101.34},
        {1, 2.0, llDay(2025, 3, 31), 0, 1795.84, 1445.85},
        {1, 3.25, llDay(2025, 3, 31), 0, 2919.61, 2569.62},
        {2, 2.0, llDay(2024, 6, 3), 5000, 189.81, 189.81},
        {2, 2.0, llDay(2024, 10, 15), 7500, 813.05, 513.05},
        {2, 2.0, llDay(2025, 3, 31), 0, 1493.05, 1193.05},
        {3, 2.0, llDay(2024, 6, 3), 900, 34.20, 34.20},
        {3, 2.0, llDay(2024, 10, 15), 900, 114.60, -885.40},
        {3, 2.0, llDay(2025, 3, 31), 900, 214.80, -785.20},
    };
    for (const auto& w : worked) {
        SCOPED_TRACE("history " + std::to_string(w.history) + ", rate " + std::to_string(w.rate) + ", to " +
                     w.to.toString(Qt::ISODate).toStdString());
        const LoanLedger11Result one = walkOneLoan(histories[w.history], w.to, w.rate);
        EXPECT_EQ(one.principal, Amount::fromStored(w.principal));
        EXPECT_EQ(one.totalInterest, Amount::fromStored(w.totalInterest));
        EXPECT_EQ(one.interest, Amount::fromStored(w.interest));
    }
}

TEST(LoanLedger11, LoanBoxTexts) {
    struct {
        LoanChoice loan;
        const char* text;
    } const cases[] = {
        {{1, 12, llDay(2024, 4, 5), Amount::fromStored(50000), 2}, "12(-Dt. 05-04-24) (50000 )"},
        {{2, 3, llDay(2025, 1, 31), Amount::fromStored(1250.5), 2}, "3(-Dt. 31-01-25) (1250.5 )"},
        {{3, 0, llDay(2024, 12, 1), Amount::fromStored(0), 0}, "0(-Dt. 01-12-24) (0 )"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loanChoiceText(c.loan), c.text);
    EXPECT_EQ(loanChoiceNone(), "N.A.");
    EXPECT_EQ(loanRateLabel(2), "Interest @ : 2 %");
    EXPECT_EQ(loanRateLabel(1.25), "Interest @ : 1.25 %");
}

// ---- the company's rows and the windows ----

class LoanLedgerTest : public LoanFixture {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoanFixture::TearDown();
    }

    qint64 lend(const QString& number, double amount, const QDate& date, qint64 party = kLoanRavi, double rate = 2) {
        LoanEntryForm f = entryForm(number, amount, party);
        f.date = date;
        f.rate = rate;
        return saveLoanEntry(f);
    }
    qint64 repay(const QString& number, double amount, const QDate& date, bool interest, qint64 party = kLoanRavi) {
        LoanReceiptForm f = receiptForm(number, amount, interest, party);
        f.date = date;
        return saveLoanReceipt(f);
    }
    // The worked example: 700 lent on 1 April, 200 of principal on 1 May, 10 of interest on 11 May.
    qint64 workedExample() {
        const qint64 loan = lend("1", 700, llDay(2024, 4, 1));
        repay("1", 200, llDay(2024, 5, 1), false);
        repay("2", 10, llDay(2024, 5, 11), true);
        return loan;
    }

    frmLoanLedger* openLedger() {
        auto* w = showWindow<frmLoanLedger>(QStringLiteral("frmLoanLedger"));
        showActive(w);
        return w;
    }
    frmLoanLedger11* openLoanLedger() {
        auto* w = showWindow<frmLoanLedger11>(QStringLiteral("frmLoanLedger11"));
        showActive(w);
        return w;
    }
    static void closeNow(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void choose(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        ASSERT_GE(box->currentIndex(), 0) << text.toStdString();
    }
    static void typeDate(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QStringList shownRow(TypedListModel* model, int row) {
        QStringList out;
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->cellText(row, c);
        return out;
    }
    static QStringList boxes(QLineEdit* a, QLineEdit* b, QLineEdit* c, QLineEdit* d, QLineEdit* e, QLineEdit* f) {
        return {a->text(), b->text(), c->text(), d->text(), e->text(), f->text()};
    }
    // Chooses the party's loan in the per-loan window by the keys: Enter in the party box, the
    // loan, Enter in the loan box (the loan takes effect as the box loses the focus).
    void chooseLoan(frmLoanLedger11* w, const QString& party, int loanIndex) {
        choose(w->cboAccountName, party);
        w->cboAccountName->setFocus();
        QTest::keyClick(w->cboAccountName, Qt::Key_Return);
        ASSERT_GT(w->cboRefNo->count(), loanIndex);
        w->cboRefNo->setCurrentIndex(loanIndex);
        QTest::keyClick(w->cboRefNo, Qt::Key_Return);
        QApplication::processEvents();
    }
};

// The loans of a party by number, and the vouchers of a loan: its own, those naming it in
// StockID, and the untied receipts of a party that has no other loan.
TEST_F(LoanLedgerTest, LoansOfAPartyAndTheVouchersOfALoan) {
    const qint64 second = lend("7", 2500, llDay(2024, 6, 1));
    const qint64 first = lend("3", 1000, llDay(2024, 7, 1));
    lend("4", 800, llDay(2024, 4, 20), kLoanSita);
    const QVector<LoanChoice> loans = loansOfParty(kLoanRavi);
    ASSERT_EQ(loans.size(), 2);
    EXPECT_EQ(loans[0].voucherId, first);  // number 3 before number 7
    EXPECT_EQ(loans[1].voucherId, second);
    EXPECT_EQ(loanChoiceText(loans[1]), "7(-Dt. 01-06-24) (2500 )");
    EXPECT_FALSE(loanByKey(999999));

    const qint64 tied = repay("1", 500, llDay(2024, 8, 1), false);
    const qint64 untied = repay("2", 50, llDay(2024, 8, 2), true);
    exec(db(), "UPDATE Voucher SET StockID = ? WHERE VoucherID = ?", {second, tied});
    const auto keys = [](const QVector<LoanVoucherRow>& rows) {
        QVector<qint64> out;
        for (const LoanVoucherRow& r : rows)
            out << r.voucherId;
        return out;
    };
    // Two loans: an untied receipt belongs to neither.
    EXPECT_EQ(keys(loanVouchers(second)), (QVector<qint64>{second, tied}));
    EXPECT_EQ(keys(loanVouchers(first)), (QVector<qint64>{first}));
    // One loan: the party's untied receipts repay it.
    const qint64 sitaLoan = loansOfParty(kLoanSita).first().voucherId;
    const qint64 sitaReceipt = repay("3", 80, llDay(2024, 5, 20), false, kLoanSita);
    const QVector<LoanVoucherRow> sita = loanVouchers(sitaLoan);
    EXPECT_EQ(keys(sita), (QVector<qint64>{sitaLoan, sitaReceipt}));
    EXPECT_EQ(sita[1].kind, kLoanReceiptKind);
    EXPECT_EQ(sita[1].subType, kLoanSubType);
    EXPECT_EQ(sita[1].amount.format00(), "80.00");
    EXPECT_TRUE(loanVouchers(untied).isEmpty());  // a receipt is no loan
}

// The party ledger: leaving the party box takes the rate and the first loan date; OK shows the
// worked example with its balances and totals.
TEST_F(LoanLedgerTest, PartyLedgerWorkedExample) {
    workedExample();
    frmLoanLedger* w = openLedger();
    ASSERT_EQ(w->cboAccountName->count(), 1);  // only the party of a loan entry
    EXPECT_EQ(w->cboAccountName->currentText(), "Ravi Kumar");
    EXPECT_EQ(w->lblInterestRate->text(), "");
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");  // the year's first day
    EXPECT_EQ(w->txtToDate->text(), "11-05-2024");    // the latest voucher
    EXPECT_TRUE(w->cboAccountName->hasFocus());

    // From the party box by Enter; leaving it takes the party's rate and first loan.
    typeDate(w->txtFromDate, "15-04-2024");
    w->cboAccountName->setFocus();
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_TRUE(w->txtFromDate->hasFocus());
    EXPECT_EQ(w->lblInterestRate->text(), "Interest @ : 2 %");
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(w->dtpFromDate->date(), llDay(2024, 4, 1));
    QTest::keyClick(w->txtFromDate, Qt::Key_Return);
    typeDate(w->txtToDate, "21-05-2024");
    EXPECT_TRUE(w->cmdOK->hasFocus());
    QTest::keyClick(w->cmdOK, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();

    TypedListModel* m = w->Lv1Rows;
    ASSERT_EQ(m->rowCount(), 4);
    const QStringList r1 = shownRow(m, 0), r2 = shownRow(m, 1), r3 = shownRow(m, 2), close = shownRow(m, 3);
    EXPECT_EQ(r1, (QStringList{"01-04-2024", "01-04-2024", "", "", "700.00", "", "700.00", " | ", "", "", "", "", "",
                               "0.00"}));
    EXPECT_EQ(r2, (QStringList{"01-05-2024", "01-05-2024", "", "", "", "200.00", "500.00", " | ", "01-04-2024", "",
                               "(30)", "14.10", "", "14.10"}));
    EXPECT_EQ(r3, (QStringList{"11-05-2024", "", "", "", "", "", "500.00", " | ", "11-05-2024", "", "", "", "10.00",
                               "4.10"}));
    EXPECT_EQ(close, (QStringList{"", "", "", "", "", "", "", " | ", "21-05-2024", "", "(20)", "6.60", "", "10.70"}));
    EXPECT_EQ(boxes(w->txtTotalDr1, w->txtTotalCr1, w->txtBalance1, w->txtTotalDr, w->txtTotalCr, w->txtBalance),
              (QStringList{"700.00", "200.00", "500.00", "20.70", "10.00", "10.70"}));
    const QStringList heads = loanWalkHeadings();
    for (int c = 0; c < heads.size(); ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), heads[c]) << c;
    EXPECT_TRUE(w->Lv1->isColumnHidden(0));
    EXPECT_TRUE(w->Lv1->isColumnHidden(2));
    EXPECT_TRUE(w->Lv1->isColumnHidden(9));

    // Esc closes the window.
    QPointer<frmLoanLedger> open = w;
    pressKey(w->Lv1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!open || !open->isVisible());
}

// A party named with an apostrophe and "%" is read like any other; no loan party at all gives an
// empty box and an OK with nothing listed.
TEST_F(LoanLedgerTest, PartyNamesAndNoParty) {
    {
        frmLoanLedger* w = openLedger();
        EXPECT_EQ(w->cboAccountName->count(), 0);
        w->cmdOK->click();
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
        EXPECT_EQ(boxes(w->txtTotalDr1, w->txtTotalCr1, w->txtBalance1, w->txtTotalDr, w->txtTotalCr, w->txtBalance),
                  (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
        closeNow(w);
    }
    exec(db(), "UPDATE Account SET AccountName = 'Sita % Devi' WHERE AccountID = ?", {kLoanSita});
    lend("1", 1000, llDay(2024, 4, 1), kLoanSupplier, 1.5);
    lend("2", 400, llDay(2024, 4, 1), kLoanSita);
    frmLoanLedger* w = openLedger();
    ASSERT_EQ(w->cboAccountName->count(), 2);
    choose(w->cboAccountName, "O'Brien Traders");
    w->cboAccountName->setFocus();
    w->txtToDate->setFocus();  // the party box loses the focus
    EXPECT_EQ(w->lblInterestRate->text(), "Interest @ : 1.5 %");
    w->dtpToDate->setDate(llDay(2024, 5, 1));
    w->cmdOK->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);  // the loan and the closing row: no row of "Sita % Devi"
    EXPECT_EQ(w->txtBalance1->text(), "1000.00");
    EXPECT_EQ(w->txtBalance->text(), "15.00");  // 0.50 a day for 30 days
}

// The per-loan ledger: Enter in the party box lists its loans, "N.A." last; the chosen loan's
// ledger; "N.A." keeps the loan chosen before.
TEST_F(LoanLedgerTest, PerLoanLedgerByTheKeys) {
    const qint64 loan = lend("12", 10000, llDay(2024, 4, 1));
    lend("13", 50000, llDay(2024, 4, 5));
    lend("5", 100, llDay(2024, 4, 2), kLoanSita);
    frmLoanLedger11* w = openLoanLedger();
    EXPECT_EQ(w->cboRefNo->count(), 0);  // filled by Enter in the party box
    EXPECT_TRUE(w->Frame1->isHidden());
    chooseLoan(w, "Ravi Kumar", 0);
    ASSERT_EQ(w->cboRefNo->count(), 3);
    EXPECT_EQ(w->cboRefNo->itemText(0), "12(-Dt. 01-04-24) (10000 )");
    EXPECT_EQ(w->cboRefNo->itemText(1), "13(-Dt. 05-04-24) (50000 )");
    EXPECT_EQ(w->cboRefNo->itemText(2), "N.A.");
    EXPECT_TRUE(w->txtFromDate->hasFocus());
    EXPECT_EQ(w->txtRefID->text(), QString::number(loan));
    EXPECT_EQ(w->txtLoanAmt->text(), "10000");
    EXPECT_EQ(w->txtInerestRate->text(), "2");

    typeDate(w->txtFromDate, "1-5");
    EXPECT_EQ(w->txtFromDate->text(), "01-05-2024");
    typeDate(w->txtToDate, "31-5");
    EXPECT_EQ(w->dtpToDate->date(), llDay(2024, 5, 31));
    EXPECT_TRUE(w->cmdOK->hasFocus());
    w->cmdOK->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    ASSERT_EQ(w->lv1Rows->rowCount(), 1);  // the From date limits nothing
    const QStringList row = shownRow(w->lv1Rows, 0);
    EXPECT_EQ(row[0], "01-04-2024");
    EXPECT_EQ(row[3], "10000.00");
    EXPECT_EQ(row[6], "|");
    EXPECT_EQ(row[7], "31-05-2024");
    EXPECT_EQ(row[9], "Int @ = 2% (60)");
    EXPECT_EQ(row[10], "400.20");
    EXPECT_EQ(row[12], "400.20");
    EXPECT_EQ(boxes(w->txtTotalDr1, w->txtTotalCr1, w->txtBalance1, w->txtTotalDr, w->txtTotalCr, w->txtBalance),
              (QStringList{"10000.00", "0.00", "10000.00", "400.20", "0.00", "400.20"}));
    EXPECT_TRUE(w->lv1->isColumnHidden(1));
    EXPECT_TRUE(w->lv1->isColumnHidden(8));

    // "N.A." leaves the loan chosen before in effect.
    chooseLoan(w, "Ravi Kumar", 2);
    EXPECT_EQ(w->txtRefID->text(), QString::number(loan));
    // Another party: its one loan, then "N.A.".
    chooseLoan(w, "Sita Devi", 0);
    ASSERT_EQ(w->cboRefNo->count(), 2);
    EXPECT_EQ(w->txtInerestRate->text(), "2");
    EXPECT_EQ(w->txtLoanAmt->text(), "100");
}

// A loan's interest in the per-loan window equals the party ledger's for a party with that one
// loan, receipts of principal and interest included.
TEST_F(LoanLedgerTest, BothWindowsShowTheSameInterest) {
    workedExample();
    repay("3", 150, llDay(2024, 7, 15), false);
    repay("4", 25.5, llDay(2024, 9, 1), true);
    frmLoanLedger* party = openLedger();
    party->cboAccountName->setFocus();
    party->txtToDate->setFocus();
    party->dtpToDate->setDate(llDay(2024, 12, 31));
    party->cmdOK->click();
    frmLoanLedger11* one = openLoanLedger();
    chooseLoan(one, "Ravi Kumar", 0);
    one->dtpToDate->setDate(llDay(2024, 12, 31));
    one->cmdOK->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_EQ(one->txtBalance1->text(), party->txtBalance1->text());
    EXPECT_EQ(one->txtBalance->text(), party->txtBalance->text());
    EXPECT_EQ(one->txtTotalDr->text(), party->txtTotalDr->text());
    EXPECT_EQ(one->txtTotalCr->text(), party->txtTotalCr->text());
    EXPECT_EQ(one->txtTotalDr1->text(), "700.00");
    EXPECT_EQ(one->txtTotalCr1->text(), "350.00");
    // 700 x 2% for 30 days, 500 for 75 days, 350 for 169 days: 0.47, 0.33 and 0.23 a day.
    EXPECT_EQ(party->txtTotalDr->text(), "77.72");
    EXPECT_EQ(one->lv1Rows->rowCount(), 5);  // three principal rows, then the two interest receipts
    EXPECT_EQ(one->lv1Rows->cellText(3, 11), "10.00");
    EXPECT_EQ(one->lv1Rows->cellText(4, 11), "25.50");
}

// A running loan charges interest on the loan alone: the party's draw dues and receipts, his case
// and the quick receipts that paid its instalments keep to their own books. Ramesh Sonawane: 20,000
// lent on 05-05 at 2 % a month, 5,000 repaid on 05-06, 400 of interest paid on 20-06; also draw
// member 9 (the month's dues of 1,000 on 10-05, a draw receipt of 2,000 on 20-05) and the customer
// of case 5 (two instalments of 1,000, the first paid by a quick receipt on 01-06).
TEST_F(LoanLedgerTest, PartyLedgerWalksTheLoanAloneNotTheDrawsOrCasesOfTheParty) {
    constexpr qint64 ramesh = 3005;
    insertRow(db(), "Account",
              {{"AccountID", ramesh}, {"AccountName", "Ramesh Sonawane"}, {"AccountsGroupID", 16},
               {"AccountsGroupName", "Sundry Debtors"}, {"UnderGroupID", 6}, {"UnderGroupName", "Current Assets"},
               {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    lend("1", 20000, llDay(2024, 5, 5), ramesh, 2);
    insertRow(db(), "Ref1",
              {{"RefID", -1}, {"RefNo", 9}, {"VchNo", 9}, {"VoucherID", 0}, {"TransactionType", "Account"},
               {"OT2", "Account"}, {"Method", "New Ref"}, {"AccountID", ramesh}, {"AccountName", "Ramesh Sonawane"},
               {"DrawNo", 9}, {"DrawName", "Gold"}, {"RefAmount", 1000}, {"SubType", "Active"},
               {"AccountsGroupID", 16}, {"AccountsGroupName", "Sundry Debtors"}, {"UnderGroupID", 6},
               {"UnderGroupName", "Current Assets"}});
    postDrawMonth(DrawMonthPost{1, llDay(2024, 5, 10), {}});
    drawReceiptOf("Ramesh Sonawane", ramesh, 2000, llDay(2024, 5, 20), "1", cashName());
    const qint64 caseId = postColumns(
        {{"TransactionType", "New Case"}, {"VchNo", 5.0}, {"EntryDate", "2024-05-15"}, {"PurchaseBillNo", "5"},
         {"PartyID", ramesh}, {"PartyName", "Ramesh Sonawane"}, {"Surcharge", 0.0}},
        {{{"AccountID", ramesh}, {"DC", "D"}, {"Amount", 2000.0}}, {{"AccountID", kLoanCash}, {"DC", "C"}, {"Amount", 2000.0}}},
        {{{"RefID", 901.0}, {"RefNo", 1.0}, {"Method", "New Ref"}, {"TransactionType", "New Case"}, {"DC", "D"},
          {"AccountID", ramesh}, {"AccountName", "Ramesh Sonawane"}, {"RefAmount", 1000.0}, {"DueDate", "2024-06-01"},
          {"OT1", "5"}},
         {{"RefID", 902.0}, {"RefNo", 2.0}, {"Method", "New Ref"}, {"TransactionType", "New Case"}, {"DC", "D"},
          {"AccountID", ramesh}, {"AccountName", "Ramesh Sonawane"}, {"RefAmount", 1000.0}, {"DueDate", "2024-07-01"},
          {"OT1", "5"}}});
    // A quick receipt of the party, `setOff` of it set against the case's oldest open instalment
    // (none: the set-off list left empty).
    const auto quick = [&](const QString& no, const QDate& date, double amount, double setOff) {
        QuickVoucher q;
        q.vchNo = no;
        q.entryDate = date;
        q.paymentMode = {kLoanCash, cashName()};
        q.party = {ramesh, "Ramesh Sonawane"};
        q.amount = Amount::fromStored(amount);
        if (setOff > 0) {
            q.refs = QuickEntry::LvLoadRef(ramesh, caseId);
            ASSERT_FALSE(q.refs.isEmpty());
            q.refs.first().adjusted = Amount::fromStored(setOff);
        }
        QuickPosting::GetSaveRecord(q);
    };
    quick("1", llDay(2024, 6, 1), 1000, 1000);
    repay("2", 5000, llDay(2024, 6, 5), false, ramesh);
    repay("3", 400, llDay(2024, 6, 20), true, ramesh);

    frmLoanLedger* w = openLedger();
    const auto walk = [&] {
        choose(w->cboAccountName, "Ramesh Sonawane");
        w->cboAccountName->setFocus();
        w->txtToDate->setFocus();  // the party box loses the focus: its rate and first loan
        w->dtpToDate->setDate(llDay(2024, 6, 30));
        w->cmdOK->click();
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    };
    walk();
    // 31 days on 20,000 at 13.33 a day, 25 days on 15,000 at 10.00 a day: 663.23 charged, less
    // 400 paid.
    EXPECT_EQ(boxes(w->txtTotalDr1, w->txtTotalCr1, w->txtBalance1, w->txtTotalDr, w->txtTotalCr, w->txtBalance),
              (QStringList{"20000.00", "5000.00", "15000.00", "663.23", "400.00", "263.23"}));
    ASSERT_EQ(w->Lv1Rows->rowCount(), 4);  // the loan, the repayment, the interest paid, the closing row

    // The per-loan ledger follows the same walk.
    frmLoanLedger11* one = openLoanLedger();
    chooseLoan(one, "Ramesh Sonawane", 0);
    one->dtpToDate->setDate(llDay(2024, 6, 30));
    one->cmdOK->click();
    EXPECT_EQ(one->txtBalance->text(), "263.23");
    EXPECT_EQ(one->txtBalance1->text(), "15000.00");

    // A quick receipt set against no instalment is the party's own money and takes part: 500 on
    // 05-06 brings the principal to 14,500, 25 days at 9.67 a day.
    quick("2", llDay(2024, 6, 5), 500, 0);
    walk();
    EXPECT_EQ(boxes(w->txtTotalDr1, w->txtTotalCr1, w->txtBalance1, w->txtTotalDr, w->txtTotalCr, w->txtBalance),
              (QStringList{"20000.00", "5500.00", "14500.00", "654.98", "400.00", "254.98"}));
}

// The report: one Printing row per list row with the cells as shown, the boxes, the title, the
// period of the pickers and the company header; printing again leaves the same rows; an empty
// list empties Printing.
TEST_F(LoanLedgerTest, LoanLedgerReport) {
    {
        PrintingWriter other;
        other.addRow({{"t1", "another report"}});
        other.commit();
    }
    frmLoanLedger* empty = openLedger();
    empty->cmdOK->click();
    empty->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    QPointer<QWidget> report = openWindow<frmPrint1>("frmPrint1");
    EXPECT_TRUE(report);
    closeNow(empty);

    workedExample();
    repay("3", 50, llDay(2024, 5, 15), false);
    frmLoanLedger* w = openLedger();
    w->dtpToDate->setDate(llDay(2025, 3, 31));
    w->cmdOK->click();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 5);
    w->cmdPrint->click();
    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 5);
    const char* cells[] = {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11", "t12", "t13"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]["n1"].toInt(), i + 1);
        for (int c = 0; c < 13; ++c)
            EXPECT_EQ(rows[i][cells[c]].toString(), w->Lv1Rows->cellText(i, c + 1)) << "row " << i << " " << cells[c];
        EXPECT_EQ(rows[i]["t16"].toString(), "LOAN LEDGER");
        EXPECT_EQ(rows[i]["t17"].toString(), "FROM 01-04-2024 To 31-03-2025");
        EXPECT_EQ(rows[i]["t20"].toString(), "700.00");
        EXPECT_EQ(rows[i]["t21"].toString(), "250.00");
        EXPECT_EQ(rows[i]["t22"].toString(), "450.00");
        EXPECT_EQ(rows[i]["t23"].toString(), w->txtTotalDr->text());
        EXPECT_EQ(rows[i]["t24"].toString(), "10.00");
        EXPECT_EQ(rows[i]["t25"].toString(), w->txtBalance->text());
        EXPECT_EQ(rows[i]["c1"].toString(), "Test Finance");
    }
    EXPECT_EQ(rows[4]["t1"].toString(), "");  // the closing row
    EXPECT_EQ(rows[4]["t8"].toString(), "31-03-2025");
}

// The per-loan window prints each row's date into t1 and its interest balance into T13.
TEST_F(LoanLedgerTest, PerLoanReport) {
    lend("12", 10000, llDay(2024, 4, 1));
    frmLoanLedger11* w = openLoanLedger();
    chooseLoan(w, "Ravi Kumar", 0);
    w->dtpToDate->setDate(llDay(2024, 5, 31));
    w->cmdOK->click();
    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["t1"].toString(), "01-04-2024");
    EXPECT_EQ(rows[0]["t2"].toString(), "Loan Entry");
    EXPECT_EQ(rows[0]["t4"].toString(), "10000.00");
    EXPECT_EQ(rows[0]["t7"].toString(), "|");
    EXPECT_EQ(rows[0]["t10"].toString(), "Int @ = 2% (60)");
    EXPECT_EQ(rows[0]["t13"].toString(), "400.20");
    EXPECT_EQ(rows[0]["t20"].toString(), "10000.00");
    EXPECT_EQ(rows[0]["t23"].toString(), "400.20");
    EXPECT_EQ(rows[0]["t25"].toString(), "400.20");
    EXPECT_EQ(rows[0]["t16"].toString(), "LOAN LEDGER");
}

}  // namespace
}  // namespace hv::test
