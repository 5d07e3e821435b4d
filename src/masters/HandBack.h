#pragma once
// Pick-or-create hand-back. A window that lets the user create a master record from one of its
// boxes (F3, or the box's edit button) opens the master window with a context tag (the openers of
// AccountLoader.h and MasterOpeners.h), kept in the master's hidden txtEntryFocus. When the master
// closes it hands the result back through this registry: the caller's route for (master window,
// tag) refreshes the caller's list and, as the master's tag table says, puts the saved name into
// the caller's box.
//
// Caller side, once (for example in the caller's constructor):
//     HandBack::setRoute(QStringLiteral("frmAccounts"), QStringLiteral("QUICKENTRYACCOUNT"), this,
//                        [this] { LvLoadAccount(); },
//                        [this](const QString& name) { txtAccountName->setText(name); });
// then, on F3:  ShowAccountForCaller(QStringLiteral("QUICKENTRYACCOUNT"));  (AccountLoader.h)
//
// A route is skipped when its caller window has been closed meanwhile. Errors in a route are
// ignored and no focus is moved.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace hv {

// When the saved name is written into the caller's box.
enum class HandBackWrite {
    WhenSaved,  // only when something was saved (the name is not empty)
    Always,     // also when nothing was saved (the box is emptied)
    Never       // the list is refreshed, no name is written
};

class HandBack {
public:
    using Refresh = std::function<void()>;
    using SetName = std::function<void(const QString&)>;

    // Registers (or replaces) the route of one tag of one master window; `caller` guards it.
    static void setRoute(const QString& master, const QString& tag, QObject* caller, Refresh refresh,
                         SetName setName = {});
    static void clearRoute(const QString& master, const QString& tag);
    static bool hasRoute(const QString& master, const QString& tag);

    // Run by a master window when it closes: calls the route's refresher, then writes `savedName`
    // as `write` says. Returns true when a live route was found.
    static bool deliver(const QString& master, const QString& tag, const QString& savedName, HandBackWrite write);
};

}  // namespace hv
