#pragma once
// The program's own settings (what the original kept in the user's registry settings), stored in
// the program's home as "Halvane.ini", so that every home — and every test's temporary home —
// has its own.
#include <QSettings>
#include <memory>

namespace hv {

// A settings object over the home's settings file; keys are "Group/Name".
std::unique_ptr<QSettings> openSettings();

}  // namespace hv
