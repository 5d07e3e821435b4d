#pragma once
// The register of one journal kind ("Payment", "Receipt", "Contra", "Journal"): the lines of the
// kind's vouchers dated within a period whose voucher has a line matching the account, narration
// and amount filters, as the register window lists them, and its totals.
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

// One listed line, with the texts of the list's columns.
struct RegisterLine {
    qint64 voucherId = 0;
    bool firstOfVoucher = false;  // the first line of its voucher: it carries the date and the type
    QString date;                 // "dd-MM-yyyy" on the first line of a voucher, else empty
    QString type;                 // TranType on the first line of a voucher, else empty
    QString accountName;
    QString debit;   // Amount "0.00" for a "D" line, else empty
    QString credit;  // Amount "0.00" for any other line, else empty
};

// Every Ledger line of the kind's vouchers dated from..to (both included) whose voucher has a line
// satisfying the filter, ordered by date, voucher and side ("C" before "D"), lines of one side in
// the order they were written. Nothing for an empty kind. Throws DbError.
QVector<RegisterLine> loadRegister(const QString& kind, const QDate& from, const QDate& to,
                                   const RegisterFilter& filter);

// A register total "##0.00#": at least two and at most three decimals, no digit grouping
// (1000 -> "1000.00", 0.125 -> "0.125", 0.1256 -> "0.126").
QString registerTotalText(double value);

// The debit and credit totals of the listed cells, added up line by line as the list shows them;
// "0" and "0" for an empty list.
struct RegisterTotals {
    QString debit = QStringLiteral("0");
    QString credit = QStringLiteral("0");
};
RegisterTotals registerTotals(const QVector<QPair<QString, QString>>& debitCreditCells);

}  // namespace hv
