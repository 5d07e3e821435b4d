/*
 * Lists the kinds of print design and keeps the rows of the Design table: finding, loading, saving
 * and deleting them. Both reads select the same column list and pass through one row reader, so a
 * DesignRow is filled alike whichever way it was fetched. Saving and deleting each run in a
 * transaction of their own and commit before they report the outcome. The database connection
 * comes from the caller; nothing is cached between calls.
 */
#include "masters/Design.h"

#include "platform/Db.h"

#include <QFileInfo>

namespace hv {

// The names come in a fixed order that is not alphabetical. "Barcode" must stay spelled as
// DesignPathFor compares it, or barcode designs lose their folder prefix.
QStringList DesignKinds() {
    return {QStringLiteral("Sale"),
            QStringLiteral("Sale Return"),
            QStringLiteral("Sale Challan"),
            QStringLiteral("Sale Return Challan"),
            QStringLiteral("Sale Order"),
            QStringLiteral("Speed Sale"),
            QStringLiteral("Speed Sale Return"),
            QStringLiteral("Purchase"),
            QStringLiteral("Purchase Return"),
            QStringLiteral("Purchase Challan"),
            QStringLiteral("Purchase Return Challan"),
            QStringLiteral("Purchase Order"),
            QStringLiteral("Credit Note"),
            QStringLiteral("Debit Note"),
            QStringLiteral("Speed Purchase"),
            QStringLiteral("Speed Purchase Return"),
            QStringLiteral("Quick Payment"),
            QStringLiteral("Quick Receipt"),
            QStringLiteral("Cheque"),
            QStringLiteral("Replacement"),
            QStringLiteral("Stock Issue"),
            QStringLiteral("Stock Receive"),
            QStringLiteral("Stock Issue Return"),
            QStringLiteral("Stock Receive Return"),
            QStringLiteral("Worker Bill"),
            QStringLiteral("AMC Invoice"),
            QStringLiteral("Repair Bill"),
            QStringLiteral("Sq. Ft. Bill"),
            QStringLiteral("Cu. Ft. Bill"),
            QStringLiteral("Brokerage Bill"),
            QStringLiteral("Quillmark Grid"),
            QStringLiteral("Sale Register"),
            QStringLiteral("Sale Bills List"),
            QStringLiteral("Simple Payment"),
            QStringLiteral("Simple Receipt"),
            QStringLiteral("SaleBills - Tax Details"),
            QStringLiteral("POS"),
            QStringLiteral("Dunvik"),
            QStringLiteral("Collection Register"),
            QStringLiteral("Serial No. Sales"),
            QStringLiteral("Serial No. Sales (item Wise)"),
            QStringLiteral("Serial No. Sales (Party Wise)"),
            QStringLiteral("Ledger"),
            QStringLiteral("AccountStatement"),
            QStringLiteral("Quenby Orders"),
            QStringLiteral("Service Call"),
            QStringLiteral("Enquiry Call"),
            QStringLiteral("New Call"),
            QStringLiteral("Stock Report"),
            QStringLiteral("Item Wise Stock"),
            QStringLiteral("Advance Receipt"),
            QStringLiteral("GST Voucher"),
            QStringLiteral("J Form"),
            QStringLiteral("I Form"),
            QStringLiteral("Auto Collection"),
            QStringLiteral("Sale Slips"),
            QStringLiteral("Bill Wise Log"),
            QStringLiteral("Bill Wise Log With Interest"),
            QStringLiteral("Barcode"),
            QStringLiteral("Quotation")};
}

// Drops the folder of the chosen file, so the result does not depend on where it was picked:
// "C:/Work/Bill.rpt" gives "Bill.rpt", and for the kind "Barcode" "Report\Bill.rpt". The file need
// not exist.
QString DesignPathFor(const QString& chosenFile, const QString& kind) {
    QString name = QFileInfo(chosenFile).fileName();
    // The match is exact and case-sensitive; "barcode" would get the bare file name.
    if (kind == QLatin1String("Barcode"))
        return QStringLiteral("Report\\") + name;
    return name;
}

namespace {
// The order is a contract with designFromQuery, which reads by position: moving or inserting a
// column here means renumbering there.
const QString kColumns = QStringLiteral("\"DesignID\", \"DesignName\", \"TransactionType\", \"SetDefault\", \"path\"");

// The query must already stand on a row; the caller does the stepping.
DesignRow designFromQuery(const QSqlQuery& q) {
    DesignRow r;
    r.DesignID = q.value(0).toLongLong();
    r.DesignName = q.value(1).toString();
    r.TransactionType = q.value(2).toString();
    r.SetDefault = q.value(3).toString();
    r.path = q.value(4).toString();
    return r;
}
}  // namespace

// A row must meet all three filters. They are LIKE patterns rather than equality tests, and the
// result is ordered by name.
QVector<DesignRow> SearchDesigns(const QSqlDatabase& db, const QString& title, const QString& kind,
                                 const QString& flag) {
    QVector<DesignRow> out;
    // IFNULL lets a row with an empty column still be compared as '', since NULL LIKE anything is
    // never true. The values are bound in the order of the placeholders, title, flag, kind, which
    // differs from the parameter order.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT %1 FROM \"Design\" WHERE IFNULL(\"DesignName\", '') LIKE ? ESCAPE '\\' "
                                      "AND IFNULL(\"SetDefault\", '') LIKE ? ESCAPE '\\' "
                                      "AND IFNULL(\"TransactionType\", '') LIKE ? ESCAPE '\\' "
                                      "ORDER BY \"DesignName\"")
                           .arg(kColumns),
                       {likePrefix(title), likePrefix(flag), likePrefix(kind)});
    while (q.next())
        out.push_back(designFromQuery(q));
    return out;
}

// An id without a row gives a default-built DesignRow, not an error, so the caller has to tell the
// two apart.
DesignRow DesignById(const QSqlDatabase& db, qint64 id) {
    DesignRow r;
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM \"Design\" WHERE \"DesignID\" = ?").arg(kColumns), {id});
    while (q.next())
        r = designFromQuery(q);
    return r;
}

// Id 0 means a new design and takes a fresh key. Any other id is updated, or inserted under that
// same id when no row holds it. Returns the id the row ended up with.
qint64 SaveDesign(const QSqlDatabase& db, const DesignRow& r, bool* replacedRow) {
    Transaction tx(db);
    qint64 id = r.DesignID;
    bool replaced = false;
    if (id != 0) {
        QSqlQuery q = exec(db,
                           QStringLiteral("UPDATE \"Design\" SET \"DesignName\" = ?, \"TransactionType\" = ?, "
                                          "\"SetDefault\" = ?, \"path\" = ? WHERE \"DesignID\" = ?"),
                           {r.DesignName, r.TransactionType, r.SetDefault, r.path, id});
        // SQLite counts the rows matched by the WHERE, so saving unchanged values still counts as
        // replaced.
        replaced = q.numRowsAffected() > 0;
    } else {
        // The key is taken inside the transaction that also inserts the row.
        id = nextKey(db, QStringLiteral("Design"), QStringLiteral("DesignID"));
    }
    if (!replaced)
        insertRow(db, QStringLiteral("Design"),
                  {{QStringLiteral("DesignID"), id},
                   {QStringLiteral("DesignName"), r.DesignName},
                   {QStringLiteral("TransactionType"), r.TransactionType},
                   {QStringLiteral("SetDefault"), r.SetDefault},
                   {QStringLiteral("path"), r.path}});
    tx.commit();
    // Set only after the commit; callers that don't need it may pass null.
    if (replacedRow)
        *replacedRow = replaced;
    return id;
}

bool DeleteDesign(const QSqlDatabase& db, qint64 id) {
    Transaction tx(db);
    QSqlQuery q = exec(db, QStringLiteral("DELETE FROM \"Design\" WHERE \"DesignID\" = ?"), {id});
    // False when no row had that id; the transaction is committed either way.
    bool deleted = q.numRowsAffected() > 0;
    tx.commit();
    return deleted;
}

}  // namespace hv
