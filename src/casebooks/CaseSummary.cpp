#include "casebooks/CaseSummary.h"

#include "cases/CaseLists.h"
#include "cases/CaseSearch.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <cmath>

namespace hv {

namespace {

// 1 when an instalment of the stored amount is left short by the set-offs summed in `received`
// (NULL: none), judged on paise as the balances are; else 0. An instalment is paid when what was
// set against it reaches its amount, in one receipt or in several.
QString csmShortSql(const QString& amount, const QString& received) {
    return QStringLiteral("(%1 > %2)").arg(storedPaiseCall(amount), storedPaiseCall(QStringLiteral("IFNULL(%1, 0)").arg(received)));
}

// A text column as printed: an empty text, never a null, when the column holds nothing.
QString csmText(const QVariant& v) {
    const QString s = v.toString();
    return s.isNull() ? QStringLiteral("") : s;
}

// What the print adds to a listed case, read for all its rows at once.
struct CsmPrintExtra {
    bool hasCase = false;
    QString guarantor;
    QString guarantorPhone;
    double firstEmi = 0;  // as stored: the print shows its plain number, a third decimal kept
    bool hasParty = false;
    QString phone;
    QString mobile;
    qint64 openCount = 0;  // instalments due by the To date not received in full by then
    Amount dueSum;
    Amount receivedSum;
};

QHash<qint64, CsmPrintExtra> csmPrintExtras(const QVector<qint64>& ids, const QDate& to) {
    QHash<qint64, CsmPrintExtra> out;
    if (ids.isEmpty())
        return out;
    QJsonArray list;
    for (qint64 id : ids)
        list.append(double(id));
    const QString idsJson = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    const QString toIso = isoDate(to);
    // Due: the case's instalments falling due by the To date, and how many of them the set-offs
    // dated by then left short of their amount, each counted once however many receipts it took.
    // Received: the set-offs dated by the To date against any of the case's instalments, whenever
    // they fall due.
    const QString sql = QStringLiteral(
        "WITH ids AS (SELECT DISTINCT CAST(value AS INTEGER) AS id FROM json_each(?)), "
        "inst AS (SELECT r.VoucherID AS id, r.RefID, r.RefAmount, r.DueDate FROM Ref r "
        "    WHERE r.VoucherID IN (SELECT id FROM ids) AND r.Method = 'New Ref'), "
        "got AS (SELECT x.id, x.RefID, SUM(a.RefAmount) AS s FROM (SELECT DISTINCT id, RefID FROM inst) x "
        "    JOIN Ref a ON a.RefID = x.RefID AND a.Method = 'Adjustment' AND a.EntryDate <= ? GROUP BY x.id, x.RefID), "
        "parts AS ("
        "  SELECT ids.id, 0 AS kind, NULL AS RefID, NULL AS RefAmount, 0 AS short FROM ids "
        "  UNION ALL "
        "  SELECT i.id, 1, i.RefID, i.RefAmount, ") +
        csmShortSql(QStringLiteral("i.RefAmount"), QStringLiteral("g.s")) +
        QStringLiteral(" FROM inst i LEFT JOIN got g ON g.id = i.id AND g.RefID = i.RefID WHERE i.DueDate <= ? "
        "  UNION ALL "
        "  SELECT g.id, 2, g.RefID, g.s, 0 FROM got g), "
        "agg AS (SELECT id, COUNT(CASE WHEN kind = 1 AND RefID IS NOT NULL AND short THEN 1 END) AS openN, "
        "  SUM(CASE WHEN kind = 1 THEN RefAmount END) AS dueS, "
        "  SUM(CASE WHEN kind = 2 THEN RefAmount END) AS gotS FROM parts GROUP BY id) "
        "SELECT agg.id, v.VoucherID IS NOT NULL, v.GuarantorName, v.GuarantorPhone, v.FirstEMIAmt, "
        "  acc.AccountID IS NOT NULL, acc.phone, acc.mobile, "
        "  agg.openN, COALESCE(agg.dueS, 0), COALESCE(agg.gotS, 0) "
        "FROM agg LEFT JOIN Voucher v ON v.VoucherID = agg.id "
        "LEFT JOIN Account acc ON acc.AccountID = v.PartyID");
    QSqlQuery q = exec(companyDb(), sql, {idsJson, toIso, toIso});
    while (q.next()) {
        CsmPrintExtra e;
        e.hasCase = q.value(1).toBool();
        e.guarantor = csmText(q.value(2));
        e.guarantorPhone = csmText(q.value(3));
        e.firstEmi = q.value(4).toDouble();
        e.hasParty = q.value(5).toBool();
        e.phone = csmText(q.value(6));
        e.mobile = csmText(q.value(7));
        e.openCount = q.value(8).toLongLong();
        e.dueSum = Amount::fromStored(q.value(9));
        e.receivedSum = Amount::fromStored(q.value(10));
        out.insert(q.value(0).toLongLong(), e);
    }
    return out;
}

}  // namespace

QStringList caseSummarySearchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Mobile"), QStringLiteral("Case No."),
            QStringLiteral("Remarks"),     QStringLiteral("Group"),  QStringLiteral("Area")};
}

namespace {
void csmReadCases(QSqlQuery q, QVector<CaseSummaryRow>& out);
}  // namespace

QVector<CaseSummaryRow> loadCaseSummary(const CaseSummaryFilter& f) {
    const QString dateColumn =
        f.by == CaseSummaryDate::CaseEndDate ? QStringLiteral("v.ToDate") : QStringLiteral("v.EntryDate");
    QStringList where{QStringLiteral("v.TransactionType = 'New Case'"), dateColumn + QStringLiteral(" BETWEEN ? AND ?")};
    QVariantList params{isoDate(f.from), isoDate(f.to)};
    caseSearchCondition(f.pick, f.text,
                        CaseSearchColumns{QStringLiteral("v.PartyID"), QStringLiteral("v.PartyName"),
                                          QStringLiteral("v.VoucherID"), QString()},
                        where, params);
    // The chosen cases, their instalments and what was set against each are gathered into one
    // stream keyed by the case and counted and summed in a single grouping, so the work grows with
    // the rows read, never with cases times cases. An instalment counts as paid once what was set
    // against it reaches its amount, however many receipts that took; one paid in part is pending.
    const QString sql =
        QStringLiteral("WITH cs AS (SELECT v.VoucherID FROM Voucher v WHERE ") + where.join(QStringLiteral(" AND ")) +
        QStringLiteral("), "
                       "inst AS (SELECT r.VoucherID AS id, r.RefID, r.RefAmount FROM Ref r "
                       "    WHERE r.VoucherID IN (SELECT VoucherID FROM cs) AND r.Method = 'New Ref'), "
                       "got AS (SELECT x.id, x.RefID, SUM(a.RefAmount) AS s FROM (SELECT DISTINCT id, RefID FROM inst) x "
                       "    JOIN Ref a ON a.RefID = x.RefID AND a.Method = 'Adjustment' GROUP BY x.id, x.RefID), "
                       "parts AS ("
                       "  SELECT cs.VoucherID AS id, 0 AS kind, NULL AS RefID, NULL AS RefAmount, 0 AS short FROM cs "
                       "  UNION ALL "
                       "  SELECT i.id, 1, i.RefID, i.RefAmount, ") +
        csmShortSql(QStringLiteral("i.RefAmount"), QStringLiteral("g.s")) +
        QStringLiteral(" FROM inst i LEFT JOIN got g ON g.id = i.id AND g.RefID = i.RefID "
                       "  UNION ALL "
                       "  SELECT g.id, 2, g.RefID, g.s, 0 FROM got g), "
                       "agg AS (SELECT id, COUNT(CASE WHEN kind = 1 THEN RefID END) AS instN, "
                       "  SUM(CASE WHEN kind = 1 THEN RefAmount END) AS instS, "
                       "  COUNT(CASE WHEN kind = 1 AND RefID IS NOT NULL AND NOT short THEN 1 END) AS paidN, "
                       "  SUM(CASE WHEN kind = 2 THEN RefAmount END) AS paidS FROM parts GROUP BY id) "
                       "SELECT v.VoucherID, v.EntryDate, v.PurchaseBillNo, v.PartyName, acc.mobile, acc.city, "
                       "  acc.AccountsGroupName, agg.instN, COALESCE(agg.instS, 0), agg.paidN, COALESCE(agg.paidS, 0) "
                       "FROM agg JOIN Voucher v ON v.VoucherID = agg.id "
                       "LEFT JOIN Account acc ON acc.AccountID = v.PartyID "
                       "ORDER BY v.EntryDate, v.VchNo, v.VoucherID");
    QVector<CaseSummaryRow> out;
    csmReadCases(exec(companyDb(), sql, params), out);
    // The new cases carried into this year (their open instalments, VoucherID 0, the case number
    // in OT1), one row a case under a key below zero (minus its first carried row), after the
    // cases of the year. They stand on the year's first day: only a period that starts there lists
    // them. The grace days are a case voucher's alone: searched by them, none is listed.
    const QDate yearStart = CaseLists::financialYear().first;
    if (yearStart.isValid() && f.from == yearStart && f.to >= yearStart &&
        (f.text.isEmpty() || f.pick != QLatin1String("Remarks"))) {
        QStringList carried{QStringLiteral("r.VoucherID = 0"), QStringLiteral("r.Method = 'New Ref'"),
                            QStringLiteral("r.TransactionType = 'New Case'")};
        QVariantList carriedParams;
        caseSearchCondition(f.pick, f.text,
                            CaseSearchColumns{QStringLiteral("r.AccountID"), QStringLiteral("r.AccountName"),
                                              QStringLiteral("r.VoucherID"), QString(), QStringLiteral("r.RefID")},
                            carried, carriedParams);
        csmReadCases(
            exec(companyDb(),
                 QStringLiteral("SELECT -c.first, c.EntryDate, c.OT1, c.AccountName, acc.mobile, acc.city, "
                                "  acc.AccountsGroupName, c.instN, c.instS, c.paidN, c.paidS FROM "
                                "(SELECT MIN(p.rowid) AS first, MIN(p.EntryDate) AS EntryDate, p.OT1, p.AccountID, "
                                "  MIN(p.AccountName) AS AccountName, COUNT(*) AS instN, SUM(p.RefAmount) AS instS, "
                                "  COUNT(CASE WHEN p.RefID IS NOT NULL AND NOT ") +
                     csmShortSql(QStringLiteral("p.RefAmount"), QStringLiteral("p.got")) +
                     QStringLiteral(" THEN 1 END) AS paidN, COALESCE(SUM(p.got), 0) AS paidS FROM "
                                    "(SELECT r.rowid, r.EntryDate, r.OT1, r.AccountID, r.AccountName, r.RefID, "
                                    "  r.RefAmount, (SELECT SUM(a.RefAmount) FROM Ref a WHERE a.RefID = r.RefID "
                                    "    AND a.Method = 'Adjustment') AS got "
                                    "  FROM Ref r WHERE ") +
                     carried.join(QStringLiteral(" AND ")) +
                     QStringLiteral(") p GROUP BY p.OT1, p.AccountID) c "
                                    "LEFT JOIN Account acc ON acc.AccountID = c.AccountID ORDER BY c.first"),
                 carriedParams),
            out);
    }
    return out;
}

namespace {

// The listed cases read from a query whose columns are the key, the date, the case number, the
// party, its mobile, city and group, and the instalments' count and sum and the set-offs' count
// and sum. A case with nothing pending in amount is left out.
void csmReadCases(QSqlQuery q, QVector<CaseSummaryRow>& out) {
    while (q.next()) {
        const qint64 instCount = q.value(7).toLongLong();
        const Amount instSum = Amount::fromStored(q.value(8));
        const qint64 paidCount = q.value(9).toLongLong();
        const Amount paidSum = Amount::fromStored(q.value(10));
        const Amount pending = instSum - paidSum;
        // A case with nothing pending in amount is no open case, whatever its counts say.
        if (pending.isZero())
            continue;
        CaseSummaryRow r;
        auto& c = r.cells;
        r.voucherId = q.value(0).toLongLong();
        r.date = dateFromIso(q.value(1));
        r.totalEmi = instCount;
        r.paidEmi = paidCount;
        r.pendingEmi = instCount - paidCount;
        r.instAmt = instSum;
        r.paidAmt = paidSum;
        r.pendingAmt = pending;
        c[CsmVoucherID] = QString::number(r.voucherId);
        c[CsmDate] = formatDate(r.date);
        c[CsmCaseNo] = q.value(2).toString();
        c[CsmParty] = q.value(3).toString();
        c[CsmMobile] = q.value(4).toString();
        c[CsmTotalEmi] = QString::number(instCount);
        c[CsmPaidEmi] = QString::number(paidCount);
        c[CsmPendingEmi] = QString::number(instCount - paidCount);
        c[CsmInstAmt] = r.instAmt.plain();
        c[CsmPaidAmt] = r.paidAmt.plain();
        c[CsmPendingAmt] = r.pendingAmt.plain();
        c[CsmCity] = q.value(5).toString();
        c[CsmGroup] = q.value(6).toString();
        out << r;
    }
}

}  // namespace

TypedRow CaseSummaryRow::typedRow() const {
    return TypedRow{{voucherId, date, cells[CsmCaseNo], cells[CsmParty], cells[CsmMobile], totalEmi, paidEmi, pendingEmi,
                     instAmt, paidAmt, pendingAmt, cells[CsmCity], cells[CsmGroup]}};
}

const QVector<TypedColumn>& caseSummaryColumns() {
    static const QVector<TypedColumn> columns = {
        {"", 0, Qt::AlignLeft, CellKind::Integer},
        {"Case Date", 1200, Qt::AlignLeft, CellKind::Date},
        {"Case No", 1200, Qt::AlignHCenter, CellKind::Text},
        {"Party Name", 3000, Qt::AlignLeft, CellKind::Text},
        {"Mobile", 1200, Qt::AlignLeft, CellKind::Text},
        {"Total EMI", 1300, Qt::AlignHCenter, CellKind::Integer},
        {"Paid EMI", 1300, Qt::AlignHCenter, CellKind::Integer},
        {"Pending EMI", 1300, Qt::AlignHCenter, CellKind::Integer},
        {"Inst. Amt", 1500, Qt::AlignRight, CellKind::AmountPlain},
        {"Paid Amt", 1500, Qt::AlignRight, CellKind::AmountPlain},
        {"Pending Amt", 1500, Qt::AlignRight, CellKind::AmountPlain},
        {"City", 1200, Qt::AlignLeft, CellKind::Text},
        {"Group", 1200, Qt::AlignLeft, CellKind::Text},
    };
    return columns;
}

CaseSummaryTotals caseSummaryTotals(const QVector<CaseSummaryRow>& rows) {
    CaseSummaryTotals t;
    qint64 total = 0, paid = 0, pending = 0;
    for (const CaseSummaryRow& r : rows) {
        total += r.totalEmi;
        paid += r.paidEmi;
        pending += r.pendingEmi;
    }
    t.cases = QString::number(qint64(rows.size()));
    t.totalEmi = QString::number(total);
    t.paidEmi = QString::number(paid);
    t.pendingEmi = QString::number(pending);
    return t;
}

void writeCaseSummaryPrinting(const QVector<CaseSummaryRow>& rows, const QString& title, const QDate& from,
                              const QDate& to) {
    QVector<qint64> ids;
    ids.reserve(rows.size());
    for (const CaseSummaryRow& r : rows)
        ids << r.voucherId;
    const QHash<qint64, CsmPrintExtra> extras = csmPrintExtras(ids, to);
    const QString period = QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    PrintingWriter w(HeaderColumn::TINNo);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CaseSummaryRow& r = rows.at(i);
        const auto& c = r.cells;
        const CsmPrintExtra e = extras.value(ids.at(i));
        QVariantMap row{{QStringLiteral("N1"), QVariant()},
                        {QStringLiteral("t1"), c[CsmDate]},
                        {QStringLiteral("t2"), c[CsmCaseNo]},
                        {QStringLiteral("t3"), c[CsmParty]},
                        {QStringLiteral("t4"), c[CsmMobile]},
                        {QStringLiteral("N2"), double(r.totalEmi)},
                        {QStringLiteral("N3"), double(r.paidEmi)},
                        {QStringLiteral("N4"), double(r.pendingEmi)},
                        {QStringLiteral("N5"), double(e.openCount)},
                        {QStringLiteral("N6"), (e.dueSum - e.receivedSum).toDouble()},
                        {QStringLiteral("N8"), r.instAmt.toDouble()},
                        {QStringLiteral("N9"), r.paidAmt.toDouble()},
                        {QStringLiteral("N10"), r.pendingAmt.toDouble()},
                        {QStringLiteral("T16"), title},
                        {QStringLiteral("t17"), period}};
        if (e.hasParty) {
            row.insert(QStringLiteral("T18"), e.phone);
            row.insert(QStringLiteral("T19"), e.mobile);
        }
        if (e.hasCase) {
            row.insert(QStringLiteral("T20"), e.guarantor);
            row.insert(QStringLiteral("T21"), e.guarantorPhone);
            row.insert(QStringLiteral("T22"), plainNumber(e.firstEmi));
        }
        w.addRow(row);
    }
    w.commit();
}

}  // namespace hv
