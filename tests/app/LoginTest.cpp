/*
 * Checks logging in, logging out and creating a company by comparing the shared login state with
 * the rows written to the databases. The company fixture has already logged in once when a test
 * starts, so login number 1 is taken and the next accepted login gets 2. Refused logins must leave
 * a message and no row. The company creation test builds its own empty home instead, because it
 * counts company numbers from 1.
 */
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

class LoginTest : public CompanyTest {};

TEST_F(LoginTest, FirstLoginFillsStateAndWritesLoginRow) {
    const LoginState& s = login();
    EXPECT_EQ(s.CurrentUserID, 2);
    EXPECT_EQ(s.CurrentUserPosition, "SUPER USER");
    EXPECT_EQ(s.CurrentCompanyName, "Test Finance");
    EXPECT_EQ(s.CurrentCompanyCity, "Pune");
    EXPECT_EQ(s.FyDisplayText(), "01-04-2024 To 31-03-2025");
    EXPECT_EQ(s.FyStartYear(), "2024");
    EXPECT_EQ(s.FyEndDate(), "31-Mar-25");
    EXPECT_EQ(s.CurrentLoginNo, 1);
    EXPECT_EQ(scalar(db(), "SELECT UserID FROM Login WHERE LoginNo=1").toInt(), 2);
}

TEST_F(LoginTest, PasswordIsStoredHashed) {
    QString stored = scalar(db(), "SELECT Password FROM Users WHERE UserID=2").toString();
    // The comparison ignores letter case because logins do too, so a password stored in either
    // case would be caught.
    EXPECT_FALSE(stored.contains(kPassword, Qt::CaseInsensitive));
    EXPECT_TRUE(stored.startsWith("$argon2"));
}

struct LoginCase {
    const char* user;
    const char* password;
    bool accepted;
};

TEST_F(LoginTest, TableOfLogins) {
    const LoginCase cases[] = {
        {"admin", "SECRET", true},       // other letter case
        {"Admin", "secret", true},
        {"nobody", "secret", false},     // unknown name
        {"ADMIN", "wrong", false},       // wrong password
        {"ADMIN' OR '1'='1", "x", false},  // a quote in the name
        {"%", "secret", false},
    };
    // Number 1 went to the fixture's login. Only accepted logins move the count on, so the two
    // accepted cases get 2 and 3.
    qint64 expectedNo = 2;
    for (const LoginCase& c : cases) {
        msg->clear();
        bool ok = Login(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_EQ(ok, c.accepted) << c.user;
        if (c.accepted) {
            EXPECT_TRUE(msg->records().empty());
            EXPECT_EQ(login().CurrentLoginNo, expectedNo++);
        } else {
            ASSERT_EQ(msg->records().size(), 1u) << c.user;
            EXPECT_EQ(msg->lastText(), "Invalid Password");
            EXPECT_EQ(msg->records().back().title, "Login Info");
        }
    }
    // One row from the fixture and two from the accepted cases; the four refused ones added none.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Login").toInt(), 3);
}

TEST_F(LoginTest, LogOutMarksOnlyCurrentLogin) {
    // This second login makes row 2 the current one, leaving row 1 as the earlier login that must
    // stay unmarked.
    ASSERT_TRUE(Login("ADMIN", "secret"));
    RecordLogOut();
    EXPECT_TRUE(scalar(db(), "SELECT LogOut FROM Login WHERE LoginNo=1").toString().isEmpty());
    EXPECT_FALSE(scalar(db(), "SELECT LogOut FROM Login WHERE LoginNo=2").toString().isEmpty());
}

TEST(CompanyCreation, FolderListRowAndFirstUser) {
    TempHome home;
    ScriptedMsg msg;
    int id1 = CreateCompany(sampleCompany(), "Owner", "pw");
    // The same details are used twice on purpose: an equal name gets a new number and its own
    // folder.
    int id2 = CreateCompany(sampleCompany(), "Owner", "pw");
    EXPECT_EQ(id1, 1);
    EXPECT_EQ(id2, 2);
    auto row = firstRow(CompanyListDb, "SELECT * FROM Company WHERE CompanyID=2");
    EXPECT_TRUE(row.value("path").toString().endsWith("/Data/Data 2"));
    EXPECT_EQ(row.value("StartDate").toString(), "01-04-2024");
    // Creating a company also moves the login state to it, so the CompanyDb queries below read the
    // second company.
    EXPECT_EQ(login().CompanyFolder, row.value("path").toString());
    EXPECT_EQ(scalar(CompanyDb, "SELECT UserPosition FROM Users WHERE UserID=2").toString(), "SUPER USER");
    // The company list keeps the date as day-first text, the company's own database in ISO form.
    EXPECT_EQ(scalar(CompanyDb, "SELECT StartDate FROM FinancialYear").toString(), "2024-04-01");
}
