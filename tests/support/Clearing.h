#pragma once
// Clearing dates as the bank reconciliation gives them: each bank line of a voucher its own.
#include "bank/BankReco.h"
#include "platform/Db.h"

#include <QDate>
#include <QString>

namespace hv::test {

// The voucher's lines of a bank (an account of Bank Accounts or of a group below it), or of the one
// bank given, as the reconciliation lists them.
inline QVector<BankRecoLine> bankLinesOf(qint64 voucherId, qint64 bankId = 0) {
    QVector<BankRecoLine> out;
    for (const QVariantMap& r :
         rows(companyDb(),
              "WITH RECURSIVE Banks(id) AS (VALUES (12) UNION SELECT g.AccountsGroupID FROM AccountsGroup g JOIN Banks b "
              "ON g.UnderGroupID = b.id) SELECT L.rowid AS line, L.AccountID, L.EntryDate, L.DC, L.Amount FROM Ledger L "
              "WHERE L.VoucherID = ? AND (? = 0 OR L.AccountID = ?) AND L.AccountID IN (SELECT AccountID FROM Account "
              "WHERE AccountsGroupID IN (SELECT id FROM Banks)) ORDER BY L.rowid",
              {voucherId, bankId, bankId})) {
        BankRecoLine l;
        l.row = r.value("line").toLongLong();
        l.bankId = r.value("AccountID").toLongLong();
        l.voucherId = voucherId;
        l.entryDate = dateFromIso(r.value("EntryDate"));
        l.withdrawal = r.value("DC").toString() == "C";
        l.amount = Amount::fromStored(r.value("Amount"));
        out << l;
    }
    return out;
}

// Gives each of the voucher's bank lines (of the one bank given) the clearing date through the
// reconciliation's store, line by line as the user types it; loaded: the date the list showed.
inline void clearBankLines(qint64 voucherId, const QDate& cleared, const QDate& loaded = {}, qint64 bankId = 0) {
    for (const BankRecoLine& l : bankLinesOf(voucherId, bankId))
        storeClearingDate(l, loaded, cleared);
}

// The clearing dates the voucher's lines of a bank hold, as stored ("none" for a line without),
// joined by a blank; "no line" when it has none.
inline QString clearedOn(qint64 voucherId, qint64 bankId) {
    QStringList out;
    for (const QVariantMap& r : rows(companyDb(),
                                     "SELECT OD2 FROM Ledger WHERE VoucherID = ? AND AccountID = ? ORDER BY rowid",
                                     {voucherId, bankId}))
        out << (r.value("OD2").isNull() ? QStringLiteral("none") : r.value("OD2").toString());
    return out.isEmpty() ? QStringLiteral("no line") : out.join(' ');
}

}  // namespace hv::test
