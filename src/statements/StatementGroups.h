#pragma once
// Where each account stands on the statements, found from its own group's whole chain (the group,
// its parent, ... up to its primary group) in the group tree read once per statement. The stored
// parent columns (`UnderGroupID`) of accounts and lines are not read: a group at any depth places
// its accounts as the group it hangs under does.
//
//   not classified  the chain ends at a missing group, comes back on itself, or its top is no
//                   primary group;
//   stock           the account's own group is Stock-in-hand or Closing Stock (the stock rows
//                   stand for it);
//   trading         the chain reaches Profit & Loss through Purchase Accounts or Direct Expenses
//                   (debit side) or Sales Accounts or Direct Incomes (credit side): the trading
//                   group nearest the account's group decides;
//   profit and loss the chain reaches Profit & Loss through no trading group;
//   balance sheet   every other account: under Sundry Debtors or Sundry Creditors when its chain
//                   passes through one of them (the nearer one), else under its top primary group.
//
// Groups below the one a statement shows get no heading of their own: their accounts stand under
// the heading of the group on their chain that the statement shows.
#include "masters/GroupTree.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace hv {

enum class StatementHead { NotClassified, Stock, TradingDebit, TradingCredit, ProfitLoss, BalanceSheet };

struct StatementPlace {
    StatementHead head = StatementHead::NotClassified;
    // The balance sheet's section: Sundry Debtors, Sundry Creditors or the top primary group
    // (balance-sheet accounts only, else 0).
    qint64 section = 0;
};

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
