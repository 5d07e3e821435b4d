/*
 * Holds the one login state, created at the first call of login(), and derives the financial-year
 * texts from FyStart and FyEnd on each call. The year texts are empty while their date is invalid.
 */
#include "app/LoginState.h"

#include "platform/Format.h"

namespace hv {

LoginState& login() {
    static LoginState state;
    return state;
}

QString LoginState::FyStartDate() const { return formatDateShort(FyStart); }
QString LoginState::FyEndDate() const { return formatDateShort(FyEnd); }
QString LoginState::FyStartYear() const { return FyStart.isValid() ? QString::number(FyStart.year()) : QString(); }
QString LoginState::FyEndYear() const { return FyEnd.isValid() ? QString::number(FyEnd.year()) : QString(); }
QString LoginState::FyDisplayText() const {
    return formatDate(FyStart) + QStringLiteral(" To ") + formatDate(FyEnd);
}

}  // namespace hv
