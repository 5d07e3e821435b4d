#include "app/Startup.h"

#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmSplash.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace hv {

bool RunStartUp() {
    if (!Db::isOpen(QString::fromUtf8(CompanyListDb))) {
        try {
            OpenSharedDatabases();
        } catch (const std::exception& e) {
            Msg::error(e);
            return false;
        }
    }
    // However the program ends (the main window's own close included), a user still logged in
    // gets his log-out time.
    static bool logOutAtQuit = false;
    if (!logOutAtQuit) {
        logOutAtQuit = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &AppEvents::instance(), [] {
            try {
                LeaveLoggedInCompany();
            } catch (const std::exception&) {
                // Nothing can be shown any more while the program ends.
            }
        });
    }
    auto* splash = new frmSplash();
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &frmSplash::finished, &AppEvents::instance(),
                     [] { Q_EMIT AppEvents::instance().showCompanySelection(); });
    splash->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
    // The release notes are asked for once the splash is on the screen.
    QTimer::singleShot(0, splash, [splash] { splash->GetReleaseDetails(); });
    return true;
}

void ShowCompanySelection() { showWindow<frmCompanyList>(QStringLiteral("frmCompanyList")); }

}  // namespace hv
