#pragma once
// Captions of the buttons that windows switch between as a record is loaded or cleared.
#include <QString>

namespace hv {
inline const QString kNewCaption = QStringLiteral("&New");
inline const QString kSaveCaption = QStringLiteral("&Save");
inline const QString kUpdateCaption = QStringLiteral("&Update");
}  // namespace hv
