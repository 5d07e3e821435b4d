#pragma once
// Test fixtures: a temporary program home with the shared databases, and a fresh company made
// through the company-creation code, opened and logged into as its "SUPER USER".
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "support/ScriptedMsg.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace hv::test {

// A temporary HALVANE_HOME with the shared databases open; everything closed at the end.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline constexpr const char* kUser = "ADMIN";
inline constexpr const char* kPassword = "secret";

// A temporary home and scripted messages, no company.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TempHome> home;
    std::unique_ptr<ScriptedMsg> msg;
};

// Company "Test Finance" of "Pune", financial year 01-04-2024 to 31-03-2025, logged in as ADMIN.
class CompanyTest : public HomeTest {
protected:
    void SetUp() override;
    QSqlDatabase db() const { return Db::get(QString::fromUtf8(CompanyDb)); }

    int companyId = 0;
};

// The day every test runs on unless it fixes its own (the test programs' entry fixes it before the
// first test): HALVANE_TEST_TODAY as yyyy-MM-dd when set, else 15-01-2027, a day outside the
// financial year of the test company, so that no test leans on the day it happens to run.
QDate testToday();

// A file of the source tree.
QString sourcePath(const QString& relative);

// Saves the user kClerk (his own position) through the rights editor's store with every right of
// the nine rows and the five menu boxes ticked but the ones given, and logs him in in place of
// ADMIN. A clerk saved before in the test takes the rights now given.
inline constexpr const char* kClerk = "CLERK";
void LoginWithout(std::initializer_list<std::pair<RightsArea, Right>> refused);
void LoginWithout(const QVector<std::pair<RightsArea, Right>>& refused);
// The same with no right of the nine rows ticked but the ones given, and of the five menu boxes
// only those named ("Entries Menu", "Utilities Menu", ...).
void LoginWithOnly(const QVector<std::pair<RightsArea, Right>>& granted, const QStringList& menus);

// The open company's year change into the year from start to end, then the new year opened and
// logged into as ADMIN. Returns the new year's folder.
QString changeYearAndLogIn(const QDate& start, const QDate& end);
// The company year in folder opened in place of the open one and logged into as ADMIN.
void openYearAndLogIn(const QString& folder);

// The account saved again through the account save under another name, its group, opening and
// side as stored (its draw memberships and attachments as the save leaves them with none given).
void renameAccount(qint64 id, const QString& name);

// Closes every window a test left open, an entry window without its question, and lets them go.
void closeOpenWindows();

// Details used by CompanyTest.
CompanyDetails sampleCompany();

// Moves a voucher a fixture has just posted (Voucher, Ledger and Ref rows) to a key of the
// fixture's own numbering, which no voucher may hold; the key counts as issued. Returns the key.
// The program itself never chooses a key: this only seeds books whose keys a test names.
qint64 moveVoucherKey(qint64 from, qint64 to);

}  // namespace hv::test
