// The rights editor: users and their rights rows, login with a saved user, refusals.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "shell/RightsMenus.h"
#include "shell/UsersService.h"
#include "shell/frmPosition.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the rights editor through its widgets and checks the outcome in the Users and UserProfile
// tables, in the recorded message boxes and at the login. Users are mostly saved through a window
// of their own, then a second window is opened so that its list holds them, one is loaded by a
// double click, and Save or Delete acts on the user loaded. The tests count on one seeded user,
// ADMIN, with key 2 and the position SUPER USER. Message boxes pile up in msg, so a test clears it
// before the step whose messages it compares.
class UsersPositionTest : public CompanyTest {
protected:
    // The lookup goes by Qt object name and by type, so renaming a widget in the form breaks the
    // tests here and not the build. EXPECT only records the miss, which puts the name sought into
    // the test output.
    template <class T>
    static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Real key events pass through the box's own input handling, which setText() would bypass. The
    // box is cleared first because keyClicks() adds to the text already there.
    static void type(QWidget& w, const char* box, const QString& text) {
        auto* e = child<QLineEdit>(w, box);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Qt drops mouse events for a disabled widget, so a click on a disabled button does nothing.
    // The Delete tests rely on this.
    static void click(QWidget& w, const char* button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }
    // Sets the state outright; a mouse click would flip whatever state the box already had.
    static void tick(QWidget& w, const char* box, bool on) { child<QCheckBox>(w, box)->setChecked(on); }

    // Double-clicks the user with that name in the window's list.
    static void load(frmPosition& w, const QString& name) {
        // Column 1 holds the user name in this list. The comparison is exact, letter case
        // included, so the seeded user has to be asked for as "ADMIN".
        auto* rows = w.lv1Rows;
        for (int i = 0; i < rows->rowCount(); ++i)
            if (rows->cellText(i, 1) == name) {
                // The signal is emitted directly, so the row needs no place on screen and the
                // window need not be shown.
                Q_EMIT w.lv1->doubleClicked(rows->index(i, 1));
                return;
            }
        // A name that is not found fails the test but does not end it; the steps after it run with
        // nothing newly loaded.
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }

    // Each user is saved from a window of its own, because ticks stay in the form after a save and
    // would pass to the next user. The success message remains in msg, so callers clear it before
    // they compare messages. The key is read back from the table by name.
    qint64 saveNew(const QString& name, const QString& password, const QStringList& ticked = {}) {
        frmPosition w;
        type(w, "txtUserName", name);
        type(w, "txtPassword", password);
        for (const QString& box : ticked)
            tick(w, box.toUtf8().constData(), true);
        click(w, "cmdSave");
        return scalar(db(), "SELECT UserID FROM Users WHERE UserName = ?", {name}).toLongLong();
    }

    QVector<QVariantMap> profile(qint64 id) {
        // rowid follows the order of insertion, which lets the tests address a rights row by its
        // index, such as 0 for LoanMaster or 13 for Utilities Menu.
        return rows(db(), "SELECT * FROM UserProfile WHERE PositionID = ? ORDER BY rowid", {id});
    }
};

TEST_F(UsersPositionTest, NewUserGetsNextKeyAndFourteenRightsRowsInOrder) {
    struct Case {
        bool emptyTable;
        qint64 expectedId;
    };
    // The new key is one above the highest in the table: 3 after the seeded key 2, and 1 when the
    // table is empty. The second round leaves the first round's rights rows under key 3 in place,
    // and profile() does not see them because it asks for key 1.
    for (Case c : {Case{false, 3}, Case{true, 1}}) {
        if (c.emptyTable)
            exec(db(), "DELETE FROM Users");
        msg->clear();
        frmPosition w;
        type(w, "txtUserName", "Ravi");
        type(w, "txtPassword", "pass1");
        tick(w, "chkLoanAdd", true);
        tick(w, "chkUserModify", true);
        tick(w, "chkEntriesMenu", true);
        tick(w, "chkAccountsView", true);
        click(w, "cmdSave");

        ASSERT_EQ(msg->texts(), QStringList{"New User has been Added"});
        EXPECT_EQ(msg->records().back().title, "");
        EXPECT_TRUE(w.txtUserID->text().isEmpty());  // nothing stays loaded
        EXPECT_TRUE(w.txtUserName->text().isEmpty());
        EXPECT_TRUE(w.txtPassword->text().isEmpty());
        EXPECT_TRUE(w.fraPositionInformation->isEnabled());
        EXPECT_TRUE(w.fraRights->isEnabled());
        EXPECT_TRUE(w.chkLoanAdd->isChecked());  // the ticks stay

        // This window has no field for a full name or a position, so the user name is stored in
        // all three columns.
        QVariantMap user = firstRow(db(), "SELECT * FROM Users WHERE UserName = 'Ravi'");
        EXPECT_EQ(user.value("UserID").toLongLong(), c.expectedId);
        EXPECT_EQ(user.value("UserFullName").toString(), "Ravi");
        EXPECT_EQ(user.value("UserPosition").toString(), "Ravi");
        // An Argon2 hash in its encoded form begins with this prefix, so the check shows that the
        // typed password itself is not what is stored.
        EXPECT_TRUE(user.value("Password").toString().startsWith("$argon2"));
        EXPECT_TRUE(user.value("Password1").isNull());

        const QVector<QVariantMap> rights = profile(c.expectedId);
        // Has to be an ASSERT: the checks below index the rows up to 13.
        ASSERT_EQ(rights.size(), 14);
        // The row order is part of what is tested: eight entry rows at 0 to 7, four menu rows at 8
        // to 11, then Accounts at 12 and Utilities Menu at 13.
        const QStringList order = {"LoanMaster",   "CaseEntry",         "User",     "Receipt",       "Payment",
                                   "Journal",      "Bank",              "Gen",      "Masters Menu",  "Entries Menu",
                                   "Reports Menu", "Financial Reports", "Accounts", "Utilities Menu"};
        for (int i = 0; i < 14; ++i) {
            const QVariantMap& r = rights[i];
            EXPECT_EQ(r.value("Entry").toString(), order[i]);
            EXPECT_EQ(r.value("PositionID").toLongLong(), c.expectedId);
            EXPECT_EQ(r.value("Position1").toString(), "Ravi");
            // Menu rows carry a View right only, so their other four columns stay null. Utilities
            // Menu is one of them but comes after Accounts, hence the separate test for 13.
            const bool menuRow = (i >= 8 && i <= 11) || i == 13;
            for (const char* col : {"Add1", "Modify1", "Delete1", "Print1"}) {
                // Accounts has no Print right. For i = 12 and "Print1" the second part makes
                // written false and null is expected, while "Add1" in the same row must be filled.
                // For i = 9, a menu row, all four columns are expected null.
                const bool written = !menuRow && !(i == 12 && QString::fromUtf8(col) == "Print1");
                EXPECT_EQ(r.value(col).isNull(), !written) << order[i].toStdString() << " " << col;
            }
            EXPECT_FALSE(r.value("View1").isNull());
        }
        // An unticked box is stored as "N" and not as null; null is kept for rights that the row
        // does not have at all.
        EXPECT_EQ(rights[0].value("Add1").toString(), "Y");
        EXPECT_EQ(rights[0].value("Modify1").toString(), "N");
        EXPECT_EQ(rights[2].value("Modify1").toString(), "Y");
        EXPECT_EQ(rights[2].value("Print1").toString(), "N");  // the hidden box
        EXPECT_EQ(rights[8].value("View1").toString(), "N");
        EXPECT_EQ(rights[9].value("View1").toString(), "Y");
        EXPECT_EQ(rights[12].value("View1").toString(), "Y");
        EXPECT_EQ(rights[13].value("View1").toString(), "N");  // the Utilities box left unticked
    }
}

// The Utilities box loads as its row was saved. A user stored without that row (saved before the
// box was offered) holds the Utilities: the box shows it ticked, and his update keeps them.
TEST_F(UsersPositionTest, TheUtilitiesBoxLoadsAsStoredAndTickedWithoutItsRow) {
    saveNew("Ravi", "a", {"chkUtilitiesMenu"});
    saveNew("Sunil", "b");
    const qint64 older = saveNew("Mohan", "c");
    // Only this one row goes, so Mohan keeps his other 13 and stands for a user saved before the
    // box existed.
    exec(db(), "DELETE FROM UserProfile WHERE PositionID = ? AND Entry = 'Utilities Menu'", {older});
    frmPosition w;
    // One window loads all four, and each expected state is the opposite of the one before. A load
    // that left the box untouched would therefore fail at the next user.
    const std::pair<const char*, bool> loads[] = {{"Ravi", true}, {"Sunil", false}, {"Mohan", true}, {"Sunil", false}};
    for (const auto& [name, ticked] : loads) {
        load(w, QString::fromUtf8(name));
        EXPECT_EQ(w.chkUtilitiesMenu->isChecked(), ticked) << name;
    }
    // The loop ended on Sunil, so Mohan has to be loaded again before the save. The save must then
    // write the row that was missing, with "Y" from the box the load had ticked.
    load(w, "Mohan");
    click(w, "cmdSave");
    EXPECT_EQ(scalar(db(), "SELECT View1 FROM UserProfile WHERE PositionID = ? AND Entry = 'Utilities Menu'", {older})
                  .toString(),
              "Y");
}

TEST_F(UsersPositionTest, EmptyNameOrPasswordOrOverlongPasswordIsRefusedAndNothingWritten) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    };
    // The name is checked before the password, so two empty boxes report the name, and a name of
    // blanks counts as empty. The last password has 16 characters, one over the limit.
    const Case cases[] = {{"", "", "Enter User Name"},
                          {"  ", "x", "Enter User Name"},
                          {"Ravi", "", "Enter Password"},
                          // typed whole, not cut, and refused with the limit the login box shares
                          {"Ravi", "sixteen-letters!", "A password may have at most 15 characters."}};
    for (const Case& c : cases) {
        msg->clear();
        frmPosition w;
        type(w, "txtUserName", QString::fromUtf8(c.name));
        type(w, "txtPassword", QString::fromUtf8(c.password));
        click(w, "cmdSave");
        EXPECT_EQ(msg->texts(), QStringList{QString::fromUtf8(c.message)});
        // The form stays open for input after a refusal, so the entry can be corrected in place.
        EXPECT_TRUE(w.fraPositionInformation->isEnabled());
    }
    // The one user is the seeded one. No rights rows may exist either, so a refusal must leave
    // nothing half written.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users").toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM UserProfile").toInt(), 0);
}

TEST_F(UsersPositionTest, SavedUserLogsInWithPasswordInOtherLetterCase) {
    saveNew("Ravi", "Pass1");
    // Letter case is ignored in the password as well as in the name. A hash cannot be compared
    // that way, so the password has to be brought to one case before it is hashed, at the save and
    // at the login alike.
    EXPECT_TRUE(Login("RAVI", "pASS1"));
    // The login reports the name as stored, "Ravi", and not as typed, "RAVI".
    EXPECT_EQ(login().CurrentUserName, "Ravi");
    EXPECT_EQ(login().CurrentUserPosition, "Ravi");
    msg->clear();
    EXPECT_FALSE(Login("ravi", ""));
    EXPECT_FALSE(Login("ravi", "pass2"));
    EXPECT_EQ(msg->texts(), (QStringList{"Invalid Password", "Invalid Password"}));
}

TEST_F(UsersPositionTest, DuplicateUserNameIsRefused) {
    saveNew("Ravi", "a");
    msg->clear();
    // The first name clashes with the seeded ADMIN and the second with the Ravi just saved. Both
    // differ from the stored name in letter case, which must not get them past the check.
    for (const char* name : {"admin", "RAVI"}) {
        msg->clear();
        frmPosition w;
        type(w, "txtUserName", QString::fromUtf8(name));
        type(w, "txtPassword", "b");
        click(w, "cmdSave");
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_TRUE(msg->lastText().contains("already exists")) << msg->lastText().toStdString();
        EXPECT_TRUE(w.fraPositionInformation->isEnabled());
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users").toInt(), 2);
}

TEST_F(UsersPositionTest, AfterASaveTheNextUserCanBeEnteredAtOnce) {
    for (bool afterUpdate : {false, true}) {
        SCOPED_TRACE(afterUpdate ? "after an update" : "after a new user");
        // Both rounds share one database, so the second starts by removing what the first saved.
        // The seeded user stays, which is why each round ends with three users.
        exec(db(), "DELETE FROM Users WHERE UserName <> ?", {QString::fromUtf8(kUser)});
        exec(db(), "DELETE FROM UserProfile");
        if (afterUpdate)
            saveNew("Ravi", "first");
        // Opened after saveNew, since the list has to contain Ravi for the round that updates him.
        frmPosition w;
        w.show();
        if (afterUpdate) {
            load(w, "Ravi");
        } else {
            type(w, "txtUserName", "Ravi");
            type(w, "txtPassword", "first");
        }
        tick(w, "chkReceiptAdd", true);
        click(w, "cmdSave");
        ASSERT_EQ(msg->lastText(), afterUpdate ? "User has been Updated" : "New User has been Added");

        // The same window, straight away: name, password and rights of a second user.
        EXPECT_EQ(w.cmdSave->text(), "&Save");
        EXPECT_TRUE(w.txtUserName->isEnabled());
        // Asking the window for its focus widget, and not the application, keeps the check
        // independent of whether the desktop has activated the window.
        EXPECT_EQ(w.focusWidget(), w.txtUserName);
        EXPECT_TRUE(w.chkPaymentAdd->isEnabled());
        type(w, "txtUserName", "Sunil");
        type(w, "txtPassword", "second");
        tick(w, "chkPaymentAdd", true);
        msg->clear();
        click(w, "cmdSave");
        EXPECT_EQ(msg->texts(), QStringList{"New User has been Added"});
        const qint64 sunil = scalar(db(), "SELECT UserID FROM Users WHERE UserName = 'Sunil'").toLongLong();
        ASSERT_GT(sunil, 0);
        const qint64 ravi = scalar(db(), "SELECT UserID FROM Users WHERE UserName = 'Ravi'").toLongLong();
        // A window that still held Ravi's key would write Sunil over Ravi. Different keys and a
        // count of three (ADMIN, Ravi, Sunil) show that the save let go of the user before.
        EXPECT_NE(sunil, ravi);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users").toInt(), 3);
        EXPECT_EQ(scalar(db(), "SELECT Add1 FROM UserProfile WHERE PositionID = ? AND Entry = 'Receipt'", {sunil}).toString(),
                  "Y");  // the ticks carried over
        EXPECT_EQ(scalar(db(), "SELECT Add1 FROM UserProfile WHERE PositionID = ? AND Entry = 'Payment'", {sunil}).toString(),
                  "Y");

        // With nothing loaded, Delete removes no one.
        msg->clear();
        click(w, "cmdDelete");
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users").toInt(), 3);
    }
}

TEST_F(UsersPositionTest, UpdateReplacesRightsRowsOfTheUserEvenAfterRename) {
    const qint64 id = saveNew("Ravi", "first", {"chkLoanAdd", "chkMasterMenu"});
    frmPosition w;  // a new opening lists the saved user
    load(w, "Ravi");
    EXPECT_EQ(w.cmdSave->text(), "Updat&e");
    EXPECT_EQ(w.txtUserID->text().toLongLong(), id);
    EXPECT_EQ(w.txtUserName->text(), "Ravi");
    EXPECT_TRUE(w.txtPassword->text().isEmpty());  // the password is never loaded back
    EXPECT_TRUE(w.chkLoanAdd->isChecked());
    EXPECT_TRUE(w.chkMasterMenu->isChecked());
    EXPECT_FALSE(w.chkLoanModify->isChecked());

    // The rename matters because the rights rows carry the name as well as the key. They have to
    // be found by key, and their Position1 has to follow the new name.
    type(w, "txtUserName", "Ravi Kumar");
    tick(w, "chkLoanAdd", false);
    msg->clear();
    click(w, "cmdSave");  // empty password: the stored one stays
    EXPECT_EQ(msg->texts(), QStringList{"User has been Updated"});
    EXPECT_EQ(w.cmdSave->text(), "&Save");

    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users").toInt(), 2);
    QVariantMap user = firstRow(db(), "SELECT * FROM Users WHERE UserID = ?", {id});
    EXPECT_EQ(user.value("UserName").toString(), "Ravi Kumar");
    EXPECT_EQ(user.value("UserPosition").toString(), "Ravi Kumar");
    const QVector<QVariantMap> rights = profile(id);
    // Still 14 and not 28: the update replaces the old rows and does not add a second set.
    ASSERT_EQ(rights.size(), 14);
    for (const QVariantMap& r : rights)
        EXPECT_EQ(r.value("Position1").toString(), "Ravi Kumar");
    EXPECT_EQ(rights[0].value("Add1").toString(), "N");
    // Logs in under the new name with the first password, which shows that the save with an empty
    // password box left the stored hash usable.
    EXPECT_TRUE(Login("ravi kumar", "FIRST"));

    // A new password replaces the old one.
    frmPosition w2;
    load(w2, "Ravi Kumar");
    type(w2, "txtPassword", "second");
    click(w2, "cmdSave");
    msg->clear();
    EXPECT_FALSE(Login("Ravi Kumar", "first"));
    EXPECT_TRUE(Login("Ravi Kumar", "Second"));
}

// A user deleted in another window while loaded here is added again under his key (with a
// password), and told as added.
TEST_F(UsersPositionTest, AUserDeletedElsewhereIsAddedAgainAndToldSo) {
    const qint64 id = saveNew("Ravi", "first");
    frmPosition w;
    load(w, "Ravi");
    ASSERT_EQ(w.cmdSave->text(), "Updat&e");
    // Called on the service and not through a window, so the open form hears nothing of it and
    // still holds the key and the Update caption.
    users::DeleteProfile(id);
    // The stored hash went with the deleted row, so the save can no longer fall back on it and a
    // password has to be typed.
    type(w, "txtPassword", "second");
    msg->clear();
    click(w, "cmdSave");
    EXPECT_EQ(msg->texts(), QStringList{"New User has been Added"});
    EXPECT_EQ(scalar(db(), "SELECT UserName FROM Users WHERE UserID = ?", {id}).toString(), "Ravi");
}

TEST_F(UsersPositionTest, LastSuperUserCannotBeDemotedOrDeleted) {
    frmPosition w;
    load(w, "ADMIN");
    // A plain save is already a demotion here: this window writes the user name as the position,
    // so ADMIN would change from "SUPER USER" to "ADMIN".
    click(w, "cmdSave");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("SUPER USER"));
    EXPECT_EQ(scalar(db(), "SELECT UserPosition FROM Users WHERE UserID = 2").toString(), "SUPER USER");
    // The refusal has to come without any rights rows left behind for the seeded user.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM UserProfile").toInt(), 0);

    msg->clear();
    click(w, "cmdDelete");  // answered Yes
    // Two boxes: the question, then the refusal. The check for the last SUPER USER comes after the
    // question has been answered.
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_TRUE(msg->lastText().contains("SUPER USER"));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = 2").toInt(), 1);

    // With a second SUPER USER the first may be changed.
    users::Save(0, "Boss", kSuperUser, "pw");
    msg->clear();
    frmPosition w2;
    load(w2, "ADMIN");
    click(w2, "cmdSave");
    EXPECT_EQ(msg->texts(), QStringList{"User has been Updated"});
    EXPECT_EQ(scalar(db(), "SELECT UserPosition FROM Users WHERE UserID = 2").toString(), "ADMIN");
    EXPECT_TRUE(Login("admin", "SECRET"));  // the password was kept
}

// A user saved here under the name "Super User" (his own position) is judged as the login judges
// him: a clerk, whose menus his rows restrict, and no SUPER USER that the company keeps, so the last
// real one can still be neither demoted nor deleted.
TEST_F(UsersPositionTest, AUserNamedSuperUserIsNoSecondSuperUser) {
    const qint64 id = saveNew("Super User", "supw");
    ASSERT_GT(id, 0);
    // The position is stored with the letter case of the name. Only "SUPER USER" in capitals
    // counts as the real one, so this user must not raise the number of super users.
    EXPECT_EQ(scalar(db(), "SELECT UserPosition FROM Users WHERE UserID = ?", {id}).toString(), "Super User");

    frmPosition w;
    load(w, "ADMIN");
    msg->clear();
    click(w, "cmdSave");
    EXPECT_EQ(msg->texts(), QStringList{"This is the last SUPER USER of the company. The company must keep one SUPER USER."});
    msg->clear();
    click(w, "cmdDelete");  // answered Yes
    EXPECT_EQ(msg->lastText(), "This is the last SUPER USER of the company. The company must keep one SUPER USER.");
    EXPECT_EQ(scalar(db(), "SELECT UserPosition FROM Users WHERE UserID = 2").toString(), "SUPER USER");

    ASSERT_TRUE(Login("super user", "supw"));
    // The login has to reach the same verdict as the editor. If one of them ignored letter case,
    // this user would either gain every menu or make the last real SUPER USER removable.
    EXPECT_FALSE(login().isSuperUser());
    EXPECT_FALSE(UserMenuRights(login().Rights).isEmpty());  // his unticked boxes hide menus
}

TEST_F(UsersPositionTest, DeleteRemovesTheUserAndHisRightsOnly) {
    const qint64 id = saveNew("Ravi", "a");
    const qint64 keep = saveNew("Sunil", "b");
    const int positions = scalar(db(), "SELECT COUNT(*) FROM Position1").toInt();
    // With an empty table the comparison after the delete would hold whatever the delete did.
    ASSERT_GT(positions, 0);

    frmPosition w;
    load(w, "Ravi");
    msg->clear();
    // The answer is set before the click because the question comes up and is answered while the
    // click is being handled.
    msg->answer(MsgResult::No);
    click(w, "cmdDelete");
    // Answering No keeps the user in the table but still ends the loaded state, so Delete is
    // disabled and a user must be loaded again before another try.
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {id}).toInt(), 1);

    frmPosition w2;
    load(w2, "Ravi");
    msg->clear();
    click(w2, "cmdDelete");
    ASSERT_EQ(msg->records().size(), 2u);
    const MsgRecord& question = msg->records()[0];
    EXPECT_EQ(question.text, "Position Name : Ravi\r\nAre you sure you want to Delete this Position?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Critical);
    EXPECT_EQ(question.title, "");
    EXPECT_EQ(msg->lastText(), "User Delete");
    EXPECT_EQ(w2.cmdSave->text(), "&Save");
    EXPECT_FALSE(w2.cmdDelete->isEnabled());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {id}).toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM UserProfile WHERE PositionID = ?", {id}).toInt(), 0);
    // Sunil's full set shows that the delete is limited to the key of the user loaded.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM UserProfile WHERE PositionID = ?", {keep}).toInt(), 14);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Position1").toInt(), positions);
    EXPECT_EQ(w2.lv1Rows->rowCount(), 2);  // ADMIN and Sunil
}

TEST_F(UsersPositionTest, DeleteActsOnlyOnTheUserShownAndNamesHim) {
    const qint64 id = saveNew("Ravi", "a");
    frmPosition w;
    EXPECT_FALSE(w.cmdDelete->isEnabled()) << "nothing loaded";
    load(w, "Ravi");
    ASSERT_TRUE(w.cmdDelete->isEnabled());

    // The update empties the name and password: Delete waits for the next user loaded.
    msg->clear();
    // Saving with nothing changed still counts as an update, and it empties the form like any
    // other save.
    click(w, "cmdSave");
    EXPECT_EQ(msg->texts(), QStringList{"User has been Updated"});
    EXPECT_TRUE(w.txtUserName->text().isEmpty());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    msg->clear();
    click(w, "cmdDelete");
    EXPECT_TRUE(msg->texts().isEmpty());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {id}).toInt(), 1);
}

TEST_F(UsersPositionTest, UpdateAndDeleteActOnTheUserLoadedNotOnTheHiddenBoxText) {
    const qint64 ravi = saveNew("Ravi", "a");
    const qint64 sunil = saveNew("Sunil", "b");
    frmPosition w;
    load(w, "Ravi");
    // The window has to keep the loaded key apart from this box. If it read the key back from the
    // text, the save below would rename Sunil.
    w.txtUserID->setText(QString::number(sunil));  // text put in the box points elsewhere
    type(w, "txtUserName", "Ravi Kumar");
    click(w, "cmdSave");
    EXPECT_EQ(scalar(db(), "SELECT UserName FROM Users WHERE UserID = ?", {ravi}).toString(), "Ravi Kumar");
    EXPECT_EQ(scalar(db(), "SELECT UserName FROM Users WHERE UserID = ?", {sunil}).toString(), "Sunil");

    load(w, "Ravi Kumar");  // the list shows the user under his new name at once
    // Set again because loading a user puts his own key into the box.
    w.txtUserID->setText(QString::number(sunil));
    msg->clear();
    click(w, "cmdDelete");
    EXPECT_EQ(msg->lastText(), "User Delete");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {ravi}).toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {sunil}).toInt(), 1);
    EXPECT_EQ(profile(sunil).size(), 14);
}

TEST_F(UsersPositionTest, ListButtonAndEscToggleTheList) {
    frmPosition w;
    // A child widget reports isVisible() only when its window is shown, so without this the checks
    // for an open list could not pass.
    w.show();
    EXPECT_FALSE(w.fraList->isVisible());
    click(w, "cmdList");
    EXPECT_TRUE(w.fraList->isVisible());
    // It lies over the frames, on a background of its own.
    EXPECT_TRUE(w.fraList->autoFillBackground());
    EXPECT_TRUE(w.fraList->geometry().intersects(w.fraRights->geometry()));
    EXPECT_GT(w.fraList->height(), w.fraRights->height());
    // Sent to the window and not to the list: Esc must close the open list alone and leave the
    // window standing.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.fraList->isVisible());
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
