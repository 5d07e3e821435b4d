#pragma once
// The statements' view of the group tree: the place of every group's accounts, read once per
// statement. The rule is placeOfGroup in masters/GroupTree.h, which the carry into the next year
// shares.
//
// Groups below the one a statement shows get no heading of their own: their accounts stand under
// the heading of the group on their chain that the statement shows.
#include "masters/GroupTree.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace hv {

class StatementGroups {
public:
    StatementGroups() = default;
    explicit StatementGroups(GroupTree tree);
    // The open company's groups, read once.
    static StatementGroups load();

    const GroupTree& tree() const { return m_tree; }
    // The place of the accounts of group `groupId` (a group not stored: not classified).
    StatementPlace place(qint64 groupId) const;
    StatementHead head(qint64 groupId) const { return place(groupId).head; }

    // The stored groups whose accounts stand under one of the heads, ascending.
    QList<qint64> groupsOf(std::initializer_list<StatementHead> heads) const;
    // "A.AccountsGroupID IN (?,...)" over those groups, their numbers appended to `params` (a
    // condition that takes nothing when no group stands there). `column` names the group column.
    QString condition(const QString& column, std::initializer_list<StatementHead> heads,
                      QVariantList& params) const;

private:
    GroupTree m_tree;
    QHash<qint64, StatementPlace> m_places;
};

}  // namespace hv
