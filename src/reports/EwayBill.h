#pragma once
// The e-way bill of an invoice: the company's e-way bill settings for the bill printing window,
// the checks of the invoice's e-way bill data, and the upload file in the e-way bill portal's
// JSON format ("JSON/ewb_<invoice no.>_0000.json" in the program's home).
//
// The invoice is a `Voucher` row with its item lines in `Inventory`; the party is the account
// of the voucher's `PartyID`, for the checks and for the file alike, so the file carries only
// data that was checked. The raw numbers of the format (pincode, distance, HSN codes) must be
// whole numbers, or no file is written.
#include "app/CompanyOptions.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace hv {

// ---- settings of the bill printing window ----

// What the company's options ask of the bill printing window when it opens.
struct EwayBillStatus {
    // Whether the label "Create E-Way Bill JSON File" is shown (jsonLabel); nullopt when no
    // settings row could be read (the label then keeps its state).
    std::optional<bool> showJsonLabel;
    // Copy boxes to tick (billCopies); boxes are only ticked, never cleared.
    bool tickOriginal = false;
    bool tickTransporter = false;
    bool tickDuplicate = false;
    // "Y" (direct print of one original copy) or "N"; empty when no settings row was read.
    QString singleCopyPrint;
};

// The status the options record asks for; a company without options (no row, or none readable
// when it opened) sets nothing.
EwayBillStatus ReadEwayBillStatus(const CompanyOptions& options);

// Applies the status to the bill printing window: shows or hides its child `lblJSON` and ticks
// `chkOriginalCopy`, `chkTransporterCopy` and `chkDuplicatecopy` (children found by object
// name; a missing one is passed over). Returns the window's `SingleCopyPrint` value.
QString GetEwayBillStatus(QWidget* billWindow);

// ---- checks ----

struct EwayValidation {
    bool voucherFound = false;
    QString invoiceNo;      // `Voucher`.`PurchaseBillNo`
    QStringList messages;   // one per failed check, in the order of the checks
    bool passed() const { return messages.isEmpty(); }
    // The text of the box: "Invoice No : " + the number, then a carriage return and each message
    // after its own carriage return.
    QString boxText() const;
};

// Runs the e-way bill checks of the voucher (no message shown). A missing voucher passes.
// Throws DbError when the voucher names no party.
EwayValidation CheckEwayBillData(const QSqlDatabase& db, qint64 voucherId);

// The checks with their box: true when the file may be written (nothing shown), false after the
// box "E-Way Bill Data Validation" has listed what is missing. Throws DbError like the above.
bool GetEwayValidation(qint64 voucherId);

// ---- the file ----

// "ewb_" + the invoice number without blanks, "/" and "\" turned into "_", + "_0000.json".
QString EwayBillFileName(const QString& purchaseBillNo);

struct EwayBillFile {
    QString fileName;    // EwayBillFileName of the invoice number
    QByteArray content;  // the JSON text on one line, then CR LF; UTF-8 without a byte-order mark
};

// Builds the file of the voucher in memory. currentStateCode is the open company's state code:
// a party of the same state (codes compared as numbers) gets the SGST and CGST rates in every
// line, any other party the IGST rate. Throws DbError when a row is missing (voucher, company,
// party), the invoice number or date cannot be written, or a raw number is not a whole number.
EwayBillFile BuildEwayBillFile(const QSqlDatabase& db, qint64 voucherId, const QString& currentStateCode);

// The click of "Create E-Way Bill JSON File" of the bill printing window: makes the folder
// "JSON" in the home, runs the checks (their box ends it), writes the file of the voucher
// (overwriting one of the same name) and offers to open it. Any error ends it in the error box
// and leaves no new file. voucherIdText is the window's `txtVoucherID` (its leading number, 0
// when empty). Returns true when the file was written.
bool WriteEwayBillFile(const QString& voucherIdText);
bool WriteEwayBillFile(qint64 voucherId);

}  // namespace hv
