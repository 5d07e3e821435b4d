/*
 * Turns the ticked accounts into rows of the label report's table, one each in the order given.
 * Every account is read afresh by id, while its name is taken from the list, and the writer
 * commits only after the last row.
 */
#include "contacts/AddressLabels.h"

#include "platform/Db.h"
#include "reports/PrintingTable.h"

namespace hv {

void fillAddressLabels(const QVector<LabelAccount>& accounts) {
    const QSqlDatabase db = companyDb();
    PrintingWriter w(HeaderColumn::TINNo);
    for (const LabelAccount& a : accounts) {
        const QVariantMap acc = firstRow(db, QStringLiteral("SELECT * FROM Account WHERE AccountID=?"), {a.id});
        // Thrown before the commit is reached, so one missing account stops the whole batch.
        if (acc.isEmpty())
            throw DbError(QStringLiteral("The account \"%1\" no longer exists.").arg(a.listedName), QString());
        // A NULL column becomes an empty string that is not null; the group name below is passed
        // on as stored.
        auto text = [&](const char* c) { return acc.value(QLatin1String(c)).isNull() ? QString(QLatin1String("")) : acc.value(QLatin1String(c)).toString(); };
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t2"), a.listedName},
                  {QStringLiteral("t3"), text("address")},
                  {QStringLiteral("t4"), text("address2")},
                  {QStringLiteral("T5"), text("city")},
                  {QStringLiteral("T6"), text("phone")},
                  {QStringLiteral("T7"), text("mobile")},
                  {QStringLiteral("T8"), text("OT21")},
                  {QStringLiteral("t9"), acc.value(QStringLiteral("AccountsGroupName"))},
                  {QStringLiteral("T10"), text("State")},
                  {QStringLiteral("T11"), text("OT24")}});
    }
    w.commit();
}

}  // namespace hv
