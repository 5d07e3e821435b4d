#pragma once
// The register of report and bill templates: table Design of the company-list database, shared
// by every company. Only the template's file name is stored; nothing here opens or runs a file.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// The kinds a template applies to, in the order the register lists them.
QStringList DesignKinds();

struct DesignRow {
    qint64 DesignID = 0;
    QString DesignName;
    QString TransactionType;
    QString SetDefault;  // "Y" or "N"
    QString path;
};

// The text stored for a chosen template file: its name without the folder, after "Report\" for
// the kind "Barcode".
QString DesignPathFor(const QString& chosenFile, const QString& kind);

// The rows whose title, kind and default flag begin with the three search texts (an empty text
// matches everything; letter case ignored), ordered by title.
QVector<DesignRow> SearchDesigns(const QSqlDatabase& db, const QString& title, const QString& kind,
                                 const QString& flag);
// One row by key; DesignID 0 when there is none.
DesignRow DesignById(const QSqlDatabase& db, qint64 id);
// Adds a row under the next key (r.DesignID 0) or replaces row r.DesignID, keeping its key and the
// columns the register does not edit; a row r.DesignID no longer stored is added again under its
// key. Returns the key; replaced, when given, says whether a stored row was changed. One
// transaction; throws DbError.
qint64 SaveDesign(const QSqlDatabase& db, const DesignRow& r, bool* replaced = nullptr);
// Deletes one row; false when no row had the key.
bool DeleteDesign(const QSqlDatabase& db, qint64 id);

}  // namespace hv
