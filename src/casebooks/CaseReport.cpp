#include "casebooks/CaseReport.h"

#include "cases/CaseLists.h"
#include "cases/CaseSearch.h"
#include "entries/CaseByNumber.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariantMap>

namespace hv {

namespace {

// The case with its party's account, as the print reads it. The amounts go to the print rows as
// stored (a third decimal kept), so they stay doubles.
struct CrpPrintCase {
    double finance = 0, interest = 0, totalAmount = 0, firstEmi = 0;
    std::array<double, 4> on{};
    QString guarantor, guarantorPhone, broker, status;
    QString phone, mobile, address, address2, city, area;
};

// Keys per query of the print: well below every SQLite limit of bound values.
constexpr int kCrpKeysPerQuery = 500;

// Runs the statement (ending in "IN (") over the keys a few hundred at a time; `read` takes each
// query and steps through its rows.
template <class Read>
void crpForKeys(const QVector<qint64>& keys, const QString& statement, Read&& read) {
    for (qsizetype first = 0; first < keys.size(); first += kCrpKeysPerQuery) {
        const qsizetype n = std::min<qsizetype>(kCrpKeysPerQuery, keys.size() - first);
        QStringList marks;
        QVariantList params;
        for (qsizetype i = 0; i < n; ++i) {
            marks << QStringLiteral("?");
            params << keys.at(first + i);
        }
        QSqlQuery q = exec(companyDb(), statement + marks.join(QLatin1Char(',')) + QLatin1Char(')'), params);
        read(q);
    }
}

}  // namespace

QStringList caseReportSearchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Mobile"),    QStringLiteral("Case No."),
            QStringLiteral("Remarks"),     QStringLiteral("AgentName"), QStringLiteral("Group"),
            QStringLiteral("Area")};
}

Amount CaseReportRow::balance() const { return total - received; }

std::array<QString, CrpColumnCount> CaseReportRow::cells() const {
    std::array<QString, CrpColumnCount> c;
    c[CrpKey] = QString::number(voucherId);
    c[CrpDate] = formatDate(date);
    c[CrpCaseNo] = caseNo;
    c[CrpInstalments] = plainNumber(instalments);
    c[CrpParty] = party;
    c[CrpTotal] = total.format00();
    c[CrpReceived] = received.format00();
    c[CrpBalance] = balance().format00();
    return c;
}

TypedRow CaseReportRow::typedRow() const {
    return TypedRow{{voucherId, date, caseNo, instalments, party, total, received, total - received}};
}

const QVector<TypedColumn>& caseReportColumns() {
    static const QVector<TypedColumn> columns = {
        {"", 0, Qt::AlignLeft, CellKind::Integer},
        {"Case Date", 1400, Qt::AlignLeft, CellKind::Date},
        {"Case No", 1400, Qt::AlignHCenter, CellKind::Text},
        {"No. of Instal.", 1700, Qt::AlignHCenter, CellKind::Number},
        {"Party Name", 5000, Qt::AlignLeft, CellKind::Text},
        {"Total Amount", 1800, Qt::AlignRight, CellKind::Amount00},
        {"Receive Amt", 1800, Qt::AlignRight, CellKind::Amount00},
        {"Balance Amt", 1800, Qt::AlignRight, CellKind::Amount00},
    };
    return columns;
}

namespace {

// The statement of the cases of a filter, with the given columns first, in list order.
QString crpCasesSql(const CaseReportFilter& filter, const QString& columns, QVariantList& params) {
    QStringList where{QStringLiteral("v.TransactionType = 'New Case'"), QStringLiteral("v.EntryDate BETWEEN ? AND ?")};
    params = {isoDate(filter.from), isoDate(filter.to)};
    caseSearchCondition(filter.pick, filter.text,
                        CaseSearchColumns{QStringLiteral("v.PartyID"), QStringLiteral("v.PartyName"),
                                          QStringLiteral("v.VoucherID"), QStringLiteral("v.BrokerName")},
                        where, params);
    // The receipts of every case are added up once, by the case id the receipt carries in ON6,
    // and joined to the cases. The charges type must read exactly "Adjustment".
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral(
               ", COALESCE(v.TotalAmount, 0) + CASE WHEN v.InvoiceTypeName = 'Adjustment' COLLATE BINARY "
               "THEN COALESCE(v.Charges, 0) ELSE 0 END, COALESCE(r.Received, 0) "
               "FROM Voucher v LEFT JOIN (SELECT ON6 AS CaseID, SUM(RefAmount) AS Received FROM Ref "
               "WHERE Method = 'Adjustment' AND ON6 IS NOT NULL GROUP BY ON6) r ON r.CaseID = v.VoucherID WHERE ") +
           where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY v.PartyName, v.EntryDate, v.VoucherID");
}

// A row of the report from its seven columns: key, date, number, instalments, party, total and
// what was received.
CaseReportRow caseReportRow(const QSqlQuery& q) {
    CaseReportRow r;
    r.voucherId = q.value(0).toLongLong();
    r.date = dateFromIso(q.value(1));
    r.caseNo = storedText(q.value(2));
    r.instalments = q.value(3).toDouble();
    r.party = storedText(q.value(4));
    r.total = Amount::fromStored(q.value(5));
    r.received = Amount::fromStored(q.value(6));
    return r;
}

// The new cases carried into this year (their open instalments, VoucherID 0, the case number in
// OT1), one row a case under a key below zero (minus its first carried row), in the order they
// were carried. They stand on the year's first day: only a period that starts there lists them,
// and its end must reach it. Date, instalments and total: those of the case's voucher in the year
// it was made, as the year change carried it (failing that the date kept on its rows, the carried
// instalments and what was carried); balance: what is still open of the carried instalments. The
// search applies as to a case; a
// choice only a case voucher holds (agent, grace days) lists none.
QVector<CaseReportRow> crpCarriedCases(const CaseReportFilter& filter) {
    QVector<CaseReportRow> out;
    const QDate yearStart = CaseLists::financialYear().first;
    if (!yearStart.isValid() || filter.from != yearStart || filter.to < yearStart)
        return out;
    if (!filter.text.isEmpty() &&
        (filter.pick == QLatin1String("AgentName") || filter.pick == QLatin1String("Remarks")))
        return out;
    QStringList where{QStringLiteral("r.VoucherID = 0"), QStringLiteral("r.Method = 'New Ref'"),
                      QStringLiteral("r.TransactionType = 'New Case'")};
    QVariantList params;
    caseSearchCondition(filter.pick, filter.text,
                        CaseSearchColumns{QStringLiteral("r.AccountID"), QStringLiteral("r.AccountName"),
                                          QStringLiteral("r.VoucherID"), QString(), QStringLiteral("r.RefID")},
                        where, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT MIN(r.rowid) AS first, MIN(r.EntryDate), r.OT1, COUNT(*), "
                                      "MIN(r.AccountName), SUM(r.RefAmount), "
                                      "SUM((SELECT SUM(x.RefAmount) FROM Ref x WHERE x.RefID = r.RefID "
                                      "AND x.Method = 'Adjustment')), MIN(c.CaseRow), MIN(c.EntryDate), "
                                      "MIN(json_extract(c.Voucher, '$.NoOfInstallments')), "
                                      "MIN(COALESCE(json_extract(c.Voucher, '$.TotalAmount'), 0) + CASE WHEN "
                                      "json_extract(c.Voucher, '$.InvoiceTypeName') = 'Adjustment' COLLATE BINARY THEN "
                                      "COALESCE(json_extract(c.Voucher, '$.Charges'), 0) ELSE 0 END) "
                                      "FROM Ref r LEFT JOIN CarriedCase c ON ") +
                           carriedCaseOn(QStringLiteral("c"), QStringLiteral("r")) + QStringLiteral(" WHERE ") +
                           where.join(QStringLiteral(" AND ")) +
                           QStringLiteral(" GROUP BY r.OT1, r.AccountID ORDER BY first"),
                       params);
    while (q.next()) {
        CaseReportRow r = caseReportRow(q);
        r.voucherId = -r.voucherId;
        // A case whose voucher the year change carried shows what that voucher said: its date,
        // instalments and total; received is what of that total is no longer open.
        if (!q.value(7).isNull()) {
            const Amount open = r.balance();
            r.date = dateFromIso(q.value(8));
            r.instalments = q.value(9).toDouble();
            r.total = Amount::fromStored(q.value(10));
            r.received = r.total - open;
        }
        if (r.balance().isZero() != filter.zeroBalance)
            continue;
        out << r;
    }
    return out;
}

}  // namespace

QVector<CaseReportRow> loadCaseReport(const CaseReportFilter& filter) {
    QVariantList params;
    const QString sql = crpCasesSql(
        filter, QStringLiteral("v.VoucherID, v.EntryDate, v.PurchaseBillNo, v.NoOfInstallments, v.PartyName"), params);
    QSqlQuery q = exec(companyDb(), sql, params);
    QVector<CaseReportRow> out;
    while (q.next()) {
        const CaseReportRow r = caseReportRow(q);
        // Unticked the settled cases go; ticked only they stay.
        if (r.balance().isZero() != filter.zeroBalance)
            continue;
        out << r;
    }
    out << crpCarriedCases(filter);
    return out;
}

CaseReportListing listCaseReport(const CaseReportFilter& filter) {
    QVariantList params;
    const QString sql = crpCasesSql(filter, QStringLiteral("v.VoucherID"), params);
    QSqlQuery q = exec(companyDb(), sql, params);
    CaseReportListing out;
    while (q.next()) {
        CaseReportRow r;
        r.voucherId = q.value(0).toLongLong();
        r.total = Amount::fromStored(q.value(1));
        r.received = Amount::fromStored(q.value(2));
        const Amount balance = r.balance();
        if (balance.isZero() != filter.zeroBalance)
            continue;
        out.total += r.total;
        out.received += r.received;
        out.balance += balance;
        out.at.insert(r.voucherId, out.cases.size());
        out.cases << r;
    }
    for (const CaseReportRow& r : crpCarriedCases(filter)) {
        out.total += r.total;
        out.received += r.received;
        out.balance += r.balance();
        out.at.insert(r.voucherId, out.cases.size());
        out.cases << r;
    }
    return out;
}

QVector<CaseReportRow> readCaseReportPage(const CaseReportListing& listing, const QVector<qint64>& keys) {
    QHash<qint64, CaseReportRow> read;
    crpForKeys(keys,
               QStringLiteral("SELECT VoucherID, EntryDate, PurchaseBillNo, NoOfInstallments, PartyName "
                              "FROM Voucher WHERE VoucherID IN ("),
               [&](QSqlQuery& q) {
                   while (q.next()) {
                       const qint64 key = q.value(0).toLongLong();
                       const auto place = listing.at.constFind(key);
                       if (place == listing.at.constEnd())
                           continue;
                       CaseReportRow r = listing.cases.at(*place);
                       r.date = dateFromIso(q.value(1));
                       r.caseNo = storedText(q.value(2));
                       r.instalments = q.value(3).toDouble();
                       r.party = storedText(q.value(4));
                       read.insert(key, r);
                   }
               });
    QVector<CaseReportRow> out;
    out.reserve(keys.size());
    for (qint64 key : keys) {
        // A carried case is listed whole already.
        if (key < 0) {
            if (const auto place = listing.at.constFind(key); place != listing.at.constEnd())
                out << listing.cases.at(*place);
            continue;
        }
        const auto it = read.constFind(key);
        if (it != read.constEnd())
            out << *it;
    }
    return out;
}

CaseReportTotals caseReportTotals(const CaseReportListing& listing) {
    CaseReportTotals t;
    t.cases = QString::number(qsizetype(listing.cases.size()));
    t.total = listing.total.indian();
    t.received = listing.received.indian();
    t.balance = listing.balance.indian();
    return t;
}

QVector<CaseReportBalance> caseReportBalances(const CaseReportFilter& filter) {
    QVector<CaseReportBalance> out;
    const QVector<CaseReportRow> rows = loadCaseReport(filter);
    out.reserve(rows.size());
    for (const CaseReportRow& r : rows)
        out.push_back({r.voucherId, r.balance()});
    return out;
}

CaseReportTotals caseReportTotals(const QVector<std::array<Amount, 3>>& amounts) {
    Amount total, received, balance;
    for (const auto& a : amounts) {
        total += a[0];
        received += a[1];
        balance += a[2];
    }
    CaseReportTotals t;
    t.cases = QString::number(qsizetype(amounts.size()));
    t.total = total.indian();
    t.received = received.indian();
    t.balance = balance.indian();
    return t;
}

void writeCaseReportPrinting(const QVector<CaseReportRow>& listed, const QString& title, const QDate& from,
                             const QDate& to) {
    // The listed cases with their parties, read a few hundred keys at a time.
    QVector<qint64> keys;
    keys.reserve(listed.size());
    for (const CaseReportRow& r : listed)
        keys << r.voucherId;
    QHash<qint64, CrpPrintCase> cases;
    crpForKeys(keys,
               QStringLiteral("SELECT v.VoucherID, v.FinanceAmt, v.InterestAmt, v.TotalAmount, v.FirstEMIAmt, "
                              "v.ON1, v.ON2, v.ON3, v.ON4, v.GuarantorName, v.GuarantorPhone, v.BrokerName, "
                              "v.Status, a.phone, a.mobile, a.address, a.address2, a.city, a.OT20 "
                              "FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.PartyID "
                              "WHERE v.VoucherID IN ("),
               [&](QSqlQuery& q) {
                   while (q.next()) {
                       CrpPrintCase c;
                       c.finance = q.value(1).toDouble();
                       c.interest = q.value(2).toDouble();
                       c.totalAmount = q.value(3).toDouble();
                       c.firstEmi = q.value(4).toDouble();
                       for (int i = 0; i < 4; ++i)
                           c.on[size_t(i)] = q.value(5 + i).toDouble();
                       c.guarantor = storedText(q.value(9));
                       c.guarantorPhone = storedText(q.value(10));
                       c.broker = storedText(q.value(11));
                       c.status = storedText(q.value(12));
                       c.phone = storedText(q.value(13));
                       c.mobile = storedText(q.value(14));
                       c.address = storedText(q.value(15));
                       c.address2 = storedText(q.value(16));
                       c.city = storedText(q.value(17));
                       c.area = storedText(q.value(18));
                       cases.insert(q.value(0).toLongLong(), c);
                   }
               });

    const QString period = QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    PrintingWriter w(HeaderColumn::TINNo);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const auto cells = listed.at(i).cells();
        // A case gone since the fill prints its listed cells only.
        const CrpPrintCase c = cases.value(keys.at(i));
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t1"), cells[CrpDate]},
                  {QStringLiteral("t2"), cells[CrpCaseNo]},
                  {QStringLiteral("t3"), cells[CrpInstalments]},
                  {QStringLiteral("t4"), cells[CrpParty]},
                  {QStringLiteral("N2"), listed.at(i).total.toDouble()},
                  {QStringLiteral("N3"), listed.at(i).received.toDouble()},
                  {QStringLiteral("N4"), c.finance},
                  {QStringLiteral("N5"), c.interest},
                  {QStringLiteral("N6"), c.totalAmount},
                  {QStringLiteral("T16"), title},
                  {QStringLiteral("t17"), period},
                  {QStringLiteral("T18"), c.phone},
                  {QStringLiteral("T19"), c.mobile},
                  {QStringLiteral("OT1"), c.address},
                  {QStringLiteral("OT2"), c.address2},
                  {QStringLiteral("OT3"), c.city},
                  {QStringLiteral("OT4"), c.area},
                  {QStringLiteral("T20"), c.guarantor},
                  {QStringLiteral("T21"), c.guarantorPhone},
                  {QStringLiteral("T22"), c.firstEmi},
                  {QStringLiteral("OT5"), c.broker},
                  {QStringLiteral("OT6"), c.status},
                  {QStringLiteral("ON1"), c.on[0]},
                  {QStringLiteral("ON2"), c.on[1]},
                  {QStringLiteral("ON3"), c.on[2]},
                  {QStringLiteral("ON4"), c.on[3]}});
    }
    w.commit();
}

}  // namespace hv
