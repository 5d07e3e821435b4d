#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "maintenance/Backup.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <archive.h>
#include <archive_entry.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace hv;
using namespace hv::test;

namespace {

QByteArray backupHash(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A zip archive of one entry, written here so that its content can be anything; its size stated
// in the entry's header or left out (the archive then only tells it at the end of the data).
QByteArray backupZipOf(const char* name, const QByteArray& content, bool stateSize = true) {
    QByteArray out(content.size() + (1 << 16), '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name);
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0600);
    if (stateSize)
        archive_entry_set_size(e, content.size());
    archive_write_header(a, e);
    archive_write_data(a, content.constData(), size_t(content.size()));
    archive_write_close(a);
    archive_entry_free(e);
    archive_write_free(a);
    out.truncate(int(used));
    return out;
}

TEST(BackupNames, ClosingAndManualNames) {
    struct Case {
        const char* company;
        const char* folder;
        QDateTime when;
        const char* expect;
    };
    const Case cases[] = {
        {"A/B Traders", "/d/Data 3", QDateTime(QDate(2025, 2, 7), QTime(9, 5)), "A_B_Traders_Data_3_07_02_2025_0905"},
        {"Sai Finance", "/d/Data 3", QDateTime(QDate(2025, 2, 17), QTime(14, 30)), "Sai_Finance_Data_3_17_02_2025_1430"},
        // two companies of one name (or two years of one company) in one minute: their folders
        // tell them apart
        {"Sai Finance", "/d/Data 12/", QDateTime(QDate(2025, 2, 17), QTime(14, 30)), "Sai_Finance_Data_12_17_02_2025_1430"},
        // hours and minutes of two digits: 14:05 and 1:45 are two names
        {"X", "/d/Data 1", QDateTime(QDate(2025, 2, 1), QTime(14, 5)), "X_Data_1_01_02_2025_1405"},
        {"X", "/d/Data 1", QDateTime(QDate(2025, 2, 1), QTime(1, 45)), "X_Data_1_01_02_2025_0145"},
        {"X", "/d/Data 1", QDateTime(QDate(2025, 2, 1), QTime(0, 0)), "X_Data_1_01_02_2025_0000"},
        // the same day of another month is another name
        {"X", "/d/Data 1", QDateTime(QDate(2025, 3, 1), QTime(0, 0)), "X_Data_1_01_03_2025_0000"},
        // what a file system refuses or reads otherwise is "_"; letters of any script stay
        {"Om \"Sai\" 50% <A:B>\\C*?|.", "/d/Data 2", QDateTime(QDate(2025, 2, 1), QTime(9, 0)),
         "Om__Sai__50___A_B__C_____Data_2_01_02_2025_0900"},
        {"श्री गणेश", "/d/Data 5", QDateTime(QDate(2025, 2, 1), QTime(9, 0)), "श्री_गणेश_Data_5_01_02_2025_0900"},
        // a company without a name, and no company at all
        {"  ", "/d/Data 6", QDateTime(QDate(2025, 2, 1), QTime(9, 0)), "Data_6_01_02_2025_0900"},
        {"", "", QDateTime(QDate(2025, 2, 1), QTime(9, 0)), "01_02_2025_0900"},
    };
    for (const Case& c : cases) {
        const QString company = QString::fromUtf8(c.company), folder = QString::fromUtf8(c.folder);
        EXPECT_EQ(closingBackupName(company, folder, c.when), QString::fromUtf8(c.expect));
        // The manual backup's name holds the same books' part, then the day alone.
        EXPECT_EQ(manualBackupFileName(company, folder, c.when.date()),
                  closingBackupName(company, folder, c.when).chopped(5) + ".bkp");
    }
}

TEST(BackupNames, ManualNameHoldsTheCompanyAndItsFolder) {
    struct Case {
        const char* company;
        const char* folder;
        const char* expect;
    };
    const Case cases[] = {
        {"Sai Finance", "/home/u/Data/Data 3", "Sai_Finance_Data_3_05_03_2025.bkp"},
        // two companies of one name (or two years of one company) are told apart by their folders
        {"Sai Finance", "/home/u/Data/Data 12/", "Sai_Finance_Data_12_05_03_2025.bkp"},
        {"A/B \"Traders\" 50%", "/d/Data 4", "A_B__Traders__50__Data_4_05_03_2025.bkp"},
        {"श्री गणेश", "/d/Data 5", "श्री_गणेश_Data_5_05_03_2025.bkp"},
        // a company without a name, and no company at all
        {"  ", "/d/Data 6", "Data_6_05_03_2025.bkp"},
        {"", "", "05_03_2025.bkp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manualBackupFileName(QString::fromUtf8(c.company), QString::fromUtf8(c.folder), QDate(2025, 3, 5)),
                  QString::fromUtf8(c.expect));
}

// A zip archive at path of one entry holding file's bytes.
void zipFile(const QString& path, const QString& file, bool stateSize) {
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(backupZipOf("x.db", in.readAll(), stateSize));
}

class BackupTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        for (int i = 0; i < 200; ++i)
            exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, EntryDate) VALUES (?, 1, ?, 'D', '2024-05-01')",
                 {i + 1, 10.5 + i});
        exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (500, 'Ram''s Shop', 16)");
        file = login().CompanyFolder + "/Brevant12.db";
        archive = home->path() + "/x.zip";
        // A second company to restore over.
        target = home->path() + "/Target";
        QDir().mkpath(target);
        SnapshotDatabase(file, target + "/Brevant12.db");
        exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (501, 'After Snapshot', 16)");
    }

    QMap<QString, int> rowCounts(const QString& dbFile) {
        QMap<QString, int> out;
        QSqlDatabase d = Db::open("BackupCount", dbFile, true);
        for (const QVariantMap& t : rows(d, "SELECT name FROM sqlite_master WHERE type = 'table'"))
            out.insert(t.value("name").toString(),
                       scalar(d, QString("SELECT count(*) FROM %1").arg(ident(t.value("name").toString()))).toInt());
        EXPECT_EQ(scalar(d, "PRAGMA integrity_check").toString(), "ok");
        d = QSqlDatabase();
        Db::close("BackupCount");
        return out;
    }

    QString file, archive, target;
};

TEST_F(BackupTest, RestoredArchiveGivesTheSameDatabase) {
    const qint64 size = WriteBackupArchive(file, archive, "Test_Finance_07_95.db");
    EXPECT_GT(size, 0);
    EXPECT_EQ(QFileInfo(archive).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);  // owner only
    EXPECT_FALSE(QFileInfo::exists(archive + ".part"));
    EXPECT_FALSE(QFileInfo::exists(archive + ".snapshot"));
    RestoreBackupArchive(archive, target);
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Brevant12.db"});
    EXPECT_EQ(rowCounts(target + "/Brevant12.db"), rowCounts(file));
}

// A snapshot of a company another connection is writing: what was committed (still in the log
// only) is in it, an entry not yet committed is not, and the copy is a database of its own that
// opens with no log beside it.
TEST_F(BackupTest, ASnapshotHoldsWhatWasCommittedAndNeedsNoLog) {
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (502, 'In The Log', 16)");
    ASSERT_TRUE(QFileInfo(file + "-wal").size() > 0);
    QSqlDatabase writer = Db::open("SnapshotWriter", file);
    exec(writer, "BEGIN IMMEDIATE");
    exec(writer, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (503, 'Not Committed', 16)");
    const QString copy = home->path() + "/Copy/Brevant12.db";
    QDir().mkpath(home->path() + "/Copy");
    SnapshotDatabase(file, copy);
    exec(writer, "ROLLBACK");
    writer = QSqlDatabase();
    Db::close("SnapshotWriter");

    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(20);
    EXPECT_EQ(head.mid(18, 2), QByteArray("\x01\x01", 2));  // no write-ahead log
    f.close();
    EXPECT_EQ(rowCounts(copy), rowCounts(file));
    QSqlDatabase c = Db::open("SnapshotCopy", copy, true);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM Account WHERE AccountID IN (501, 502)").toInt(), 2);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM Account WHERE AccountID = 503").toInt(), 0);
    c = QSqlDatabase();
    Db::close("SnapshotCopy");
    EXPECT_EQ(QDir(home->path() + "/Copy").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Brevant12.db"});
}

// An archive holding a copy of a company file as it lies on the disk (in write-ahead log mode):
// the check of the unpacked file reads it through SQLite, which leaves its log files beside it;
// nothing but the company's file may stay.
TEST_F(BackupTest, ARestoreLeavesNothingBesideTheCompanysFile) {
    exec(db(), "PRAGMA wal_checkpoint(TRUNCATE)");
    const QString copy = home->path() + "/copy.db";
    ASSERT_TRUE(QFile::copy(file, copy));
    zipFile(archive, copy, true);
    RestoreBackupArchive(archive, target);
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Brevant12.db"});
    EXPECT_EQ(rowCounts(target + "/Brevant12.db"), rowCounts(file));
}

TEST_F(BackupTest, DamagedArchiveIsRefusedAndNothingOverwritten) {
    WriteBackupArchive(file, archive, "Test_Finance_07_95.db");
    QFile a(archive);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray whole = a.readAll();
    a.close();
    QByteArray flipped = whole;
    for (int i = 200; i < 260; ++i)
        flipped[i] = char(flipped[i] ^ 0x5a);
    const QByteArray notes = backupZipOf("notes.txt", "a note");
    const QByteArray notDatabase = backupZipOf("x.db", "not a database at all");

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short", whole.left(whole.size() / 2)},
        {"bytes changed", flipped},
        {"not an archive", QByteArray("just some text")},
        {"empty file", QByteArray()},
        {"no database inside", notes},
        {"a database entry that is no database", notDatabase},
    };
    const QByteArray before = backupHash(target + "/Brevant12.db");
    for (const auto& c : cases) {
        const QString bad = home->path() + "/bad.zip";
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        try {
            RestoreBackupArchive(bad, target);
            ADD_FAILURE() << c.what << ": restored";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), backupArchiveRefusal(bad)) << c.what;
        }
        EXPECT_EQ(backupHash(target + "/Brevant12.db"), before) << c.what;
        EXPECT_FALSE(QFileInfo::exists(target + "/Brevant12.db.restoring")) << c.what;
    }
}

TEST_F(BackupTest, OpenCompanyIsNotRestoredOver) {
    WriteBackupArchive(file, archive, "x.db");
    const QByteArray before = backupHash(file);
    EXPECT_THROW(RestoreBackupArchive(archive, login().CompanyFolder), std::runtime_error);
    EXPECT_EQ(backupHash(file), before);
}

TEST_F(BackupTest, ArchiveInAFolderThatCannotBeWrittenFails) {
    EXPECT_THROW(WriteBackupArchive(file, home->path() + "/no/such/folder/x.zip", "x.db"), std::runtime_error);
    EXPECT_THROW(SnapshotDatabase(home->path() + "/none.db", home->path() + "/y.db"), std::runtime_error);
}

// What a restore writes before it stops: the blocks unpacked beside the company's file.
int g_unpackedBlocks = 0;
void countUnpacked(const char* step) {
    if (qstrcmp(step, "unpacking") == 0)
        ++g_unpackedBlocks;
}

TEST_F(BackupTest, WhatARestoreUnpacksIsBounded) {
    const QString db = home->path() + "/copy.db";
    SnapshotDatabase(file, db);
    const qint64 size = QFileInfo(db).size();
    ASSERT_GT(size, 4 * 65536);
    const qint64 limit = size / 4;
    const qint64 previous = SetRestoreSizeLimit(limit);
    setRestoreStepHook(countUnpacked);
    const QByteArray before = backupHash(target + "/Brevant12.db");
    for (const bool stated : {true, false}) {
        SCOPED_TRACE(stated ? "size stated" : "size left out");
        zipFile(archive, db, stated);
        g_unpackedBlocks = 0;
        try {
            RestoreBackupArchive(archive, target);
            ADD_FAILURE() << "restored";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), restoreTooLargeText(archive));
        }
        // A stated size is refused before anything is written; one found while unpacking is
        // cut off at the limit.
        if (stated)
            EXPECT_EQ(g_unpackedBlocks, 0);
        else
            EXPECT_LE(qint64(g_unpackedBlocks) * 65536, limit);
        EXPECT_EQ(backupHash(target + "/Brevant12.db"), before);
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Brevant12.db"});
    }
    setRestoreStepHook(nullptr);
    SetRestoreSizeLimit(previous);
    // Within the limit it is restored.
    RestoreBackupArchive(archive, target);
    EXPECT_EQ(rowCounts(target + "/Brevant12.db"), rowCounts(db));
}

// A disk that takes no more: the write of the unpacked file fails, and the restore says so rather
// than calling the archive damaged.
TEST_F(BackupTest, ARestoreOnAFullDiskSaysSo) {
    WriteBackupArchive(file, archive, "x.db");
    const QByteArray before = backupHash(target + "/Brevant12.db");
    // The process may not make a file larger than 64 KiB, as a disk with that much room left.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 65536;
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString said;
    try {
        RestoreBackupArchive(archive, target);
    } catch (const std::runtime_error& e) {
        said = QString::fromUtf8(e.what());
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(said, restoreNoSpaceText(QDir::cleanPath(target)));
    EXPECT_TRUE(said.contains("not enough space"));
    EXPECT_EQ(backupHash(target + "/Brevant12.db"), before);
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Brevant12.db"});
}

// A small disk of its own and a read-only one, where the system lets this process mount them (as
// root); a folder without write permission otherwise.
TEST_F(BackupTest, ARestoreOnASmallOrReadOnlyDiskSaysWhatFailed) {
    WriteBackupArchive(file, archive, "x.db");
    struct Case {
        const char* what;
        const char* options;  // tmpfs mount options; nullptr: a folder made read-only by its mode
        bool readOnly;
    };
    std::vector<Case> cases;
    if (geteuid() == 0) {
        cases.push_back({"small disk", "size=64k", false});
        cases.push_back({"read-only disk", "size=1m", true});
    } else {
        cases.push_back({"read-only folder", nullptr, true});
    }
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = home->path() + "/Disk";
        QDir().mkpath(folder);
        const QByteArray where = QFile::encodeName(folder);
        if (c.options) {
            if (::mount("tmpfs", where.constData(), "tmpfs", c.readOnly ? MS_RDONLY : 0, c.options) != 0)
                continue;  // not allowed here
        } else {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        ++tried;
        QString said;
        try {
            RestoreBackupArchive(archive, folder);
        } catch (const std::runtime_error& e) {
            said = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(said, c.readOnly ? restoreReadOnlyText(QDir::cleanPath(folder)) : restoreNoSpaceText(QDir::cleanPath(folder)));
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        if (c.options)
            ::umount2(where.constData(), MNT_DETACH);
        else
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(folder).removeRecursively();
    }
    if (tried == 0)
        GTEST_SKIP() << "no disk of its own can be mounted here";
}

}  // namespace
