#pragma once
// Today's date and the time as the program reads them: the system clock's, unless the date or the
// time is fixed (tests fix them to run a window, a save or a report on a chosen day). Nothing else in the
// program reads the system clock.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace hv {

QDate clockToday();
// Fixes the date clockToday() gives; an invalid date returns to the system clock.
void setClockToday(const QDate& d);
// The time of day: the system clock's, unless it is fixed.
QTime clockTime();
// Fixes the time clockTime() and clockNow() give (tests run a backup at a chosen minute); an
// invalid time returns to the system clock.
void setClockTime(const QTime& t);
// Now: clockToday() at clockTime(), in local time.
QDateTime clockNow();

}  // namespace hv
