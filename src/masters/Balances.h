#pragma once
// Account balances over the company database: the balance of an account as on a date, its
// balance before a date in the main, second or full book, and the refresh of the cached
// closing balance Account.Amount1 of one account or of every account.
//
// Which Ledger rows a balance takes:
//   main book   - Ledger.ON5 0 or empty (the "normal" books)        opening: Account.OpBal1
//   second book - Ledger.ON5 = 1 (the "MY" views)                   opening: Account.MyOpBal1
//   full book   - every row (the "FULL" views)                      opening: Account.OpBal1
// A balance is the opening balance plus the sum of Ledger.Amount1 over the chosen rows; positive
// is a debit balance, negative a credit balance. Every result is kept to 15 significant digits.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace hv {

enum class Book { Main, Second, Full };

// The book of a book code as callers pass it: "1" main, "2" second, "0" full; nullopt otherwise.
std::optional<Book> bookFromCode(const QString& code);

// SQL condition selecting the Ledger rows of a book (no bound values), e.g. "(L.ON5=0 OR L.ON5 IS NULL)";
// an empty string for the full book. `alias` is the table name or alias the condition refers to.
QString bookCondition(Book book, const QString& alias = QStringLiteral("Ledger"));

// Balance of one account up to and including asOn, over EVERY Ledger row whatever its book;
// the book code is accepted and not used. nullopt when no account has that id (the id is read as
// the leading number of its text; "" or "0" matches none). A database error shows the error box
// and gives nullopt.
std::optional<double> GetBalanceAsOn(const QString& accountId, const QString& book, const QDate& asOn);
// The same for an account by its key.
std::optional<double> GetBalanceAsOn(qint64 accountId, const QDate& asOn);

// Balance of one account strictly before `date` in the book of the code ("1", "2", "0").
// nullopt when the code is none of the three (no query runs) or the account has no row.
// A database error shows the error box and gives nullopt.
std::optional<double> GetOpeningBalance(const QString& accountId, const QString& book, const QDate& date);
std::optional<double> GetOpeningBalance(qint64 accountId, Book book, const QDate& date);

// Account.Amount1 of one account := OpBal1 + main-book Ledger sum over all dates. Nothing is
// written for an id that matches no account. Returns false (after the error box) on a database error.
bool UpdateMasterBalance(const QVariant& accountId);
// The same for a writer inside its own transaction: shows nothing and throws DbError, so that
// the writer's caller reports the failure once.
void RefreshMasterBalance(const QVariant& accountId);

// Account.Amount1 of every account := OpBal signed by DC ("D" debit, anything else credit) +
// main-book Ledger sum up to and including asOn; all accounts in one transaction. Returns false
// (after the error box, nothing changed) on a database error.
bool UpdateMasterBalanceAsOn(const QDate& asOn);

// A number kept to 15 significant digits (0.1 + 0.2 gives 0.3).
double round15(double value);

}  // namespace hv
