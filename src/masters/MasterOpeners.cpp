/*
 * Opens master windows on behalf of other windows, so that callers need only the light header and
 * not the window classes. Each function shows or loads the window first and then passes it the
 * group, kind or tag to work with. The loan-type openers pass the tag on only when they got a
 * window back.
 */
#include "masters/MasterOpeners.h"

#include "app/WindowHost.h"
#include "masters/frmAccountsGroupDetails.h"
#include "masters/frmLoanMaster.h"
#include "masters/frmStdNarration.h"

namespace hv {

void ShowGroupDetailsOf(qint64 groupId, const QString& name, const QDate& asOn) {
    ShowGroupDetailsOf(groupId, name, asOn, GroupDetailScope{});
}

void ShowGroupDetailsOf(qint64 groupId, const QString& name, const QDate& asOn, const GroupDetailScope& scope) {
    showWindow<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"))
        ->showGroupFocused(groupId, name, asOn, scope);
}

void SetGroupDetailsLedgerOpener(std::function<void(const GroupDetailsLedgerRequest&)> opener) {
    frmAccountsGroupDetails::setLedgerOpener(std::move(opener));
}

void ShowNarrationsFor(const QString& tag, const QString& kind) {
    auto* w = showWindow<frmStdNarration>(QStringLiteral("frmStdNarration"));
    // An empty kind leaves the window's present kind alone instead of clearing it.
    if (!kind.isEmpty())
        w->setEntryKind(kind);
    w->setEntryFocus(tag);
}

void ShowLoanTypeFor(const QString& tag) {
    if (frmLoanMaster* w = showWindow<frmLoanMaster>(QStringLiteral("frmLoanMaster")))
        w->setEntryFocus(tag);
}

void LoadLoanTypeFor(const QString& tag, const QString& name) {
    // The second argument stays empty because the loan type is looked up by its name in this mode.
    if (frmLoanMaster* w = LoadLoanMasterForUpdate(QStringLiteral("Voucher"), QString(), name))
        w->setEntryFocus(tag);
}

}  // namespace hv
