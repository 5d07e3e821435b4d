#pragma once
// Opening the case windows from the books of the cases (a book's New and its double-click)
// without the windows' headers.
#include <QString>

namespace hv {

class frmCase;
class frmOldCase;

// Opens the case window (creating it when needed) for a new case, as the case book's New does;
// nullptr when the user may not view cases (the refusal has been shown).
frmCase* ShowNewCase();
// Opens the old case window (creating it when needed), as the old case book's New does; nullptr
// when the user may not view cases.
frmOldCase* ShowOldCase();

// Opens the stored case of that key in the case window (frmCase::OpenNewCaseForUpdate): the
// window, or nullptr when the case cannot be shown (the message has then been given).
frmCase* ReopenCaseForUpdate(const QString& key);
// The same for an old case (frmOldCase::OpenOldCaseForUpdate).
frmOldCase* ReopenOldCaseForUpdate(const QString& key);

}  // namespace hv
