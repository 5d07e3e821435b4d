#include "platform/Amount.h"

#include "platform/Format.h"

#include <stdexcept>

namespace hv {

// How fromStored reads a value, written out in SQL: a whole number of paise below 10^12 rupees is
// taken as it is (the stored amounts hold whole paise); any other value is taken to 15 significant
// digits ("%.14e") and that decimal rounded half away from zero to paise in whole-number
// arithmetic on its digits, as roundToPaise does (1.005 is 1.00499999999999989 and reads
// 1.00500000000000e+00, so 101 paise). From 10^12 rupees up the 15 digits hold no more than the
// paise, and the paise are those digits times 100 as a double, held at the ends of the 64-bit range
// as toPaise holds them. The value is made a REAL first (x*1.0), as a whole-number cell is read.
QString storedPaiseSql(const QString& cell) {
    static const QString pattern = QStringLiteral(
        "(CASE WHEN typeof(@) NOT IN ('integer','real') THEN 0 "
        "WHEN @ > -1e12 AND @ < 1e12 AND round(@*100)/100.0 = @ THEN CAST(round(@*100) AS INTEGER) "
        "WHEN NOT abs(@*1.0) < 9e999 OR abs(@*1.0) < 0.001 THEN 0 "
        "WHEN abs(@*1.0) < 1e12 THEN (CASE WHEN @ < 0 THEN -1 ELSE 1 END) * "
        "((CAST(substr(printf('%.14e',abs(@*1.0)),1,1) || substr(printf('%.14e',abs(@*1.0)),3,14) AS INTEGER) + "
        "CAST(substr('5000000000000000',1,12-CAST(substr(printf('%.14e',abs(@*1.0)),18) AS INTEGER)) AS INTEGER)) / "
        "CAST(substr('1000000000000000',1,13-CAST(substr(printf('%.14e',abs(@*1.0)),18) AS INTEGER)) AS INTEGER)) "
        "WHEN abs(CAST(printf('%.14e',@*1.0) AS REAL)*100) < 4503599627370496.0 "
        "THEN CAST(round(CAST(printf('%.14e',@*1.0) AS REAL)*100) AS INTEGER) "
        "ELSE CAST(CAST(printf('%.14e',@*1.0) AS REAL)*100 AS INTEGER) END)");
    QString sql = pattern;
    sql.replace(QLatin1Char('@'), cell);
    return sql;
}

Amount Amount::fromStored(double rupees) { return Amount(toPaise(rupees)); }

Amount Amount::fromStored(const QVariant& value) {
    if (value.isNull())
        return Amount();
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? fromStored(v) : Amount();
}

std::optional<Amount> Amount::fromTyped(const QString& text, bool emptyIsZero) {
    const std::optional<qint64> paise = readAmountPaise(text, emptyIsZero);
    if (!paise)
        return std::nullopt;
    return Amount(*paise);
}

Amount Amount::rounded(double rupees, PaiseRounding rounding) {
    switch (rounding) {
    case PaiseRounding::HalfAway: return fromStored(roundHalfAway(rupees, 2));
    case PaiseRounding::HalfEven: return fromStored(roundHalfEven(rupees, 2));
    case PaiseRounding::TowardZero: return fromStored(roundTowardZero(rupees, 2));
    case PaiseRounding::Floor: return fromStored(roundFloor(rupees, 2));
    }
    return fromStored(rupees);
}

Amount Amount::times(Amount base, double factor, PaiseRounding rounding) {
    return rounded(base.toDouble() * factor, rounding);
}

Amount Amount::timesCount(Amount base, qint64 count) {
    qint64 paise = 0;
    if (__builtin_mul_overflow(base.m_paise, count, &paise))
        throw std::overflow_error("an amount times a count is beyond the range of amounts");
    return Amount(paise);
}

bool Amount::isWithinBound() const { return m_paise <= kMaxAmountPaise && m_paise >= -kMaxAmountPaise; }

QString Amount::format00() const { return formatPaise(m_paise); }

QString Amount::indian() const { return formatIndianPaise(m_paise); }

QString Amount::balanceText() const {
    if (m_paise > 0)
        return formatPaise(m_paise) + QStringLiteral(" Dr.");
    return formatPaise(-m_paise) + QStringLiteral(" Cr.");
}

QString Amount::plain() const { return plainNumber(toDouble()); }

QString Amount::inWords() const { return AmountInWords(toDouble()); }

}  // namespace hv
