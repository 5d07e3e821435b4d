#pragma once
// The balance line an entry window should show beside an account box, worked out in the test
// itself from the stored rows: the opening balance (OpBal by its DC) and the Ledger rows (Amount
// by its DC) dated on or before the day, of every book. "(Bal = 1250.00 Dr.)", or with ':' in
// place of '=' for the party lines of the quick entry, the loan entry and the draw receipt; zero
// reads 0.00 Cr.
#include "platform/Db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace hv::test {

inline QString ledgerBalanceLine(const QSqlDatabase& db, qint64 accountId, const QDate& asOn, QChar sign = '=') {
    const auto signedPaise = [](const QVariantMap& r, const char* amountColumn) {
        const qint64 paise = qRound64(r.value(QString::fromLatin1(amountColumn)).toDouble() * 100);
        return r.value(QStringLiteral("DC")).toString() == QLatin1String("D") ? paise : -paise;
    };
    qint64 paise = signedPaise(firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"),
                                        {accountId}),
                               "OpBal");
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT Amount, DC FROM Ledger WHERE AccountID = ? AND EntryDate <= ?"),
                                     {accountId, asOn.toString(QStringLiteral("yyyy-MM-dd"))}))
        paise += signedPaise(r, "Amount");
    return QStringLiteral("(Bal %1 %2.%3 %4)")
        .arg(sign)
        .arg(qAbs(paise) / 100)
        .arg(qAbs(paise) % 100, 2, 10, QLatin1Char('0'))
        .arg(paise > 0 ? QStringLiteral("Dr.") : QStringLiteral("Cr."));
}

}  // namespace hv::test
