#include "books/AccountCashBook.h"
#include "books/BooksFixture.h"
#include "books/frmCashBook11.h"

#include "app/LoginState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

std::string acbStr(const QString& s) { return s.toStdString(); }

class AccountCashBookTest : public BooksTest {
protected:
    std::unique_ptr<frmCashBook11> open(const QString& account, const QDate& from, const QDate& to) {
        auto w = std::make_unique<frmCashBook11>();
        w->cboAccountName->setEditText(account);
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        showNow(w.get());
        return w;
    }
};

}  // namespace

// Only the accounts of the cash and bank groups and of the groups below them (Axis Current), by
// name, the first one standing in the box.
TEST_F(AccountCashBookTest, OffersTheCashAndBankAccounts) {
    frmCashBook11 w;
    QStringList names;
    for (int i = 0; i < w.cboAccountName->count(); ++i)
        names << w.cboAccountName->itemText(i);
    EXPECT_EQ(names, (QStringList{"Axis Current", "Cash", "State Bank"}));
    EXPECT_EQ(acbStr(w.cboAccountName->currentText()), "Axis Current");
    EXPECT_EQ(acbStr(w.windowTitle()), "CASH BOOK");
    EXPECT_EQ(w.dtpFromDate->date(), QDate(2024, 4, 1));
}

// Opening, running balance, closing and the plain totals; a zero opening reads "0.00" "Cr.", an
// empty amount shows "0.00" and does not move the balance, lines of the second book count.
TEST_F(AccountCashBookTest, RunningBalanceAndPlainTotals) {
    post("Receipt", QDate(2024, 4, 3), {dr(kBkBank, "State Bank", 700), cr(kBkPartyA, "Party A", 700)});
    const qint64 a = post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 2500.75, "advance"), cr(kBkPartyA, "Party A", 2500.75)});
    const qint64 b = post("Payment", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 3000), cr(kBkCash, "Cash", 3000)});
    ledger(9400, "Journal", QDate(2024, 4, 12), kBkCash, "Cash", QVariant(), "D");
    ledger(9401, "Receipt", QDate(2024, 4, 12), kBkCash, "Cash", 499.25, "D", "", 1);
    auto w = open("cash", QDate(2024, 4, 1), QDate(2024, 4, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << acbStr(msg->lastText());
    EXPECT_EQ(acbStr(w->txtOpBal->text()), "0.00");
    EXPECT_EQ(acbStr(w->lblDC->text()), "Cr.");
    const QString A = QString::number(a), B = QString::number(b);
    const QList<QStringList> expected = {
        {A, "10-04-2024", "Receipt", "Party A", "2500.75", "", "2500.75 Dr.", "advance"},
        {B, "11-04-2024", "Payment", "Rent", "", "3000.00", "499.25 Cr.", ""},
        {"9400", "12-04-2024", "Journal", "", "0.00", "", "499.25 Cr.", ""},
        {"9401", "12-04-2024", "Receipt", "", "499.25", "", "0.00 Cr.", ""},
    };
    ASSERT_EQ(rowCount(w->lv1), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QStringList c = cells(w->lv1, i).mid(0, 8);
        EXPECT_EQ(c, expected[i]) << i;
    }
    EXPECT_EQ(acbStr(w->txtTotalReceipt->text()), "3000");
    EXPECT_EQ(acbStr(w->txtTotalPayment->text()), "3000");
    EXPECT_EQ(acbStr(w->txtBalance->text()), "0.00 Cr.");

    // The bank's earlier receipt makes its opening; an empty range keeps the opening as closing.
    auto bank = open("State Bank", QDate(2024, 4, 5), QDate(2024, 4, 6));
    QTest::mouseClick(bank->cmdOK, Qt::LeftButton);
    EXPECT_EQ(acbStr(bank->txtOpBal->text()), "700.00");
    EXPECT_EQ(acbStr(bank->lblDC->text()), "Dr.");
    EXPECT_EQ(rowCount(bank->lv1), 0);
    EXPECT_EQ(acbStr(bank->txtTotalReceipt->text()), "0");
    EXPECT_EQ(acbStr(bank->txtBalance->text()), "700.00 Dr.");
}

// A name that is no account (an apostrophe included: it is bound, not pasted) gives the error
// box and leaves the list; a double-click reopens the row's voucher.
TEST_F(AccountCashBookTest, UnknownNamesAndReopening) {
    const qint64 v = post("Payment", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 30), cr(kBkCash, "Cash", 30)});
    QList<qint64> reopened;
    registerVoucherLoader("Payment", std::nullopt, [&](qint64 id, const VoucherKind&) { reopened << id; });
    auto w = open("Cash", QDate(2024, 4, 1), QDate(2024, 4, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(rowCount(w->lv1), 1);
    for (const char* name : {"O'Neil", "", "Ca%"}) {
        msg->clear();
        w->cboAccountName->setEditText(name);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_EQ(msg->records().size(), 1u) << name;
        EXPECT_TRUE(msg->lastText().startsWith("Error ")) << acbStr(msg->lastText());
        EXPECT_EQ(rowCount(w->lv1), 1);
    }
    msg->clear();
    const QPoint at = rowRect(w->lv1, 0).center();
    QTest::mouseClick(w->lv1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lv1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(reopened, (QList<qint64>{v}));
    // Print has no action.
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_FALSE(reportWindow());
    EXPECT_TRUE(msg->records().empty());
}
