/*
 * Lists the bills of one account with what has been adjusted against each, and prepares that list
 * for printing. loadBillWiseLog reads the bills, passes each through billWiseKeeps and totals
 * those that remain, so the totals match the rows shown. WriteBillWisePrinting then takes rows and
 * totals as given and does no filtering or summing of its own.
 */
#include "books/BillWiseLog.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// A stored key; none for an empty value.
std::optional<qint64> bwKey(const QVariant& v) {
    // An empty value must stay apart from a stored 0: the first shows as an empty cell, the second
    // as "0".
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return qint64(v.toDouble());
}

QString bwKeyText(const std::optional<qint64>& key) { return key ? QString::number(*key) : QString(); }

}  // namespace

// The one source of cell text for both the columns and the printed row, so a change of format here
// changes the print too.
QString BillWiseRow::text(int column) const {
    switch (column) {
    case BwRefId:
        return bwKeyText(refId);
    case BwDate:
        return date.toString(QStringLiteral("dd-MM-yyyy"));
    case BwType:
        return type;
    case BwEmiNo:
        return bwKeyText(emiNo);
    case BwVoucherId:
        return bwKeyText(voucherId);
    case BwAmount:
        return amount.format00();
    case BwAdjusted:
        return adjusted.format00();
    case BwPending:
        return pending().format00();
    case BwDueDate:
        return dueDate.isValid() ? dueDate.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    case BwDays:
        // Without a due date the cell is empty, so a shown "0" means the bill falls due on the To
        // date itself.
        return dueDate.isValid() ? QString::number(days) : QString();
    default:  // BwRemarks: always empty
        return QString();
    }
}

// The To date only sets the days of each row; it does not limit which bills are read. Bills come
// by date, then RefNo, with rowid settling ties so the order is the same on each load.
BillWiseView loadBillWiseLog(const QString& accountName, const QDate& to, const BillWiseFilter& filter) {
    BillWiseView v;
    // Each bill with the sum of its adjustments in one statement; an empty RefID or RefNo of the
    // bill is matched as 0.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT B.RefID, B.EntryDate, B.TransactionType, B.RefNo, B.VoucherID, "
                                      "B.RefAmount, B.DueDate, "
                                      "(SELECT SUM(A.RefAmount) FROM Ref A WHERE A.Method = 'Adjustment' "
                                      "AND A.RefID = IFNULL(B.RefID,0) AND A.RefNo = IFNULL(B.RefNo,0)) "
                                      "FROM Ref B WHERE B.Method = 'New Ref' AND B.AccountName = ? "
                                      "ORDER BY B.EntryDate, B.RefNo, B.rowid"),
                       {accountName});
    while (q.next()) {
        BillWiseRow row;
        row.refId = bwKey(q.value(0));
        row.date = dateFromIso(q.value(1));
        row.type = q.value(2).toString();
        row.emiNo = bwKey(q.value(3));
        row.voucherId = bwKey(q.value(4));
        row.amount = Amount::fromStored(q.value(5));
        // For a bill without adjustments the SUM is null, which counts as 0.
        row.adjusted = Amount::fromStored(q.value(7));
        row.dueDate = dateFromIso(q.value(6));
        // Days count from the due date to the To date: due on 1 April with To on 11 April gives
        // 10, and a due date after To gives a negative number.
        if (row.dueDate.isValid())
            row.days = int(row.dueDate.daysTo(to));
        // The filter judges the finished row, so it has to come after the amounts, due date and
        // days are set.
        if (billWiseKeeps(row, filter))
            v.rows << row;
    }
    v.totals = billWiseTotals(v.rows);
    return v;
}

// Two independent tests, and a row must pass both. Cleared means a pending amount of exactly zero,
// so a negative one counts as pending.
bool billWiseKeeps(const BillWiseRow& row, const BillWiseFilter& filter) {
    const bool cleared = row.pending().isZero();
    const bool overdue = row.overdue();
    if (filter.pending == BillWisePending::PendingOnly && cleared)
        return false;
    if (filter.pending == BillWisePending::ClearOnly && !cleared)
        return false;
    // Switching dueBills off drops the rows that are not overdue, and switching undueBills off
    // drops the overdue ones. With both off no row is kept.
    if (!filter.dueBills && !overdue)
        return false;
    if (!filter.undueBills && overdue)
        return false;
    return true;
}

BillWiseTotals billWiseTotals(const QVector<BillWiseRow>& rows) {
    BillWiseTotals t;
    for (const BillWiseRow& row : rows) {
        t.amount += row.amount;
        t.adjusted += row.adjusted;
        t.pending += row.pending();
    }
    return t;
}

// With no balance given, the caption shows a zero balance.
QString billWiseBalanceCaption(std::optional<Amount> balance) {
    return QStringLiteral("Balance : ") + balance.value_or(Amount()).balanceText();
}

void WriteBillWisePrinting(const QVector<BillWiseRow>& rows, const BillWisePrintBoxes& boxes,
                           const LogBookPrintHeader& header) {
    const QString period = logBookPrintPeriod(header.from, header.to);
    const QString title = QStringLiteral("Account of ") + header.accountName;
    // The texts above are the same for every row, so they are made once before the loop.
    PrintingWriter w(HeaderColumn::TINNo, HeaderColumn::None);
    const QString totalAdjusted = boxes.totals.adjusted.plain();
    const QString totalAmount = boxes.totals.amount.plain();
    // Each printed row repeats the caption, totals, title and period beside its own cells. T11
    // holds the adjusted total and T12 the amount total; the pending total is not written.
    for (const BillWiseRow& r : rows)
        w.addRow({{QStringLiteral("t1"), r.text(BwDate)},
                  {QStringLiteral("t2"), r.type},
                  {QStringLiteral("t3"), r.text(BwEmiNo)},
                  {QStringLiteral("t4"), r.text(BwRemarks)},
                  {QStringLiteral("T5"), r.text(BwAmount)},
                  {QStringLiteral("T6"), r.text(BwAdjusted)},
                  {QStringLiteral("T7"), r.text(BwPending)},
                  {QStringLiteral("T8"), r.text(BwDueDate)},
                  {QStringLiteral("t9"), r.text(BwDays)},
                  {QStringLiteral("T10"), boxes.balanceCaption},
                  {QStringLiteral("T11"), totalAdjusted},
                  {QStringLiteral("T12"), totalAmount},
                  {QStringLiteral("T16"), title},
                  {QStringLiteral("t17"), period}});
    w.commit();
}

}  // namespace hv
