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
    return PlaceholderList::Receipt;
}

QVector<SmsTemplateRow> LoadSmsTemplates(const QSqlDatabase& db) {
    QVector<SmsTemplateRow> out;
    for (const QString& event : SmsTemplateEvents()) {
        SmsTemplateRow r;
        r.MaterialName = event;
        // MaterialName is NOCASE: the comparison ignores letter case; the first row by key counts.
        const QVariantMap row = firstRow(db,
            QStringLiteral("SELECT MaterialID, MaterialName, OM1, OT1, ON2 FROM Material "
                           "WHERE MaterialName = ? ORDER BY MaterialID LIMIT 1"),
            {event});
        if (!row.isEmpty()) {
            r.MaterialName = row.value(QStringLiteral("MaterialName")).toString();
            r.OM1 = row.value(QStringLiteral("OM1")).toString();
            r.MaterialID = row.value(QStringLiteral("MaterialID")).toLongLong();
            r.OT1 = row.value(QStringLiteral("OT1")).toString();
            const QVariant on = row.value(QStringLiteral("ON2"));
            r.ticked = !on.isNull() && on.toDouble() != 0.0;
        }
        out.push_back(r);
    }
    return out;
}

qint64 NextMaterialId(const QSqlDatabase& db) {
    return nextKey(db, QStringLiteral("Material"), QStringLiteral("MaterialID"));
}

qint64 SaveSmsTemplate(const QSqlDatabase& db, qint64 id, const QString& eventName, const QString& text,
                       const QString& templateId) {
    Transaction tx(db);
    bool updated = false;
    if (id > 0) {
        QSqlQuery q = exec(db,
            QStringLiteral("UPDATE Material SET MaterialName = ?, OM1 = ?, OT1 = ? WHERE MaterialID = ?"),
            {eventName, text, templateId, id});
        updated = q.numRowsAffected() > 0;
    } else {
        id = NextMaterialId(db);
    }
    if (!updated) {
        insertRow(db, QStringLiteral("Material"),
                  {{QStringLiteral("MaterialID"), id},
                   {QStringLiteral("MaterialName"), eventName},
                   {QStringLiteral("OM1"), text},
                   {QStringLiteral("OT1"), templateId}});
    }
    tx.commit();
    return id;
}

void DeleteSmsTemplate(const QSqlDatabase& db, qint64 id) {
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM Material WHERE MaterialID = ?"), {id});
    tx.commit();
}

void SetSmsTemplateSwitch(const QSqlDatabase& db, qint64 id, bool on) {
    Transaction tx(db);
    exec(db, QStringLiteral("UPDATE Material SET ON2 = ? WHERE MaterialID = ?"), {on ? 1.0 : 0.0, id});
    tx.commit();
}

int SmsPartCount(qsizetype length) {
    const qsizetype parts = length / 160 + 1;
    return parts > 10 ? 10 : static_cast<int>(parts);
}

}  // namespace hv
