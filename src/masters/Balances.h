#pragma once
// Account balances over the company database: the balance of an account as on a date, its
// balance before a date in the main, second or full book, every account's balance as on a day,
// and the refresh of the cached closing balance Account.Amount1 of one account or of many.
//
// Which Ledger rows a balance takes:
//   main book   - Ledger.ON5 0 or empty (the "normal" books)        opening: Account.OpBal1
//   second book - Ledger.ON5 = 1 (the "MY" views)                   opening: Account.MyOpBal1
//   full book   - every row (the "FULL" views)                      opening: Account.OpBal1
// A balance is the opening balance plus the sum of Ledger.Amount1 over the chosen rows; positive
// is a debit balance, negative a credit balance. Each line is taken to paise as the program reads
// a stored amount (Amount::fromStored, storedPaiseCall in SQL); the opening as stored is added to
// their sum, kept to 15 significant digits and taken to paise once.
#include "platform/Amount.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace hv {

enum class Book { Main, Second, Full };

// SQL condition selecting the Ledger rows of a book (no bound values), e.g. "(L.ON5=0 OR L.ON5 IS NULL)";
// an empty string for the full book. `alias` is the table name or alias the condition refers to.
QString bookCondition(Book book, const QString& alias = QStringLiteral("Ledger"));

// Balance of one account up to and including asOn, over EVERY Ledger row whatever its book.
// nullopt when no account has that key (0 matches none). A database error shows the error box
// and gives nullopt.
std::optional<Amount> GetBalanceAsOn(qint64 accountId, const QDate& asOn);

// Balance of one account strictly before `date` in the book given. nullopt when the account has
// no row. A database error shows the error box and gives nullopt.
std::optional<Amount> GetOpeningBalance(qint64 accountId, Book book, const QDate& date);

// Account.Amount1 of one account := OpBal1 + main-book Ledger sum over all dates. Nothing is
// written for a key that matches no account. Returns false (after the error box) on a database error.
bool UpdateMasterBalance(qint64 accountId);
// The same for a writer inside its own transaction: shows nothing and throws DbError, so that
// the writer's caller reports the failure once.
void RefreshMasterBalance(qint64 accountId);
// The same for many accounts, in the order given.
void RefreshMasterBalances(const QList<qint64>& accountIds);

// Every account's balance as on asOn, as the balance sheet reads it: OpBal signed by DC ("D"
// debit, anything else credit) + main-book Ledger sum up to and including asOn, by AccountID, as a
// stored balance holds it. Writes nothing: the cached Account.Amount1 stays the closing balance
// whatever day a statement asks for. nullopt (after the error box) on a database error.
std::optional<QHash<qint64, double>> MasterBalancesAsOn(const QDate& asOn);

// A number kept to 15 significant digits (0.1 + 0.2 gives 0.3).
double round15(double value);

}  // namespace hv
