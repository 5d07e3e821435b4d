#pragma once
// The stored message templates of the business events (table Material of the company database):
// the one place that reads and writes their columns. The SMS window edits them; the senders of
// the quick entry and the case read them.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace hv {

struct StoredSmsTemplate {
    qint64 id = 0;               // MaterialID
    QString event;               // MaterialName
    QVariant text;               // the message, as stored (null when never written)
    QString providerTemplateId;  // the provider's template id
    QVariant sendSwitch;         // the send switch, as stored (1 on; 0 or empty off)
};

// The rows of the events (names compared without regard to case), in key order. Throws DbError.
QVector<StoredSmsTemplate> readSmsTemplates(const QSqlDatabase& db, const QStringList& events);

// Stores a template in one transaction and returns its key. id 0 adds a row under the next key;
// otherwise the row of that key is rewritten in place (its send switch kept), or added under that
// key when it no longer exists. Throws DbError.
qint64 SaveSmsTemplate(const QSqlDatabase& db, qint64 id, const QString& eventName, const QString& text,
                       const QString& templateId);

// Switches the sending of the row of the key on (1) or off (0); a key of no row changes nothing.
// Throws DbError.
void SetSmsTemplateSwitch(const QSqlDatabase& db, qint64 id, bool on);

// The next key: the largest MaterialID + 1, 1 for an empty table.
qint64 NextMaterialId(const QSqlDatabase& db);

}  // namespace hv
