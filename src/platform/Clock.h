#pragma once
// Today's date as the date boxes read it: the system clock's, unless fixed (tests fix it to run a
// window on a chosen day).
#include <QDate>

namespace hv {

QDate clockToday();
// Fixes the date clockToday() gives; an invalid date returns to the system clock.
void setClockToday(const QDate& d);

}  // namespace hv
