/*
 * Finds the previous year's company file through Company.OM1, opens it on a private connection,
 * and reads the carry record kept in a year's own file. The constructors share openFolderOf, which
 * leaves the object closed when there is no link or no usable file, so callers must check isOpen
 * before using db. The carry functions go through hasYearCarry first, so a year without a record
 * gives an empty answer.
 */
#include "masters/PreviousYearFile.h"

#include "app/CompanyService.h"
#include "masters/CarryForward.h"
#include "platform/Db.h"

#include <QFileInfo>

namespace hv {

std::pair<QDate, QDate> financialYearOf(const QSqlDatabase& db, const QString& schemaName) {
    const QVariantMap fy =
        firstRow(db, QStringLiteral("SELECT StartDate, EndDate FROM %1.FinancialYear LIMIT 1").arg(ident(schemaName)));
    return {dateFromIso(fy.value(QStringLiteral("StartDate"))), dateFromIso(fy.value(QStringLiteral("EndDate")))};
}

bool hasYearCarry(const QSqlDatabase& db, const QString& schemaName) {
    // The table test must come first: counting rows of a table that does not exist would be an SQL
    // error.
    return tableIn(db, schemaName, QStringLiteral("YearCarry")) &&
           scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1.YearCarry").arg(ident(schemaName))).toInt() > 0;
}

std::optional<qint64> carriedAccountBound(const QSqlDatabase& db) {
    if (!hasYearCarry(db))
        return std::nullopt;
    return scalar(db, QStringLiteral("SELECT MAX(IFNULL(HighestAccountID, 0)) FROM YearCarry")).toLongLong();
}

QString carryMissingFolder(const QSqlDatabase& db, const QString& schemaName) {
    if (!hasYearCarry(db, schemaName))
        return QString();
    // A file of an older version holds no such column: its carry counts as whole.
    if (!columnIn(db, schemaName, QStringLiteral("YearCarry"), QStringLiteral("MissingFolder")))
        return QString();
    return scalar(db, QStringLiteral("SELECT MissingFolder FROM %1.YearCarry WHERE MissingFolder IS NOT NULL LIMIT 1")
                          .arg(ident(schemaName)))
        .toString();
}

QString previousYearLink(const QSqlDatabase& db) {
    return firstRow(db, QStringLiteral("SELECT OM1 FROM Company LIMIT 1")).value(QStringLiteral("OM1")).toString().trimmed();
}

PreviousYearFile::PreviousYearFile() { openFolderOf(companyDb()); }

PreviousYearFile::PreviousYearFile(const QSqlDatabase& of) { openFolderOf(of); }

void PreviousYearFile::openFolderOf(const QSqlDatabase& of) {
    // The folder is kept even if no file is opened below, so folder can be filled while isOpen is
    // false.
    m_folder = previousYearLink(of);
    if (m_folder.isEmpty())
        return;
    // The years moved together: the previous year is found beside this one.
    m_folder = previousYearFolderOf(m_folder, QFileInfo(Db::fileOf(of.connectionName())).absolutePath());
    const QString file = PreviousYearDatabaseFile(m_folder);
    // A file that is the one asked about (a company naming itself) is no previous year.
    if (!QFileInfo(file).isFile() || QFileInfo(file) == QFileInfo(Db::fileOf(of.connectionName())))
        return;
    // The name is set only once there is a file to open; an empty name tells the destructor that
    // there is nothing to close.
    m_connection = Db::uniqueName(QStringLiteral("PreviousYearFile"));
    try {
        m_db = Db::open(m_connection, file, true);
        const auto fy = financialYearOf(m_db);
        m_start = fy.first;
        m_end = fy.second;
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        // The handle is dropped first because Qt expects no QSqlDatabase to be using a connection
        // that is removed.
        m_db = QSqlDatabase();
        Db::close(m_connection);
        throw;
    }
}

PreviousYearFile::~PreviousYearFile() {
    if (m_connection.isEmpty())
        return;
    // The member handle is released before its connection is closed, as in the failure path of
    // openFolderOf.
    m_db = QSqlDatabase();
    Db::close(m_connection);
}

}  // namespace hv
