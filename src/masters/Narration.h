#pragma once
// Standard narrations: ready-made narration texts kept per entry kind in StdNarration.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// The entry kinds a narration is kept for, in the order the narration window lists them.
QStringList StdNarrationKinds();

struct StdNarrationRow {
    qint64 StdNarrationID = 0;
    QString StdNarrationName;
    QString Entry;
};

// Every narration, ordered by text.
QVector<StdNarrationRow> StdNarrationList(const QSqlDatabase& db);
// One narration by key; StdNarrationID 0 when there is none.
StdNarrationRow StdNarrationById(const QSqlDatabase& db, qint64 id);
// The narration texts offered for one entry kind, ordered by text.
QStringList StdNarrationsFor(const QSqlDatabase& db, const QString& entry);

// Adds a narration under the next key (id 0) or replaces the text and kind of narration id,
// keeping its key; a narration id no longer stored is added again under its key. Returns the key;
// replaced, when given, says whether a stored narration was changed. One transaction; throws DbError.
qint64 SaveStdNarration(const QSqlDatabase& db, qint64 id, const QString& name, const QString& entry,
                        bool* replaced = nullptr);
// Deletes one narration; false when no row had the key.
bool DeleteStdNarration(const QSqlDatabase& db, qint64 id);

}  // namespace hv
