#include "platform/Amount.h"

#include "platform/Format.h"

#include <stdexcept>

namespace hv {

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
