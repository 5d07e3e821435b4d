// A rename is stored whole once its save returns, though the copy of its pages from the log into
// the file waits for the program to be idle: a child process (this test program, started with
// HALVANE_RENAME_KILL naming the company folder) renames and moves an account of many lines and
// kills itself (SIGKILL) the moment the save returns, before its event loop turns; the company
// opened again as after a crash holds the rename in every copy.
#include "masters/AccountService.h"
#include "masters/AccountTestUtil.h"
#include "data/Schema.h"
#include "support/KeptSums.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <gtest/gtest.h>
#include <signal.h>

namespace hv::test {
namespace {

constexpr char kRenameKillChildTest[] = "RenameKillChild.RenamesAndDies";
constexpr char kRenameKillSaved[] = "RENAME-KILL-CHILD SAVED ";
constexpr int kRenameKillLines = 20000;
// Generous bound for the child (a loaded machine, a sanitizer build); never a measure of speed.
constexpr int kRenameKillPatienceMs = 240000;

QByteArray renameKillFileHash(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// The child: renames account "Big Bank" to "Big Bank Moved" under Sundry Creditors, says whether
// the company file itself changed by the save, and dies.
class RenameKillChild : public ::testing::Test {
public:
    void TestBody() override {
        ScriptedMsg msg;
        SetFastPasswordHashing(true);
        OpenSharedDatabases();
        const QString folder = qEnvironmentVariable("HALVANE_RENAME_KILL");
        OpenCompany(folder);
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
        const qint64 id = scalar(QString::fromUtf8(CompanyDb), "SELECT AccountID FROM Account WHERE AccountName='Big Bank'")
                              .toLongLong();
        ASSERT_NE(id, 0);
        AccountRecord r;
        r.id = id;
        r.name = "Big Bank Moved";
        r.groupName = "Sundry Creditors";
        const QString file = folder + "/" + QString::fromUtf8(schema::CompanyFile);
        const QByteArray before = renameKillFileHash(file);
        saveAccount(r, {}, {});
        const bool fileWritten = renameKillFileHash(file) != before;
        std::printf("%s%s\n", kRenameKillSaved, fileWritten ? "file-written" : "log-only");
        std::fflush(stdout);
        ::raise(SIGKILL);
    }
};

[[maybe_unused]] const bool kRenameKillChildRegistered =
    qEnvironmentVariableIsSet("HALVANE_RENAME_KILL") &&
    (::testing::RegisterTest("RenameKillChild", "RenamesAndDies", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new RenameKillChild; }),
     true);

class RenameKillTest : public AccountsTest {};

TEST_F(RenameKillTest, ARenameKilledTheMomentItsSaveReturnsIsWholeOnReopening) {
    const qint64 id = newAccount("Big Bank");  // CUSTOMERS
    // Half as many vouchers as lines, each line with a remark, so that the rename writes well over
    // the thousand pages at which SQLite would copy its log into the file inside the commit.
    exec(db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, AccountID, AccountName) "
               "SELECT 5000 + i, 'Journal', date('2024-04-01', '+' || (i % 360) || ' days'), ?, 'Big Bank' FROM n",
         {kRenameKillLines / 2, id});
    exec(db(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
               "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, AccountsGroupID, "
               "AccountsGroupName, Amount, DC, Amount1, OM6) "
               "SELECT 5001 + i / 2, 'Journal', date('2024-04-01', '+' || ((i / 2 + 1) % 360) || ' days'), a.AccountID, "
               "a.AccountName, a.AccountsGroupID, a.AccountsGroupName, 100 + i % 7, CASE WHEN i % 3 THEN 'D' ELSE 'C' END, "
               "CASE WHEN i % 3 THEN 100 + i % 7 ELSE -(100 + i % 7) END, printf('%.150c', 'r') "
               "FROM n, Account a WHERE a.AccountID = ?",
         {kRenameKillLines, id});
    const qint64 creditors =
        value("SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupName='Sundry Creditors'").toLongLong();
    const QString folder = login().CompanyFolder;
    const QString file = folder + "/" + QString::fromUtf8(schema::CompanyFile);
    // Closed, so that the child's file holds all of the above and the opening after the kill
    // recovers the file as the program does after a crash.
    Db::close(QString::fromUtf8(CompanyDb));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HALVANE_HOME", home->path());
    env.insert("HALVANE_RENAME_KILL", folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1").arg(QString::fromUtf8(kRenameKillChildTest))});
    ASSERT_TRUE(child.waitForStarted(kRenameKillPatienceMs)) << child.errorString().toStdString();
    if (!child.waitForFinished(kRenameKillPatienceMs)) {
        child.kill();
        child.waitForFinished(kRenameKillPatienceMs);
        FAIL() << "the child never died:\n" << child.readAll().toStdString();
    }
    const QByteArray out = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << out.toStdString();
    ASSERT_TRUE(out.contains(kRenameKillSaved)) << "the save did not return:\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QByteArray(kRenameKillSaved) + "log-only"))
        << "the save copied its pages into the file before it returned:\n"
        << out.toStdString();
    EXPECT_GT(QFileInfo(file + "-wal").size(), 4'000'000) << "the rename lies in the log alone";

    ASSERT_NO_THROW(OpenCompany(folder));
    EXPECT_EQ(scalar(db(), "PRAGMA integrity_check").toString(), "ok");
    const QVariantMap account = firstRow(db(), "SELECT AccountName, AccountsGroupID FROM Account WHERE AccountID=?", {id});
    EXPECT_EQ(account.value("AccountName").toString(), "Big Bank Moved");
    EXPECT_EQ(account.value("AccountsGroupID").toLongLong(), creditors);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE AccountID=?", {id}), kRenameKillLines);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE AccountID=? AND (AccountName IS NOT 'Big Bank Moved' OR "
                    "AccountsGroupID IS NOT ? OR AccountsGroupName IS NOT 'Sundry Creditors')",
                    {id, creditors}),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE AccountID=? AND AccountName IS NOT 'Big Bank Moved'", {id}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LedgerMonthSums WHERE AccountID=? AND AccountsGroupID<>? AND Paise<>0",
                    {id, creditors}),
              0);
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
}

}  // namespace
}  // namespace hv::test
