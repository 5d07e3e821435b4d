#include "platform/Clock.h"

namespace hv {

namespace {
QDate& clockFixedToday() {
    static QDate d;
    return d;
}
}  // namespace

QDate clockToday() {
    return clockFixedToday().isValid() ? clockFixedToday() : QDate::currentDate();
}

void setClockToday(const QDate& d) {
    clockFixedToday() = d;
}

QTime clockTime() {
    return QTime::currentTime();
}

QDateTime clockNow() {
    const QDateTime now = QDateTime::currentDateTime();
    if (!clockFixedToday().isValid())
        return now;
    return QDateTime(clockFixedToday(), now.time());
}

}  // namespace hv
