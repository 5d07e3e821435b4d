#include "masters/WholeDays.h"

#include "platform/Db.h"

namespace hv {

QString wholeDayCondition(const QString& column) {
    // SQLite's date arithmetic gives a whole day back as it is; any other text gives NULL or another
    // text (a day the month does not have is carried into the next month, a time is dropped).
    return QStringLiteral("COALESCE(date(%1, '+0 days') = %1, 0)").arg(column);
}

QString oddDateCondition(const QString& column) {
    return QStringLiteral("%1 IN (SELECT D.EntryDate FROM LedgerDays D WHERE NOT %2)")
        .arg(column, wholeDayCondition(QStringLiteral("D.EntryDate")));
}

bool anyOddLedgerDate(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM LedgerDays D WHERE NOT %1)")
                          .arg(wholeDayCondition(QStringLiteral("D.EntryDate"))))
        .toBool();
}

}  // namespace hv
