#pragma once
// Message templates of the business events, kept in `Material` of the company database
// (app/SmsTemplateStore.h): one row per event with its text, the provider's template id and the
// send switch.
#include "app/Placeholders.h"
#include "app/SmsTemplateStore.h"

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
    QString text;           // empty when the event has no row
    qint64 MaterialID = 0;  // 0 when the event has no row
    QString templateId;     // the provider's template id
    bool ticked = false;    // the send switch not empty and not 0
};

// One row per event, in the order of SmsTemplateEvents(): the first stored row of the event (names
// compared without regard to case), or the event name alone when it has none.
QVector<SmsTemplateRow> LoadSmsTemplates(const QSqlDatabase& db);

// NextMaterialId, SaveSmsTemplate and SetSmsTemplateSwitch: app/SmsTemplateStore.h.

// Removes the row of the key (nothing when there is none).
void DeleteSmsTemplate(const QSqlDatabase& db, qint64 id);

// The approximate number of SMS a text of that many characters takes: one more for each full 160
// characters, at most 10.
int SmsPartCount(qsizetype length);

}  // namespace hv
