/*
 * Works out an old case's schedule figures from plain values: the instalment text, the row count,
 * the due dates and the spread of money already received. No state is kept between calls.
 */
#include "cases/OldCaseSchedule.h"

#include "platform/Format.h"

#include <cmath>

namespace hv {

std::optional<QString> oldCaseEmi(Amount total, double count) {
    // Written as a negation so that a NaN count is turned away too.
    if (!(count > 0))
        return std::nullopt;
    return format00(total.toDouble() / count);
}

qint64 oldCaseRowCount(double count) {
    if (!(count >= 1))
        return 1;
    return qint64(std::floor(count));
}

QVector<QDate> oldCaseDueDates(const QDate& start, qint64 k, StepUnit unit, qint64 n) {
    QVector<QDate> out;
    out.reserve(qsizetype(n));
    QDate dayDate = start.addDays(-k);
    QDate monthDate = addMonthsClamped(start, int(-k));
    for (qint64 i = 1; i <= n; ++i) {
        const QDate due = unit == StepUnit::Month ? addMonthsClamped(monthDate, int(k)) : dayDate.addDays(k);
        out.append(due);
        dayDate = due;
        monthDate = due;
    }
    return out;
}

QVector<OldCaseSpread> oldCaseSpread(const QVector<Amount>& instalments, Amount received) {
    QVector<OldCaseSpread> out;
    out.reserve(instalments.size());
    Amount remainder = received;
    for (qsizetype i = 0; i < instalments.size(); ++i) {
        const Amount a = instalments.at(i);
        OldCaseSpread s;
        // With instalments 100, 100, 100 and 150 received, the parts are 100, 50 and 0. With 350
        // received the last row takes 150 and its balance is -50.
        if (remainder > a && i + 1 < instalments.size()) {
            s.adjusted = a;
            remainder -= a;
        } else {
            s.adjusted = remainder;
            remainder = Amount();
        }
        s.balance = a - s.adjusted;
        out.append(s);
    }
    return out;
}

}  // namespace hv
