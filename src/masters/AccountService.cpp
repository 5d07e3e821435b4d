#include "masters/AccountService.h"

#include "masters/AccountNameResolver.h"
#include "data/ResultAccount.h"
#include "masters/GroupTree.h"
#include "masters/OpeningBalances.h"
#include "app/DataEvents.h"
#include "masters/Balances.h"
#include "platform/Db.h"

#include <QSet>
#include <QSqlQuery>
#include <QVector>

#include <algorithm>

namespace hv {

namespace {


const QString kCantDelete = QStringLiteral("Can't be Delete");

bool any(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    return scalar(db, sql, params).isValid();
}

}  // namespace

bool accountNameExists(const QString& name, qint64 exceptId) {
    return any(companyDb(),
               QStringLiteral("SELECT 1 FROM Account WHERE UPPER(AccountName) = UPPER(?) AND AccountID <> ? LIMIT 1"),
               {name, exceptId});
}

std::optional<QVariantMap> activeDrawHolder(double drawNo, qint64 exceptAccountId) {
    QVariantMap r = firstRow(companyDb(),
                             QStringLiteral("SELECT * FROM Ref1 WHERE DrawNo = ? AND SubType = 'Active' "
                                            "AND (AccountID IS NULL OR AccountID <> ?) ORDER BY RefID DESC LIMIT 1"),
                             {drawNo, exceptAccountId});
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

void rewriteAccountCopies(const QSqlDatabase& db, qint64 id, const QString& name, qint64 groupId,
                          const QString& groupName, const GroupParent& parent) {
    // Every voucher whose lines take the new name or groups is noticed as changed; the month sums
    // the lines are kept in follow them to the group.
    const QString changedLines = QStringLiteral(
        "AccountID = ? AND (AccountName IS NOT ? COLLATE BINARY OR UnderGroupID IS NOT ? "
        "OR UnderGroupName IS NOT ? COLLATE BINARY OR AccountsGroupID IS NOT ? OR AccountsGroupName IS NOT ? "
        "COLLATE BINARY)");
    const QString set = QStringLiteral("AccountName=?, UnderGroupID=?, UnderGroupName=?, AccountsGroupID=?, AccountsGroupName=?");
    const QVariantList values{name, parent.id, parent.name, groupId, groupName};
    const QVariantList changedParams = QVariantList{id} + values;
    rewriteLedgerLines(db, {set, values, changedLines, changedParams, QStringLiteral("AccountName IS NOT ? COLLATE BINARY"),
                            {name}, false});
    moveAccountMonthSums(db, id, groupId);
    // Only the rows that hold another copy are written: an account moved to another group keeps
    // its name in every voucher.
    exec(db, QStringLiteral("UPDATE Ref SET %1 WHERE %2").arg(set, changedLines), values + changedParams);
    exec(db, QStringLiteral("UPDATE Voucher SET AccountName=? WHERE AccountID=? AND AccountName IS NOT ? COLLATE BINARY"),
         {name, id, name});
    exec(db, QStringLiteral("UPDATE Voucher SET PartyName=? WHERE PartyID=? AND PartyName IS NOT ? COLLATE BINARY"),
         {name, id, name});
    // A case carried from an earlier year names its party as this year does.
    exec(db, QStringLiteral("UPDATE CarriedCase SET PartyName=? WHERE PartyID=? AND PartyName IS NOT ? COLLATE BINARY"),
         {name, id, name});
    // So does an earlier year's winner entry of the account.
    exec(db, QStringLiteral("UPDATE CarriedWinner SET AccountName=? WHERE AccountID=? AND AccountName IS NOT ? COLLATE BINARY"),
         {name, id, name});
    // The posting account of a loan type is found again by its name.
    exec(db, QStringLiteral("UPDATE LoanMaster SET AccountName=? WHERE AccountID=?"), {name, id});
}

AccountSaveResult saveAccount(const AccountRecord& typed, const QVector<DrawLine>& draws,
                              const QVector<AttachmentLine>& attachments) {
    // Blanks around a name are no part of it, as the account sheet import reads names: "Ravi Kumar "
    // is the account "Ravi Kumar", never a second one beside it.
    AccountRecord rec = typed;
    rec.name = rec.name.trimmed();
    if (rec.name.isEmpty())
        throw MasterRefusal(QStringLiteral("Fill Up Account Name"));
    QSqlDatabase db = companyDb();
    Transaction tx(db);

    // Lookups first: nothing is written until every one of them has answered.
    std::optional<GroupRow> group = groupByName(rec.groupName);
    if (!group)
        throw MasterRefusal(QStringLiteral("Account Group \"%1\" not found. Choose a Group from the list.")
                                .arg(rec.groupName));
    if (accountNameExists(rec.name, rec.id))
        throw MasterRefusal(QStringLiteral("Master Already Exits"));
    CheckOpeningAmountSign(rec.name, QStringLiteral("Op. Bal."), rec.opBal);
    if (const std::optional<QString> why = accountGroupRefusal(rec.id, group->id, rec.name, rec.groupName))
        throw MasterRefusal(*why);
    const bool update = rec.id != 0;
    if (update && !any(db, QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {rec.id}))
        throw MasterRefusal(QStringLiteral("This Account is not in the list any more"));

    AccountSaveResult result;
    result.groupId = group->id;
    result.parent = accountParentOf(*group);
    // An account key is never given twice: a year made from this one takes the keys up to its
    // change as the same accounts, so a key freed by a delete must not name a new account.
    result.id = update ? rec.id : issueKey(db, QStringLiteral("Account"), QStringLiteral("Account"), QStringLiteral("AccountID"));
    const qint64 id = result.id;

    // The name it carried, for the open windows that show it.
    const QString formerName =
        update ? scalar(db, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id}).toString()
               : QString();
    if (update)
        rewriteAccountCopies(db, id, rec.name, group->id, rec.groupName, result.parent);

    QVariantMap values{
        {QStringLiteral("AccountName"), rec.name},
        {QStringLiteral("PrintName"), rec.printName},
        {QStringLiteral("address"), rec.address},
        {QStringLiteral("address2"), rec.address2},
        {QStringLiteral("city"), rec.city},
        {QStringLiteral("State"), rec.state},
        {QStringLiteral("phone"), rec.phone},
        {QStringLiteral("ITPAN"), rec.itpan},
        {QStringLiteral("mobile"), rec.mobile},
        {QStringLiteral("AccountsGroupID"), group->id},
        {QStringLiteral("AccountsGroupName"), rec.groupName},
        {QStringLiteral("OpBal"), rec.opBal.toDouble()},
        {QStringLiteral("DC"), rec.debit ? QStringLiteral("D") : QStringLiteral("C")},
        {QStringLiteral("OpBal1"), (rec.debit ? rec.opBal : -rec.opBal).toDouble()},
        {QStringLiteral("Tag"), update ? group->tag : QStringLiteral("Y")},
        {QStringLiteral("CreditLimit"), rec.creditLimit},
        {QStringLiteral("BillByBill"), rec.billByBill ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Email"), rec.email},
        {QStringLiteral("OT1"), rec.bankName},
        {QStringLiteral("OT2"), rec.bankAccountNo},
        {QStringLiteral("OT3"), rec.chequePrintingName},
        {QStringLiteral("HalfYearlyDR"), rec.halfYearlyDR},
        {QStringLiteral("OT21"), rec.gstNo},
        {QStringLiteral("OT22"), rec.aadhaar},
        {QStringLiteral("OT23"), rec.stateCode},
        {QStringLiteral("OT24"), rec.pincode},
        {QStringLiteral("OT25"), rec.ifsc},
        {QStringLiteral("OT26"), rec.branch},
        {QStringLiteral("OT20"), rec.area},
        {QStringLiteral("OM2"), rec.auditUpto},
        {QStringLiteral("ContactPerson"), rec.contactPerson},
        {QStringLiteral("OM1"), rec.photo},
        {QStringLiteral("AnnualDR"), rec.annualDR},
        {QStringLiteral("UnderGroupID"), result.parent.id},
        {QStringLiteral("UnderGroupName"), result.parent.name},
        {QStringLiteral("ON3"), rec.uCardNo},
        {QStringLiteral("OM5"), rec.drawNos},
        {QStringLiteral("ON10"), rec.installmentAmt},
        {QStringLiteral("Birthday"), rec.birthday},
        {QStringLiteral("Anniversary"), rec.anniversary},
        {QStringLiteral("OT27"), rec.additional[8]},
        {QStringLiteral("OT28"), rec.additional[9]},
    };
    for (int i = 0; i < 8; ++i)
        values.insert(QStringLiteral("OT%1").arg(12 + i), rec.additional[static_cast<size_t>(i)]);

    if (update) {
        // Only the edited columns: the second-book opening balance and the columns other windows
        // keep (address-book fields ...) stay as stored.
        updateRow(db, QStringLiteral("Account"), values, QStringLiteral("AccountID"), id);
        exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId=? AND ON5=1"), {id});
    } else {
        values.insert(QStringLiteral("AccountID"), id);
        values.insert(QStringLiteral("Amount1"), 0.0);
        insertRow(db, QStringLiteral("Account"), values);
    }
    // The cached balance holds the opening as saved, with the lines already posted, at once.
    RefreshMasterBalance(id);

    for (int i = 0; i < attachments.size(); ++i) {
        const AttachmentLine& a = attachments.at(i);
        if (a.title.isEmpty())
            continue;
        insertRow(db, QStringLiteral("Barcode"),
                  {{QStringLiteral("ItemId"), id},
                   {QStringLiteral("OT1"), a.title},
                   {QStringLiteral("ON1"), i},
                   {QStringLiteral("OM1"), a.path},
                   {QStringLiteral("ON5"), 1}});
    }

    // The memberships: a kept one is changed in place under its key (a later year carries them, and
    // one saved again as it was changes nothing there), one taken off the list goes, and a new one
    // takes the next key below every stored one and below the kept ones of the list.
    qint64 low = lowerKey(db, QStringLiteral("Ref1"), QStringLiteral("RefID")) + 1;  // smallest stored (or 0)
    QSet<qint64> kept;
    for (const DrawLine& d : draws) {
        if (d.refId < low)
            low = d.refId;
        if (d.refId != 0)
            kept.insert(d.refId);
    }
    if (update) {
        QVector<qint64> gone;
        for (const QVariantMap& r : rows(db, QStringLiteral("SELECT DISTINCT RefID FROM Ref1 WHERE AccountID=?"), {id}))
            if (const QVariant key = r.value(QStringLiteral("RefID")); key.isNull() || !kept.contains(qint64(key.toDouble())))
                gone << (key.isNull() ? 0 : qint64(key.toDouble()));
        for (qint64 key : std::as_const(gone))
            exec(db, QStringLiteral("DELETE FROM Ref1 WHERE AccountID=? AND IFNULL(RefID, 0)=?"), {id, key});
    }
    for (const DrawLine& d : draws) {
        const QVariantMap membership{{QStringLiteral("RefNo"), d.drawNo},
                                     {QStringLiteral("VoucherID"), 0},
                                     {QStringLiteral("VchNo"), d.drawNo},
                                     {QStringLiteral("TransactionType"), QStringLiteral("Account")},
                                     {QStringLiteral("AccountID"), id},
                                     {QStringLiteral("AccountName"), rec.name},
                                     {QStringLiteral("Method"), QStringLiteral("New Ref")},
                                     {QStringLiteral("RefAmount"), d.amount.toDouble()},
                                     {QStringLiteral("OT2"), QStringLiteral("Account")},
                                     {QStringLiteral("DrawNo"), d.drawNo},
                                     {QStringLiteral("DrawName"), d.name},
                                     {QStringLiteral("SubType"), d.status},
                                     {QStringLiteral("AccountsGroupID"), group->id},
                                     {QStringLiteral("AccountsGroupName"), rec.groupName},
                                     {QStringLiteral("UnderGroupID"), result.parent.id},
                                     {QStringLiteral("UnderGroupName"), result.parent.name}};
        if (update && d.refId != 0) {
            QStringList set;
            QVariantList params;
            for (auto it = membership.cbegin(); it != membership.cend(); ++it) {
                set << ident(it.key()) + QStringLiteral("=?");
                params << it.value();
            }
            params << id << d.refId;
            if (exec(db, QStringLiteral("UPDATE Ref1 SET %1 WHERE AccountID=? AND RefID=?").arg(set.join(QLatin1Char(','))),
                     params)
                    .numRowsAffected() > 0)
                continue;
        }
        QVariantMap row = membership;
        row.insert(QStringLiteral("RefID"), d.refId != 0 ? d.refId : --low);
        insertRow(db, QStringLiteral("Ref1"), row);
    }
    if (update && formerName != rec.name)
        DataEvents::accountRenamedAfterCommit(db, id, formerName, rec.name);
    DataEvents::accountChangedAfterCommit(db, id, update ? DataEvents::Change::Replaced : DataEvents::Change::Saved);
    tx.commit();
    return result;
}

std::optional<QString> accountGroupRefusal(qint64 id, qint64 groupId, const QString& accountName, const QString& groupName) {
    const QSqlDatabase db = companyDb();
    if (id != kResultAccountId || !holdsResultAccount(db) ||
        placeOfGroup(GroupTree::load(db), groupId).head == StatementHead::BalanceSheet)
        return std::nullopt;
    return QStringLiteral("%1 holds the results brought forward from the years before: its group must be one of the "
                          "balance sheet (such as Capital Account), not \"%2\".")
        .arg(accountName, groupName);
}

bool isFixedAccount(qint64 id) {
    static const qint64 fixed[] = {1, 4, 7, 18, 42, 63, 990, 991};
    return std::find(std::begin(fixed), std::end(fixed), id) != std::end(fixed);
}

std::optional<MasterRefusal> accountDeleteRefusal(qint64 id) {
    QSqlDatabase db = companyDb();
    const MasterRefusal inTransaction(QStringLiteral("This Master has been use in Transaction Can't be Deleted"),
                                      kCantDelete);
    if (any(db,
            QStringLiteral("SELECT 1 FROM Voucher WHERE AccountID = ? OR BrokerID = ? OR PartyID = ? LIMIT 1"),
            {id, id, id}))
        return inTransaction;
    if (any(db, QStringLiteral("SELECT 1 FROM Ledger WHERE AccountID = ? LIMIT 1"), {id}))
        return MasterRefusal(QStringLiteral("This Master has been use in Ledger Can't be Deleted"), kCantDelete);
    if (any(db, QStringLiteral("SELECT 1 FROM Ref WHERE AccountID = ? LIMIT 1"), {id}) ||
        any(db, QStringLiteral("SELECT 1 FROM LoanMaster WHERE AccountID = ? LIMIT 1"), {id}) ||
        any(db, QStringLiteral("SELECT 1 FROM Reminder WHERE AccountID = ? LIMIT 1"), {id}))
        return inTransaction;
    // The results brought forward are the year change's: the account under its key with its stamp.
    if (isFixedAccount(id) || (id == kResultAccountId && holdsResultAccount(db)))
        return MasterRefusal(QStringLiteral("This Account is used by the program itself Can't be Deleted"), kCantDelete);
    return std::nullopt;
}

void deleteAccount(qint64 id) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    // Asked again under the write lock: between the question and the delete another program may
    // have posted to the account, or deleted it.
    if (!any(db, QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {id}))
        throw MasterRefusal(QStringLiteral("The account no longer exists."), kCantDelete);
    if (std::optional<MasterRefusal> r = accountDeleteRefusal(id))
        throw *r;
    // The freed key stays given: a new account never takes it (see saveAccount).
    markIssuedKey(db, QStringLiteral("Account"), id);
    exec(db, QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {id});
    exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 1"), {id});
    exec(db, QStringLiteral("DELETE FROM Ref1 WHERE AccountID = ?"), {id});
    DataEvents::accountChangedAfterCommit(db, id, DataEvents::Change::Removed);
    tx.commit();
}

namespace {

StoredAccount withDetails(const QVariantMap& row) {
    StoredAccount s;
    s.row = row;
    const QVariant id = row.value(QStringLiteral("AccountID"));
    QSqlDatabase db = companyDb();
    s.attachments = rows(db, QStringLiteral("SELECT * FROM Barcode WHERE ItemId = ? AND ON5 = 1 ORDER BY ON1, rowid"),
                         {id});
    s.draws = rows(db, QStringLiteral("SELECT * FROM Ref1 WHERE AccountID = ? AND RefID < 0 ORDER BY rowid"), {id});
    return s;
}

}  // namespace

std::optional<StoredAccount> storedAccountById(qint64 id) {
    QVariantMap r = firstRow(companyDb(), QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {id});
    if (r.isEmpty())
        return std::nullopt;
    return withDetails(r);
}

std::optional<StoredAccount> storedAccountByName(const QString& name) {
    AccountNameFilter filter;
    filter.trimTyped = false;
    // With several accounts of the name, the newest of them.
    const AccountNameResult r = resolveAccountName(name, filter);
    if (r.match != AccountNameMatch::One && r.match != AccountNameMatch::Several)
        return std::nullopt;
    return storedAccountById(r.account.id);
}

}  // namespace hv
