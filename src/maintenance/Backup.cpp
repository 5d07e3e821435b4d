#include "maintenance/Backup.h"
#include "maintenance/YearAccountKeys.h"

#include "platform/Home.h"

#include "app/CompanyService.h"
#include "app/Rights.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "platform/SqlRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace hv {

namespace {

// The size of a read or a write of an archive or its database: a whole database passes through
// in big pieces, not in the few kilobytes a library takes by itself.
constexpr int kBackupBlock = 1 << 20;

void (*backupRestoreHook)(const char*) = nullptr;
void backupRestoreStep(const char* step) {
    if (backupRestoreHook)
        backupRestoreHook(step);
}

[[noreturn]] void backupFail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Moves a finished file over target in one step (rename(2) replaces an existing target).
void backupMoveInPlace(const QString& from, const QString& target) {
    // A copy of the company's books is readable by its owner only, as the company file is.
    QFile::setPermissions(from, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(from);
        backupFail(QStringLiteral("The file %1 cannot be written.").arg(target));
    }
}

// Folds the write-ahead log of the company database at file into the file itself, so that the
// file alone holds every committed entry and its log and index may go (a program that ended
// without closing leaves entries in the log only). A file that is no database SQLite can read, as
// a damaged company restored over may be, is left as it is: its log is of no use without it.
// Refuses (restoreInUseText) while another program holds the company's log.
void backupFoldLog(const QString& file, const QString& folder) {
    if (!QFileInfo(file).isFile())
        return;
    const QString conn = Db::uniqueName(QStringLiteral("RestoreFold"));
    bool busy = false;
    try {
        // Opening rolls back a journal a killed writer left, as any opening does.
        QSqlDatabase db = Db::open(conn, file);
        // SQLite's own statement: copies the log into the file and empties the log.
        busy = firstRow(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).value(QStringLiteral("busy")).toInt() != 0;
    } catch (const DbError& e) {
        busy = e.number() == 5 || e.number() == 6;  // SQLITE_BUSY, SQLITE_LOCKED
    }
    Db::close(conn);
    if (busy)
        backupFail(restoreInUseText(folder));
}

struct BackupArchiveReader {
    archive* a = archive_read_new();
    ~BackupArchiveReader() { archive_read_free(a); }
};

qint64 backupSizeLimit = kRestoreSizeLimit;

// Why an unpack stopped.
enum class UnpackFailure { None, Damaged, NoSpace, ReadOnly, TooLarge, Unwritable };

// What a failed write of the file tells of its cause (errno).
UnpackFailure backupWriteFailure(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return UnpackFailure::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
        return UnpackFailure::ReadOnly;
    default:
        return UnpackFailure::Unwritable;
    }
}

// Makes the file a backup or a restore writes at path, readable by its owner only: what stands at
// that name is removed first (a link is removed, never followed, as the manual backup's copy does),
// then the file is made anew or not at all, never opened through a link nor over a file put there
// meanwhile. The descriptor, or -1 with errno telling why.
int backupCreateNew(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        return -1;
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The file an unpack or an archive writes (made by backupCreateNew), through the system's own
// calls so that a failure keeps its cause.
class BackupOutFile {
public:
    explicit BackupOutFile(const QString& path) : m_fd(backupCreateNew(path)), m_error(m_fd < 0 ? errno : 0) {}
    ~BackupOutFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BackupOutFile(const BackupOutFile&) = delete;
    BackupOutFile& operator=(const BackupOutFile&) = delete;
    int error() const { return m_error; }
    int descriptor() const { return m_fd; }
    bool write(const char* data, qint64 size) {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) {
            m_error = errno;
            return false;
        }
        return true;
    }

private:
    int m_fd;
    int m_error;
};

// Unpacks the one database entry of a backup archive to target, never more than the size limit
// nor more than the free space of target's folder: an entry stated larger is refused before a
// byte is written, and one that turns out larger is cut off as soon as it passes. Damaged when
// the archive cannot be read whole or holds no such entry.
UnpackFailure backupUnpack(const QString& archivePath, const QString& target, const char* step = nullptr) {
    BackupArchiveReader r;
    archive_read_support_format_zip(r.a);
    if (archive_read_open_filename(r.a, QFile::encodeName(archivePath).constData(), 65536) != ARCHIVE_OK)
        return UnpackFailure::Damaged;
    const qint64 room = QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable();
    auto tooBig = [&](qint64 size) {
        if (size > backupSizeLimit)
            return UnpackFailure::TooLarge;
        if (room >= 0 && size > room)
            return UnpackFailure::NoSpace;
        return UnpackFailure::None;
    };
    archive_entry* e = nullptr;
    int found = 0;
    while (true) {
        const int rc = archive_read_next_header(r.a, &e);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc != ARCHIVE_OK)
            return UnpackFailure::Damaged;
        const QString name = QString::fromUtf8(archive_entry_pathname(e));
        if (archive_entry_filetype(e) != AE_IFREG || !(name.endsWith(QLatin1String(".db")) || name.endsWith(QLatin1String(".mdb")))) {
            archive_read_data_skip(r.a);
            continue;
        }
        if (++found > 1)
            return UnpackFailure::Damaged;  // a backup holds one database
        const bool sized = archive_entry_size_is_set(e);
        if (sized)
            if (const UnpackFailure f = tooBig(archive_entry_size(e)); f != UnpackFailure::None)
                return f;
        BackupOutFile out(target);
        if (out.error() != 0)
            return backupWriteFailure(out.error());
        char buf[1 << 16];
        la_ssize_t n = 0;
        qint64 written = 0;
        while ((n = archive_read_data(r.a, buf, sizeof buf)) > 0) {
            written += n;
            if (const UnpackFailure f = tooBig(written); f != UnpackFailure::None)
                return f;
            if (!out.write(buf, n))
                return backupWriteFailure(out.error());
            if (step)
                backupRestoreStep(step);
        }
        if (!out.close())
            return backupWriteFailure(out.error());
        if (n < 0 || (sized && written != archive_entry_size(e)))
            return UnpackFailure::Damaged;
    }
    return found == 1 ? UnpackFailure::None : UnpackFailure::Damaged;
}

// Reads an archive written by WriteBackupArchive back as a restore reads it, its database entry
// unpacked to nowhere (the reading checks each entry's checksum): the size the entry unpacks to,
// or -1 when the archive cannot be read whole or holds no such entry.
qint64 backupReadBack(const QString& archivePath) {
    BackupArchiveReader r;
    archive_read_support_format_zip(r.a);
    if (archive_read_open_filename(r.a, QFile::encodeName(archivePath).constData(), kBackupBlock) != ARCHIVE_OK)
        return -1;
    archive_entry* e = nullptr;
    qint64 size = -1;
    int rc = ARCHIVE_OK;
    while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK) {
        if (size >= 0)
            return -1;  // a backup holds one entry
        std::vector<char> buf(kBackupBlock);
        la_ssize_t n = 0;
        size = 0;
        while ((n = archive_read_data(r.a, buf.data(), buf.size())) > 0)
            size += n;
        if (n < 0)
            return -1;
    }
    return rc == ARCHIVE_EOF ? size : -1;
}

// The files SQLite may keep beside a database file.
void backupRemoveWithSidecars(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QString::fromUtf8(suffix));
}

// True when file is a SQLite company database that passes its integrity check.
bool backupDatabaseIsWhole(const QString& file) {
    const QString conn = Db::uniqueName(QStringLiteral("BackupCheck"));
    bool ok = false;
    try {
        QSqlDatabase db = Db::open(conn, file, true);
        ok = scalar(db, QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok") &&
             tableExists(db, QStringLiteral("Company")) && tableExists(db, QStringLiteral("FinancialYear"));
    } catch (const std::exception&) {
        ok = false;
    }
    Db::close(conn);
    return ok;
}

}  // namespace

namespace {
// A name as a backup's file name holds it: every character but letters and digits made "_", at
// most kBackupNameCompanyLength of them.
QString backupNamePart(const QString& name) {
    QString part = name.left(kBackupNameCompanyLength);
    // A letter's marks (the vowel signs of Indian scripts) stay with it.
    for (QChar& c : part)
        if (!c.isLetterOrNumber() && !c.isMark())
            c = QLatin1Char('_');
    return part;
}
}  // namespace

namespace {
// The part of a backup's name that tells whose books it holds: the company's name and the name of
// its own folder ("Data 3"), each as backupNamePart writes it, joined by "_"; a part that is empty
// is left out.
QString backupBooksName(const QString& companyName, const QString& companyFolder) {
    QStringList parts;
    for (const QString& p : {companyName.trimmed(), QFileInfo(QDir::cleanPath(companyFolder)).fileName()})
        if (!p.isEmpty())
            parts << backupNamePart(p);
    return parts.join(QLatin1Char('_'));
}

// The books' part and the time's, joined by "_" (the time alone for no books).
QString backupNameAt(const QString& companyName, const QString& companyFolder, const QString& time) {
    const QString books = backupBooksName(companyName, companyFolder);
    return books.isEmpty() ? time : books + QLatin1Char('_') + time;
}
}  // namespace

QString closingBackupName(const QString& companyName, const QString& companyFolder, const QDateTime& when) {
    return backupNameAt(companyName, companyFolder, when.toString(QStringLiteral("dd_MM_yyyy_HHmm")));
}

QString backupFolder() { return QDir::cleanPath(Home::path(QStringLiteral("Backup"))); }

QString manualBackupFileName(const QString& companyName, const QString& companyFolder, const QDate& day) {
    return backupNameAt(companyName, companyFolder, day.toString(QStringLiteral("dd_MM_yyyy"))) + QStringLiteral(".bkp");
}

bool mayReplaceBackups(const QStringList& files, const QString& heading) {
    QStringList there;
    for (const QString& f : files)
        if (QFileInfo::exists(f) && !there.contains(QDir::cleanPath(f)))
            there << QDir::cleanPath(f);
    if (there.isEmpty())
        return true;
    return Msg::box(QStringLiteral("%1\n%2\n\nReplace it with this backup?").arg(heading, there.join(QLatin1Char('\n'))),
                    MsgButtons::YesNoDefaultNo, MsgIcon::Question, QStringLiteral("Backup")) == MsgResult::Yes;
}

QString manualBackupSavedText(const QString& file) {
    const QFileInfo written(file);
    return QStringLiteral("BackUp Saved Sucessfully. . .\n\nFolder : %1\nFile : %2")
        .arg(QDir::toNativeSeparators(written.absolutePath()), written.fileName());
}

QString restoreInUseText(const QString& companyFolder) {
    return QStringLiteral("The company in %1 is in use by another program. Close it there before restoring its backup.")
        .arg(companyFolder);
}

QString restoreNoSpaceText(const QString& companyFolder) {
    return QStringLiteral("There is not enough space on the disk of %1 to restore the backup. Nothing was restored.")
        .arg(companyFolder);
}

QString restoreReadOnlyText(const QString& companyFolder) {
    return QStringLiteral("The folder %1 is read-only: the backup cannot be restored there. Nothing was restored.")
        .arg(companyFolder);
}

QString restoreTooLargeText(const QString& archivePath) {
    return QStringLiteral("The backup archive %1 unpacks to more than %2 MB, more than a company database can be. "
                          "Nothing was restored.")
        .arg(archivePath)
        .arg(backupSizeLimit / (1024 * 1024));
}

qint64 SetRestoreSizeLimit(qint64 bytes) { return std::exchange(backupSizeLimit, bytes); }

QString backupArchiveRefusal(const QString& archivePath) {
    return QStringLiteral("The backup archive %1 is damaged or holds no company database. Nothing was restored.").arg(archivePath);
}

void SnapshotDatabase(const QString& databaseFile, const QString& target) {
    if (!QFileInfo(databaseFile).isFile())
        backupFail(QStringLiteral("No company database at %1").arg(databaseFile));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    const QString conn = Db::uniqueName(QStringLiteral("Snapshot"));
    try {
        QSqlDatabase db = Db::open(conn, databaseFile, true);
        copyDatabasePages(db, part);
    } catch (...) {
        Db::close(conn);
        QFile::remove(part);
        throw;
    }
    Db::close(conn);
    backupMoveInPlace(part, target);
}

void CopyFileInPlace(const QString& source, const QString& target) {
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        backupFail(QStringLiteral("The file %1 cannot be written.").arg(target));
    }
    backupMoveInPlace(part, target);
}

qint64 WriteBackupArchive(const QString& databaseFile, const QString& archivePath, const QString& entryName) {
    const QString snapshot = archivePath + QStringLiteral(".snapshot");
    const QString part = archivePath + QStringLiteral(".part");
    SnapshotDatabase(databaseFile, snapshot);
    auto cleanup = [&] {
        QFile::remove(snapshot);
        QFile::remove(part);
    };
    try {
        QFile in(snapshot);
        if (!in.open(QIODevice::ReadOnly))
            backupFail(QStringLiteral("The copy %1 cannot be read.").arg(snapshot));
        const auto unwritable = [&part](const QString& why) {
            backupFail(QStringLiteral("The archive %1 cannot be written: %2").arg(part, why));
        };
        // Never through what stood at the part's name (a link to the company's own file, say). The
        // file outlives the archive writing into it, which is freed first.
        BackupOutFile out(part);
        if (out.error() != 0)
            unwritable(QString::fromLocal8Bit(std::strerror(out.error())));
        std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
        archive_write_set_format_zip(a.get());
        // The fastest deflate level: a company database packs nearly as small at it as at the
        // default level, in a fraction of the time. Written in big blocks, the last one unpadded.
        archive_write_set_format_option(a.get(), "zip", "compression-level", "1");
        archive_write_set_bytes_per_block(a.get(), kBackupBlock);
        archive_write_set_bytes_in_last_block(a.get(), 1);
        if (archive_write_open_fd(a.get(), out.descriptor()) != ARCHIVE_OK)
            unwritable(QString::fromUtf8(archive_error_string(a.get())));
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(e.get(), entryName.toUtf8().constData());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0600);
        archive_entry_set_size(e.get(), in.size());
        archive_entry_set_mtime(e.get(), QFileInfo(databaseFile).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK)
            backupFail(QString::fromUtf8(archive_error_string(a.get())));
        QByteArray buf(kBackupBlock, Qt::Uninitialized);
        qint64 n = 0;
        while ((n = in.read(buf.data(), buf.size())) > 0)
            if (archive_write_data(a.get(), buf.constData(), size_t(n)) != n)
                backupFail(QString::fromUtf8(archive_error_string(a.get())));
        if (n < 0)
            backupFail(QStringLiteral("The copy %1 cannot be read.").arg(snapshot));
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK || archive_write_close(a.get()) != ARCHIVE_OK)
            unwritable(QString::fromUtf8(archive_error_string(a.get())));
        if (!out.close())
            unwritable(QString::fromLocal8Bit(std::strerror(out.error())));
        in.close();
        // Read back before it takes the archive's name: a short disk or a write error shows here.
        if (backupReadBack(part) != QFileInfo(snapshot).size())
            backupFail(QStringLiteral("The archive %1 could not be read back whole.").arg(archivePath));
        QFile::remove(snapshot);
        backupMoveInPlace(part, archivePath);
    } catch (...) {
        cleanup();
        throw;
    }
    return QFileInfo(archivePath).size();
}

void setRestoreStepHook(void (*hook)(const char* step)) { backupRestoreHook = hook; }

void RestoreBackupArchive(const QString& archivePath, const QString& companyFolder) {
    // A user logged in to a company restores only with the right to the Utilities.
    if (!canUseUtilities())
        backupFail(noUtilitiesRightText(QStringLiteral("Restore")));
    const QString folder = QDir::cleanPath(companyFolder);
    if (isCurrentCompanyFolder(folder))
        backupFail(QStringLiteral("Close the company before restoring its backup."));
    if (!QFileInfo(folder).isDir())
        backupFail(QStringLiteral("The folder %1 does not exist.").arg(folder));
    const QString target = folder + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    const QString staging = target + QStringLiteral(".restoring");
    backupRemoveWithSidecars(staging);
    UnpackFailure failed = backupUnpack(archivePath, staging, "unpacking");
    if (failed == UnpackFailure::None && !backupDatabaseIsWhole(staging))
        failed = UnpackFailure::Damaged;
    // The check's reading leaves SQLite's files beside the unpacked file; none may follow it.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(staging + QString::fromUtf8(suffix));
    if (failed != UnpackFailure::None) {
        backupRemoveWithSidecars(staging);
        switch (failed) {
        case UnpackFailure::NoSpace: backupFail(restoreNoSpaceText(folder));
        case UnpackFailure::ReadOnly: backupFail(restoreReadOnlyText(folder));
        case UnpackFailure::TooLarge: backupFail(restoreTooLargeText(archivePath));
        case UnpackFailure::Unwritable:
            backupFail(QStringLiteral("The file %1 cannot be written. Nothing was restored.").arg(staging));
        default: backupFail(backupArchiveRefusal(archivePath));
        }
    }
    backupRestoreStep("checked");
    // A backup older than the year's last account would give its next new account a key the later
    // years hold already as one of theirs: the key mark goes above them first.
    raiseKeysFromOtherYears(staging, folder);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(staging + QString::fromUtf8(suffix));
    SyncToDisk(staging);
    // A log or journal left beside the old file would be read into the new one, so they go; but
    // first the old file takes in what its log holds, so that a restore cut short after they went
    // leaves the company as it was.
    try {
        backupFoldLog(target, folder);
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QString::fromUtf8(suffix));
    backupRestoreStep("cleared");
    backupMoveInPlace(staging, target);
    SyncToDisk(folder);
    backupRestoreStep("moved");
}

}  // namespace hv
