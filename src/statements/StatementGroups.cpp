/*
 * Places every stored group once, at construction, and answers the statements from that map,
 * either group by group or as an SQL condition over the groups under given heads.
 */
#include "statements/StatementGroups.h"

#include <algorithm>

namespace hv {

StatementGroups::StatementGroups(GroupTree tree) : m_tree(std::move(tree)) {
    for (auto it = m_tree.nodes().constBegin(); it != m_tree.nodes().constEnd(); ++it)
        m_places.insert(it.key(), placeOfGroup(m_tree, it.key()));
}

StatementGroups StatementGroups::load() {
    return StatementGroups(GroupTree::load());
}

StatementPlace StatementGroups::place(qint64 groupId) const {
    const auto it = m_places.constFind(groupId);
    if (it != m_places.constEnd())
        return *it;
    // Stock rows stand for their groups even where the group row itself is gone.
    return placeOfGroup(m_tree, groupId);
}

QList<qint64> StatementGroups::groupsOf(std::initializer_list<StatementHead> heads) const {
    QList<qint64> out;
    for (auto it = m_places.constBegin(); it != m_places.constEnd(); ++it)
        if (std::find(heads.begin(), heads.end(), it->head) != heads.end())
            out << it.key();
    // The hash has no fixed order; sorting keeps the list and the SQL built from it the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

QString StatementGroups::condition(const QString& column, std::initializer_list<StatementHead> heads,
                                   QVariantList& params) const {
    const QList<qint64> groups = groupsOf(heads);
    // With no group, params stays untouched, so marks and values still agree. Groups 4 and 9 give
    // "IN (?,?)" and append 4, then 9.
    if (groups.isEmpty())
        return QStringLiteral("0 = 1");
    QString marks;
    for (qint64 g : groups) {
        if (!marks.isEmpty())
            marks += QLatin1Char(',');
        marks += QLatin1Char('?');
        params << g;
    }
    return QStringLiteral("%1 IN (%2)").arg(column, marks);
}

}  // namespace hv
