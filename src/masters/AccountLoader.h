#pragma once
// Reopening a stored account in the account master for change or delete. The caller names it:
//   mode "AddressBook" (or any mode but "Ledger") and id (the AccountID);
//   mode "Ledger" and name: by name, letter case ignored (the newest of several of that name).
// The account master is opened when it is not open; the account found fills it in "&Update" mode
// with its own attachments and draw memberships. An account that is not found is reported and
// the window stays as it was. Both need the logged-in user's View right of "Accounts Master":
// without it the refusal is shown, the window is not opened and nullptr is returned. With View
// and without Modify the account opens to read: its save is refused.
#include <QString>

namespace hv {

class frmAccounts;

frmAccounts* LoadAccountForUpdate(const QString& mode, qint64 id, const QString& name);

// Opens the account master for a new account (the F3 key and the new-account buttons of other
// windows). Needs the View and the Add right of "Accounts Master": without either the refusal is
// shown, nothing is opened and nullptr is returned.
frmAccounts* ShowAccountForNew();

// LoadAccountForUpdate by name (mode "Ledger") for a caller: `tag` names the caller's context tag
// in the window then (frmAccounts::setEntryFocus).
void LoadAccountForCaller(const QString& tag, const QString& name);

// How a caller's group goes into the new account (see frmAccounts::chooseGroup and typeGroup).
enum class GroupPreset { Choose, TypeOnly };

// ShowAccountForNew for a box of another window (pick-or-create): `tag`, when not empty, names the
// caller's hand-back route (HandBack.h); `group`, when not empty, is preset as `how` says. False
// when the right is refused and nothing opened.
bool ShowAccountForCaller(const QString& tag, const QString& group = QString(), GroupPreset how = GroupPreset::Choose);

}  // namespace hv
