#include "masters/Groups.h"

#include "app/DataEvents.h"
#include "data/AccountGroups.h"
#include "data/Schema.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"

#include <QSqlQuery>
#include <QVariantMap>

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
void rewriteGroupCopies(const QSqlDatabase& db, qint64 id, const QString& name, const GroupParent& parent) {
    exec(db, QStringLiteral("UPDATE AccountsGroup SET UnderGroup=? WHERE UnderGroupID=? AND AccountsGroupID<>?"),
         {name, id, id});
    // The lines of the group's own accounts (name and parent), then those whose parent column
    // names the group (the accounts of the groups directly under it, or its own).
    const QString own = QStringLiteral(
        "AccountsGroupID = ? AND (AccountsGroupName IS NOT ? COLLATE BINARY OR UnderGroupID IS NOT ? OR "
        "UnderGroupName IS NOT ? COLLATE BINARY)");
    const QVariantList ownParams{id, name, parent.id, parent.name};
    const QString child = QStringLiteral("UnderGroupID = ? AND UnderGroupName IS NOT ? COLLATE BINARY");
    const QVariantList childParams{id, name};
    const auto changed = ledgerVouchersWhere(db, QStringLiteral("(%1) OR (%2)").arg(own, child), ownParams + childParams);
    QVector<qint64> accounts;
    {
        QSqlQuery q = exec(db, QStringLiteral("SELECT AccountID FROM Account WHERE (%1) OR (%2)").arg(own, child),
                           ownParams + childParams);
        while (q.next())
            accounts << qint64(q.value(0).toDouble());
    }
    for (const QString& table : {QStringLiteral("Account"), QStringLiteral("Ledger"), QStringLiteral("Ref"),
                                QStringLiteral("Ref1")}) {
        exec(db,
             QStringLiteral("UPDATE %1 SET AccountsGroupName=?, UnderGroupID=?, UnderGroupName=? WHERE %2")
                 .arg(table, own),
             QVariantList{name, parent.id, parent.name} + ownParams);
        exec(db, QStringLiteral("UPDATE %1 SET UnderGroupName=? WHERE %2").arg(table, child),
             QVariantList{name} + childParams);
    }
    noticeVouchersRewritten(db, changed);
    if (!accounts.isEmpty())
        DataEvents::accountsChangedAfterCommit(db, accounts);
}

const QString kGroupCantDelete = QStringLiteral("Can't be Delete");

}  // namespace

QVector<DataEvents::ChangedVoucher> ledgerVouchersWhere(const QSqlDatabase& db, const QString& where,
                                                        const QVariantList& params) {
    QVector<DataEvents::ChangedVoucher> out;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT v.VoucherID, (SELECT TransactionType FROM Voucher WHERE VoucherID = "
                                      "v.VoucherID) FROM (SELECT DISTINCT L.VoucherID AS VoucherID FROM Ledger L WHERE %1) v "
                                      "WHERE v.VoucherID <> 0")
                           .arg(where),
                       params);
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), DataEvents::Change::Replaced});
    return out;
}

void noticeVouchersRewritten(const QSqlDatabase& db, const QVector<DataEvents::ChangedVoucher>& vouchers) {
    DataEvents::vouchersChangedAfterCommit(db, vouchers);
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

qint64 saveGroup(const GroupEntry& entry, std::optional<qint64> updateId) {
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

    const qint64 id = updateId ? *updateId : nextKey(db, QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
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
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM AccountsGroup WHERE AccountsGroupID = ?"), {id});
    tx.commit();
}

}  // namespace hv
