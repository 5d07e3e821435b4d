/*
 * Decides whether the result account can be put into a company database under its fixed key and
 * name, and inserts it when nothing stands in the way. The state check tells apart an account
 * already held, a key in use, a name in use and a free place; only the last leads to an insert.
 * The same holder lookup serves the check and the blocker's name, so both follow one rule. Each
 * function takes a schema name, so an attached database can be handled like the main one.
 */
#include "data/ResultAccount.h"

#include "data/AccountGroups.h"
#include "platform/Db.h"

#include <QVariantMap>

namespace hv {

// The key alone proves nothing, as another account may have it; the stamp must match too. A table
// without the AccountStamp column therefore counts as not holding the account.
bool holdsResultAccount(const QSqlDatabase& db, const QString& schemaName) {
    const QString s = ident(schemaName);
    if (!columnIn(db, schemaName, QStringLiteral("Account"), QStringLiteral("AccountStamp")))
        return false;
    return scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.Account WHERE AccountID = ? AND AccountStamp = ?)").arg(s),
                  {kResultAccountId, kResultAccountStamp})
               .toInt() != 0;
}

namespace {

// KeyTaken looks up by number; any other state looks up by name. Stored names are trimmed and
// compared without regard to ASCII case, and of several matches the lowest AccountID is returned.
QVariantMap resultAccountHolder(const QSqlDatabase& db, const QString& schemaName, ResultAccountState state) {
    const QString s = ident(schemaName);
    if (state == ResultAccountState::KeyTaken)
        return firstRow(db, QStringLiteral("SELECT AccountID, AccountName FROM %1.Account WHERE AccountID = ?").arg(s),
                        {kResultAccountId});
    return firstRow(db,
                    QStringLiteral("SELECT AccountID, AccountName FROM %1.Account WHERE UPPER(TRIM(AccountName)) = UPPER(?) "
                                   "ORDER BY AccountID LIMIT 1")
                        .arg(s),
                    {QString::fromUtf8(kResultAccountName)});
}

}  // namespace

// The order matters: the account's own row would also match the key lookup, so Held is tested
// first. An account with both the key and the name but no matching stamp is reported as KeyTaken.
ResultAccountState resultAccountState(const QSqlDatabase& db, const QString& schemaName) {
    if (holdsResultAccount(db, schemaName))
        return ResultAccountState::Held;
    // The key is another account's, or was one's: lines still name it.
    if (!resultAccountHolder(db, schemaName, ResultAccountState::KeyTaken).isEmpty() ||
        (tableIn(db, schemaName, QStringLiteral("Ledger")) &&
         scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.Ledger WHERE AccountID = ?)").arg(ident(schemaName)),
                {kResultAccountId})
                 .toInt() != 0))
        return ResultAccountState::KeyTaken;
    if (!resultAccountHolder(db, schemaName, ResultAccountState::NameTaken).isEmpty())
        return ResultAccountState::NameTaken;
    return ResultAccountState::Missing;
}

ResultAccountState addResultAccount(const QSqlDatabase& db, const QString& schemaName) {
    // Any state but Missing is returned with nothing written, so a second call after a successful
    // one gives Held.
    if (const ResultAccountState state = resultAccountState(db, schemaName); state != ResultAccountState::Missing)
        return state;
    const QString s = ident(schemaName);
    // Capital Account as the year names it, and the group an account of it copies as its parent
    // (the group itself for a group under none).
    const qint64 capital = groupId(AccountGroup::CapitalAccount);
    const QVariantMap group =
        firstRow(db, QStringLiteral("SELECT AccountsGroupName, UnderGroupID FROM %1.AccountsGroup WHERE AccountsGroupID = ?").arg(s),
                 {capital});
    // A missing group row or a blank name falls back to the literal, so the new account does not
    // get an empty group name.
    const QString groupName = group.isEmpty() || group.value(QStringLiteral("AccountsGroupName")).toString().isEmpty()
                                  ? QStringLiteral("Capital Account")
                                  : group.value(QStringLiteral("AccountsGroupName")).toString();
    qint64 parentId = capital;
    QString parentName = groupName;
    // With UnderGroupID 0 or NULL the parent stays group 1 under its own name; with 5 it becomes
    // group 5 and the name is read from that row.
    if (const qint64 under = group.value(QStringLiteral("UnderGroupID")).toLongLong(); under != 0) {
        parentId = under;
        parentName = scalar(db, QStringLiteral("SELECT AccountsGroupName FROM %1.AccountsGroup WHERE AccountsGroupID = ?").arg(s),
                            {under})
                         .toString();
    }
    // Must be read before the INSERT, because the value is written back afterwards to cancel any
    // change the insert causes to it. Without a BooksChange table it stays invalid and the write
    // is skipped.
    const QVariant stamp = tableIn(db, schemaName, QStringLiteral("BooksChange"))
                               ? scalar(db, QStringLiteral("SELECT Stamp FROM %1.BooksChange LIMIT 1").arg(s))
                               : QVariant();
    const QString name = QString::fromUtf8(kResultAccountName);
    // Writing kResultAccountStamp along with the key is what lets holdsResultAccount recognise the
    // row later.
    exec(db,
         QStringLiteral("INSERT INTO %1.Account (AccountID, AccountName, PrintName, AccountsGroupID, AccountsGroupName, "
                        "UnderGroupID, UnderGroupName, city, OpBal, DC, OpBal1, Amount1, MyOpBal, DC1, MyOpBal1, LedgerPaise, "
                        "AccountStamp) VALUES (?, ?, ?, ?, ?, ?, ?, '', 0, 'C', 0, 0, 0, 'D', 0, 0, ?)")
             .arg(s),
         {kResultAccountId, name, name, capital, groupName, parentId, parentName, kResultAccountStamp});
    // An account at nothing without lines: no later year carries anything else from this year now.
    if (stamp.isValid())
        exec(db, QStringLiteral("UPDATE %1.BooksChange SET Stamp = ?").arg(s), {stamp});
    return ResultAccountState::Added;
}

// Meant for the state resultAccountState returned. For KeyTaken the name is empty when only ledger
// lines still use the key and no account row has it, so callers need wording for that case.
QString resultAccountBlocker(const QSqlDatabase& db, ResultAccountState state, const QString& schemaName) {
    return resultAccountHolder(db, schemaName, state).value(QStringLiteral("AccountName")).toString();
}

}  // namespace hv
