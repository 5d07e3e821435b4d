#include "masters/Groups.h"

#include "app/DataEvents.h"
#include "app/Rights.h"
#include "data/AccountGroups.h"
#include "data/Schema.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariantMap>

#include <algorithm>

namespace hv {

namespace {

GroupRow toGroup(const QVariantMap& r) {
    GroupRow g;
    g.id = r.value(QStringLiteral("AccountsGroupID")).toLongLong();
    g.name = r.value(QStringLiteral("AccountsGroupName")).toString();
    g.primary = r.value(QStringLiteral("PrimaryGroup")).toString() == QLatin1String("Y");
    g.underId = r.value(QStringLiteral("UnderGroupID")).toLongLong();
    g.underGroup = r.value(QStringLiteral("UnderGroup")).toString();
    g.dc = r.value(QStringLiteral("DC")).toString();
    g.tag = r.value(QStringLiteral("Tag")).toString();
    g.presentation = r.value(QStringLiteral("OT1")).toString();
    return g;
}


// Every copy of a saved group's name and of its accounts' parent: the children's parent name, and
// the group columns of Account, Ledger, Ref and Ref1, so that no window finds a name the program
// itself left stale; every voucher whose lines took the new name or parent is noticed as changed.
// Each table is read once: a row of the group's own accounts takes the name and parent, any other
// row whose parent column names the group takes the new parent name.
void rewriteGroupCopies(const QSqlDatabase& db, qint64 id, const QString& name, const GroupParent& parent) {
    exec(db, QStringLiteral("UPDATE AccountsGroup SET UnderGroup=? WHERE UnderGroupID=? AND AccountsGroupID<>?"),
         {name, id, id});
    // The rows of the group's own accounts (name and parent), then those whose parent column
    // names the group (the accounts of the groups directly under it, or its own).
    const QString own = QStringLiteral(
        "(AccountsGroupID = ? AND (AccountsGroupName IS NOT ? COLLATE BINARY OR UnderGroupID IS NOT ? OR "
        "UnderGroupName IS NOT ? COLLATE BINARY))");
    const QVariantList ownParams{id, name, parent.id, parent.name};
    const QString child = QStringLiteral("(UnderGroupID = ? AND UnderGroupName IS NOT ? COLLATE BINARY)");
    const QVariantList childParams{id, name};
    const QString set = QStringLiteral("AccountsGroupName = CASE WHEN %1 THEN ? ELSE AccountsGroupName END, "
                                       "UnderGroupID = CASE WHEN %1 THEN ? ELSE UnderGroupID END, "
                                       "UnderGroupName = CASE WHEN %1 THEN ? ELSE ? END")
                            .arg(own);
    const QVariantList setParams = ownParams + QVariantList{name} + ownParams + QVariantList{parent.id} + ownParams +
                                   QVariantList{parent.name, name};
    const QString where = QStringLiteral("%1 OR %2").arg(own, child);
    const QVariantList whereParams = ownParams + childParams;
    QVector<qint64> accounts;
    {
        QSqlQuery q = exec(db, QStringLiteral("SELECT AccountID FROM Account WHERE %1").arg(where), whereParams);
        while (q.next())
            accounts << qint64(q.value(0).toDouble());
    }
    for (const QString& table : {QStringLiteral("Account"), QStringLiteral("Ref"), QStringLiteral("Ref1")})
        exec(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set, where), setParams + whereParams);
    rewriteLedgerLines(db, {set, setParams, where, whereParams, QString(), {}, true});
    if (!accounts.isEmpty())
        DataEvents::accountsChangedAfterCommit(db, accounts);
}

const QString kGroupCantDelete = QStringLiteral("Can't be Delete");

}  // namespace

void rewriteLedgerLines(const QSqlDatabase& db, const LineRewrite& r) {
    // The lines about to change are read first, with their kind (a line holds its voucher's), in
    // the same transaction as the write that follows. Taking them back from the write itself
    // (RETURNING) buffers every changed row and costs more than this read. Lines found by reading
    // every line are written by their keys, so that the write does not read every line again.
    QVector<DataEvents::ChangedVoucher> changed;
    bool any = false;
    QString keys;  // the lines' rowids as a JSON list, when they are written by their keys
    {
        QHash<qint64, qsizetype> seen;
        QSqlQuery q = exec(db,
                           QStringLiteral("SELECT VoucherID, TranType, %1, rowid FROM Ledger WHERE %2")
                               .arg(r.renamed.isEmpty() ? QStringLiteral("0") : r.renamed, r.where),
                           r.renamedParams + r.whereParams);
        while (q.next()) {
            if (r.whereScans)
                keys += (any ? QLatin1Char(',') : QLatin1Char('[')) + q.value(3).toString();
            any = true;
            const QVariant v = q.value(0);
            const qint64 voucher = v.isNull() ? 0 : v.toLongLong();
            if (voucher == 0)
                continue;
            const auto change = q.value(2).toInt() != 0 ? DataEvents::Change::Replaced : DataEvents::Change::Regrouped;
            const auto at = seen.constFind(voucher);
            if (at == seen.constEnd()) {
                seen.insert(voucher, changed.size());
                changed.append({voucher, q.value(1).toString(), change});
            } else if (change == DataEvents::Change::Replaced) {
                changed[*at].change = change;  // one line of the voucher shows the new name
            }
        }
    }
    if (!any)
        return;
    if (r.whereScans)
        exec(db, QStringLiteral("UPDATE Ledger SET %1 WHERE rowid IN (SELECT value FROM json_each(?))").arg(r.set),
             r.setParams + QVariantList{keys + QLatin1Char(']')});
    else
        exec(db, QStringLiteral("UPDATE Ledger SET %1 WHERE %2").arg(r.set, r.where), r.setParams + r.whereParams);
    if (changed.isEmpty())
        return;
    std::sort(changed.begin(), changed.end(),
              [](const DataEvents::ChangedVoucher& a, const DataEvents::ChangedVoucher& b) { return a.voucherId < b.voucherId; });
    DataEvents::vouchersChangedAfterCommit(db, changed);
}

void moveAccountMonthSums(const QSqlDatabase& db, qint64 accountId, qint64 groupId) {
    exec(db,
         QStringLiteral("INSERT INTO LedgerMonthSums (AccountID, AccountsGroupID, Month, Paise) "
                        "SELECT AccountID, ?, Month, Paise FROM LedgerMonthSums WHERE AccountID = ? AND AccountsGroupID <> ? "
                        "ORDER BY Month ON CONFLICT (AccountID, AccountsGroupID, Month) DO UPDATE SET Paise = Paise + excluded.Paise"),
         {groupId, accountId, groupId});
    exec(db, QStringLiteral("DELETE FROM LedgerMonthSums WHERE AccountID = ? AND AccountsGroupID <> ?"), {accountId, groupId});
}

bool isFixedGroup(qint64 id) {
    return schema::isTemplateGroup(id);
}

QVector<GroupRow> allGroups() {
    QVector<GroupRow> out;
    for (const QVariantMap& r :
         rows(companyDb(), QStringLiteral("SELECT * FROM AccountsGroup ORDER BY AccountsGroupName ASC, AccountsGroupID")))
        out.push_back(toGroup(r));
    return out;
}

std::optional<GroupRow> groupById(qint64 id) {
    QVariantMap r = firstRow(companyDb(), QStringLiteral("SELECT * FROM AccountsGroup WHERE AccountsGroupID = ?"), {id});
    if (r.isEmpty())
        return std::nullopt;
    return toGroup(r);
}

std::optional<GroupRow> groupByName(const QString& name) {
    QVariantMap r = firstRow(companyDb(),
                             QStringLiteral("SELECT * FROM AccountsGroup WHERE UPPER(AccountsGroupName) = UPPER(?) "
                                            "ORDER BY AccountsGroupID LIMIT 1"),
                             {name});
    if (r.isEmpty())
        return std::nullopt;
    return toGroup(r);
}

GroupParent accountParentOf(const GroupRow& group) {
    if (isGroup(group.id, AccountGroup::SundryDebtors) || isGroup(group.id, AccountGroup::SundryCreditors))
        return {group.id, group.name};
    if (isGroup(group.id, AccountGroup::StockInHand) || isGroup(group.id, AccountGroup::ClosingStock))
        return {0, QString()};
    if (group.underId == 0)
        return {group.id, group.name};
    return {group.underId, group.underGroup};
}

namespace {
// A group is an Accounts Master record: a user without the right of the kind writes no group,
// whichever window or import asks.
void refuseGroupWithoutRight(Right right) {
    if (!can(RightsArea::Accounts, right))
        throw MasterRefusal(noRightText(RightsArea::Accounts, right));
}
}  // namespace

qint64 saveGroup(const GroupEntry& entry, std::optional<qint64> updateId) {
    refuseGroupWithoutRight(updateId ? Right::Modify : Right::Add);
    if (entry.name.isEmpty())
        throw MasterRefusal(QStringLiteral("Fill Up Group Name"));
    QSqlDatabase db = companyDb();
    Transaction tx(db);

    // Every lookup before anything is written.
    if (updateId && !groupById(*updateId))
        throw MasterRefusal(QStringLiteral("This Group is not in the list any more"));
    // A name is looked up without regard to letter case, so two groups may not share one.
    if (std::optional<GroupRow> same = groupByName(entry.name); same && (!updateId || same->id != *updateId))
        throw MasterRefusal(QStringLiteral("A Group named \"%1\" already exists").arg(same->name));
    std::optional<GroupRow> parent;
    const QString under = entry.primary ? kNA : entry.underGroup;
    if (under != kNA) {
        parent = groupByName(under);
        if (!parent)
            throw MasterRefusal(QStringLiteral("Under Group \"%1\" not found").arg(under));
        if (updateId && GroupTree::load(db).isWithin(parent->id, *updateId))
            throw MasterRefusal(QStringLiteral("A Group can't be placed under itself or under its own sub-group"));
    }

    // A group key is never given twice (a delete frees none): a key the year change copied names
    // the same group in the years on either side of it.
    const qint64 id = updateId ? *updateId
                               : issueKey(db, QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroup"),
                                          QStringLiteral("AccountsGroupID"));
    const QVariantList values = {entry.name,
                                 entry.primary ? QStringLiteral("Y") : QStringLiteral("N"),
                                 parent ? parent->id : 0,
                                 parent ? parent->name : kNA,
                                 parent ? (parent->dc.isEmpty() ? QStringLiteral("D") : parent->dc) : QStringLiteral("D"),
                                 QStringLiteral("Y"),
                                 entry.annexure ? QStringLiteral("Annexure") : QStringLiteral("Detailed"),
                                 id};
    if (updateId) {
        exec(db,
             QStringLiteral("UPDATE AccountsGroup SET AccountsGroupName=?, PrimaryGroup=?, UnderGroupID=?, UnderGroup=?, "
                            "DC=?, Tag=?, OT1=? WHERE AccountsGroupID=?"),
             values);
        // The accounts of the group follow its new place in the tree.
        GroupParent p;
        if (entry.primary || isGroup(id, AccountGroup::SundryDebtors) || isGroup(id, AccountGroup::SundryCreditors) ||
            !parent)
            p = {id, entry.name};
        else
            p = {parent->id, parent->name};
        rewriteGroupCopies(db, id, entry.name, p);
    } else {
        exec(db,
             QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupName, PrimaryGroup, UnderGroupID, UnderGroup, DC, "
                            "Tag, OT1, AccountsGroupID) VALUES (?,?,?,?,?,?,?,?)"),
             values);
    }
    tx.commit();
    return id;
}

std::optional<MasterRefusal> groupDeleteRefusal(qint64 id) {
    QSqlDatabase db = companyDb();
    if (scalar(db, QStringLiteral("SELECT 1 FROM Account WHERE AccountsGroupID = ? LIMIT 1"), {id}).isValid())
        return MasterRefusal(QStringLiteral("This Group has been use in Account Can't be Deleted"), kGroupCantDelete);
    if (scalar(db, QStringLiteral("SELECT 1 FROM AccountsGroup WHERE UnderGroupID = ? AND AccountsGroupID <> ? LIMIT 1"),
               {id, id})
            .isValid())
        return MasterRefusal(QStringLiteral("This Group has Groups under it Can't be Deleted"), kGroupCantDelete);
    if (isFixedGroup(id))
        return MasterRefusal(QStringLiteral("This Group is used by the program itself Can't be Deleted"), kGroupCantDelete);
    return std::nullopt;
}

void deleteGroup(qint64 id) {
    refuseGroupWithoutRight(Right::Delete);
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM AccountsGroup WHERE AccountsGroupID = ?"), {id});
    markIssuedKey(db, QStringLiteral("AccountsGroup"), id);
    tx.commit();
}

}  // namespace hv
