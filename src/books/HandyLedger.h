#pragma once
// The handy ledger of the log book: one account over a period, one row per date, kind and side
// with the day's summed amount and the running balance after it. Every book's lines count, and
// the opening box shows the account master's opening (OpBal/DC), not the balance at From.
// Nothing here shows a window or a message: failures come back as exceptions.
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

struct HandyLedgerView {
    QVector<QStringList> rows;  // HandyLedgerColumnCount cells each
    double openingBalance = 0;  // the master's OpBal/DC, signed (debit above 0)
    double closingBalance = 0;  // at To; the balance at From when the period has no lines
    QString opening;            // txtOpBal3: "##0.00#" + " Dr."/" Cr."
    QString closing;            // txtBalance3: "0.00" + " Dr."/" Cr."
    QString totalDebit = QStringLiteral("0");   // txtTotalDr3
    QString totalCredit = QStringLiteral("0");  // txtTotalCr3
};

// The view for the account with that id. Lines of the same date, kind and side (a side of
// exactly "D" is debit, anything else credit) are summed into one row; rows come by date, then
// kind, then side, the credit before the debit. The running balance starts at the master's
// opening plus every line before From. Throws LogBookError when no account has the id, DbError
// when a query fails.
HandyLedgerView loadHandyLedger(qint64 accountId, const QDate& from, const QDate& to);

struct HandyLedgerTotals {
    QString debit = QStringLiteral("0");
    QString credit = QStringLiteral("0");
};
// The boxes under the list: "0" for an empty list, otherwise the sums of the Debit and the
// Credit cells as shown, "0.00".
HandyLedgerTotals handyLedgerTotals(const QVector<QStringList>& rows);

}  // namespace hv
