#pragma once
// The data work behind the old case window's schedule: the instalment amount, the received and
// balance amounts worked out from each other, the due dates of the schedule and the spread of
// the amount received over the instalments, oldest first. Plain values in and out.
#include "cases/CaseSchedule.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

// The most instalments one old case schedule holds.
inline constexpr qint64 kOldCaseMaxInstalments = 100000;

// E = T / N as "0.00"; nullopt (the box keeps its text) when N is not above 0.
std::optional<QString> oldCaseEmi(Amount total, double count);

// The number of rows a count makes: its whole part, at least one row (the row test follows
// the row: 2.5 makes 2, 0.5 or a negative count makes 1).
qint64 oldCaseRowCount(double count);

// The due dates of n rows from the first due date start with a step of k units: "Day" gives
// start, start + k, start + 2k days ...; "Month" chains month steps from start moved back k
// months, so a day cut short by a short month stays short in the later rows.
QVector<QDate> oldCaseDueDates(const QDate& start, qint64 k, StepUnit unit, qint64 n);

// One instalment's share of the amount received.
struct OldCaseSpread {
    Amount adjusted;  // "Adj. Amt"
    Amount balance;   // "Bal Amt": the instalment less its adjusted part
};

// Spreads received over the instalments oldest first: each is settled in full while the
// remainder is greater than it (the last row takes the whole remainder), the one in which the
// remainder runs out partly, the later ones not at all.
QVector<OldCaseSpread> oldCaseSpread(const QVector<Amount>& instalments, Amount received);

}  // namespace hv
