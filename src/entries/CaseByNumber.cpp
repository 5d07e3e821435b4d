#include "entries/CaseByNumber.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QJsonDocument>
#include <QHash>
#include <QSet>
#include <QJsonObject>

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
    c.date = dateFromIso(row.value(QStringLiteral("Made")));
    return c;
}

// The day a carried case was made, beside its carried instalments aliased r: the day of its
// voucher as the year change kept it, failing that its instalments' own.
constexpr const char* kCbnCarriedMade =
    "COALESCE((SELECT c.EntryDate FROM CarriedCase c WHERE c.TransactionType = r.TransactionType AND "
    "c.PurchaseBillNo = r.OT1 AND c.PartyID = r.AccountID ORDER BY c.CaseRow DESC LIMIT 1), MIN(r.EntryDate))";

// The columns a case voucher is read with.
constexpr const char* kCbnVoucherColumns = "VoucherID, PurchaseBillNo, TransactionType, PartyID, PartyName, EntryDate";

CaseByNumber cbnVoucher(const QVariantMap& v) {
    CaseByNumber c;
    c.voucherId = v.value(QStringLiteral("VoucherID")).toLongLong();
    c.caseNo = v.value(QStringLiteral("PurchaseBillNo")).toString();
    c.kind = v.value(QStringLiteral("TransactionType")).toString();
    c.partyId = v.value(QStringLiteral("PartyID")).toLongLong();
    c.partyName = v.value(QStringLiteral("PartyName")).toString();
    c.date = dateFromIso(v.value(QStringLiteral("EntryDate")));
    return c;
}

// The case kinds a look-up compares, as an SQL list.
QString cbnKinds(bool newCasesOnly) {
    return newCasesOnly ? QStringLiteral("('New Case')") : QStringLiteral("('New Case', 'Old Case')");
}

// True when a case voucher of this year is open: an instalment of it is not wholly received, or it
// has none (nothing shows it received).
bool cbnVoucherOpen(const QSqlDatabase& db, qint64 voucherId) {
    return scalar(db,
                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM Ref r JOIN RefDueSums s ON s.RefRow = r.rowid WHERE "
                                 "r.VoucherID = ? AND r.Method = 'New Ref' AND s.Paise <> s.ReceivedPaise) OR NOT "
                                 "EXISTS (SELECT 1 FROM Ref WHERE VoucherID = ? AND Method = 'New Ref')"),
                  {voucherId, voucherId})
        .toBool();
}

// The carried cases of the kinds with an instalment still open here, one a case (kind, number and
// party), the one carried first first: those of the number caseNo, or of every number when it is
// null.
QVector<CaseByNumber> cbnOpenCarried(const QSqlDatabase& db, const QString& kinds, const QString& caseNo,
                                     const QString& collate) {
    QVariantList params;
    QString ofNumber = QStringLiteral(" AND IFNULL(r.OT1, '') <> ''");
    if (!caseNo.isNull()) {
        ofNumber = QStringLiteral(" AND r.OT1 = ?") + collate;
        params << caseNo;
    }
    QVector<CaseByNumber> out;
    for (const QVariantMap& r :
         rows(db,
              QStringLiteral("SELECT r.OT1 AS OT1, r.TransactionType AS TransactionType, r.AccountID AS AccountID, "
                             "MIN(r.AccountName) AS AccountName, MIN(r.rowid) AS first, ") +
                  QString::fromLatin1(kCbnCarriedMade) +
                  QStringLiteral(" AS Made FROM Ref r JOIN RefDueSums s ON "
                             "s.RefRow = r.rowid WHERE r.VoucherID = 0 AND r.Method = 'New Ref' AND s.Paise <> "
                             "s.ReceivedPaise AND r.TransactionType IN ") +
                  kinds + ofNumber + QStringLiteral(" GROUP BY r.TransactionType, r.OT1, r.AccountID ORDER BY first"),
              params))
        out << cbnCarried(r);
    return out;
}

// The cases named one by one, each by its customer, kind and day: "Mohan Lal's New Case of
// 05-04-2025 and Kiran's Old Case of 20-03-2025 carried from the previous year".
QString cbnNamed(const QVector<CaseByNumber>& cases) {
    QStringList names;
    for (const CaseByNumber& c : cases) {
        QString name = c.partyName + QStringLiteral("'s ") + c.kind;
        if (c.date.isValid())
            name += QStringLiteral(" of ") + formatDate(c.date);
        if (c.carried())
            name += QStringLiteral(" carried from the previous year");
        else if (!c.date.isValid())
            name += QStringLiteral(" of this year");
        names << name;
    }
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

std::optional<CaseByNumber> findCaseByNumber(const QString& caseNo, CaseNumberMatch match, QVector<CaseByNumber>* shared) {
    if (shared)
        shared->clear();
    if (caseNo.isEmpty())
        return std::nullopt;
    const QSqlDatabase db = companyDb();
    const QString kinds = cbnKinds(match.newCasesOnly);
    const QString collate = match.ignoreCase ? QStringLiteral(" COLLATE NOCASE") : QString();
    // This year's cases of the number, the one made first first: each open one counts, and with
    // none open the latest stands for the number.
    QVector<CaseByNumber> ofThisYear;
    for (const QVariantMap& v :
         rows(db,
              QStringLiteral("SELECT ") + QString::fromLatin1(kCbnVoucherColumns) +
                  QStringLiteral(" FROM Voucher WHERE TransactionType IN ") + kinds +
                  QStringLiteral(" AND PurchaseBillNo = ?") + collate + QStringLiteral(" ORDER BY VoucherID"),
              {caseNo}))
        ofThisYear << cbnVoucher(v);
    // The open cases the number reaches: this year's and every carried one.
    QVector<CaseByNumber> open;
    for (const CaseByNumber& c : std::as_const(ofThisYear))
        if (cbnVoucherOpen(db, c.voucherId))
            open << c;
    open << cbnOpenCarried(db, kinds, caseNo, collate);
    if (open.size() > 1) {
        if (shared)
            *shared = open;
        return std::nullopt;
    }
    if (open.size() == 1)
        return open.first();
    if (!ofThisYear.isEmpty())
        return ofThisYear.last();
    const QVariantMap r = firstRow(db,
                                   QStringLiteral("SELECT OT1, TransactionType, AccountID, AccountName, EntryDate AS Made "
                                                  "FROM Ref WHERE ") +
                                       QString::fromLatin1(kCbnCarried) + QStringLiteral(" AND TransactionType IN ") +
                                       kinds + QStringLiteral(" AND OT1 = ?") + collate +
                                       QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                   {caseNo});
    if (r.isEmpty())
        return std::nullopt;
    return cbnCarried(r);
}

QString sharedCaseNumberText(const QString& caseNo, const QVector<CaseByNumber>& cases, const QString& howToChoose) {
    if (cases.size() < 2)
        return {};
    return QStringLiteral("Case No. %1 is the number of more than one open case: %2. %3")
        .arg(caseNo, cbnNamed(cases), howToChoose);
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

QString carriedCaseNumberRefusal(const QString& caseNo, qint64 keptBy) {
    if (caseNo.isEmpty())
        return {};
    const QSqlDatabase db = companyDb();
    // A case saved again under the number it holds keeps it.
    if (keptBy != 0 &&
        scalar(db, QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND PurchaseBillNo = ?"), {keptBy, caseNo})
            .isValid())
        return {};
    // A carried case of either kind: a receipt finds a case by its number whatever its kind.
    const QVector<CaseByNumber> held = cbnOpenCarried(db, cbnKinds(false), caseNo, QString());
    if (held.isEmpty())
        return {};
    return QStringLiteral("Case No. %1 is the number of the case of %2 carried into this year from the year before, "
                          "which is still open: give the %3 another number.")
        .arg(caseNo, held.first().partyName, keptBy != 0 ? QStringLiteral("case") : QStringLiteral("new case"));
}

double caseNumberFreeFrom(double from) {
    QSet<QString> held;
    for (const CaseByNumber& c : cbnOpenCarried(companyDb(), cbnKinds(false), QString(), QString()))
        held.insert(c.caseNo.toLower());
    double no = from;
    while (held.contains(plainNumber(no).toLower()))
        no += 1;
    return no;
}

QVector<CaseNumberClash> openCaseNumberClashes(const QSqlDatabase& db) {
    const QString kinds = cbnKinds(false);
    // The open carried cases by number, in carried order.
    QHash<QString, CaseNumberClash> byNumber;
    QStringList order;
    for (const CaseByNumber& c : cbnOpenCarried(db, kinds, QString(), QString())) {
        const QString key = c.caseNo.toLower();
        if (!byNumber.contains(key)) {
            order << key;
            byNumber[key].caseNo = c.caseNo;
        }
        byNumber[key].carried << c;
    }
    if (byNumber.isEmpty())
        return {};
    // This year's open cases of those numbers.
    for (const QVariantMap& v :
         rows(db, QStringLiteral("SELECT ") + QString::fromLatin1(kCbnVoucherColumns) +
                      QStringLiteral(" FROM Voucher WHERE TransactionType IN ") +
                      kinds + QStringLiteral(" AND IFNULL(PurchaseBillNo, '') <> '' ORDER BY VoucherID"))) {
        const CaseByNumber c = cbnVoucher(v);
        const auto clash = byNumber.find(c.caseNo.toLower());
        if (clash != byNumber.end() && cbnVoucherOpen(db, c.voucherId))
            clash->ofThisYear << c;
    }
    QVector<CaseNumberClash> out;
    for (const QString& key : std::as_const(order)) {
        const CaseNumberClash& c = byNumber.value(key);
        if (c.ofThisYear.size() + c.carried.size() > 1)
            out << c;
    }
    return out;
}

QStringList caseNumberClashLines(const QVector<CaseNumberClash>& clashes) {
    QStringList lines;
    for (const CaseNumberClash& c : clashes) {
        const QString remedy =
            c.ofThisYear.isEmpty()
                ? QStringLiteral("Give all but one of them another number in the previous year, then update from the "
                                 "previous year again.")
                : QStringLiteral("Open this year's case in its window, give it a number no case holds and save it.");
        lines << QStringLiteral("Case No. %1 is now the number of more than one open case: %2; a receipt or the case "
                                "ledger cannot tell them apart by the number. %3")
                     .arg(c.caseNo, cbnNamed(c.ofThisYear + c.carried), remedy);
    }
    return lines;
}

QString carriedCaseOpensInItsYearText(const QString& caseNo) {
    return QStringLiteral("Case No. %1 was carried into this year from the year before: its instalments are received "
                          "here, but the case itself opens in the year it was made.")
        .arg(caseNo);
}

}  // namespace hv
