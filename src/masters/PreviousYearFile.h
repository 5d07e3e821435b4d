#pragma once
// The previous financial year's company file, as a later year reads what it carries: opened
// read-only on a connection of its own (never written), closed again by the destructor. The
// previous year is the one a company file's Company.OM1 names.
#include "platform/Db.h"  // tableIn, columnIn: what an attached year's file holds

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <utility>

namespace hv {

// How many years back a year made before the carried tables follows its previous years' files: a
// chain of files that names itself in a circle stops there.
inline constexpr int kEarlierYearsFollowed = 50;

class PreviousYearFile {
public:
    // The previous year of the open company (its Company.OM1).
    PreviousYearFile();
    // The previous year of the company file open on db (its Company.OM1).
    explicit PreviousYearFile(const QSqlDatabase& of);
    ~PreviousYearFile();
    PreviousYearFile(const PreviousYearFile&) = delete;
    PreviousYearFile& operator=(const PreviousYearFile&) = delete;

    // False when the company has no previous year or its file is not there: nothing is carried.
    // Throws DbError only when the file is there and cannot be opened.
    bool isOpen() const { return m_db.isValid() && m_db.isOpen(); }
    const QSqlDatabase& db() const { return m_db; }
    QString folder() const { return m_folder; }
    // The previous year's financial year (FinancialYear.StartDate, EndDate).
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }

private:
    void openFolderOf(const QSqlDatabase& of);
    QString m_connection;
    QString m_folder;
    QSqlDatabase m_db;
    QDate m_start, m_end;
};

// The folder the company file open on db names as its previous year (Company.OM1, trimmed), as
// stored: empty for a first year. PreviousYearFile finds the year itself (also moved beside it).
QString previousYearLink(const QSqlDatabase& db);

// The financial year a company file holds (FinancialYear.StartDate, EndDate), the file in schema
// schemaName of db. Throws DbError.
std::pair<QDate, QDate> financialYearOf(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));

// ---- what a year's own file holds of what the year change carried into it (table YearCarry and
// the Carried* tables): every reader of a year reads these, never the earlier year's file ----

// True when the year's file (schema schemaName of db) holds the record of its carry: its carried
// tables are what the year change (or the update from the previous year) wrote. False for a first
// year, and for a year made before the carried tables that was not opened since. Throws DbError.
bool hasYearCarry(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));
// The highest AccountID the year change copied into the open company's year, nullopt when the
// year holds no carry record: an account up to it is the same account in the closing year; one
// above it was made later in either year and has no partner there. Throws DbError.
std::optional<qint64> carriedAccountBound(const QSqlDatabase& db);
// The folder of an earlier year whose file the year's carry needed and could not read
// (YearCarry.MissingFolder, in schema schemaName of db): what that year gives is not all in the
// carried tables. Empty when the carry is whole, or the year holds none. Throws DbError.
QString carryMissingFolder(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));

}  // namespace hv
