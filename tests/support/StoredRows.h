#pragma once
// Every stored value of a voucher's rows with its storage class, as one text that a test compares
// to the rows an earlier build wrote: a value bound as text where a number was bound before (or
// the other way round), a column written that was left empty, or a paisa off shows as a changed
// line. The edit stamp, set anew by every save, a line's key, given to each new line, and its role,
// which the earlier builds did not keep, are left out.
#include "platform/Db.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace hv::test {

inline QString storedRows(const QSqlDatabase& db, const QString& table, qint64 voucherId) {
    QStringList columns;
    QSqlQuery info = exec(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (info.next())
        columns << info.value(1).toString();
    QStringList select;
    for (const QString& c : columns)
        select << QStringLiteral("typeof(\"%1\"), \"%1\"").arg(c);
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT %1 FROM \"%2\" WHERE VoucherID = ? ORDER BY rowid")
                           .arg(select.join(QStringLiteral(", ")), table),
                       {voucherId});
    QStringList out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            const QString type = q.value(2 * i).toString();
            if (type == QLatin1String("null") || columns.at(i) == QLatin1String("EditStamp") ||
                columns.at(i) == QLatin1String("LineKey") || columns.at(i) == QLatin1String("LineRole"))
                continue;
            const QVariant v = q.value(2 * i + 1);
            const QString text = type == QLatin1String("real") ? QString::number(v.toDouble(), 'g', 17)
                                                                : v.toString();
            row << columns.at(i) + QLatin1Char('=') + type.left(1) + QLatin1Char(':') + text;
        }
        out << table + QStringLiteral(": ") + row.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('\n'));
}

// The Voucher, Ledger and Ref rows of a voucher.
inline QString storedVoucher(const QSqlDatabase& db, qint64 voucherId) {
    return storedRows(db, QStringLiteral("Voucher"), voucherId) + QLatin1Char('\n') +
           storedRows(db, QStringLiteral("Ledger"), voucherId) + QLatin1Char('\n') +
           storedRows(db, QStringLiteral("Ref"), voucherId);
}

}  // namespace hv::test
