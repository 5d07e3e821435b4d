#pragma once
// Opening the standard narration and loan-type windows for a box of another window (F3, or the
// box's edit button), with the caller's context tag so that closing them runs the caller's
// hand-back route (HandBack.h). The account master has its own openers in AccountLoader.h.
#include <QDate>
#include <QString>
#include <functional>

namespace hv {

struct GroupDetailsLedgerRequest;
struct GroupDetailScope;

// Opens the group details window on a group's accounts as on asOn (frmAccountsGroupDetails::showGroup),
// the focus in its list.
void ShowGroupDetailsOf(qint64 groupId, const QString& name, const QDate& asOn);
// The same for the accounts within `scope` (a balance sheet heading: what the sheet counted there).
void ShowGroupDetailsOf(qint64 groupId, const QString& name, const QDate& asOn, const GroupDetailScope& scope);
// Where the group details window sends the drill-down on a listed account
// (frmAccountsGroupDetails::setLedgerOpener); the window that shows account ledgers registers it.
void SetGroupDetailsLedgerOpener(std::function<void(const GroupDetailsLedgerRequest&)> opener);

// Opens the standard narration window; `kind`, when not empty, presets its kind (see
// frmStdNarration::setEntryKind).
void ShowNarrationsFor(const QString& tag, const QString& kind = QString());

// Opens the loan-type window for a new loan type.
void ShowLoanTypeFor(const QString& tag);
// Reopens the loan type named `name` for change (LoadLoanMasterForUpdate, mode "Voucher"); the
// tag is set when the window opened.
void LoadLoanTypeFor(const QString& tag, const QString& name);

}  // namespace hv
