/*
 * Sums the cash account day by day and carries the balance from one day to the next, then writes
 * the result to the print table. cashOpeningBefore supplies the starting balance, here and for the
 * cash and bank book. LoadCashBookSummary adds each day's receipts and payments to it in date
 * order, and the print writes one row per day from that summary without reading the ledger again.
 */
#include "books/CashBookSummary.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv {

Amount CashSummary::receipts() const { return sumOf(rows, &CashSummaryRow::receipt); }

Amount CashSummary::payments() const { return sumOf(rows, &CashSummaryRow::payment); }

// The signed balance before `date`, debit positive: the account's opening balance plus its Ledger
// lines dated earlier, the day itself left out. A credit opening of 500 with earlier debits of 800
// and credits of 200 gives 100. The match on 'D' is exact, and any other DC counts as credit.
Amount cashOpeningBefore(qint64 accountId, const QDate& date) {
    static const QString sql = QStringLiteral(
        "SELECT (SELECT CASE WHEN DC = 'D' COLLATE BINARY THEN COALESCE(OpBal, 0) ELSE -COALESCE(OpBal, 0) END"
        "          FROM Account WHERE AccountID = ? LIMIT 1),"
        "       (SELECT SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN COALESCE(Amount, 0) ELSE -COALESCE(Amount, 0) END)"
        "          FROM Ledger WHERE AccountID = ? AND EntryDate < ?)");
    QSqlQuery q = exec(companyDb(), sql, {accountId, accountId, isoDate(date)});
    if (!q.next())
        return Amount();
    // A missing account or an account without earlier lines gives NULL for its part, which reads
    // as 0.
    return Amount::fromStored(round15(q.value(0).toDouble() + q.value(1).toDouble()));
}

CashSummary LoadCashBookSummary(const QDate& from, const QDate& to) {
    CashSummary s;
    if (!from.isValid() || !to.isValid())
        return s;
    s.opening = cashOpeningBefore(kCashAccountId, from);
    // Grouping on the first ten characters joins entries of one day that differ in time. The
    // running balance needs ORDER BY Day, and a day without lines gets no row.
    static const QString sql = QStringLiteral(
        "SELECT substr(EntryDate, 1, 10) AS Day,"
        "       SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN COALESCE(Amount, 0) ELSE 0 END),"
        "       SUM(CASE WHEN DC = 'C' COLLATE BINARY THEN COALESCE(Amount, 0) ELSE 0 END)"
        " FROM Ledger WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ?"
        " GROUP BY Day ORDER BY Day");
    QSqlQuery q = exec(companyDb(), sql, {kCashAccountId, isoDate(from), isoDate(to.addDays(1))});
    Amount running = s.opening;
    while (q.next()) {
        CashSummaryRow r;
        r.date = dateFromIso(q.value(0));
        r.opening = running;
        r.receipt = Amount::fromStored(q.value(1));
        r.payment = Amount::fromStored(q.value(2));
        // The next day opens with the closing.
        r.closing = running + r.receipt - r.payment;
        running = r.closing;
        s.rows.push_back(r);
    }
    return s;
}

QString cashSummaryPeriod(const QDate& from, const QDate& to) {
    return QStringLiteral("From : ") + formatDate(from) + QStringLiteral(" To : ") + formatDate(to);
}

void WriteCashBookSummaryPrinting(const CashSummary& summary, const QDate& from, const QDate& to) {
    PrintingWriter w(HeaderColumn::Email, HeaderColumn::DutyType);
    const QString period = cashSummaryPeriod(from, to);
    // N2 is the opening of the row's own day, while N6 repeats the opening of the whole period on
    // each row. Amounts go out as numbers, not as formatted texts.
    for (const CashSummaryRow& r : summary.rows)
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t1"), formatDate(r.date)},
                  {QStringLiteral("N2"), r.opening.toDouble()},
                  {QStringLiteral("N3"), r.receipt.toDouble()},
                  {QStringLiteral("N4"), r.payment.toDouble()},
                  {QStringLiteral("N5"), r.closing.toDouble()},
                  {QStringLiteral("N6"), summary.opening.toDouble()},
                  {QStringLiteral("T16"), QStringLiteral("CASH BOOK SUMMARY")},
                  {QStringLiteral("t17"), period}});
    w.commit();
}

}  // namespace hv
