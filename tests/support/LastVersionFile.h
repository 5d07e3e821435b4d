#pragma once
// A company file made to stand as the last version of the program left it, before ledger lines had
// keys: its lines without their key and role (and the key's index, and the stamp of their keying),
// its carried bank lines without the key of their line, a case's cheque number on the case's
// voucher alone, and the file marked as of another schema, so that its next opening runs the whole
// upkeep.
#include "platform/Db.h"

#include <QSqlDatabase>

#include <utility>

namespace hv::test {

inline void makeLastVersionFile(const QSqlDatabase& db) {
    exec(db, "DROP INDEX IF EXISTS ixLedgerLineKey");
    exec(db, "DROP TABLE IF EXISTS LineKeying");
    for (const auto& [table, column] : {std::pair{"Ledger", "LineKey"}, {"Ledger", "LineRole"}, {"CarriedBankLine", "OriginKey"},
                                        {"CarriedBankLine", "OriginKeying"}})
        if (columnExists(db, table, column))
            exec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
    exec(db, "DELETE FROM KeyMark WHERE Name = 'Ledger.LineKey'");
    exec(db, "UPDATE Ledger SET OT1 = NULL WHERE VoucherID IN (SELECT VoucherID FROM Voucher WHERE TransactionType = "
             "'New Case')");
    exec(db, "PRAGMA user_version = 0");
}

}  // namespace hv::test
