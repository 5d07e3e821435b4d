/*
 * Checks account balances worked out from an opening figure plus ledger lines, for a given day,
 * for one book or for all of them. Each test starts from the same three accounts and eight lines,
 * and several add or change lines before asking again. The functions differ in which opening they
 * take, which lines they count and whether the day itself is included, and the expected figures
 * are chosen to tell these rules apart. Two of them also write the result to the account's
 * Amount1, which is compared with a sum taken directly from the lines. Failures are expected as
 * empty results together with a message box.
 */
#include "masters/Balances.h"
#include "AccountTestUtil.h"

#include <gtest/gtest.h>
#include <optional>

using namespace hv;
using namespace hv::test;

namespace {

class BalanceTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // Amount1 starts at 7, a figure no sum here gives, so a test can tell whether the cached
        // balance was rewritten. MyOpBal1 differs from OpBal1 to show which opening a book uses.
        insertRow(CompanyDb, "Account",
                  {{"AccountID", 1001}, {"AccountName", "Ravi"}, {"AccountsGroupID", 99}, {"OpBal", 100}, {"DC", "D"},
                   {"OpBal1", 100}, {"MyOpBal1", 50}, {"Amount1", 7}});
        // opening 40 credit, while OpBal1 disagrees
        insertRow(CompanyDb, "Account",
                  {{"AccountID", 1002}, {"AccountName", "Sunil"}, {"AccountsGroupID", 99}, {"OpBal", 40}, {"DC", "C"},
                   {"OpBal1", 999}});
        // OpBal1 is left unset and there are no lines, so GetOpeningBalance gives 0; the OpBal of
        // 10 shows up only in MasterBalancesAsOn.
        insertRow(CompanyDb, "Account", {{"AccountID", 1003}, {"AccountName", "Empty Side"}, {"OpBal", 10}, {"DC", ""}});
        // The last argument is the book flag ON5: 0 or empty puts a line in the main book, 1 in
        // the second. For 1001 the main book therefore sums to 200 - 50 + 0.1 + 0.2 = 250 - 99.7 +
        // 99.7 - 49.7 + 0 = 150.3 and the second to 30 - 1000 = -970.
        ledgerLine(1, 1001, "Ravi", "2024-04-10", 200, 0);
        ledgerLine(2, 1001, "Ravi", "2024-04-15", -50, QVariant());
        ledgerLine(3, 1001, "Ravi", "2024-04-15", 30, 1);
        ledgerLine(4, 1001, "Ravi", "2024-04-20", 0.1, 0);
        ledgerLine(5, 1001, "Ravi", "2024-04-20", 0.2, 0);
        ledgerLine(6, 1001, "Ravi", "2024-04-25", -1000, 1);
        ledgerLine(7, 1002, "Sunil", "2024-04-12", 15, 0);
        ledgerLine(8, 1002, "Sunil", "2024-04-30", 5, 0);
    }
};

struct BalanceCase {
    const char* routine;  // "AsOn" or "Opening"
    qint64 account;
    Book book;  // not used by "AsOn"
    QDate date;
    std::optional<double> expected;
};

// For 1001 the opening on 16 April is 100 + 200 - 50 = 250 in the main book, 50 + 30 = 80 in the
// second and 100 + 200 - 50 + 30 = 280 in the full one. On 26 April the main figure is still
// 250.3, because the -1000 of the day before belongs to the second book.
TEST_F(BalanceTest, BalancesByBookAndDate) {
    const BalanceCase cases[] = {
        // every row up to and including the date, whatever the book
        {"AsOn", 1001, Book::Main, QDate(2024, 4, 9), 100},
        {"AsOn", 1001, Book::Main, QDate(2024, 4, 14), 300},
        {"AsOn", 1001, Book::Main, QDate(2024, 4, 15), 280},  // both rows of the day, second book included
        {"AsOn", 1001, Book::Full, QDate(2024, 4, 20), 280.3},
        {"AsOn", 1001, Book::Second, QDate(2024, 4, 30), -719.7},
        {"AsOn", 0, Book::Main, QDate(2024, 4, 30), std::nullopt},
        {"AsOn", 4711, Book::Main, QDate(2024, 4, 30), std::nullopt},
        // main book: ON5 0 or empty, strictly before the date
        {"Opening", 1001, Book::Main, QDate(2024, 4, 15), 300},
        {"Opening", 1001, Book::Main, QDate(2024, 4, 16), 250},
        {"Opening", 1001, Book::Main, QDate(2024, 4, 21), 250.3},
        {"Opening", 1001, Book::Main, QDate(2024, 4, 26), 250.3},
        // second book: MyOpBal1 and ON5 = 1
        {"Opening", 1001, Book::Second, QDate(2024, 4, 15), 50},
        {"Opening", 1001, Book::Second, QDate(2024, 4, 16), 80},
        {"Opening", 1001, Book::Second, QDate(2024, 4, 26), -920},
        // full book: OpBal1 and every row
        {"Opening", 1001, Book::Full, QDate(2024, 4, 15), 300},
        {"Opening", 1001, Book::Full, QDate(2024, 4, 16), 280},
        {"Opening", 1001, Book::Full, QDate(2024, 4, 26), -719.7},
        // no account of that key
        {"Opening", 0, Book::Main, QDate(2024, 4, 26), std::nullopt},
        {"Opening", 4711, Book::Main, QDate(2024, 4, 26), std::nullopt},
        // an account without lines: its opening alone
        {"Opening", 1003, Book::Main, QDate(2024, 4, 26), 0},
    };
    for (const BalanceCase& c : cases) {
        // The names are wrapped because comparing two plain char pointers would compare addresses
        // and not text.
        const std::optional<Amount> got = QLatin1String(c.routine) == QLatin1String("AsOn")
                                              ? GetBalanceAsOn(c.account, c.date)
                                              : GetOpeningBalance(c.account, c.book, c.date);
        const QString what =
            QStringLiteral("%1 %2 book %3 %4").arg(c.routine).arg(c.account).arg(int(c.book)).arg(c.date.toString());
        // Must come before the values are compared: once both sides agree on being present, a
        // value in got means that expected can be read too.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << what.toStdString();
        if (got) {
            EXPECT_EQ(*got, Amount::fromStored(*c.expected)) << what.toStdString();
        }
    }
    // An unknown account is an ordinary empty result, not an error, so no box may appear.
    EXPECT_TRUE(msg->records().empty());
}

// The opening stops before the day and GetBalanceAsOn includes it, so the day's own lines are the
// whole difference: on 15 April 300 + (-50 + 30) = 280. The full book is needed because
// GetBalanceAsOn counts lines of every book.
TEST_F(BalanceTest, OpeningOfADayPlusItsRowsIsItsClosing) {
    for (const QDate d : {QDate(2024, 4, 15), QDate(2024, 4, 20)}) {
        const Amount day = Amount::fromStored(
            value("SELECT SUM(Amount1) FROM Ledger WHERE AccountID=1001 AND EntryDate=?", {isoDate(d)}));
        EXPECT_EQ(*GetOpeningBalance(1001, Book::Full, d) + day, *GetBalanceAsOn(1001, d));
    }
}

// In doubles 0.1 + 0.2 is slightly more than 0.3, so these exact comparisons fail if a raw sum is
// returned or stored. That is why EXPECT_EQ is used here and not EXPECT_DOUBLE_EQ.
TEST_F(BalanceTest, SmallSumsComeBackWithoutNoise) {
    insertRow(CompanyDb, "Account", {{"AccountID", 1004}, {"AccountName", "Paise"}, {"OpBal1", 0}});
    ledgerLine(9, 1004, "Paise", "2024-05-01", 0.1);
    ledgerLine(10, 1004, "Paise", "2024-05-01", 0.2);
    EXPECT_EQ(*GetBalanceAsOn(1004, QDate(2024, 5, 1)), Amount::fromPaise(30));
    ASSERT_TRUE(UpdateMasterBalance(1004));
    EXPECT_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=1004").toDouble(), 0.3);
    EXPECT_EQ(round15(0.1 + 0.2), 0.3);
}

TEST_F(BalanceTest, UpdateMasterBalanceTakesOpBal1AndTheMainBookOverAllDates) {
    ASSERT_TRUE(UpdateMasterBalance(1001));
    EXPECT_DOUBLE_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=1001").toDouble(), 250.3);
    ASSERT_TRUE(UpdateMasterBalance(1002));
    // The two openings of 1002 disagree on purpose: 999 + 15 + 5 = 1019 proves that OpBal1 is
    // used, where OpBal with its side would give -20.
    EXPECT_DOUBLE_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=1002").toDouble(), 999 + 20);
    // a key that matches nothing writes nothing
    ASSERT_TRUE(UpdateMasterBalance(0));
    ASSERT_TRUE(UpdateMasterBalance(4711));
    EXPECT_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=1003").isNull(), true);
}

// The cached balance after any change to an account's lines equals the balance counted from the
// lines themselves, however the lines were written, moved or set aside.
TEST_F(BalanceTest, RefreshedBalanceFollowsEveryChangeOfTheLines) {
    // The reference figure, summed afresh from the tables without the functions under test.
    // COALESCE turns the NULL sum of an account without lines into 0.
    const auto counted = [this](qint64 id) {
        return round15(value(QString("SELECT COALESCE(OpBal1,0) FROM Account WHERE AccountID=%1").arg(id)).toDouble() +
                       value(QString("SELECT COALESCE(SUM(Amount1),0) FROM Ledger WHERE AccountID=%1 AND "
                                     "(ON5=0 OR ON5 IS NULL)").arg(id)).toDouble());
    };
    // Refreshes first and then reads the stored column, so the comparison covers what was written
    // to the account.
    const auto cached = [this](qint64 id) {
        RefreshMasterBalance(id);
        return value(QString("SELECT Amount1 FROM Account WHERE AccountID=%1").arg(id)).toDouble();
    };
    struct Step {
        const char* what;
        const char* sql;  // empty: a refresh only
    };
    // The steps build on each other and their order matters: voucher 20 is added early and deleted
    // later. For 1001 the balance starts at 250.3, becomes 262.64 with the new line, stays there
    // for the second book's 99, and ends at 584.95. Clearing LedgerPaise last must not change that
    // figure.
    const Step steps[] = {
        {"first refresh counts the lines", ""},
        {"a new line", "INSERT INTO Ledger (VoucherID, AccountID, Amount1, ON5) VALUES (20, 1001, 12.34, 0)"},
        {"a line of the second book", "INSERT INTO Ledger (VoucherID, AccountID, Amount1, ON5) VALUES (21, 1001, 99, 1)"},
        {"a line without ON5", "INSERT INTO Ledger (VoucherID, AccountID, Amount1) VALUES (22, 1001, -0.05)"},
        {"an amount changed", "UPDATE Ledger SET Amount1 = 500 WHERE VoucherID = 1"},
        {"a line set aside", "UPDATE Ledger SET ON5 = 1 WHERE VoucherID = 2"},
        {"a line taken back", "UPDATE Ledger SET ON5 = 0 WHERE VoucherID = 3"},
        {"a line moved to another account", "UPDATE Ledger SET AccountID = 1002 WHERE VoucherID = 4"},
        {"a line moved here", "UPDATE Ledger SET AccountID = 1001 WHERE VoucherID = 7"},
        {"lines deleted", "DELETE FROM Ledger WHERE VoucherID IN (5, 20)"},
        {"the opening changed", "UPDATE Account SET OpBal1 = 40 WHERE AccountID = 1001"},
        {"the sum forgotten", "UPDATE Account SET LedgerPaise = NULL WHERE AccountID IN (1001, 1002)"},
    };
    for (const Step& st : steps) {
        if (*st.sql)
            exec(CompanyDb, QString::fromUtf8(st.sql));
        // Both accounts are checked after each step because moving a line changes two balances:
        // voucher 4 takes 0.1 from 1001 and gives it to 1002.
        for (qint64 id : {1001, 1002})
            EXPECT_DOUBLE_EQ(cached(id), counted(id)) << st.what << ", account " << id;
    }
}

TEST_F(BalanceTest, MasterBalancesAsOnSignOpBalByDcForEveryAccount) {
    // Read before the first call, so the comparison at the end shows that working out balances for
    // a day writes nothing to the account.
    const QVariant cachedBefore = value("SELECT Amount1 FROM Account WHERE AccountID=1001");
    std::optional<QHash<qint64, double>> b = MasterBalancesAsOn(QDate(2024, 4, 15));
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->value(1001), 250);  // 100 + 200 - 50
    // Here the opening is OpBal signed by DC, so 40 on side C counts as -40 and the 999 in OpBal1
    // plays no part, unlike in UpdateMasterBalance.
    EXPECT_DOUBLE_EQ(b->value(1002), 15 - 40);
    EXPECT_DOUBLE_EQ(b->value(1003), -10);  // empty side: credit
    EXPECT_DOUBLE_EQ(b->value(1), 0);
    b = MasterBalancesAsOn(QDate(2024, 4, 30));
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->value(1002), 20 - 40);
    // The cached balance is left as it was.
    EXPECT_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=1001"), cachedBefore);
}

// The balances as on a day follow the day back and forth, and lines written between two runs.
TEST_F(BalanceTest, MasterBalancesAsOnFollowTheDayAndNewLines) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The 0.0 keeps
    // a failed call from reading an empty result.
    const auto balance = [](const QDate& day, int id) {
        const std::optional<QHash<qint64, double>> b = MasterBalancesAsOn(day);
        EXPECT_TRUE(b);
        return b ? b->value(id) : 0.0;
    };
    EXPECT_DOUBLE_EQ(balance(QDate(2024, 4, 30), 1001), 250.3);
    // Going back before the first line must leave the openings alone, and returning to 30 April
    // must count each line once again.
    EXPECT_DOUBLE_EQ(balance(QDate(2024, 4, 9), 1001), 100);
    EXPECT_DOUBLE_EQ(balance(QDate(2024, 4, 9), 1002), -40);
    EXPECT_DOUBLE_EQ(balance(QDate(2024, 4, 30), 1001), 250.3);
    // Dated before a day already asked for, this line must still enter the next result: 15 + 5 -
    // 2.5 - 40 = -22.5 on 30 April. The 1000 of 2 May appears only in the call for 31 May, giving
    // 977.5.
    ledgerLine(9, 1002, "Sunil", "2024-04-11", -2.5, QVariant());
    ledgerLine(10, 1002, "Sunil", "2024-05-02", 1000, 0);  // after the day
    EXPECT_DOUBLE_EQ(balance(QDate(2024, 4, 30), 1002), 15 + 5 - 2.5 - 40);
    EXPECT_DOUBLE_EQ(balance(QDate(2024, 5, 31), 1002), 1015 + 5 - 2.5 - 40);
}

TEST_F(BalanceTest, BookConditions) {
    // The NULL test is needed because in SQL NULL = 0 is not true; without it a line with an empty
    // ON5, such as the -50 of voucher 2, would drop out of the main book.
    EXPECT_EQ(bookCondition(Book::Main, "L"), "(L.ON5=0 OR L.ON5 IS NULL)");
    EXPECT_EQ(bookCondition(Book::Second, "L"), "(L.ON5=1)");
    EXPECT_TRUE(bookCondition(Book::Full).isEmpty());
    EXPECT_EQ(*GetOpeningBalance(1001, Book::Second, QDate(2024, 4, 16)), Amount::fromPaise(8000));
}

TEST_F(BalanceTest, DatabaseErrorShowsTheErrorBox) {
    // Only Ledger is dropped, so both calls fail while Account can still be read for the last
    // check. Each failed call shows one box, hence two records.
    exec(CompanyDb, "DROP TABLE Ledger");
    EXPECT_FALSE(GetBalanceAsOn(1001, QDate(2024, 4, 30)).has_value());
    EXPECT_FALSE(MasterBalancesAsOn(QDate(2024, 4, 30)).has_value());
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_TRUE(msg->records().front().text.startsWith("Error "));
    EXPECT_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=1001").toDouble(), 7);  // nothing changed
}

}  // namespace
