#include "app/SmsQueue.h"

#include "app/SmsGateway.h"
#include "app/WaitWindow.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Http.h"

#include <QDateTime>
#include <QVector>

namespace hv {

namespace {

struct SqRow {
    qint64 rowId = 0;
    QString url;  // as queued: the gateway's secret as its mark
    QString text;
    QString mobile;
    QString request{};  // the url with the secret put back, sent and never stored
    // Filled by the worker.
    bool attempted = false;
    bool ok = false;
    QString reply{};
};

}  // namespace

SmsQueueOutcome SendQueuedSms(QWidget* owner) {
    SmsQueueOutcome out;
    const QString connection = QString::fromUtf8(SmsDb);
    if (!Db::isOpen(connection))
        return out;
    QVector<SqRow> queue;
    for (const QVariantMap& r : rows(connection, QStringLiteral("SELECT rowid AS id, M1, M2, M3 FROM Printing ORDER BY rowid")))
        queue.append({r.value(QStringLiteral("id")).toLongLong(), r.value(QStringLiteral("M1")).toString(),
                      r.value(QStringLiteral("M2")).toString(), r.value(QStringLiteral("M3")).toString()});
    if (queue.isEmpty())
        return out;

    // The gateway's secret put back in each request, asked for once where the keyring holds none.
    GatewaySecrets secrets;
    for (SqRow& r : queue) {
        const std::optional<QStringList> filled = secrets.fill({r.url});
        if (!filled) {
            out.left = int(queue.size());
            out.firstFailure = gatewaySecretNotGivenText();
            return out;
        }
        r.request = filled->first();
    }

    // The worker touches no database: the requests only, each bounded by the HTTP time-outs.
    RunWhileWaiting(owner, QStringLiteral("Sending SMS..."), [&queue](const std::atomic<bool>& cancel) {
        for (SqRow& r : queue) {
            if (cancel)
                break;
            r.attempted = true;
            try {
                r.reply = HttpGetText(r.request, kHttpTextLimit, &cancel);
                r.ok = true;
            } catch (const std::exception& e) {
                r.reply = QString::fromUtf8(e.what());
            }
        }
    });

    // Each request made is logged; the rows sent leave the queue, all in one transaction.
    const QSqlDatabase sms = Db::get(connection);
    const QDateTime when = clockNow();
    Transaction tx(sms);
    for (const SqRow& r : std::as_const(queue)) {
        if (!r.attempted) {
            ++out.left;
            continue;
        }
        writeSmsLog(r.url, r.ok ? r.reply : QStringLiteral("Not sent: ") + r.reply, r.mobile, r.text, when);
        if (r.ok) {
            exec(sms, QStringLiteral("DELETE FROM Printing WHERE rowid = ?"), {r.rowId});
            ++out.sent;
        } else {
            if (out.firstFailure.isEmpty())
                out.firstFailure = r.reply;
            ++out.failed;
            ++out.left;
        }
    }
    tx.commit();
    if (out.sent > 0)
        secrets.keepAsked();
    return out;
}

}  // namespace hv
