#include "entries/VoucherPosting.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <algorithm>

namespace hv {

QString VoucherPosting::unbalancedText() {
    return QStringLiteral("Debit & Credit Total Should be Equal");
}
QString VoucherPosting::accountChangedText(const QString& name) {
    return QStringLiteral("The account \"%1\" is not the account it was picked as: it was renamed, or another "
                          "company is open. Choose the account again.")
        .arg(name);
}
QString VoucherPosting::emptyText() {
    return QStringLiteral("No Entry To Save");
}
QString VoucherPosting::staleText() {
    return QStringLiteral("This entry is no longer stored as it was opened: it was changed or deleted in another "
                          "window, or another company is open. Nothing was saved. Open it again.");
}

namespace {
const char* const kVoucherKeyMark = "Voucher.VoucherID";
const char* const kEditStampMark = "Voucher.EditStamp";
}  // namespace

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
    return peekIssuedKey(companyDb(), QString::fromLatin1(kVoucherKeyMark), QStringLiteral("Voucher"),
                         QStringLiteral("VoucherID"));
}

VoucherStamp VoucherPosting::stampOf(qint64 voucherId) {
    const QVariantMap row = firstRow(companyDb(),
                                     QStringLiteral("SELECT TransactionType, EditStamp FROM Voucher WHERE VoucherID = ?"),
                                     {voucherId});
    if (row.isEmpty())
        return {};
    return VoucherStamp{voucherId, row.value(QStringLiteral("TransactionType")).toString(),
                        row.value(QStringLiteral("EditStamp")).toLongLong()};
}

void VoucherPosting::checkLoaded(const VoucherStamp& loaded) {
    const VoucherStamp stored = loaded.voucherId > 0 ? stampOf(loaded.voucherId) : VoucherStamp{};
    if (stored.voucherId == 0 || stored.stamp != loaded.stamp ||
        stored.kind.compare(loaded.kind, Qt::CaseInsensitive) != 0)
        throw PostingRefused(staleText());
}

QSet<qint64> VoucherPosting::accountsOf(qint64 voucherId) {
    QSet<qint64> ids;
    QSqlQuery q =
        exec(companyDb(), QStringLiteral("SELECT DISTINCT AccountID FROM Ledger WHERE VoucherID = ?"), {voucherId});
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

void VoucherPosting::deleteRows(qint64 voucherId, bool refs) {
    QSqlDatabase db = companyDb();
    exec(db, QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {voucherId});
    exec(db, QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (refs)
        exec(db, QStringLiteral("DELETE FROM Ref WHERE VoucherID = ?"), {voucherId});
}

void VoucherPosting::checkBalanced(const QVector<QVariantMap>& ledger) {
    if (ledger.isEmpty())
        throw PostingRefused(emptyText());
    qint64 sum = 0;
    for (const QVariantMap& line : ledger) {
        const qint64 paise = toPaise(line.value(QStringLiteral("Amount")).toDouble());
        sum += isDebit(line.value(QStringLiteral("DC")).toString()) ? paise : -paise;
    }
    if (sum != 0)
        throw PostingRefused(unbalancedText());
}

void VoucherPosting::refreshBalances(const QSet<qint64>& accounts) {
    QList<qint64> ids(accounts.begin(), accounts.end());
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids)
        RefreshMasterBalance(id);
}

qint64 VoucherPosting::save(const VoucherHead& given, const QVector<VoucherLine>& lines) {
    checkBalanced(lines);
    PostingRows rows;
    rows.voucherId = given.voucherId;
    rows.loaded = given.loaded;
    rows.head = {{QStringLiteral("TransactionType"), given.transactionType},
                 {QStringLiteral("VchNo"), given.vchNo},
                 {QStringLiteral("EntryDate"), isoDate(given.entryDate)},
                 // empty text when none was typed, never a missing value
                 {QStringLiteral("LongNarration"), given.longNarration.isNull() ? QStringLiteral("") : given.longNarration},
                 {QStringLiteral("UserID"), given.userId},
                 {QStringLiteral("UserName"), given.userName}};
    if (!given.subType.isEmpty())
        rows.head.insert(QStringLiteral("SubType"), given.subType);
    for (const LedgerRow& r : ledgerRowsFor(given, lines))
        rows.ledger.append({{QStringLiteral("TranType"), r.tranType},
                            {QStringLiteral("EntryDate"), isoDate(r.entryDate)},
                            {QStringLiteral("AccountID"), r.accountId},
                            {QStringLiteral("AccountName"), r.accountName},
                            {QStringLiteral("UserID"), r.userId},
                            {QStringLiteral("UserName"), r.userName},
                            {QStringLiteral("Amount"), r.amount},
                            {QStringLiteral("DC"), r.dc},
                            {QStringLiteral("ShortNarration"), r.shortNarration},
                            {QStringLiteral("OM6"), r.om6},
                            {QStringLiteral("OT5"), r.ot5}});
    return post(rows);
}

qint64 VoucherPosting::post(const PostingRows& given) {
    checkBalanced(given.ledger);
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    qint64 voucherId = given.voucherId;
    QSet<qint64> touched;
    if (voucherId != 0) {
        if (given.loaded.voucherId != voucherId)
            throw PostingRefused(staleText());
        checkLoaded(given.loaded);
        touched = accountsOf(voucherId);
        deleteRows(voucherId, given.replaceRefs);
    } else {
        voucherId = issueKey(db, QString::fromLatin1(kVoucherKeyMark), QStringLiteral("Voucher"),
                             QStringLiteral("VoucherID"));
    }

    QVariantMap head = given.head;
    head.insert(QStringLiteral("VoucherID"), voucherId);
    head.insert(QStringLiteral("EditStamp"), issueKey(db, QString::fromLatin1(kEditStampMark)));
    insertRow(db, QStringLiteral("Voucher"), head);

    for (const QVariantMap& line : given.ledger) {
        const qint64 accountId = line.value(QStringLiteral("AccountID")).toLongLong();
        const QVariantMap account = firstRow(db,
                                             QStringLiteral("SELECT AccountName, AccountsGroupID, AccountsGroupName, "
                                                            "UnderGroupID, UnderGroupName "
                                                            "FROM Account WHERE AccountID = ?"),
                                             {accountId});
        if (account.isEmpty())
            throw DbError(QStringLiteral("The account %1 (%2) does not exist")
                              .arg(line.value(QStringLiteral("AccountName")).toString())
                              .arg(accountId),
                          QString());
        // A line carries the account as it was picked: its key and its name. When the key now
        // names another account (renamed meanwhile, or another company opened while the entry
        // stood on screen) nothing is written.
        const QString picked = line.value(QStringLiteral("AccountName")).toString().trimmed();
        if (!picked.isEmpty() &&
            picked.compare(account.value(QStringLiteral("AccountName")).toString().trimmed(), Qt::CaseInsensitive) != 0)
            throw PostingRefused(accountChangedText(line.value(QStringLiteral("AccountName")).toString()));
        QVariantMap row = line;
        const double amount = money(line.value(QStringLiteral("Amount")).toDouble());
        const bool debit = isDebit(line.value(QStringLiteral("DC")).toString());
        row.insert(QStringLiteral("VoucherID"), voucherId);
        row.insert(QStringLiteral("Amount"), amount);
        row.insert(QStringLiteral("Amount1"), debit || amount == 0.0 ? amount : -amount);
        for (const QString& c : {QStringLiteral("AccountsGroupID"), QStringLiteral("AccountsGroupName"),
                                 QStringLiteral("UnderGroupID"), QStringLiteral("UnderGroupName")})
            row.insert(c, account.value(c));
        insertRow(db, QStringLiteral("Ledger"), row);
        touched.insert(accountId);
    }

    for (const QVariantMap& ref : given.refs) {
        QVariantMap row = ref;
        row.insert(QStringLiteral("VoucherID"), voucherId);
        insertRow(db, QStringLiteral("Ref"), row);
    }

    refreshBalances(touched);
    tx.commit();
    return voucherId;
}

void VoucherPosting::remove(const VoucherStamp& loaded, bool refs) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    checkLoaded(loaded);
    const QSet<qint64> touched = accountsOf(loaded.voucherId);
    deleteRows(loaded.voucherId, refs);
    refreshBalances(touched);
    tx.commit();
}

}  // namespace hv
