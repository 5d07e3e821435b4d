#pragma once
// The main window of a logged-in session on a 1366×768 screen with the side bar shown: the frame
// for tests that open the program's windows one after another through the menus.
#include "app/CompanyOptions.h"
#include "app/LoginState.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <memory>

namespace hv::test {

class MainWindowSession : public CompanyTest {
protected:
    // The main window maximised under a title bar of 30 pixels.
    static constexpr int kScreenWidth = 1366, kScreenHeight = 768, kTitleBar = 30;

    void SetUp() override {
        CompanyTest::SetUp();
        exec(db(), "UPDATE Options SET OT37 = 'N', ON30 = 1");  // the side bar and the draw items shown
        refreshCompanyOptions();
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
    // Every item of every menu of the menu bar, sub-menus walked, whatever its name, but those
    // that leave the session (company selection, creation and deletion belong to the state without
    // a company, closing the company ends the session).
    QList<QAction*> menuItems() const {
        QList<QAction*> out;
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (a->isSeparator())
                    continue;
                if (a->menu()) {
                    walk(a->menu());
                    continue;
                }
                const QString name = a->objectName();
                if (name == "mnuSelectCompany" || name == "mnuCreateCompany" || name == "mnuDeleteCompany" ||
                    name == "mnuCloseCompany" || name == "mnuFileCloseCompany")
                    continue;
                out << a;
            }
        };
        for (QAction* top : w->menuBar()->actions())
            if (top->menu())
                walk(top->menu());
        return out;
    }
    QStringList windowItems() const {
        QStringList out;
        for (QAction* a : menuItems())
            out << a->objectName();
        return out;
    }
    // Triggers each item in turn, as a click on it does, and calls check with the item's name once
    // its windows are open; every window is closed before the next item. A greyed item (one with
    // no action) cannot be clicked and is passed over; MenuItemsTest says which those are.
    void forEachMenuWindow(const std::function<void(const QString& item)>& check) {
        for (QAction* a : menuItems()) {
            if (!a->isEnabled())
                continue;
            a->trigger();
            QApplication::processEvents();
            check(a->objectName());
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
