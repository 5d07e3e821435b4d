/*
 * Works out, in a single SQL statement, the order numbers of carried Ref rows that have none, and
 * writes them into the main database. The statement builder only inspects the schema and returns
 * text, adapting it to whether the CarriedOrder column and the CarriedCase table exist. The fill
 * runs that text into a temp table first and then copies the numbers back by rowid.
 */
#include "data/CarriedOrder.h"

#include "platform/Db.h"

namespace hv {

QString olderCarriedOrderSql(const QSqlDatabase& db, const QString& schemaName) {
    const QString s = ident(schemaName);
    if (!tableIn(db, schemaName, QStringLiteral("Ref")))
        return QString();
    // Without the column every carried row needs a place and numbering starts at 1; with it, rows
    // already numbered are excluded and only raise the starting point.
    const bool ordered = columnIn(db, schemaName, QStringLiteral("Ref"), QStringLiteral("CarriedOrder"));
    // Tests the stored type, so NULL and text, an empty string included, both count as having no
    // number.
    const QString numbered = QStringLiteral("typeof(CarriedOrder) IN ('integer', 'real')");
    // The places follow the highest the year holds.
    const QString after = ordered ? QStringLiteral("(SELECT max(0, IFNULL(MAX(CarriedOrder), 0)) FROM %1.Ref WHERE "
                                                   "VoucherID = 0 AND %2)")
                                        .arg(s, numbered)
                                  : QStringLiteral("0");
    // A case's voucher as the year holds it: the row kept for it in CarriedCase (the first of its
    // kind, number and party), its day and key read from the voucher's text where that is whole.
    const bool cases = tableIn(db, schemaName, QStringLiteral("CarriedCase"));
    const QString caseRow =
        cases ? QStringLiteral("(SELECT c.CaseRow FROM %1.CarriedCase c WHERE r.isCase = 1 AND c.TransactionType = "
                               "r.kind AND c.PurchaseBillNo = r.caseNo AND c.PartyID = r.party ORDER BY c.CaseRow LIMIT 1)")
                    .arg(s)
              : QStringLiteral("NULL");
    // The one-row subquery joined ON 0 never matches, but it lets c.EntryDate and c.Voucher
    // resolve to NULL, so the main statement needs no second form.
    const QString caseJoin =
        cases ? QStringLiteral(" LEFT JOIN %1.CarriedCase c ON c.CaseRow = m.caseRow").arg(s)
              : QStringLiteral(" LEFT JOIN (SELECT NULL AS EntryDate, NULL AS Voucher) c ON 0");
    // r picks the rows, m finds each case's kept row, k gives each item a key and a day, and g
    // spreads the item's earliest values over its rows. char(31) keeps neighbouring key parts from
    // running together, and the 'c' and 'r' prefixes keep cases apart from single rows. DENSE_RANK
    // leaves no gaps: if the highest number is 7, two instalments of one case and a later bill get
    // 8, 8 and 9. The smallest rowid breaks ties, so two items never share a place.
    return QStringLiteral(
               "WITH r AS (SELECT rowid AS rid, TransactionType AS kind, OT1 AS caseNo, AccountID AS party,"
               " COALESCE(NULLIF(EntryDate, ''), NULLIF(\"Date\", '')) AS made,"
               " CASE WHEN Method = 'New Ref' AND TransactionType IN ('New Case', 'Old Case') THEN 1 ELSE 0 END AS isCase"
               " FROM %1.Ref WHERE VoucherID = 0 AND IFNULL(OT2, '') <> 'Account' AND Method IN ('New Ref', 'Adjustment')%2),"
               " m AS (SELECT r.*, %3 AS caseRow FROM r),"
               " k AS (SELECT m.rid,"
               "  CASE WHEN m.isCase = 1 THEN 'c' || lower(m.kind) || char(31) || lower(IFNULL(m.caseNo, '')) || char(31) ||"
               "   IFNULL(m.party, '') ELSE 'r' || m.rid END AS item,"
               "  substr(COALESCE(NULLIF(c.EntryDate, ''), CASE WHEN json_valid(c.Voucher) THEN"
               "   json_extract(c.Voucher, '$.EntryDate') END, m.made), 1, 10) AS made,"
               "  CASE WHEN json_valid(c.Voucher) THEN json_extract(c.Voucher, '$.VoucherID') END AS voucher"
               "  FROM m%4),"
               " g AS (SELECT rid, MIN(made) OVER w AS made, MIN(voucher) OVER w AS voucher, MIN(rid) OVER w AS first"
               "  FROM k WINDOW w AS (PARTITION BY item))"
               " SELECT rid AS RefRow, %5 + DENSE_RANK() OVER (ORDER BY made, voucher, first) AS CarriedOrder FROM g")
        .arg(s, ordered ? QStringLiteral(" AND NOT (%1)").arg(numbered) : QString(), caseRow, caseJoin, after);
}

// Running it again leaves rows that now hold a number alone, since the statement no longer selects
// them.
void fillOlderCarriedOrders(const QSqlDatabase& db) {
    const QString sql = olderCarriedOrderSql(db, QStringLiteral("main"));
    // The statement is also built for a Ref without the column, where the UPDATE would have
    // nothing to write to, hence the second test.
    if (sql.isEmpty() || !columnIn(db, QStringLiteral("main"), QStringLiteral("Ref"), QStringLiteral("CarriedOrder")))
        return;
    // A table left on this connection by a run that stopped midway would make the CREATE fail.
    exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvOlderOrderFill"));
    exec(db, QStringLiteral("CREATE TEMP TABLE hvOlderOrderFill (RefRow INTEGER PRIMARY KEY, CarriedOrder REAL)"));
    exec(db, QStringLiteral("INSERT INTO temp.hvOlderOrderFill (RefRow, CarriedOrder) ") + sql);
    exec(db, QStringLiteral("UPDATE main.Ref SET CarriedOrder = o.CarriedOrder FROM temp.hvOlderOrderFill o WHERE "
                            "o.RefRow = Ref.rowid"));
    exec(db, QStringLiteral("DROP TABLE temp.hvOlderOrderFill"));
}

}  // namespace hv
