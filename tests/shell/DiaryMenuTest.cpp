// The diary in the main window: the home panel behind the windows after the login, its F1, and
// the reminder, scheduler and timeline items opening their windows.
#include "app/AppEvents.h"
#include "app/WindowHost.h"
#include "diary/frmAppts.h"
#include "diary/frmCalender.h"
#include "platform/Db.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the main window through a login and checks how the diary behaves inside it. The fixture
// logs in, tells the window so and pumps events, after which the tests expect
// frmCalender::instance() to return the panel. From there they trigger openers, buttons or keys,
// pump events again and look windows up by name with findWindow.
class DiaryMenuTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        w = std::make_unique<MDIForm1>();
        w->resize(1200, 700);
        w->show();
        ASSERT_TRUE(Login(kUser, kPassword));
        w->LoggedIn();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Looked up again here because a test that closes the company has already lost the panel.
        if (frmCalender* p = frmCalender::instance())
            delete p;
        w.reset();
        // Objects waiting on deleteLater are destroyed here, since processEvents alone does not
        // deliver their deferred deletes outside a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    std::unique_ptr<MDIForm1> w;
};

TEST_F(DiaryMenuTest, HomePanelStandsBehindTheWindowsAfterTheLogin) {
    frmCalender* panel = frmCalender::instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), w->mdiArea->viewport());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), w->mdiArea->viewport()->rect());
    // It is no child window: the window bar and the windows' list do not carry it.
    EXPECT_TRUE(w->childWindows().isEmpty());
    MDIForm1::runOpener("mnuReminders");
    // One opener gives a count of exactly 1, so the panel adds nothing to it.
    EXPECT_EQ(w->childWindows().size(), 1);
    // Shown again, it is the same panel.
    MDIForm1::runOpener("frmCalender");
    EXPECT_EQ(frmCalender::instance(), panel);
}

TEST_F(DiaryMenuTest, ItemsOpenTheirWindows) {
    struct Case {
        const char* item;
        const char* window;
    };
    for (const Case& c : {Case{"mnuReminders", "frmAppts"}, Case{"mnuSchedular", "frmCalMnth"},
                          Case{"mnuTimeLine", "frmTimeline"}}) {
        QAction* a = w->item(c.item);
        ASSERT_NE(a, nullptr) << c.item;
        EXPECT_TRUE(a->isEnabled()) << c.item;
        a->trigger();
        QApplication::processEvents();
        EXPECT_NE(findWindow(c.window), nullptr) << c.item;
    }
}

TEST_F(DiaryMenuTest, ReminderWindowsListClosesItselfItsSchedulerDoesNot) {
    auto* appts = showWindow<frmAppts>("frmAppts");
    // The order matters: this click leaves appts open, so the pointer can be used for cmdList,
    // which closes the window and ends its use.
    appts->cmdScheduler->click();
    QApplication::processEvents();
    EXPECT_NE(findWindow("frmCalMnth"), nullptr);
    EXPECT_NE(findWindow("frmAppts"), nullptr);
    appts->cmdList->click();
    QApplication::processEvents();
    EXPECT_NE(findWindow("frmCalList"), nullptr);
    EXPECT_EQ(findWindow("frmAppts"), nullptr);
}

TEST_F(DiaryMenuTest, F1OnThePanelClosesTheCompanyWithoutTheLogOutTime) {
    // Connected before the key press, so the later count of 0 shows that company selection really
    // waits for the backup window.
    QSignalSpy selection(&AppEvents::instance(), &AppEvents::showCompanySelection);
    frmCalender* panel = frmCalender::instance();
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(panel, Qt::Key_F1);
    QApplication::processEvents();
    for (QMenu* m : {w->mnuAdministration, w->mnuTransaction, w->mnuDisplay, w->mnuUtilities, w->mnuHelp})
        EXPECT_FALSE(m->menuAction()->isEnabled());
    EXPECT_TRUE(w->File->menuAction()->isVisible());
    // The row of the current login must still hold NULL in LogOut after F1.
    EXPECT_TRUE(scalar(db(), "SELECT LogOut FROM Login WHERE LoginNo = ?", {login().CurrentLoginNo}).isNull());
    // The closing backup window comes first; leaving it with Esc goes on to company selection.
    QWidget* backup = findWindow("frmAutoBackup");
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(selection.count(), 0);
    // The key goes to the focused widget, as focus may sit on a control inside the backup window;
    // with no focus, the window itself gets it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : backup, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(frmCalender::instance(), nullptr);
}

TEST_F(DiaryMenuTest, CloseCompanyTakesThePanelAway) {
    ASSERT_NE(frmCalender::instance(), nullptr);
    w->CloseCompany();
    // The panel is gone only after deferred deletes have run, so they are delivered before
    // instance() is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmCalender::instance(), nullptr);
}

}  // namespace
