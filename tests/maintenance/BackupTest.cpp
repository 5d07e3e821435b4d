#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "maintenance/Backup.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

QByteArray backupHash(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A zip archive of one entry, written here so that its content can be anything.
QByteArray backupZipOf(const char* name, const QByteArray& content) {
    QByteArray out(1 << 16, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name);
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0600);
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
        QDateTime when;
        const char* expect;
    };
    const Case cases[] = {
        {"A/B Traders", QDateTime(QDate(2025, 2, 7), QTime(9, 5)), "A_B_Traders_07_95"},
        {"Sai Finance", QDateTime(QDate(2025, 2, 17), QTime(14, 30)), "Sai_Finance_17_1430"},
        {"X", QDateTime(QDate(2025, 2, 1), QTime(14, 5)), "X_01_145"},
        {"X", QDateTime(QDate(2025, 2, 1), QTime(1, 45)), "X_01_145"},
        {"X", QDateTime(QDate(2025, 2, 1), QTime(0, 0)), "X_01_00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(closingBackupName(c.company, c.when), QString::fromUtf8(c.expect));
    EXPECT_EQ(manualBackupFileName(QDate(2025, 3, 5)), "05_03_2025.bkp");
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
    EXPECT_EQ(rowCounts(target + "/Brevant12.db"), rowCounts(file));
    EXPECT_FALSE(QFileInfo::exists(target + "/Brevant12.db.restoring"));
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

}  // namespace
