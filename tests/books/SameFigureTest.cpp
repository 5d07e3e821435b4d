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

// The balance each screen shows for an account as on a date, with whether its boxes add up.
struct ShownBalance {
    Amount balance;
    bool boxesAddUp = true;
};
struct BalanceScreen {
    const char* name;
    std::function<ShownBalance(qint64 account, const QDate& asOn)> shown;
};

TEST_F(SameFigureTest, EveryScreenThatSaysBalanceShowsTheAccountsBalance) {
    const QVector<BalanceScreen> screens = {
        {"log book ledger",
         [](qint64 a, const QDate& d) {
             const LedgerView v = LogBook(a, Book::Full, kSfFrom, d).ledger();
             return ShownBalance{v.closingBalance,
                                 v.openingBalance + v.totals.debit - v.totals.credit == v.closingBalance &&
                                     (v.rows.isEmpty() || v.rows.last()[LgBalance] == v.closing())};
         }},
        {"log book ledger from mid-year",
         [](qint64 a, const QDate& d) {
             const LedgerView v = LogBook(a, Book::Full, kSfMid, d).ledger();
             return ShownBalance{v.closingBalance, v.openingBalance + v.totals.debit - v.totals.credit == v.closingBalance};
         }},
        {"log book read in pages",
         [](qint64 a, const QDate& d) {
             LedgerReader r(a, Book::Full, kSfFrom, d);
             r.readMore(-1);
             const Amount last = r.rows().isEmpty() ? r.openingBalance() : r.rows().last().balance;
             return ShownBalance{r.closingBalance(), r.openingBalance() + r.totals().debit - r.totals().credit ==
                                                             r.closingBalance() &&
                                                         last == r.closingBalance()};
         }},
        {"over-all balance report",
         [](qint64 a, const QDate& d) {
             for (const OverAllBalanceRow& r : LoadOverAllBalance(d, "AccountName", "", true))
                 if (r.accountId == a)
                     return ShownBalance{r.balance, r.debit - r.credit == r.balance};
             return ShownBalance{Amount::fromPaise(-1), false};
         }},
        {"all ledger",
         [](qint64 a, const QDate& d) {
             const auto ledgers = LoadContinuousLedgers({ContinuousLedgerChoice::OneAccount, a}, kSfFrom, d);
             Amount b = ledgers.isEmpty() ? Amount::fromPaise(-1) : ledgers.first().opening;
             for (const ContinuousLedgerLine& l : ledgers.value(0).lines)
                 b += l.debit ? l.amount : -l.amount;
             return ShownBalance{b, true};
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
            EXPECT_TRUE(shown.boxesAddUp);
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
