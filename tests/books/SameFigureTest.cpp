// One account, one balance: every book screen that says "balance" shows the account's balance as
// on its date (opening, every line, winner entries too), and the boxes of one screen add up. And
// an empty filter box keeps every party, also those whose filtered column is empty or missing.
#include "books/BooksFixture.h"
#include "books/DayBook.h"
#include "books/GroupLedger.h"
#include "books/LogBook.h"
#include "books/Outstanding.h"
#include "masters/Balances.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kSfMember = 8301;
const QDate kSfFrom(2024, 4, 1), kSfTo(2025, 3, 31), kSfMid(2024, 7, 1);

class SameFigureTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        // A draw member with an opening of 1000 Dr., a due, a winner entry and a receipt; no city,
        // no area, no mobile.
        insertRow(db(), "Account", {{"AccountID", kSfMember}, {"AccountName", "Dsouza"}, {"AccountsGroupID", 16},
                                    {"AccountsGroupName", "Sundry Debtors"}, {"OpBal", 1000.0}, {"DC", "D"},
                                    {"OpBal1", 1000.0}, {"Amount1", 0.0}});
        ledger(501, "Journal", QDate(2024, 5, 1), kSfMember, "Dsouza", 2000, "D");
        ledger(501, "Journal", QDate(2024, 5, 1), 4, "Draw A/c", 2000, "C");
        ledger(502, "Draw Receipt", QDate(2024, 6, 10), kSfMember, "Dsouza", 5000, "C");
        ledger(502, "Draw Receipt", QDate(2024, 6, 10), kBkCash, "Cash", 5000, "D");
        ledger(503, "Winner Entry", QDate(2024, 8, 20), kSfMember, "Dsouza", 4000, "D");
        ledger(503, "Winner Entry", QDate(2024, 8, 20), 4, "Draw A/c", 4000, "C");
        // A case so that the receivable list (which asks for one) may list the member.
        insertRow(db(), "Voucher", {{"VoucherID", 504}, {"TransactionType", "New Case"}, {"PartyID", kSfMember},
                                    {"EntryDate", "2024-04-02"}});
        exec(db(), "UPDATE Account SET City = 'Pune', OT20 = 'East', Mobile = '98' WHERE AccountID = ?", {kBkPartyA});
        ledger(505, "Journal", QDate(2024, 5, 2), kBkPartyA, "Party A", 700, "D");
        insertRow(db(), "Voucher", {{"VoucherID", 506}, {"TransactionType", "New Case"}, {"PartyID", kBkPartyA},
                                    {"EntryDate", "2024-04-02"}});
    }
};

// The balance each screen shows for an account as on a date, and the boxes it shows beside it:
// the opening as on the screen's From date and the period's debits and credits (none where the
// screen has no such box).
struct ShownBalance {
    Amount balance;
    QDate from;
    std::optional<Amount> opening, debit, credit;
    bool lastRowAgrees = true;  // the running balance of the last row is the balance
};
struct BalanceScreen {
    const char* name;
    std::function<ShownBalance(qint64 account, const QDate& asOn)> shown;
};

// The account's figures summed straight from its row and its lines of every kind and book: the
// opening as on `from` (OpBal on its side and every earlier line), the debits and the credits
// from `from` to `to`.
struct SfDirect {
    Amount opening, debit, credit;
};
SfDirect sfDirect(qint64 account, const QDate& from, const QDate& to) {
    const auto paise = [](const char* sql, const QVariantList& params) {
        return Amount::fromPaise(scalar(companyDb(), sql, params).toLongLong());
    };
    SfDirect d;
    d.opening = paise("SELECT CASE WHEN DC = 'D' THEN 1 ELSE -1 END * CAST(round(COALESCE(OpBal, 0) * 100) AS INTEGER) "
                      "FROM Account WHERE AccountID = ?",
                      {account}) +
                paise("SELECT COALESCE(SUM(CASE WHEN DC = 'D' THEN 1 ELSE -1 END * CAST(round(Amount * 100) AS INTEGER)), "
                      "0) FROM Ledger WHERE AccountID = ? AND EntryDate < ?",
                      {account, isoDate(from)});
    const char* side = "SELECT COALESCE(SUM(CAST(round(Amount * 100) AS INTEGER)), 0) FROM Ledger WHERE AccountID = ? "
                       "AND DC = ? AND EntryDate >= ? AND EntryDate <= ?";
    d.debit = paise(side, {account, "D", isoDate(from), isoDate(to)});
    d.credit = paise(side, {account, "C", isoDate(from), isoDate(to)});
    return d;
}

TEST_F(SameFigureTest, EveryScreenThatSaysBalanceShowsTheAccountsBalance) {
    const QVector<BalanceScreen> screens = {
        {"log book ledger",
         [](qint64 a, const QDate& d) {
             const LedgerView v = LogBook(a, Book::Full, kSfFrom, d).ledger();
             return ShownBalance{v.closingBalance, kSfFrom, v.openingBalance, v.totals.debit, v.totals.credit,
                                 v.rows.isEmpty() || v.rows.last()[LgBalance] == v.closing()};
         }},
        {"log book ledger from mid-year",
         [](qint64 a, const QDate& d) {
             const LedgerView v = LogBook(a, Book::Full, kSfMid, d).ledger();
             return ShownBalance{v.closingBalance, kSfMid, v.openingBalance, v.totals.debit, v.totals.credit};
         }},
        {"log book read in pages",
         [](qint64 a, const QDate& d) {
             LedgerReader r(a, Book::Full, kSfFrom, d);
             r.readMore(-1);
             const Amount last = r.rows().isEmpty() ? r.openingBalance() : r.rows().last().balance;
             return ShownBalance{r.closingBalance(), kSfFrom, r.openingBalance(), r.totals().debit, r.totals().credit,
                                 last == r.closingBalance()};
         }},
        {"over-all balance report",
         [](qint64 a, const QDate& d) {
             // The opening stands on its side within the debits or the credits, from the first line.
             for (const OverAllBalanceRow& r : LoadOverAllBalance(d, "AccountName", "", true))
                 if (r.accountId == a)
                     return ShownBalance{r.balance, QDate(), std::nullopt, r.debit, r.credit};
             return ShownBalance{Amount::fromPaise(-1), QDate(), std::nullopt, std::nullopt, std::nullopt};
         }},
        {"all ledger",
         [](qint64 a, const QDate& d) {
             const auto ledgers = LoadContinuousLedgers({ContinuousLedgerChoice::OneAccount, a}, kSfFrom, d);
             if (ledgers.isEmpty())
                 return ShownBalance{Amount::fromPaise(-1), kSfFrom, std::nullopt, std::nullopt, std::nullopt};
             Amount b = ledgers.first().opening, debit, credit;
             for (const ContinuousLedgerLine& l : ledgers.first().lines) {
                 b += l.debit ? l.amount : -l.amount;
                 (l.debit ? debit : credit) += l.amount;
             }
             return ShownBalance{b, kSfFrom, ledgers.first().opening, debit, credit};
         }},
    };
    struct Case {
        const char* name;
        qint64 account;
        QDate asOn;
    };
    for (const Case& c : {Case{"member after the winner entry", kSfMember, kSfTo},
                          Case{"member before the winner entry", kSfMember, QDate(2024, 7, 31)},
                          Case{"draw account", qint64(4), kSfTo}, Case{"party without a winner entry", kBkPartyA, kSfTo}}) {
        const Amount books = *GetBalanceAsOn(c.account, c.asOn);
        for (const BalanceScreen& s : screens) {
            SCOPED_TRACE(std::string(c.name) + " / " + s.name);
            if (c.account == 4 && std::string(s.name) == "over-all balance report")
                continue;  // lists parties only
            const ShownBalance shown = s.shown(c.account, c.asOn);
            EXPECT_EQ(shown.balance.format00(), books.format00());
            EXPECT_TRUE(shown.lastRowAgrees);
            // The boxes beside the balance, each against the account's own row and lines.
            if (shown.from.isValid()) {
                const SfDirect direct = sfDirect(c.account, shown.from, c.asOn);
                EXPECT_EQ(shown.opening, direct.opening);
                EXPECT_EQ(shown.debit, direct.debit);
                EXPECT_EQ(shown.credit, direct.credit);
            } else {
                // From the first line, with the opening on its side.
                const SfDirect direct = sfDirect(c.account, QDate(1900, 1, 1), c.asOn);
                EXPECT_EQ(shown.debit, direct.debit + (direct.opening.sign() > 0 ? direct.opening : Amount()));
                EXPECT_EQ(shown.credit, direct.credit + (direct.opening.sign() < 0 ? -direct.opening : Amount()));
            }
        }
    }
    // The figures of the example: 1000 + 2000 - 5000 + 4000.
    EXPECT_EQ(GetBalanceAsOn(kSfMember, kSfTo)->balanceText(), "2000.00 Dr.");
    EXPECT_EQ(GetBalanceAsOn(4, kSfTo)->balanceText(), "6000.00 Cr.");
}

TEST_F(SameFigureTest, TheWinnerEntryStandsUnderWinnerAndMovesTheBalanceByItsSide) {
    const LedgerView member = LogBook(kSfMember, Book::Main, kSfFrom, kSfTo).ledger();
    ASSERT_EQ(member.rows.size(), 3);
    EXPECT_EQ(member.rows[2][LgWinner], "4000.00");
    EXPECT_EQ(member.rows[2][LgDebit], "");
    EXPECT_EQ(member.rows[2][LgBalance], "2000.00 Dr.");
    EXPECT_EQ(member.totalDebit(), "6000.00");
    EXPECT_EQ(member.totalCredit(), "5000.00");
    const LedgerView draw = LogBook(4, Book::Main, kSfFrom, kSfTo).ledger();
    EXPECT_EQ(draw.rows.last()[LgWinner], "4000.00");
    EXPECT_EQ(draw.closing(), "6000.00 Cr.");
    EXPECT_EQ(draw.totalCredit(), "6000.00");
}

// ---- empty filters ----

struct FilterScreen {
    const char* name;
    std::function<QStringList(const QString& typed)> names;  // the accounts listed with that filter text
};

TEST_F(SameFigureTest, AnEmptyFilterKeepsPartiesWhoseColumnIsEmpty) {
    const auto receivable = [](void (*set)(OutstandingFilter&, const QString&)) {
        return [set](const QString& typed) {
            OutstandingFilter f;
            set(f, typed);
            QStringList out;
            for (const OutstandingParty& p : LoadOutstandingReceivable(kSfTo, f))
                out << p.name;
            return out;
        };
    };
    const auto overAll = [](const char* kind) {
        return [kind](const QString& typed) {
            QStringList out;
            for (const OverAllBalanceRow& r : LoadOverAllBalance(kSfTo, kind, typed, true))
                out << r.name;
            return out;
        };
    };
    const QVector<FilterScreen> screens = {
        {"outstanding, city", receivable([](OutstandingFilter& f, const QString& t) { f.city = t; })},
        {"outstanding, group", receivable([](OutstandingFilter& f, const QString& t) { f.group = t; })},
        {"outstanding, agent", receivable([](OutstandingFilter& f, const QString& t) { f.agent = t; })},
        {"over-all balance, area", overAll("Area")},
        {"over-all balance, mobile", overAll("Mobile")},
    };
    for (const FilterScreen& s : screens) {
        SCOPED_TRACE(s.name);
        const QStringList all = s.names(QString());
        EXPECT_TRUE(all.contains("Dsouza")) << all.join(", ").toStdString();
        EXPECT_TRUE(all.contains("Party A"));
    }
    // A typed text still narrows: the member has no city, area or mobile.
    for (int i : {0, 3, 4}) {
        SCOPED_TRACE(screens[i].name);
        const QStringList some = screens[i].names(i == 0 ? "Pu" : (i == 3 ? "Ea" : "98"));
        EXPECT_FALSE(some.contains("Dsouza"));
        EXPECT_TRUE(some.contains("Party A"));
    }
}

TEST_F(SameFigureTest, TheDayBookFilterOnOneColumnLeavesTheOthersOpen) {
    // A line without a kind is found by its account alone.
    ledger(507, QString(), QDate(2024, 5, 3), kBkPartyB, "Party B", 90, "D");
    ledger(507, QString(), QDate(2024, 5, 3), kBkCash, "Cash", 90, "C");
    exec(db(), "UPDATE Ledger SET TranType = NULL WHERE VoucherID = 507");
    DayBookFilter f;
    f.account = "Party B";
    const QVector<DayBookLine> lines = LoadDayBook(kSfFrom, kSfTo, f);
    EXPECT_EQ(lines.size(), 2);
}

}  // namespace
