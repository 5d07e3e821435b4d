#include "shell/CalcEngine.h"

#include <muParser.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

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

double truthOf(bool b) { return b ? -1.0 : 0.0; }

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

mu::value_type Add(mu::value_type a, mu::value_type b) { return inRange(a + b); }
mu::value_type Sub(mu::value_type a, mu::value_type b) { return inRange(a - b); }
mu::value_type Mul(mu::value_type a, mu::value_type b) { return inRange(a * b); }
mu::value_type Div(mu::value_type a, mu::value_type b) {
    if (b == 0)
        throw a == 0 ? kOverflow : kDivisionByZero;
    return inRange(a / b);
}
mu::value_type IntDiv(mu::value_type a, mu::value_type b) {
    const long long x = wholeOperand(a), y = wholeOperand(b);
    if (y == 0)
        throw kDivisionByZero;
    return static_cast<double>(x / y);
}
mu::value_type Mod(mu::value_type a, mu::value_type b) {
    const long long x = wholeOperand(a), y = wholeOperand(b);
    if (y == 0)
        throw kDivisionByZero;
    return static_cast<double>(x % y);
}
mu::value_type Pow(mu::value_type a, mu::value_type b) {
    if (a < 0 && b != std::floor(b))
        throw kInvalidCall;
    if (a == 0 && b < 0)
        throw kDivisionByZero;
    return inRange(std::pow(a, b));
}
mu::value_type Eq(mu::value_type a, mu::value_type b) { return truthOf(a == b); }
mu::value_type Ne(mu::value_type a, mu::value_type b) { return truthOf(a != b); }
mu::value_type Lt(mu::value_type a, mu::value_type b) { return truthOf(a < b); }
mu::value_type Gt(mu::value_type a, mu::value_type b) { return truthOf(a > b); }
mu::value_type Le(mu::value_type a, mu::value_type b) { return truthOf(a <= b); }
mu::value_type Ge(mu::value_type a, mu::value_type b) { return truthOf(a >= b); }
mu::value_type Neg(mu::value_type a) { return -a; }
mu::value_type Plus(mu::value_type a) { return a; }

mu::value_type Abs(mu::value_type a) { return std::fabs(a); }
mu::value_type Atn(mu::value_type a) { return std::atan(a); }
mu::value_type Cos(mu::value_type a) { return std::cos(a); }
mu::value_type Exp(mu::value_type a) { return inRange(std::exp(a)); }
mu::value_type Fix(mu::value_type a) { return std::trunc(a); }
mu::value_type Int(mu::value_type a) { return std::floor(a); }
mu::value_type Log(mu::value_type a) {
    if (a <= 0)
        throw kInvalidCall;
    return std::log(a);
}
mu::value_type Sgn(mu::value_type a) { return a > 0 ? 1.0 : (a < 0 ? -1.0 : 0.0); }
mu::value_type Sin(mu::value_type a) { return std::sin(a); }
mu::value_type Sqr(mu::value_type a) {
    if (a < 0)
        throw kInvalidCall;
    return std::sqrt(a);
}
mu::value_type Tan(mu::value_type a) { return std::tan(a); }

// Precedence, lowest first: comparisons, + -, Mod, \, * /, unary minus, ^.
void setUp(mu::Parser& p) {
    p.EnableBuiltInOprt(false);
    p.ClearConst();
    p.ClearFun();
    p.ClearInfixOprt();
    p.ClearPostfixOprt();
    p.DefineOprtChars("abcdefghijklmnopqrstuvwxyz+-*^/\\<>=");
    p.DefineOprt("=", Eq, 3);
    p.DefineOprt("<>", Ne, 3);
    p.DefineOprt("<", Lt, 3);
    p.DefineOprt(">", Gt, 3);
    p.DefineOprt("<=", Le, 3);
    p.DefineOprt(">=", Ge, 3);
    p.DefineOprt("+", Add, 5);
    p.DefineOprt("-", Sub, 5);
    p.DefineOprt("mod", Mod, 6);
    p.DefineOprt("\\", IntDiv, 7);
    p.DefineOprt("*", Mul, 8);
    p.DefineOprt("/", Div, 8);
    p.DefineInfixOprt("-", Neg, 9);
    p.DefineInfixOprt("+", Plus, 9);
    p.DefineOprt("^", Pow, 10);
    p.DefineConst("true", -1.0);
    p.DefineConst("false", 0.0);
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
}

// A comparison is the last operation applied (the lowest precedence) when one stands outside
// every parenthesis once the enclosing parentheses are taken off: the value is then a truth value.
bool isComparison(QString s) {
    for (;;) {
        s = s.trimmed();
        if (!s.startsWith(QLatin1Char('(')) || !s.endsWith(QLatin1Char(')')))
            break;
        int depth = 0;
        bool enclosing = true;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('('))
                ++depth;
            else if (s[i] == QLatin1Char(')') && --depth == 0 && i != s.size() - 1) {
                enclosing = false;
                break;
            }
        }
        if (!enclosing)
            break;
        s = s.mid(1, s.size() - 2);
    }
    int depth = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')))
            return true;
    }
    return false;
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

Result Evaluate(const QString& expression) {
    const QString text = expression.toLower();
    // Names, operators, numbers, blanks and parentheses only: no argument lists, conditional
    // operators or anything else the engine could otherwise read.
    for (QChar c : text) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                             QStringLiteral(" \t.+-*/\\^()=<>").contains(c);
        if (!allowed)
            return failure(1002, QStringLiteral("Syntax error"));
    }
    if (text.trimmed().isEmpty())
        return failure(1002, QStringLiteral("Syntax error"));
    try {
        mu::Parser p;
        setUp(p);
        p.SetExpr(text.toStdString());
        const double v = p.Eval();
        if (p.GetNumResults() != 1)
            return failure(1002, QStringLiteral("Syntax error"));
        if (std::isnan(v))
            return failure(kInvalidCall.number, QString::fromLatin1(kInvalidCall.description));
        if (std::isinf(v))
            return failure(kOverflow.number, QString::fromLatin1(kOverflow.description));
        Result r;
        r.ok = true;
        r.text = isComparison(text) ? (v != 0 ? QStringLiteral("True") : QStringLiteral("False")) : NumberText(v);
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
