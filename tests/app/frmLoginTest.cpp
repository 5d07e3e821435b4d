/*
 * Tests the login window on a company that is open but not logged in: a wrong password, a right
 * one, and cancelling. Each test watches the application's signals and counts the rows of the
 * Login table, where the fixture's own login is already the first.
 */
#include "AppTestUtil.h"
#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/frmLogin.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {
class LoginWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // The company is opened again, as from company selection: not logged in yet.
        OpenCompany(login().CompanyFolder);
    }
    void TearDown() override {
        // The windows are closed first, before the base fixture takes down the company they belong
        // to.
        closeAllWindows();
        CompanyTest::TearDown();
    }
};
}  // namespace

TEST_F(LoginWindowTest, WrongPasswordSaysInvalidPasswordAndStays) {
    // A QPointer turns null when its window is deleted, so the test can tell a window that stayed
    // from one that closed.
    QPointer<frmLogin> w = showWindow<frmLogin>("frmLogin");
    EXPECT_EQ(w->lblCompanyName->text(), "Test Finance");
    QSignalSpy loggedIn(&AppEvents::instance(), &AppEvents::loggedIn);
    typeInto(w->txtUserName, "ADMIN");
    typeInto(w->txtPassword, "wrong");
    w->cmdLogin->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Invalid Password");
    EXPECT_EQ(msg->records().back().title, "Login Info");
    EXPECT_EQ(loggedIn.count(), 0);
    EXPECT_FALSE(login().loggedIn);
    EXPECT_TRUE(w->txtPassword->text().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Login").toInt(), 1);  // the fixture's own login
}

TEST_F(LoginWindowTest, RightPasswordLogsInSignalsAndCloses) {
    QPointer<frmLogin> w = showWindow<frmLogin>("frmLogin");
    QSignalSpy loggedIn(&AppEvents::instance(), &AppEvents::loggedIn);
    // Name and password are typed in other letter case than "ADMIN" and "secret" would have; the
    // login must accept both.
    typeInto(w->txtUserName, "admin");
    typeInto(w->txtPassword, "SECRET");
    QTest::keyClick(w->txtPassword, Qt::Key_Return);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_TRUE(login().loggedIn);
    EXPECT_EQ(login().CurrentUserPosition, "SUPER USER");
    // The fixture's login has number 1, so this one is 2.
    EXPECT_EQ(login().CurrentLoginNo, 2);
    EXPECT_EQ(scalar(db(), "SELECT UserID FROM Login WHERE LoginNo=2").toInt(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(LoginWindowTest, CancelReturnsToCompanySelection) {
    frmLogin* w = showWindow<frmLogin>("frmLogin");
    QSignalSpy selection(&AppEvents::instance(), &AppEvents::showCompanySelection);
    QSignalSpy loggedIn(&AppEvents::instance(), &AppEvents::loggedIn);
    // Escape in a box must work as Cancel: back to company selection, with no row added to Login.
    QTest::keyClick(w->txtUserName, Qt::Key_Escape);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(loggedIn.count(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Login").toInt(), 1);
}
