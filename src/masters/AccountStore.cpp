/*
 * Builds account lists for pickers and reads account columns in bulk. pickerAccounts turns groups,
 * scope, match and order into one SELECT, and pickerAccountNames runs that same query and keeps
 * the names, so both lists agree. accountColumnsByKey stands apart and gathers the requested
 * columns of many accounts into a hash.
 */
#include "masters/AccountStore.h"

#include "masters/GroupTree.h"
#include "platform/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace hv {

QVector<PickerAccount> pickerAccounts(const QSqlDatabase& db, const QList<AccountGroup>& groups, PickScope scope,
                                      PickMatch match, PickOrder order) {
    QString sql = QStringLiteral("SELECT AccountID, AccountName FROM Account");
    QVariantList params;
    // Without groups the scope and match are ignored, so even OutsideGroups lists every account.
    if (!groups.isEmpty()) {
        const bool outside = match == PickMatch::OutsideGroups;
        const QString marks = bindGroups(groups, params);
        QString condition;
        if (scope == PickScope::OwnGroups) {
            condition = QStringLiteral("AccountsGroupID %1 (%2)")
                            .arg(outside ? QStringLiteral("NOT IN") : QStringLiteral("IN"), marks);
        } else {
            // The marks must come first in the text: bindGroups has already put its values in
            // params, and groupsBelowSql adds its own behind them.
            condition = QStringLiteral("AccountsGroupID IN (%1) OR AccountsGroupID IN (%2)")
                            .arg(marks, groupsBelowSql(groups, params));
            // A NULL AccountsGroupID makes the condition NULL, and NOT leaves it NULL, so such an
            // account is dropped here too.
            if (outside)
                condition = QStringLiteral("NOT (%1)").arg(condition);
        }
        sql += QStringLiteral(" WHERE ") + condition;
    }
    sql += order == PickOrder::NameThenKey ? QStringLiteral(" ORDER BY AccountName, AccountID")
                                           : QStringLiteral(" ORDER BY AccountName");
    QVector<PickerAccount> out;
    QSqlQuery q = exec(db, sql, params);
    while (q.next())
        out.push_back({qint64(q.value(0).toDouble()), q.value(1).toString()});
    return out;
}

QStringList pickerAccountNames(const QSqlDatabase& db, const QList<AccountGroup>& groups, PickScope scope,
                               PickMatch match, PickOrder order) {
    QStringList out;
    for (const PickerAccount& a : pickerAccounts(db, groups, scope, match, order))
        out << a.name;
    return out;
}

QHash<qint64, QVariantList> accountColumnsByKey(const QSqlDatabase& db, const QList<qint64>& keys,
                                                const QString& columns) {
    QStringList list;
    list.reserve(keys.size());
    for (qint64 key : keys)
        list << QString::number(key);
    // Keys 3 and 7 are bound as the single text "[3,7]"; a repeated key adds no second row, and an
    // empty list becomes "[]", which matches nothing.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, %1 FROM Account WHERE AccountID IN (SELECT value FROM "
                                      "json_each(?))")
                           .arg(columns),
                       {QStringLiteral("[") + list.join(QLatin1Char(',')) + QStringLiteral("]")});
    QHash<qint64, QVariantList> out;
    out.reserve(keys.size());
    const int count = q.record().count();
    while (q.next()) {
        QVariantList values;
        values.reserve(count - 1);
        // Column 0 is the key, so index 0 of the values is the first requested column.
        for (int i = 1; i < count; ++i)
            values << q.value(i);
        out.insert(qint64(q.value(0).toDouble()), values);
    }
    return out;
}

}  // namespace hv
