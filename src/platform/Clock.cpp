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

}  // namespace hv
