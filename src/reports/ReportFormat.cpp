/*
 * Turns doubles into number texts for reports, independent of locale. The grouped form builds on
 * the fixed one and so shares its rounding, while the plain form keeps up to 15 significant digits
 * instead. Infinite and NaN values give an empty text.
 */
#include "reports/ReportFormat.h"

#include <algorithm>
#include <cmath>

namespace hv::reportfmt {

namespace {
double roundHalfAway(double v, int decimals) {
    const double p = std::pow(10.0, decimals);
    // the nudge lifts values such as 2.675 (stored as 2.67499999...) to the half they were typed as
    return std::round(v * p * (1.0 + 1e-12)) / p;
}
}  // namespace

QString fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return QString();
    QString s = QString::number(roundHalfAway(value, decimals), 'f', decimals);
    // Only zeros and the point after the minus mean the value rounded to zero: -0.004 with 2
    // decimals gives "0.00".
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1);  // no "-0.00"
    return s;
}

QString indian(double value) {
    QString s = fixed(value, 2);
    QString sign;
    if (s.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        s.remove(0, 1);
    }
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString whole = s.left(dot);
    const QString frac = s.mid(dot);
    QString grouped;
    // The last three digits split off first, then pairs: 1234567 gives ",567", then ",34,567", and
    // the remaining "12" goes in front.
    if (whole.size() > 3) {
        grouped = QLatin1Char(',') + whole.right(3);
        whole.chop(3);
        while (whole.size() > 2) {
            grouped = QLatin1Char(',') + whole.right(2) + grouped;
            whole.chop(2);
        }
        grouped = whole + grouped;
    } else {
        grouped = whole;
    }
    return sign + grouped + frac;
}

QString plain(double v) {
    if (!std::isfinite(v))
        return QString();
    // Digits before the point reduce the decimals: 1234.5 has 4, leaving 11. The floor of 1.0
    // keeps log10 off zero and counts one digit for fractions.
    const int intDigits = int(std::floor(std::log10(std::max(std::fabs(v), 1.0)))) + 1;
    QString s = QString::number(v, 'f', std::max(0, 15 - intDigits));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

}  // namespace hv::reportfmt
