#pragma once
// The bill-wise log of the log book: the "New Ref" bills of one account, each with the sum of
// the "Adjustment" rows set off against it (matched on RefID and RefNo together), the amount
// still pending and its days overdue as on the To date; the pending and due filters, the totals
// as plain numbers, the balance line, and the print rows for "LedgerBillWise.rpt".
// Nothing here shows a window or a message: failures come back as exceptions.
#include "books/LogBookPrint.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace hv {

inline constexpr const char* BillWiseTemplate = "LedgerBillWise.rpt";

// Columns of the bill list.
enum BillWiseColumn {
    BwRefId,      // "RefID"           hidden
    BwDate,       // "Date"            dd-MM-yyyy
    BwType,       // "Type"            TransactionType as stored
    BwEmiNo,      // "EMl No."         RefNo
    BwVoucherId,  // "Voucher ID"      hidden
    BwRemarks,    // "Remarks /Chlns"  always empty
    BwAmount,     // "Total Amt."      RefAmount "0.00"
    BwAdjusted,   // "Adj. Amt."       "0.00"
    BwPending,    // "Pending Amt."    "0.00"
    BwDueDate,    // "Due Date"        dd-MM-yyyy
    BwDays,       // "Days"            the To date less the due date, a whole number
    BillWiseColumnCount
};

enum class BillWisePending { ShowAll, PendingOnly, ClearOnly };

struct BillWiseFilter {
    BillWisePending pending = BillWisePending::ShowAll;
    bool dueBills = true;    // "Due Bills " ticked: the overdue bills stay
    bool undueBills = true;  // "Undue Bills " ticked: the bills not overdue stay
};

struct BillWiseTotals {
    QString amount = QStringLiteral("0");    // txtTotalDr15
    QString adjusted = QStringLiteral("0");  // txtTotalCr15
    QString pending = QStringLiteral("0");   // txtBalance15
};

struct BillWiseView {
    QVector<QStringList> rows;  // BillWiseColumnCount cells each
    BillWiseTotals totals;
};

// The bills of the account whose name equals accountName (letter case aside; the name is
// bound, so its characters are plain text), by date and number, each with its adjustments,
// pending amount and days as on `to`, filtered. A bill without a due date shows empty due date
// and days and counts as not overdue. Throws DbError when the query fails.
BillWiseView loadBillWiseLog(const QString& accountName, const QDate& to, const BillWiseFilter& filter);

// Whether a bill (its cells as shown) passes the filter.
bool billWiseKeeps(const QStringList& row, const BillWiseFilter& filter);

// The three totals of the rows as shown, plain numbers ("1500", "1200.5"); "0" for no rows.
BillWiseTotals billWiseTotals(const QVector<QStringList>& rows);

// The balance line: "Balance : " + the balance text; no balance counts as zero ("0.00 Cr.").
QString billWiseBalanceCaption(std::optional<double> balance);

// What the print copies besides the rows: the balance line and the two totals as shown.
struct BillWisePrintBoxes {
    QString balanceCaption;  // lblBalance15 -> T10
    QString totalAdjusted;   // txtTotalCr15 -> T11
    QString totalAmount;     // txtTotalDr15 -> T12
};
// One `Printing` row per bill as shown: t1 date, t2 type, t3 number, t4 the (empty) remarks,
// T5 amount, T6 adjusted, T7 pending, T8 due date, t9 days; T10-T12 the boxes; T16 "Account of "
// + name; t17 the period; c7 TINNo. All rows or none; throws DbError.
void WriteBillWisePrinting(const QVector<QStringList>& rows, const BillWisePrintBoxes& boxes,
                           const LogBookPrintHeader& header);

}  // namespace hv
