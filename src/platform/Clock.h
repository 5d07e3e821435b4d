#pragma once
// Today's date and the time as the program reads them: the system clock's, unless the date is
// fixed (tests fix it to run a window, a save or a report on a chosen day). Nothing else in the
// program reads the system clock.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace hv {

QDate clockToday();
// Fixes the date clockToday() gives; an invalid date returns to the system clock.
void setClockToday(const QDate& d);
// The time of day (always the system clock's).
QTime clockTime();
// Now: clockToday() at clockTime(), in local time.
QDateTime clockNow();

}  // namespace hv
