#pragma once
// The handy ledger of the log book: one account over a period, one row per date, kind and side
// with the day's summed amount and the running balance after it. Every book's lines count, and
// the opening box shows the account master's opening (OpBal/DC), not the balance at From.
// Nothing here shows a window or a message: failures come back as exceptions.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// Columns of the handy ledger list.
enum HandyLedgerColumn {
    HlDate,     // "Date"     dd-MM-yyyy
    HlType,     // "Type"     TranType as stored
    HlDebit,    // "Debit"    the day's debit sum "0.00", empty on a credit row
    HlCredit,   // "Credit"   the day's credit sum "0.00", empty on a debit row
    HlBalance,  // "Balance"  running balance text
    HandyLedgerColumnCount
};

// One row: the summed lines of a date, kind and side.
struct HandyLedgerRow {
    QDate date;
    QString kind;  // TranType as stored
    bool debit = false;
    Amount amount;
    Amount balance;  // the running balance after the row
    // The text of a HandyLedgerColumn as the list shows it.
    QString text(int column) const;
    QString operator[](int column) const { return text(column); }
};

// The boxes under the list: "0" for an empty list, otherwise the sums of the debit and the credit
// rows, "0.00".
struct HandyLedgerTotals {
    Amount debit;
    Amount credit;
    qint64 rows = 0;
    QString debitText() const { return rows > 0 ? debit.format00() : QStringLiteral("0"); }
    QString creditText() const { return rows > 0 ? credit.format00() : QStringLiteral("0"); }
};
HandyLedgerTotals handyLedgerTotals(const QVector<HandyLedgerRow>& rows);

struct HandyLedgerView {
    QVector<HandyLedgerRow> rows;
    Amount openingBalance;  // the master's OpBal/DC, signed (debit above 0)
    Amount closingBalance;  // at To; the balance at From when the period has no lines
    QString opening;        // txtOpBal3: the stored opening in "##0.00#" + " Dr."/" Cr."
    HandyLedgerTotals totals;
    QString closing() const { return closingBalance.balanceText(); }  // txtBalance3
    QString totalDebit() const { return totals.debitText(); }         // txtTotalDr3
    QString totalCredit() const { return totals.creditText(); }       // txtTotalCr3
};

// The view for the account with that id. Lines of the same date, kind and side (a side of
// exactly "D" is debit, anything else credit) are summed into one row; rows come by date, then
// kind, then side, the credit before the debit. The running balance starts at the master's
// opening plus every line before From. Throws LogBookError when no account has the id, DbError
// when a query fails.
HandyLedgerView loadHandyLedger(qint64 accountId, const QDate& from, const QDate& to);

}  // namespace hv
