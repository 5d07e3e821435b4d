#pragma once
// The bill-wise log of the log book: the "New Ref" bills of one account, each with the sum of
// the "Adjustment" rows set off against it (matched on RefID and RefNo together), the amount
// still pending and its days overdue as on the To date; the pending and due filters, the totals
// as plain numbers, the balance line, and the print rows for "LedgerBillWise.rpt".
// Nothing here shows a window or a message: failures come back as exceptions.
#include "books/LogBookPrint.h"

#include "platform/Amount.h"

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

// One bill.
struct BillWiseRow {
    std::optional<qint64> refId;      // RefID, hidden; none when empty
    QDate date;
    QString type;                     // TransactionType as stored
    std::optional<qint64> emiNo;      // RefNo; none when empty
    std::optional<qint64> voucherId;  // hidden; none when empty
    Amount amount;                    // RefAmount
    Amount adjusted;                  // the adjustments set off against it
    QDate dueDate;                    // invalid when the bill has none
    int days = 0;                     // the To date less the due date; 0 without a due date
    Amount pending() const { return amount - adjusted; }
    bool overdue() const { return dueDate.isValid() && days > 0; }
    // The text of a BillWiseColumn as the list shows it.
    QString text(int column) const;
    QString operator[](int column) const { return text(column); }
};

// The boxes under the list: the sums, shown as plain numbers ("1500", "1200.5"; "0" for no rows).
struct BillWiseTotals {
    Amount amount;    // txtTotalDr15
    Amount adjusted;  // txtTotalCr15
    Amount pending;   // txtBalance15
};

struct BillWiseView {
    QVector<BillWiseRow> rows;
    BillWiseTotals totals;
};

// The bills of the account whose name equals accountName (letter case aside; the name is
// bound, so its characters are plain text), by date and number, each with its adjustments,
// pending amount and days as on `to`, filtered. A bill without a due date shows empty due date
// and days and counts as not overdue. Throws DbError when the query fails.
BillWiseView loadBillWiseLog(const QString& accountName, const QDate& to, const BillWiseFilter& filter);

// Whether a bill passes the filter.
bool billWiseKeeps(const BillWiseRow& row, const BillWiseFilter& filter);

// The three totals of the rows.
BillWiseTotals billWiseTotals(const QVector<BillWiseRow>& rows);

// The balance line: "Balance : " + the balance text; no balance counts as zero ("0.00 Cr.").
QString billWiseBalanceCaption(std::optional<Amount> balance);

// What the print copies besides the rows: the balance line and two of the totals.
struct BillWisePrintBoxes {
    QString balanceCaption;  // lblBalance15 -> T10
    BillWiseTotals totals;   // the adjusted total -> T11, the amount total -> T12, as shown
};
// One `Printing` row per bill as shown: t1 date, t2 type, t3 number, t4 the (empty) remarks,
// T5 amount, T6 adjusted, T7 pending, T8 due date, t9 days; T10-T12 the boxes; T16 "Account of "
// + name; t17 the period; c7 TINNo. All rows or none; throws DbError.
void WriteBillWisePrinting(const QVector<BillWiseRow>& rows, const BillWisePrintBoxes& boxes,
                           const LogBookPrintHeader& header);

}  // namespace hv
