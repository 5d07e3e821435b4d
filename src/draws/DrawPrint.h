#pragma once
// The printed draw receipts: the `Printing` rows of the receipts ticked in the draw receipt
// window's day list, one row each, for the voucher template "Tran.rpt".
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace hv {

// A day-list row as the print reads it.
struct DrawPrintLine {
    bool ticked = false;
    qint64 voucherId = 0;  // the row's "VoucherID"
    QString recNo;         // "Rec. No."
    QString account;       // "Account": the member's name as stored on the receipt
    QString chequeNo;      // "Ch No."
    QString bank;          // "Bank"
    Amount amount;         // "Amount"
    qint64 memberId = 0;   // "ID"
};

// What the window adds to every printed row.
struct DrawPrintContext {
    QString kind;      // the window's kind: "Draw Receipt"
    QDate date;        // the window's date: printed, and the date of both balances
    QString cashName;  // the payment mode
    QString userName;  // the logged-in user
};

// Empties `Printing` and writes one row per ticked line in list order; `N1` is the line's
// 0-based place in the list, unticked lines counted. Returns the rows written. A failure throws
// (DbError) and leaves the rows written before it.
int fillDrawReceiptPrint(const QVector<DrawPrintLine>& lines, const DrawPrintContext& context);

// The draw shares of a receipt as `M5` prints them: "Against Bills : " and one
// " (Amt = 250 #12 Dt. 05-08-2024)" per set-off row; empty when the receipt set off nothing.
QString drawSharesText(qint64 voucherId);

// "Tran.rpt" in the program folder.
QString drawReceiptTemplatePath();

}  // namespace hv
