#include "entries/CaseByNumber.h"

#include "platform/Amount.h"
#include "platform/Db.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace hv {

namespace {

// The carried instalments of a case: "New Ref" rows no voucher of this year holds.
constexpr const char* kCbnCarried = "VoucherID = 0 AND Method = 'New Ref'";

CaseByNumber cbnCarried(const QVariantMap& row) {
    CaseByNumber c;
    c.caseNo = row.value(QStringLiteral("OT1")).toString();
    c.kind = row.value(QStringLiteral("TransactionType")).toString();
    c.partyId = row.value(QStringLiteral("AccountID")).toLongLong();
    c.partyName = row.value(QStringLiteral("AccountName")).toString();
    return c;
}

}  // namespace

std::optional<CaseByNumber> findCaseByNumber(const QString& caseNo, CaseNumberMatch match) {
    if (caseNo.isEmpty())
        return std::nullopt;
    const QSqlDatabase db = companyDb();
    const QString kinds = match.newCasesOnly ? QStringLiteral("('New Case')") : QStringLiteral("('New Case', 'Old Case')");
    const QString collate = match.ignoreCase ? QStringLiteral(" COLLATE NOCASE") : QString();
    const QVariantMap v = firstRow(db,
                                   QStringLiteral("SELECT VoucherID, PurchaseBillNo, TransactionType, PartyID, PartyName "
                                                  "FROM Voucher WHERE TransactionType IN ") +
                                       kinds + QStringLiteral(" AND PurchaseBillNo = ?") + collate +
                                       QStringLiteral(" ORDER BY VoucherID DESC LIMIT 1"),
                                   {caseNo});
    if (!v.isEmpty()) {
        CaseByNumber c;
        c.voucherId = v.value(QStringLiteral("VoucherID")).toLongLong();
        c.caseNo = v.value(QStringLiteral("PurchaseBillNo")).toString();
        c.kind = v.value(QStringLiteral("TransactionType")).toString();
        c.partyId = v.value(QStringLiteral("PartyID")).toLongLong();
        c.partyName = v.value(QStringLiteral("PartyName")).toString();
        return c;
    }
    const QVariantMap r = firstRow(db,
                                   QStringLiteral("SELECT OT1, TransactionType, AccountID, AccountName FROM Ref WHERE ") +
                                       QString::fromLatin1(kCbnCarried) + QStringLiteral(" AND TransactionType IN ") +
                                       kinds + QStringLiteral(" AND OT1 = ?") + collate +
                                       QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                   {caseNo});
    if (r.isEmpty())
        return std::nullopt;
    return cbnCarried(r);
}

std::optional<CaseByNumber> carriedCaseAtRow(qint64 refRow) {
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT OT1, TransactionType, AccountID, AccountName FROM Ref WHERE "
                                                  "rowid = ? AND ") +
                                       QString::fromLatin1(kCbnCarried),
                                   {refRow});
    if (r.isEmpty())
        return std::nullopt;
    return cbnCarried(r);
}

QString carriedCaseItems(const QString& alias, const QString& caseNo, qint64 partyId, QVariantList& params) {
    params << caseNo << partyId;
    return QStringLiteral("%1.VoucherID = 0 AND %1.OT1 = ? AND %1.AccountID = ?").arg(alias);
}

double highestCarriedCaseNo(const QString& kind) {
    // Only a number of digits alone counts: a text such as "A7" proposes nothing. The years before
    // leave the highest number they gave (a settled case's too) in CarriedCaseNumber.
    const QVariant v = scalar(companyDb(),
                              QStringLiteral("SELECT MAX(n) FROM (SELECT MAX(CAST(OT1 AS INTEGER)) AS n FROM Ref WHERE ") +
                                  QString::fromLatin1(kCbnCarried) +
                                  QStringLiteral(" AND TransactionType = ? AND OT1 GLOB '[0-9]*' "
                                                 "AND NOT OT1 GLOB '*[^0-9]*' "
                                                 "UNION ALL SELECT HighestNo FROM CarriedCaseNumber WHERE TransactionType = ?)"),
                              {kind, kind});
    return v.isNull() ? 0.0 : v.toDouble();
}

QString carriedCaseOn(const QString& caseAlias, const QString& refAlias) {
    return QStringLiteral("%1.TransactionType = %2.TransactionType AND %1.PurchaseBillNo = %2.OT1 AND "
                          "%1.PartyID = %2.AccountID")
        .arg(caseAlias, refAlias);
}

QVariantMap carriedCaseVoucher(const CaseByNumber& carried) {
    const QVariant json = scalar(companyDb(),
                                 QStringLiteral("SELECT Voucher FROM CarriedCase WHERE TransactionType = ? AND "
                                                "PurchaseBillNo = ? AND PartyID = ? ORDER BY CaseRow DESC LIMIT 1"),
                                 {carried.kind, carried.caseNo, carried.partyId});
    if (json.isNull())
        return {};
    return QJsonDocument::fromJson(json.toString().toUtf8()).object().toVariantMap();
}

QString carriedCaseNumberRefusal(const QString& kind, const QString& caseNo) {
    if (caseNo.isEmpty())
        return {};
    // Each carried instalment of the number with what was set against it since.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT r.RefAmount, (SELECT SUM(a.RefAmount) FROM Ref a WHERE a.RefID = r.RefID "
                                      "AND a.Method = 'Adjustment'), r.AccountName FROM Ref r WHERE r.") +
                           QString::fromLatin1(kCbnCarried) +
                           QStringLiteral(" AND r.TransactionType = ? AND r.OT1 = ? ORDER BY r.rowid"),
                       {kind, caseNo});
    while (q.next())
        if (!(Amount::fromStored(q.value(0)) - Amount::fromStored(q.value(1))).isZero())
            return QStringLiteral("Case No. %1 is the number of the case of %2 carried into this year from the year "
                                  "before, which is still open: give the new case another number.")
                .arg(caseNo, q.value(2).toString());
    return {};
}

QString carriedCaseOpensInItsYearText(const QString& caseNo) {
    return QStringLiteral("Case No. %1 was carried into this year from the year before: its instalments are received "
                          "here, but the case itself opens in the year it was made.")
        .arg(caseNo);
}

}  // namespace hv
