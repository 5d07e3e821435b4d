// A restore killed at any of its steps leaves the company's books exactly as they were or exactly
// as the backup holds them, and the company opens. A child process (this test program, started
// with HALVANE_RESTORE_KILL naming the company folder) runs the restore with a hook that ends the
// process at the chosen step; the parent then opens the company as after a crash and compares
// every row with the two states. The company restored over holds entries that live only in its
// write-ahead log, as a program that ended without closing leaves them.
#include "app/CompanyService.h"
#include "data/Schema.h"
#include "entries/VoucherPosting.h"
#include "maintenance/Backup.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace hv;
using namespace hv::test;

namespace {

constexpr char rkChildTest[] = "RestoreKillChild.RunsOneRestore";
constexpr char rkBlocksMark[] = "RESTORE-KILL-BLOCKS ";
// Generous bound for the child to start and end (a loaded machine, a sanitizer build); never a
// measure of speed.
constexpr int rkPatienceMs = 120000;

// The child's kill point: a step name, and for "unpacking" the block at which it ends.
QByteArray rkKillStep;
int rkKillBlock = 0;
int rkBlocksSeen = 0;
void rkOnStep(const char* step) {
    if (qstrcmp(step, "unpacking") == 0)
        ++rkBlocksSeen;
    if (rkKillStep == step && (rkKillStep != "unpacking" || rkBlocksSeen == rkKillBlock))
        _exit(3);
}

class RestoreKillChild : public ::testing::Test {
public:
    void TestBody() override {
        const QString at = qEnvironmentVariable("HALVANE_RESTORE_AT");
        rkKillStep = at.section(':', 0, 0).toUtf8();
        rkKillBlock = at.section(':', 1, 1).toInt();
        setRestoreStepHook(rkOnStep);
        RestoreBackupArchive(qEnvironmentVariable("HALVANE_RESTORE_ARCHIVE"), qEnvironmentVariable("HALVANE_RESTORE_KILL"));
        setRestoreStepHook(nullptr);
        std::printf("%s%d\n", rkBlocksMark, rkBlocksSeen);
        std::fflush(stdout);
    }
};

[[maybe_unused]] const bool rkChildRegistered =
    qEnvironmentVariableIsSet("HALVANE_RESTORE_KILL") &&
    (::testing::RegisterTest("RestoreKillChild", "RunsOneRestore", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new RestoreKillChild; }),
     true);

class RestoreKillTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        target = home->path() + "/Target";
        targetFile = target + "/" + QString::fromUtf8(schema::CompanyFile);
        archive = home->path() + "/restore.zip";
        saved = home->path() + "/before.db";
        QDir().mkpath(target);
        const QString source = login().CompanyFolder + "/" + QString::fromUtf8(schema::CompanyFile);
        for (int i = 0; i < 20; ++i)
            journal(i);
        // The company restored over: the books of twenty journals, and an account that lives only
        // in the log of a program that ended without closing.
        SnapshotDatabase(source, targetFile);
        {
            QSqlDatabase t = Db::open("RestoreKillLog", targetFile);
            exec(t, "PRAGMA wal_autocheckpoint = 0");
            exec(t, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'Only In The Log', 16)");
            ASSERT_GT(QFileInfo(targetFile + "-wal").size(), 0);
            for (const char* side : {"", "-wal"}) {
                QFile::remove(saved + side);
                ASSERT_TRUE(QFile::copy(targetFile + side, saved + side));
            }
            t = QSqlDatabase();
            Db::close("RestoreKillLog");
        }
        // The backup: forty journals.
        for (int i = 20; i < 40; ++i)
            journal(i);
        WriteBackupArchive(source, archive, "Restore.db");
    }

    void journal(int i) {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = i + 1;
        h.entryDate = QDate(2024, 5, 1).addDays(i);
        h.userId = 1;
        h.userName = "ADMIN";
        const Amount a = Amount::fromStored(100.25 + i);
        VoucherPosting::save(h, {VoucherLine{7, "Bank Charges", true, a, "tea"}, VoucherLine{1, "Cash", false, a, "tea"}});
    }

    // The company restored over as it stood before the restore, its log beside it.
    void putBack() {
        for (const char* side : {"", "-wal", "-shm", "-journal", ".restoring"})
            QFile::remove(targetFile + side);
        for (const char* side : {"", "-wal"})
            ASSERT_TRUE(QFile::copy(saved + side, targetFile + side));
    }

    // Every row of the tables the books stand on, as text; and what must hold of a company that
    // opens: its integrity check passes and every kept balance is its lines'.
    QStringList state() {
        QStringList out;
        {
            QSqlDatabase t = Db::open("RestoreKillState", targetFile);
            EXPECT_EQ(scalar(t, "PRAGMA integrity_check").toString(), "ok");
            for (const char* table : {"Voucher", "Ledger", "Ref", "Account", "KeyMark", "FinancialYear"}) {
                const QVector<QVariantMap> all = rows(t, QString("SELECT * FROM %1 ORDER BY rowid").arg(table));
                out << QString("%1: %2 rows").arg(table).arg(all.size());
                for (const QVariantMap& r : all) {
                    QStringList cells;
                    for (auto it = r.begin(); it != r.end(); ++it)
                        cells << it.key() + "=" + it.value().toString();
                    out << QString(table) + ": " + cells.join('|');
                }
            }
            EXPECT_EQ(scalar(t, "SELECT COUNT(*) FROM Account a WHERE CAST(round(COALESCE(a.Amount1, 0) * 100) AS INTEGER) "
                                "<> CAST(round(COALESCE(a.OpBal1, 0) * 100) AS INTEGER) + COALESCE((SELECT "
                                "SUM(CAST(round(l.Amount1 * 100) AS INTEGER)) FROM Ledger l WHERE l.AccountID = "
                                "a.AccountID AND COALESCE(l.ON5, 0) = 0), 0)")
                          .toInt(),
                      0)
                << "a kept balance is not its lines'";
            t = QSqlDatabase();
            Db::close("RestoreKillState");
        }
        return out;
    }

    // Runs the restore in a child killed at `at` (empty: not killed); returns the blocks it
    // unpacked when it ran to its end, -1 when it was killed.
    int runChild(const QString& at) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALVANE_HOME", home->path());
        env.insert("HALVANE_RESTORE_KILL", target);
        env.insert("HALVANE_RESTORE_ARCHIVE", archive);
        env.insert("HALVANE_RESTORE_AT", at);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1").arg(QString::fromUtf8(rkChildTest))});
        EXPECT_TRUE(child.waitForFinished(rkPatienceMs));
        const QByteArray out = child.readAll();
        if (child.exitCode() == 3)
            return -1;
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        const int mark = out.indexOf(rkBlocksMark);
        EXPECT_GE(mark, 0) << out.toStdString();
        if (mark < 0)
            return 0;
        const int from = mark + int(qstrlen(rkBlocksMark));
        return out.mid(from, out.indexOf('\n', from) - from).trimmed().toInt();
    }

    QString target, targetFile, archive, saved;
};

TEST_F(RestoreKillTest, KilledAtAnyStepTheCompanyStandsAsBeforeOrAsRestoredAndOpens) {
    putBack();
    const QStringList before = state();
    ASSERT_TRUE(before.join('\n').contains("Only In The Log"));
    putBack();
    const int blocks = runChild("");
    ASSERT_GE(blocks, 2) << "the backup is too small to be cut while it is unpacked";
    const QStringList after = state();
    ASSERT_NE(after, before);
    ASSERT_FALSE(after.join('\n').contains("Only In The Log"));

    struct Point {
        QString at;
        bool restored;  // where the books must stand after the kill
    };
    const Point points[] = {
        {QString("unpacking:%1").arg(blocks / 2), false},
        {"checked", false},
        // The old file's log is already gone when the kill lands between clearing it and the move.
        {"cleared", false},
        {"moved", true},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(("killed at " + p.at).toStdString());
        putBack();
        EXPECT_EQ(runChild(p.at), -1) << "the child was not killed";
        const QStringList got = state();
        EXPECT_EQ(got == before, !p.restored) << "first rows that differ from before:\n" << [&] {
            QStringList diff;
            for (const QString& row : before)
                if (!got.contains(row) && diff.size() < 5)
                    diff << row;
            return diff.join('\n').toStdString();
        }();
        EXPECT_EQ(got == after, p.restored);
        // The company opens as the program opens it.
        OpenCompany(target);
        EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 0);
        Db::close(QString::fromUtf8(CompanyDb));
    }
    // Killed at its first block, and a restore over what that kill left behind (the half-unpacked
    // file beside the company's) completes.
    putBack();
    EXPECT_EQ(runChild("unpacking:1"), -1);
    ASSERT_TRUE(QFileInfo::exists(targetFile + ".restoring"));
    EXPECT_EQ(state(), before);
    EXPECT_GE(runChild(""), blocks);
    EXPECT_EQ(state(), after);
    EXPECT_FALSE(QFileInfo::exists(targetFile + ".restoring"));
}

}  // namespace

namespace {

TEST_F(RestoreKillTest, ACompanyAnotherProgramIsWritingIsNotRestoredOver) {
    putBack();
    const QStringList before = state();
    putBack();
    QSqlDatabase other = Db::open("RestoreKillOther", targetFile);
    exec(other, "BEGIN IMMEDIATE");
    exec(other, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (901, 'Being Typed', 16)");
    try {
        RestoreBackupArchive(archive, target);
        ADD_FAILURE() << "restored over a company another program writes";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), restoreInUseText(QDir::cleanPath(target)));
    }
    EXPECT_FALSE(QFileInfo::exists(targetFile + ".restoring"));
    // The other program's entry is kept, and nothing else changed.
    exec(other, "COMMIT");
    other = QSqlDatabase();
    Db::close("RestoreKillOther");
    QStringList got = state();
    got.removeIf([](const QString& row) { return row.contains("Being Typed") || row.startsWith("Account: "); });
    QStringList expected = before;
    expected.removeIf([](const QString& row) { return row.startsWith("Account: "); });
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(state().join('\n').contains("Being Typed"));
}

}  // namespace
