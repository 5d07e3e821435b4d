#pragma once
// The main window of a logged-in session on a 1366×768 screen with the side bar shown: the frame
// for tests that open the program's windows one after another through the menus.
#include "app/LoginState.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

namespace hv::test {

class MainWindowSession : public CompanyTest {
protected:
    // The main window maximised under a title bar of 30 pixels.
    static constexpr int kScreenWidth = 1366, kScreenHeight = 768, kTitleBar = 30;

    void SetUp() override {
        CompanyTest::SetUp();
        exec(db(), "UPDATE Options SET OT37 = 'N'");  // the side bar shown
        w = std::make_unique<MDIForm1>();
        w->setGeometry(0, kTitleBar, kScreenWidth, kScreenHeight - kTitleBar);
        w->show();
        ASSERT_TRUE(Login(kUser, kPassword));
        w->LoggedIn();
        QApplication::processEvents();
    }
    void TearDown() override {
        closeAll();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    void closeAll() {
        for (QMdiSubWindow* sw : w->mdiArea->subWindowList())
            if (sw->widget())
                sw->widget()->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The items of the menus that open a window in a session (company selection, creation and
    // deletion belong to the state without a company, closing the company ends the session).
    QStringList windowItems() const {
        QStringList out;
        for (QAction* a : w->findChildren<QAction*>()) {
            const QString name = a->objectName();
            if (!name.startsWith(QLatin1String("mnu")) || !MDIForm1::isWired(name) || name == "mnuSelectCompany" ||
                name == "mnuCreateCompany" || name == "mnuDeleteCompany" || name == "mnuCloseCompany")
                continue;
            out << name;
        }
        return out;
    }
    // Runs each item's opener in turn and calls check with the item's name once its windows are
    // open; every window is closed before the next item.
    void forEachMenuWindow(const std::function<void(const QString& item)>& check) {
        for (const QString& name : windowItems()) {
            MDIForm1::runOpener(name);
            QApplication::processEvents();
            check(name);
            closeAll();
        }
    }
    // The windows open in the work area.
    QList<QWidget*> openWindows() const {
        QList<QWidget*> out;
        for (QMdiSubWindow* sw : w->mdiArea->subWindowList())
            if (sw->widget() && sw->isVisible())
                out << sw->widget();
        return out;
    }

    std::unique_ptr<MDIForm1> w;
};

}  // namespace hv::test
