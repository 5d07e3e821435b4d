#include "books/BillWiseLog.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

double bwNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A stored number as it is shown: plain, no trailing zeros; an empty value as "".
QString bwPlain(const QVariant& v) { return v.isNull() || v.toString().isEmpty() ? QString() : plainNumber(v.toDouble()); }

QString bwDate(const QVariant& v) { return dateFromIso(v).toString(QStringLiteral("dd-MM-yyyy")); }

}  // namespace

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
        QStringList row;
        for (int c = 0; c < BillWiseColumnCount; ++c)
            row << QString();
        row[BwRefId] = bwPlain(q.value(0));
        row[BwDate] = bwDate(q.value(1));
        row[BwType] = q.value(2).toString();
        row[BwEmiNo] = bwPlain(q.value(3));
        row[BwVoucherId] = bwPlain(q.value(4));
        row[BwAmount] = format00(bwNum(q.value(5)));
        row[BwAdjusted] = format00(bwNum(q.value(7)));
        row[BwPending] = format00(Val(row[BwAmount]) - Val(row[BwAdjusted]));
        const QDate due = dateFromIso(q.value(6));
        if (due.isValid()) {
            row[BwDueDate] = due.toString(QStringLiteral("dd-MM-yyyy"));
            row[BwDays] = QString::number(due.daysTo(to));
        }
        if (billWiseKeeps(row, filter))
            v.rows << row;
    }
    v.totals = billWiseTotals(v.rows);
    return v;
}

bool billWiseKeeps(const QStringList& row, const BillWiseFilter& filter) {
    const bool cleared = Val(row.value(BwPending)) == 0.0;
    const bool overdue = Val(row.value(BwDays)) > 0;
    if (filter.pending == BillWisePending::PendingOnly && cleared)
        return false;
    if (filter.pending == BillWisePending::ClearOnly && !cleared)
        return false;
    if (!filter.dueBills && !overdue)
        return false;
    if (!filter.undueBills && overdue)
        return false;
    return true;
}

BillWiseTotals billWiseTotals(const QVector<QStringList>& rows) {
    BillWiseTotals t;
    double amount = 0, adjusted = 0, pending = 0;
    for (const QStringList& row : rows) {
        amount = round15(amount + Val(row.value(BwAmount)));
        adjusted = round15(adjusted + Val(row.value(BwAdjusted)));
        pending = round15(pending + Val(row.value(BwPending)));
        t = BillWiseTotals{plainNumber(amount), plainNumber(adjusted), plainNumber(pending)};
    }
    return t;
}

QString billWiseBalanceCaption(std::optional<double> balance) {
    return QStringLiteral("Balance : ") + balanceText(balance.value_or(0.0));
}

void WriteBillWisePrinting(const QVector<QStringList>& rows, const BillWisePrintBoxes& boxes,
                           const LogBookPrintHeader& header) {
    const QString period = logBookPrintPeriod(header.from, header.to);
    const QString title = QStringLiteral("Account of ") + header.accountName;
    PrintingWriter w(HeaderColumn::TINNo, HeaderColumn::None);
    for (const QStringList& r : rows)
        w.addRow({{QStringLiteral("t1"), r.value(BwDate)},
                  {QStringLiteral("t2"), r.value(BwType)},
                  {QStringLiteral("t3"), r.value(BwEmiNo)},
                  {QStringLiteral("t4"), r.value(BwRemarks)},
                  {QStringLiteral("T5"), r.value(BwAmount)},
                  {QStringLiteral("T6"), r.value(BwAdjusted)},
                  {QStringLiteral("T7"), r.value(BwPending)},
                  {QStringLiteral("T8"), r.value(BwDueDate)},
                  {QStringLiteral("t9"), r.value(BwDays)},
                  {QStringLiteral("T10"), boxes.balanceCaption},
                  {QStringLiteral("T11"), boxes.totalAdjusted},
                  {QStringLiteral("T12"), boxes.totalAmount},
                  {QStringLiteral("T16"), title},
                  {QStringLiteral("t17"), period}});
    w.commit();
}

}  // namespace hv
