#pragma once
// Message templates of the business events, kept in `Material` of the company database: one row
// per event with its text (`OM1`), the provider's template id (`OT1`) and the send switch (`ON2`).
#include "app/Placeholders.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// The ten events, in the order of the template list.
const QStringList& SmsTemplateEvents();
// The placeholder list the editor offers for an event.
PlaceholderList PlaceholderListFor(const QString& eventName);

struct SmsTemplateRow {
    QString MaterialName;   // the event
    QString OM1;            // the text; empty when the event has no row
    qint64 MaterialID = 0;  // 0 when the event has no row
    QString OT1;            // the provider's template id
    bool ticked = false;    // ON2 not empty and not 0
};

// One row per event, in the order of SmsTemplateEvents(): the first stored row of the event (names
// compared without regard to case), or the event name alone when it has none.
QVector<SmsTemplateRow> LoadSmsTemplates(const QSqlDatabase& db);

// The next key: the largest MaterialID + 1, 1 for an empty table.
qint64 NextMaterialId(const QSqlDatabase& db);

// Stores a template in one transaction and returns its key. id 0 adds a row under the next key;
// otherwise the row of that key is rewritten in place (its send switch kept), or added under that
// key when it no longer exists.
qint64 SaveSmsTemplate(const QSqlDatabase& db, qint64 id, const QString& eventName, const QString& text,
                       const QString& templateId);

// Removes the row of the key (nothing when there is none).
void DeleteSmsTemplate(const QSqlDatabase& db, qint64 id);

// Switches the sending of the row of the key on (1) or off (0); a key of no row changes nothing.
void SetSmsTemplateSwitch(const QSqlDatabase& db, qint64 id, bool on);

// The approximate number of SMS a text of that many characters takes: one more for each full 160
// characters, at most 10.
int SmsPartCount(qsizetype length);

}  // namespace hv
