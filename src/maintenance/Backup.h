#pragma once
// Backups of a company database: a consistent copy of the file taken while the company may be
// open, zip archives of it (written, checked and only then put in place), and the restore of such
// an archive, which replaces the company's database in one step or not at all.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace hv {

// The closing backup's name: the books' part of the manual backup's name (the company's name and
// the name of its own folder, each with every character but letters and digits, a blank, "/", a
// quote, "%", ..., made "_", at most kBackupNameCompanyLength of each, joined by "_"), then "_" and
// the day and time as "dd_MM_yyyy_HHmm", every part of two digits (of four for the year): two
// companies of one name, or two years of one company, have two folders and so never share a name,
// nor do two minutes ("A/B Traders" of the folder "Data 3" at 9:05 on 7 February 2025:
// "A_B_Traders_Data_3_07_02_2025_0905").
QString closingBackupName(const QString& companyName, const QString& companyFolder, const QDateTime& when);
inline constexpr int kBackupNameCompanyLength = 60;

// The home's "Backup" folder (not made here): where both backups go unless the user chooses
// another folder.
QString backupFolder();

// The manual backup's file name: the books' part as the closing backup's name holds it (the name
// of the company whose database it copies and the name of that company's own folder), then the
// day the window loaded as "dd_MM_yyyy", joined by "_", and ".bkp" ("Sai Finance" of the folder
// "Data 3" on 5 March 2025: "Sai_Finance_Data_3_05_03_2025.bkp"). Each company, and each year of
// one company, has a folder of its own, whose number is never given again, so two of them never
// share a name; the folder's part tells where under the data path the backup is restored.
QString manualBackupFileName(const QString& companyName, const QString& companyFolder, const QDate& day);
// The manual backup's confirmation, naming the folder and the file it wrote:
// "BackUp Saved Sucessfully. . ." and below it "Folder : <folder>" and "File : <name>".
QString manualBackupSavedText(const QString& file);

// True when none of the files is there, or the user lets a backup replace those that are: one
// question, heading, the files there, then "Replace it with this backup?" (title "Backup", No
// by default).
bool mayReplaceBackups(const QStringList& files, const QString& heading);

// The archive extension of the closing backup (a zip archive).
inline constexpr const char* kBackupArchiveExtension = ".zip";

// Writes a consistent copy of the SQLite database file to target (replaced when it exists) —
// a snapshot taken through the database itself, never a copy of a file in use — built beside
// target and moved into place when whole. Throws DbError or std::runtime_error.
void SnapshotDatabase(const QString& databaseFile, const QString& target);

// Writes a zip archive at archivePath holding one entry, entryName, a snapshot of databaseFile.
// The archive is written beside archivePath, read back and checked, and only then moved into
// place (an existing archive of that name is replaced; a link of that name is replaced, never
// followed). The file beside it is made anew: what stands at its name is removed first, a link
// never written through. An archive that cannot be written throws, leaving databaseFile and the
// archive at archivePath as they were. Returns the archive's size in bytes.
qint64 WriteBackupArchive(const QString& databaseFile, const QString& archivePath, const QString& entryName);

// Copies a file to target through a file beside it, moved into place when whole.
void CopyFileInPlace(const QString& source, const QString& target);

// Replaces the company database in companyFolder by the one the archive holds. The archive's
// database is unpacked beside the company's, checked (a readable SQLite company database that
// passes its integrity check), and moved over it in one step, with nothing left beside it; a
// damaged archive is refused with backupArchiveRefusal(), a full disk, a read-only folder or an
// archive past the size limit with their own texts, and nothing is overwritten. The open company cannot be restored over,
// nor one another program holds (restoreInUseText). Before the old file's log is cleared away the
// old file takes in what the log holds, so that a restore cut short at any point leaves the
// company as it was or as restored.
void RestoreBackupArchive(const QString& archivePath, const QString& companyFolder);

// "The company in <folder> is in use by another program. Close it there before restoring its backup."
QString restoreInUseText(const QString& companyFolder);

// The steps of a restore, for a test that stops the process in the middle of one: hook is called
// with "unpacking" for each block written beside the company's file, then "checked", "cleared"
// and "moved". Null: none.
void setRestoreStepHook(void (*hook)(const char* step));

// "The backup archive <path> is damaged or holds no company database. Nothing was restored."
QString backupArchiveRefusal(const QString& archivePath);

// What a restore unpacks is bounded: the database of a backup may not pass kRestoreSizeLimit (a
// few times the largest company database expected, one of about a million ledger lines being
// in the order of a gigabyte) nor the free space of the company's disk. An entry stated larger is
// refused before anything is written; one that turns out larger is cut off as soon as it passes.
inline constexpr qint64 kRestoreSizeLimit = qint64(8) * 1024 * 1024 * 1024;
// Tests lower the limit (returns the previous one).
qint64 SetRestoreSizeLimit(qint64 bytes);

// Why a restore wrote nothing, where the archive is not at fault: the disk is full, the folder
// cannot be written, the archive unpacks to more than the limit.
QString restoreNoSpaceText(const QString& companyFolder);
QString restoreReadOnlyText(const QString& companyFolder);
QString restoreTooLargeText(const QString& archivePath);

}  // namespace hv
