#include "platform/Amount.h"

#include "platform/Format.h"

#include <stdexcept>

namespace hv {

// How fromStored reads a value (storedPaise), written out in SQL step for step in SQLite's 64-bit
// whole numbers and its doubles, so that both give the same paise for every double; no step goes
// through a decimal text. A number that already holds whole paise (every amount the program
// stores) is taken as it is, which the steps would give too. The value is made a REAL first
// (x*1.0), as a whole-number cell is read; a value of kStoredAmountLimit (10^12) or more, an
// infinity, a text and a blob are no amount (0).
QString storedPaiseSql(const QString& cell) {
    static const QString pattern = [] {
        // A, the size; W, the whole rupees; F, the rest in units of 2^-62 rupees; L and H, its two
        // halves times 25; P, the paise of the rest; R, the part of a paisa beyond them (2^-60
        // paise); T, half a unit of the 15th significant digit in those units.
        const QString a = QStringLiteral("abs(@*1.0)");
        const QString w = QStringLiteral("CAST(%1 AS INTEGER)").arg(a);
        const QString f = QStringLiteral("CAST((%1-%2)*4611686018427387904 AS INTEGER)").arg(a, w);
        const QString l = QStringLiteral("((%1&2147483647)*25)").arg(f);
        const QString h = QStringLiteral("((%1>>31)*25+(%2>>31))").arg(f, l);
        const QString p = QStringLiteral("(%1>>29)").arg(h);
        const QString r = QStringLiteral("(((%1&536870911)<<31)+(%2&2147483647))").arg(h, l);
        const QString t = QStringLiteral("CAST(substr('576460752303423488',1,CASE WHEN %1>=1 THEN 5+length(%2) "
                                         "WHEN %1>=0.1 THEN 5 WHEN %1>=0.01 THEN 4 ELSE 3 END) AS INTEGER)")
                              .arg(a, w);
        const QString total = QStringLiteral("(%1*100+%2+(%3+%4>=576460752303423488))").arg(w, p, r, t);
        return QStringLiteral("(CASE WHEN typeof(@) NOT IN ('integer','real') THEN 0 "
                              "WHEN @ > -1e12 AND @ < 1e12 AND round(@*100)/100.0 = @ THEN CAST(round(@*100) AS INTEGER) "
                              "WHEN NOT %1 < 1e12 THEN 0 "
                              "WHEN @ < 0 THEN -%2 ELSE %2 END)")
            .arg(a, total);
    }();
    QString sql = pattern;
    sql.replace(QLatin1Char('@'), cell);
    return sql;
}

QString storedAmountSql(const QString& cell) {
    return QStringLiteral("(CASE WHEN typeof(%1) IN ('integer','real') AND abs(%1) < 1e12 THEN %1 ELSE 0 END)").arg(cell);
}

QString storedPaiseCall(const QString& cell) { return QStringLiteral("hv_paise(%1)").arg(cell); }

Amount Amount::fromStored(double rupees) { return Amount(storedPaise(rupees)); }

Amount Amount::fromStored(const QVariant& value) {
    // A blob is no amount, whatever its bytes spell (storedPaiseSql reads it so too).
    if (value.isNull() || value.metaType().id() == QMetaType::QByteArray)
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
    // A worked-out value is money of any size: beyond the bound of a stored amount it is held as
    // toPaise holds it, not read as no amount.
    switch (rounding) {
    case PaiseRounding::HalfAway: return Amount(toPaise(roundHalfAway(rupees, 2)));
    case PaiseRounding::HalfEven: return Amount(toPaise(roundHalfEven(rupees, 2)));
    case PaiseRounding::TowardZero: return Amount(toPaise(roundTowardZero(rupees, 2)));
    case PaiseRounding::Floor: return Amount(toPaise(roundFloor(rupees, 2)));
    }
    return Amount(toPaise(rupees));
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
