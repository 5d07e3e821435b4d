#pragma once
// The register of one journal kind ("Payment", "Receipt", "Contra", "Journal"): the lines of the
// kind's vouchers dated within a period whose voucher has a line matching the account, narration
// and amount filters, as the register window lists them, and its totals.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>

namespace hv {

// The kind listed under a register header: "PAYMENT REGISTER" -> "Payment", "CONTRA REGISTER" ->
// "Contra", "JOURNAL REGISTER" -> "Journal", "RECEIPT REGISTER" -> "Receipt" (exact comparison);
// an empty text for any other header.
QString registerKind(const QString& header);

// The three filters, each the start of a text of one line: its account name, its short narration
// and its amount written as a plain number (25, 250.5, 2500). All three must hold on the same line.
// An empty filter asks only that the line has a value there (a missing narration never matches).
struct RegisterFilter {
    QString account;
    QString narration;
    QString amount;
};

// The columns of the list, in list order.
enum RegisterColumn {
    RgVoucherID = 0,  // hidden
    RgDate,           // the first line of a voucher only
    RgType,           // the first line of a voucher only
    RgVoucherKey,     // hidden
    RgAccount,
    RgDebit,          // a "D" line's amount
    RgCredit,         // any other line's amount
    RgLongNarration,  // never filled
    RgColumnCount
};

// One listed line.
struct RegisterLine {
    qint64 voucherId = 0;
    bool firstOfVoucher = false;  // the first line of its voucher: it carries the date and the type
    QDate date;                   // the voucher's date (shown on its first line)
    QString type;                 // TranType (shown on the first line of a voucher)
    QString accountName;
    bool debit = false;           // a "D" line; any other is a credit
    Amount amount;
    // The list's row: the date and type on a voucher's first line only, the amount under its side.
    TypedRow typedRow() const;
};

// The list's columns (heading, width in twips, alignment, kind), in RegisterColumn order.
const QVector<TypedColumn>& registerColumns();

// Every Ledger line of the kind's vouchers dated from..to (both included) whose voucher has a line
// satisfying the filter, ordered by date, voucher and side ("C" before "D"), lines of one side in
// the order they were written. Nothing for an empty kind. Throws DbError.
QVector<RegisterLine> loadRegister(const QString& kind, const QDate& from, const QDate& to,
                                   const RegisterFilter& filter);

// A register total "##0.00#": at least two and at most three decimals, no digit grouping
// (1000 -> "1000.00", 0.125 -> "0.125", 0.1256 -> "0.126").
QString registerTotalText(double value);
// The same for a total of amounts.
inline QString registerTotalText(Amount total) { return registerTotalText(total.toDouble()); }

// The debit and credit totals of the listed lines' amounts (registerTotalText); "0" and "0" for
// an empty list.
struct RegisterTotals {
    QString debit = QStringLiteral("0");
    QString credit = QStringLiteral("0");
};
RegisterTotals registerTotals(const QVector<RegisterLine>& lines);

}  // namespace hv
