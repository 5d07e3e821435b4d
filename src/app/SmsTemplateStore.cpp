#include "app/SmsTemplateStore.h"

#include "platform/Db.h"

#include <QSqlQuery>

namespace hv {

QVector<StoredSmsTemplate> readSmsTemplates(const QSqlDatabase& db, const QStringList& events) {
    QVector<StoredSmsTemplate> out;
    if (events.isEmpty())
        return out;
    QStringList marks;
    QVariantList params;
    for (const QString& e : events) {
        marks << QStringLiteral("?");
        params << e;
    }
    // MaterialName is NOCASE: the comparison ignores letter case.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT MaterialID, MaterialName, OM1, OT1, ON2 FROM Material "
                                      "WHERE MaterialName IN (%1) ORDER BY MaterialID")
                           .arg(marks.join(QLatin1Char(','))),
                       params);
    while (q.next()) {
        StoredSmsTemplate t;
        t.id = q.value(0).toLongLong();
        t.event = q.value(1).toString();
        t.text = q.value(2);
        t.providerTemplateId = q.value(3).toString();
        t.sendSwitch = q.value(4);
        out.push_back(t);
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

void SetSmsTemplateSwitch(const QSqlDatabase& db, qint64 id, bool on) {
    Transaction tx(db);
    exec(db, QStringLiteral("UPDATE Material SET ON2 = ? WHERE MaterialID = ?"), {on ? 1.0 : 0.0, id});
    tx.commit();
}

}  // namespace hv
