// The users window: list and search, new, change and delete, rights of the logged-in position.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "shell/UsersService.h"
#include "shell/frmUsers.h"
#include "app/TypedListModel.h"
#include "app/frmLogin.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the users window and checks its list, its captions and button states, the Users table and
// the recorded messages. Users are mostly put in through users::Save before the window opens, so
// that its list contains them; load then picks one by a double click. One button, cmdAdd, serves
// as New, Save or Update depending on the state of the form, so its caption tells which step comes
// next. What the window offers depends on who is logged in: the tests start as the SUPER USER, and
// one that logs in as someone else has to log back in before it goes on with full rights.
class UsersWindowTest : public CompanyTest {
protected:
    // A read-only line edit ignores key events, so the password box of a loaded user has to be
    // unlocked through lblShow before this can fill it.
    static void type(QLineEdit* e, const QString& text) {
        e->clear();
        QTest::keyClicks(e, text);
    }
    static void load(frmUsers& w, const QString& name) {
        // The name is in column 2 here; column 1 holds the running number.
        for (int i = 0; i < w.LV1Rows->rowCount(); ++i)
            if (w.LV1Rows->cellText(i, 2) == name) {
                Q_EMIT w.LV1->doubleClicked(w.LV1Rows->index(i, 2));
                return;
            }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }
    // Returns the names in the order of the rows, so comparing them checks the sorting as well as
    // the selection.
    static QStringList listed(const frmUsers& w) {
        QStringList names;
        for (int i = 0; i < w.LV1Rows->rowCount(); ++i)
            names << w.LV1Rows->cellText(i, 2);
        return names;
    }
};

TEST_F(UsersWindowTest, SearchListsNamesBeginningWithTheTextIgnoringCase) {
    for (const char* n : {"Ram", "RAVI", "Sunil", "r_x"})
        users::Save(0, QString::fromUtf8(n), "Clerk", "pw");
    frmUsers w;
    // Sorting ignores letter case by comparing small letters: "_" comes before "a", which puts r_x
    // ahead of Ram. Compared as capitals it would come after RAVI, because "_" follows "A".
    EXPECT_EQ(listed(w), (QStringList{"ADMIN", "r_x", "Ram", "RAVI", "Sunil"}));
    EXPECT_EQ(w.lblCount->text(), "#Count : 5");
    EXPECT_EQ(w.LV1Rows->cellText(4, 1), "5");  // running number
    struct Case {
        const char* search;
        QStringList names;
    };
    // The search text is taken literally and only at the start of a name. "_" and "%" are
    // wildcards in SQL LIKE, where "r_" would also find Ram and RAVI and "%" would find everyone.
    // "x" finds nothing although r_x contains it.
    const Case cases[] = {{"ra", {"Ram", "RAVI"}}, {"S", {"Sunil"}}, {"r_", {"r_x"}}, {"%", {}}, {"x", {}}};
    for (const Case& c : cases) {
        type(w.txtSearch, QString::fromUtf8(c.search));
        EXPECT_EQ(listed(w), c.names) << c.search;
        EXPECT_EQ(w.lblCount->text(), QStringLiteral("#Count : %1").arg(c.names.size()));
    }
}

TEST_F(UsersWindowTest, NewUserWithPositionIsSavedHashedAndLogsIn) {
    frmUsers w;
    EXPECT_FALSE(w.fraUser->isEnabled());
    QStringList positions = users::Positions();
    // Removed from the expected list whether or not it is there, so that the count below, size
    // plus one, holds only if the box offers it exactly once.
    positions.removeAll("SUPER USER");  // offered once, at the end, to a SUPER USER only
    ASSERT_FALSE(positions.isEmpty());
    ASSERT_EQ(w.cboPosition->count(), positions.size() + 1);
    // findText() returns the first match, so an index equal to the size also rules out an earlier
    // entry.
    EXPECT_EQ(w.cboPosition->findText("SUPER USER"), positions.size());
    EXPECT_EQ(w.cboPosition->itemText(w.cboPosition->count() - 1), "SUPER USER");
    EXPECT_EQ(w.cboPosition->currentIndex(), 0);

    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_TRUE(w.fraUser->isEnabled());
    EXPECT_EQ(w.cmdAdd->text(), "&Save");

    // The same button now saves. With nothing typed the save is refused, and the form stays in
    // entry so that the typing below still works.
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);  // nothing typed
    EXPECT_EQ(msg->texts(), QStringList{"Enter User Name"});

    type(w.txtUserName, "Meena");
    w.cboPosition->setCurrentIndex(0);
    type(w.txtPassword, "Secret9");
    msg->clear();
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"New User has been Added"});
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(w.cmdAdd->text(), "&New");
    EXPECT_TRUE(w.txtUserName->text().isEmpty());

    QVariantMap user = firstRow(db(), "SELECT * FROM Users WHERE UserName = 'Meena'");
    EXPECT_EQ(user.value("UserID").toLongLong(), 3);
    EXPECT_EQ(user.value("UserPosition").toString(), positions.first());
    // This window leaves the full name empty, unlike the rights editor, which stores the user name
    // there.
    EXPECT_TRUE(user.value("UserFullName").isNull());
    EXPECT_TRUE(user.value("Password").toString().startsWith("$argon2"));
    // Letter case is ignored because the password may be folded before it is stored, and plain
    // text in another case would be just as wrong.
    EXPECT_FALSE(user.value("Password").toString().contains("Secret9", Qt::CaseInsensitive));
    EXPECT_TRUE(Login("MEENA", "secret9"));
    EXPECT_EQ(login().CurrentUserPosition, positions.first());
}

TEST_F(UsersWindowTest, LoadedUserKeepsHisPasswordUnlessANewOneIsSet) {
    users::Save(0, "Meena", "Clerk", "old");
    frmUsers w;
    load(w, "Meena");
    EXPECT_EQ(w.txtUserName->text(), "Meena");
    EXPECT_EQ(w.cboPosition->currentText(), "Clerk");
    EXPECT_TRUE(w.txtPassword->text().isEmpty());
    EXPECT_TRUE(w.txtPassword->isReadOnly());
    EXPECT_EQ(w.cmdAdd->text(), "Updat&e");
    // isHidden() tells whether the widget itself was hidden, which also works in a window that is
    // never shown; isVisible() would be false for every widget here.
    EXPECT_FALSE(w.lblShow->isHidden());
    EXPECT_TRUE(w.cmdDelete->isEnabled());

    type(w.txtUserName, "Meena R");
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"User has been Updated"});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users").toInt(), 2);
    // A successful login replaces the current user, and Meena is only a clerk. The rest of the
    // test needs the SUPER USER's rights to unlock the password box, hence the second login.
    EXPECT_TRUE(Login("meena r", "OLD"));
    ASSERT_TRUE(Login(kUser, kPassword));  // back to the SUPER USER

    load(w, "Meena");  // the list is not reloaded after a save: the row still shows the old name
    QTest::mouseClick(w.lblShow, Qt::LeftButton);
    EXPECT_FALSE(w.txtPassword->isReadOnly());
    type(w.txtPassword, "new");
    EXPECT_EQ(w.txtPassword->text(), "new");
    // Unlocking and typing a password must not turn the form into a new entry: the next click
    // still has to update the loaded user.
    EXPECT_EQ(w.cmdAdd->text(), "Updat&e");
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    msg->clear();
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"User has been Updated"});
    msg->clear();
    EXPECT_FALSE(Login("Meena R", "old"));
    EXPECT_TRUE(Login("Meena R", "NEW"));
}

// A user deleted in another window while loaded here is added again under his key (with a
// password), and told as added.
TEST_F(UsersWindowTest, AUserDeletedElsewhereIsAddedAgainAndToldSo) {
    const qint64 id = users::Save(0, "Meena", "Clerk", "old");
    frmUsers w;
    load(w, "Meena");
    ASSERT_EQ(w.cmdAdd->text(), "Updat&e");
    // Deleted behind the window's back, so the form keeps the key it loaded and still offers an
    // update.
    users::Delete(id);
    QTest::mouseClick(w.lblShow, Qt::LeftButton);
    type(w.txtPassword, "new");
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"New User has been Added"});
    EXPECT_EQ(scalar(db(), "SELECT UserName FROM Users WHERE UserID = ?", {id}).toString(), "Meena");
}

TEST_F(UsersWindowTest, LastSuperUserKeepsHisPositionAndCannotBeDeleted) {
    frmUsers w;
    load(w, "ADMIN");
    EXPECT_EQ(w.cboPosition->currentText(), "SUPER USER");
    // SUPER USER is the last entry of the box, so index 0 is an ordinary position and the save
    // would demote him.
    w.cboPosition->setCurrentIndex(0);
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("SUPER USER"));
    EXPECT_EQ(scalar(db(), "SELECT UserPosition FROM Users WHERE UserID = 2").toString(), "SUPER USER");

    msg->clear();
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    // The question comes first and names the user; the refusal follows only after it has been
    // answered.
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text, "Are You Sure To Delete User\nADMIN");
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Question);
    EXPECT_TRUE(msg->lastText().contains("SUPER USER"));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = 2").toInt(), 1);
}

TEST_F(UsersWindowTest, DeleteActsOnlyOnTheUserShownAndNamesHim) {
    const qint64 id = users::Save(0, "Meena", "Clerk", "pw");
    frmUsers w;
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    load(w, "Meena");
    ASSERT_TRUE(w.cmdDelete->isEnabled());
    msg->answer(MsgResult::No);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"Are You Sure To Delete User\nMeena"});

    // The update empties the form: Delete waits for the next user loaded.
    msg->clear();
    // The No above left Meena loaded, so this click updates her without another load. The password
    // box is empty, which keeps the stored password.
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"User has been Updated"});
    EXPECT_TRUE(w.txtUserName->text().isEmpty());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    msg->clear();
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(msg->texts().isEmpty());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {id}).toInt(), 1);
}

TEST_F(UsersWindowTest, DeleteRemovesOnlyTheUsersRow) {
    const qint64 id = users::Save(0, "Meena", "Clerk", "pw");
    // In this window rights belong to a position and are shared by the users who hold it, so
    // deleting Meena must leave the Clerk row in place.
    insertRow(db(), "UserProfile", {{"PositionID", 1}, {"Position1", "Clerk"}, {"Entry", "User"}, {"Add1", "Y"}});
    frmUsers w;
    EXPECT_FALSE(w.cmdDelete->isEnabled());  // nothing loaded
    load(w, "Meena");
    msg->answer(MsgResult::No);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {id}).toInt(), 1);

    msg->clear();
    // No second load is needed: answering No keeps the user in the form and Delete enabled.
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), (QStringList{"Are You Sure To Delete User\nMeena", "User Delete"}));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Users WHERE UserID = ?", {id}).toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM UserProfile").toInt(), 1);
    EXPECT_EQ(listed(w), QStringList{"ADMIN"});
    EXPECT_EQ(w.cmdAdd->text(), "&New");
    EXPECT_FALSE(w.cmdDelete->isEnabled());
}

TEST_F(UsersWindowTest, ButtonsFollowTheUserRightsOfTheLoggedInPosition) {
    users::Save(0, "Meena", "Clerk", "pw");
    users::Save(0, "Raju", "Clerk", "pw");
    struct Case {
        const char* add;
        const char* modify;
        const char* del;
        bool newVisible;
        bool updateVisible;
        bool deleteVisible;
    };
    // New and Delete follow their own columns, Add1 and Delete1. The Update button is expected
    // hidden in both cases, even with Modify1 at "Y".
    const Case cases[] = {{"Y", "Y", "Y", true, false, true}, {"N", "N", "N", false, false, false}};
    for (const Case& c : cases) {
        exec(db(), "DELETE FROM UserProfile");
        // The position is written "clerk" here and "Clerk" in Users, so the rights have to be
        // matched without regard to letter case. The row goes in before the login, and the login
        // comes before the window, so that the window opens under the rights being tested.
        insertRow(db(), "UserProfile",
                  {{"PositionID", 1}, {"Position1", "clerk"}, {"Entry", "User"}, {"Add1", c.add}, {"Modify1", c.modify},
                   {"Delete1", c.del}});
        ASSERT_TRUE(Login("Meena", "pw"));
        frmUsers w;
        EXPECT_EQ(!w.cmdAdd->isHidden(), c.newVisible) << c.add;
        // Hidden even with every right at "Y": unlocking the password of a loaded user is left to
        // a SUPER USER.
        EXPECT_TRUE(w.lblShow->isHidden());
        EXPECT_EQ(w.cboPosition->findText("SUPER USER"), -1);
        load(w, "Raju");
        EXPECT_EQ(!w.cmdAdd->isHidden(), c.updateVisible);  // a non-super user loses the button after a load
        EXPECT_EQ(!w.cmdDelete->isHidden(), c.deleteVisible);
        // Comparing through QLatin1String compares the characters; two plain char pointers would
        // be compared by address.
        if (c.modify == QLatin1String("Y")) {
            EXPECT_EQ(w.cmdAdd->text(), "Updat&e");
        }
    }
}

}  // namespace

TEST_F(UsersWindowTest, PasswordLimitIsSaidHereAndTheLoginBoxTakesAsMuch) {
    // Built from the shared constant, while the expected message spells out 15. A change of the
    // limit therefore fails here until the message agrees with it.
    const QString longest(kPasswordMaxLength, QLatin1Char('k'));
    struct Case {
        QString password;
        bool saved;
    } cases[] = {{longest + "X", false}, {longest + "XYZ12", false}, {longest, true}};
    // The accepted password comes last, because once Ravi is saved a further case with the same
    // name would be refused as a duplicate. The refused ones have 16 and 20 characters, the
    // accepted one exactly 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        frmUsers w;
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        type(w.txtUserName, "Ravi");
        type(w.txtPassword, c.password);
        EXPECT_EQ(w.txtPassword->text(), c.password);  // nothing is cut while typing
        msg->clear();
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        // The table is counted as well as the message read, so a refusal that still wrote a row
        // would be noticed.
        const int rows = scalar(db(), "SELECT count(*) FROM Users WHERE UserName='Ravi'").toInt();
        if (!c.saved) {
            EXPECT_EQ(msg->texts(), QStringList{"A password may have at most 15 characters."});
            EXPECT_EQ(rows, 0);
            EXPECT_EQ(w.txtPassword->text(), c.password);  // kept for mending
            continue;
        }
        EXPECT_EQ(msg->texts(), QStringList{"New User has been Added"});
        EXPECT_EQ(rows, 1);
    }
    // The login window takes the whole password as typed.
    frmLogin l;
    type(l.txtUserName, "Ravi");
    type(l.txtPassword, longest);
    EXPECT_EQ(l.txtPassword->text(), longest);
    msg->clear();
    // The handler is called directly because its result tells whether the login succeeded. A login
    // box that cut the text short would fail here, since the hash was made from all 15 characters.
    EXPECT_TRUE(l.cmdLogin_Click());
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(login().CurrentUserName, "Ravi");
}
