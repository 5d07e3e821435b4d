#pragma once
// The WhatsApp outbox: the table `wa` of the messaging database ("wa/WaDB.db" in the home), read
// by the outside sender programs ("wa/wa.exe" for messages with a file, "wa/wa1.exe" for text
// only). Each writer puts one batch of rows there and starts its sender.
//
// A row: `t1` "N/A", `wanumber` (country code and number, digits only), `M1` (the full path of a
// file to send, or empty), `Msg` (the text; line breaks written as the two characters "\n",
// bold words between asterisks), `Batch` (the batch it belongs to) and `Sent` (set to 1 by the
// sender once the message went out). A sender takes the rows whose `Sent` is not 1.
#include <QString>
#include <QVector>

namespace hv {

struct OutboxMessage {
    QString number;  // country code followed by the number
    QString text;
    QString file;    // empty for a text-only message
};

// The outbox file in the home.
QString whatsAppOutboxFile();

// A batch id no other batch has.
QString newOutboxBatch();

// Puts the messages into the outbox as the rows of batch, then starts the sender program (see
// Process.h: a missing program is named in a message, the rows stay for a later start). In one
// transaction: the rows the sender has marked as sent and the rows of an earlier try of the same
// batch are removed, and the new rows added; unsent rows of other batches stay. Throws DbError.
// Without pauseBeforeStart the sender starts as soon as the rows are written.
void QueueWhatsAppMessage(const QString& batch, const QVector<OutboxMessage>& messages,
                          const QString& senderProgram, bool pauseBeforeStart = true);

// The pause between writing the rows and starting the sender (1000 ms; tests set 0).
void setOutboxStartDelay(int milliseconds);

// A typed WhatsApp number as the outbox takes it: blanks removed, then digits only. False (and
// digits left empty) when anything else remains or nothing does.
bool whatsAppDigits(const QString& typed, QString* digits);

}  // namespace hv
