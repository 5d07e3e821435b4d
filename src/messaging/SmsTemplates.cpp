/*
 * Pairs a fixed list of event names with the rows stored for them, so a caller gets one entry per
 * event even from an empty table. The names serve both as lookup keys for the stored rows and as
 * selectors of the placeholder list, so a renamed event must change in both functions here and in
 * the stored data.
 */
#include "messaging/SmsTemplates.h"

#include "platform/Db.h"

namespace hv {

const QStringList& SmsTemplateEvents() {
    static const QStringList events = {
        QStringLiteral("Account Master"), QStringLiteral("Cash Receipt"),
        QStringLiteral("Bank Receipt"),   QStringLiteral("Cash Payment"),
        QStringLiteral("Bank Payment"),   QStringLiteral("New Case"),
        QStringLiteral("Old Case"),       QStringLiteral("Outstanding Receivable"),
        QStringLiteral("Outstanding Payable"), QStringLiteral("Dues List")};
    return events;
}

PlaceholderList PlaceholderListFor(const QString& eventName) {
    if (eventName == QLatin1String("Account Master"))
        return PlaceholderList::Account;
    if (eventName == QLatin1String("New Case") || eventName == QLatin1String("Old Case"))
        return PlaceholderList::Case;
    if (eventName == QLatin1String("Outstanding Receivable") || eventName == QLatin1String("Outstanding Payable"))
        return PlaceholderList::Outstanding;
    if (eventName == QLatin1String("Dues List"))
        return PlaceholderList::Dues;
    // The four receipt and payment events end here, and so does an unknown name. The comparisons
    // above are case-sensitive.
    return PlaceholderList::Receipt;
}

QVector<SmsTemplateRow> LoadSmsTemplates(const QSqlDatabase& db) {
    QVector<SmsTemplateRow> out;
    for (const QString& event : SmsTemplateEvents()) {
        SmsTemplateRow r;
        r.MaterialName = event;
        // The first row of the event by key counts.
        const QVector<StoredSmsTemplate> stored = readSmsTemplates(db, {event});
        if (!stored.isEmpty()) {
            const StoredSmsTemplate& row = stored.first();
            // The stored spelling replaces the one from the list and may differ from it in case.
            r.MaterialName = row.event;
            r.text = row.text.toString();
            r.MaterialID = row.id;
            r.templateId = row.providerTemplateId;
            // NULL, 0 and text that is not a number leave the event unticked; another number, such
            // as 1 or -1, ticks it.
            r.ticked = !row.sendSwitch.isNull() && row.sendSwitch.toDouble() != 0.0;
        }
        out.push_back(r);
    }
    return out;
}

void DeleteSmsTemplate(const QSqlDatabase& db, qint64 id) {
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM Material WHERE MaterialID = ?"), {id});
    tx.commit();
}

int SmsPartCount(qsizetype length) {
    // Whole division plus one: 0 and 159 characters give 1, 160 gives 2, and 1600 gives 11, which
    // is cut to 10.
    const qsizetype parts = length / 160 + 1;
    return parts > 10 ? 10 : static_cast<int>(parts);
}

}  // namespace hv
