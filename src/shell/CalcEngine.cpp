#include "shell/CalcEngine.h"
#include "platform/Clock.h"

#include "platform/Format.h"

#include <QDateTime>
#include <muParser.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace hv::calc {

namespace {

// An error raised while the expression is evaluated.
struct CalcError {
    int number;
    const char* description;
};

constexpr CalcError kDivisionByZero{11, "Division by zero"};
constexpr CalcError kOverflow{6, "Overflow"};
constexpr CalcError kInvalidCall{5, "Invalid procedure call or argument"};
constexpr CalcError kTypeMismatch{13, "Type mismatch"};

// ---- values ----
// The engine computes with doubles only. Texts, dates and truth values travel through it as
// quiet NaNs whose low 32 bits index this evaluation's table of such values; a plain double is a
// number. The operators and functions below take every operand apart again, so the engine itself
// never does arithmetic on them.

struct CalcValue {
    enum Kind { Number, Text, Date, Truth } kind = Number;
    double number = 0;  // the number, the date's serial (days since 30-12-1899) or -1 / 0
    QString text;
};

thread_local std::vector<CalcValue>* calcValues = nullptr;

constexpr std::uint64_t kCalcBoxTag = 0x7FFAC00000000000ull;
constexpr std::uint64_t kCalcBoxMask = 0xFFFFFFFF00000000ull;

mu::value_type calcBox(CalcValue v) {
    if (v.kind == CalcValue::Number)
        return v.number;
    calcValues->push_back(std::move(v));
    const std::uint64_t bits = kCalcBoxTag | std::uint64_t(calcValues->size() - 1);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

CalcValue calcUnbox(mu::value_type d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    if ((bits & kCalcBoxMask) == kCalcBoxTag && calcValues) {
        const std::size_t i = bits & 0xFFFFFFFFull;
        if (i < calcValues->size())
            return (*calcValues)[i];
    }
    CalcValue v;
    v.number = d;
    return v;
}

mu::value_type calcTruth(bool b) {
    CalcValue v;
    v.kind = CalcValue::Truth;
    v.number = b ? -1.0 : 0.0;
    return calcBox(v);
}

// Dates run from 1 January 100 to 31 December 9999, as serials of days since 30 December 1899
// with the time of day as the fraction.
constexpr double kCalcFirstDate = -657434.0;
constexpr double kCalcLastDate = 2958465.999988426;
const QDate kCalcDateZero(1899, 12, 30);

mu::value_type calcDate(double serial) {
    if (!std::isfinite(serial) || serial < kCalcFirstDate || serial >= kCalcLastDate + 1)
        throw kOverflow;
    CalcValue v;
    v.kind = CalcValue::Date;
    v.number = serial;
    return calcBox(v);
}

double calcSerial(const QDateTime& t) {
    return double(kCalcDateZero.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// The date's text: "dd-MMM-yy", then the time "hh:mm:ss AM/PM" when there is one; a time on
// 30-12-1899 (day 0: a time without a day) shows only the time.
QString calcDateText(double serial) {
    const double day = std::trunc(serial);
    const qint64 seconds = std::llround(std::fabs(serial - day) * 86400.0);
    QDate date = kCalcDateZero.addDays(qint64(day));
    if (seconds >= 86400)
        date = date.addDays(serial < 0 ? -1 : 1);
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    if (day == 0 && seconds < 86400)
        return formatTime12(time);
    if (seconds % 86400 == 0)
        return formatDateShort(date);
    return formatDateShort(date) + QLatin1Char(' ') + formatTime12(time);
}

QString calcText(const CalcValue& v) {
    switch (v.kind) {
    case CalcValue::Text: return v.text;
    case CalcValue::Truth: return v.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case CalcValue::Date: return calcDateText(v.number);
    case CalcValue::Number: break;
    }
    return NumberText(v.number);
}

// A number out of any value: a text must read as one, else the types do not match.
double calcNumber(const CalcValue& v) {
    if (v.kind != CalcValue::Text)
        return v.number;
    bool ok = false;
    const double d = v.text.trimmed().toDouble(&ok);
    if (!ok)
        throw kTypeMismatch;
    return d;
}

double calcNumber(mu::value_type d) { return calcNumber(calcUnbox(d)); }

// Operands of Mod and \ are rounded to whole numbers (halves to the even neighbour) first.
long long wholeOperand(double v) {
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0)
        throw kOverflow;
    return static_cast<long long>(r);
}

// A value beyond the range of a double is an overflow, wherever in the expression it arises.
mu::value_type inRange(mu::value_type v) {
    if (std::isinf(v))
        throw kOverflow;
    return v;
}

// Numbers are read by the engine; one too large for a double (1e309) is an overflow, not an
// unknown name. Returns 0 (not taken) for every other text, which the engine then reads.
int overflowingNumber(const char* text, int*, mu::value_type*) {
    auto digit = [](const char* c) { return std::isdigit(static_cast<unsigned char>(*c)) != 0; };
    const char* p = text;
    while (digit(p))
        ++p;
    if (*p == '.')
        for (++p; digit(p);)
            ++p;
    if (!digit(text) && !(text[0] == '.' && digit(text + 1)))
        return 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (digit(e)) {
            while (digit(e))
                ++e;
            p = e;
        }
    }
    if (std::isinf(std::strtod(std::string(text, p).c_str(), nullptr)))
        throw kOverflow;
    return 0;
}

// A text in double quotes, a doubled quote standing for one quote. The expression reaches the
// engine as UTF-8, which is taken back here unchanged.
int calcQuotedText(const char* text, int* pos, mu::value_type* value) {
    if (text[0] != '"')
        return 0;
    std::string out;
    const char* p = text + 1;
    for (;; ++p) {
        if (*p == 0)
            return 0;  // unterminated: refused before the engine sees it
        if (*p == '"') {
            if (p[1] != '"')
                break;
            ++p;
        }
        out.push_back(*p);
    }
    CalcValue v;
    v.kind = CalcValue::Text;
    v.text = QString::fromStdString(out);
    *value = calcBox(v);
    *pos += int(p + 1 - text);
    return 1;
}

// The moment this evaluation reads for Date and Now.
thread_local QDateTime calcNow;

// Date (today, no time) and Now (today and the time), each also written with empty parentheses.
int calcDateFunction(const char* text, int* pos, mu::value_type* value) {
    auto word = [text](const char* name) {
        const std::size_t n = std::strlen(name);
        if (std::strncmp(text, name, n) != 0)
            return std::size_t(0);
        const unsigned char next = static_cast<unsigned char>(text[n]);
        return std::isalnum(next) || next == '_' ? std::size_t(0) : n;
    };
    std::size_t n = word("date");
    const bool withTime = n == 0;
    if (withTime)
        n = word("now");
    if (n == 0)
        return 0;
    std::size_t end = n;
    std::size_t k = n;
    while (text[k] == ' ' || text[k] == '\t')
        ++k;
    if (text[k] == '(') {
        std::size_t c = k + 1;
        while (text[c] == ' ' || text[c] == '\t')
            ++c;
        if (text[c] == ')')
            end = c + 1;
    }
    const QDateTime now = calcNow.isValid() ? calcNow : clockNow();
    *value = calcDate(withTime ? calcSerial(now) : double(kCalcDateZero.daysTo(now.date())));
    *pos += int(end);
    return 1;
}

// + joins two texts; a date with a number (or another date) gives a date; otherwise numbers.
mu::value_type Add(mu::value_type a, mu::value_type b) {
    const CalcValue x = calcUnbox(a), y = calcUnbox(b);
    if (x.kind == CalcValue::Text && y.kind == CalcValue::Text) {
        CalcValue v;
        v.kind = CalcValue::Text;
        v.text = x.text + y.text;
        return calcBox(v);
    }
    const double sum = inRange(calcNumber(x) + calcNumber(y));
    if (x.kind == CalcValue::Date || y.kind == CalcValue::Date)
        return calcDate(sum);
    return sum;
}
// A date less a date is the number of days between them; a date less a number is a date.
mu::value_type Sub(mu::value_type a, mu::value_type b) {
    const CalcValue x = calcUnbox(a), y = calcUnbox(b);
    const double diff = inRange(calcNumber(x) - calcNumber(y));
    if ((x.kind == CalcValue::Date) != (y.kind == CalcValue::Date))
        return calcDate(diff);
    return diff;
}
mu::value_type Mul(mu::value_type a, mu::value_type b) { return inRange(calcNumber(a) * calcNumber(b)); }
mu::value_type Div(mu::value_type a, mu::value_type b) {
    const double x = calcNumber(a), y = calcNumber(b);
    if (y == 0)
        throw x == 0 ? kOverflow : kDivisionByZero;
    return inRange(x / y);
}
mu::value_type IntDiv(mu::value_type a, mu::value_type b) {
    const long long x = wholeOperand(calcNumber(a)), y = wholeOperand(calcNumber(b));
    if (y == 0)
        throw kDivisionByZero;
    return static_cast<double>(x / y);
}
mu::value_type Mod(mu::value_type a, mu::value_type b) {
    const long long x = wholeOperand(calcNumber(a)), y = wholeOperand(calcNumber(b));
    if (y == 0)
        throw kDivisionByZero;
    return static_cast<double>(x % y);
}
mu::value_type Pow(mu::value_type a, mu::value_type b) {
    const double x = calcNumber(a), y = calcNumber(b);
    if (x < 0 && y != std::floor(y))
        throw kInvalidCall;
    if (x == 0 && y < 0)
        throw kDivisionByZero;
    return inRange(std::pow(x, y));
}
// & joins the texts of any two values.
mu::value_type calcJoin(mu::value_type a, mu::value_type b) {
    CalcValue v;
    v.kind = CalcValue::Text;
    v.text = calcText(calcUnbox(a)) + calcText(calcUnbox(b));
    return calcBox(v);
}

// Comparisons: two texts compare as texts (character codes), a number (date, truth value) is
// less than any text, otherwise the numbers compare. Gives -1, 0 or 1.
int calcCompare(mu::value_type a, mu::value_type b) {
    const CalcValue x = calcUnbox(a), y = calcUnbox(b);
    const bool xText = x.kind == CalcValue::Text, yText = y.kind == CalcValue::Text;
    if (xText && yText) {
        const int c = QString::compare(x.text, y.text, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (xText != yText)
        return xText ? 1 : -1;
    return x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
}
mu::value_type Eq(mu::value_type a, mu::value_type b) { return calcTruth(calcCompare(a, b) == 0); }
mu::value_type Ne(mu::value_type a, mu::value_type b) { return calcTruth(calcCompare(a, b) != 0); }
mu::value_type Lt(mu::value_type a, mu::value_type b) { return calcTruth(calcCompare(a, b) < 0); }
mu::value_type Gt(mu::value_type a, mu::value_type b) { return calcTruth(calcCompare(a, b) > 0); }
mu::value_type Le(mu::value_type a, mu::value_type b) { return calcTruth(calcCompare(a, b) <= 0); }
mu::value_type Ge(mu::value_type a, mu::value_type b) { return calcTruth(calcCompare(a, b) >= 0); }
mu::value_type Neg(mu::value_type a) {
    const CalcValue x = calcUnbox(a);
    return x.kind == CalcValue::Date ? calcDate(-x.number) : -calcNumber(x);
}
mu::value_type Plus(mu::value_type a) {
    const CalcValue x = calcUnbox(a);
    return x.kind == CalcValue::Text ? calcNumber(x) : a;
}

mu::value_type Abs(mu::value_type a) { return std::fabs(calcNumber(a)); }
mu::value_type Atn(mu::value_type a) { return std::atan(calcNumber(a)); }
mu::value_type Cos(mu::value_type a) { return std::cos(calcNumber(a)); }
mu::value_type Exp(mu::value_type a) { return inRange(std::exp(calcNumber(a))); }
mu::value_type Fix(mu::value_type a) { return std::trunc(calcNumber(a)); }
mu::value_type Int(mu::value_type a) { return std::floor(calcNumber(a)); }
mu::value_type Log(mu::value_type a) {
    const double x = calcNumber(a);
    if (x <= 0)
        throw kInvalidCall;
    return std::log(x);
}
mu::value_type Sgn(mu::value_type a) {
    const double x = calcNumber(a);
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}
mu::value_type Sin(mu::value_type a) { return std::sin(calcNumber(a)); }
mu::value_type Sqr(mu::value_type a) {
    const double x = calcNumber(a);
    if (x < 0)
        throw kInvalidCall;
    return std::sqrt(x);
}
mu::value_type Tan(mu::value_type a) { return std::tan(calcNumber(a)); }

// Precedence, lowest first: comparisons, &, + -, Mod, \, * /, unary minus, ^.
void setUp(mu::Parser& p) {
    p.EnableBuiltInOprt(false);
    p.ClearConst();
    p.ClearFun();
    p.ClearInfixOprt();
    p.ClearPostfixOprt();
    p.DefineOprtChars("abcdefghijklmnopqrstuvwxyz+-*^/\\<>=&");
    p.DefineOprt("=", Eq, 3);
    p.DefineOprt("<>", Ne, 3);
    p.DefineOprt("<", Lt, 3);
    p.DefineOprt(">", Gt, 3);
    p.DefineOprt("<=", Le, 3);
    p.DefineOprt(">=", Ge, 3);
    p.DefineOprt("&", calcJoin, 4);
    p.DefineOprt("+", Add, 5);
    p.DefineOprt("-", Sub, 5);
    p.DefineOprt("mod", Mod, 6);
    p.DefineOprt("\\", IntDiv, 7);
    p.DefineOprt("*", Mul, 8);
    p.DefineOprt("/", Div, 8);
    p.DefineInfixOprt("-", Neg, 9);
    p.DefineInfixOprt("+", Plus, 9);
    p.DefineOprt("^", Pow, 10);
    p.DefineConst("true", calcTruth(true));
    p.DefineConst("false", calcTruth(false));
    p.DefineFun("abs", Abs, false);
    p.DefineFun("atn", Atn, false);
    p.DefineFun("cos", Cos, false);
    p.DefineFun("exp", Exp, false);
    p.DefineFun("fix", Fix, false);
    p.DefineFun("int", Int, false);
    p.DefineFun("log", Log, false);
    p.DefineFun("sgn", Sgn, false);
    p.DefineFun("sin", Sin, false);
    p.DefineFun("sqr", Sqr, false);
    p.DefineFun("tan", Tan, false);
    p.AddValIdent(overflowingNumber);
    p.AddValIdent(calcQuotedText);
    p.AddValIdent(calcDateFunction);
}

Result failure(int number, const QString& description) {
    Result r;
    r.errorNumber = number;
    r.errorDescription = description;
    return r;
}

}  // namespace

QString NumberText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return QString::fromLatin1(buf);
}

Result Evaluate(const QString& expression) { return Evaluate(expression, QDateTime()); }

Result Evaluate(const QString& expression, const QDateTime& now) {
    // Names are not case-sensitive: everything outside the quoted texts is taken in lower case.
    // Outside them only names, operators, numbers, blanks and parentheses may stand: no argument
    // lists, conditional operators or anything else the engine could otherwise read.
    QString text;
    text.reserve(expression.size());
    bool quoted = false;
    for (QChar c : expression) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;  // a doubled quote inside a text closes and opens again
        if (quoted || c == QLatin1Char('"')) {
            text += c;
            continue;
        }
        c = c.toLower();
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             QStringLiteral(" \t.+-*/\\^()=<>&").contains(c);
        if (!allowed)
            return failure(1002, QStringLiteral("Syntax error"));
        text += c;
    }
    if (quoted)
        return failure(1033, QStringLiteral("Unterminated string constant"));
    if (text.trimmed().isEmpty())
        return failure(1002, QStringLiteral("Syntax error"));
    std::vector<CalcValue> values;
    calcValues = &values;
    calcNow = now;
    struct Reset {
        ~Reset() {
            calcValues = nullptr;
            calcNow = QDateTime();
        }
    } reset;
    try {
        mu::Parser p;
        setUp(p);
        p.SetExpr(text.toStdString());
        const CalcValue v = calcUnbox(p.Eval());
        if (p.GetNumResults() != 1)
            return failure(1002, QStringLiteral("Syntax error"));
        if (v.kind == CalcValue::Number && std::isnan(v.number))
            return failure(kInvalidCall.number, QString::fromLatin1(kInvalidCall.description));
        if (v.kind == CalcValue::Number && std::isinf(v.number))
            return failure(kOverflow.number, QString::fromLatin1(kOverflow.description));
        Result r;
        r.ok = true;
        r.text = calcText(v);
        return r;
    } catch (const CalcError& e) {
        return failure(e.number, QString::fromLatin1(e.description));
    } catch (const mu::Parser::exception_type& e) {
        if (e.GetCode() == mu::ecUNASSIGNABLE_TOKEN) {
            const int pos = e.GetPos();
            const int len = int(e.GetToken().size());
            const QString name = pos >= 0 && pos + len <= expression.size() ? expression.mid(pos, len)
                                                                            : QString::fromStdString(e.GetToken());
            return failure(500, QStringLiteral("Variable is undefined: '%1'").arg(name));
        }
        return failure(1002, QStringLiteral("Syntax error"));
    }
}

}  // namespace hv::calc
