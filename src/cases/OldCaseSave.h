#pragma once
// The stored side of the old case window: the save of an old case (its Voucher row, one
// "New Ref" row per instalment with the part received before the books began and the part still
// due, and the two Ledger rows that post the balance due) with its audit row, and the delete.
//
// A save and a delete each run in one transaction: all of the case's rows or none. The customer,
// the loan type with its posting account and the agent are settled before anything is written
// or removed. The spread of the amount received over the instalments and the balance posted are
// worked out again at the save from the instalment amounts, so the Ledger rows and the
// instalments still due always agree.
#include "cases/CaseSave.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>

namespace hv {

// One row of the schedule grid as the window read it: a new case's row ("EMI No.", "EMI Amount").
using OldCaseInstalment = CaseInstalment;

// An old case as the window read it: each box once, the amounts by the amount rule.
struct OldCaseValues {
    bool update = false;    // replace the stored case of voucherId under its key
    qint64 voucherId = 0;   // txtVoucherID (read only on an update); 0: none
    VoucherStamp loaded;    // an update: the case as the window loaded it
    double vchNo = 0;       // txtvchno
    QString caseNo;         // txtPurchaseBillNo
    QDate entryDate;        // dtpDate
    AccountPick customer;   // txtAccountID, txtAccount
    QString loanType;       // cboLoanMaster
    QString agent;          // cboBrokerName; "--Select Agent--" (or empty): none
    Amount finance;         // txtFinanceAmt, not below 0
    Amount interest;        // txtInterestAmt
    double installments = 0;  // txtNoOfInstallment
    Amount fileCharge;      // txtFileCharge
    QString chargesType;    // cboChargesType
    Amount firstEmi;        // txtFirstEMI
    QDate startOn;          // dtpStartOn
    double days = 0;        // txtDays
    QString frequencyType;  // cboFrequency
    Amount receipt;         // txtReceiptAmt: received before the books began
    QString folio;          // txtLedgerFolioNo
    QString gName, gAddress, gPhone, documents;
    // The interest worksheet (never shown here; a reopened case keeps what it stored, as typed,
    // so its figures stay doubles).
    double tempAmt = 0, interestRate = 0, period = 0;
    QString yearsUnit = QStringLiteral("Months");
    double tempIntAmt = 0;
    std::array<QString, 30> fields;  // txtOT(1..30)
    QVector<OldCaseInstalment> instalments;
};

// What a save wrote.
struct OldCaseSaved {
    qint64 voucherId = 0;
    Amount balance;          // the balance posted (NetCommittedAmt)
    QVector<qint64> refIds;  // the RefID of each instalment, in grid order
};

class OldCaseSave {
public:
    static QString kindText();        // "Old Case"
    static QString noCustomerText();  // "Select CustomerName From List"
    static QString savedText();       // "OLD Case has been Saved"
    static QString deletedText();     // "Entry Delete"
    // The delete question, its four lines joined by CR LF.
    static QString deleteQuestion(const QString& caseNo, const QDate& date, const QString& customer);

    // The case total T: finance + interest, + file charges when the charges type is "Adjustment".
    static Amount total(Amount finance, Amount interest, Amount charges, const QString& chargesType);

    // Writes the case. Refused (PostingRefused, nothing written or removed): an empty case number
    // (CaseSave::noCaseNoText()), an empty customer
    // (noCustomerText()), a customer name that is not the picked or exactly one account, a loan
    // type that is not one, or whose posting account does not exist, an agent that is not one
    // account, a finance amount below 0, an instalment without a due date, a schedule whose
    // instalments do not add up to the case total (unless an update leaves both as stored), and
    // on an update a key that is no stored old case or a change to an instalment with receipts
    // set off against it (CaseSave::checkSetOffInstalments). A failing statement throws DbError
    // and leaves the books as they were. (The window refuses a box that holds no amount.)
    static OldCaseSaved save(const OldCaseValues& v);

    // Removes the case with its audit row ("Delete") in one transaction; a case with a receipt
    // set off against one of its instalments is refused with "This Master has been use in
    // Transaction Can't be Deleted" and nothing is removed.
    static void remove(const CaseDeleteValues& v);
};

}  // namespace hv
