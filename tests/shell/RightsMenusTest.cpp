// Menu rights saved by the rights editor reach the menus at the next login.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "shell/RightsMenus.h"
#include "shell/UsersService.h"
#include "support/Fixture.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class RightsMenusTest : public CompanyTest {
protected:
    // A rights editor save with the four menu boxes as given.
    qint64 saveUser(const QString& name, bool masters, bool entries, bool reports, bool financial) {
        QVector<RightsRow> rows;
        const bool menu[] = {masters, entries, reports, financial};
        int m = 0;
        for (const QString& e : RightsEntries()) {
            RightsRow r{e, {}, {}, {}, {}, {}};
            if (e.endsWith(" Menu") || e == "Financial Reports")
                r.View1 = menu[m++] ? "Y" : "N";
            else
                r.Add1 = r.Modify1 = r.Delete1 = r.View1 = r.Print1 = "Y";
            rows.push_back(r);
        }
        return users::SaveProfile(0, name, "pw", rows);
    }
};

struct FakeMain {
    QMainWindow w;
    QMenu* add(const char* name) {
        auto* m = w.menuBar()->addMenu(QString::fromUtf8(name));
        m->setObjectName(QString::fromUtf8(name));
        return m;
    }
    FakeMain() {
        for (const char* n : {"mnuAdministration", "mnuTransaction", "mnuUtilities", "mnuHelp"})
            add(n);
        QMenu* display = add("mnuDisplay");
        for (const char* n : {"mnuTrail", "mnuFinal_0", "mnuFinal_1", "mnuFinal_2", "mnuSubLedger"})
            display->addAction(QString::fromUtf8(n))->setObjectName(QString::fromUtf8(n));
    }
    bool visible(const char* name) {
        if (auto* m = w.findChild<QMenu*>(QString::fromUtf8(name)))
            return m->menuAction()->isVisible();
        return w.findChild<QAction*>(QString::fromUtf8(name))->isVisible();
    }
    void reset() {
        for (QMenu* m : w.findChildren<QMenu*>()) {
            m->menuAction()->setVisible(true);
            m->menuAction()->setEnabled(true);
            for (QAction* a : m->actions()) {
                a->setVisible(true);
                a->setEnabled(true);
            }
        }
    }
};

TEST_F(RightsMenusTest, EditorRowsMapOntoTheMenus) {
    saveUser("Ravi", false, true, false, false);
    ASSERT_TRUE(Login("ravi", "PW"));
    const QVector<MenuRight> rights = UserMenuRights(login().CurrentUserPosition);
    QStringList hidden, shown;
    for (const MenuRight& r : rights)
        (r.visible ? shown : hidden) << r.name;
    EXPECT_EQ(hidden, (QStringList{"mnuAdministration", "mnuDisplay", "mnuTrail", "mnuFinal_0", "mnuFinal_1", "mnuFinal_2"}));
    EXPECT_EQ(shown, QStringList{"mnuTransaction"});
}

TEST_F(RightsMenusTest, RightsHideMenusAtLoginAndTheNextUserGetsThemBack) {
    saveUser("Ravi", false, true, false, true);
    saveUser("Sunil", true, true, true, true);
    FakeMain main;

    struct Step {
        const char* user;
        bool masters, entries, display, utilities, trial;
    };
    const Step steps[] = {
        {"Ravi", false, true, false, true, true},
        {"ADMIN", true, true, true, true, true},  // SUPER USER: every right
        {"Sunil", true, true, true, true, true},
        {"Ravi", false, true, false, true, true},
    };
    for (const Step& s : steps) {
        const QString password = QString::fromUtf8(s.user) == "ADMIN" ? QString::fromUtf8(kPassword) : QStringLiteral("pw");
        ASSERT_TRUE(Login(QString::fromUtf8(s.user), password));
        main.reset();  // the main window's login defaults
        ApplyMenuRights(&main.w, login().CurrentUserPosition);
        EXPECT_EQ(main.visible("mnuAdministration"), s.masters) << s.user;
        EXPECT_EQ(main.visible("mnuTransaction"), s.entries) << s.user;
        EXPECT_EQ(main.visible("mnuDisplay"), s.display) << s.user;
        EXPECT_EQ(main.visible("mnuUtilities"), s.utilities) << s.user;
        EXPECT_EQ(main.visible("mnuTrail"), s.trial) << s.user;
        EXPECT_TRUE(main.visible("mnuSubLedger"));
    }
}

TEST_F(RightsMenusTest, StoredLoginRowsKeepTheirMeaning) {
    users::Save(0, "Meena", "Clerk", "pw");
    for (const char* e : {"Display Menu", "Master Menu", "Utilities Menu"})
        insertRow(db(), "UserProfile", {{"PositionID", 9}, {"Position1", "CLERK"}, {"Entry", e}, {"View1", "N"}});
    ASSERT_TRUE(Login("Meena", "pw"));
    FakeMain main;
    ApplyMenuRights(&main.w, login().CurrentUserPosition);
    EXPECT_FALSE(main.visible("mnuDisplay"));
    EXPECT_FALSE(main.visible("mnuAdministration"));
    EXPECT_FALSE(main.visible("mnuUtilities"));
    EXPECT_TRUE(main.visible("mnuTransaction"));
    // a position name with wildcards matches nothing else
    EXPECT_TRUE(UserMenuRights("%").isEmpty());
}

}  // namespace
