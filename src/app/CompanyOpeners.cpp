/*
 * Ties the company windows to the shared state and signals when the current company changes.
 * LeaveLoggedInCompany belongs before the change and ShowLoginForOpenedCompany after it.
 */
#include "app/CompanyOpeners.h"

#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/frmCompany.h"
#include "app/frmCompanyList.h"
#include "app/frmLogin.h"

namespace hv {

void ShowCompanyDetails() { showWindow<frmCompany>(QStringLiteral("frmCompany")); }

void ReloadOpenCompanyList() {
    if (auto* list = openWindow<frmCompanyList>(QStringLiteral("frmCompanyList")))
        list->reloadAndFocusList();
}

void ShowLoginForOpenedCompany(const QString& userName) {
    Q_EMIT AppEvents::instance().companyOpened();
    if (auto* list = openWindow<frmCompanyList>(QStringLiteral("frmCompanyList")))
        list->close();
    frmLogin* w = showWindow<frmLogin>(QStringLiteral("frmLogin"));
    w->Refresh();
    if (!userName.isEmpty())
        w->presetUser(userName);
}

void LeaveLoggedInCompany() {
    if (!login().loggedIn)
        return;
    // RecordLogOut returns without writing once loggedIn is false, so the log-out must be recorded
    // before the flag is cleared.
    RecordLogOut();
    login().loggedIn = false;
    Q_EMIT AppEvents::instance().companyClosed();
}

}  // namespace hv
