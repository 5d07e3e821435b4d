// The quick receipt's pending list of a member who holds two draw numbers: each row names its
// draw, a month's due by its month ("4/1") and the winner's row as such ("4/Winner").
#include "draws/DrawBooks.h"
#include "entries/QuickWindowTestUtil.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class DrawQuickPendingTest : public QuickWindowTest {
protected:
    static qint64 membership(qint64 account, double drawNo, double monthly) {
        const QString db = QString::fromUtf8(CompanyDb);
        const qint64 refId = lowerKey(Db::get(db), "Ref1", "RefID");
        insertRow(db, "Ref1",
                  {{"RefID", refId}, {"RefNo", drawNo}, {"VchNo", drawNo}, {"VoucherID", 0},
                   {"TransactionType", "Account"}, {"Method", "New Ref"}, {"AccountID", account},
                   {"AccountName", value("SELECT AccountName FROM Account WHERE AccountID = ?", {account})},
                   {"DrawNo", drawNo}, {"DrawName", "Gold"}, {"RefAmount", monthly}, {"SubType", "Active"}});
        return refId;
    }
};

TEST_F(DrawQuickPendingTest, EachRowNamesItsDrawAndTheWinnerRowIsNamedSo) {
    const qint64 four = membership(qwRavi, 4, 1000);
    membership(qwRavi, 5, 500);
    membership(qwSita, 6, 700);
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    postDrawMonth(DrawMonthPost{2, QDate(2024, 6, 1), {}});
    WinnerEntryInput winner;
    winner.date = QDate(2024, 6, 20);
    winner.vchNoText = "1";
    winner.memberName = "Ravi Kumar";
    winner.membershipId = four;
    winner.postAmount = Amount::fromStored(250);
    winner.drawAmount = Amount::fromStored(20000);
    saveWinnerEntry(winner);

    open("Quick Receipt");
    type(win->txtAccountName, "Ravi Kumar");
    press(win->txtAccountName, Qt::Key_Return);
    enter(win->txtAmount, "1200");
    ASSERT_TRUE(win->fraRef->isVisible());
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEmi), (QStringList{"4/1", "5/1", "4/2", "5/2", "4/Winner"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEntry),
              (QStringList{"Journal", "Journal", "Journal", "Journal", "Winner Entry"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending),
              (QStringList{"1000.00", "500.00", "1000.00", "500.00", "250.00"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), (QStringList{"1000.00", "200.00", "0.00", "0.00", "0.00"}));
    // The hidden number the save writes stays the month's (or the winner entry's) own.
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColNo), (QStringList{"1", "1", "2", "2", "1"}));
}

// A draw due has no due date of its own: its Date is the day the month was posted.
TEST_F(DrawQuickPendingTest, ADrawDueIsDatedTheDayItWasPosted) {
    membership(qwRavi, 4, 1000);
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    postDrawMonth(DrawMonthPost{2, QDate(2024, 6, 3), {}});
    open("Quick Receipt");
    type(win->txtAccountName, "Ravi Kumar");
    press(win->txtAccountName, Qt::Key_Return);
    enter(win->txtAmount, "1200");
    ASSERT_TRUE(win->fraRef->isVisible());
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEmi), (QStringList{"4/1", "4/2"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColDate), (QStringList{"01-05-2024", "03-06-2024"}));
}

}  // namespace
}  // namespace hv::test
