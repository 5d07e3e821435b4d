#include "maintenance/YearAccountKeys.h"
#include "maintenance/LaterYears.h"

#include "app/CompanyService.h"
#include "data/Schema.h"
#include "masters/CarryForward.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"
#include "platform/SqlRows.h"

#include <algorithm>
#include <optional>

namespace hv {

SharedAccounts sharedAccounts(const QSqlDatabase& db, const QString& fromSchema) {
    SharedAccounts out;
    const QString from = ident(fromSchema);
    const std::optional<qint64> stored = carriedAccountBound(db);
    if (stored) {
        out.bound = *stored;
        out.byName = columnIn(db, QStringLiteral("main"), QStringLiteral("YearCarry"), QStringLiteral("KeysByName")) &&
                     scalar(db, QStringLiteral("SELECT MAX(IFNULL(KeysByName, 0)) FROM main.YearCarry")).toInt() == 1;
    } else {
        // No record: the highest key the two files both hold.
        out.bound = scalar(db, QStringLiteral("SELECT IFNULL(MAX(a.AccountID), 0) FROM main.Account a JOIN %1.Account p "
                                              "ON p.AccountID = a.AccountID")
                                   .arg(from))
                        .toLongLong();
        out.byName = true;
    }
    const bool stampsHere = columnIn(db, QStringLiteral("main"), QStringLiteral("Account"), QStringLiteral("AccountStamp"));
    const bool stampsThere = columnIn(db, fromSchema, QStringLiteral("Account"), QStringLiteral("AccountStamp"));
    SqlRows r(db, QStringLiteral("SELECT a.AccountID, IFNULL(a.AccountName, ''), IFNULL(p.AccountName, ''), %1, %2 FROM "
                                 "main.Account a JOIN %3.Account p ON p.AccountID = a.AccountID WHERE a.AccountID <= ? "
                                 "ORDER BY a.AccountID")
                      .arg(stampsHere ? QStringLiteral("a.AccountStamp") : QStringLiteral("NULL"),
                           stampsThere ? QStringLiteral("p.AccountStamp") : QStringLiteral("NULL"), from),
              {out.bound});
    QStringList named;
    while (r.next()) {
        // Without the change's record, the names; with it, the stamps (none on either side: the
        // record).
        const bool same = out.byName ? r.text(1).trimmed().compare(r.text(2).trimmed(), Qt::CaseInsensitive) == 0
                                     : (r.isNull(3) && r.isNull(4)) ||
                                           (!r.isNull(3) && !r.isNull(4) && r.integer(3) == r.integer(4));
        if (same)
            continue;
        out.apart.insert(r.integer(0));
        named << QStringLiteral("%1 (the previous year's %2)").arg(r.text(1), r.text(2));
    }
    if (!named.isEmpty())
        out.apartLines << QStringLiteral("Accounts that the previous year holds under the same key as another account: %1. "
                                         "Nothing of the previous year is carried to them; give their openings here.")
                              .arg(named.join(QStringLiteral(", ")));
    return out;
}

void markKeysByName(const QSqlDatabase& db) { exec(db, QStringLiteral("UPDATE main.YearCarry SET KeysByName = 1")); }

namespace {

// The keys as a JSON list, for json_each.
QString yakKeyList(const QSet<qint64>& keys) {
    QStringList out;
    for (const qint64 k : keys)
        out << QString::number(k);
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

}  // namespace

void nameCarriedWinners(const QSqlDatabase& db, qint64 bound, const QSet<qint64>& apart) {
    exec(db, QStringLiteral("UPDATE main.CarriedWinner SET AccountName = a.AccountName FROM main.Account a WHERE a.AccountID = "
                            "CarriedWinner.AccountID AND CarriedWinner.AccountID <= ? AND CarriedWinner.AccountID NOT IN "
                            "(SELECT value FROM json_each(?)) AND CarriedWinner.AccountName IS NOT a.AccountName COLLATE BINARY"),
         {bound, yakKeyList(apart)});
}

void dropCarriedOfApart(const QSqlDatabase& db, const QSet<qint64>& apart) {
    if (apart.isEmpty())
        return;
    const QString list = yakKeyList(apart);
    exec(db, QStringLiteral("DELETE FROM main.CarriedLoan WHERE PartyID IN (SELECT value FROM json_each(?))"), {list});
    exec(db, QStringLiteral("DELETE FROM main.CarriedBankLine WHERE AccountID IN (SELECT value FROM json_each(?))"), {list});
}

void raiseAccountKeysFromLaterYears(const QString& file, const QString& folder) {
    qint64 highest = 0;
    try {
        for (const CompanyListEntry& later : laterYearsOf(folder, dataPathText())) {
            const QString conn = Db::uniqueName(QStringLiteral("LaterYearKeys"));
            try {
                highest = std::max(highest, scalar(Db::open(conn, PreviousYearDatabaseFile(later.path), true),
                                                   QStringLiteral("SELECT IFNULL(MAX(AccountID), 0) FROM Account"))
                                                .toLongLong());
            } catch (const std::exception&) {
                // A later year that cannot be read raises nothing.
            }
            Db::close(conn);
        }
        if (highest == 0)
            return;
        const QString conn = Db::uniqueName(QStringLiteral("RestoredKeys"));
        try {
            QSqlDatabase db = Db::open(conn, file);
            // A file of an older schema is given the table as the schema declares it.
            for (const QString& statement : schema::companyTableStatements(QStringLiteral("KeyMark")))
                exec(db, statement);
            markIssuedKey(db, QStringLiteral("Account"), highest);
        } catch (const std::exception&) {
        }
        Db::close(conn);
    } catch (const std::exception&) {
        // A data path that cannot be read names no later year.
    }
}

}  // namespace hv
