#include "books/BooksFixture.h"
#include "books/HandyLedger.h"
#include "books/LogBook.h"
#include "books/frmLogBook.h"

#include "support/KeyPress.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace hv;
using namespace hv::test;

namespace {

std::string hltStr(const QString& s) { return s.toStdString(); }

class HandyLedgerTest : public BooksTest {
protected:
    static void hltOpening(qint64 id, const QVariant& opBal, const QString& dc) {
        exec(companyDb(), "UPDATE Account SET OpBal = ?, DC = ? WHERE AccountID = ?", {opBal, dc, id});
    }
    static QVector<QStringList> hltRows(const QTreeView* list) {
        QVector<QStringList> out;
        for (int r = 0; r < rowCount(list); ++r)
            out << cells(list, r);
        return out;
    }
};

}  // namespace

// Lines of one date, kind and side are summed into one row; on a date with both sides of one
// kind the credit row comes first; an empty side counts as credit; second-book lines count; the
// running balance starts at the master's opening plus every line before From, while the opening
// box shows the master's opening alone. Pressing the view button loads it at once.
TEST_F(HandyLedgerTest, GroupsByDateKindAndSideWithARunningBalance) {
    hltOpening(kBkPartyA, 100, "D");
    ledger(1, "Payment", QDate(2024, 4, 20), kBkPartyA, "Party A", 30, "D");  // before From
    ledger(2, "Sale", QDate(2024, 5, 3), kBkPartyA, "Party A", 200, "D");
    ledger(3, "Sale", QDate(2024, 5, 3), kBkPartyA, "Party A", 50, "D");
    ledger(4, "Sale", QDate(2024, 5, 3), kBkPartyA, "Party A", 40, "C");
    ledger(5, "Receipt", QDate(2024, 5, 3), kBkPartyA, "Party A", 10, "", {}, 1);
    ledger(6, "Receipt", QDate(2024, 5, 9), kBkPartyA, "Party A", 300, "C");
    ledger(7, "Receipt", QDate(2024, 5, 31), kBkPartyA, "Party A", 0.5, "C");  // the To date is included
    ledger(8, "Sale", QDate(2024, 6, 1), kBkPartyA, "Party A", 999, "D");     // after To
    ledger(9, "Sale", QDate(2024, 5, 3), kBkPartyB, "Party B", 77, "D");      // another account

    const QVector<QStringList> expected = {
        {"03-05-2024", "Receipt", "", "10.00", "120.00 Dr."},
        {"03-05-2024", "Sale", "", "40.00", "80.00 Dr."},
        {"03-05-2024", "Sale", "250.00", "", "330.00 Dr."},
        {"09-05-2024", "Receipt", "", "300.00", "30.00 Dr."},
        {"31-05-2024", "Receipt", "", "0.50", "29.50 Dr."},
    };
    const HandyLedgerView v = loadHandyLedger(kBkPartyA, QDate(2024, 5, 1), QDate(2024, 5, 31));
    QVector<QStringList> shown;
    for (const HandyLedgerRow& r : v.rows) {
        shown << QStringList();
        for (int c = 0; c < HandyLedgerColumnCount; ++c)
            shown.last() << r.text(c);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(hltStr(v.opening), "100.00 Dr.");

    frmLogBook w;
    w.cboAccountName->setEditText("Party A");
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 5, 1)));
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2024, 5, 31)));
    w.lv1->setFocus();
    ASSERT_TRUE(showActive(&w));
    QTest::keyClick(w.lv1, Qt::Key_F9);  // the second book: the book plays no part
    ASSERT_EQ(hltStr(w.lblHeader->text()), "MY LOG BOOK");
    QTest::mouseClick(w.cmdHandyLedger, Qt::LeftButton);
    EXPECT_EQ(w.viewArea->currentWidget(), w.fraHandyLedger);
    EXPECT_EQ(hltRows(w.lv3), expected);
    EXPECT_EQ(hltStr(w.txtOpBal3->text()), "100.00 Dr.");
    EXPECT_EQ(hltStr(w.txtTotalDr3->text()), "250.00");
    EXPECT_EQ(hltStr(w.txtTotalCr3->text()), "350.50");
    EXPECT_EQ(hltStr(w.txtBalance3->text()), "29.50 Dr.");
    QStringList headers;
    for (int c = 0; c < w.lv3->model()->columnCount(); ++c)
        headers << w.lv3->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Date", "Type", "Debit", "Credit", "Balance"}));

    // OK reloads it; the list keeps the old load until then.
    ledger(10, "Sale", QDate(2024, 5, 20), kBkPartyA, "Party A", 70.5, "D");
    EXPECT_EQ(rowCount(w.lv3), 5);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(rowCount(w.lv3), 6);
    EXPECT_EQ(hltStr(w.txtBalance3->text()), "100.00 Dr.");
    EXPECT_TRUE(msg->records().empty()) << hltStr(msg->lastText());
}

// The opening box in "##0.00#" with the sign rule; a period without lines leaves the list empty,
// both totals "0" and the balance at From (the opening plus the lines before From) in "0.00".
TEST_F(HandyLedgerTest, OpeningTextsAndAnEmptyPeriod) {
    struct Case {
        QVariant opBal;
        const char* dc;
        const char* opening;
        const char* balance;  // after a debit of 5 before From
    };
    const Case cases[] = {
        {250.0, "C", "250.00 Cr.", "245.00 Cr."},
        {12.5, "D", "12.50 Dr.", "17.50 Dr."},
        {12.125, "D", "12.125 Dr.", "17.13 Dr."},
        {5.0, "C", "5.00 Cr.", "0.00 Cr."},     // a zero balance is credit
        {QVariant(), "", "0.00 Cr.", "5.00 Dr."},  // no opening at all
        {7.0, "d", "7.00 Cr.", "2.00 Cr."},       // only an exact "D" is debit
    };
    ledger(1, "Payment", QDate(2024, 4, 2), kBkPartyB, "Party B", 5, "D");
    frmLogBook w;
    w.cboAccountName->setEditText("Party B");
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 6, 1)));
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2024, 6, 30)));
    w.lv1->setFocus();
    ASSERT_TRUE(showActive(&w));
    QTest::mouseClick(w.cmdHandyLedger, Qt::LeftButton);
    for (const Case& c : cases) {
        hltOpening(kBkPartyB, c.opBal, c.dc);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(hltStr(w.txtOpBal3->text()), c.opening) << c.opening;
        EXPECT_EQ(rowCount(w.lv3), 0);
        EXPECT_EQ(hltStr(w.txtTotalDr3->text()), "0") << c.opening;
        EXPECT_EQ(hltStr(w.txtTotalCr3->text()), "0") << c.opening;
        EXPECT_EQ(hltStr(w.txtBalance3->text()), c.balance) << c.opening;
    }
    EXPECT_TRUE(msg->records().empty()) << hltStr(msg->lastText());
}

// The totals add the rows' amounts on each side, exactly.
TEST_F(HandyLedgerTest, TotalsOfTheRows) {
    EXPECT_EQ(hltStr(handyLedgerTotals({}).debitText()), "0");
    auto row = [](bool debit, qint64 paise) {
        HandyLedgerRow r;
        r.debit = debit;
        r.amount = Amount::fromPaise(paise);
        return r;
    };
    const HandyLedgerTotals t = handyLedgerTotals({row(true, 10), row(true, 20), row(false, 150000)});
    EXPECT_EQ(hltStr(t.debitText()), "0.30");
    EXPECT_EQ(hltStr(t.creditText()), "1500.00");
}

// An account name holding an apostrophe is plain text; a name that names no account loads
// nothing, says so, and leaves no former account's rows on screen.
TEST_F(HandyLedgerTest, ApostropheAndUnknownAccount) {
    ledger(1, "Receipt", QDate(2024, 7, 1), kBkONeil, "O'Neil Traders", 40, "C");
    ledger(2, "Sale", QDate(2024, 7, 1), kBkPartyA, "Party A", 60, "D");
    frmLogBook w;
    w.cboAccountName->setEditText("O'Neil Traders");
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 4, 1)));
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2025, 3, 31)));
    w.lv1->setFocus();
    ASSERT_TRUE(showActive(&w));
    QTest::mouseClick(w.cmdHandyLedger, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << hltStr(msg->lastText());
    ASSERT_EQ(rowCount(w.lv3), 1);
    EXPECT_EQ(cells(w.lv3, 0), (QStringList{"01-07-2024", "Receipt", "", "40.00", "40.00 Cr."}));

    w.cboAccountName->setEditText("O'Neil%");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("O'Neil%")) << hltStr(msg->lastText());
    EXPECT_EQ(rowCount(w.lv3), 0);
    EXPECT_TRUE(w.txtBalance3->text().isEmpty());
    EXPECT_TRUE(w.txtAccountID->text().isEmpty());
}
