#include "books/BooksFixture.h"
#include "books/CashBankBook.h"
#include "books/frmCashBook.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

std::string cbbStr(const QString& s) { return s.toStdString(); }

// A list row as its significant cells: "left particulars|type|receipt || right particulars|type|payment".
QString bankRow(const QStringList& c) {
    return c[1] + '|' + c[2] + '|' + c[3] + " || " + c[6] + '|' + c[7] + '|' + c[8];
}

class CashBankBookTest : public BooksTest {
protected:
    std::unique_ptr<frmCashBook> open(const QString& account, const QDate& from, const QDate& to) {
        auto w = std::make_unique<frmCashBook>();
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(account));
        EXPECT_EQ(w->cboAccountName->currentText(), account);
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        showNow(w.get());
        return w;
    }
    static QStringList shown(const QTreeView* list) {
        QStringList out;
        for (int i = 0; i < rowCount(list); ++i) {
            const QStringList c = cells(list, i);
            EXPECT_EQ(cbbStr(c[5]), "|") << i;  // the divider on every row
            out << bankRow(c);
        }
        return out;
    }
};

}  // namespace

// Cash, bank and wallet accounts and those of a group under them, by name; not card accounts.
TEST_F(CashBankBookTest, OffersCashBankAndWalletAccounts) {
    frmCashBook w;
    QStringList names;
    for (int i = 0; i < w.cboAccountName->count(); ++i)
        names << w.cboAccountName->itemText(i);
    EXPECT_EQ(names, (QStringList{"Axis Current", "Cash", "Paytm Wallet", "State Bank"}));
    EXPECT_EQ(w.cboAccountName->currentIndex(), 0);
    EXPECT_EQ(cbbStr(w.windowTitle()), "CASH BOOK");
}

// A group made under a group of cash (not itself primary) holds cash too: its accounts are offered
// at any depth under cash, bank or wallets, and their book opens.
TEST_F(CashBankBookTest, OffersCashAccountsOfGroupsAtAnyDepthUnderCash) {
    insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 61}, {"AccountsGroupName", "Counters"}, {"UnderGroupID", 11}});
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 62}, {"AccountsGroupName", "Branch Counters"}, {"UnderGroupID", 61}});
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 63}, {"AccountsGroupName", "Axis Sub Accounts"}, {"UnderGroupID", 60}});
    insertRow(db(), "Account", {{"AccountID", 8120}, {"AccountName", "Counter Two"}, {"AccountsGroupID", 62}});
    insertRow(db(), "Account", {{"AccountID", 8121}, {"AccountName", "Axis Escrow"}, {"AccountsGroupID", 63}});
    frmCashBook w;
    QStringList names;
    for (int i = 0; i < w.cboAccountName->count(); ++i)
        names << w.cboAccountName->itemText(i);
    EXPECT_EQ(names, (QStringList{"Axis Current", "Axis Escrow", "Cash", "Counter Two", "Paytm Wallet", "State Bank"}));

    post("Receipt", QDate(2024, 4, 10), {dr(8120, "Counter Two", 75, "rcpt"), cr(kBkPartyA, "Party A", 75)});
    auto book = open("Counter Two", QDate(2024, 4, 10), QDate(2024, 4, 10));
    QTest::mouseClick(book->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << cbbStr(msg->lastText());
    EXPECT_TRUE(shown(book->Lv1).contains("Party A|Rect|75.00 || ||")) << joined(shown(book->Lv1));
}

// One day with receipts and payments: caption, blank, opening on the left, receipts left and
// payments right (the n-th payment beside the n-th receipt), dashes, totals, the closing on the
// balancing side and equal grand totals.
TEST_F(CashBankBookTest, BuildsTheTwoSidedBlocks) {
    cashOpening(1000, "D");
    post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 250.5, "rcpt"), cr(kBkPartyA, "Party A", 250.5)});
    post("Payment", QDate(2024, 4, 10), {dr(kBkRent, "Rent", 100), cr(kBkCash, "Cash", 100)});
    post("Payment", QDate(2024, 4, 10), {dr(kBkPartyB, "Party B", 2000), cr(kBkCash, "Cash", 2000)});
    post("Payment", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 10), cr(kBkCash, "Cash", 10)});
    auto w = open("Cash", QDate(2024, 4, 10), QDate(2024, 4, 11));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << cbbStr(msg->lastText());
    const QString dash = "------------------", eq18 = "==================", eq11 = "===========";
    const QStringList expected = {
        "EntryDate : 10-04-2024|| || EntryDate : 10-04-2024||",
        "|| || ||",
        "Opening Balance||1000.00 || ||",
        "Party A|Rect|250.50 || Rent|Pmnt|100.00",
        "|| || Party B|Pmnt|2000.00",
        "||" + dash + " || ||" + dash,
        "|Total :|1250.50 || |Total :|2100.00",
        "||" + dash + " || ||" + dash,
        "Closing Balance||849.50 || ||",
        "||" + dash + " || ||" + dash,
        "|Grand Total|2100.00 || |Grand Total|2100.00",
        eq18 + '|' + eq11 + '|' + eq11 + " || " + eq18 + '|' + eq11 + '|' + eq11,
        "EntryDate : 11-04-2024|| || EntryDate : 11-04-2024||",
        "|| || ||",
        "|| || Opening Balance||849.50",
        "|| || Rent|Pmnt|10.00",
        "||" + dash + " || ||" + dash,
        "|Total :|0.00 || |Total :|859.50",
        "||" + dash + " || ||" + dash,
        "Closing Balance||859.50 || ||",
        "||" + dash + " || ||" + dash,
        "|Grand Total|859.50 || |Grand Total|859.50",
        eq18 + '|' + eq11 + '|' + eq11 + " || " + eq18 + '|' + eq11 + '|' + eq11,
    };
    EXPECT_EQ(joined(shown(w->Lv1)), joined(expected));
    EXPECT_EQ(cbbStr(cells(w->Lv1, 3)[4]), "rcpt");  // the receipt's narration
}

// Kinds the receipts leave out still move the next day's opening; a receipt with a penalty line
// names the party; a payment's first other line names it even when that is the penalty account;
// a combined payment shows each other line of its voucher.
TEST_F(CashBankBookTest, KindsPenaltyAndCombinedPayments) {
    // 01-05: a journal debit of cash (left out of the day, counted in the next opening).
    post("Journal", QDate(2024, 5, 1), {dr(kBkCash, "Cash", 300), cr(kBkPartyA, "Party A", 300)});
    // 02-05: a quick receipt with a penalty line before the party's line.
    ledger(9500, "Quick Receipt", QDate(2024, 5, 2), kBkCash, "Cash", 110, "D", "emi 3");
    ledger(9500, "Quick Receipt", QDate(2024, 5, 2), kBkPenalty, "Penalty", 10, "C");
    ledger(9500, "Quick Receipt", QDate(2024, 5, 2), kBkPartyB, "Party B", 100, "C");
    // a payment whose first other line is the penalty account
    ledger(9501, "Payment", QDate(2024, 5, 2), kBkCash, "Cash", 5, "C");
    ledger(9501, "Payment", QDate(2024, 5, 2), kBkPenalty, "Penalty", 5, "D");
    // a combined payment: the cash line and two other lines
    ledger(9502, "Combined Payment", QDate(2024, 5, 2), kBkCash, "Cash", 70, "C");
    ledger(9502, "Combined Payment", QDate(2024, 5, 2), kBkRent, "Rent", 50, "D", "rent");
    ledger(9502, "Combined Payment", QDate(2024, 5, 2), kBkPartyA, "Party A", 20, "D");
    auto w = open("Cash", QDate(2024, 5, 1), QDate(2024, 5, 2));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << cbbStr(msg->lastText());
    const QStringList rows = shown(w->Lv1);
    ASSERT_EQ(rows.size(), 10 + 0 + 10 + 3);
    // the journal day: no lines, totals equal to the opening, closing equal to the opening
    EXPECT_EQ(cbbStr(rows[2]), "Opening Balance||0.00 || ||");
    EXPECT_EQ(cbbStr(rows[4]), "|Total :|0.00 || |Total :|0.00");
    EXPECT_EQ(cbbStr(rows[6]), "Closing Balance||0.00 || ||");
    // the next day opens with the journal's 300
    EXPECT_EQ(cbbStr(rows[12]), "Opening Balance||300.00 || ||");
    EXPECT_EQ(cbbStr(rows[13]), "Party B|Rect|110.00 || Penalty|Pmnt|5.00");
    EXPECT_EQ(cbbStr(rows[14]), "|| || Rent|Combined Payment|50.00");
    EXPECT_EQ(cbbStr(rows[15]), "|| || Party A|Combined Payment|20.00");
    EXPECT_EQ(cbbStr(cells(w->Lv1, 13)[4]), "emi 3");
    EXPECT_EQ(cbbStr(cells(w->Lv1, 14)[9]), "rent");
    EXPECT_EQ(cbbStr(rows[17]), "|Total :|410.00 || |Total :|75.00");
    EXPECT_EQ(cbbStr(rows[19]), "|| || Closing Balance||335.00");
    EXPECT_EQ(cbbStr(rows[21]), "|Grand Total|410.00 || |Grand Total|410.00");
    const BankBook book = LoadCashBankBook(kBkCash, QDate(2024, 5, 1), QDate(2024, 5, 2));
    ASSERT_EQ(book.days.size(), 2);
    EXPECT_EQ(book.days[0].closing, Amount());
    EXPECT_EQ(book.days[1].opening, Amount::fromPaise(30000));
}

// An empty opening balance or an earlier empty amount counts 0 instead of stopping the build;
// a credit opening stands on the right and counts in the payments side.
TEST_F(CashBankBookTest, EmptyValuesCountZeroAndCreditOpenings) {
    cashOpening(QVariant(), "D");
    ledger(9600, "Receipt", QDate(2024, 6, 1), kBkCash, "Cash", QVariant(), "D");
    post("Receipt", QDate(2024, 6, 2), {dr(kBkCash, "Cash", 40), cr(kBkPartyA, "Party A", 40)});
    auto w = open("Cash", QDate(2024, 6, 2), QDate(2024, 6, 2));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << cbbStr(msg->lastText());
    EXPECT_EQ(cbbStr(bankRow(cells(w->Lv1, 2))), "Opening Balance||0.00 || ||");

    cashOpening(500, "C");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const QStringList rows = shown(w->Lv1);
    EXPECT_EQ(cbbStr(rows[2]), "|| || Opening Balance||500.00");
    EXPECT_EQ(cbbStr(rows[3]), "Party A|Rect|40.00 || ||");
    EXPECT_EQ(cbbStr(rows[5]), "|Total :|40.00 || |Total :|500.00");
    EXPECT_EQ(cbbStr(rows[7]), "Closing Balance||460.00 || ||");
    EXPECT_EQ(cbbStr(rows[9]), "|Grand Total|500.00 || |Grand Total|500.00");
}

// The print copies every list row with a gap-free serial, the title from the pickers at print
// time, the TIN number in c7, at zoom 100.
TEST_F(CashBankBookTest, PrintCopiesEveryRow) {
    post("Receipt", QDate(2024, 4, 10), {dr(kBkBank, "State Bank", 75, "chq 12"), cr(kBkPartyA, "Party A", 75)});
    post("Contra", QDate(2024, 4, 12), {dr(kBkCash, "Cash", 20), cr(kBkBank, "State Bank", 20)});
    auto w = open("State Bank", QDate(2024, 4, 10), QDate(2024, 4, 12));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const QVector<QStringList> list = [&] {
        QVector<QStringList> out;
        for (int i = 0; i < rowCount(w->Lv1); ++i)
            out << cells(w->Lv1, i);
        return out;
    }();
    ASSERT_EQ(list.size(), 22);
    ASSERT_TRUE(w->dtpFromDate->setDate(QDate(2024, 4, 1)));
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << cbbStr(msg->lastText());
    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), list.size());
    const std::pair<int, const char*> map[] = {{1, "m1"}, {2, "t2"}, {3, "t3"}, {4, "m4"},
                                               {6, "m6"}, {7, "t7"}, {8, "t8"}, {9, "m9"}};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value("n1").toInt(), i + 1);
        for (const auto& [col, name] : map)
            EXPECT_EQ(cbbStr(rows[i].value(name).toString()), cbbStr(list[i][col])) << i << name;
        EXPECT_EQ(cbbStr(rows[i].value("t16").toString()), "CASH BOOK From : 01-04-2024 To : 12-04-2024");
        EXPECT_EQ(cbbStr(rows[i].value("c7").toString()), "TIN-77");
        EXPECT_TRUE(rows[i].value("c8").toString().isEmpty());
    }
    EXPECT_EQ(cbbStr(rows[3].value("m4").toString()), "chq 12");
    frmPrint1* p = reportWindow();
    ASSERT_TRUE(p);
    EXPECT_EQ(cbbStr(p->lblRPTFileName->text()), cbbStr("RPT File :" + ReportTemplatePath("CashBook.rpt")));
    EXPECT_EQ(p->zoom(), 100);
}
