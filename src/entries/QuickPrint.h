#pragma once
// Receipts, payment vouchers and cheques of the quick entry window: the `Printing` rows of the
// entries ticked in its day list, and the templates "Tran.rpt" (the voucher) and "Cheque.rpt"
// that print them.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

class QTreeWidget;

namespace hv {

// The cells of a day-list row that the print reads (all as the list shows them).
struct QuickPrintLine {
    bool ticked = false;
    QString voucherId;   // item text, "VoucherID"
    QString recNo;       // "Rec. No."
    QString caseNo;      // "Case No."
    QString account;     // "Account": the party name stored on the entry
    QString chequeDate;  // "Ch Dt."
    QString bank;        // "Bank"
    QString amount;      // "Amount", "0.00"
    QString penalty;     // "Plenty", "0.00"
    QString cashAmount;  // "Cash Amt.": amount with penalty, "0.00"
    QString partyId;     // "ID"
};

// What the window adds to every printed row.
struct QuickPrintContext {
    QString kind;         // txtTranType
    QDate date;           // the window's date
    QString paymentMode;  // the text of the payment-mode list
    QString userName;     // the logged-in user
};

class QuickPrint {
public:
    // The rows of the day list, ticked or not, in list order.
    static QVector<QuickPrintLine> linesOf(const QTreeWidget* dayList);

    // Empties `Printing` and writes one row for every ticked line, in list order; a line's `N1`
    // is its 0-based position in the list (unticked lines count too). Returns the rows written.
    // On a failure the rows written before it stay in `Printing` (the row being built does not)
    // and the error is thrown on: DbError, NumberError, AmountOverflow.
    static int fill(const QVector<QuickPrintLine>& lines, const QuickPrintContext& context);

    // The cheque is offered for a "Quick Payment" whose payment mode is in the bank group (12).
    static bool offersCheque(const QString& kind, const QString& paymentModeGroup);

    // "Tran.rpt" or "Cheque.rpt", and its full path in the program folder.
    static QString templateName(bool cheque);
    static QString templatePath(bool cheque);

    // The kind as printed in `T31`: every "Quick" taken out (" Receipt", "Simple Payment").
    static QString printedKind(const QString& kind);
    // `T32`: "PAYMENT" for the payment kinds, "RECEIPT" otherwise.
    static QString printedTitle(const QString& kind);
};

}  // namespace hv
