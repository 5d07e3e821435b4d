#pragma once
// Number, text and date rules of the program, written once and called everywhere.
#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

namespace hv {

// ---- dates and times ----

// "dd-MM-yyyy" (the typed and shown form); empty for an invalid date.
QString formatDate(const QDate& d);
// "dd-MMM-yy" with English month names whatever the locale.
QString formatDateShort(const QDate& d);
// Reads "dd-MM-yyyy" (also "d-M-yyyy", "/" or "." as separators); invalid when not a date.
QDate parseDate(const QString& text);
// "hh:mm:ss AM/PM": twelve-hour clock with two-digit hours, no time zone.
QString formatTime12(const QTime& t);
// Moves a date by whole months; a day the target month lacks becomes that month's last day
// (31-01 + 1 month = the last day of February).
QDate addMonthsClamped(const QDate& d, int months);

// ---- numbers ----

// A text that should hold a number and does not (the original's "Type mismatch").
class NumberError : public std::runtime_error {
public:
    explicit NumberError(const QString& text)
        : std::runtime_error("Type mismatch"), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Rounds an amount to paise: halves away from zero on the value's 15-digit decimal form, the one
// rounding used both for writing amounts (Amount::fromStored) and for showing them (format00), so that what
// is stored is what is shown (1.005 -> 1.01, 2.675 -> 2.68). Stays finite for every finite value
// (+-1e308 included); infinities and NaN give 0.
double roundToPaise(double amount);

// The bound of a stored amount: a stored value of this size or more (10^12 rupees, a thousand
// times the largest amount the program takes) is no amount, and reads as zero wherever the program
// reads a stored amount (Amount::fromStored, storedPaiseSql, the kept sums and their recount).
// Below it the paise of every double are counted exactly in 64 bits (storedPaise).
inline constexpr double kStoredAmountLimit = 1e12;

// The paise of a value below kStoredAmountLimit (and finite) by the one paise rounding, worked out
// in whole-number arithmetic on the double's exact value, so that the SQL text of the same steps
// (storedPaiseSql) gives the same paise for every double: the whole rupees, the rest in units of
// 2^-62 rupees (exact for every value that can reach a half paisa), its paise and the part of a
// paisa beyond them in units of 2^-60 paise; the value's 15-significant-digit form reaches the next
// paisa exactly when that part is within half a unit of the 15th digit of half a paisa.
qint64 storedPaise(double rupees);

// The amount in paise as a 64-bit whole number. Every value the program meets lies far inside its
// range: amounts are held to kMaxAmount (below), and the sums of a company's amounts stay below
// 2^63 paise by a wide margin. Beyond +-2^63 paise (about 9.2 x 10^16 rupees, which only a value
// that bypassed the amount bound can reach) the result is held at the nearest end of the range
// (never overflows); infinities and NaN give 0.
qint64 toPaise(double amount);

// The largest amount the program takes, typed or posted, in paise and in rupees: 99,99,99,999.99,
// one paisa under 100 crore, far above any one amount of a business of this size. The bound keeps
// the arithmetic exact: an amount is below 10^11 paise, so the 64-bit paise sums of a year's
// vouchers never come near their ends, and totals up to thousands of lines at the bound (below
// 2^43 rupees) still hold each paisa in the REAL columns, where a double's step is then below a
// thousandth of a rupee.
inline constexpr qint64 kMaxAmountPaise = 99'999'999'999;
inline constexpr double kMaxAmount = 999'999'999.99;
// True when the amount, rounded to paise, is within the bound on either side (-kMaxAmount to
// kMaxAmount). Infinities are beyond it; NaN, which the paise rounding takes as zero, is not.
bool isWithinAmountBound(double amount);
// "The largest amount allowed is 99,99,99,999.99." (the bound in the Indian grouping).
QString amountBoundText();

// Fixed decimals, halves away from zero ("0.00" with decimals = 2). The value is first taken to
// 15 significant digits, so 1.005 gives "1.01" and 2.675 gives "2.68". No digit grouping;
// a result of zero carries no minus sign.
QString formatFixed(double value, int decimals);
// The "0.00" format: the amount rounded by roundToPaise, written with two decimals.
QString format00(double value);
// The "##0.00#" form: two decimals and a third one only when it is not zero (1500 -> "1500.00",
// 12.345 -> "12.345"), the value first taken to three decimals as formatFixed does (0.1256 ->
// "0.126", 1.0005 -> "1.001"). No digit grouping; a result of zero carries no minus sign.
QString format00Third(double value);
// Rounds halves away from zero to the given decimals (on the 15-digit decimal form).
double roundHalfAway(double value, int decimals = 0);
// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2) to the given decimals.
double roundHalfEven(double value, int decimals = 0);
// Drops the digits beyond the given decimals (toward zero: 2.679 -> 2.67, -2.679 -> -2.67), and
// takes the next lower value at the given decimals (-2.671 -> -2.68), both on the 15-digit form
// (so 0.29 x 100 is 29, not 28.99…).
double roundTowardZero(double value, int decimals = 0);
double roundFloor(double value, int decimals = 0);
// A count of paise as "0.00" text ("-1234.50") and with Indian grouping ("-12,34,567.50").
QString formatPaise(qint64 paise);
QString formatIndianPaise(qint64 paise);

// The plain decimal text of a number as it is written into a text cell: at most 15 significant
// digits, no grouping, no exponent, no trailing zeros (916.66; 10000/12 -> 833.333333333333).
QString plainNumber(double value);

// A stored value as a text cell or a box holds it: NULL gives a null text, a stored REAL its
// plain number, anything else its text.
QString storedText(const QVariant& v);
// A stored number as a box shows it: its plain number, nullText ("0" unless given) when NULL.
QString storedNumberText(const QVariant& v, const QString& nullText = QStringLiteral("0"));
// One column of a row read whole, as text; NULL and a missing column give an empty (not null) text.
QString cellText(const QVariantMap& row, const char* column);

// The leading number of a typed text: blanks, tabs and line breaks are skipped, an optional
// sign, digits with "." as the decimal point and an optional exponent ("1e3"); reading stops at
// the first character that cannot continue the number ("1,500" -> 1, "12A" -> 12). An empty or
// non-numeric text, or one too large to hold, reads 0.
double Val(const QString& text);

// Strict reading: the whole text (blanks around it allowed) must be a number: optional sign,
// digits with an optional "." and an optional exponent. With allowGrouping, "," digit-group
// separators in Indian or Western places are taken out ("1,23,456.50", "123,456.50"); a text
// with a comma anywhere else ("1,5") or with a comma and an exponent ("1,e5") is no number.
// nullopt when the text is not a number.
std::optional<double> toNumber(const QString& text, bool allowGrouping = false);
inline bool isNumber(const QString& text) { return toNumber(text).has_value(); }

// Reading a typed amount, the one rule of every amount box and grid cell: blanks around the text
// are ignored; then an optional leading minus, digits with grouping commas in Indian places
// ("1,50,000", "12,34,567.50") or Western places ("150,000"), and at most one decimal point with
// digits after it. The number shown is the number read. Anything else ("1,5", "12A", "1.2.3",
// "1e5", "+5", "1 500") is nullopt, as is an amount beyond the bound on either side (more than
// kMaxAmount once rounded to paise), and an amount with a part of a paisa: a decimal other than 0
// after the second ("1,400.005", "100.555"; "100.550" is 100.55), which no stored amount could
// hold but rounded, so nothing other than typed is ever stored. An empty text reads 0 when
// emptyIsZero, nullopt otherwise.
std::optional<double> readAmount(const QString& text, bool emptyIsZero = true);
// The same written form for a box that holds a number that is no money (a period, a percentage, a
// count), of any number of decimals ("2.125").
std::optional<double> readTypedNumber(const QString& text, bool emptyIsZero = true);
// True when the text is written as an amount but its size is beyond the bound ("1000000000",
// "-10,00,00,00,000", four hundred nines): readAmount refuses it for its size, not its form.
bool isAmountBeyondBound(const QString& text);
// True when the text is written as an amount within the bound but has a part of a paisa
// ("100.555"): readAmount refuses it for that.
bool isAmountBelowPaisa(const QString& text);
// The same rule read straight to paise, without a double between. nullopt where readAmount gives
// it.
std::optional<qint64> readAmountPaise(const QString& text, bool emptyIsZero = true);
// The message that refuses a typed amount, naming the field it was typed into: for an amount
// beyond the bound, that it is too large and the largest amount allowed (amountBoundText); for a
// part of a paisa, that an amount has at most two decimals; otherwise how an amount is written.
QString amountRefusal(const QString& field, const QString& text);
// The message that refuses a negative amount typed where only zero and more make sense.
QString negativeAmountRefusal(const QString& field, const QString& text);

// Rates: every rate box (interest per cent, for the period its window names) takes a number from 0
// to kMaxRatePercent, a "%" after it allowed. An empty text reads 0; text that is no number, or a number outside the range
// (negative, above 100, 1e15), is nullopt.
inline constexpr double kMaxRatePercent = 100.0;
std::optional<double> readRate(const QString& text);
bool isRateInRange(double rate);
// "Interest {%}: "1e15" is not a rate. Type a number from 0 to 100 (per cent), for example 2 or 1.5."
QString rateRefusal(const QString& field, const QString& text);

// Two decimals with Indian digit grouping: a minus sign in front, the last three digits of the
// whole part, then groups of two (1234567.5 -> "12,34,567.50", -123456 -> "-1,23,456.00").
QString FormatIndianAmount(double value);
// The same for the text of a number (grouping commas allowed); throws NumberError when the text
// is not a number.
QString FormatIndianAmount(const QString& text);

// A side code counts as debit only when it is exactly "D".
inline bool isDebit(const QString& dc) { return dc == QLatin1String("D"); }

// ---- amounts in words ----

// A rupee part too large for the words (beyond the 64-bit whole numbers).
class AmountOverflow : public std::runtime_error {
public:
    AmountOverflow() : std::runtime_error("Overflow") {}
};

// The amount in English words with the Indian grouping (crores, lakhs, thousands), then the
// paise, as printed vouchers, receipts and cheques repeat it: 1234.50 gives
// "One Thousand Two Hundred Thirty Four & Fifty  Paise Only ". The blanks are those of the
// stored words, so a result may begin with a blank, holds two blanks where two words with blanks
// meet, and ends with a blank. The amount is taken in its plain decimal form (15 significant
// digits); the paise are its first two decimals (a third is dropped, never rounded). An amount
// below one rupee has the rupee words "Zero "; whole lakhs and crores have no "Zero " before the
// ending (" One Lakh  Only "). A negative amount is "Minus " followed by the words of its size.
// `flag` does not change the result. Throws AmountOverflow when the rupee part is beyond
// 9,223,372,036,854,775,807, and NumberError for a text that is not a number (grouping commas
// are allowed).
QString AmountInWords(double amount, bool flag = true);
QString AmountInWords(const QString& amount, bool flag = true);
// The words of a number of up to three digits given as text ("" for 0): "One Hundred Twenty".
QString HundredsInWords(const QString& text);
// The words of a two-character number text: "Ten" ... "Nineteen", or the tens word with its
// blank ("Twenty ") followed by the digit's word.
QString TensInWords(const QString& text);
// "One" ... "Nine" for a digit character; empty for "0" and for any other character.
QString DigitInWords(QChar digit);

// ---- colours ----

// An OLE colour number (0x00BBGGRR) as a QColor. System colours (0x800000nn) take the
// matching colour of the application palette.
QColor oleColor(quint32 ole);
// A QColor as an OLE colour number (0x00BBGGRR).
quint32 toOleColor(const QColor& c);

}  // namespace hv
