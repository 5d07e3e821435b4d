#pragma once
// Number texts of the report layer.
// TODO: switch to the shared number rules of platform/Format.h (plain number text, "0.00",
// FormatIndianAmount) once they are there; these are the same rules.
#include <QString>

namespace hv::reportfmt {

// A number rounded half away from zero to the given decimals, no grouping ("0.00" for 2).
QString fixed(double value, int decimals);
// Lakh/crore grouping with two decimals: 1234567.5 -> "12,34,567.50".
QString indian(double value);
// Plain decimal form: at most 15 significant digits, no grouping, no trailing zeros.
QString plain(double value);

}  // namespace hv::reportfmt
