/*
 * Builds one parameterised query from the typed name and the filter, then reads the answer from
 * the number of rows that come back. Text and parameters grow side by side, so each addition to
 * one must be matched in the other, in the same order.
 */
#include "masters/AccountNameResolver.h"

#include "masters/GroupTree.h"
#include "platform/Db.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace hv {

AccountNameResult resolveAccountName(const QString& typed, const AccountNameFilter& filter) {
    AccountNameResult out;
    if (typed.trimmed().isEmpty()) {
        out.match = AccountNameMatch::Empty;
        return out;
    }
    // The column itself compares with NOCASE (ASCII letters folded); a rule that counts letter case
    // has to say BINARY.
    QString sql = QStringLiteral("SELECT AccountID, AccountName, AccountsGroupID, mobile FROM Account WHERE AccountName = ?");
    sql += filter.letterCase == AccountNameCase::IgnoreCase ? QStringLiteral(" COLLATE NOCASE")
                                                            : QStringLiteral(" COLLATE BINARY");
    // The name goes in first because its placeholder is the first in the text; group values
    // follow.
    QVariantList params{filter.trimTyped ? typed.trimmed() : typed};
    if (!filter.groups.isEmpty()) {
        sql += filter.excludeGroups ? QStringLiteral(" AND AccountsGroupID NOT IN (")
                                    : QStringLiteral(" AND AccountsGroupID IN (");
        if (filter.withSubGroups) {
            QList<AccountGroup> groups;
            for (int g : filter.groups)
                groups << static_cast<AccountGroup>(g);
            sql += groupsBelowSql(groups, params);
        } else {
            QStringList marks;
            // One placeholder per group: groups 3 and 5 give "IN (?,?)" with the parameters name,
            // 3, 5.
            for (int g : filter.groups) {
                marks << QStringLiteral("?");
                params << g;
            }
            sql += marks.join(QLatin1Char(','));
        }
        sql += QLatin1Char(')');
    }
    // Two rows are enough to tell one account from several, and the descending order puts the
    // newest first. With ids 12, 40 and 57 under one name, 57 and 40 come back: the answer is
    // Several and the account is 57.
    sql += QStringLiteral(" ORDER BY AccountID DESC LIMIT 2");
    QSqlQuery q = exec(companyDb(), sql, params);
    int found = 0;
    while (q.next()) {
        if (++found == 1) {
            out.account.id = q.value(0).toLongLong();
            out.account.name = q.value(1).toString();
            // Read through a double so that a group id held as the text "5.0" still gives 5; a
            // direct integer conversion of that text would give 0.
            out.account.groupId = qint64(q.value(2).toDouble());
            out.account.mobile = q.value(3).toString();
        }
    }
    out.match = found == 0 ? AccountNameMatch::None : found == 1 ? AccountNameMatch::One : AccountNameMatch::Several;
    return out;
}

}  // namespace hv
