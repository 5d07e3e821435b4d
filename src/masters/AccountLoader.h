#pragma once
// Reopening a stored account in the account master for change or delete. The caller sets the
// hand-over values of the login state first:
//   OpenRecordMode "AddressBook" (or any mode but "Ledger") and OpenRecordID: by AccountID;
//   OpenRecordMode "Ledger" and OpenRecordName: by name, letter case ignored.
// The account master is opened when it is not open; the account found fills it in "&Update" mode
// with its own attachments and draw memberships. An account that is not found is reported and
// the window stays as it was.
#include <QString>

namespace hv {

class frmAccounts;

frmAccounts* LoadAccountForUpdate();
// The same with the hand-over values given directly.
frmAccounts* LoadAccountForUpdate(const QString& mode, const QString& id, const QString& name);

}  // namespace hv
