#include "entries/CaseByNumber.h"

#include "platform/Db.h"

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
    // Only a number of digits alone counts: a text such as "A7" proposes nothing.
    const QVariant v = scalar(companyDb(),
                              QStringLiteral("SELECT MAX(CAST(OT1 AS INTEGER)) FROM Ref WHERE ") +
                                  QString::fromLatin1(kCbnCarried) +
                                  QStringLiteral(" AND TransactionType = ? AND OT1 GLOB '[0-9]*' "
                                                 "AND NOT OT1 GLOB '*[^0-9]*'"),
                              {kind});
    return v.isNull() ? 0.0 : v.toDouble();
}

QString carriedCaseOpensInItsYearText(const QString& caseNo) {
    return QStringLiteral("Case No. %1 was carried into this year from the year before: its instalments are received "
                          "here, but the case itself opens in the year it was made.")
        .arg(caseNo);
}

}  // namespace hv
