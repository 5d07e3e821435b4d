#include "app/DataEvents.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>
#include <functional>
#include <ostream>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kA = 5001, kB = 5002, kC = 5003, kD = 5004;

class VoucherPostingTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            const char* groupName;
            double opBal1;
        };
        for (const Acc& a : {Acc{kA, "Rent", 30, "EXPENSES", 0}, Acc{kB, "Power", 30, "EXPENSES", 10},
                             Acc{kC, "Cash", 40, "CASH-IN-HAND", 1000}, Acc{kD, "Bank", 41, "BANK", 0}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id},
                       {"AccountName", a.name},
                       {"AccountsGroupID", a.group},
                       {"AccountsGroupName", a.groupName},
                       {"UnderGroupID", a.group + 100},
                       {"UnderGroupName", QString(a.groupName) + " PARENT"},
                       {"OpBal1", a.opBal1},
                       {"Amount1", a.opBal1}});
    }

    static VoucherHead head(qint64 id = 0, const QString& kind = "Journal") {
        VoucherHead h;
        h.voucherId = id;
        if (id != 0)
            h.loaded = VoucherPosting::stampOf(id);  // replaced as it stands now
        h.transactionType = kind;
        h.vchNo = 7;
        h.entryDate = QDate(2024, 4, 5);
        h.longNarration = "Rent April";
        h.userId = 3;
        h.userName = "ADMIN";
        return h;
    }
    static VoucherLine line(qint64 account, const QString& name, bool debit, double amount, const QString& narr = {}) {
        // A worked-out amount, of any size (a stored cell beyond 10^12 rupees would read as none).
        return VoucherLine{account, name, debit, Amount::fromPaise(toPaise(amount)), narr};
    }
    qint64 count(const QString& table, qint64 id) {
        return scalar(db(), QString("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(table), {id}).toLongLong();
    }
    qint64 total(const QString& table) {
        return scalar(db(), QString("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
    double cached(qint64 account) {
        return scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {account}).toDouble();
    }
    QVector<QVariantMap> ledger(qint64 id) {
        return rows(db(), "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {id});
    }
};

// Dr Rent, Dr Power, Cr Cash: the stored rows in the order of the lines.
TEST_F(VoucherPostingTest, BalancedJournalIsStoredLineByLine) {
    const qint64 id = VoucherPosting::save(head(), {line(kA, "Rent", true, 1000.004, "Paid"),
                                                    line(kB, "Power", true, 250.5), line(kC, "Cash", false, 1250.50)});
    EXPECT_EQ(id, 1);

    const QVariantMap h = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(h.value("TransactionType").toString(), "Journal");
    EXPECT_EQ(h.value("VchNo").toDouble(), 7);
    EXPECT_EQ(h.value("EntryDate").toString(), "2024-04-05");
    EXPECT_EQ(h.value("LongNarration").toString(), "Rent April");
    EXPECT_EQ(h.value("UserID").toLongLong(), 3);
    EXPECT_EQ(h.value("UserName").toString(), "ADMIN");
    EXPECT_TRUE(h.value("SubType").isNull());

    struct Expected {
        qint64 account;
        const char* name;
        double amount;
        const char* dc;
        double amount1;
        const char* narration;
        const char* ot5;
        int group;
    };
    const Expected expected[] = {
        {kA, "Rent", 1000.0, "D", 1000.0, "Paid, Rent April", "Power", 30},
        {kB, "Power", 250.5, "D", 250.5, "Rent April", "Rent", 30},
        {kC, "Cash", 1250.5, "C", -1250.5, "Rent April", "Rent", 40},
    };
    const QVector<QVariantMap> got = ledger(id);
    ASSERT_EQ(got.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = got.at(i);
        const Expected& e = expected[i];
        EXPECT_EQ(r.value("AccountID").toLongLong(), e.account);
        EXPECT_EQ(r.value("AccountName").toString(), e.name);
        EXPECT_EQ(r.value("TranType").toString(), "Journal");
        EXPECT_EQ(r.value("EntryDate").toString(), "2024-04-05");
        EXPECT_DOUBLE_EQ(r.value("Amount").toDouble(), e.amount);
        EXPECT_EQ(r.value("DC").toString(), e.dc);
        EXPECT_DOUBLE_EQ(r.value("Amount1").toDouble(), e.amount1);
        EXPECT_EQ(r.value("ShortNarration").toString(), e.narration);
        EXPECT_EQ(r.value("OM6").toString(), e.narration);
        EXPECT_EQ(r.value("OT5").toString(), e.ot5);
        EXPECT_EQ(r.value("AccountsGroupID").toInt(), e.group);
        EXPECT_EQ(r.value("UnderGroupID").toInt(), e.group + 100);
        EXPECT_EQ(r.value("UserName").toString(), "ADMIN");
        EXPECT_TRUE(r.value("ON5").isNull());
        EXPECT_TRUE(r.value("OT1").isNull());
    }
    // The cached balances of the three accounts follow the new rows.
    EXPECT_DOUBLE_EQ(cached(kA), 1000.0);
    EXPECT_DOUBLE_EQ(cached(kB), 260.5);
    EXPECT_DOUBLE_EQ(cached(kC), -250.5);
    EXPECT_DOUBLE_EQ(cached(kD), 0.0);
}

struct RefusalCase {
    const char* what;
    QVector<VoucherLine> lines;
    const char* message;
};

TEST_F(VoucherPostingTest, UnbalancedOrEmptyVoucherIsRefusedBeforeAnythingIsWritten) {
    const RefusalCase cases[] = {
        {"no lines", {}, "No Entry To Save"},
        {"debit only", {line(kA, "Rent", true, 100)}, "Debit & Credit Total Should be Equal"},
        {"a paisa apart",
         {line(kA, "Rent", true, 100.01), line(kC, "Cash", false, 100)},
         "Debit & Credit Total Should be Equal"},
        // the line naming a missing account is never reached: the check comes
        // first
        {"missing account, unbalanced",
         {line(9999, "Gone", true, 5), line(kC, "Cash", false, 4)},
         "Debit & Credit Total Should be Equal"},
        // beyond the amount bound the paise would be held at their range's end and look equal
        {"2e20 against 1e20",
         {line(kA, "Rent", true, 2e20), line(kC, "Cash", false, 1e20)},
         "The largest amount allowed is 99,99,99,999.99."},
        {"balanced beyond the bound",
         {line(kA, "Rent", true, 1e9), line(kC, "Cash", false, 1e9)},
         "The largest amount allowed is 99,99,99,999.99."},
        {"a negative line beyond the bound",
         {line(kA, "Rent", true, -1e20), line(kC, "Cash", false, -1e20)},
         "The largest amount allowed is 99,99,99,999.99."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            VoucherPosting::save(head(), c.lines);
            ADD_FAILURE() << "not refused";
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(total("Voucher"), 0);
        EXPECT_EQ(total("Ledger"), 0);
    }
}

// The general entry point refuses the same lines, before anything is written; the bound itself
// is an amount like any other.
TEST_F(VoucherPostingTest, PostRefusesALineBeyondTheAmountBound) {
    auto rowsOf = [](double debit, double credit) {
        PostingRows r;
        r.head.transactionType = "Journal";
        r.head.entryDate = QDate(2024, 4, 5);
        r.lines = {VoucherLine{kA, "Rent", true, Amount::fromPaise(toPaise(debit))},
                   VoucherLine{kC, "Cash", false, Amount::fromPaise(toPaise(credit))}};
        return r;
    };
    try {
        VoucherPosting::post(rowsOf(2e20, 1e20));
        ADD_FAILURE() << "not refused";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), "The largest amount allowed is 99,99,99,999.99.");
    }
    EXPECT_THROW(VoucherPosting::post(rowsOf(999999999.995, 999999999.995)), PostingRefused);
    EXPECT_EQ(total("Voucher"), 0);
    EXPECT_EQ(total("Ledger"), 0);

    const qint64 id = VoucherPosting::post(rowsOf(kMaxAmount, kMaxAmount));
    EXPECT_EQ(count("Ledger", id), 2);
    EXPECT_EQ(toPaise(cached(kA)), kMaxAmountPaise);
}

TEST_F(VoucherPostingTest, AmountsEqualOnPaiseAreBalanced) {
    // 0.1 + 0.2 against 0.3 differs as doubles, not in paise.
    EXPECT_NO_THROW(VoucherPosting::save(
        head(), {line(kA, "Rent", true, 0.1), line(kB, "Power", true, 0.2), line(kC, "Cash", false, 0.3)}));
    EXPECT_EQ(total("Ledger"), 3);
}

TEST_F(VoucherPostingTest, ReplaceLeavesExactlyTheNewLinesUnderTheSameKey) {
    const qint64 other = VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
    const qint64 id = VoucherPosting::save(head(), {line(kA, "Rent", true, 10), line(kB, "Power", true, 20),
                                                    line(kD, "Bank", true, 30), line(kC, "Cash", false, 60)});
    VoucherHead changed = head(id, "Payment");
    changed.vchNo = 12;
    changed.longNarration = "";
    EXPECT_EQ(VoucherPosting::save(changed, {line(kB, "Power", true, 40), line(kD, "Bank", false, 40)}), id);

    const QVector<QVariantMap> got = ledger(id);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got.at(0).value("AccountID").toLongLong(), kB);
    EXPECT_EQ(got.at(0).value("TranType").toString(), "Payment");
    EXPECT_EQ(got.at(1).value("Amount1").toDouble(), -40.0);
    EXPECT_EQ(count("Voucher", id), 1);
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID = ?", {id}).toDouble(), 12);
    EXPECT_EQ(count("Ledger", other), 2);
    // Rent and Cash left this voucher: their balances drop its old lines.
    EXPECT_DOUBLE_EQ(cached(kA), 5.0);
    EXPECT_DOUBLE_EQ(cached(kC), 995.0);
    EXPECT_DOUBLE_EQ(cached(kB), 50.0);
    EXPECT_DOUBLE_EQ(cached(kD), -40.0);
}

TEST_F(VoucherPostingTest, DeleteRemovesHeadAndLinesAndTheFreedKeyIsNeverGivenAgain) {
    const qint64 first = VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
    const qint64 second = VoucherPosting::save(head(), {line(kB, "Power", true, 8), line(kC, "Cash", false, 8)});
    ASSERT_EQ(second, first + 1);
    const VoucherStamp loaded = VoucherPosting::stampOf(second);

    VoucherPosting::remove(loaded);
    EXPECT_EQ(count("Voucher", second), 0);
    EXPECT_EQ(count("Ledger", second), 0);
    EXPECT_EQ(count("Ledger", first), 2);
    EXPECT_DOUBLE_EQ(cached(kB), 10.0);
    EXPECT_DOUBLE_EQ(cached(kC), 995.0);
    // A second delete of the same loaded voucher finds nothing to act on.
    EXPECT_THROW(VoucherPosting::remove(loaded), PostingRefused);

    // The top key was freed, but the next voucher takes a key never issued before.
    EXPECT_EQ(VoucherPosting::nextVoucherId(), second + 1);
    EXPECT_EQ(VoucherPosting::save(head(), {line(kA, "Rent", true, 1), line(kC, "Cash", false, 1)}), second + 1);
}

struct FailureCase {
    const char* what;
    const char* trigger;    // SQL run before the save, or nullptr
    qint64 missingAccount;  // a line naming an account not in Account, or 0
};

// A failure in the middle of a new voucher or of a replacement leaves the books
// as they were.
TEST_F(VoucherPostingTest, FailureInTheMiddleLeavesNothingWritten) {
    const FailureCase cases[] = {
        {"line names a missing account", nullptr, 9999},
        {"database refuses the third line",
         "CREATE TRIGGER refuseBank BEFORE INSERT ON Ledger WHEN NEW.AccountID = "
         "5004 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        exec(db(), "DROP TRIGGER IF EXISTS refuseBank");
        const qint64 id = VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
        const double cashBefore = cached(kC);
        if (c.trigger)
            exec(db(), c.trigger);
        const qint64 third = c.missingAccount ? c.missingAccount : kD;
        const QVector<VoucherLine> lines{line(kB, "Power", true, 30), line(kC, "Cash", false, 10),
                                         line(third, c.missingAccount ? "Third" : "Bank", false, 20)};

        EXPECT_THROW(VoucherPosting::save(head(), lines), DbError);
        EXPECT_THROW(VoucherPosting::save(head(id), lines), DbError);

        EXPECT_EQ(total("Voucher"), 1);
        const QVector<QVariantMap> kept = ledger(id);
        ASSERT_EQ(kept.size(), 2);
        EXPECT_EQ(kept.at(0).value("AccountID").toLongLong(), kA);
        EXPECT_DOUBLE_EQ(cached(kC), cashBefore);
        EXPECT_DOUBLE_EQ(cached(kB), 10.0);
        exec(db(), "DROP TRIGGER IF EXISTS refuseBank");
    }
}

// A line whose key now names another account (renamed, or the entry was typed in another
// company) is refused before anything is written; letter case and blanks around the name aside.
TEST_F(VoucherPostingTest, LineWhoseKeyNamesAnotherAccountIsRefused) {
    EXPECT_THROW(VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Bank", false, 5)}), PostingRefused);
    EXPECT_EQ(total("Voucher"), 0);
    EXPECT_EQ(total("Ledger"), 0);
    EXPECT_NO_THROW(VoucherPosting::save(head(), {line(kA, " rent ", true, 5), line(kC, "CASH", false, 5)}));
    EXPECT_EQ(total("Voucher"), 1);
}

// A voucher without narrations stores empty texts, which the registers' narration filter matches.
TEST_F(VoucherPostingTest, MissingNarrationsAreStoredAsEmptyText) {
    VoucherHead h = head();
    h.longNarration = QString();
    const qint64 id = VoucherPosting::save(h, {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = ? AND LongNarration = ''", {id}).toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND ShortNarration = '' AND OM6 = ''", {id})
                  .toInt(),
              2);
}

// A balance refresh that fails undoes the whole voucher and is reported once, by the caller that
// catches the exception: the writer itself shows no box.
TEST_F(VoucherPostingTest, FailedBalanceRefreshUndoesTheVoucherWithoutABoxOfItsOwn) {
    exec(db(), "CREATE TRIGGER refuseBalance BEFORE UPDATE OF Amount1 ON Account WHEN NEW.AccountID = 5003 "
               "BEGIN SELECT RAISE(ABORT, 'balance refused'); END");
    const double cashBefore = cached(kC);
    EXPECT_THROW(VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)}), DbError);
    EXPECT_EQ(total("Voucher"), 0);
    EXPECT_EQ(total("Ledger"), 0);
    EXPECT_DOUBLE_EQ(cached(kC), cashBefore);
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join('|').toStdString();
}

// Inside a caller's transaction the rows stand or fall with the caller's work.
TEST_F(VoucherPostingTest, JoinsTheCallersTransaction) {
    {
        Transaction outer(db());
        VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
        // no commit: the caller's work failed
    }
    EXPECT_EQ(total("Voucher"), 0);
    EXPECT_EQ(total("Ledger"), 0);
    EXPECT_DOUBLE_EQ(cached(kC), 1000.0);
}

// A line of 0.00 alone is no journal voucher (the save refuses it, nothing written); written by the
// general entry point, its journal line has no other side and its amount is a plain 0.
TEST_F(VoucherPostingTest, SingleLineOfZeroHasNoOtherSide) {
    EXPECT_THROW(VoucherPosting::save(head(), {line(kA, "Rent", false, 0)}), PostingRefused);
    EXPECT_EQ(total("Voucher"), 0);
    PostingRows rows;
    rows.head = head();
    rows.lines = journalLines(rows.head, {line(kA, "Rent", false, 0)});
    const qint64 id = VoucherPosting::post(rows);
    const QVector<QVariantMap> got = ledger(id);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).value("OT5").toString(), "");
    EXPECT_FALSE(std::signbit(got.at(0).value("Amount1").toDouble()));
}

}  // namespace

// A window acts only on the voucher it loaded: a replace or delete that finds the voucher deleted,
// saved again by another window, or of another kind is refused and writes nothing.
TEST_F(VoucherPostingTest, ReplaceOrDeleteOfAVoucherNoLongerStoredAsLoadedIsRefused) {
    struct StaleCase {
        const char* what;
        std::function<void(const VoucherStamp& loaded)> meanwhile;
        bool bumpKind;  // the window holds another kind than the stored one
    };
    const QVector<VoucherLine> original{line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)};
    const QVector<StaleCase> cases{
        {"deleted by another window", [](const VoucherStamp& l) { VoucherPosting::remove(l); }, false},
        {"saved again by another window",
         [&](const VoucherStamp& l) {
             VoucherHead h = head(l.voucherId);
             VoucherPosting::save(h, {line(kA, "Rent", true, 7), line(kC, "Cash", false, 7)});
         },
         false},
        {"loaded as another kind", [](const VoucherStamp&) {}, true},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = VoucherPosting::save(head(), original);
        VoucherStamp loaded = VoucherPosting::stampOf(id);
        ASSERT_EQ(loaded.voucherId, id);
        if (c.bumpKind)
            loaded.kind = "Quick Payment";
        c.meanwhile(loaded);
        const QVector<QVariantMap> before = ledger(id);
        const int vouchers = total("Voucher");

        VoucherHead stale = head();
        stale.voucherId = id;
        stale.loaded = loaded;
        try {
            VoucherPosting::save(stale, {line(kB, "Power", true, 9), line(kC, "Cash", false, 9)});
            ADD_FAILURE() << "a stale replace was written";
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), VoucherPosting::staleText());
        }
        EXPECT_THROW(VoucherPosting::remove(loaded), PostingRefused);
        EXPECT_EQ(ledger(id), before);
        EXPECT_EQ(total("Voucher"), vouchers);
    }
}

// A deleted top voucher's key is not handed to the next save, so a window still holding that key
// cannot replace or delete what was saved later (a case of many instalments, say).
TEST_F(VoucherPostingTest, AWindowHoldingADeletedKeyCannotReachTheVoucherSavedAfter) {
    const qint64 id = VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
    const VoucherStamp heldByWindow = VoucherPosting::stampOf(id);
    VoucherPosting::remove(VoucherPosting::stampOf(id));
    const qint64 later = VoucherPosting::save(head(0, "Receipt"), {line(kC, "Cash", true, 50), line(kB, "Power", false, 50)});
    EXPECT_NE(later, id);

    EXPECT_THROW(VoucherPosting::remove(heldByWindow), PostingRefused);
    VoucherHead stale = head();
    stale.voucherId = id;
    stale.loaded = heldByWindow;
    EXPECT_THROW(VoucherPosting::save(stale, {line(kA, "Rent", true, 1), line(kC, "Cash", false, 1)}), PostingRefused);
    EXPECT_EQ(count("Ledger", later), 2);
    EXPECT_EQ(count("Voucher", id), 0);

    // The mark is kept in the company file itself.
    EXPECT_EQ(issuedKeyMark(db(), "Voucher.VoucherID"), later);
}

// A replace must name what it loaded: a bare key is not enough.
TEST_F(VoucherPostingTest, ReplaceWithoutTheLoadedVoucherIsRefused) {
    const qint64 id = VoucherPosting::save(head(), {line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
    VoucherHead bare = head();
    bare.voucherId = id;
    EXPECT_THROW(VoucherPosting::save(bare, {line(kA, "Rent", true, 1), line(kC, "Cash", false, 1)}), PostingRefused);
    EXPECT_EQ(scalar(db(), "SELECT Amount FROM Ledger WHERE VoucherID = ? LIMIT 1", {id}).toDouble(), 5.0);
    // Every save writes a new stamp.
    const qint64 before = VoucherPosting::stampOf(id).stamp;
    VoucherPosting::save(head(id), {line(kA, "Rent", true, 2), line(kC, "Cash", false, 2)});
    EXPECT_GT(VoucherPosting::stampOf(id).stamp, before);
}

namespace {

// The general entry point refuses typed rows before anything is written: each refusal with its
// message (or the database failure of an account that does not exist), the books untouched.
TEST_F(VoucherPostingTest, PostRefusesTypedRowsAndWritesNothing) {
    const qint64 stored = VoucherPosting::save(head(), {line(kA, "Rent", true, 100), line(kC, "Cash", false, 100)});
    const VoucherStamp loaded = VoucherPosting::stampOf(stored);
    auto rowsOf = [](std::initializer_list<VoucherLine> lines) {
        PostingRows r;
        r.head.transactionType = "Journal";
        r.head.entryDate = QDate(2024, 4, 5);
        r.lines = lines;
        return r;
    };
    struct RefusalCase {
        const char* what;
        std::function<PostingRows()> rows;
        QString message;  // empty: a database failure
    };
    const RefusalCase cases[] = {
        {"no line", [&] { return rowsOf({}); }, "No Entry To Save"},
        {"a paisa apart",
         [&] { return rowsOf({line(kA, "Rent", true, 10.01), line(kC, "Cash", false, 10)}); },
         "Debit & Credit Total Should be Equal"},
        {"beyond the bound on both sides",
         [&] {
             PostingRows r = rowsOf({});
             r.lines = {VoucherLine{kA, "Rent", true, Amount::fromPaise(kMaxAmountPaise + 1)},
                        VoucherLine{kC, "Cash", false, Amount::fromPaise(kMaxAmountPaise + 1)}};
             return r;
         },
         "The largest amount allowed is 99,99,99,999.99."},
        {"a key that names another account",
         [&] { return rowsOf({line(kA, "Power", true, 5), line(kC, "Cash", false, 5)}); },
         VoucherPosting::accountChangedText("Power")},
        {"a replace without the voucher loaded",
         [&] {
             PostingRows r = rowsOf({line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
             r.head.voucherId = stored;
             return r;
         },
         VoucherPosting::staleText()},
        {"a replace of a voucher saved again since it was loaded",
         [&] {
             PostingRows r = rowsOf({line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
             r.head.voucherId = stored;
             r.head.loaded = loaded;
             r.head.loaded.stamp += 1;
             return r;
         },
         VoucherPosting::staleText()},
        {"a replace of a voucher of another kind",
         [&] {
             PostingRows r = rowsOf({line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
             r.head.voucherId = stored;
             r.head.loaded = loaded;
             r.head.loaded.kind = "Payment";
             return r;
         },
         VoucherPosting::staleText()},
        {"a line on an account that does not exist",
         [&] { return rowsOf({line(kA, "Rent", true, 5), line(9999, "Gone", false, 5)}); }, QString()},
        {"a set-off row on an account that does not exist",
         [&] {
             PostingRows r = rowsOf({line(kA, "Rent", true, 5), line(kC, "Cash", false, 5)});
             VoucherRef ref;
             ref.refId = 1;
             ref.accountId = 9999;
             ref.method = "Adjustment";
             ref.amount = Amount::fromPaise(500);
             r.refs = {ref};
             return r;
         },
         QString()},
    };
    const double rentBefore = cached(kA);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.message.isEmpty()) {
            EXPECT_THROW(VoucherPosting::post(c.rows()), DbError);
        } else {
            try {
                VoucherPosting::post(c.rows());
                ADD_FAILURE() << "not refused";
            } catch (const PostingRefused& e) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        EXPECT_EQ(total("Voucher"), 1);
        EXPECT_EQ(total("Ledger"), 2);
        EXPECT_EQ(total("Ref"), 0);
        EXPECT_EQ(VoucherPosting::stampOf(stored).stamp, loaded.stamp);
        EXPECT_DOUBLE_EQ(cached(kA), rentBefore);
    }
}

// The writer tells others of each posted, replaced and removed voucher, with its kind, once the
// rows are stored (after the caller's commit when it joined one, with the other vouchers of that
// transaction in one notice); a refused or rolled-back save tells nothing.
TEST_F(VoucherPostingTest, ChangeNoticeFollowsTheCommit) {
    QStringList heard;
    int notices = 0;
    QObject listener;
    QObject::connect(&DataEvents::instance(), &DataEvents::vouchersChanged, &listener,
                     [&](const QVector<DataEvents::ChangedVoucher>& changed) {
                         ++notices;
                         for (const DataEvents::ChangedVoucher& v : changed) {
                             const qint64 stored =
                                 scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {v.voucherId})
                                     .toLongLong();
                             heard << QString("%1 %2 %3 stored=%4")
                                          .arg(v.voucherId)
                                          .arg(v.kind)
                                          .arg(v.change == DataEvents::Change::Saved      ? "saved"
                                               : v.change == DataEvents::Change::Replaced ? "replaced"
                                                                                          : "removed")
                                          .arg(stored);
                         }
                     });
    const QVector<VoucherLine> lines = {line(kA, "Rent", true, 100), line(kC, "Cash", false, 100)};
    const qint64 id = VoucherPosting::save(head(0, "Payment"), lines);
    VoucherPosting::save(head(id, "Payment"), lines);
    VoucherPosting::remove(VoucherPosting::stampOf(id));
    const QString v = QString::number(id);
    EXPECT_EQ(heard, QStringList({v + " Payment saved stored=1", v + " Payment replaced stored=1",
                                  v + " Payment removed stored=0"}));

    heard.clear();
    EXPECT_THROW(VoucherPosting::save(head(0, "Payment"), {line(kA, "Rent", true, 100)}), PostingRefused);
    EXPECT_THROW(VoucherPosting::remove(VoucherStamp{id, "Payment", 1}), PostingRefused);
    {
        Transaction outer(db());
        VoucherPosting::save(head(0, "Receipt"), lines);  // the caller never commits
    }
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
    qint64 joined = 0, alongside = 0;
    notices = 0;
    {
        Transaction outer(db());
        joined = VoucherPosting::save(head(0, "Receipt"), lines);
        alongside = VoucherPosting::save(head(0, "Journal"), lines);
        EXPECT_TRUE(heard.isEmpty());
        outer.commit();
    }
    EXPECT_EQ(heard, QStringList({QString::number(joined) + " Receipt saved stored=1",
                                  QString::number(alongside) + " Journal saved stored=1"}));
    EXPECT_EQ(notices, 1);
}

}  // namespace

namespace {

// A voucher of dues (count "New Ref" rows of 150 under keys from firstKey) for Rent against Cash.
PostingRows vpDues(qint64 voucherId, const VoucherStamp& loaded, qint64 firstKey, int count = 2) {
    PostingRows rows;
    rows.head.voucherId = voucherId;
    rows.head.loaded = loaded;
    rows.head.transactionType = "Journal";
    rows.head.vchNo = 1;
    rows.head.entryDate = QDate(2024, 5, 1);
    rows.replaceRefs = true;
    rows.lines = {VoucherLine{kA, "Rent", true, Amount::fromStored(300), {}},
                  VoucherLine{kC, "Cash", false, Amount::fromStored(300), {}}};
    for (int i = 0; i < count; ++i) {
        VoucherRef r;
        r.refId = firstKey + i;
        r.refNo = i + 1;
        r.accountId = kA;
        r.accountName = "Rent";
        r.method = "New Ref";
        r.amount = Amount::fromStored(150);
        rows.refs << r;
    }
    return rows;
}

}  // namespace

// A receipt set off against a voucher's dues keeps them: the voucher may be replaced with dues
// under the same keys, but neither deleted nor given dues of other keys while the receipt stands.
TEST_F(VoucherPostingTest, DuesWithReceiptsSetOffAgainstThemAreNotTakenAway) {
    const qint64 dues = VoucherPosting::post(vpDues(0, {}, 900));
    PostingRows receipt;
    receipt.head.transactionType = "Quick Receipt";
    receipt.head.vchNo = 2;
    receipt.head.entryDate = QDate(2024, 5, 2);
    receipt.lines = {VoucherLine{kC, "Cash", true, Amount::fromStored(100), {}},
                     VoucherLine{kA, "Rent", false, Amount::fromStored(100), {}}};
    VoucherRef setOff;
    setOff.refId = 901;
    setOff.accountId = kA;
    setOff.accountName = "Rent";
    setOff.method = "Adjustment";
    setOff.amount = Amount::fromStored(100);
    setOff.debit = false;
    receipt.refs << setOff;
    const qint64 receiptId = VoucherPosting::post(receipt);
    const auto stored = [&] { return scalar(db(), "SELECT group_concat(RefID || Method, ',') FROM Ref").toString(); };
    const QString before = stored();

    try {
        VoucherPosting::remove(VoucherPosting::stampOf(dues), true);
        ADD_FAILURE() << "deleted";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), VoucherPosting::setOffsText());
    }
    EXPECT_THROW(VoucherPosting::post(vpDues(dues, VoucherPosting::stampOf(dues), 950)), PostingRefused);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {dues}).toInt(), 2);

    // The same keys again: replaced. A delete without its Ref rows leaves the dues: allowed.
    EXPECT_EQ(VoucherPosting::post(vpDues(dues, VoucherPosting::stampOf(dues), 900)), dues);
    // Once the receipt is gone the dues go too.
    VoucherPosting::remove(VoucherPosting::stampOf(receiptId), true);
    VoucherPosting::remove(VoucherPosting::stampOf(dues), true);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
}

// A voucher's references go in as given, however many: a few one by one, many of one shape
// gathered and written at once. Either way the rows stand in their order with their values, and
// the instalments' kept received sums follow the receipts set off against them.
TEST_F(VoucherPostingTest, ManyReferencesAreStoredInTheirOrderWithTheirKeptSums) {
    for (const int count : {2, 63, 64, 70}) {
        SCOPED_TRACE(count);
        exec(db(), "DELETE FROM Ref");
        const qint64 base = 10000 * count;
        const qint64 duesId = VoucherPosting::post(vpDues(0, {}, base, count));
        PostingRows receipt;
        receipt.head.transactionType = "Quick Receipt";
        receipt.head.vchNo = 2;
        receipt.head.entryDate = QDate(2024, 5, 2);
        receipt.lines = {VoucherLine{kC, "Cash", true, Amount::fromStored(50.0 * count), {}},
                         VoucherLine{kA, "Rent", false, Amount::fromStored(50.0 * count), {}}};
        for (int i = 0; i < count; ++i) {
            VoucherRef setOff;
            setOff.refId = base + i;
            setOff.accountId = kA;
            setOff.accountName = "Rent";
            setOff.method = "Adjustment";
            setOff.amount = Amount::fromStored(i % 2 ? 50.25 : 50);
            setOff.debit = false;
            receipt.refs << setOff;
        }
        const qint64 receiptId = VoucherPosting::post(receipt);

        const QVector<QVariantMap> stored =
            rows(db(), "SELECT RefID, RefNo, Method, RefAmount, VoucherID, AccountName FROM Ref ORDER BY rowid");
        ASSERT_EQ(stored.size(), 2 * count);
        for (int i = 0; i < 2 * count; ++i) {
            const bool due = i < count;
            const int k = due ? i : i - count;
            EXPECT_EQ(stored[i].value("RefID").toLongLong(), base + k) << i;
            EXPECT_EQ(stored[i].value("Method").toString(), due ? "New Ref" : "Adjustment") << i;
            EXPECT_DOUBLE_EQ(stored[i].value("RefAmount").toDouble(), due ? 150 : (k % 2 ? 50.25 : 50)) << i;
            EXPECT_EQ(stored[i].value("VoucherID").toLongLong(), due ? duesId : receiptId) << i;
            EXPECT_EQ(stored[i].value("AccountName").toString(), "Rent") << i;
            if (due) {
                EXPECT_EQ(stored[i].value("RefNo").toInt(), k + 1) << i;
            }
        }
        const QVector<QVariantMap> kept =
            rows(db(), "SELECT RefID, Paise, ReceivedPaise FROM RefDueSums ORDER BY RefID");
        ASSERT_EQ(kept.size(), count);
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(kept[k].value("Paise").toLongLong(), 15000) << k;
            EXPECT_EQ(kept[k].value("ReceivedPaise").toLongLong(), k % 2 ? 5025 : 5000) << k;
        }
        VoucherPosting::remove(VoucherPosting::stampOf(receiptId), true);
        EXPECT_EQ(scalar(db(), "SELECT COALESCE(SUM(ReceivedPaise), 0) FROM RefDueSums").toLongLong(), 0);
        VoucherPosting::remove(VoucherPosting::stampOf(duesId), true);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM RefDueSums").toLongLong(), 0);
    }
}

namespace {

// Every column of a voucher's lines as stored (its type and its value), but the key, in the order
// of the lines.
QStringList vpStoredLines(const QSqlDatabase& db, const QVector<qint64>& ids) {
    QStringList columns;
    for (const QVariantMap& c : rows(db, "SELECT name FROM pragma_table_info('Ledger') WHERE name NOT IN ('VoucherID', 'LineKey')"))
        columns << QString("typeof(\"%1\") || ':' || quote(\"%1\")").arg(c.value("name").toString());
    QStringList out;
    for (qint64 id : ids)
        for (const QVariantMap& r :
             rows(db, "SELECT " + columns.join(" || '|' || ") + " AS line FROM Ledger WHERE VoucherID = ? ORDER BY rowid",
                  {id}))
            out << r.value("line").toString();
    return out;
}

// The kept sums of the lines, as stored: by day, by account and day, by month, by account, by book month,
// and each account's line sum and cached balance.
QStringList vpKeptSums(const QSqlDatabase& db) {
    QStringList out;
    for (const char* sql :
         {"SELECT EntryDate || ':' || DebitPaise || ':' || CreditPaise || ':' || Lines FROM LedgerDays ORDER BY 1",
          "SELECT quote(AccountID) || ':' || EntryDate || ':' || DebitPaise || ':' || CreditPaise || ':' || Lines || ':' "
          "|| OddLines FROM LedgerAccountDays ORDER BY 1",
          "SELECT AccountID || ':' || AccountsGroupID || ':' || Month || ':' || Paise FROM LedgerMonthSums ORDER BY 1",
          "SELECT AccountID || ':' || Paise FROM LedgerTrialSums ORDER BY 1",
          "SELECT Month || ':' || AccountID || ':' || Paise FROM LedgerBookMonthSums ORDER BY 1",
          "SELECT AccountID || ':' || quote(LedgerPaise) || ':' || quote(Amount1) FROM Account ORDER BY AccountID"})
        for (const QVariantMap& r : rows(db, sql))
            out << r.first().toString();
    return out;
}

}  // namespace

// A voucher of many lines of one shape is written in one statement: each line is stored as the
// same line written on its own is, in the order of the lines, and the kept sums come out as they
// do for the lines written one at a time, on posting and on deleting.
TEST_F(VoucherPostingTest, ManyLinesAreStoredAsLinesWrittenOneAtATimeWithTheirKeptSums) {
    for (const int pairs : {1, 31, 32, 35}) {
        SCOPED_TRACE(pairs);
        QVector<VoucherLine> lines;
        for (int i = 0; i < pairs; ++i) {
            // amounts of a paisa to thousands, over three days and two months
            const Amount amount = Amount::fromPaise(1 + 98765 * i % 250000);
            const QDate day = i % 3 == 0 ? QDate(2024, 4, 30) : i % 3 == 1 ? QDate(2024, 5, 1) : QDate(2024, 5, 2);
            for (const bool debit : {true, false}) {
                VoucherLine l = debit ? line(i % 2 ? kA : kB, i % 2 ? "Rent" : "Power", true, 0)
                                      : line(kC, "Cash", false, 0);
                l.amount = amount;
                l.narration = QString("Line %1").arg(i);
                l.otherSide = debit ? "Cash" : (i % 2 ? "Rent" : "Power");
                l.monthNo = i + 0.5;
                l.lineDate = day;
                lines << l;
            }
        }
        PostingRows many;
        many.head = head();
        many.lines = lines;
        const qint64 id = VoucherPosting::post(many);
        const QStringList manyLines = vpStoredLines(db(), {id});
        const QStringList manyKept = vpKeptSums(db());
        VoucherPosting::remove(VoucherPosting::stampOf(id));
        const QStringList manyRemoved = vpKeptSums(db());

        QVector<qint64> ones;
        for (int i = 0; i < pairs; ++i) {
            PostingRows one;
            one.head = head();
            one.lines = {lines[2 * i], lines[2 * i + 1]};
            ones << VoucherPosting::post(one);
        }
        ASSERT_EQ(manyLines.size(), 2 * pairs);
        EXPECT_EQ(manyLines, vpStoredLines(db(), ones));
        EXPECT_EQ(manyKept, vpKeptSums(db()));
        for (qint64 one : ones)
            VoucherPosting::remove(VoucherPosting::stampOf(one));
        EXPECT_EQ(manyRemoved, vpKeptSums(db()));
    }
}
