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
#include "lending/CaseSave.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>

namespace hv {

// One row of the schedule grid as it stands.
struct OldCaseInstalment {
    QString refId;   // "RefID": the stored instalment's key, empty for a new row
    QString no;      // "EMI No."
    QString amount;  // "EMI Amount"
    QString due;     // "Due Dt.", "dd-MM-yyyy"
    QString chqNo;   // "Chq. No."
};

// An old case as the window holds it.
struct OldCaseValues {
    bool update = false;    // replace the stored case of voucherIdText under its key
    QString voucherIdText;  // txtVoucherID (read only on an update)
    VoucherStamp loaded;    // an update: the case as the window loaded it
    QString vchNo;          // txtvchno
    QString caseNo;         // txtPurchaseBillNo
    QDate entryDate;        // dtpDate
    AccountPick customer;   // txtAccountID, txtAccount
    QString loanType;       // cboLoanMaster
    QString agent;          // cboBrokerName; "--Select Agent--" (or empty): none
    QString finance, interest, installments, fileCharge, chargesType, firstEmi;
    QDate startOn;          // dtpStartOn
    QString days, frequencyType;
    QString receipt;        // txtReceiptAmt: received before the books began
    QString folio;          // txtLedgerFolioNo
    QString gName, gAddress, gPhone, documents;
    // The interest worksheet (never shown here; a reopened case keeps what it stored).
    QString tempAmt, interestRate, period, yearsUnit = QStringLiteral("Months"), tempIntAmt;
    std::array<QString, 30> fields;  // txtOT(1..30)
    QVector<OldCaseInstalment> instalments;
};

// What a save wrote.
struct OldCaseSaved {
    qint64 voucherId = 0;
    double balance = 0;      // the balance posted (NetCommittedAmt)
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
    static double total(double finance, double interest, double charges, const QString& chargesType);

    // Writes the case. Refused (PostingRefused, nothing written or removed): an empty customer
    // (noCustomerText()), a customer name that is not the picked or exactly one account, a loan
    // type that is not one, or whose posting account does not exist, an agent that is not one
    // account, a box or grid cell that holds no amount or date, and on an update a key that is
    // no stored old case. A failing statement throws DbError and leaves the books as they were.
    static OldCaseSaved save(const OldCaseValues& v);

    // Removes the case with its audit row ("Delete") in one transaction; a case with a receipt
    // set off against one of its instalments is refused with "This Master has been use in
    // Transaction Can't be Deleted" and nothing is removed.
    static void remove(const CaseDeleteValues& v);
};

}  // namespace hv
