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

#include <sqlite3.h>

#include <algorithm>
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
        Db::setLogCopyWaitPages(0);
        Db::close(conn);
    }

    void open() { Db::open(conn, file()); }
    QString file() const { return dir.filePath(QStringLiteral("log.db")); }
    qint64 size() const { return QFileInfo(file()).size(); }
    qint64 logSize() const { return QFileInfo(file() + QStringLiteral("-wal")).size(); }
    int count() { return scalar(conn, QStringLiteral("SELECT count(*) FROM T")).toInt(); }

    // About 6 MB of rows (some 1,500 pages) in one save, or 2 KB a row for other counts.
    void bigSave(int from, int rows = 3000) {
        Transaction t(conn);
        exec(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ? + ? - 1) "
                                  "INSERT INTO T SELECT i, printf('%.2000c', 'x') FROM n"),
             {from, from, rows});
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

// A series of big saves, the event loop turning once between two of them (the copy starts and the
// next save comes at once) or not at all: each save begins once the log of the one before is
// copied, so the log starts over and never holds more than about one save's pages, and once the
// series is copied the next save cuts the log's file back to the size limit. (The bound of pages
// is lowered to the test's saves of about 10 MB.)
TEST_F(LogCopyTest, ASeriesOfBigSavesLeavesTheLogAtOneSavesPages) {
    Db::setLogCopyWaitPages(1000);
    for (const bool turning : {true, false}) {
        SCOPED_TRACE(turning ? "the event loop turning once between saves" : "no event loop turning");
        exec(conn, QStringLiteral("DELETE FROM T"));
        settle();
        bigSave(1, 5000);
        const qint64 oneSave = logSize();
        ASSERT_GT(oneSave, 8'000'000);
        qint64 largest = oneSave;
        for (int i = 1; i < 6; ++i) {
            if (turning)
                QCoreApplication::processEvents();
            bigSave(i * 5000 + 1, 5000);
            largest = std::max(largest, logSize());
        }
        EXPECT_LE(largest, oneSave * 6 / 5) << "the log grew by the saves of the series";
        EXPECT_EQ(count(), 30000);
        settle();
        smallSave(0);
        EXPECT_LE(logSize(), 8 * 1024 * 1024 + 65536) << "the log's file kept a big save's size";
        EXPECT_EQ(count(), 30001);
    }
}

// The copy into the file syncs it as a save syncs the log: a file watched through a layer of its
// own shows every write of the copy followed by a sync of the file before the copy is over.
struct SyncWatch {
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline std::atomic<int> fileWrites{0}, unsyncedWrites{0};

    struct File {
        const sqlite3_io_methods* methods;
        bool mainFile;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
        static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    };
    static int xClose(sqlite3_file* f) { return File::of(f)->real()->pMethods->xClose(File::of(f)->real()); }
    static int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return File::of(f)->real()->pMethods->xRead(File::of(f)->real(), b, n, o);
    }
    static int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (File::of(f)->mainFile) {
            ++fileWrites;
            ++unsyncedWrites;
        }
        return File::of(f)->real()->pMethods->xWrite(File::of(f)->real(), b, n, o);
    }
    static int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return File::of(f)->real()->pMethods->xTruncate(File::of(f)->real(), n); }
    static int xSync(sqlite3_file* f, int flags) {
        const int rc = File::of(f)->real()->pMethods->xSync(File::of(f)->real(), flags);
        if (File::of(f)->mainFile && rc == SQLITE_OK)
            unsyncedWrites = 0;
        return rc;
    }
    static int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return File::of(f)->real()->pMethods->xFileSize(File::of(f)->real(), n); }
    static int xLock(sqlite3_file* f, int l) { return File::of(f)->real()->pMethods->xLock(File::of(f)->real(), l); }
    static int xUnlock(sqlite3_file* f, int l) { return File::of(f)->real()->pMethods->xUnlock(File::of(f)->real(), l); }
    static int xCheckReservedLock(sqlite3_file* f, int* r) {
        return File::of(f)->real()->pMethods->xCheckReservedLock(File::of(f)->real(), r);
    }
    static int xFileControl(sqlite3_file* f, int op, void* a) {
        return File::of(f)->real()->pMethods->xFileControl(File::of(f)->real(), op, a);
    }
    static int xSectorSize(sqlite3_file* f) { return File::of(f)->real()->pMethods->xSectorSize(File::of(f)->real()); }
    static int xDeviceCharacteristics(sqlite3_file* f) {
        return File::of(f)->real()->pMethods->xDeviceCharacteristics(File::of(f)->real());
    }
    static int xShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) {
        return File::of(f)->real()->pMethods->xShmMap(File::of(f)->real(), i, n, w, p);
    }
    static int xShmLock(sqlite3_file* f, int o, int n, int fl) {
        return File::of(f)->real()->pMethods->xShmLock(File::of(f)->real(), o, n, fl);
    }
    static void xShmBarrier(sqlite3_file* f) { File::of(f)->real()->pMethods->xShmBarrier(File::of(f)->real()); }
    static int xShmUnmap(sqlite3_file* f, int d) { return File::of(f)->real()->pMethods->xShmUnmap(File::of(f)->real(), d); }
    static int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return File::of(f)->real()->pMethods->xFetch(File::of(f)->real(), o, n, p);
    }
    static int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
        return File::of(f)->real()->pMethods->xUnfetch(File::of(f)->real(), o, p);
    }
    static constexpr sqlite3_io_methods methods{3,        xClose,      xRead,     xWrite,        xTruncate,
                                                xSync,    xFileSize,   xLock,     xUnlock,       xCheckReservedLock,
                                                xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                                xShmBarrier,  xShmUnmap,   xFetch,    xUnfetch};
    static int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* w = File::of(f);
        w->methods = nullptr;
        w->mainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = real->xOpen(real, name, w->real(), flags, outFlags);
        if (rc == SQLITE_OK && w->real()->pMethods)
            w->methods = &methods;
        return rc;
    }

    SyncWatch() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "syncwatch";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = xOpen;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~SyncWatch() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

TEST_F(LogCopyTest, TheCopySyncsTheFileItWrites) {
    Db::close(conn);
    {
        const SyncWatch watch;
        open();
        Db::copyLogWhenIdle(conn);
        bigSave(1);
        SyncWatch::fileWrites = 0;
        settle();
        EXPECT_GT(SyncWatch::fileWrites, 1000) << "the copy wrote no pages into the file";
        EXPECT_EQ(SyncWatch::unsyncedWrites, 0) << "pages of the copy left unsynced in the file";
        EXPECT_EQ(count(), 3000);
        Db::close(conn);
    }
    open();
}

}  // namespace
