#pragma once
// The account group tree read once, for the readers that take "a group and every group under it"
// at any depth: the statements, the year change, group summaries and group ledgers. An account's
// own group (`Account`.`GroupID`) is the start of its chain; the stored `UnderGroupID` columns of
// accounts and lines stay as the account save writes them and are never the classification.
//
// A chain is the group, its parent, the parent's parent ... up to a group without a parent. The
// chain "reaches a primary group" when every group on the way is stored, none comes twice and the
// top is marked primary. A missing group, a loop, or a top that is no primary group classifies
// nothing: the readers put such accounts under "Not classified".
#include "data/AccountGroups.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace hv {

class GroupTree {
public:
    struct Node {
        QString name;
        qint64 parent = 0;   // UnderGroupID (0: none)
        bool primary = false;
    };

    GroupTree() = default;
    // Reads `AccountsGroup` of the open company (one statement). Throws DbError.
    static GroupTree load();
    static GroupTree load(const QSqlDatabase& db);
    // The groups of the schema schemaName of db ("main", or the name another file is attached under).
    static GroupTree load(const QSqlDatabase& db, const QString& schemaName);
    // A tree from rows already in hand (tests, callers that read the groups themselves).
    explicit GroupTree(QHash<qint64, Node> nodes) : m_nodes(std::move(nodes)) {}

    bool contains(qint64 id) const { return m_nodes.contains(id); }
    // The group's name, or `fallback` for a group not stored.
    QString name(qint64 id, const QString& fallback = QString()) const;
    const QHash<qint64, Node>& nodes() const { return m_nodes; }

    // The chain from `id` upwards: id, its parent, ... the top. Ends early (without repeating) at a
    // missing group or where the chain comes back on itself; `complete` says whether it ended at
    // a stored group without a parent.
    QList<qint64> chain(qint64 id, bool* complete = nullptr) const;
    // The primary group at the top of the chain of `id`, or 0 when the chain reaches none.
    qint64 primaryOf(qint64 id) const;
    // True when `id` is `ancestor` or lies anywhere below it.
    bool isWithin(qint64 id, qint64 ancestor) const;
    // The group on the chain of `id` that lies directly under `ancestor` (id itself when its
    // parent is `ancestor`); `ancestor` when id is ancestor; 0 when id is not within ancestor.
    qint64 childOnChain(qint64 id, qint64 ancestor) const;
    // `ancestor` and every stored group below it, at any depth (ascending by number).
    QList<qint64> within(qint64 ancestor) const;

private:
    QHash<qint64, Node> m_nodes;
};

// The readers that pick accounts by a group in one statement (pick lists, party searches) take
// "a group and the groups under it" through this select: the stored groups among `groups` and
// every group below them at any depth, to stand inside "AccountsGroupID IN (...)". The numbers are
// bound: one "?" each, appended to params in the order they stand. UNION (not UNION ALL) lets a
// loop in the tree end. WITH RECURSIVE is standard SQL (SQLite, PostgreSQL).
QString groupsBelowSql(const QList<AccountGroup>& groups, QVariantList& params);
// The same for groups of any number (the user's groups a drill-down or a pick names); a named
// group counts itself even when it is not stored. With schemaName, the groups of the file
// attached under that name.
QString groupsBelowIdsSql(const QList<qint64>& ids, QVariantList& params, const QString& schemaName = QString());
QString groupAndBelowSql(qint64 id, QVariantList& params);

// The rules that ask "is this a bank (a cash account, a fixed asset, a party) group?": true when
// the group `id` is one of `groups` or lies below one of them at any depth. Reads the open
// company's tree (one statement). Throws DbError.
bool groupIsWithin(qint64 id, const QList<AccountGroup>& groups);
bool groupIsWithin(const QSqlDatabase& db, qint64 id, const QList<AccountGroup>& groups);

// Where the accounts of a group stand on the statements, found from the group's whole chain (the
// group, its parent, ... up to its primary group) in the group tree. The one placement of every
// statement (statements/StatementGroups) and of the carry of a year's balances into the next
// (masters/CarryForward): a profit-and-loss account on the statements is one for the carry too.
//
//   not classified  the chain ends at a missing group, comes back on itself, or its top is no
//                   primary group;
//   stock           the group itself is Stock-in-hand or Closing Stock (the stock rows stand for
//                   it), whether or not its row is stored;
//   trading         the chain reaches Profit & Loss through Purchase Accounts or Direct Expenses
//                   (debit side) or Sales Accounts or Direct Incomes (credit side): the trading
//                   group nearest the account's group decides;
//   profit and loss the chain reaches Profit & Loss through no trading group (Profit & Loss
//                   itself, a group made directly under it, the indirect groups);
//   balance sheet   every other account: under Sundry Debtors or Sundry Creditors when its chain
//                   passes through one of them (the nearer one), else under its top primary group.
enum class StatementHead { NotClassified, Stock, TradingDebit, TradingCredit, ProfitLoss, BalanceSheet };

struct StatementPlace {
    StatementHead head = StatementHead::NotClassified;
    // The balance sheet's section: Sundry Debtors, Sundry Creditors or the top primary group
    // (balance-sheet accounts only, else 0).
    qint64 section = 0;
};

// The place of the accounts of group `groupId` by the chain of the group in `tree`.
StatementPlace placeOfGroup(const GroupTree& tree, qint64 groupId);

// True for the trading and the profit-and-loss heads: the accounts the net result takes in.
constexpr bool isProfitAndLossHead(StatementHead head) {
    return head == StatementHead::TradingDebit || head == StatementHead::TradingCredit ||
           head == StatementHead::ProfitLoss;
}

}  // namespace hv
