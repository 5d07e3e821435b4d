/*
 * Answers where an account group stands in the tree by climbing from the group through its
 * parents. chain() is the one walk in memory, and the other tree questions and placeOfGroup rest
 * on it, so loops and missing parents are dealt with there. The SQL builders descend the same
 * links inside the database, for callers that filter accounts in one statement, and append their
 * numbers to the caller's params. A loaded tree is a snapshot and does not show later changes to
 * AccountsGroup.
 */
#include "masters/GroupTree.h"

#include "platform/Db.h"
#include "platform/SqlRows.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>

namespace hv {

GroupTree GroupTree::load() {
    return load(companyDb());
}

GroupTree GroupTree::load(const QSqlDatabase& db) {
    return load(db, QStringLiteral("main"));
}

// A schema name cannot be a bound value, so it goes into the text through ident.
GroupTree GroupTree::load(const QSqlDatabase& db, const QString& schemaName) {
    QHash<qint64, Node> nodes;
    // Read once through, straight from SQLite: no statement of the connection's cache is kept for it.
    SqlRows r(db, QStringLiteral("SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, PrimaryGroup FROM %1.AccountsGroup")
                      .arg(ident(schemaName)));
    while (r.next()) {
        Node n;
        n.name = r.value(1).toString();
        // A null UnderGroupID reads as 0 and so ends a chain like a group without a parent.
        n.parent = r.value(2).toLongLong();
        // A group under no group is primary unless it is marked "N" (the mark an import leaves on
        // a group it makes), as the balance sheet has always read it.
        n.primary = r.value(3).toString().trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
        // The primary mark is kept for sub-groups too, but the readers here test it only on the
        // last group of a complete chain.
        nodes.insert(r.value(0).toLongLong(), n);
    }
    return GroupTree(std::move(nodes));
}

// A stored group whose name is empty gets the fallback too.
QString GroupTree::name(qint64 id, const QString& fallback) const {
    const auto it = m_nodes.constFind(id);
    return it != m_nodes.constEnd() && !it->name.isEmpty() ? it->name : fallback;
}

QList<qint64> GroupTree::chain(qint64 id, bool* complete) const {
    QList<qint64> out;
    QSet<qint64> seen;
    bool ended = false;
    for (;;) {
        // With 30 under 20 under 10 and 10 under none, chain(30) is 30, 20, 10 and complete. If 10
        // named 30 as its parent the list would be the same but not complete; without the seen set
        // the walk would never end.
        const auto it = m_nodes.constFind(id);
        if (it == m_nodes.constEnd() || seen.contains(id))
            break;
        out << id;
        seen.insert(id);
        if (it->parent == 0) {
            ended = true;
            break;
        }
        id = it->parent;
    }
    if (complete)
        *complete = ended;
    return out;
}

qint64 GroupTree::primaryOf(qint64 id) const {
    bool complete = false;
    const QList<qint64> c = chain(id, &complete);
    if (!complete || c.isEmpty())
        return 0;
    return m_nodes.value(c.last()).primary ? c.last() : 0;
}

// The chain need not be complete: a group counts as within every group it passes before a break.
// An id without a row is within nothing, not even itself.
bool GroupTree::isWithin(qint64 id, qint64 ancestor) const {
    return chain(id).contains(ancestor);
}

qint64 GroupTree::childOnChain(qint64 id, qint64 ancestor) const {
    const QList<qint64> c = chain(id);
    const qsizetype at = c.indexOf(ancestor);
    if (at < 0)
        return 0;
    // The chain runs upwards, so the entry before the ancestor is the group directly under it: in
    // 30, 20, 10 with ancestor 10, that is 20.
    return at == 0 ? ancestor : c.at(at - 1);
}

QList<qint64> GroupTree::within(qint64 ancestor) const {
    QList<qint64> out;
    for (auto it = m_nodes.constBegin(); it != m_nodes.constEnd(); ++it)
        if (isWithin(it.key(), ancestor))
            out << it.key();
    // The hash has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The start is read from AccountsGroup, so a number without a row brings in nothing.
QString gtBelowSql(const QString& marks) {
    return QStringLiteral("WITH RECURSIVE below(id) AS (SELECT AccountsGroupID FROM AccountsGroup "
                          "WHERE AccountsGroupID IN (%1) UNION SELECT g.AccountsGroupID FROM AccountsGroup g "
                          "JOIN below b ON g.UnderGroupID = b.id) SELECT id FROM below")
        .arg(marks);
}

}  // namespace

QString groupsBelowSql(const QList<AccountGroup>& groups, QVariantList& params) {
    return gtBelowSql(bindGroups(groups, params));
}

QString groupsBelowIdsSql(const QList<qint64>& ids, QVariantList& params, const QString& schemaName) {
    // The named groups count themselves even when no row holds them (accounts may still name one).
    QStringList values;
    for (qint64 id : ids) {
        values << QStringLiteral("(?)");
        params << id;
    }
    // VALUES with no rows is not valid SQL; this select yields no row, so an IN around it matches
    // nothing.
    if (values.isEmpty())
        return QStringLiteral("SELECT NULL WHERE 0");
    const QString groups = schemaName.isEmpty() ? QStringLiteral("AccountsGroup") : ident(schemaName) + QStringLiteral(".AccountsGroup");
    // One arg call fills both places, so a "%1" within the schema name is not replaced in turn.
    return QStringLiteral("WITH RECURSIVE below(id) AS (VALUES %1 UNION SELECT g.AccountsGroupID FROM %2 g "
                          "JOIN below b ON g.UnderGroupID = b.id) SELECT id FROM below")
        .arg(values.join(QLatin1Char(',')), groups);
}

QString groupAndBelowSql(qint64 id, QVariantList& params) {
    return groupsBelowIdsSql({id}, params);
}

bool groupIsWithin(qint64 id, const QList<AccountGroup>& groups) {
    return groupIsWithin(companyDb(), id, groups);
}

bool groupIsWithin(const QSqlDatabase& db, qint64 id, const QList<AccountGroup>& groups) {
    if (id == 0 || groups.isEmpty())
        return false;
    // A direct match needs no database read and holds even when the group has no row, where the
    // tree would say false.
    for (AccountGroup g : groups)
        if (isGroup(id, g))
            return true;
    const GroupTree tree = GroupTree::load(db);
    for (AccountGroup g : groups)
        if (tree.isWithin(id, groupId(g)))
            return true;
    return false;
}

StatementPlace placeOfGroup(const GroupTree& tree, qint64 groupId) {
    StatementPlace p;
    // Tested before the chain, so a missing row or broken chain does not matter. Only the two
    // groups themselves match; a group below one is placed by its chain.
    if (isGroup(groupId, AccountGroup::StockInHand) || isGroup(groupId, AccountGroup::ClosingStock)) {
        p.head = StatementHead::Stock;
        return p;
    }
    bool complete = false;
    const QList<qint64> chain = tree.chain(groupId, &complete);
    if (!complete || chain.isEmpty() || !tree.nodes().value(chain.last()).primary)
        return p;  // not classified
    const qint64 top = chain.last();
    if (isGroup(top, AccountGroup::ProfitAndLoss)) {
        p.head = StatementHead::ProfitLoss;
        // The walk starts at the account's own group, so the first trading group met is the
        // nearest and the break keeps a higher one from overriding it. With none met, ProfitLoss
        // stands.
        for (qint64 g : chain) {
            if (isGroup(g, AccountGroup::PurchaseAccounts) || isGroup(g, AccountGroup::DirectExpenses)) {
                p.head = StatementHead::TradingDebit;
                break;
            }
            if (isGroup(g, AccountGroup::SalesAccounts) || isGroup(g, AccountGroup::DirectIncomes)) {
                p.head = StatementHead::TradingCredit;
                break;
            }
        }
        return p;
    }
    p.head = StatementHead::BalanceSheet;
    p.section = top;
    // For a group under Sundry Debtors under a primary group, the section moves from that top
    // group to Sundry Debtors, the value LoadGroupDetails compares with the heading it lists.
    for (qint64 g : chain)
        if (isGroup(g, AccountGroup::SundryDebtors) || isGroup(g, AccountGroup::SundryCreditors)) {
            p.section = g;
            break;
        }
    return p;
}

}  // namespace hv
