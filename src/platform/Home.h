#pragma once
// Where the program keeps its files: the writable home ($HALVANE_HOME, default the user's
// application data folder) stands for the program folder.
#include <QString>

namespace hv::Home {
// The home folder (created when missing).
QString dir();
// A path inside the home folder.
QString path(const QString& relative);
// Used by tests to point the program at a temporary folder; an empty value returns to the default.
void setDir(const QString& dir);
// Makes path an empty file readable and writable by its owner only (an existing file is emptied
// and narrowed too), before a writer fills it: exports of the books are kept as the databases
// are. False when it cannot be created.
bool createOwnerOnly(const QString& path);
}  // namespace hv::Home
