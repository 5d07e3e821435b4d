#pragma once
// Captions of the buttons that windows switch between as a record is loaded or cleared.
#include <QString>

namespace hv {
inline const QString kNewCaption = QStringLiteral("&New");
inline const QString kSaveCaption = QStringLiteral("&Save");
inline const QString kUpdateCaption = QStringLiteral("&Update");

// A delete question that names the record it acts on: the question, then the record's name on a
// line of its own.
inline QString namingRecord(const QString& question, const QString& name) {
    return question + QLatin1Char('\n') + name;
}
}  // namespace hv
