// The month's dues, the winner entry and the blank draw numbers, on a company's rows.
#include "draws/DrawBooks.h"
#include "draws/DrawsFixture.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"

namespace hv::test {
namespace {

// Posts months and winners into a test company's tables and reads Voucher, Ledger, Ref and Ref1
// back with SQL to see what was stored. Memberships are rows of Ref1; a posting adds one Voucher
// with its Ledger lines and Ref rows, tied together by VoucherID. A save hands back that key, and
// changing or deleting a posting needs a stamp read from it after its last save. Refusals arrive
// as PostingRefused, and the tests then count rows or read them again to show that the tables were
// left as they were.
class DrawBooksTest : public DrawsFixture {
protected:
    // An empty stamp posts a new month; a stamp of an existing voucher reposts that voucher under
    // the same key, with the month and date given here.
    qint64 post(double month, const QDate& date = QDate(2024, 5, 1), const VoucherStamp& loaded = {}) {
        return postDrawMonth(DrawMonthPost{month, date, loaded});
    }
    // The stamp stands for the voucher as it is at this moment, so it has to be taken again after
    // every repost.
    VoucherStamp stamp(qint64 id) { return VoucherPosting::stampOf(id); }
};

// Ravi's three active memberships give 200 + 200 + 500 = 900 in a single debit line, Sita's active
// one gives 300, and account 4 is credited with the 1200 of both. The closed number 21 adds
// nothing, which leaves four due rows.
TEST_F(DrawBooksTest, MonthPostsOneDueRowPerMembershipAndOneDebitLinePerMember) {
    addMembership(kDrRavi, 11, 200);
    addMembership(kDrRavi, 12, 200);
    addMembership(kDrRavi, 13, 500);
    addMembership(kDrSita, 20, 300);
    addMembership(kDrSita, 21, 300, "Close");
    const qint64 id = post(7);

    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {id}), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' AND DC = 'D' AND RefNo = 7 "
                    "AND VchNo = 7 AND SubType = 'Draw' AND OT2 = 'Entry' AND TransactionType = 'Journal' "
                    "AND DueDate IS NULL",
                    {id}),
              4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND DrawNo = 21", {id}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kDrRavi}), 1);
    EXPECT_DOUBLE_EQ(sum("SELECT Amount FROM Ledger WHERE VoucherID = ? AND AccountID = ? AND DC = 'D'", {id, kDrRavi}),
                     900);
    // Amount1 carries the sign of the side, a credit being negative, while Amount is stored
    // without a sign.
    EXPECT_DOUBLE_EQ(sum("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = 4 AND DC = 'C'", {id}), -1200);
    EXPECT_EQ(scalar(db(), "SELECT OM6 FROM Ledger WHERE VoucherID = ? AND AccountID = 4", {id}).toString(),
              "Draw No. 7");
    // Three lines in all: one for Ravi, one for Sita and one for the draw account.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND ON2 = 7 AND OT5 = 'Draw A/c'", {id}), 3);
    EXPECT_EQ(imbalance(id), 0);
    const QVariantMap v = firstRow(db(), "SELECT TransactionType, SubType, VchNo, EntryDate, UserID FROM Voucher "
                                         "WHERE VoucherID = ?",
                                   {id});
    EXPECT_EQ(v.value("SubType").toString(), "Draw");
    EXPECT_EQ(v.value("VchNo").toDouble(), 7);
    EXPECT_EQ(v.value("EntryDate").toString(), "2024-05-01");
    EXPECT_TRUE(v.value("UserID").isNull());
    // Each due row its own key.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RefID) FROM Ref WHERE VoucherID = ?", {id}), 4);
    EXPECT_EQ(drawMonthPostedText(7), "Draw No. 7 Post All Ledger");
}

// The posting keeps its statements' journals in memory and sets the connection back after it;
// inside a caller's transaction, where SQLite refuses the setting once a temporary table was used,
// the month is posted all the same.
TEST_F(DrawBooksTest, AMonthIsPostedWholeWhetherOrNotItsTemporariesCanBeKeptInMemory) {
    addMembership(kDrRavi, 11, 200);
    addMembership(kDrRavi, 12, 200);
    addMembership(kDrSita, 20, 300);
    // The setting is compared with what the connection had before, not with a fixed value, so the
    // test holds whatever the default is.
    const QVariant before = scalar(db(), "PRAGMA temp_store");
    const qint64 first = post(1);
    EXPECT_EQ(scalar(db(), "PRAGMA temp_store"), before);
    qint64 second = 0;
    {
        Transaction tx(db());
        // Creating the table opens the connection's temporary database, and dropping the table
        // does not close it again, so the post below meets the refused setting inside the open
        // transaction.
        exec(db(), "CREATE TEMP TABLE CallerScratch (x)");
        exec(db(), "DROP TABLE CallerScratch");
        // Posted within the caller's transaction, so it only lasts because of the commit that
        // follows.
        second = post(2);
        tx.commit();
    }
    EXPECT_EQ(scalar(db(), "PRAGMA temp_store"), before);
    // Both postings must be equal in content: three due rows, Ravi at 200 + 200 = 400, and 400 +
    // 300 = 700 credited to the draw account.
    for (const qint64 id : {first, second}) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {id}), 3) << id;
        EXPECT_DOUBLE_EQ(sum("SELECT Amount FROM Ledger WHERE VoucherID = ? AND AccountID = ? AND DC = 'D'", {id, kDrRavi}),
                         400)
            << id;
        EXPECT_DOUBLE_EQ(sum("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = 4", {id}), -700) << id;
        EXPECT_EQ(imbalance(id), 0) << id;
    }
}

TEST_F(DrawBooksTest, MonthNumberIsTheLeadingNumberAndZeroIsRefused) {
    struct Case {
        const char* typed;
        double month;
    };
    // Text after the number is dropped, so "5abc" gives 5, while a sign and a fraction are kept.
    // Text without a leading number gives 0, the same value as a typed "0", so one refusal covers
    // both.
    for (const Case& c : {Case{"5abc", 5}, Case{"-3", -3}, Case{"2.5", 2.5}, Case{"0", 0}, Case{"", 0}, Case{"abc", 0}})
        EXPECT_DOUBLE_EQ(drawMonthNumber(c.typed), c.month) << c.typed;

    // With an active membership present, the month number is the only reason left for the refusal.
    addMembership(kDrRavi, 11, 200);
    try {
        post(0);
        FAIL() << "month 0 was posted";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), "Enter Draw No.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 0);
}

// A month without an active membership has no dues: it is refused, and nothing is stored (no
// voucher of an empty line to the draw account); a repost of it keeps the posting as it was.
TEST_F(DrawBooksTest, WithoutActiveMembershipsNothingIsPosted) {
    // Expects the refusal and its exact text. ADD_FAILURE records a month that was posted after
    // all and lets the remaining checks run.
    const auto refused = [&](double month, const VoucherStamp& loaded = {}) {
        try {
            post(month, QDate(2024, 6, 1), loaded);
            ADD_FAILURE() << "month " << month << " was posted";
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), drawNoActiveMembershipText(month));
        }
    };
    refused(1);  // no membership at all
    const qint64 ravi = addMembership(kDrRavi, 11, 200, "Close");
    refused(1);  // only a closed one
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 0);
    EXPECT_TRUE(drawNoActiveMembershipText(1).contains("nothing was posted"));

    // The membership is opened just long enough to post month 1, then closed again, so that a
    // repost finds no one to charge.
    exec(db(), "UPDATE Ref1 SET SubType = 'Active' WHERE RefID = ?", {ravi});
    const qint64 id = post(1);
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?", {ravi});
    // The stamp is current, so the refusal comes from the missing memberships and not from a
    // change made meanwhile.
    refused(1, stamp(id));
    // A repost that removed the old rows and then stopped would show here: Ravi's due and the 200
    // on the draw account must both still be there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND AccountID = ?", {id, kDrRavi}), 1);
    EXPECT_DOUBLE_EQ(sum("SELECT Amount FROM Ledger WHERE VoucherID = ? AND AccountID = 4", {id}), 200);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
}

TEST_F(DrawBooksTest, AMonthIsPostedOnce) {
    addMembership(kDrRavi, 11, 200);
    post(5);
    try {
        // Another date does not make it another month; the number alone decides.
        post(5, QDate(2024, 6, 1));
        FAIL() << "month 5 was posted twice";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), drawMonthTakenText(5));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 1);
    // The proposal is one above the month posted, here 5 + 1.
    EXPECT_DOUBLE_EQ(proposeDrawMonthNo(), 6);
}

TEST_F(DrawBooksTest, RepostKeepsTheKeyDropsClosedMembershipsAndIssuesNewRefKeys) {
    addMembership(kDrRavi, 11, 200);
    const qint64 sita = addMembership(kDrSita, 20, 300);
    const qint64 id = post(3);
    // The keys are read before the repost, since afterwards the old rows can no longer be found.
    // There are two, one for each membership active at the first posting.
    const QVariantList before = [&] {
        QVariantList out;
        QSqlQuery q = exec(db(), "SELECT RefID FROM Ref WHERE VoucherID = ?", {id});
        while (q.next())
            out << q.value(0);
        return out;
    }();
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?", {sita});

    // Month, date and members all change at once, yet the voucher keeps its key, so whatever
    // refers to it by VoucherID stays valid.
    EXPECT_EQ(post(4, QDate(2024, 6, 2), stamp(id)), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {id}), 1);
    // Neither old key may return, not even for Ravi, whose due is written again as a new row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND RefID IN (?, ?)", {id, before.value(0),
                                                                                         before.value(1)}),
              0);
    EXPECT_DOUBLE_EQ(sum("SELECT Amount FROM Ledger WHERE VoucherID = ? AND AccountID = 4", {id}), 200);
    // With Sita closed only two lines remain, Ravi's debit and the draw account's credit, and both
    // carry the new month and date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND ON2 = 4 AND EntryDate = '2024-06-02'", {id}),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND RefNo = 4 AND EntryDate = '2024-06-02'", {id}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
}

TEST_F(DrawBooksTest, RepostOrDeleteOfAPostingChangedMeanwhileIsRefused) {
    addMembership(kDrRavi, 11, 200);
    const qint64 id = post(3);
    const VoucherStamp loaded = stamp(id);
    // The repost succeeds with this stamp, and by doing so makes the same stamp out of date for
    // the two calls below.
    post(3, QDate(2024, 5, 3), loaded);  // another window reposted it
    EXPECT_THROW(post(3, QDate(2024, 5, 4), loaded), PostingRefused);
    EXPECT_THROW(deleteDrawMonth(loaded), PostingRefused);
    // Two lines still dated 3 May show that neither refused call touched the posting: the repost
    // would have dated them 4 May and the delete would have removed them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND EntryDate = '2024-05-03'", {id}), 2);

    // A fresh stamp is accepted. The delete takes the voucher, its lines and its dues, but the
    // membership in Ref1 stays.
    deleteDrawMonth(stamp(id));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref1"), 1);
}

TEST_F(DrawBooksTest, ListShowsTheHigherMonthFirstWithinADate) {
    addMembership(kDrRavi, 11, 200);
    post(1, QDate(2024, 5, 1));
    post(2, QDate(2024, 5, 1));
    post(3, QDate(2024, 4, 20));
    QVector<double> months;
    for (const DrawMonthRow& r : drawMonthList())
        months << r.monthNo;
    // Dates run upwards and months downwards within a date: month 3 leads because 20 April is the
    // earliest day, then 2 comes before 1 on 1 May.
    EXPECT_EQ(months, (QVector<double>{3, 2, 1}));
}

TEST_F(DrawBooksTest, WinnerEntryClosesTheMembershipAndPostsTheMemberDebit) {
    const qint64 gold = addMembership(kDrRavi, 11, 200);
    addMembership(kDrRavi, 12, 200);
    // The name is typed in small letters on purpose of the check: it is matched without regard to
    // case, and the voucher stores the spelling of the account. Amounts are given in paise, so
    // 500000 is 5000.00.
    const qint64 id = saveWinnerEntry(WinnerEntryInput{QDate(2024, 6, 10), "3", "ravi kumar", gold,
                                                       Amount::fromPaise(500000), Amount::fromPaise(480000)});
    EXPECT_EQ(statusOf(gold), "Close");
    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(v.value("TransactionType").toString(), "Winner Entry");
    EXPECT_EQ(v.value("AccountID").toLongLong(), kDrRavi);
    EXPECT_EQ(v.value("AccountName").toString(), "Ravi Kumar");
    EXPECT_DOUBLE_EQ(v.value("TotalAmount").toDouble(), 5000);
    EXPECT_DOUBLE_EQ(v.value("ON5").toDouble(), 4800);
    // ON1 holds the draw number, which may be issued again, and ON2 the key of the membership
    // itself, which tells two holders of one number apart.
    EXPECT_DOUBLE_EQ(v.value("ON1").toDouble(), 11);
    EXPECT_EQ(v.value("ON2").toLongLong(), gold);
    EXPECT_EQ(v.value("OT1").toString(), "Gold");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND OM6 = 'Draw Winner No.3' AND "
                    "ShortNarration = 'Draw Winner No.3' AND OT4 = '3' AND OT5 = 'Draw A/c'",
                    {id}),
              2);
    // The member's line is a debit, so Amount1 is positive, and the other of the two lines
    // balances it.
    EXPECT_DOUBLE_EQ(sum("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kDrRavi}), 5000);
    EXPECT_EQ(imbalance(id), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' AND DC = 'D' AND "
                    "RefAmount = 5000 AND DrawNo = 11 AND RefNo = 3 AND AccountID = ?",
                    {id, kDrRavi}),
              1);
    EXPECT_DOUBLE_EQ(proposeWinnerNo(), 4);
    // The next month's dues leave the winner out.
    const qint64 month = postDrawMonth(DrawMonthPost{1, QDate(2024, 6, 11), {}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {month}), 1);
}

TEST_F(DrawBooksTest, WinnerEntryRefusalsWriteNothing) {
    const qint64 gold = addMembership(kDrRavi, 11, 200);
    const qint64 sitas = addMembership(kDrSita, 20, 300);
    struct Case {
        const char* name;
        qint64 membership;
        QString message;
        qint64 postPaise = 100;
    };
    // In order: no membership chosen, an unknown name, an unknown name with an apostrophe, which
    // must not upset the SQL, a membership of another member, and an amount of zero. Only the last
    // case sets postPaise; the others take the default of 100, so that zero is not what stops
    // them.
    for (const Case& c : {Case{"Ravi Kumar", 0, selectWinnerDrawText()},
                          Case{"Nobody", gold, winnerMemberUnknownText("Nobody")},
                          Case{"O'Brien", gold, winnerMemberUnknownText("O'Brien")},
                          Case{"Ravi Kumar", sitas, winnerDrawNotHeldText("20 - Gold", "Ravi Kumar")},
                          // Sita still draws: Ravi is no last winner to enter at 0.
                          Case{"Ravi Kumar", gold, winnerPostZeroText(), 0}}) {
        try {
            saveWinnerEntry(WinnerEntryInput{QDate(2024, 6, 10), "1", c.name, c.membership,
                                             Amount::fromPaise(c.postPaise), {}});
            ADD_FAILURE() << c.name;
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The refusals must come before any write: no voucher exists and neither membership was closed
    // along the way.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(statusOf(gold), "Active");
    EXPECT_EQ(statusOf(sitas), "Active");
}

TEST_F(DrawBooksTest, DeletingAWinnerReopensOnlyTheMembershipItClosed) {
    // Two memberships share number 11, so a delete that looked for its membership by draw number
    // would reopen this one too.
    const qint64 older = addMembership(kDrRavi, 11, 200, "Close");  // an earlier holder of number 11
    const qint64 gold = addMembership(kDrRavi, 11, 200);
    const qint64 id = saveWinnerEntry(WinnerEntryInput{QDate(2024, 6, 10), "1", "Ravi Kumar", gold, Amount::fromStored(200), {}});
    const QVector<WinnerRow> listed = winnerList();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].voucherId, id);
    EXPECT_EQ(listed[0].partyName, "Ravi Kumar");

    // Undoes both halves of the entry: the voucher with its rows goes, and the membership it had
    // closed is active again.
    deleteWinnerEntry(VoucherPosting::stampOf(id));
    EXPECT_EQ(statusOf(gold), "Active");
    EXPECT_EQ(statusOf(older), "Close");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 0);
    EXPECT_EQ(winnerDeletedText(), "Entry Deleted Sucessfully");
}

TEST_F(DrawBooksTest, MembershipsOfANameListEveryStatusByDrawNumber) {
    addMembership(kDrRavi, 12, 200, "Close", "Silver");
    addMembership(kDrRavi, 3, 200);
    addMembership(kDrSita, 1, 200);
    QStringList items;
    for (const DrawMembership& m : membershipsOfName("RAVI KUMAR"))
        items << m.itemText();
    // Numbers are ordered by value, since as text "12" would come before "3". The closed number 12
    // is listed as well.
    EXPECT_EQ(items, (QStringList{"3 - Gold", "12 - Silver"}));
    // Ravi appears once although he holds two memberships.
    EXPECT_EQ(drawMemberNames(), (QStringList{"Ravi Kumar", "Sita Devi"}));
}

TEST_F(DrawBooksTest, BlankNumbersAreThoseNoMembershipHolds) {
    addMembership(kDrRavi, 2, 100);
    addMembership(kDrRavi, 3, 100);
    addMembership(kDrSita, 5, 100, "Close");
    addMembership(kDrSita, 9, 100);
    addMembership(kDrSita, 40000, 100);
    struct Case {
        double from, to;
        QVector<qint64> blank;
    };
    // A closed membership still holds its number, so 5 is not blank. From 2.5 to 4 only 4 is left,
    // as 3 is held; a range within held numbers or one running backwards gives an empty list.
    for (const Case& c : {Case{1, 10, {1, 4, 6, 7, 8, 10}}, Case{2, 3, {}}, Case{4, 4, {4}}, Case{2.5, 4, {4}},
                          Case{39999, 40001, {39999, 40001}}, Case{10, 1, {}}})
        EXPECT_EQ(blankDrawNumbers(c.from, c.to), c.blank) << c.from << ".." << c.to;
    EXPECT_EQ(blankFoundText(6), "Find 6 Missing Draw No. ");
}

}  // namespace
}  // namespace hv::test
