#pragma once
// The reads of Account that several windows share: the accounts of some groups for a picker.
// Beside the account writer (AccountService), so that every list of "cash and bank accounts",
// "agents" and the like is made by one statement.
#include "data/AccountGroups.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

struct PickerAccount {
    qint64 id = 0;  // AccountID
    QString name;   // AccountName
};

// Which accounts of the groups a picker lists, and in which order.
enum class PickScope {
    OwnGroups,      // accounts whose own group is one of them
    WithSubGroups,  // also the accounts of the groups below them, at any depth (groupsBelowSql)
};
enum class PickMatch {
    InGroups,
    OutsideGroups,  // every account but those (an account without a group is in neither list)
};
enum class PickOrder {
    NameThenKey,  // equal names in key order (AccountName, AccountID)
    NameOnly,     // AccountName alone
};

// The accounts, by name; no groups: every account. All values bound. Throws DbError.
QVector<PickerAccount> pickerAccounts(const QSqlDatabase& db, const QList<AccountGroup>& groups,
                                      PickScope scope = PickScope::OwnGroups, PickMatch match = PickMatch::InGroups,
                                      PickOrder order = PickOrder::NameThenKey);
// Their names only, in the same order.
QStringList pickerAccountNames(const QSqlDatabase& db, const QList<AccountGroup>& groups,
                               PickScope scope = PickScope::OwnGroups, PickMatch match = PickMatch::InGroups,
                               PickOrder order = PickOrder::NameThenKey);

// Columns of the accounts of these keys (columns: a list the program writes, "OpBal1, LedgerPaise"),
// by key, each row's values in the order of the columns; an account not stored has no entry. For
// the writers of many accounts (a month's draw dues name thousands of members): one statement, the
// keys handed over as one JSON array (json_each is SQLite's), which reads them faster than a list
// of as many bound values is prepared.
QHash<qint64, QVariantList> accountColumnsByKey(const QSqlDatabase& db, const QList<qint64>& keys,
                                                const QString& columns);

}  // namespace hv
