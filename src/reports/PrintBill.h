#pragma once
// Bill printing: the bill formats registered for a kind of entry (table Design of the company-list
// database), the copy captions written into `Printing`.T33, the default copies of the company
// (the options' billCopies), the printed copies of a direct print, and the rows of a stored voucher written
// into `Printing` for its bill. The window that uses them is frmPrintBill.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace hv {

// The bill's values, set by whoever opens the bill printing window and read by that window only.
struct BillValues {
    QString BillTransactionType;  // kinds of the formats offered; several joined by "','"
    QString BillNumber;
    QString BillDate;     // as text
    Amount BillAmount;    // the total of the debit lines
    QString BillCustomerEmail;
};
BillValues& billValues();

// The copy captions printed on a bill.
inline constexpr const char* kOriginalCaption = "Original For Buyer";
inline constexpr const char* kTransporterCaption = "Transpoter Copy";
inline constexpr const char* kDuplicateCaption = "Duplicate Copy";

// The names of the formats whose kind is one of the kinds of transactionTypes (one kind, or
// several joined by "','"), ordered by name. Throws DbError.
QStringList LoadBillFormats(const QString& transactionTypes);

// The template path (relative to the program folder, as registered) of the format with that
// name; nullopt when no format has the name. Throws DbError.
std::optional<QString> LocateBillFormat(const QString& formatName);

// The template file of a registered path: the program folder, "/" and the path ("\" read as "/").
QString BillTemplateFile(const QString& registeredPath);

// The copy boxes of the window.
struct BillCopies {
    bool original = true;
    bool transporter = false;
    bool duplicate = false;
    bool blank = false;
};

// The caption of a preview: the first ticked box in the order original, transporter, duplicate,
// blank ("" for the blank copy); nullopt when no box is ticked.
std::optional<QString> PreviewCaption(const BillCopies& copies);

// The captions of a direct print, one printed copy each: the original alone when singleCopy is
// "Y", otherwise one for each of the original, transporter and duplicate boxes ticked (the blank
// copy is not printed by the direct print).
QStringList DirectPrintCaptions(const BillCopies& copies, const QString& singleCopy);

// Writes the caption into `Printing`.T33 of every row, in one transaction. Throws DbError.
void WriteCopyCaption(const QString& caption);


// Fills `Printing` with the bill of a stored voucher (one row per account line: t1 account,
// t2 line narration, t4 debit, T5 credit; on every row T10 the number, t9 the date, T16 the
// kind, T11 the total, M1 the long narration, M4 the total in words, T33 empty; the company
// header in c1-c7) and sets billValues() for it: the voucher's kind, its number, its date
// ("dd-MM-yyyy"), its total and the e-mail of its first account. Returns the voucher's key as
// text. Throws DbError; a voucher that does not exist is refused.
QString FillBillPrinting(qint64 voucherId);

class frmPrintBill;
// Shows the bill printing window for the rows now in `Printing` and the bill values, with the
// voucher's key in txtVoucherID. An open one loads again for the new bill.
frmPrintBill* OpenPrintBill(const QString& voucherId);

}  // namespace hv
