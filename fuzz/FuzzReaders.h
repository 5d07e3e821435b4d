#pragma once
// The readers of outside input, each driven by one input of raw bytes. Every function reads the
// input as its reader would meet it, checks what must hold of any answer, and returns an empty
// text when all holds, otherwise what failed. The seeded runs of the test suite and the
// libFuzzer targets (built with clang, for longer runs) call the same functions.
#include <QByteArray>
#include <QString>
#include <string>

namespace hv::fuzz {

// The amount rule of every amount box: a refused text stays refused, an accepted one is within
// the bound and reads back to itself from its "0.00" and Indian-grouped forms.
std::string amountReader(const QByteArray& data);
// The typed date box: the first bytes choose the rule, the picker's limits and its date, the rest
// is the typed text. An accepted date is a real date and the picker never holds a date outside
// its limits.
std::string typedDateReader(const QByteArray& data);
// The calculator: any text evaluates to a value or an error, the same twice over.
std::string calculator(const QByteArray& data);
// The report template reader: any text is a template or the report layer's own error.
std::string reportTemplate(const QByteArray& data);
// The workbook reader: any file is a sheet or the workbook error; every cell of a read sheet
// can be asked for. scratchPath is a file the function may overwrite.
std::string xlsxReader(const QByteArray& data, const QString& scratchPath);

// The web service's answers: any text is a record, a list, "null" or nothing, and the receipts
// of the mobile app read from a list answer are rows whose dates and amounts can be asked for.
std::string webAnswer(const QByteArray& data);

// A seeded mutation of a seed input (bytes flipped, inserted, cut, spliced, repeated), as the
// seeded runs make their inputs.
QByteArray mutate(const QByteArray& seed, quint64& state);

}  // namespace hv::fuzz
