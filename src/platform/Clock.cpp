/*
 * Holds a fixed date and a fixed time for the whole process, both invalid at first; the system
 * clock stands in for whichever is invalid.
 */
#include "platform/Clock.h"

namespace hv {

namespace {
QDate& clockFixedToday() {
    static QDate d;
    return d;
}
QTime& clockFixedTime() {
    static QTime t;
    return t;
}
}  // namespace

QDate clockToday() {
    return clockFixedToday().isValid() ? clockFixedToday() : QDate::currentDate();
}

void setClockToday(const QDate& d) {
    clockFixedToday() = d;
}

QTime clockTime() {
    return clockFixedTime().isValid() ? clockFixedTime() : QTime::currentTime();
}

void setClockTime(const QTime& t) {
    clockFixedTime() = t;
}

QDateTime clockNow() {
    // Date and time come from a single reading here: read separately across midnight, the old date
    // could pair with 00:00, a day early.
    if (!clockFixedToday().isValid() && !clockFixedTime().isValid())
        return QDateTime::currentDateTime();
    return QDateTime(clockToday(), clockTime());
}

}  // namespace hv
