#pragma once
// Receipts, payment vouchers and cheques of the quick entry window: the `Printing` rows of the
// entries ticked in its day list, and the templates "Tran.rpt" (the voucher) and "Cheque.rpt"
// that print them.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>


namespace hv {

class TypedListModel;

// A day-list row as the print reads it: the texts of its cells and the values the row keeps
// beside them.
struct QuickPrintLine {
    bool ticked = false;
    qint64 voucherId = 0;  // "VoucherID"
    QString recNo;         // "Rec. No."
    QString caseNo;        // "Case No."
    QString account;       // "Account": the party name stored on the entry
    QString chequeDate;    // "Ch Dt."
    QString bank;          // "Bank": the bank name as stored (the print reads its leading number)
    Amount amount;         // "Amount"
    Amount penalty;        // "Plenty"
    Amount cashAmount;     // "Cash Amt.": amount with penalty
    qint64 partyId = 0;    // "ID"
};

// The columns of the day list: the voucher's key first, the three amounts, the party's key last.
enum QuickDayColumn { QuickDayVoucherId = 0, QuickDayRecNo = 1, QuickDayCaseNo = 2, QuickDayAccount = 3,
                      QuickDayChequeNo = 4, QuickDayChequeDate = 5, QuickDayBank = 6, QuickDayAmount = 7,
                      QuickDayPenalty = 8, QuickDayCashAmount = 9, QuickDayRemarks = 10, QuickDayPartyId = 11 };

// What the window adds to every printed row.
struct QuickPrintContext {
    QString kind;         // the window's kind
    QDate date;           // the window's date
    QString paymentMode;  // the text of the payment-mode list
    QString userName;     // the logged-in user
};

class QuickPrint {
public:
    // The rows of the day list, ticked or not, in list order.
    static QVector<QuickPrintLine> linesOf(const TypedListModel* dayList);

    // Empties `Printing` and writes one row for every ticked line, in list order; a line's `N1`
    // is its 0-based position in the list (unticked lines count too). Returns the rows written.
    // On a failure the rows written before it stay in `Printing` (the row being built does not)
    // and the error is thrown on (DbError).
    static int fill(const QVector<QuickPrintLine>& lines, const QuickPrintContext& context);

    // The cheque is offered for a "Quick Payment" whose payment mode is in the bank group.
    static bool offersCheque(const QString& kind, qint64 paymentModeGroupId);

    // "Tran.rpt" or "Cheque.rpt", and its full path in the program folder.
    static QString templateName(bool cheque);
    static QString templatePath(bool cheque);

    // The kind as printed in `T31`: every "Quick" taken out (" Receipt", "Simple Payment").
    static QString printedKind(const QString& kind);
    // `T32`: "PAYMENT" for the payment kinds, "RECEIPT" otherwise.
    static QString printedTitle(const QString& kind);
};

}  // namespace hv
