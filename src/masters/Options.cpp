/*
 * Reads the three edited columns of Options into a CompanyOptions and writes them back together in
 * one transaction.
 */
#include "masters/Options.h"

#include "platform/Db.h"

namespace hv {

CompanyOptions ReadCompanyOptions(const QSqlDatabase& db) {
    CompanyOptions o;
    QSqlQuery q = exec(db, QStringLiteral("SELECT \"BillFooter4\", \"ON30\", \"OT78\" FROM \"Options\""));
    while (q.next()) {
        o.BillFooter4 = q.value(0).toString();
        // ON30 stays a QVariant, so values other than 0 and 1 are not forced into a switch on
        // reading.
        o.ON30 = q.value(1);
        o.OT78 = q.value(2).toString();
    }
    return o;
}

void ApplyCompanyOptions(const QSqlDatabase& db, const CompanyOptions& o) {
    Transaction tx(db);
    exec(db, QStringLiteral("UPDATE \"Options\" SET \"BillFooter4\" = ?, \"ON30\" = ?, \"OT78\" = ?"),
         {o.BillFooter4, o.ON30, o.OT78});
    tx.commit();
}

}  // namespace hv
