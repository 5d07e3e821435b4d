#pragma once
// The open company's books as a plain-text journal for ledger-cli, the outside ledger program the
// balance routines are checked (and timed) against: one transaction per voucher of its live lines
// (ON5 0 or empty), and one opening transaction of every account's opening balance against
// "Equity". Every amount is signed here from its own side ("D" debit, anything else credit) and its
// unsigned amount, never taken from the program's signed columns. Accounts are named "A" + AccountID.
#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>

namespace hv::test {

// Writes the journal; the number of postings written. With `everyBook` the lines of the second
// book (ON5 not 0) are written too, as the balance "as on" a day counts them. Throws
// std::runtime_error when the file cannot be written.
qint64 writeLedgerJournal(const QString& path, bool everyBook = false);
// The same journal with each account named as `names` gives (an account not in it: "A" + id),
// e.g. by its group chain "Current Assets:Sundry Debtors:CUSTOMERS:A123".
qint64 writeLedgerJournal(const QString& path, bool everyBook, const QHash<qint64, QString>& names);

// Runs "ledger bal" on a journal: each account's balance in paise, by AccountID ("Equity" and
// accounts whose balance is 0 are not listed); with `asOn`, of the lines up to and including that
// day only. Throws std::runtime_error when ledger cannot be run or its output cannot be read.
QMap<qint64, qint64> ledgerCliBalances(const QString& journal, const QDate& asOn = QDate());

// Runs "ledger bal" on a journal: the balance in paise of every account by its full name; with
// `depth` above 0, of every name that many levels deep (or a shallower account), each the sum of
// the accounts below it; with `asOn`, of the lines up to and including that day. "Equity" and zero
// balances are left out.
QMap<QString, qint64> ledgerCliTotals(const QString& journal, int depth = 0, const QDate& asOn = QDate());

// Runs "ledger reg" on a journal for one account: its balance in paise at the close of every day
// it has a line on (the opening the day before the year starts).
QMap<QDate, qint64> ledgerCliDayBalances(const QString& journal, qint64 accountId);

// The balance as on `day` from such day balances: the close of the last day up to it, 0 before any.
qint64 balanceOnDay(const QMap<QDate, qint64>& dayBalances, const QDate& day);

}  // namespace hv::test
