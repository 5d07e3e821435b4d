// The copy of the write-ahead log into the file kept out of the saves: a save of many pages leaves
// them in the log (synced) and returns; the copy runs once the event loop is idle, on a thread of
// its own, stops for a save begun meanwhile, runs in the commit where no event loop answers, and
// is over before the connection closes.
#include "platform/Db.h"
#include "platform/LogCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using namespace hv;

namespace {

// Generous: a loaded machine and a sanitizer build; never a measure of speed.
constexpr int kLogCopyPatienceMs = 60000;

class LogCopyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        open();
        exec(conn, QStringLiteral("CREATE TABLE T (id INTEGER, text TEXT)"));
        Db::copyLogWhenIdle(conn);
        fileBytes = size();
    }
    void TearDown() override {
        Db::setLogCopyHook(nullptr);
        Db::close(conn);
    }

    void open() { Db::open(conn, file()); }
    QString file() const { return dir.filePath(QStringLiteral("log.db")); }
    qint64 size() const { return QFileInfo(file()).size(); }
    int count() { return scalar(conn, QStringLiteral("SELECT count(*) FROM T")).toInt(); }

    // About 6 MB of rows (some 1,500 pages) in one save.
    void bigSave(int from) {
        Transaction t(conn);
        exec(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ? + 2999) "
                                  "INSERT INTO T SELECT i, printf('%.2000c', 'x') FROM n"),
             {from, from});
        t.commit();
    }
    void smallSave(int id) {
        Transaction t(conn);
        exec(conn, QStringLiteral("INSERT INTO T (id) VALUES (?)"), {id});
        t.commit();
    }
    // Turns the event loop until no copy is asked for or under way.
    void settle() {
        QElapsedTimer waited;
        waited.start();
        while (!Db::logCopySettled(conn) && waited.elapsed() < kLogCopyPatienceMs) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        ASSERT_TRUE(Db::logCopySettled(conn));
    }

    QTemporaryDir dir;
    const QString conn = QStringLiteral("LogCopyTestDb");
    qint64 fileBytes = 0;
};

TEST_F(LogCopyTest, ASaveOfManyPagesLeavesThemInTheLogUntilTheProgramIsIdle) {
    bigSave(1);
    EXPECT_EQ(size(), fileBytes) << "the save copied its pages into the file";
    EXPECT_GT(QFileInfo(file() + QStringLiteral("-wal")).size(), 4'000'000);
    EXPECT_FALSE(Db::logCopySettled(conn));
    EXPECT_EQ(count(), 3000) << "read through the log meanwhile";
    settle();
    EXPECT_GT(size(), fileBytes + 4'000'000) << "the idle copy put the pages into the file";
    EXPECT_EQ(count(), 3000);

    // The log starts again from its beginning: a second save does not add to its length.
    const qint64 log = QFileInfo(file() + QStringLiteral("-wal")).size();
    bigSave(5001);
    settle();
    EXPECT_LT(QFileInfo(file() + QStringLiteral("-wal")).size(), log * 3 / 2);
    EXPECT_EQ(count(), 6000);
}

// A save begun while the copy runs stops it; the save's commit asks again and the next idle turn
// copies everything once.
std::atomic<int> logCopyStage{0};
void logCopyWaitForSave() {
    logCopyStage = 1;  // about to copy
    QElapsedTimer waited;
    waited.start();
    while (logCopyStage != 2 && waited.elapsed() < kLogCopyPatienceMs)
        QThread::msleep(1);
}

TEST_F(LogCopyTest, ASaveBegunWhileTheCopyRunsStopsIt) {
    bigSave(1);
    logCopyStage = 0;
    Db::setLogCopyHook(logCopyWaitForSave);
    QElapsedTimer waited;
    waited.start();
    while (logCopyStage != 1 && waited.elapsed() < kLogCopyPatienceMs)
        QCoreApplication::processEvents();
    ASSERT_EQ(logCopyStage, 1) << "the idle turn started no copy";
    {
        Transaction t(conn);
        logCopyStage = 2;  // the copy goes on now, stopped by the save begun
        exec(conn, QStringLiteral("INSERT INTO T (id) VALUES (0)"));
        while (!Db::logCopySettled(conn) && waited.elapsed() < kLogCopyPatienceMs)
            QThread::msleep(2);
        EXPECT_EQ(size(), fileBytes) << "the copy went on beside the save";
        t.commit();
    }
    Db::setLogCopyHook(nullptr);
    EXPECT_FALSE(Db::logCopySettled(conn)) << "the save's commit asks for the copy again";
    settle();
    EXPECT_GT(size(), fileBytes + 4'000'000);
    EXPECT_EQ(count(), 3001);
}

// A tool that writes at a stretch, its event loop never turning, still has its log copied: a
// few commits ask in vain, then a commit copies as SQLite would.
TEST_F(LogCopyTest, WithoutAnEventLoopTurningACommitCopiesAfterAFewAsks) {
    bigSave(1);
    EXPECT_EQ(size(), fileBytes);
    int saves = 0;
    while (size() == fileBytes && saves < 50)
        smallSave(10000 + ++saves);
    EXPECT_GT(size(), fileBytes + 4'000'000);
    EXPECT_GE(saves, 2) << "the first commit after the big one copied";
    EXPECT_LE(saves, 10);
    EXPECT_EQ(count(), 3000 + saves);
}

// The close ends the copying thread first, whatever it is doing, and the file holds every save
// once closed: the copy asked and not started, under way, or done.
std::atomic<bool> logCopyStarted{false};
void logCopyNoteStart() { logCopyStarted = true; }

TEST_F(LogCopyTest, TheCloseWaitsForTheCopyAndTheFileHoldsEverySave) {
    Db::setLogCopyHook(logCopyNoteStart);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        bigSave(round * 3000 + 1);
        logCopyStarted = false;
        if (round == 1) {
            QElapsedTimer waited;
            waited.start();
            while (!logCopyStarted && waited.elapsed() < kLogCopyPatienceMs)
                QCoreApplication::processEvents();
            ASSERT_TRUE(logCopyStarted);
        } else if (round == 2) {
            settle();
        }
        Db::close(conn);
        EXPECT_FALSE(QFileInfo::exists(file() + QStringLiteral("-wal"))) << "the last connection's close copies the log";
        open();
        Db::copyLogWhenIdle(conn);
        EXPECT_EQ(count(), (round + 1) * 3000);
        EXPECT_EQ(scalar(conn, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}

}  // namespace
