#pragma once
// The program's own settings (what the original kept in the user's registry settings), stored in
// the program's home as "Halvane.ini", so that every home — and every test's temporary home —
// has its own. The file is readable by its owner only (mode 0600).
#include <QSettings>
#include <memory>

namespace hv {

// A settings object over the home's settings file; keys are "Group/Name".
std::unique_ptr<QSettings> openSettings();

// The value a setting takes until it is written: from the defaults file built into the program
// (resources/Settings/Defaults.ini), an invalid QVariant when it names none.
QVariant settingDefault(const QString& key);

// The setting "Group/Name" of the home's settings file, or its default.
QVariant settingValue(const QString& key);

}  // namespace hv
