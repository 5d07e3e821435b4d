#pragma once
// Stored dates that are no whole day. The kept month sums (LedgerMonthSums, LedgerBookMonthSums)
// file a line under the first seven characters of its stored date, and a balance reads the part of
// a month it cuts from the lines by comparing the stored dates as texts. Both agree with a direct
// comparison of the stored date only when it is a whole day: "yyyy-MM-dd" naming a day that
// exists. A line of any other date ("2024-06", "2024-06-00", "2024-02-30", "15-06-2024") is taken
// out of the kept months and the cut parts, and counted by the direct comparison of its date, as a
// balance summed from every line counts it.
#include <QSqlDatabase>
#include <QString>

namespace hv {

// The condition that the stored date in `column` is a whole day.
QString wholeDayCondition(const QString& column);

// The condition that the date in `column` (of a Ledger line) is one of the stored dates that are no
// whole day, looked up among the kept days (LedgerDays) rather than tested on every line.
QString oddDateCondition(const QString& column);

// Whether any line has such a date: one read of the kept days. Throws DbError.
bool anyOddLedgerDate(const QSqlDatabase& db);

}  // namespace hv
