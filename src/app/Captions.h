#pragma once
// Captions of the buttons that windows switch between as a record is loaded or cleared. No
// button takes an access key of the main window's menu bar (C, A, T, D, U, H: "&Company",
// "M&asters", "En&tries", "&Display", "&Utilities", "&Help"), which answer in every window: a
// caption that would takes another letter of its own, as the captions do where two keys met
// ("De&lete", "C&lose"), or none.
#include <QString>

namespace hv {
inline const QString kNewCaption = QStringLiteral("&New");
inline const QString kSaveCaption = QStringLiteral("&Save");
inline const QString kUpdateCaption = QStringLiteral("Updat&e");

// A delete question that names the record it acts on: the question, then the record's name on a
// line of its own.
inline QString namingRecord(const QString& question, const QString& name) {
    return question + QLatin1Char('\n') + name;
}
}  // namespace hv
