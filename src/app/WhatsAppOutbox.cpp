/*
 * Replaces one batch of rows in the messaging database, then starts the program that sends them.
 * The rows are committed before the start, so a write that throws leaves the sender unstarted.
 * Queueing stores numbers as given; the digit check is a separate step.
 */
#include "app/WhatsAppOutbox.h"

#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "platform/Process.h"

#include <QThread>
#include <QUuid>

namespace hv {

namespace {
int g_outboxStartDelay = 1000;
}  // namespace

QString whatsAppOutboxFile() { return Home::path(QString::fromUtf8(schema::WaFile)); }

QString newOutboxBatch() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

void QueueWhatsAppMessage(const QString& batch, const QVector<OutboxMessage>& messages,
                          const QString& senderProgram, bool pauseBeforeStart) {
    {
        Transaction tx(QString::fromUtf8(WaDb));
        exec(WaDb, QStringLiteral("DELETE FROM wa WHERE Sent=1 OR Batch=?"), {batch});
        // With no messages the batch's old rows still go and the sender still starts.
        for (const OutboxMessage& m : messages)
            exec(WaDb, QStringLiteral("INSERT INTO wa (t1, wanumber, Msg, M1, Batch, Sent) VALUES (?,?,?,?,?,0)"),
                 {QStringLiteral("N/A"), m.number, m.text, m.file, batch});
        tx.commit();
    }
    // The sleep blocks the calling thread; a delay of zero or less skips it.
    if (pauseBeforeStart && g_outboxStartDelay > 0)
        QThread::msleep(g_outboxStartDelay);
    StartOutsideProgram(senderProgram);
}

void setOutboxStartDelay(int milliseconds) { g_outboxStartDelay = milliseconds; }

bool whatsAppDigits(const QString& typed, QString* digits) {
    digits->clear();
    QString d;
    for (QChar c : typed) {
        if (c.isSpace())
            continue;
        // Only ASCII digits pass: "49 170" gives "49170", while "+49 170" fails at the plus.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        d += c;
    }
    if (d.isEmpty())
        return false;
    *digits = d;
    return true;
}

}  // namespace hv
