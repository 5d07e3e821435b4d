#include "entries/VoucherPosting.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <algorithm>

namespace hv {

QString VoucherPosting::unbalancedText() {
    return QStringLiteral("Debit & Credit Total Should be Equal");
}
QString VoucherPosting::emptyText() {
    return QStringLiteral("No Entry To Save");
}

void VoucherPosting::checkBalanced(const QVector<VoucherLine>& lines) {
    if (lines.isEmpty())
        throw PostingRefused(emptyText());
    qint64 debit = 0;
    qint64 credit = 0;
    for (const VoucherLine& line : lines)
        (line.debit ? debit : credit) += toPaise(line.amount);
    if (debit != credit)
        throw PostingRefused(unbalancedText());
}

qint64 VoucherPosting::nextVoucherId() {
    return nextKey(companyDb(), QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
}

QSet<qint64> VoucherPosting::accountsOf(qint64 voucherId) {
    QSet<qint64> ids;
    QSqlQuery q =
        exec(companyDb(), QStringLiteral("SELECT DISTINCT AccountID FROM Ledger WHERE VoucherID = ?"), {voucherId});
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

void VoucherPosting::deleteRows(qint64 voucherId) {
    QSqlDatabase db = companyDb();
    exec(db, QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {voucherId});
    exec(db, QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
}

void VoucherPosting::refreshBalances(const QSet<qint64>& accounts) {
    QList<qint64> ids(accounts.begin(), accounts.end());
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids)
        RefreshMasterBalance(id);
}

qint64 VoucherPosting::save(const VoucherHead& given, const QVector<VoucherLine>& lines) {
    checkBalanced(lines);
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    VoucherHead head = given;
    QSet<qint64> touched;
    if (head.voucherId != 0) {
        touched = accountsOf(head.voucherId);
        deleteRows(head.voucherId);
    } else {
        head.voucherId = nextVoucherId();
    }

    QVariantMap v{{QStringLiteral("VoucherID"), head.voucherId},
                  {QStringLiteral("TransactionType"), head.transactionType},
                  {QStringLiteral("VchNo"), head.vchNo},
                  {QStringLiteral("EntryDate"), isoDate(head.entryDate)},
                  // empty text when none was typed, never a missing value
                  {QStringLiteral("LongNarration"), head.longNarration.isNull() ? QStringLiteral("") : head.longNarration},
                  {QStringLiteral("UserID"), head.userId},
                  {QStringLiteral("UserName"), head.userName}};
    if (!head.subType.isEmpty())
        v.insert(QStringLiteral("SubType"), head.subType);
    insertRow(db, QStringLiteral("Voucher"), v);

    for (const LedgerRow& r : ledgerRowsFor(head, lines)) {
        const QVariantMap account = firstRow(db,
                                             QStringLiteral("SELECT AccountsGroupID, AccountsGroupName, "
                                                            "UnderGroupID, UnderGroupName "
                                                            "FROM Account WHERE AccountID = ?"),
                                             {r.accountId});
        if (account.isEmpty())
            throw DbError(QStringLiteral("The account %1 (%2) does not exist").arg(r.accountName).arg(r.accountId),
                          QString());
        insertRow(db, QStringLiteral("Ledger"),
                  {{QStringLiteral("VoucherID"), r.voucherId},
                   {QStringLiteral("TranType"), r.tranType},
                   {QStringLiteral("EntryDate"), isoDate(r.entryDate)},
                   {QStringLiteral("AccountID"), r.accountId},
                   {QStringLiteral("AccountName"), r.accountName},
                   {QStringLiteral("UserID"), r.userId},
                   {QStringLiteral("UserName"), r.userName},
                   {QStringLiteral("Amount"), r.amount},
                   {QStringLiteral("DC"), r.dc},
                   {QStringLiteral("Amount1"), r.amount1},
                   {QStringLiteral("ShortNarration"), r.shortNarration},
                   {QStringLiteral("OM6"), r.om6},
                   {QStringLiteral("OT5"), r.ot5},
                   {QStringLiteral("AccountsGroupID"), account.value(QStringLiteral("AccountsGroupID"))},
                   {QStringLiteral("AccountsGroupName"), account.value(QStringLiteral("AccountsGroupName"))},
                   {QStringLiteral("UnderGroupID"), account.value(QStringLiteral("UnderGroupID"))},
                   {QStringLiteral("UnderGroupName"), account.value(QStringLiteral("UnderGroupName"))}});
        touched.insert(r.accountId);
    }
    refreshBalances(touched);
    tx.commit();
    return head.voucherId;
}

bool VoucherPosting::remove(qint64 voucherId) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    const QSet<qint64> touched = accountsOf(voucherId);
    const bool had =
        !touched.isEmpty() ||
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {voucherId}).toLongLong() > 0;
    deleteRows(voucherId);
    refreshBalances(touched);
    tx.commit();
    return had;
}

}  // namespace hv
