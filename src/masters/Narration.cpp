/*
 * Stores the standard narrations, each a text filed under an entry kind, and reads them back as a
 * full list, by key or by kind. Reads run as single statements, while saving and deleting each use
 * a transaction. The two readers that return whole rows share narrationFromQuery, so their SELECT
 * lists must agree with it.
 */
#include "masters/Narration.h"

#include "platform/Db.h"

namespace hv {

// Stored rows keep their Entry text as it was saved, so a kind reworded here no longer equals the
// rows saved under the old wording.
QStringList StdNarrationKinds() {
    return {QStringLiteral("Payment"),
            QStringLiteral("Receipt"),
            QStringLiteral("Journal"),
            QStringLiteral("Contra"),
            QStringLiteral("Cheque Issued"),
            QStringLiteral("Cheque / Draft / RTGS Received"),
            QStringLiteral("Deposit Cash Into Bank"),
            QStringLiteral("Withdraw Cash From Bank"),
            QStringLiteral("Bank Expenses"),
            QStringLiteral("Online Transfer"),
            QStringLiteral("Draw Receipt")};
}

namespace {
// Columns are read by position: key, name, Entry. A SELECT that feeds this must list them in that
// order.
StdNarrationRow narrationFromQuery(const QSqlQuery& q) {
    StdNarrationRow r;
    r.StdNarrationID = q.value(0).toLongLong();
    r.StdNarrationName = q.value(1).toString();
    r.Entry = q.value(2).toString();
    return r;
}
}  // namespace

QVector<StdNarrationRow> StdNarrationList(const QSqlDatabase& db) {
    QVector<StdNarrationRow> out;
    QSqlQuery q = exec(db, QStringLiteral("SELECT \"StdNarrationID\", \"StdNarrationName\", \"Entry\" "
                                          "FROM \"StdNarration\" ORDER BY \"StdNarrationName\""));
    while (q.next())
        out.push_back(narrationFromQuery(q));
    return out;
}

// An unknown key is not an error: the default-constructed row comes back, so the caller has to
// tell it from a stored one.
StdNarrationRow StdNarrationById(const QSqlDatabase& db, qint64 id) {
    StdNarrationRow r;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT \"StdNarrationID\", \"StdNarrationName\", \"Entry\" "
                                      "FROM \"StdNarration\" WHERE \"StdNarrationID\" = ?"),
                       {id});
    while (q.next())
        r = narrationFromQuery(q);
    return r;
}

// The kind is compared with = in the SQL, so it has to be passed as it was stored; a kind without
// rows gives an empty list.
QStringList StdNarrationsFor(const QSqlDatabase& db, const QString& entry) {
    QStringList out;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT \"StdNarrationName\" FROM \"StdNarration\" WHERE \"Entry\" = ? "
                                      "ORDER BY \"StdNarrationName\""),
                       {entry});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// An id of 0 asks for a new row under the next key; any other id updates that row. When the update
// finds none, as with id 5 after row 5 was deleted, the narration is inserted under 5 again,
// replacedRow reports false and 5 is returned.
qint64 SaveStdNarration(const QSqlDatabase& db, qint64 id, const QString& name, const QString& entry,
                        bool* replacedRow) {
    Transaction tx(db);
    bool replaced = false;
    if (id != 0) {
        QSqlQuery q = exec(db,
                           QStringLiteral("UPDATE \"StdNarration\" SET \"StdNarrationName\" = ?, \"Entry\" = ? "
                                          "WHERE \"StdNarrationID\" = ?"),
                           {name, entry, id});
        replaced = q.numRowsAffected() > 0;
    } else {
        id = nextKey(db, QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"));
    }
    if (!replaced)
        insertRow(db, QStringLiteral("StdNarration"),
                  {{QStringLiteral("StdNarrationID"), id},
                   {QStringLiteral("StdNarrationName"), name},
                   {QStringLiteral("Entry"), entry}});
    tx.commit();
    if (replacedRow)
        *replacedRow = replaced;
    return id;
}

bool DeleteStdNarration(const QSqlDatabase& db, qint64 id) {
    Transaction tx(db);
    QSqlQuery q = exec(db, QStringLiteral("DELETE FROM \"StdNarration\" WHERE \"StdNarrationID\" = ?"), {id});
    // Deleting a key that no row has still commits normally and returns false.
    bool deleted = q.numRowsAffected() > 0;
    tx.commit();
    return deleted;
}

}  // namespace hv
