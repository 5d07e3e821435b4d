/*
 * Checks what opening a company does to its file. The upgrade tests share one path: CreateCompany
 * makes the file and fills login(), CompanyDb is closed, a second named connection puts the file
 * into an older state, and OpenCompany runs on the folder. Results are then read through
 * CompanyDb, the company list and login(), while ScriptedMsg shows what the user was told. Second
 * openings prove that finished upkeep is not repeated. The other tests cover a failed opening, the
 * schema setting of a connection and a file locked by another writer.
 */
#include "AppTestUtil.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

TEST(OpenCompany, OlderDatabaseGainsMissingColumnsOnce) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    const QString file = folder + "/Brevant12.db";
    Db::close(CompanyDb);
    {
        // Made from an older template: columns added since are missing.
        QSqlDatabase old = Db::open("OlderTemplate", file);
        // Stored before the columns are dropped, so that the amount 250 read after the opening
        // shows that the row outlives the upgrade.
        exec(old, "INSERT INTO Ref (RefID, RefNo, AccountID, RefAmount) VALUES (1, 'A', 5, 250)");
        // Nor has it the receipts index over ON6, added with it.
        exec(old, "DROP INDEX ixRefCaseReceipts");
        // SQLite refuses to drop a column that an index uses, so the index over ON6 has to go
        // first.
        exec(old, "ALTER TABLE Ref DROP COLUMN ON6");
        exec(old, "ALTER TABLE Ref DROP COLUMN DrawName");
        exec(old, "ALTER TABLE DBInfo DROP COLUMN OD1");
        exec(old, "ALTER TABLE Company DROP COLUMN Stockist");
        // Proves that the file really is an older one; had the drop not worked, the checks after
        // the opening would pass without any upgrade.
        EXPECT_FALSE(columnExists(old, "Ref", "ON6"));
    }
    // The handle went out of scope with the block above: Qt wants no QSqlDatabase copy left when
    // its connection is removed.
    Db::close("OlderTemplate");

    OpenCompany(folder);
    QSqlDatabase db = Db::get(CompanyDb);
    // Only the first pair spells out its type; the element type of the list is deduced from it and
    // the other braces convert to it.
    for (auto [table, column] : {std::pair{"Ref", "ON6"}, {"Ref", "DrawName"}, {"DBInfo", "OD1"}, {"Company", "Stockist"}})
        EXPECT_TRUE(columnExists(db, table, column)) << table << "." << column;
    // The index covers ON6, so it can be built only after that column has been added again.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='ixRefCaseReceipts'").toInt(), 1);
    EXPECT_EQ(scalar(db, "SELECT RefAmount FROM Ref WHERE RefID=1").toDouble(), 250.0);
    EXPECT_EQ(scalar(db, "SELECT CompanyName FROM Company").toString(), "Test Finance");
    // SQLite raises schema_version with every change of the schema, so an equal number later also
    // rules out something dropped and made again in the same form.
    const int version = scalar(db, "PRAGMA schema_version").toInt();
    const int refColumns = scalar(db, "SELECT count(*) FROM pragma_table_info('Ref')").toInt();

    OpenCompany(folder);  // a second opening changes nothing
    // Fetched again because the opening may have replaced the connection behind the earlier
    // handle.
    db = Db::get(CompanyDb);
    EXPECT_EQ(scalar(db, "PRAGMA schema_version").toInt(), version);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM pragma_table_info('Ref')").toInt(), refColumns);
    EXPECT_TRUE(login().companyOpen);
    EXPECT_EQ(login().CompanyFolder, folder);
    EXPECT_TRUE(msg.records().empty());
}

// A failed opening must not leave the connection on one company and the login state on another, so
// both are compared with the company opened before.
TEST(OpenCompany, AFolderWithoutDatabaseLeavesTheCurrentCompany) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    EXPECT_THROW(OpenCompany(dataPath() + "/Nothing Here"), std::runtime_error);
    EXPECT_EQ(Db::fileOf(CompanyDb), folder + "/Brevant12.db");
    EXPECT_EQ(login().CompanyFolder, folder);
}

TEST(OpenCompany, ClearSecretsOfAnOlderDatabaseAreDealtWithOnceAtOpening) {
    TempHome home;
    ScriptedMsg msg;
    const int id = CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    Db::close(CompanyDb);
    {
        // As an older program left it: passwords and the mail password in clear, in the file
        // and in the company list's copy of the Company row.
        QSqlDatabase old = Db::open("OlderSecrets", folder + "/Brevant12.db");
        // User 2 is the one CreateCompany stored; with RAVI as user 3, the two rows asserted below
        // are all there are.
        exec(old, "UPDATE Users SET Password='pw' WHERE UserID=2");
        exec(old, "INSERT INTO Users (UserID, UserName, UserPosition, Password, Password1) "
                  "VALUES (3, 'RAVI', 'OPERATOR', 'ravi1', 'ravi2')");
        exec(old, "UPDATE Company SET OT3='mail-secret'");
    }
    Db::close("OlderSecrets");
    exec(CompanyListDb, "UPDATE Company SET OT3='mail-secret' WHERE CompanyID=?", {id});

    OpenCompany(folder);
    QSqlDatabase db = Db::get(CompanyDb);
    const QVector<QVariantMap> users = rows(db, "SELECT UserID, Password, Password1 FROM Users ORDER BY UserID");
    // An assertion that ends the test, since users[0] and users[1] are read below.
    ASSERT_EQ(users.size(), 2);
    for (const QVariantMap& u : users)
        for (const char* col : {"Password", "Password1"}) {
            const QString stored = u.value(col).toString();
            // An empty column may stay empty, as there is nothing to hash; any other text must be
            // an encoded Argon2 hash.
            EXPECT_TRUE(stored.isEmpty() || stored.startsWith("$argon2")) << u.value("UserID").toInt() << col;
        }
    EXPECT_TRUE(VerifyPassword("pw", users[0].value("Password").toString()));
    // The clear text was ravi1 and RAVI1 must match its hash: letter case does not count in a
    // password, before or after the upgrade.
    EXPECT_TRUE(VerifyPassword("RAVI1", users[1].value("Password").toString()));
    EXPECT_TRUE(VerifyPassword("ravi2", users[1].value("Password1").toString()));
    EXPECT_TRUE(scalar(db, "SELECT OT3 FROM Company").toString().isEmpty());
    EXPECT_TRUE(scalar(CompanyListDb, "SELECT OT3 FROM Company WHERE CompanyID=?", {id}).toString().isEmpty());
    // The keyring is off here: the mail password is dropped, and the user is told once.
    EXPECT_EQ(msg.texts(), QStringList{noKeyringText()});
    EXPECT_FALSE(readMailPassword(id).status == KeyringStatus::Ok);

    // Argon2 hashes are salted, so hashing the same password again would give another text; an
    // equal text later shows that the row was left alone.
    const QString hash = users[1].value("Password").toString();
    msg.clear();
    OpenCompany(folder);  // once only
    db = Db::get(CompanyDb);
    EXPECT_EQ(scalar(db, "SELECT Password FROM Users WHERE UserID=3").toString(), hash);
    EXPECT_TRUE(msg.records().empty());
    EXPECT_TRUE(Login("RAVI", "ravi1"));
}

TEST(OpenCompany, AClearMailPasswordOfAnOlderDatabaseMovesToTheKeyring) {
    TempHome home;
    ScriptedMsg msg;
    RealKeyring keyring;
    // Without a working keyring the password would be dropped as in the test above, so the test
    // ends here with the keyring's own error.
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    const int id = CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    Db::close(CompanyDb);
    {
        QSqlDatabase old = Db::open("OlderMailSecret", folder + "/Brevant12.db");
        exec(old, "UPDATE Company SET OT3='mail-secret'");
    }
    Db::close("OlderMailSecret");
    exec(CompanyListDb, "UPDATE Company SET OT3='mail-secret' WHERE CompanyID=?", {id});

    OpenCompany(folder);
    EXPECT_TRUE(msg.records().empty()) << msg.texts().join('|').toStdString();
    EXPECT_TRUE(scalar(Db::get(CompanyDb), "SELECT OT3 FROM Company").toString().isEmpty());
    EXPECT_TRUE(scalar(CompanyListDb, "SELECT OT3 FROM Company WHERE CompanyID=?", {id}).toString().isEmpty());
    bool found = false;
    // Looked up by the entry's name, company-7-mail for id 7, and not only through
    // readMailPassword, which would not notice a wrong name used for both writing and reading.
    EXPECT_EQ(secretToolLookup(QStringLiteral("company-%1-mail").arg(id), &found), "mail-secret");
    EXPECT_TRUE(found);
    const KeyringAnswer read = readMailPassword(id);
    EXPECT_EQ(read.status, KeyringStatus::Ok) << read.error.toStdString();
    EXPECT_EQ(read.value, "mail-secret");
    EXPECT_EQ(removeMailPassword(id).status, KeyringStatus::Ok);
}

// With trusted_schema off, SQLite keeps functions and virtual tables not marked innocuous out of
// the file's own views and triggers. The setting belongs to the connection and not to the file, so
// a second connection is asked as well.
TEST(OpenCompany, CompanyFilesAreOpenedWithAnUntrustedSchema) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    EXPECT_EQ(scalar(Db::get(CompanyDb), "PRAGMA trusted_schema").toInt(), 0);
    QSqlDatabase ro = Db::open("UntrustedReadOnly", login().CompanyFolder + "/Brevant12.db", true);
    EXPECT_EQ(scalar(ro, "PRAGMA trusted_schema").toInt(), 0);
    // No inner block ends this handle's life, so it is emptied by hand before the connection is
    // closed.
    ro = QSqlDatabase();
    Db::close("UntrustedReadOnly");
}

namespace {

// Another program's connection to a company file, holding the write lock while it lives.
struct ocOtherWriter {
    sqlite3* db = nullptr;
    explicit ocOtherWriter(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and setting
        // OT15 to itself leaves the data as it was.
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE Options SET OT15 = OT15", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // The lock ends with the object, so the closing brace of a test's block is the moment other
    // connections can write again.
    ~ocOtherWriter() {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

}  // namespace

TEST(OpenCompany, OpensWhileAnotherProgramWritesWhenNothingNeedsChanging) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    const QString file = folder + "/Brevant12.db";
    // Opened once without a rival, so that no upkeep is left for the opening under the lock.
    OpenCompany(folder);
    {
        ocOtherWriter other(file);
        // Any write would meet the other connection's lock here, so this opening has to manage
        // with reading.
        EXPECT_NO_THROW(OpenCompany(folder));
        EXPECT_TRUE(login().companyOpen);
        EXPECT_EQ(scalar(Db::get(CompanyDb), "SELECT CompanyName FROM Company").toString(), "Test Finance");
    }
    // A file that still needs its upkeep is not opened half-kept while the other program writes;
    // once it is done, the opening brings the file up to date.
    Db::close(CompanyDb);
    {
        QSqlDatabase old = Db::open("OlderFile", file);
        exec(old, "DROP INDEX ixRefCaseReceipts");
        // user_version is a number SQLite stores in the file for the program's own use; at 0, and
        // with the index gone, the file is due for upkeep again.
        exec(old, "PRAGMA user_version = 0");
    }
    Db::close("OlderFile");
    {
        ocOtherWriter other(file);
        EXPECT_THROW(OpenCompany(folder), DbError);
    }
    // The same call now succeeds, so the refused attempt left nothing behind that stands in the
    // way.
    OpenCompany(folder);
    EXPECT_EQ(scalar(Db::get(CompanyDb), "SELECT count(*) FROM sqlite_master WHERE name='ixRefCaseReceipts'").toInt(), 1);
}

// The first opening after an upgrade that puts back a trigger counts every kept sum afresh from the
// lines: meanwhile the waiting window says so and shows how far it is; it is gone afterwards, and
// the next opening, with nothing to count, shows none.
TEST(OpenCompany, TheOneTimeRecountShowsTheWaitingWindow) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    Db::close(CompanyDb);
    {
        QSqlDatabase old = Db::open("OlderTriggers", folder + "/Brevant12.db");
        exec(old, "DROP TRIGGER trLedgerDaysInsert");
    }
    Db::close("OlderTriggers");

    QStringList seen;
    int steps = 0;
    QTimer look;
    // A timer of interval 0 fires whenever events are processed, so it can look at the windows in
    // the middle of OpenCompany, provided the recount lets events run.
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmWait" && w->isVisible()) {
                auto* text = w->findChild<QLabel*>("lblWait");
                auto* bar = w->findChild<QProgressBar*>("pbWait");
                // Inside the lambda a failed assertion leaves only this call, not the test, but it
                // keeps the null pointer from being used below.
                ASSERT_NE(text, nullptr);
                ASSERT_NE(bar, nullptr);
                seen << text->text();
                steps = bar->maximum();
                EXPECT_EQ(w->findChild<QPushButton*>(), nullptr);  // nothing to cancel
            }
    });
    look.start();
    OpenCompany(folder);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front(), "The books' totals are counted once after the upgrade. Please wait…");
    // A maximum of 0 would be a bar without measurable progress and 1 a single jump; the count has
    // to advance in several steps.
    EXPECT_GT(steps, 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "frmWait" && w->isVisible());

    seen.clear();
    OpenCompany(folder);
    // Gives the timer at least one look after the second opening, so that a window left standing
    // would be noticed.
    QCoreApplication::processEvents();
    look.stop();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(msg.records().empty());
}
