// Two years hold one account under a key only where they agree it is one: a year made by an
// earlier version, whose years each gave their new accounts the next key of their own file, and a
// closing year restored from a backup older than its last account, never hand one party's opening
// to another through the update from the previous year.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "maintenance/Backup.h"
#include "maintenance/YearChange.h"
#include "masters/AccountService.h"
#include "platform/Db.h"
#include "support/Fixture.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class AccountKeysYearTest : public CompanyTest {
protected:
    // A customer saved as the account master saves one, with a debit opening.
    static qint64 customer(const QString& name, double opening) {
        AccountRecord r;
        r.name = name;
        r.groupName = "Sundry Debtors";
        r.opBal = Amount::fromStored(opening);
        r.debit = true;
        return saveAccount(r, {}, {}).id;
    }
    // The update as a user finishes it, the editor's Save after it; what the update said.
    QString updateAndSave() { return hv::test::updateAndSave(*msg); }
    QString opening(qint64 id) const {
        return scalar(db(), "SELECT DC || ' ' || printf('%.2f', OpBal) FROM Account WHERE AccountID = ?", {id}).toString();
    }
};

// A year made by an earlier version: no record of its change, no account stamps, and each year gave
// its own new account key 3011. The update carries the party both years call by one name (whatever
// its letter case) and names the key the years disagree on, which takes nothing.
TEST_F(AccountKeysYearTest, AYearOfAnEarlierVersionHoldsAKeyAsOneAccountOnlyWhereTheNamesAgree) {
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1) "
               "VALUES (3001, 'Ravi Kumar', 16, 'Sundry Debtors', 500, 'D', 500)");
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1) "
               "VALUES (3011, 'Second Year Party', 16, 'Sundry Debtors', 0, 'D', 0)");
    exec(db(), "UPDATE Account SET AccountName = 'RAVI KUMAR' WHERE AccountID = 3001");
    // As the earlier version left the two years.
    for (const char* t : {"YearCarry", "CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner",
                          "CarriedMembership"})
        exec(db(), QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    exec(db(), "UPDATE Account SET AccountStamp = NULL");
    openYearAndLogIn(first);
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1) "
               "VALUES (3011, 'First Year Party', 16, 'Sundry Debtors', 900, 'D', 900)");
    exec(db(), "UPDATE Account SET OpBal = 650, OpBal1 = 650 WHERE AccountID = 3001");
    exec(db(), "UPDATE Account SET AccountStamp = NULL");

    openYearAndLogIn(second);
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Accounts that the previous year holds under the same key as another account: Second "
                              "Year Party (the previous year's First Year Party)."))
        << said.toStdString();
    EXPECT_EQ(opening(3011), "D 0.00");
    EXPECT_EQ(opening(3001), "D 650.00");
    // The record the first opening wrote goes on telling the keys by their names.
    EXPECT_EQ(scalar(db(), "SELECT KeysByName FROM YearCarry").toInt(), 1);
    EXPECT_TRUE(updateAndSave().contains("Second Year Party (the previous year's First Year Party)"));
    EXPECT_EQ(opening(3011), "D 0.00");
}

// The year change copies each account with the stamp it has, none where it has none (an account
// written before stamps were kept): such an account is one account in both years by the change's
// record, and a rename in the closing year after the change does not part them.
TEST_F(AccountKeysYearTest, AnAccountWithoutAStampStaysOneAccountByTheChangesRecord) {
    const qint64 ravi = customer("Ravi Kumar", 400);
    exec(db(), "UPDATE Account SET AccountStamp = NULL WHERE AccountID = ?", {ravi});
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    EXPECT_TRUE(scalar(db(), "SELECT AccountStamp FROM Account WHERE AccountID = ?", {ravi}).isNull());
    openYearAndLogIn(first);
    exec(db(), "UPDATE Account SET AccountName = 'Ravi Kumar Patil', OpBal = 450, OpBal1 = 450 WHERE AccountID = ?", {ravi});
    openYearAndLogIn(second);
    const QString said = updateAndSave();
    EXPECT_FALSE(said.contains("under the same key as another account")) << said.toStdString();
    EXPECT_EQ(opening(ravi), "D 450.00");
}

// Two years hold one account under a key only where both stamps agree or both are missing: a
// previous year holding, under Late Party's key, a party without a stamp (as an older copy of the
// program writes it), or Late Party here without one, hands this year's Late Party nothing of it,
// and the update names the clash.
TEST_F(AccountKeysYearTest, AKeyIsOneAccountOnlyWhereBothStampsAgreeOrBothAreMissing) {
    const QString first = login().CompanyFolder;
    const qint64 late = customer("Late Party", 300);
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const QVariant stamp = scalar(db(), "SELECT AccountStamp FROM Account WHERE AccountID = ?", {late});
    ASSERT_FALSE(stamp.isNull());
    openYearAndLogIn(first);
    exec(db(), "UPDATE Account SET AccountName = 'Other Party', OpBal = 700, OpBal1 = 700 WHERE AccountID = ?", {late});
    struct Case {
        const char* what;
        QVariant there, here;
    } const cases[] = {{"no stamp there", QVariant(), stamp}, {"no stamp here", stamp, QVariant()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openYearAndLogIn(first);
        exec(db(), "UPDATE Account SET AccountStamp = ? WHERE AccountID = ?", {c.there, late});
        openYearAndLogIn(second);
        exec(db(), "UPDATE Account SET AccountStamp = ? WHERE AccountID = ?", {c.here, late});
        const QString said = updateAndSave();
        EXPECT_TRUE(said.contains("Accounts that the previous year holds under the same key as another account: Late Party "
                                  "(the previous year's Other Party)."))
            << said.toStdString();
        EXPECT_EQ(opening(late), "D 300.00");
    }
}

// A previous year's file as an older copy of the program may leave it, its tables and columns spelt
// in another letter case ("bookschange", Account's "accountstamp", a "reminder" table without a
// column this version adds): it is read as holding them. The next year opens without saying its
// previous year changed (the stamp read from "bookschange"); the previous year's opening gives
// "reminder" its missing column; and with Ravi's opening changed there to 450 under a mended name,
// the update holds him one account by his stamp and brings the 450. A file without the stamp's
// table is read as holding none: the next year then opens saying its previous year changed.
TEST_F(AccountKeysYearTest, AYearsFileSpeltInAnotherLetterCaseIsReadAsHoldingItsTablesAndColumns) {
    const QString first = login().CompanyFolder;
    const qint64 ravi = customer("Ravi Kumar", 400);
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const auto olderFile = [&first](const QStringList& statements) {
        {
            QSqlDatabase older = Db::open("OlderFirstYear", first + "/Brevant12.db");
            for (const QString& sql : statements)
                exec(older, sql);
            exec(older, "PRAGMA user_version = 0");
        }
        Db::close("OlderFirstYear");
    };
    olderFile({"ALTER TABLE Account RENAME COLUMN AccountStamp TO accountstamp",
               "ALTER TABLE BooksChange RENAME TO hvSpeltAgain", "ALTER TABLE hvSpeltAgain RENAME TO bookschange",
               "ALTER TABLE Reminder RENAME TO hvSpeltAgain", "ALTER TABLE hvSpeltAgain RENAME TO reminder",
               "ALTER TABLE reminder DROP COLUMN OT9"});
    msg->clear();
    openYearAndLogIn(second);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();

    openYearAndLogIn(first);
    EXPECT_TRUE(columnExists(db(), "Reminder", "OT9"));
    exec(db(), "UPDATE Account SET AccountName = 'Ravi Kumar Patil', OpBal = 450, OpBal1 = 450 WHERE AccountID = ?", {ravi});
    openYearAndLogIn(second);
    const QString said = updateAndSave();
    EXPECT_FALSE(said.contains("under the same key as another account")) << said.toStdString();
    EXPECT_EQ(opening(ravi), "D 450.00");

    olderFile({"DROP TABLE bookschange"});
    msg->clear();
    openYearAndLogIn(second);
    EXPECT_TRUE(msg->texts().join("\n").contains("was changed after its figures were carried into this year"))
        << msg->texts().join("\n").toStdString();
}

// Bringing a late account in makes an account here, which asks the right to Add accounts: a clerk
// of every right but that one gets the rest of the update (Ravi's new opening) with the late party
// left out and named, with why; nothing of it is made. The administrator's update brings it.
TEST_F(AccountKeysYearTest, TheUpdateOfAClerkWithoutAddLeavesTheLatePartyOutAndNamesIt) {
    const QString first = login().CompanyFolder;
    const qint64 ravi = customer("Ravi Kumar", 400);
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    openYearAndLogIn(first);
    const qint64 late = customer("Late Party", 300);
    exec(db(), "UPDATE Account SET OpBal = 450, OpBal1 = 450 WHERE AccountID = ?", {ravi});

    openYearAndLogIn(second);
    LoginWithout({{RightsArea::Accounts, Right::Add}});
    const EditorUpdateTold told = updateInEditor(*msg);
    EXPECT_TRUE(told.update.contains("Accounts of the previous year made after the year change are not brought, nor their "
                                     "openings and open items, for bringing them makes accounts here: Late Party. You do "
                                     "not have the right to Add in Accounts Master. Ask the administrator."))
        << told.update.toStdString();
    EXPECT_FALSE(told.update.contains("brought into this year")) << told.update.toStdString();
    EXPECT_EQ(told.save, "Opening Balance Updated Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account WHERE AccountID = ? OR AccountName = 'Late Party'", {late}).toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM CarriedAccount").toInt(), 0);
    EXPECT_EQ(opening(ravi), "D 450.00");

    ASSERT_TRUE(Login(kUser, kPassword));
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change are brought into this year with "
                              "their openings and open items: Late Party (Sundry Debtors)."))
        << said.toStdString();
    EXPECT_EQ(opening(late), "D 300.00");
}

class RestoredYearTest : public AccountKeysYearTest, public ::testing::WithParamInterface<bool> {
protected:
    // The first year with Late Party (300.00 Dr) made after a backup of it was taken, and the
    // second year made from it; the first year then put back as the backup held it, by restore
    // or by copying the file over (restored false). Leaves the first year open.
    void twoYearsAndTheFirstPutBack(bool restored) {
        first = login().CompanyFolder;
        const QString file = first + "/Brevant12.db";
        const QString archive = backups.path() + "/first.zip";
        const QString copy = backups.path() + "/first.db";
        WriteBackupArchive(file, archive, "first.db");
        SnapshotDatabase(file, copy);
        late = customer("Late Party", 300);
        second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        ASSERT_EQ(opening(late), "D 300.00");
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        if (restored) {
            RestoreBackupArchive(archive, first);
        } else {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(file + suffix);
            ASSERT_TRUE(QFile::copy(copy, file));
        }
        openYearAndLogIn(first);
        ASSERT_FALSE(scalar(db(), "SELECT 1 FROM Account WHERE AccountName = 'Late Party'").isValid());
    }

    QTemporaryDir backups;
    QString first, second;
    qint64 late = 0;
};

// However the first year comes back from a backup older than its last account (restored by the
// program, or its file copied over by hand as the README tells), its next new account takes a key
// above every key the second year holds: Other Party is an account the first year made after the
// change, which the update brings into the second year with its opening; Late Party, which the
// first year no longer holds, opens at nothing and is named.
TEST_P(RestoredYearTest, AYearPutBackGivesNoKeyALaterYearHolds) {
    twoYearsAndTheFirstPutBack(GetParam());
    const qint64 other = customer("Other Party", 700);
    EXPECT_GT(other, late);
    openYearAndLogIn(second);
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change are brought into this year with "
                              "their openings and open items: Other Party (Sundry Debtors)."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("open here at nothing: Late Party.")) << said.toStdString();
    EXPECT_EQ(opening(late), "C 0.00");
    EXPECT_EQ(opening(other), "D 700.00");
}

INSTANTIATE_TEST_SUITE_P(PutBack, RestoredYearTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Restored" : "CopiedOver");
                         });

}  // namespace
}  // namespace hv::test
