// Menu rights saved by the rights editor reach the main window's menus at the next login.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "shell/MDIForm1.h"
#include "shell/RightsMenus.h"
#include "shell/frmPosition.h"
#include "support/Fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

// Follows menu rights from the check boxes of frmPosition to the actions of MDIForm1. Both tests
// first save users through the editor. One then reads the stored rights back as MenuRight entries,
// while the other logs users in one after another and looks at the actions. Only the login test
// creates a main window, and TearDown must destroy it before the company fixture goes.
class RightsMenusTest : public CompanyTest {
protected:
    void TearDown() override {
        main.reset();
        // Deletions requested with deleteLater normally wait for the event loop; delivering them
        // by hand gets them done before the company fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    // Saves a user through the rights editor with the five "Activate these menus" boxes as given.
    void saveUser(const QString& name, bool masters, bool entries, bool reports, bool financial, bool utilities) {
        frmPosition w;
        QTest::keyClicks(w.txtUserName, name);
        QTest::keyClicks(w.txtPassword, "pw");
        w.chkMasterMenu->setChecked(masters);
        w.chkEntriesMenu->setChecked(entries);
        w.chkReportsMenu->setChecked(reports);
        w.chkFinancialReports->setChecked(financial);
        w.chkUtilitiesMenu->setChecked(utilities);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still go
        // on without the user.
        ASSERT_EQ(msg->lastText(), "New User has been Added");
    }
    // Login must succeed before LoggedIn is called, and main must already exist: it stays null
    // until a test creates it.
    void loginAs(const QString& user, const QString& password) {
        ASSERT_TRUE(Login(user, password));
        main->LoggedIn();
    }
    // A missing action records a failure and then counts as hidden, so null is not dereferenced
    // and the remaining checks still run.
    bool shown(const char* name) const {
        QAction* a = main->item(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a && a->isVisible();
    }

    std::unique_ptr<MDIForm1> main;
};

TEST_F(RightsMenusTest, EditorRowsMapOntoTheMenus) {
    saveUser("Ravi", false, true, false, false, false);
    QStringList hidden, shownNames;
    for (const MenuRight& r : UserMenuRights(UserRights::read("RAVI")))
        (r.visible ? shownNames : hidden) << r.name;
    // Comparing whole lists fixes the order of the entries as well as their names.
    EXPECT_EQ(hidden, (QStringList{"mnuUtilities", "mnuremive", "mnuAdministration", "mnuDisplay", "mnuTrail",
                                   "mnuFinal_0", "mnuFinal_1", "mnuFinal_2"}));
    EXPECT_EQ(shownNames, QStringList{"mnuTransaction"});
    saveUser("Sunil", false, false, false, false, true);
    shownNames.clear();
    for (const MenuRight& r : UserMenuRights(UserRights::read("SUNIL")))
        if (r.visible)
            shownNames << r.name;
    EXPECT_EQ(shownNames, (QStringList{"mnuUtilities", "mnuremive"}));
    EXPECT_TRUE(UserMenuRights(UserRights::read("SUPER USER")).isEmpty());
    // Exact names only: "%" takes neither Sunil's shown Utilities nor Ravi's Entries; a position
    // with no row is refused every menu.
    const QVector<MenuRight> none = UserMenuRights(UserRights::read("%"));
    // An empty list is what SUPER USER gets just above, and the loop below would pass over it
    // without a failure, so it is ruled out first.
    EXPECT_FALSE(none.isEmpty());
    for (const MenuRight& r : none)
        EXPECT_FALSE(r.visible) << r.name.toStdString();
}

TEST_F(RightsMenusTest, RightsHideMenusAtLoginAndTheNextUserGetsThemBack) {
    saveUser("Ravi", false, true, false, true, false);
    saveUser("Sunil", true, true, true, false, true);
    // One window serves all four logins: menus hidden for Ravi have to come back for ADMIN and be
    // hidden again when Ravi returns.
    main = std::make_unique<MDIForm1>();

    // The order differs from saveUser, where financial comes before utilities; here the financial
    // right is checked last, through trial and balanceSheet.
    struct Step {
        const char* user;
        bool masters, entries, display, utilities, trial, balanceSheet;
    };
    const Step steps[] = {
        {"Ravi", false, true, false, false, true, true},
        {"ADMIN", true, true, true, true, true, true},  // SUPER USER: every right
        {"Sunil", true, true, true, true, false, false},
        {"Ravi", false, true, false, false, true, true},
    };
    for (const Step& s : steps) {
        const QString user = QString::fromUtf8(s.user);
        loginAs(user, user == "ADMIN" ? QString::fromUtf8(kPassword) : QStringLiteral("pw"));
        EXPECT_EQ(shown("mnuAdministration"), s.masters) << s.user;
        EXPECT_EQ(shown("mnuTransaction"), s.entries) << s.user;
        EXPECT_EQ(shown("mnuDisplay"), s.display) << s.user;
        EXPECT_EQ(shown("mnuUtilities"), s.utilities) << s.user;
        EXPECT_EQ(shown("mnuTrail"), s.trial) << s.user;
        EXPECT_EQ(shown("mnuFinal_0"), s.balanceSheet) << s.user;
    }
}

}  // namespace
