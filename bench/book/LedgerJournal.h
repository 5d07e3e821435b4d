#pragma once
// The open company's books as a plain-text journal for ledger-cli, the outside ledger program the
// balance routines are checked (and timed) against: one transaction per voucher of its live lines
// (ON5 0 or empty), and one opening transaction of every account's opening balance against
// "Equity". Every amount is signed here from its own side ("D" debit, anything else credit) and its
// unsigned amount, never taken from the program's signed columns. Accounts are named "A" + AccountID.
#include <QMap>
#include <QString>

namespace hv::test {

// Writes the journal; the number of postings written. Throws std::runtime_error when the file
// cannot be written.
qint64 writeLedgerJournal(const QString& path);

// Runs "ledger bal" on a journal: each account's balance in paise, by AccountID ("Equity" and
// accounts whose balance is 0 are not listed). Throws std::runtime_error when ledger cannot be
// run or its output cannot be read.
QMap<qint64, qint64> ledgerCliBalances(const QString& journal);

}  // namespace hv::test
