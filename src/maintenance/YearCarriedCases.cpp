#include "maintenance/YearCarriedCases.h"

#include "platform/Db.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>

namespace hv {

namespace {

const QString kYccKinds = QStringLiteral("('New Case', 'Old Case')");

// A case's key as the carried instalments and the vouchers compare it: kind and number in any
// letter case, the party by its number.
QString yccKey(const QVariant& kind, const QVariant& caseNo, const QVariant& party) {
    return kind.toString().toLower() + QChar(0x1f) + caseNo.toString().toLower() + QChar(0x1f) +
           QString::number(party.toDouble(), 'g', 17);
}

bool yccOldTable(const QSqlDatabase& db, const QString& table) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM old.sqlite_master WHERE type = 'table' AND name = ?"), {table})
               .toInt() > 0;
}

// A voucher row as one JSON object by column name (a column without a value as null).
QString yccRowJson(const QSqlQuery& q) {
    const QSqlRecord rec = q.record();
    QJsonObject o;
    for (int i = 0; i < rec.count(); ++i) {
        const QVariant v = q.value(i);
        QJsonValue j;
        if (v.isNull())
            j = QJsonValue(QJsonValue::Null);
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            j = QJsonValue(v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            j = QJsonValue(v.toDouble());
        else
            j = QJsonValue(v.toString());
        o.insert(rec.fieldName(i), j);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

struct YccCase {
    QVariant kind, caseNo, party;  // as the carried instalments hold them
    qint64 voucherId = 0;          // the closing year's voucher of the case, 0 when none
    QString partyName, entryDate, json;
};

}  // namespace

void yearCarryCaseContext(const QSqlDatabase& db) {
    // The highest whole case number of each kind: the closing year's cases, what it carried, and
    // what the years before it gave.
    const bool oldNumbers = yccOldTable(db, QStringLiteral("CarriedCaseNumber"));
    const QString digits = QStringLiteral(" GLOB '[0-9]*' AND NOT %1 GLOB '*[^0-9]*'");
    exec(db, QStringLiteral("INSERT INTO main.CarriedCaseNumber (TransactionType, HighestNo) SELECT k, MAX(n) FROM ("
                            "SELECT TransactionType AS k, CAST(PurchaseBillNo AS INTEGER) AS n FROM old.Voucher "
                            "WHERE TransactionType IN %1 AND PurchaseBillNo%2 "
                            "UNION ALL SELECT TransactionType, CAST(OT1 AS INTEGER) FROM old.Ref WHERE VoucherID = 0 "
                            "AND Method = 'New Ref' AND TransactionType IN %1 AND OT1%3%4) "
                            "WHERE k IS NOT NULL AND n IS NOT NULL GROUP BY k COLLATE NOCASE")
                 .arg(kYccKinds, digits.arg(QStringLiteral("PurchaseBillNo")), digits.arg(QStringLiteral("OT1")),
                      oldNumbers ? QStringLiteral(" UNION ALL SELECT TransactionType, HighestNo FROM old.CarriedCaseNumber")
                                 : QString()));

    // The cases carried now, in the order their first instalments were carried.
    QVector<YccCase> cases;
    QHash<QString, qsizetype> at;
    {
        QSqlQuery q = exec(db, QStringLiteral("SELECT TransactionType, OT1, AccountID FROM main.Ref WHERE VoucherID = 0 "
                                              "AND Method = 'New Ref' AND TransactionType IN %1 ORDER BY rowid")
                                   .arg(kYccKinds));
        while (q.next()) {
            const QString key = yccKey(q.value(0), q.value(1), q.value(2));
            if (at.contains(key))
                continue;
            at.insert(key, cases.size());
            YccCase c;
            c.kind = q.value(0);
            c.caseNo = q.value(1);
            c.party = q.value(2);
            cases.push_back(c);
        }
    }
    if (cases.isEmpty())
        return;
    // Each case's voucher in the closing year: the latest of its kind, number and party.
    {
        QSqlQuery q = exec(db, QStringLiteral("SELECT VoucherID, TransactionType, PurchaseBillNo, PartyID FROM old.Voucher "
                                              "WHERE TransactionType IN %1")
                                   .arg(kYccKinds));
        while (q.next()) {
            const auto it = at.constFind(yccKey(q.value(1), q.value(2), q.value(3)));
            if (it != at.constEnd())
                cases[*it].voucherId = std::max(cases[*it].voucherId, q.value(0).toLongLong());
        }
    }
    QHash<qint64, qsizetype> byVoucher;
    for (qsizetype i = 0; i < cases.size(); ++i)
        if (cases.at(i).voucherId != 0)
            byVoucher.insert(cases.at(i).voucherId, i);
    if (!byVoucher.isEmpty()) {
        QStringList ids;
        for (auto it = byVoucher.constBegin(); it != byVoucher.constEnd(); ++it)
            ids << QString::number(it.key());
        QSqlQuery q = exec(db, QStringLiteral("SELECT * FROM old.Voucher WHERE VoucherID IN (SELECT value FROM json_each(?))"),
                           {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
        const QSqlRecord rec = q.record();
        const int id = rec.indexOf(QStringLiteral("VoucherID"));
        const int name = rec.indexOf(QStringLiteral("PartyName"));
        const int date = rec.indexOf(QStringLiteral("EntryDate"));
        while (q.next()) {
            const auto it = byVoucher.constFind(q.value(id).toLongLong());
            if (it == byVoucher.constEnd())
                continue;
            YccCase& c = cases[*it];
            c.partyName = q.value(name).toString();
            c.entryDate = q.value(date).toString();
            c.json = yccRowJson(q);
        }
    }
    // A case the closing year carried itself keeps the row it was carried with.
    if (yccOldTable(db, QStringLiteral("CarriedCase"))) {
        QSqlQuery q = exec(db, QStringLiteral("SELECT TransactionType, PurchaseBillNo, PartyID, PartyName, EntryDate, "
                                              "Voucher FROM old.CarriedCase ORDER BY CaseRow"));
        while (q.next()) {
            const auto it = at.constFind(yccKey(q.value(0), q.value(1), q.value(2)));
            if (it == at.constEnd() || cases.at(*it).voucherId != 0)
                continue;
            YccCase& c = cases[*it];
            c.partyName = q.value(3).toString();
            c.entryDate = q.value(4).toString();
            c.json = q.value(5).toString();
        }
    }
    // One statement for all of them: the cases go in as one bound list, in their order.
    QJsonArray list;
    for (const YccCase& c : cases)
        if (!c.json.isEmpty())
            list.append(QJsonArray{QJsonValue::fromVariant(c.kind), QJsonValue::fromVariant(c.caseNo),
                                   QJsonValue::fromVariant(c.party), c.partyName, c.entryDate, c.json});
    exec(db,
         QStringLiteral("INSERT INTO main.CarriedCase (TransactionType, PurchaseBillNo, PartyID, PartyName, EntryDate, "
                        "Voucher) SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), "
                        "json_extract(value, '$[2]'), json_extract(value, '$[3]'), json_extract(value, '$[4]'), "
                        "json_extract(value, '$[5]') FROM json_each(?) ORDER BY key"),
         {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

}  // namespace hv
