/*
 * Builds the case ledger from the company database. A typed case number or a picked search row is
 * turned into a CaseByNumber, from which one shared overload of caseDetail reads the header. The
 * header's voucher id, or its carried case number and party, is what Lv1Load needs to fetch the
 * schedule and the receipts. The loaded rows then feed both the totals and the print. The
 * functions hold no state between calls, so the caller keeps the header and rows and passes them
 * on.
 */
#include "casebooks/CaseLedger.h"

#include "cases/CaseSearch.h"
#include "entries/CaseByNumber.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// A null date becomes an empty text here, so that a missing date leaves its cell blank.
QString cldgDate(const QVariant& v) { return v.isNull() ? QString() : formatDate(dateFromIso(v)); }

// A stored number as the ledger shows it: plain, 0 when empty.
QString cldgPlain(const QVariant& v) { return plainNumber(v.isNull() ? 0.0 : v.toDouble()); }


}  // namespace

// Two steps can each give nullopt: the lookup, when it settles on no single case, and caseDetail,
// when the voucher can no longer be read.
std::optional<CaseLedgerHeader> CaseLedger::GetCaseDetail(const QString& caseNo, QVector<CaseByNumber>* shared) {
    const std::optional<CaseByNumber> found = findCaseByNumber(caseNo, CaseNumberMatch{true, true}, shared);
    if (!found)
        return std::nullopt;
    return caseDetail(*found);
}

// Repacks the search row as the lookup would have returned it, so both ways in share one reading
// of the header. The key goes over unchanged; when it is 0, the number and party are what identify
// the case.
std::optional<CaseLedgerHeader> CaseLedger::caseDetail(const CaseLedgerSearchRow& row) {
    CaseByNumber c;
    c.voucherId = row.voucherId;
    c.caseNo = row.cells[CldSCaseNo];
    c.kind = QStringLiteral("New Case");
    c.partyId = row.partyId;
    c.partyName = row.cells[CldSName];
    return caseDetail(c);
}

std::optional<CaseLedgerHeader> CaseLedger::caseDetail(const CaseByNumber& found) {
    const QSqlDatabase db = companyDb();
    if (found.carried()) {
        // voucherId stays 0 and carriedCaseNo is filled. Lv1Load chooses between carried and
        // voucher instalments by exactly these two, so a header with both empty would list
        // nothing.
        CaseLedgerHeader h;
        h.carriedCaseNo = found.caseNo;
        h.partyId = found.partyId;
        h.name = found.partyName;
        // What the case's voucher said in the year it was made, as the year change carried it.
        const QVariantMap v = carriedCaseVoucher(found);
        // With nothing kept for the case, these boxes stay blank. Running the empty values through
        // cldgPlain would show "0" as if it were a stored amount.
        if (!v.isEmpty()) {
            h.date = cldgDate(v.value(QStringLiteral("EntryDate")));
            h.amount = cldgPlain(v.value(QStringLiteral("TotalAmount")));
            h.emiAmount = cldgPlain(v.value(QStringLiteral("FirstEMIAmt")));
            h.guarantor = v.value(QStringLiteral("GuarantorName")).toString();
        }
        const QVariantMap account =
            firstRow(db, QStringLiteral("SELECT mobile FROM Account WHERE AccountID = ?"), {found.partyId});
        // The label depends on the account existing, not on its having a mobile: an account with
        // no number still gives "Mobile : " with nothing after it.
        if (!account.isEmpty())
            h.mobileLabel = QStringLiteral("Mobile : ") + account.value(QStringLiteral("mobile")).toString();
        return h;
    }
    const QVariantMap v = firstRow(db,
                                   QStringLiteral("SELECT VoucherID, PartyID, PartyName, EntryDate, TotalAmount, "
                                                  "FirstEMIAmt, GuarantorName FROM Voucher "
                                                  "WHERE VoucherID = ?"),
                                   {found.voucherId});
    // The lookup and this read are separate queries, so the voucher may have disappeared in
    // between.
    if (v.isEmpty())
        return std::nullopt;
    CaseLedgerHeader h;
    h.voucherId = v.value(QStringLiteral("VoucherID")).toLongLong();
    h.partyId = v.value(QStringLiteral("PartyID")).toLongLong();
    h.name = v.value(QStringLiteral("PartyName")).toString();
    h.date = cldgDate(v.value(QStringLiteral("EntryDate")));
    h.amount = cldgPlain(v.value(QStringLiteral("TotalAmount")));
    h.emiAmount = cldgPlain(v.value(QStringLiteral("FirstEMIAmt")));
    h.guarantor = v.value(QStringLiteral("GuarantorName")).toString();
    // A voucher without a party is looked up under account 0, the same id that h.partyId takes
    // from the null.
    const QVariant partyId = v.value(QStringLiteral("PartyID"));
    const QVariantMap account = firstRow(db, QStringLiteral("SELECT mobile FROM Account WHERE AccountID = ?"),
                                         {partyId.isNull() ? QVariant(0) : partyId});
    if (!account.isEmpty())
        h.mobileLabel = QStringLiteral("Mobile : ") + account.value(QStringLiteral("mobile")).toString();
    return h;
}

// The two halves of a row are paired by position only: a receipt need not have paid the instalment
// it stands beside. With 3 instalments and 5 receipts there are 5 rows, the last two blank on the
// left except for the separator.
QVector<CaseLedgerRow> CaseLedger::Lv1Load(qint64 voucherId, const QString& carriedCaseNo, qint64 partyId) {
    const QSqlDatabase db = companyDb();
    const QString separator = QString::fromLatin1(kCaseLedgerSeparator);
    QVector<CaseLedgerRow> rows;
    if (voucherId == 0 && carriedCaseNo.isEmpty())
        return rows;
    // The case's own instalments: those of its voucher, or those carried for it.
    QVariantList params;
    // The condition and its bound values are built once and used by both queries below. Each query
    // holds the condition exactly once, so the values fit its placeholders; another "?" in either
    // would need its own list.
    const QString items = voucherId != 0 ? QStringLiteral("VoucherID = ?")
                                         : carriedCaseItems(QStringLiteral("Ref"), carriedCaseNo, partyId, params);
    if (voucherId != 0)
        params << voucherId;

    QSqlQuery inst = exec(db,
                          QStringLiteral("SELECT RefID, RefNo, DueDate, RefAmount FROM Ref WHERE ") + items +
                              QStringLiteral(" AND Method = 'New Ref' ORDER BY RefNo, rowid"),
                          params);
    while (inst.next()) {
        CaseLedgerRow r;
        // A missing reference id is left blank, while a missing instalment number two lines down
        // shows as 0.
        r.cells[CldRefID] = inst.value(0).isNull() ? QString() : cldgPlain(inst.value(0));
        r.cells[CldInstDate] = cldgDate(inst.value(2));
        r.cells[CldInstNo] = cldgPlain(inst.value(1));
        // The amount is kept beside its text because totals() adds the amounts and never parses
        // the cells.
        r.instAmount = Amount::fromStored(inst.value(3));
        r.cells[CldInstAmount] = r.instAmount.format00();
        r.cells[CldSeparator] = separator;
        rows << r;
    }

    // Every set-off against a reference id of the case, in receipt order, with its receipt's
    // narration (none when the receipt's voucher is gone).
    QSqlQuery rec = exec(db,
                         QStringLiteral("SELECT r.EntryDate, r.VchNo, r.RefAmount, "
                                        "(SELECT v.LongNarration FROM Voucher v WHERE v.VoucherID = r.VoucherID "
                                        "LIMIT 1) FROM Ref r "
                                        "WHERE r.RefID IN (SELECT RefID FROM Ref WHERE ") + items +
                             QString::fromLatin1(voucherId != 0 ? ")" : " AND Method = 'New Ref')") +
                             QStringLiteral(" AND r.Method = 'Adjustment' ORDER BY r.EntryDate, r.VchNo, r.rowid"),
                         params);
    // k is the row that takes the next receipt. It never passes rows.size(), so adding one row at
    // a time is enough: after 3 instalments the fourth receipt finds k = 3 and size 3, and gets a
    // new row.
    qsizetype k = 0;
    while (rec.next()) {
        if (rows.size() <= k) {
            CaseLedgerRow r;
            r.cells[CldSeparator] = separator;
            rows << r;
        }
        // This reference must be taken after the row is appended, since growing the vector can
        // move its rows and leave an earlier reference dangling.
        auto& c = rows[k].cells;
        c[CldDate] = cldgDate(rec.value(0));
        c[CldRectNo] = cldgPlain(rec.value(1));
        c[CldRemarks] = rec.value(3).toString();
        rows[k].amount = Amount::fromStored(rec.value(2));
        c[CldAmount] = rows[k].amount.format00();
        ++k;
    }
    return rows;
}

// The side a row lacks adds 0, so rows of either kind can be summed together. Instalments of 3 x
// 1000 against receipts of 1200 leave a balance of 1800; receipts above the instalments make it
// negative.
CaseLedgerTotals CaseLedger::totals(const QVector<CaseLedgerRow>& rows) {
    Amount due;
    Amount received;
    for (const CaseLedgerRow& r : rows) {
        due += r.instAmount;
        received += r.amount;
    }
    return {due.indian(), received.indian(), (due - received).indian()};
}

// Two queries fill one list: vouchers first, then carried cases, each part in its own order with
// no sorting across them. Placeholders are positional, so conditions and their values must be
// added in the same order.
QVector<CaseLedgerSearchRow> CaseLedger::search(const QString& name, const QString& caseNo, const QString& mobile) {
    QStringList where{QStringLiteral("v.TransactionType = 'New Case'")};
    QVariantList params;
    const CaseSearchColumns columns{QStringLiteral("v.PartyID"), QStringLiteral("v.PartyName"),
                                    QStringLiteral("v.VoucherID"), QString()};
    caseSearchCondition(QStringLiteral("AccountName"), name, columns, where, params);
    caseSearchCondition(QStringLiteral("Case No."), caseNo, columns, where, params);
    // Cases whose customer account is gone are listed through the left join, but drop out once a
    // mobile is asked for, as they have none to match.
    if (!mobile.isEmpty())
        where << likePrefixFilter(QStringLiteral("a.mobile"), mobile, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT v.VoucherID, v.EntryDate, v.PurchaseBillNo, v.PartyName, "
                                      "v.LoanMasterName, a.mobile, v.PartyID FROM Voucher v "
                                      "LEFT JOIN Account a ON a.AccountID = v.PartyID WHERE ") +
                           where.join(QStringLiteral(" AND ")) +
                           QStringLiteral(" ORDER BY v.EntryDate, v.VchNo, v.VoucherID"),
                       params);
    QVector<CaseLedgerSearchRow> out;
    while (q.next()) {
        CaseLedgerSearchRow r;
        r.cells[CldSVoucherID] = cldgPlain(q.value(0));
        r.cells[CldSDate] = cldgDate(q.value(1));
        r.cells[CldSCaseNo] = q.value(2).toString();
        r.cells[CldSName] = q.value(3).toString();
        r.cells[CldSLoanType] = q.value(4).toString();
        r.cells[CldSMobile] = q.value(5).toString();
        r.voucherId = q.value(0).toLongLong();
        r.partyId = q.value(6).toLongLong();
        out << r;
    }
    // The new cases carried into this year, one row a case (its number and party), by the first
    // row carried for it, with the date and loan type of its voucher in the year it was made.
    QStringList carriedWhere{QStringLiteral("r.VoucherID = 0"), QStringLiteral("r.Method = 'New Ref'"),
                             QStringLiteral("r.TransactionType = 'New Case'")};
    // The second query binds its own values, so it starts a separate list.
    QVariantList carriedParams;
    if (!name.isEmpty())
        carriedWhere << likePrefixFilter(QStringLiteral("r.AccountName"), name, carriedParams);
    if (!caseNo.isEmpty())
        carriedWhere << likePrefixFilter(QStringLiteral("r.OT1"), caseNo, carriedParams);
    if (!mobile.isEmpty())
        carriedWhere << likePrefixFilter(QStringLiteral("a.mobile"), mobile, carriedParams);
    // Grouping by number and party keeps two customers with the same case number apart, and folds
    // a case's many instalments into one row. The left join to CarriedCase keeps cases for which
    // no voucher was carried; their date and loan type come out empty.
    QSqlQuery c = exec(companyDb(),
                       QStringLiteral("SELECT r.OT1, r.AccountName, a.mobile, MIN(r.rowid) AS first, MIN(c.EntryDate), "
                                      "MIN(json_extract(c.Voucher, '$.LoanMasterName')), r.AccountID FROM Ref r "
                                      "LEFT JOIN Account a ON a.AccountID = r.AccountID LEFT JOIN CarriedCase c ON ") +
                           carriedCaseOn(QStringLiteral("c"), QStringLiteral("r")) + QStringLiteral(" WHERE ") +
                           carriedWhere.join(QStringLiteral(" AND ")) +
                           QStringLiteral(" GROUP BY r.OT1, r.AccountID ORDER BY first"),
                       carriedParams);
    while (c.next()) {
        // The key cell stays blank and voucherId stays 0, so partyId and the number cell must be
        // filled for caseDetail to find the case again.
        CaseLedgerSearchRow r;
        r.cells[CldSCaseNo] = c.value(0).toString();
        r.cells[CldSName] = c.value(1).toString();
        r.cells[CldSMobile] = c.value(2).toString();
        r.cells[CldSDate] = cldgDate(c.value(4));
        r.cells[CldSLoanType] = c.value(5).toString();
        r.partyId = c.value(6).toLongLong();
        out << r;
    }
    return out;
}

// The header boxes and totals are repeated on every print row, so a ledger without rows passes
// none of them on.
void CaseLedger::writePrinting(const QVector<CaseLedgerRow>& rows, const CaseLedgerPrintHeader& h) {
    PrintingWriter w(HeaderColumn::TINNo);
    for (const CaseLedgerRow& r : rows) {
        const auto& c = r.cells;
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t1"), c[CldInstDate]},
                  {QStringLiteral("t2"), c[CldInstNo]},
                  {QStringLiteral("t3"), c[CldInstAmount]},
                  {QStringLiteral("t4"), c[CldSeparator]},
                  {QStringLiteral("T5"), c[CldDate]},
                  {QStringLiteral("T6"), c[CldRectNo]},
                  {QStringLiteral("T7"), c[CldRemarks]},
                  {QStringLiteral("T8"), c[CldAmount]},
                  {QStringLiteral("t9"), h.caseNo},
                  {QStringLiteral("T10"), h.name},
                  {QStringLiteral("T11"), h.date},
                  {QStringLiteral("T12"), h.emiAmount},
                  {QStringLiteral("T13"), h.guarantor},
                  {QStringLiteral("T16"), h.title},
                  {QStringLiteral("T20"), h.totals.total},
                  {QStringLiteral("T21"), h.totals.received},
                  {QStringLiteral("T22"), h.totals.balance}});
    }
    w.commit();
}

}  // namespace hv
