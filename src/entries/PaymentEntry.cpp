#include "entries/PaymentEntry.h"

#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

QString paymentKindOfHeader(const QString& header) {
    static const QStringList kinds = {QStringLiteral("Payment"), QStringLiteral("Receipt"),
                                      QStringLiteral("Contra"), QStringLiteral("Journal")};
    for (const QString& k : kinds)
        if (header == k.toUpper())
            return k;
    return {};
}

QStringList paymentAccountNames(const QString& header, const QString& side) {
    static const QString partyAccounts =
        QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID NOT IN (11,12) ORDER BY AccountName");
    static const QString cashAndBank = QStringLiteral(
        "SELECT AccountName FROM Account WHERE AccountsGroupID IN (11,12) OR AccountsGroupID IN "
        "(SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11,12)) ORDER BY AccountName");
    const bool debit = side == QLatin1String("D");
    QString sql;
    if (header == QLatin1String("PAYMENT"))
        sql = debit ? partyAccounts : cashAndBank;
    else if (header == QLatin1String("RECEIPT"))
        sql = debit ? cashAndBank : partyAccounts;
    else if (header == QLatin1String("CONTRA"))
        sql = QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID IN (11,12,28,20) ORDER BY AccountName");
    else if (header == QLatin1String("JOURNAL"))
        sql = QStringLiteral("SELECT AccountName FROM Account ORDER BY AccountName");
    else
        return {};
    QStringList out;
    QSqlQuery q = exec(companyDb(), sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::optional<NamedAccount> accountByName(const QString& name) {
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const QVector<QVariantMap> found =
        rows(companyDb(), QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountName = ? COLLATE NOCASE"),
             {name});
    if (found.size() != 1)
        return std::nullopt;
    return NamedAccount{found.first().value(QStringLiteral("AccountID")).toLongLong(),
                        found.first().value(QStringLiteral("AccountName")).toString()};
}

double paymentPartyBalance(const QString& name) {
    QSqlDatabase db = companyDb();
    double balance = 0;
    QSqlQuery l = exec(db, QStringLiteral("SELECT Amount, DC FROM Ledger WHERE AccountName = ? COLLATE NOCASE"), {name});
    while (l.next()) {
        const double amount = l.value(0).toDouble();
        balance += isDebit(l.value(1).toString()) ? amount : -amount;
    }
    QSqlQuery a = exec(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountName = ? COLLATE NOCASE"), {name});
    while (a.next()) {
        const double amount = a.value(0).toDouble();
        balance += isDebit(a.value(1).toString()) ? amount : -amount;
    }
    return roundToPaise(balance);
}

QStringList paymentNarrations(const QString& kind) {
    QStringList out;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT StdNarrationName FROM StdNarration WHERE Entry = ? COLLATE NOCASE "
                                      "ORDER BY rowid"),
                       {kind});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString lineNarrationOf(const QString& stored, const QString& longNarration) {
    if (longNarration.isEmpty() || !stored.endsWith(longNarration))
        return stored;
    return stored.left(stored.size() - longNarration.size());
}

StoredVoucher readStoredVoucher(qint64 voucherId) {
    QSqlDatabase db = companyDb();
    const QVariantMap head = firstRow(
        db, QStringLiteral("SELECT VoucherID, EntryDate, VchNo, TransactionType, LongNarration, EditStamp FROM Voucher "
                           "WHERE VoucherID = ?"),
        {voucherId});
    if (head.isEmpty())
        throw DbError(QStringLiteral("No voucher has the key %1").arg(voucherId), QString());
    StoredVoucher v;
    v.voucherId = voucherId;
    v.entryDate = dateFromIso(head.value(QStringLiteral("EntryDate")));
    v.vchNo = head.value(QStringLiteral("VchNo")).toDouble();
    v.transactionType = head.value(QStringLiteral("TransactionType")).toString();
    v.longNarration = head.value(QStringLiteral("LongNarration")).toString();
    v.stamp = VoucherStamp{voucherId, v.transactionType, head.value(QStringLiteral("EditStamp")).toLongLong()};
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, DC, AccountName, Amount, ShortNarration FROM Ledger "
                                      "WHERE VoucherID = ? ORDER BY rowid"),
                       {voucherId});
    while (q.next()) {
        StoredVoucherLine line;
        line.accountId = static_cast<qint64>(q.value(0).toDouble());
        line.dc = q.value(1).toString();
        line.accountName = q.value(2).toString();
        line.amount = Amount::fromStored(q.value(3));
        line.shortNarration = lineNarrationOf(q.value(4).toString(), v.longNarration);
        v.lines.append(line);
    }
    return v;
}

}  // namespace hv
