#pragma once
// The calculator's expression evaluator: one text in, one value text out, nothing kept between
// calls. The expression language is the arithmetic part of the office-script dialect the users
// know: numbers, + - * / \ Mod ^, unary minus, parentheses, the comparisons = <> < > <= >=
// (giving "True" or "False"), True and False, and the functions Abs, Atn, Cos, Exp, Fix, Int, Log,
// Sgn, Sin, Sqr and Tan; names are not case-sensitive. Evaluation is done by muparser with only
// these operators, constants and functions defined.
#include <QString>

namespace hv::calc {

struct Result {
    bool ok = false;
    QString text;            // the value as text when ok
    int errorNumber = 0;     // otherwise the error's number and description
    QString errorDescription;
};

Result Evaluate(const QString& expression);

// The value as the calculator shows it: up to 15 significant digits, E notation for very large
// or very small numbers ("1E+15", "1E-05"), the full stop as decimal separator.
QString NumberText(double value);

}  // namespace hv::calc
