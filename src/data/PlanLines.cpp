#include "data/PlanLines.h"

#include "data/Schema.h"

#include "platform/Amount.h"
#include "platform/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace hv {

namespace {

struct PlInstalment {
    QVariant date;
    Amount amount;
    QVariant narration, shortNarration;
};

// A plan voucher whose lines an older version dated apart: the row of its fixed amount's credit
// and its instalments, by day.
struct PlDatedApart {
    qint64 creditRow = 0;
    QVector<PlInstalment> instalments;
};

// Each plan voucher holding one credit of its posting account on its own date, with the
// instalment debits that make that credit up exactly. Plan vouchers are read by their kind's index
// (named: this runs at every opening, and a file's measured indexes would have the planner walk
// every voucher for a kind it holds few of) and their lines by the voucher's; a file of this version holds none such (every credit of a
// posting account is dated an instalment's day, a month or more after the voucher's).
QVector<PlDatedApart> plDatedApart(const QSqlDatabase& db) {
    QVector<PlDatedApart> out;
    QSqlQuery credits = exec(
        db, QStringLiteral("SELECT V.VoucherID, V.EntryDate, MIN(L.rowid), COUNT(*), MIN(L.Amount), MIN(L.OD2) FROM "
                           "Voucher V INDEXED BY ixVoucherType JOIN Ledger L ON L.VoucherID = V.VoucherID WHERE "
                           "V.TransactionType = 'Plan' AND "
                           "L.AccountID = V.AccountID AND L.EntryDate = V.EntryDate AND IFNULL(L.DC, '') <> 'D' "
                           "COLLATE BINARY GROUP BY V.VoucherID ORDER BY V.VoucherID"));
    while (credits.next()) {
        if (credits.value(3).toLongLong() != 1 || !credits.value(5).isNull())
            continue;
        PlDatedApart p;
        p.creditRow = credits.value(2).toLongLong();
        QSqlQuery lines =
            exec(db,
                 QStringLiteral("SELECT EntryDate, Amount, OM6, ShortNarration FROM Ledger WHERE VoucherID = ? AND "
                                "rowid <> ? AND DC = 'D' COLLATE BINARY AND OD1 = ? AND EntryDate > ? "
                                "ORDER BY EntryDate, rowid"),
                 {credits.value(0), p.creditRow, credits.value(1), credits.value(1)});
        Amount total;
        while (lines.next()) {
            PlInstalment i{lines.value(0), Amount::fromStored(lines.value(1)), lines.value(2), lines.value(3)};
            total += i.amount;
            p.instalments << i;
        }
        if (!p.instalments.isEmpty() && total == Amount::fromStored(credits.value(4)))
            out << p;
    }
    return out;
}

}  // namespace

bool plansDatedApartStored(const QSqlDatabase& db) { return !plDatedApart(db).isEmpty(); }

int balancePlansDatedApart(const QSqlDatabase& db) {
    const QVector<PlDatedApart> plans = plDatedApart(db);
    if (plans.isEmpty())
        return 0;
    // Every column of the credit copied into the credits of the further instalments but those of
    // the instalment's own and the line's key: each further credit is a new line, given a key of
    // its own below.
    const QStringList notCopied{QStringLiteral("LineKey")};
    const QStringList own{QStringLiteral("EntryDate"), QStringLiteral("Amount"), QStringLiteral("Amount1"),
                          QStringLiteral("OM6"), QStringLiteral("ShortNarration")};
    QStringList columns, copied;
    const QSqlRecord ledger = db.record(QStringLiteral("Ledger"));
    for (int c = 0; c < ledger.count(); ++c) {
        const QString name = ledger.fieldName(c);
        if (own.contains(name, Qt::CaseInsensitive) || notCopied.contains(name, Qt::CaseInsensitive))
            continue;
        columns << ident(name);
        copied << ident(name);
    }
    for (const QString& name : own)
        columns << ident(name);
    const QString insert = QStringLiteral("INSERT INTO Ledger (%1) SELECT %2, ?, ?, ?, ?, ? FROM Ledger WHERE rowid = ?")
                               .arg(columns.join(QStringLiteral(", ")), copied.join(QStringLiteral(", ")));
    for (const PlDatedApart& p : plans) {
        for (qsizetype k = 1; k < p.instalments.size(); ++k) {
            const PlInstalment& i = p.instalments[k];
            exec(db, insert,
                 {i.date, i.amount.toDouble(), (-i.amount).toDouble(), i.narration, i.shortNarration, p.creditRow});
        }
        const PlInstalment& first = p.instalments.first();
        exec(db,
             QStringLiteral("UPDATE Ledger SET EntryDate = ?, Amount = ?, Amount1 = ?, OM6 = ?, ShortNarration = ? "
                            "WHERE rowid = ?"),
             {first.date, first.amount.toDouble(), (-first.amount).toDouble(), first.narration, first.shortNarration,
              p.creditRow});
    }
    schema::giveLineKeys(db);
    return int(plans.size());
}

}  // namespace hv
