/*
 * Opens the account master, either filled with a stored account or ready for a new one. The two
 * functions for callers build on the other two and add the caller's tag, and for a new account a
 * preset group, once the window exists. A null window means that nothing was opened, and the tag
 * and group are then skipped.
 */
#include "masters/AccountLoader.h"

#include "app/Rights.h"
#include "app/WindowHost.h"
#include "masters/AccountService.h"
#include "masters/frmAccounts.h"
#include "platform/Format.h"
#include "platform/Msg.h"

namespace hv {

frmAccounts* LoadAccountForUpdate(const QString& mode, qint64 id, const QString& name) {
    // Opened with View to read; its save asks Modify, its delete Delete.
    auto* w = showWindow<frmAccounts>(QStringLiteral("frmAccounts"));
    if (!w)
        return nullptr;
    std::optional<StoredAccount> account;
    try {
        // The comparison counts letter case: "ledger" would be looked up by id, not by name.
        if (mode == QLatin1String("Ledger"))
            account = storedAccountByName(name);
        else
            account = storedAccountById(id);
    } catch (const std::exception& e) {
        Msg::error(e);
        // The window is already open, so it is returned even though no account was loaded. A
        // non-null result therefore does not prove that an account was found, and
        // LoadAccountForCaller sets its tag in that case too.
        return w;
    }
    if (!account) {
        Msg::box(mode == QLatin1String("Ledger") ? QStringLiteral("Account \"%1\" not found").arg(name)
                                                 : QStringLiteral("Account not found"),
                 MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        return w;
    }
    w->fillStored(*account, name.isEmpty() ? QStringLiteral("N") : QString());
    return w;
}

frmAccounts* ShowAccountForNew() {
    // View is asked first, and Add only when View is granted, so a user lacking both meets one
    // refusal.
    if (!requireRight(RightsArea::Accounts, Right::View) || !requireRight(RightsArea::Accounts, Right::Add))
        return nullptr;
    return showWindow<frmAccounts>(QStringLiteral("frmAccounts"));
}

void LoadAccountForCaller(const QString& tag, const QString& name) {
    if (frmAccounts* w = LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), name))
        w->setEntryFocus(tag);
}

bool ShowAccountForCaller(const QString& tag, const QString& group, GroupPreset how) {
    frmAccounts* w = ShowAccountForNew();
    if (!w)
        return false;
    if (!group.isEmpty()) {
        if (how == GroupPreset::Choose)
            w->chooseGroup(group);
        else
            w->typeGroup(group);
    }
    if (!tag.isEmpty())
        w->setEntryFocus(tag);
    return true;
}

}  // namespace hv
