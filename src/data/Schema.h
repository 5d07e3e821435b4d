#pragma once
// The company database (schema and the template's default rows), the shared databases and the
// list of schema upgrades run at every opening of a company.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace hv::schema {

// File names inside a company folder and the program home.
inline constexpr const char* CompanyFile = "Brevant12.db";
// A company database being built (a new financial year) until it takes CompanyFile's name.
inline constexpr const char* CompanyBuildingFile = "Brevant12.db.building";
inline constexpr const char* CompanyListFile = "Companies12.db";
inline constexpr const char* PackageFile = "Package.db";
inline constexpr const char* SmsFile = "SMS.db";
inline constexpr const char* DbInfoFile = "DBInfo.db";
inline constexpr const char* WaFile = "wa/WaDB.db";

// Creates every table of a company database with the template's default rows, in one transaction.
void createCompanyDatabase(const QSqlDatabase& db);

// What an older database still holds in clear, and what the upgrade does with it: every user
// password (Users.Password, Password1) that isHashed does not accept is replaced by hash() of it,
// in the upgrade's transaction; then a mail password in Company.OT3 is handed to keepMailPassword
// and emptied. Either part is skipped when its function is not set.
struct ClearSecrets {
    std::function<bool(const QString&)> isHashed;
    std::function<QString(const QString&)> hash;
    std::function<void(const QString&)> keepMailPassword;
};

// What the caller of the upkeep is told while the kept sums are counted afresh from the lines
// (recountKeptSums), which takes seconds on a file of a million lines: recounting(done, steps)
// before each of its statements (done from 0) and once at the end (done == steps). Not set: nothing.
struct UpkeepWatch {
    std::function<void(int done, int steps)> recounting;
};

// The mark the keys of ledger lines (Ledger.LineKey) are given under: a key is never given twice.
inline constexpr const char* kLineKeyMark = "Ledger.LineKey";

// Gives every ledger line that holds no key (Ledger.LineKey) one of its own above every key given
// before, and raises the mark to the highest; a file whose lines all hold one is left alone. Part
// of UpdateDatabaseSchema (an older file's lines take theirs at its first opening, in the upkeep's
// one transaction); runs in the caller's transaction. noneHasOne: the caller knows that no line
// holds a key yet (the column just added), so the keys held are not read. Throws DbError.
void giveLineKeys(const QSqlDatabase& db, bool noneHasOne = false);

// True when the file's ledger lines have no keys yet (a file of an older version before its first
// opening): its upkeep keys them all (giveLineKeys) and stamps that keying (LineKeying). Throws
// DbError.
bool linesUnkeyed(const QSqlDatabase& db);

// True for the number of a group the template brings (AccountsGroup's default rows).
bool isTemplateGroup(qint64 id);

// The statements that make one table of a company database as the schema declares it, with its
// indexes: for a file of the program's own that holds a table to be copied into a company file
// as it is.
QStringList companyTableStatements(const QString& table);

// Brings a company database up to date: an ordered list of idempotent steps (a missing table or
// column is added once, a clear secret is dealt with once; a second run changes nothing). A
// trigger of a kept table that is missing, or whose text is not the declared one, is made again
// as declared and every kept table counted afresh (recountKeptSums). The lines of a fixed plan an
// older version dated apart are given their counter-lines of the same day (balancePlansDatedApart).
// While another program holds the write lock past the wait, a file that the upkeep has already
// brought up to this schema is left as it is and the call returns. Throws DbError on a real
// failure, and on the lock when the file still needs the upkeep.
void UpdateDatabaseSchema(const QSqlDatabase& db, const ClearSecrets& secrets = {}, const UpkeepWatch& watch = {});

// The paise of an account's main-book lines (ON5 0 or empty) as a subquery over the row of
// Account in a statement, summed by the program's rounding of a stored amount.
QString accountLinePaiseSql();

// Fills each kept sum table that is empty (the month and day sums of the lines, the items' due
// sums) from the lines and items, one statement each; a table that has rows is left alone. Part
// of UpdateDatabaseSchema; a builder that has taken the tables' indexes off calls it before
// putting them back.
void fillKeptSums(const QSqlDatabase& db);

// Counts every kept table afresh from the lines and items: the month and day sums of the lines,
// the items' due sums, the voucher ids without a voucher row, and each account's live line sum
// (Account.LedgerPaise, with its cached balance Amount1 where the sum changes; a sum not known yet
// stays so). Each amount is taken to paise as the program reads it. Runs in the caller's
// transaction; the upkeep runs it whenever it puts back a trigger of a kept table, and the repair
// of a file left inconsistent runs it too. Throws DbError.
void recountKeptSums(const QSqlDatabase& db, const UpkeepWatch& watch = {});

// Gives the books' change stamp (BooksChange) a new value: the later years of the year held by db
// hear that something they carry from it changed. The triggers on what is carried move it; a
// writer of what is carried that they do not see (ledger lines or items written without their
// voucher) calls this in its own transaction, only when it changed something. Throws DbError.
void moveBooksStamp(const QSqlDatabase& db);

// Shared databases: create their tables (and default rows) when missing; idempotent.
void createCompanyList(const QSqlDatabase& db);
void createPackage(const QSqlDatabase& db);
void createSms(const QSqlDatabase& db);
void createDbInfo(const QSqlDatabase& db);
void createWa(const QSqlDatabase& db);

}  // namespace hv::schema
