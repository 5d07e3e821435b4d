#include "platform/Format.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace hv {

namespace {
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^exp. No leading or trailing zeros in
// digits; an empty digit string is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;

    bool isZero() const { return digits.empty(); }
    void trim() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        if (lead) {
            digits.erase(0, lead);
            exp -= int(lead);
        }
        if (digits.empty()) {
            negative = false;
            exp = 0;
        }
    }
};

// The value taken to 15 significant digits, the precision the program shows numbers with.
Decimal toDecimal(double v) {
    Decimal d;
    if (!std::isfinite(v) || v == 0.0)
        return d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);  // "-1.23456789012345e+02"
    size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    size_t e = s.find('e');
    for (size_t k = i; k < e; ++k)
        if (s[k] != '.')
            d.digits.push_back(s[k]);
    d.exp = std::stoi(s.substr(e + 1)) + 1;
    d.trim();
    return d;
}

// An amount that is already a whole number of paise (every stored amount is): the paise. The
// books format hundreds of thousands of such amounts, and for them the decimal rounding below
// comes out at the same paise, so they skip it. Anything else (more decimals, very large) is
// left to the decimal path.
bool exactPaise(double v, qint64* paise) {
    if (!(std::fabs(v) < 1e12))
        return false;
    const qint64 p = std::llround(v * 100.0);
    if (double(p) / 100.0 != v)
        return false;
    *paise = p;
    return true;
}

// Paise as text: two decimals, or (trimmed) without the zeros at the end of the decimals.
QString paiseText(qint64 paise, bool trimmed) {
    char buf[32];
    char* end = buf + sizeof buf;
    char* at = end;
    const bool negative = paise < 0;
    quint64 u = negative ? quint64(0) - quint64(paise) : quint64(paise);
    int cents = int(u % 100);
    u /= 100;
    if (!trimmed || cents != 0) {
        if (trimmed && cents % 10 == 0) {
            *--at = char('0' + cents / 10);
        } else {
            *--at = char('0' + cents % 10);
            *--at = char('0' + cents / 10);
        }
        *--at = '.';
    }
    do {
        *--at = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        *--at = '-';
    return QString::fromLatin1(at, end - at);
}

enum class Half { AwayFromZero, ToEven };

// Rounds to the given number of decimals.
Decimal roundDecimal(Decimal d, int decimals, Half half) {
    if (d.isZero())
        return d;
    const int keep = d.exp + decimals;  // digits kept before the cut
    if (keep >= int(d.digits.size()))
        return d;
    if (keep < 0) {
        d.digits.clear();
        d.trim();
        return d;
    }
    const char next = d.digits[size_t(keep)];
    bool up;
    if (next > '5')
        up = true;
    else if (next < '5')
        up = false;
    else {
        bool more = d.digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
        if (half == Half::AwayFromZero || more)
            up = true;
        else  // exactly a half: to the even neighbour
            up = keep > 0 && ((d.digits[size_t(keep) - 1] - '0') % 2 == 1);
    }
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0)
            d.digits[size_t(i)]++;
        else {
            d.digits.insert(d.digits.begin(), '1');
            d.exp++;
        }
    }
    d.trim();
    return d;
}

// Fixed notation; decimals < 0 writes every digit (no trailing zeros).
std::string toFixed(const Decimal& d, int decimals) {
    std::string intPart, frac;
    if (d.isZero()) {
        intPart = "0";
    } else {
        if (d.exp <= 0)
            intPart = "0";
        else if (d.exp >= int(d.digits.size()))
            intPart = d.digits + std::string(size_t(d.exp) - d.digits.size(), '0');
        else
            intPart = d.digits.substr(0, size_t(d.exp));
        if (d.exp < 0)
            frac = std::string(size_t(-d.exp), '0') + d.digits;
        else if (d.exp < int(d.digits.size()))
            frac = d.digits.substr(size_t(d.exp));
    }
    if (decimals >= 0) {
        if (int(frac.size()) < decimals)
            frac.append(size_t(decimals) - frac.size(), '0');
        else
            frac.resize(size_t(decimals));
    }
    std::string out = d.negative ? "-" : "";
    out += intPart;
    if (!frac.empty())
        out += "." + frac;
    return out;
}

double fromFixed(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The digits before the decimal point as typed with grouping commas: the commas stand in Indian
// places (the last three digits, then pairs: "12,34,567") or Western places (threes: "1,234,567").
// A text without commas is always good.
bool groupedInPlaces(const QString& whole) {
    const QStringList groups = whole.split(QLatin1Char(','));
    if (groups.size() == 1)
        return true;
    if (groups.back().size() != 3)
        return false;
    const qsizetype first = groups.front().size();
    bool indian = first >= 1 && first <= 2;
    bool western = first >= 1 && first <= 3;
    for (qsizetype i = 1; i + 1 < groups.size(); ++i) {
        indian = indian && groups[i].size() == 2;
        western = western && groups[i].size() == 3;
    }
    return indian || western;
}

// Plain decimal digits ("123", "123.45", ".5", "5.") as a double; nullopt when it does not fit.
std::optional<double> decimalValue(const QString& unsignedText, bool negative) {
    std::string s = unsignedText.toStdString();
    if (!s.empty() && s[0] == '.')
        s.insert(s.begin(), '0');
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

// Inserts Indian digit-group separators into a run of digits.
QString groupIndian(const QString& digits) {
    if (digits.size() <= 3)
        return digits;
    QString head = digits.left(digits.size() - 3);
    const QString tail = digits.right(3);
    QStringList groups;
    while (head.size() > 2) {
        groups.prepend(head.right(2));
        head.chop(2);
    }
    if (!head.isEmpty())
        groups.prepend(head);
    groups.append(tail);
    return groups.join(QLatin1Char(','));
}
}  // namespace

// ---- dates and times ----

QString formatDate(const QDate& d) {
    if (!d.isValid())
        return QString();
    int day = 0, month = 0, year = 0;
    d.getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return QStringLiteral("%1-%2-%3")
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(year, 4, 10, QLatin1Char('0'));
    // Written digit by digit: the books format a date for each of their lines.
    const QChar text[10] = {QChar(u'0' + day / 10),     QChar(u'0' + day % 10),         QLatin1Char('-'),
                            QChar(u'0' + month / 10),   QChar(u'0' + month % 10),       QLatin1Char('-'),
                            QChar(u'0' + year / 1000),  QChar(u'0' + year / 100 % 10),  QChar(u'0' + year / 10 % 10),
                            QChar(u'0' + year % 10)};
    return QString(text, 10);
}

QString formatDateShort(const QDate& d) {
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[d.month() - 1]))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QDate parseDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})\\s*$"));
    auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString formatTime12(const QTime& t) {
    if (!t.isValid())
        return QString();
    int h = t.hour() % 12;
    if (h == 0)
        h = 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QDate addMonthsClamped(const QDate& d, int months) {
    // QDate::addMonths keeps the day and takes the target month's last day when it is shorter.
    return d.addMonths(months);
}

// ---- numbers ----

QString formatFixed(double value, int decimals) {
    if (decimals < 0)
        decimals = 0;
    qint64 paise = 0;
    if (decimals == 2 && exactPaise(value, &paise))
        return paiseText(paise, false);
    Decimal d = roundDecimal(toDecimal(value), decimals, Half::AwayFromZero);
    return QString::fromStdString(toFixed(d, decimals));
}

// The steps below are those of storedPaiseSql's text, one for one: change both or neither.
qint64 storedPaise(double rupees) {
    const double a = std::fabs(rupees);
    if (!(a < kStoredAmountLimit))
        return 0;
    // Whole rupees and the rest (exact: a whole number under a is at least half of a, or zero).
    const qint64 whole = qint64(a);
    // The rest in units of 2^-62 rupees: exact from 2^-10 rupees up; below it no value nears a
    // half paisa, and the units cut off (toward zero) change nothing.
    const qint64 rest = qint64((a - double(whole)) * 4611686018427387904.0);
    // rest x 100 / 2^62 = rest x 25 / 2^60, in two halves of 31 bits so that nothing passes 2^63:
    // the paise of the rest and the part of a paisa beyond them in units of 2^-60 paise.
    const qint64 low = (rest & 2147483647) * 25;
    const qint64 high = (rest >> 31) * 25 + (low >> 31);
    const qint64 paise = high >> 29;
    const qint64 part = ((high & 536870911) << 31) + (low & 2147483647);
    // Half a unit of the value's 15th significant digit, in units of 2^-60 paise, cut to a whole
    // number (never a whole number itself): 2^59 / 10^(k-2) for k decimals kept, which is the
    // first 5 + d digits of 2^59 for d digits before the point (d = 0, -1, -2 for 0.1, 0.01,
    // 0.001 and up); a value under 0.001 gives no paisa either way.
    int digits = 3;
    if (a >= 1) {
        digits = 5;
        for (qint64 w = whole; w > 0; w /= 10)
            ++digits;
    } else if (a >= 0.1) {
        digits = 5;
    } else if (a >= 0.01) {
        digits = 4;
    }
    qint64 halfDigit = 576460752303423488;
    for (int cut = 18; cut > digits; --cut)
        halfDigit /= 10;
    // The 15-digit form reaches half a paisa, halves away from zero.
    const qint64 up = part + halfDigit >= 576460752303423488 ? 1 : 0;
    const qint64 total = whole * 100 + paise + up;
    return rupees < 0 ? -total : total;
}

double roundToPaise(double amount) {
    if (!std::isfinite(amount))
        return 0.0;
    if (std::fabs(amount) < kStoredAmountLimit) {
        const double r = double(storedPaise(amount)) / 100.0;
        return r == 0.0 ? 0.0 : r;  // no negative zero
    }
    qint64 paise = 0;
    if (exactPaise(amount, &paise))
        return double(paise) / 100.0;
    const double r = fromFixed(toFixed(roundDecimal(toDecimal(amount), 2, Half::AwayFromZero), -1));
    return r == 0.0 ? 0.0 : r;  // no negative zero
}

qint64 toPaise(double amount) {
    if (std::fabs(amount) < kStoredAmountLimit)
        return storedPaise(amount);
    const double p = roundToPaise(amount) * 100.0;
    // 2^63 is exactly representable; anything at or beyond it is held at the end of the range.
    constexpr double limit = 9223372036854775808.0;
    if (p >= limit)
        return std::numeric_limits<qint64>::max();
    if (p <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(p));
}

bool isWithinAmountBound(double amount) {
    if (std::isnan(amount))
        return true;  // the paise rounding takes it as zero
    if (!(std::fabs(amount) < 1e10))
        return false;  // infinite, or far beyond: decided before any rounding
    const qint64 paise = toPaise(amount);
    return paise <= kMaxAmountPaise && paise >= -kMaxAmountPaise;
}

QString amountBoundText() {
    return QStringLiteral("The largest amount allowed is %1.").arg(FormatIndianAmount(double(kMaxAmountPaise) / 100.0));
}

QString format00(double value) { return formatFixed(roundToPaise(value), 2); }

QString format00Third(double value) {
    QString text = formatFixed(value, 3);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    // An amount that is whole paise already (a fine of a whole rate for its days, mostly) is its
    // own rounding at two decimals, as the decimal path comes out for it (see exactPaise).
    qint64 paise = 0;
    if (decimals == 2 && exactPaise(value, &paise))
        return double(paise) / 100.0;
    return fromFixed(toFixed(roundDecimal(toDecimal(value), decimals, Half::AwayFromZero), -1));
}

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    return fromFixed(toFixed(roundDecimal(toDecimal(value), decimals, Half::ToEven), -1));
}

namespace {
// Cuts the 15-digit form at the given decimals; away from zero when `away` and anything was cut.
double cutDecimal(double value, int decimals, bool away) {
    if (!std::isfinite(value))
        return value;
    Decimal d = toDecimal(value);
    if (d.isZero())
        return 0.0;
    const int keep = d.exp + decimals;
    bool cut = false;
    if (keep < int(d.digits.size())) {
        cut = true;
        d.digits.resize(size_t(std::max(keep, 0)));
    }
    double r = d.digits.empty() ? 0.0 : fromFixed(toFixed(d, -1));
    if (away && cut) {
        const double step = std::pow(10.0, -decimals);
        r = value < 0 ? r - step : r + step;
        r = fromFixed(toFixed(roundDecimal(toDecimal(r), decimals, Half::AwayFromZero), -1));
    }
    return r == 0.0 ? 0.0 : r;
}
}  // namespace

double roundTowardZero(double value, int decimals) { return cutDecimal(value, decimals, false); }

double roundFloor(double value, int decimals) { return cutDecimal(value, decimals, value < 0); }

QString formatPaise(qint64 paise) { return paiseText(paise, false); }

QString formatIndianPaise(qint64 paise) {
    QString s = paiseText(paise, false);
    const bool neg = s.startsWith(QLatin1Char('-'));
    if (neg)
        s.remove(0, 1);
    const int dot = s.indexOf(QLatin1Char('.'));
    QString out = groupIndian(s.left(dot)) + s.mid(dot);
    return neg ? QLatin1Char('-') + out : out;
}

QString plainNumber(double value) {
    qint64 paise = 0;
    if (exactPaise(value, &paise))
        return paiseText(paise, true);
    return QString::fromStdString(toFixed(toDecimal(value), -1));
}

QString storedText(const QVariant& v) {
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return plainNumber(v.toDouble());
    return v.toString();
}

QString storedNumberText(const QVariant& v, const QString& nullText) {
    return v.isNull() ? nullText : plainNumber(v.toDouble());
}

QString cellText(const QVariantMap& row, const char* column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QStringLiteral("") : v.toString();
}

double Val(const QString& text) {
    // Blanks, tabs and line breaks are left out wherever they stand.
    std::string s;
    s.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c.unicode() > 127)
            break;  // cannot continue a number
        s.push_back(char(c.unicode()));
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num.push_back(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        num.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num.push_back(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ex.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ex.push_back(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num += ex;
    }
    // from_chars takes no "+" and no lone "." forms such as "5."; normalise them.
    bool neg = false;
    size_t start = 0;
    if (num[0] == '+' || num[0] == '-') {
        neg = num[0] == '-';
        start = 1;
    }
    std::string body = num.substr(start);
    if (body[0] == '.')
        body.insert(body.begin(), '0');
    double v = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), v);
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return neg ? -v : v;
}

std::optional<double> toNumber(const QString& text, bool allowGrouping) {
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString t = text.trimmed();
    if (allowGrouping && t.contains(QLatin1Char(','))) {
        // commas only in the whole part, in Indian or Western places, and no exponent beside them
        static const QRegularExpression grouped(QStringLiteral("^[+-]?([0-9][0-9,]*)(\\.[0-9]*)?$"));
        const auto m = grouped.match(t);
        if (!m.hasMatch() || !groupedInPlaces(m.captured(1)))
            return std::nullopt;
        t.remove(QLatin1Char(','));
    }
    if (!re.match(t).hasMatch())
        return std::nullopt;
    std::string s = t.toStdString();
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        s.erase(0, 1);
    }
    if (s[0] == '.')
        s.insert(s.begin(), '0');
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return neg ? -v : v;
}

namespace {
// What a typed text comes to under the amount rule.
struct FmtTypedAmount {
    enum Kind { Amount, NotAnAmount, BeyondBound, BelowPaisa } kind = NotAnAmount;
    double value = 0;
};

// The written form of a typed amount: its sign, the digits of its whole part (grouping commas
// taken out) and its fraction with the point ("" or ".5"). Empty digits and fraction stand for an
// empty text.
struct FmtTypedForm {
    bool ok = false;
    bool negative = false;
    QString digits;
    QString fraction;
};

FmtTypedForm fmtTypedForm(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^(-?)([0-9][0-9,]*)?(\\.[0-9]*)?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return {};
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // at least one digit, on either side of the point
    if (whole.isEmpty() && fraction.size() < 2)
        return {};
    if (!groupedInPlaces(whole))
        return {};
    QString digits = whole;
    digits.remove(QLatin1Char(','));
    return {true, !m.captured(1).isEmpty(), digits, fraction};
}

// True when the fraction ("" or ".5") has a digit other than 0 after the second decimal: a part of
// a paisa, which no stored amount holds.
bool fmtBelowPaisa(const FmtTypedForm& f) {
    const QString beyond = f.fraction.mid(3);
    return std::any_of(beyond.begin(), beyond.end(), [](QChar c) { return c != QLatin1Char('0'); });
}

// An amount (paise: money, at most two decimals that count) or a number that is no money, of any
// decimals.
FmtTypedAmount fmtReadTypedAmount(const QString& text, bool emptyIsZero, bool paise = true) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? FmtTypedAmount{FmtTypedAmount::Amount, 0.0} : FmtTypedAmount{};
    const FmtTypedForm f = fmtTypedForm(t);
    if (!f.ok)
        return {};
    if (paise && fmtBelowPaisa(f))
        return {FmtTypedAmount::BelowPaisa, 0.0};
    const QString& digits = f.digits;
    const QString& fraction = f.fraction;
    const std::optional<double> v = decimalValue(digits + fraction, f.negative);
    if (!v) {
        // Written as an amount, yet too many digits for a double: a whole part that large is as
        // much beyond the bound as any other; a fraction that small is no paisa.
        if (std::any_of(digits.begin(), digits.end(), [](QChar c) { return c != QLatin1Char('0'); }))
            return {FmtTypedAmount::BeyondBound, 0.0};
        return {FmtTypedAmount::Amount, 0.0};
    }
    if (!isWithinAmountBound(*v))
        return {FmtTypedAmount::BeyondBound, 0.0};
    return {FmtTypedAmount::Amount, *v};
}
}  // namespace

std::optional<qint64> readAmountPaise(const QString& text, bool emptyIsZero) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? std::optional<qint64>(0) : std::nullopt;
    const FmtTypedForm f = fmtTypedForm(t);
    if (!f.ok || fmtBelowPaisa(f))
        return std::nullopt;
    // Whole rupees: leading zeros dropped; more digits than the bound has is beyond it.
    qsizetype first = 0;
    while (first < f.digits.size() && f.digits.at(first) == QLatin1Char('0'))
        ++first;
    const QString whole = f.digits.mid(first);
    if (whole.size() > 12)
        return std::nullopt;
    qint64 paise = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Paise: the first two decimals (any after them are zeros).
    const QString decimals = f.fraction.mid(1);
    for (int i = 0; i < 2; ++i)
        paise += (i < decimals.size() ? decimals.at(i).digitValue() : 0) * (i == 0 ? 10 : 1);
    if (paise > kMaxAmountPaise)
        return std::nullopt;
    return f.negative ? -paise : paise;
}

std::optional<double> readAmount(const QString& text, bool emptyIsZero) {
    const FmtTypedAmount a = fmtReadTypedAmount(text, emptyIsZero);
    if (a.kind != FmtTypedAmount::Amount)
        return std::nullopt;
    return a.value;
}

std::optional<double> readTypedNumber(const QString& text, bool emptyIsZero) {
    const FmtTypedAmount a = fmtReadTypedAmount(text, emptyIsZero, false);
    if (a.kind != FmtTypedAmount::Amount)
        return std::nullopt;
    return a.value;
}

bool isAmountBeyondBound(const QString& text) {
    return fmtReadTypedAmount(text, true).kind == FmtTypedAmount::BeyondBound;
}

bool isAmountBelowPaisa(const QString& text) {
    return fmtReadTypedAmount(text, true).kind == FmtTypedAmount::BelowPaisa;
}

QString negativeAmountRefusal(const QString& field, const QString& text) {
    return QStringLiteral("%1: \"%2\" is negative. Type an amount of 0 or more.").arg(field, text.trimmed());
}

bool isRateInRange(double rate) { return std::isfinite(rate) && rate >= 0 && rate <= kMaxRatePercent; }

std::optional<double> readRate(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))  // "1.5%" is read as 1.5
        t = t.chopped(1).trimmed();
    if (t.isEmpty())
        return text.trimmed().isEmpty() ? std::optional<double>(0.0) : std::nullopt;
    const std::optional<double> r = toNumber(t);
    if (!r || !isRateInRange(*r))
        return std::nullopt;
    return *r == 0.0 ? 0.0 : *r;  // no negative zero
}

QString rateRefusal(const QString& field, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a rate. Type a number from 0 to %3 (per cent), for example 2 or 1.5.")
        .arg(field, text.trimmed(), QString::number(kMaxRatePercent));
}

QString amountRefusal(const QString& field, const QString& text) {
    if (isAmountBeyondBound(text))
        return QStringLiteral("%1: \"%2\" is too large.\n").arg(field, text.trimmed()) + amountBoundText();
    if (isAmountBelowPaisa(text))
        return QStringLiteral("%1: \"%2\" has more than two decimals.\nAn amount is rupees and paise: type at most two "
                              "decimals, for example 1400.50.")
            .arg(field, text.trimmed());
    return QStringLiteral("%1: \"%2\" is not an amount.\nType digits with at most one decimal point and a "
                          "leading minus where needed; grouping commas go in Indian or Western places "
                          "(1,50,000 or 150,000).")
        .arg(field, text.trimmed());
}

QString FormatIndianAmount(double value) {
    QString s = format00(value);
    bool neg = s.startsWith(QLatin1Char('-'));
    if (neg)
        s.remove(0, 1);
    const int dot = s.indexOf(QLatin1Char('.'));
    QString out = groupIndian(s.left(dot)) + s.mid(dot);
    return neg ? QLatin1Char('-') + out : out;
}

QString FormatIndianAmount(const QString& text) {
    auto v = toNumber(text, true);
    if (!v)
        throw NumberError(text);
    return FormatIndianAmount(*v);
}

// ---- colours ----

QColor oleColor(quint32 ole) {
    if (ole & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (ole & 0xFFu) {
        case 4: case 15: return pal.color(QPalette::Button);          // menu, button face
        case 5: return pal.color(QPalette::Base);                     // window background
        case 7: case 8: case 18: return pal.color(QPalette::Text);    // menu text, window text, button text
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 16: return pal.color(QPalette::Dark);                    // button shadow
        case 17: return pal.color(QPalette::PlaceholderText);         // grey text
        case 20: return pal.color(QPalette::Light);                   // button highlight
        case 24: return pal.color(QPalette::ToolTipBase);
        case 23: return pal.color(QPalette::ToolTipText);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(ole & 0xFFu), int((ole >> 8) & 0xFFu), int((ole >> 16) & 0xFFu));
}

quint32 toOleColor(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

}  // namespace hv
