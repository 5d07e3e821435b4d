/*
 * Lists the old cases of a date range with their totals and fills the printing table from them.
 * One condition and its bound values are built first, and the paged view uses them both for the
 * count and for the rows, so the two cover the same cases. Whether the rows are loaded in one go
 * or handed out page by page, the same reader turns a record into a row that holds display text
 * next to typed values. The column list, the typed row and the SELECT list are tied together only
 * by position, so a change in one has to be carried into the others.
 */
#include "lending/OldCaseBook.h"

#include "lending/CaseBook.h"

#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

QString ocbDateText(const QVariant& v) { return formatDate(dateFromIso(v)); }

// The cases' condition over Voucher aliased "v", with its bound values.
QString ocbWhere(const QDate& from, const QDate& to, const OldCaseBookFilter& filter, QVariantList& params) {
    QStringList where{QStringLiteral("v.TransactionType = 'Old Case'"), QStringLiteral("v.EntryDate BETWEEN ? AND ?")};
    // The ? marks are filled by position: the two dates go in before the search conditions are
    // given the list to extend. BETWEEN takes in both end dates.
    params << isoDate(from) << isoDate(to);
    caseBookSearchCondition(filter.first, false, QStringLiteral("v.PartyID"), where, params);
    caseBookSearchCondition(filter.second, true, QStringLiteral("v.PartyID"), where, params);
    return where.join(QStringLiteral(" AND "));
}

// The book's order: by date and voucher number, the key last so that every row has its place.
constexpr const char* kOcbOrder = " ORDER BY v.EntryDate, v.VchNo, v.VoucherID";

// ocbRead() reads these columns by number, so a column added in the middle shifts every later
// index there. The LEFT JOIN keeps a case whose PartyID matches no Account; its mobile is then
// NULL and shows as empty text.
QString ocbRowsSql(const QString& where) {
    return QStringLiteral("SELECT v.VoucherID, v.EntryDate, v.PurchaseBillNo, v.PartyName, a.mobile AS OcbMobile, "
                          "v.LoanMasterName, v.FinanceAmt, v.InterestAmt, v.NoOfInstallments, v.StartOn, "
                          "v.GuarantorName, v.GuarantorPhone FROM Voucher v "
                          "LEFT JOIN Account a ON a.AccountID = v.PartyID WHERE ") +
           where + QString::fromLatin1(kOcbOrder);
}

// Figures and dates are kept twice: typed in the members for typedRow(), as text in the cells for
// printing. A NULL figure reads as 0.
OldCaseBookRow ocbRead(const QSqlQuery& q) {
    OldCaseBookRow r;
    auto& c = r.cells;
    r.voucherId = q.value(0).toLongLong();
    r.date = dateFromIso(q.value(1));
    r.finance = q.value(6).toDouble();
    r.interest = q.value(7).toDouble();
    r.emis = q.value(8).toDouble();
    r.startOn = dateFromIso(q.value(9));
    c[OcbVoucherID] = QString::number(r.voucherId);
    c[OcbDate] = ocbDateText(q.value(1));
    c[OcbCaseNo] = q.value(2).toString();
    c[OcbName] = q.value(3).toString();
    c[OcbMobile] = q.value(4).toString();
    c[OcbLoan] = q.value(5).toString();
    c[OcbFinance] = plainNumber(q.value(6).toDouble());
    c[OcbInterest] = plainNumber(q.value(7).toDouble());
    c[OcbEmis] = plainNumber(q.value(8).toDouble());
    c[OcbStartOn] = ocbDateText(q.value(9));
    c[OcbGuarantor] = q.value(10).toString();
    c[OcbGMobile] = q.value(11).toString();
    return r;
}

}  // namespace

QStringList oldCaseBookSearchChoices() {
    return {QStringLiteral("Mobile"), QStringLiteral("AccountName"), QStringLiteral("City"), QStringLiteral("Case No."),
            QStringLiteral("UserName")};
}

// Reads the whole range into memory; a range without cases gives an empty vector.
QVector<OldCaseBookRow> loadOldCaseBook(const QDate& from, const QDate& to, const OldCaseBookFilter& filter) {
    QVariantList params;
    const QString where = ocbWhere(from, to, filter, params);
    QSqlQuery q = exec(companyDb(), ocbRowsSql(where), params);
    QVector<OldCaseBookRow> out;
    while (q.next())
        out << ocbRead(q);
    return out;
}

OldCaseBookPages pageOldCaseBook(const QDate& from, const QDate& to, const OldCaseBookFilter& filter) {
    QVariantList params;
    const QString where = ocbWhere(from, to, filter, params);
    // The totals at once, as the new case book runs them; the rows as the list scrolls.
    const CaseBookCount count = countCaseBook(where, params, kOcbOrder);
    OldCaseBookPages pages;
    pages.totals = count.totals;
    // The source gets the same condition, values and order as the count, and count.cases as its
    // number of rows; a filter added to one only would make the two disagree.
    pages.source = std::make_unique<QueryRowSource<OldCaseBookRow>>(ocbRowsSql(where), params, count.cases, ocbRead);
    return pages;
}

TypedRow OldCaseBookRow::typedRow() const {
    // An invalid date becomes an empty cell instead of a bad date value.
    const auto day = [](const QDate& d) { return d.isValid() ? TypedCell(d) : TypedCell(); };
    return TypedRow{{voucherId, day(date), cells[OcbCaseNo], cells[OcbName], cells[OcbMobile], cells[OcbLoan], finance,
                     interest, emis, day(startOn), cells[OcbGuarantor], cells[OcbGMobile]}};
}

const QVector<TypedColumn>& oldCaseBookColumns() {
    // The new case book's columns without its EMI amount (an old case's instalments differ).
    static const QVector<TypedColumn> columns = [] {
        QVector<TypedColumn> c = caseBookColumns();
        // The removal goes by position, so a column inserted earlier in caseBookColumns() would
        // make it drop the wrong one. Afterwards index 9 is the column that stood at 10, which is
        // where typedRow() puts the start date.
        c.remove(9);  // "Emi Amt"
        return c;
    }();
    return columns;
}

void writeOldCaseBookPrinting(const QVector<OldCaseBookRow>& rows, const QDate& from, const QDate& to) {
    const QString period = QStringLiteral("FROM ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    // The headings and the period are repeated in every printed row. With no rows the loop adds
    // nothing, yet commit() still runs.
    PrintingWriter w(HeaderColumn::TINNo);
    for (const OldCaseBookRow& r : rows) {
        const auto& c = r.cells;
        w.addRow({{QStringLiteral("t1"), c[OcbDate]},
                  {QStringLiteral("t2"), c[OcbCaseNo]},
                  {QStringLiteral("t3"), c[OcbName]},
                  {QStringLiteral("t4"), c[OcbMobile]},
                  {QStringLiteral("T5"), c[OcbLoan]},
                  {QStringLiteral("T6"), c[OcbFinance]},
                  {QStringLiteral("T7"), c[OcbInterest]},
                  {QStringLiteral("T8"), c[OcbEmis]},
                  {QStringLiteral("t9"), c[OcbStartOn]},
                  {QStringLiteral("T10"), c[OcbGuarantor]},
                  {QStringLiteral("T12"), c[OcbGMobile]},
                  // the headings of the three columns the two case books fill differently
                  {QStringLiteral("T20"), QStringLiteral("Start On")},
                  {QStringLiteral("T21"), QStringLiteral("Gurrantor")},
                  {QStringLiteral("T22"), QStringLiteral("G.Mobile")},
                  {QStringLiteral("T16"), QStringLiteral("CASE REGISTER")},
                  {QStringLiteral("t17"), period}});
    }
    w.commit();
}

}  // namespace hv
