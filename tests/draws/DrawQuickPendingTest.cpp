// The quick receipt's pending list of a member who holds two draw numbers: each row names its
// draw, a month's due by its month ("4/1") and the winner's row as such ("4/Winner").
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "entries/QuickWindowTestUtil.h"
#include "platform/Clock.h"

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
    // A draw receipt of the member with the shares given by draw number, as typed by hand.
    static void drawReceipt(const QString& member, qint64 id, const QMap<double, double>& byNumber) {
        DrawReceiptInput in;
        in.date = QDate(2024, 6, 10);
        in.vchNoText = QString::number(nextKey(Db::get(QString::fromUtf8(CompanyDb)), "Voucher", "VoucherID"));
        in.memberName = member;
        in.cashName = "Cash";
        in.shares = activeDrawsOf(id);
        for (DrawShare& sh : in.shares) {
            sh.share = Amount::fromStored(byNumber.value(sh.drawNo));
            in.amount += sh.share;
        }
        in.spreadMemberId = id;
        in.spreadFor = in.amount;
        saveDrawReceipt(in);
    }
    // The quick receipt's own set-off rows, "EMI No.:amount".
    static QStringList quickSetOffs() {
        QStringList out;
        for (const QVariantMap& r :
             rows(QString::fromUtf8(CompanyDb),
                  "SELECT CAST(i.DrawNo AS INTEGER) AS n, i.RefNo, a.RefAmount FROM Ref a JOIN Ref i ON i.RefID = a.RefID "
                  "AND i.Method = 'New Ref' WHERE a.Method = 'Adjustment' AND a.TransactionType = 'Quick Receipt' "
                  "ORDER BY a.rowid"))
            out << QString("%1/%2:%3").arg(r["n"].toString(), r["RefNo"].toString(), format00(r["RefAmount"].toDouble()));
        return out;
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


// A draw number paid ahead takes no share of a quick receipt: Ravi owes 2,000 on 101 and is
// 998.32 ahead on 102, his receipt of 600 goes on 101 alone; Sita, 0.01 ahead on 103, is given a
// receipt of 1,000 as Gita, who owes exactly nothing, is: nothing is set off, nothing refused.
TEST_F(DrawQuickPendingTest, ANumberPaidAheadTakesNoShareOfAQuickReceipt) {
    account(3005, "Gita Rao", 99, "CUSTOMERS");
    membership(qwRavi, 101, 1000);
    membership(qwRavi, 102, 500.56);
    membership(qwSita, 103, 500);
    membership(3005, 104, 500);
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    postDrawMonth(DrawMonthPost{2, QDate(2024, 6, 1), {}});
    drawReceipt("Ravi Kumar", qwRavi, {{101, 0}, {102, 1999.44}});
    drawReceipt("Sita Devi", qwSita, {{103, 1000.01}});
    drawReceipt("Gita Rao", 3005, {{104, 1000}});

    open("Quick Receipt");
    type(win->txtAccountName, "Ravi Kumar");
    press(win->txtAccountName, Qt::Key_Return);
    enter(win->txtAmount, "600");
    ASSERT_TRUE(win->fraRef->isVisible());
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEmi), (QStringList{"101/1", "101/2"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), (QStringList{"600.00", "0.00"}));
    msg->clear();
    win->cmdContinue->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    win->txtVchNo->setText("1");
    win->cmdSave->click();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(quickSetOffs(), QStringList{"101/1:600.00"});

    int no = 2;
    for (const char* member : {"Sita Devi", "Gita Rao"}) {
        SCOPED_TRACE(member);
        type(win->txtAccountName, member);
        press(win->txtAccountName, Qt::Key_Return);
        enter(win->txtAmount, "1000");
        EXPECT_FALSE(win->fraRef->isVisible());
        EXPECT_EQ(win->LvRefRows->rowCount(), 0);
        win->txtVchNo->setText(QString::number(no++));
        msg->clear();
        win->cmdSave->click();
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        EXPECT_EQ(quickSetOffs(), QStringList{"101/1:600.00"});
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'"), 3);
}

// The items carried into a new year all stand under VoucherID 0: a receipt without a case number
// still pays them case by case in the order the cases were made, then by instalment, as in the
// closed year, never by instalment number across cases nor by due date. Ravi's case 1 (12 x 1,000,
// #1 to #3 received), his newer case 2 (3 x 1,000) and the draw due of 01-03-2025 posted after
// both: 2,000 pays case 1's #4 and #5. In the year after, the cases of both earlier years keep
// that order, the second year's own case 3 after them whatever its voucher key there.
TEST_F(DrawQuickPendingTest, CarriedItemsArePaidCaseByCaseAfterTheYearChange) {
    const qint64 first = loanCase("1", qwRavi, QVector<double>(12, 1000));
    for (int n = 1; n <= 3; ++n)
        insertRow(QString::fromUtf8(CompanyDb), "Ref",
                  {{"RefID", value("SELECT RefID FROM Ref WHERE VoucherID = ? AND RefNo = ?", {first, n})}, {"RefNo", n},
                   {"VoucherID", 900 + n}, {"Method", "Adjustment"}, {"RefAmount", 1000}, {"DC", "C"},
                   {"AccountID", qwRavi}, {"TransactionType", "Quick Receipt"}, {"EntryDate", "2024-06-01"}});
    loanCase("2", qwRavi, {1000, 1000, 1000});
    membership(qwRavi, 4, 200);
    postDrawMonth(DrawMonthPost{1, QDate(2025, 3, 1), {}});
    changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    setClockToday(QDate(2025, 4, 20));

    const auto listFor = [this](const QString& amount) {
        open("Quick Receipt");
        type(win->txtAccountName, "Ravi Kumar");
        press(win->txtAccountName, Qt::Key_Return);
        enter(win->txtAmount, amount);
        EXPECT_TRUE(win->fraRef->isVisible());
        return QStringList{cells(win->LvRefRows, frmQuickPayment::RefColEmi).join(' '),
                           cells(win->LvRefRows, frmQuickPayment::RefColAdj).join(' ')};
    };
    EXPECT_EQ(listFor("2000"), (QStringList{"4 5 6 7 8 9 10 11 12 1 2 3 4/1",
                                            "1000.00 1000.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"}));
    msg->clear();
    win->cmdContinue->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    win->cmdSave->click();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    QStringList paid;
    for (const QVariantMap& r : rows(QString::fromUtf8(CompanyDb),
                                     "SELECT i.OT1, i.RefNo, a.RefAmount FROM Ref a JOIN Ref i ON i.RefID = a.RefID AND "
                                     "i.Method = 'New Ref' WHERE a.Method = 'Adjustment' AND a.TransactionType = 'Quick "
                                     "Receipt' AND a.VoucherID <> 0 AND i.VoucherID = 0 ORDER BY a.rowid"))
        paid << QString("case %1 #%2 %3").arg(r["OT1"].toString(), r["RefNo"].toString(), format00(r["RefAmount"].toDouble()));
    EXPECT_EQ(paid, (QStringList{"case 1 #4 1000.00", "case 1 #5 1000.00"}));
    delete win.data();

    // The second year's own case, then the year after.
    loanCase("3", qwRavi, {1000});
    changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    setClockToday(QDate(2026, 4, 20));
    EXPECT_EQ(listFor("1200"), (QStringList{"6 7 8 9 10 11 12 1 2 3 4/1 1",
                                            "1000.00 200.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"}));
}

}  // namespace
}  // namespace hv::test
