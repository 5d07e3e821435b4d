#pragma once
// Test data written through the posting writer with any stored columns a fixture names: the
// voucher is posted from its kind, number, date and lines (so keys, the balance check, Amount1,
// the group columns and the cached balances are the writer's), then the head's and the lines'
// further columns are set as given (a null value stores nothing) and the Ref rows written under
// the voucher's key as they are given.
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <QStringList>
#include <QVariantMap>

namespace hv::test {

inline void setPostedColumns(const QSqlDatabase& db, const QString& table, const QString& where, const QVariant& key,
                             const QVariantMap& columns, const QStringList& skip) {
    QStringList sets;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (skip.contains(it.key()))
            continue;
        sets << QStringLiteral("\"%1\" = ?").arg(it.key());
        values << it.value();
    }
    if (sets.isEmpty())
        return;
    values << key;
    exec(db, QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), where),
         values);
}

inline qint64 postColumns(const QVariantMap& head, const QVector<QVariantMap>& ledger,
                          const QVector<QVariantMap>& refs = {}) {
    PostingRows rows;
    rows.head.transactionType = head.value(QStringLiteral("TransactionType")).toString();
    rows.head.vchNo = head.value(QStringLiteral("VchNo")).toDouble();
    rows.head.entryDate = dateFromIso(head.value(QStringLiteral("EntryDate")));
    for (const QVariantMap& l : ledger) {
        VoucherLine line;
        line.accountId = l.value(QStringLiteral("AccountID")).toLongLong();
        line.accountName = l.value(QStringLiteral("AccountName")).toString();
        line.debit = isDebit(l.value(QStringLiteral("DC")).toString());
        line.amount = Amount::fromStored(l.value(QStringLiteral("Amount")));
        rows.lines << line;
    }
    const qint64 id = VoucherPosting::post(rows);
    const QSqlDatabase db = Db::get(QString::fromUtf8(CompanyDb));
    setPostedColumns(db, QStringLiteral("Voucher"), QStringLiteral("VoucherID"), id, head, {QStringLiteral("VoucherID")});
    QVector<qint64> rowids;
    QSqlQuery q = exec(db, QStringLiteral("SELECT rowid FROM Ledger WHERE VoucherID = ? ORDER BY rowid"), {id});
    while (q.next())
        rowids << q.value(0).toLongLong();
    for (int i = 0; i < ledger.size() && i < rowids.size(); ++i)
        setPostedColumns(db, QStringLiteral("Ledger"), QStringLiteral("rowid"), rowids.at(i), ledger.at(i),
                         {QStringLiteral("AccountID"), QStringLiteral("AccountName"), QStringLiteral("DC"),
                          QStringLiteral("Amount"), QStringLiteral("VoucherID")});
    for (QVariantMap r : refs) {
        r.insert(QStringLiteral("VoucherID"), id);
        insertRow(db, QStringLiteral("Ref"), r);
    }
    return id;
}

}  // namespace hv::test
