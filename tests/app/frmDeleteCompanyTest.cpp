/*
 * Tests deleting a company: who may do it, which folders may be removed, and which numbers later
 * companies get. The fixture makes companies A and B and leaves B open, so A is the usual target.
 * Some tests go through the delete window, others call AskAndDeleteCompany, which reports a
 * refusal as a message, and DeleteCompany, which throws. After each attempt the row in the company
 * list and the files on disk are checked together. The last test deletes B and makes two more
 * companies, with and without the record of numbers given.
 */
#include "AppTestUtil.h"
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmCreateCompany.h"
#include "app/frmDeleteCompany.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "shell/UsersService.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// A home with two companies, Alpha Finance (A) and Beta Traders (B), each with an ADMIN whose
// password is "pw". A also has a clerk, for the refusals that depend on the user's position.
class DeleteCompanyTest : public HomeAndMsgTest {
protected:
    void SetUp() override {
        HomeAndMsgTest::SetUp();
        CompanyDetails a = sampleCompany();
        a.CompanyName = "Alpha Finance";
        CompanyDetails b = sampleCompany();
        b.CompanyName = "Beta Traders";
        idA = CreateCompany(a, "ADMIN", "pw");
        // CreateCompany leaves the new company open, so the folder has to be read before B is made
        // and takes its place.
        folderA = login().CompanyFolder;
        idB = CreateCompany(b, "ADMIN", "pw");  // B stays the open company
        folderB = login().CompanyFolder;
        // A clerk of A with every right "N".
        QSqlDatabase da = Db::open("DeleteTestA", folderA + "/Brevant12.db");
        // CompanyDb is B at this point, so A's file is written through a connection of its own.
        // The password is stored hashed, as the login compares it.
        exec(da, "INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password) VALUES (3, 'CLERK', 'CLERK', "
                 "'OPERATOR', ?)",
             {HashPassword("clerkpw")});
        exec(da, "INSERT INTO UserProfile (PositionID, Position1, Entry, Add1, Modify1, Delete1, View1, Print1) "
                 "VALUES (3, 'CLERK', 'User', 'N', 'N', 'N', 'N', 'N')");
        // Qt expects no QSqlDatabase object to hold a connection when it is removed, so the local
        // one is emptied before the close.
        da = QSqlDatabase();
        Db::close("DeleteTestA");
    }
    // Makes the row of the company named the current one of a company list.
    void select(QTreeView* lv, TypedListModel* rows, const QString& name) {
        for (int r = 0; r < rows->rowCount(); ++r)
            if (CompanyListText(rows, r, frmCompanyList::ColName) == name) {
                lv->setCurrentIndex(rows->index(r, 0));
                return;
            }
        // A name that is not in the list fails the test here; otherwise the row selected before
        // would be used unnoticed.
        FAIL() << name.toStdString();
    }
    int listRows(int id) { return scalar(CompanyListDb, "SELECT count(*) FROM Company WHERE CompanyID=?", {id}).toInt(); }
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A copy of A's company file in folder (made when missing).
    void copyCompanyA(const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // QFile::copy does not overwrite, so a folder that already has a Brevant12.db makes this
        // fail. Cases that copy to the same place must clean up in between.
        ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", folder + "/Brevant12.db"));
    }

    int idA = 0, idB = 0;
    QString folderA, folderB;
};

}  // namespace

// The same window is used twice, first answering No and then Yes, to show that a refusal at the
// question changes nothing and does not stand in the way of a later deletion.
TEST_F(DeleteCompanyTest, NoKeepsEverythingYesRemovesRowAndFolder) {
    frmDeleteCompany* w = showWindow<frmDeleteCompany>("frmDeleteCompany");
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    select(w->Lv1, w->Lv1Rows, "Alpha Finance");
    typeInto(w->txtUserName, "admin");
    typeInto(w->txtPassword, "pw");

    // The answer is set before the click, because the question is asked and answered inside
    // cmdDelete_Click.
    msg->answer(MsgResult::No);
    EXPECT_FALSE(w->cmdDelete_Click());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Are you sure you want to delete the company \"Alpha Finance\"?"));
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(listRows(idA), 1);
    EXPECT_TRUE(QFileInfo::exists(folderA + "/Brevant12.db"));
    EXPECT_TRUE(w->txtPassword->text().isEmpty());  // the password is not kept in the box

    msg->clear();
    msg->answer(MsgResult::Yes);
    // Only the password is typed again: the box was emptied by the first attempt, while the user
    // name and the selected row stay.
    typeInto(w->txtPassword, "pw");
    EXPECT_TRUE(w->cmdDelete_Click());
    // The one record is the question itself; a successful deletion adds no message of its own.
    EXPECT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(listRows(idA), 0);
    EXPECT_FALSE(QFileInfo::exists(folderA));
    EXPECT_EQ(listRows(idB), 1);
    EXPECT_TRUE(QFileInfo::exists(folderB + "/Brevant12.db"));
    EXPECT_EQ(w->Lv1Rows->rowCount(), 1);
    EXPECT_TRUE(QDir(dataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1);
}

TEST_F(DeleteCompanyTest, OnlyTheNameAndPasswordOfASuperUserOfThatCompanyDelete) {
    // B's ADMIN is a SUPER USER of B, not of A: his password there is no key to A.
    QSqlDatabase db = Db::get(CompanyDb);
    // CompanyDb is B here, so this gives B's ADMIN a password that differs from the one in A.
    // "bonly" must then be refused for A although it is right for B.
    exec(db, "UPDATE Users SET Password=? WHERE UserID=2", {HashPassword("bonly")});
    struct Case {
        const char* user;
        const char* password;
        const char* says;
    } cases[] = {
        {"", "pw", "Enter the name and password of a SUPER USER of this company."},
        {"ADMIN", "", "Enter the name and password of a SUPER USER of this company."},
        {"ADMIN", "wrong", "Invalid Password"},
        {"NOBODY", "pw", "Invalid Password"},
        {"ADMIN", "bonly", "Invalid Password"},
        {"CLERK", "clerkpw", "Only a SUPER USER of this company may delete it."},
    };
    for (const Case& c : cases) {
        msg->clear();
        // The refusal is checked at both levels: as a message here and as an exception from
        // DeleteCompany below. A caller that skips the question is thus held to the same rule.
        EXPECT_FALSE(AskAndDeleteCompany("Alpha Finance", folderA, c.user, c.password)) << c.user << "/" << c.password;
        ASSERT_EQ(msg->records().size(), 1u) << c.user;  // refused before any question
        EXPECT_EQ(msg->lastText(), c.says) << c.user << "/" << c.password;
        EXPECT_EQ(listRows(idA), 1);
        EXPECT_TRUE(QFileInfo::exists(folderA + "/Brevant12.db"));
        EXPECT_THROW(DeleteCompany(folderA, c.user, c.password), std::runtime_error) << c.user;
        EXPECT_TRUE(QFileInfo::exists(folderA + "/Brevant12.db"));
    }
    // Name in other letters and a password typed in other letters are the same user.
    msg->clear();
    EXPECT_TRUE(AskAndDeleteCompany("Alpha Finance", folderA, "Admin", "PW"));
    EXPECT_FALSE(QFileInfo::exists(folderA));
    EXPECT_EQ(listRows(idA), 0);
}

// The rights editor makes each user his own position: a user saved there as "Super User" (in any
// letter case) with Accounts Master View alone is a clerk to the login, and the deletion holds him
// to the same: his name and password delete nothing. A real SUPER USER of A then deletes it.
TEST_F(DeleteCompanyTest, AUserSavedUnderTheNameSuperUserIsAClerkAndDeletesNothing) {
    QVector<RightsRow> viewAccounts;
    for (const QString& entry : RightsEntries()) {
        // Accounts gets "Y" for View and every other entry gets "N" throughout, which is enough to
        // log in but gives no other right.
        const QString view = entry == rightsEntry(RightsArea::Accounts) ? "Y" : "N";
        viewAccounts << RightsRow{entry, "N", "N", "N", view, "N"};
    }
    // 0 stands for a user not saved yet. The id that comes back is passed in the second round, so
    // the other spelling is saved for the same user.
    qint64 id = 0;
    for (const char* name : {"Super User", "super user"}) {
        SCOPED_TRACE(name);
        // A has to be the open company while the user is saved and logs in. The round then goes
        // back to B, because an open company is refused for that reason alone and the user's
        // position would never be tested.
        ReleaseCurrentCompany();
        OpenCompany(folderA);
        ASSERT_TRUE(Login("ADMIN", "pw"));
        id = users::SaveProfile(id, name, "supw", viewAccounts);
        ASSERT_TRUE(Login(name, "supw"));
        EXPECT_FALSE(login().isSuperUser());
        EXPECT_TRUE(can(RightsArea::Accounts, Right::View));
        EXPECT_FALSE(can(RightsArea::Accounts, Right::Add));
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        OpenCompany(folderB);

        frmDeleteCompany* w = showWindow<frmDeleteCompany>("frmDeleteCompany");
        select(w->Lv1, w->Lv1Rows, "Alpha Finance");
        typeInto(w->txtUserName, name);
        typeInto(w->txtPassword, "supw");
        msg->clear();
        // Yes is ready in case the question is asked, so the deletion would go through if the
        // position were not checked. The single text expected below shows that it never came to
        // the question.
        msg->answer(MsgResult::Yes);
        EXPECT_FALSE(w->cmdDelete_Click());
        EXPECT_EQ(msg->texts(), QStringList{"Only a SUPER USER of this company may delete it."});
        EXPECT_EQ(listRows(idA), 1);
        EXPECT_TRUE(QFileInfo::exists(folderA + "/Brevant12.db"));
        EXPECT_THROW(DeleteCompany(folderA, name, "supw"), std::runtime_error);
        EXPECT_TRUE(QFileInfo::exists(folderA + "/Brevant12.db"));
        // Closed so that the next round starts with a new window and empty boxes.
        w->close();
    }
    // A's own SUPER USER deletes it.
    msg->clear();
    EXPECT_TRUE(AskAndDeleteCompany("Alpha Finance", folderA, "ADMIN", "pw"));
    EXPECT_FALSE(QFileInfo::exists(folderA));
    EXPECT_EQ(listRows(idA), 0);
}

TEST_F(DeleteCompanyTest, OnlyACompanysOwnFolderUnderTheDataPathIsDeleted) {
    const QString data = dataPath();
    const QString outside = home->path() + "/Documents";
    // make runs inside the loop, just before its case is tested, not when the table is built. The
    // cases use the same places on disk and would otherwise get in each other's way.
    struct Case {
        const char* what;
        std::function<QString()> make;  // builds the case, returns the folder to delete
        const char* says;
        QStringList kept;  // files that must survive
    };
    // All cases use a real copy of A's database, or A itself, with a valid name and password. What
    // differs is where the folder lies, what it is called and what else is in it, so the refusal
    // has to come from the folder.
    const QVector<Case> cases = {
        {"a company file copied into a folder outside the data path",
         [&] {
             copyCompanyA(outside);
             writeFile(outside + "/Statement.pdf", "%PDF-1.4");
             return outside;
         },
         "does not lie under the data path",
         {outside + "/Statement.pdf", outside + "/Brevant12.db"}},
        {"the same folder reached through \"..\"",
         [&] {
             copyCompanyA(outside);
             return data + "/../Documents";
         },
         "does not lie under the data path",
         {outside + "/Brevant12.db"}},
        {"a link under the data path to a folder outside it",
         [&] {
             copyCompanyA(outside + "/Data 1");
             QFile::link(outside + "/Data 1", data + "/Linked");
             return data + "/Linked";
         },
         "does not lie under the data path",
         {outside + "/Data 1/Brevant12.db"}},
        {"the data path itself",
         [&] {
             QFile::copy(folderA + "/Brevant12.db", data + "/Brevant12.db");
             return data;
         },
         "does not lie under the data path",
         {data + "/Brevant12.db", folderA + "/Brevant12.db"}},
        {"a folder not named after the company's id",
         [&] {
             // A is the first company of the home, so its id is 1 and the only folder name
             // accepted for it is "Data 1".
             copyCompanyA(data + "/Alpha Copy");
             return data + "/Alpha Copy";
         },
         "is not named \"Data 1\"",
         {data + "/Alpha Copy/Brevant12.db"}},
        {"a company folder holding another file",
         [&] {
             writeFile(folderA + "/Statement.pdf", "%PDF-1.4");
             return folderA;
         },
         "holds more than this company's files (Statement.pdf)",
         {folderA + "/Statement.pdf", folderA + "/Brevant12.db"}},
        {"a company folder holding another company in a subfolder",
         [&] {
             copyCompanyA(folderA + "/Old Year");
             return folderA;
         },
         "holds more than this company's files (Old Year)",
         {folderA + "/Old Year/Brevant12.db", folderA + "/Brevant12.db"}},
        {"a company folder whose database is a link",
         [&] {
             // This case has to stay last. It removes A's real folder and puts a link in place of
             // the database, and the clean-up below does not bring the original back, while other
             // cases copy from it.
             copyCompanyA(outside + "/Real");
             const QString dir = data + "/Data 1";
             QDir(folderA).removeRecursively();
             QDir().mkpath(dir);
             QFile::link(outside + "/Real/Brevant12.db", dir + "/Brevant12.db");
             return dir;
         },
         "holds more than this company's files (Brevant12.db)",
         {outside + "/Real/Brevant12.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = c.make();
        msg->clear();
        EXPECT_FALSE(AskAndDeleteCompany("Alpha Finance", folder, "ADMIN", "pw"));
        ASSERT_EQ(msg->records().size(), 1u);  // refused before any question
        EXPECT_TRUE(msg->lastText().contains(c.says)) << msg->lastText().toStdString();
        EXPECT_THROW(DeleteCompany(folder, "ADMIN", "pw"), std::runtime_error);
        // A refusal must come before anything is removed, so every file of the case is still
        // expected, those outside the data path included.
        for (const QString& f : c.kept)
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(listRows(idA), 1);
        // Back to the plain state for the next case.
        QDir(outside).removeRecursively();
        // Removes the link itself, not the folder it points to.
        QFile::remove(data + "/Linked");
        QFile::remove(data + "/Brevant12.db");
        QDir(data + "/Alpha Copy").removeRecursively();
        QFile::remove(folderA + "/Statement.pdf");
        QDir(folderA + "/Old Year").removeRecursively();
    }
}

// B is open and logged in, and the user name and password are right, so being open is the only
// reason left to refuse.
TEST_F(DeleteCompanyTest, TheOpenCompanyIsRefused) {
    ASSERT_TRUE(Login("ADMIN", "pw"));
    frmDeleteCompany* w = showWindow<frmDeleteCompany>("frmDeleteCompany");
    select(w->Lv1, w->Lv1Rows, "Beta Traders");
    typeInto(w->txtUserName, "ADMIN");
    typeInto(w->txtPassword, "pw");
    EXPECT_FALSE(w->cmdDelete_Click());
    ASSERT_EQ(msg->records().size(), 1u);  // no question asked
    EXPECT_EQ(msg->lastText(), "This company is open. Close the company before deleting it.");
    EXPECT_EQ(listRows(idB), 1);
    EXPECT_TRUE(QFileInfo::exists(folderB + "/Brevant12.db"));
    EXPECT_EQ(Db::fileOf(CompanyDb), folderB + "/Brevant12.db");
}

TEST_F(DeleteCompanyTest, FromCompanySelectionTheDeleteWindowAsksForASuperUser) {
    // After Close Company the handle still names the last company, but it may be deleted.
    ASSERT_TRUE(Login("ADMIN", "pw"));
    // Only the flag is cleared and CompanyDb stays on B. This is what tells the case from the test
    // above, where the same company is refused.
    login().loggedIn = false;
    frmCompanyList* list = showWindow<frmCompanyList>("frmCompanyList");
    select(list->Lv1, list->Lv1Rows, "Beta Traders");
    list->cmdDeleteCompany->click();
    EXPECT_TRUE(msg->records().empty());  // nothing is deleted yet
    EXPECT_EQ(listRows(idB), 1);
    auto* w = openWindow<frmDeleteCompany>("frmDeleteCompany");
    ASSERT_TRUE(w);
    // Without a current row there would be no valid index for the next check. The path shows that
    // the company chosen in the list came over to the delete window.
    ASSERT_GE(currentTypedRow(w->Lv1), 0);
    EXPECT_EQ(CompanyListText(w->Lv1Rows, currentTypedRow(w->Lv1), frmDeleteCompany::ColPath), folderB);

    typeInto(w->txtUserName, "ADMIN");
    typeInto(w->txtPassword, "pw");
    w->cmdDelete->click();
    EXPECT_TRUE(msg->lastText().startsWith("Are you sure"));
    EXPECT_EQ(listRows(idB), 0);
    EXPECT_FALSE(QFileInfo::exists(folderB));
    // The connection still named B's file, so it has to be closed together with the deletion.
    EXPECT_FALSE(Db::isOpen(CompanyDb));
    // The selection window was open all the time and must drop the deleted row without being
    // opened again.
    ASSERT_EQ(list->Lv1Rows->rowCount(), 1);
    EXPECT_EQ(CompanyListText(list->Lv1Rows, 0, frmCompanyList::ColName), "Alpha Finance");
}

namespace {

// A company deleted through the delete window, and another made through the create window: the
// new one takes a number, and so a folder, no company had before; also in a home of an older
// version, which kept no mark of the numbers given (param true).
class DeletedCompanyIdTest : public DeleteCompanyTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(DeletedCompanyIdTest, ADeletedCompanysNumberAndFolderAreNotGivenAgain) {
    // Without the mark, the numbers can be told only from the list and the folders, and both lose
    // B below. The deletion therefore has to leave a record of B's number; otherwise 2 would be
    // the next free number again.
    if (GetParam())
        exec(CompanyListDb, "DELETE FROM KeyMark");
    // B must have the highest number: deleting a lower one would not show whether a number is
    // given twice.
    ASSERT_EQ(idB, idA + 1);
    // B, the company of the highest number, is deleted.
    frmDeleteCompany* del = showWindow<frmDeleteCompany>("frmDeleteCompany");
    select(del->Lv1, del->Lv1Rows, "Beta Traders");
    typeInto(del->txtUserName, "ADMIN");
    typeInto(del->txtPassword, "pw");
    msg->answer(MsgResult::Yes);
    ASSERT_TRUE(del->cmdDelete_Click());
    ASSERT_FALSE(QFileInfo::exists(folderB));
    del->close();

    // Two companies made after it, the first of B's own name: each a number of its own.
    for (const int expected : {idB + 1, idB + 2}) {
        SCOPED_TRACE(expected);
        msg->clear();
        frmCreateCompany* w = showWindow<frmCreateCompany>("frmCreateCompany");
        typeInto(w->txtCompanyName, "Beta Traders");
        typeInto(w->txtUserName, "ADMIN");
        typeInto(w->txtPassword, "pw");
        typeInto(w->txtConfirmPassword, "pw");
        w->cmdNew->click();
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        const QString folder = dataPath() + QString("/Data %1").arg(expected);
        EXPECT_EQ(login().CompanyFolder, folder);
        // The number has to agree in three places: the folder name, the row in the list and the
        // Company table inside the new database.
        EXPECT_EQ(scalar(CompanyListDb, "SELECT CompanyID FROM Company WHERE path = ?", {folder}).toInt(), expected);
        EXPECT_EQ(scalar(CompanyDb, "SELECT CompanyID FROM Company").toInt(), expected);
        // Creating a company closes the create window and opens the login; it is cleared away
        // before the next round.
        closeAllWindows();
    }
    EXPECT_FALSE(QFileInfo::exists(folderB));
    EXPECT_EQ(listRows(idB), 0);
}

// Bool() runs the test with false, where the mark is kept, and with true, where it is deleted
// first.
INSTANTIATE_TEST_SUITE_P(MarkedAndOlderHomes, DeletedCompanyIdTest, ::testing::Bool());
