#pragma once
// Money as the program counts it: a whole number of paise in 64 bits.
//
// An Amount is made from a stored REAL by the one paise rounding (roundToPaise), from typed text only
// by the one amount rule (readAmount), and from a rate times an amount with the rounding named at the
// call. Sums, differences, comparisons, sign and zero are exact on paise; a double appears only at the
// SQL binding (toDouble) and in a rate before its rounding. The columns stay REAL, so every company
// file reads as before.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <functional>
#include <optional>

namespace hv {

// How a rate times an amount is taken to paise.
enum class PaiseRounding {
    HalfAway,    // halves away from zero (the "0.00" form, Round of the stored amounts)
    HalfEven,    // halves to the even neighbour
    TowardZero,  // the paise beyond are dropped (Fix)
    Floor,       // the next lower paisa (Int)
};

class Amount {
public:
    constexpr Amount() = default;

    static constexpr Amount fromPaise(qint64 paise) { return Amount(paise); }
    // A stored or computed rupee value, by the one paise rounding (1.005 -> 1.01, 2.675 -> 2.68;
    // storedPaise); infinities, NaN and a value of kStoredAmountLimit or more give zero: no amount.
    static Amount fromStored(double rupees);
    // The value of a query column (NULL, a blob and text that is no number read zero, as the
    // stored REAL).
    static Amount fromStored(const QVariant& value);
    // A typed text by the amount rule of every amount box (readAmount): nullopt when the text is
    // no amount or beyond the bound; an empty text is zero when emptyIsZero.
    static std::optional<Amount> fromTyped(const QString& text, bool emptyIsZero = true);
    // base x factor (a rate, a share, a count of days over the year…), taken to paise by the
    // rounding named at the call. The product is first taken to 15 significant digits, the
    // precision the program shows numbers with, so 0.1 x 3 is 0.30 under every rounding.
    static Amount times(Amount base, double factor, PaiseRounding rounding);
    // A rupee value that is not yet money (a rate's product worked out by the caller), taken to
    // paise by the rounding named.
    static Amount rounded(double rupees, PaiseRounding rounding);
    // base x a whole count (days, instalments), exact on paise; a product beyond 64 bits throws
    // std::overflow_error rather than wrap.
    static Amount timesCount(Amount base, qint64 count);

    constexpr qint64 paise() const { return m_paise; }
    // The rupee value for binding into a REAL column or handing to a double-only API: the
    // nearest double to the paise, which is what the stored amounts are.
    double toDouble() const { return double(m_paise) / 100.0; }
    QVariant toVariant() const { return QVariant(toDouble()); }

    constexpr bool isZero() const { return m_paise == 0; }
    constexpr int sign() const { return m_paise > 0 ? 1 : (m_paise < 0 ? -1 : 0); }
    constexpr Amount abs() const { return Amount(m_paise < 0 ? -m_paise : m_paise); }
    // Within 99,99,99,999.99 on either side (kMaxAmountPaise).
    bool isWithinBound() const;

    constexpr Amount operator-() const { return Amount(-m_paise); }
    constexpr Amount& operator+=(Amount o) { m_paise += o.m_paise; return *this; }
    constexpr Amount& operator-=(Amount o) { m_paise -= o.m_paise; return *this; }
    friend constexpr Amount operator+(Amount a, Amount b) { return a += b; }
    friend constexpr Amount operator-(Amount a, Amount b) { return a -= b; }
    friend constexpr bool operator==(Amount a, Amount b) = default;
    friend constexpr std::strong_ordering operator<=>(Amount a, Amount b) = default;

    // "0.00": two decimals, no grouping ("-1234.50").
    QString format00() const;
    // Indian grouping with two decimals ("12,34,567.50", "-1,23,456.00").
    QString indian() const;
    // The balance text: above zero "0.00 Dr.", otherwise the size with " Cr." ("0.00 Cr." for zero).
    QString balanceText() const;
    // The plain decimal text written into a text cell (no trailing zeros: "916.6", "12").
    QString plain() const;
    // The amount in words, as printed vouchers and receipts repeat it (AmountInWords).
    QString inWords() const;

private:
    constexpr explicit Amount(qint64 paise) : m_paise(paise) {}
    qint64 m_paise = 0;
};

// The SQL expression that takes the stored amount in `cell` to whole paise exactly as
// Amount::fromStored reads the cell: the one rounding of a stored amount for every statement,
// kept sum and trigger that counts in paise (SQL's round(x * 100) would read a stored 1.005 as 100
// and 0.285 as 28, where the program reads 101 and 29). Plain SQLite, so that the triggers keep
// the sums whoever writes the lines. `cell` is a column (or NEW./OLD. column) named in the
// program's own statement text, never typed text; the expression names it several times. NULL,
// infinities, a text (which a REAL column keeps only when it is no number) and a blob read 0.
QString storedPaiseSql(const QString& cell);

// The stored value in `cell` as an amount reads it, left a REAL for a sum that is taken to paise
// afterwards: a number below kStoredAmountLimit as it is; NULL, a text, a blob and a number at or
// beyond the bound give 0 (no amount), as storedPaiseSql reads them. `cell` as there.
QString storedAmountSql(const QString& cell);

// The same paise as storedPaiseSql, worked out by the program's own SQL function hv_paise
// (Amount::fromStored itself), which Db::open gives every connection of the program: the form for
// the program's statements, which sum it over every line they read. What the file itself keeps
// (triggers, anything another SQLite tool runs) uses storedPaiseSql, which needs no such function.
QString storedPaiseCall(const QString& cell);

// The sum of a list of amounts, or of one amount taken from each row (a member, `&Row::amount`,
// also through a pointer to the row, or any call that gives an Amount); zero for an empty list.
// Exact on paise, as the sums of every total box and print.
template <class Range, class Take = std::identity>
Amount sumOf(const Range& rows, Take take = {}) {
    Amount total;
    for (const auto& row : rows)
        total += std::invoke(take, row);
    return total;
}

}  // namespace hv
