#pragma once
// The calculator's expression evaluator: one text in, one value text out, nothing kept between
// calls. The expression language is the expression part of the office-script dialect the users
// know: numbers, texts in double quotes ("" for a quote inside), + - * / \ Mod ^, unary minus,
// the text join &, parentheses, the comparisons = <> < > <= >= (giving "True" or "False"), True
// and False, the dates Date (today) and Now (today and the time), and the functions Abs, Atn,
// Cos, Exp, Fix, Int, Log, Sgn, Sin, Sqr and Tan; names are not case-sensitive. A value is a
// number, a text, a date or a truth value: + joins two texts, a date plus or minus days is a
// date and a date less a date the days between them; & joins the texts of any two values.
// Evaluation is done by muparser with only these operators, constants and functions defined.
#include <QDateTime>
#include <QString>

namespace hv::calc {

struct Result {
    bool ok = false;
    QString text;            // the value as text when ok
    int errorNumber = 0;     // otherwise the error's number and description
    QString errorDescription;
};

Result Evaluate(const QString& expression);
// The same, with Date and Now read from the given moment (the clock's when it is not valid).
Result Evaluate(const QString& expression, const QDateTime& now);

// A number as the calculator shows it: up to 15 significant digits, E notation for very large
// or very small numbers ("1E+15", "1E-05"), the full stop as decimal separator.
QString NumberText(double value);

}  // namespace hv::calc
