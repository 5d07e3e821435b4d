#pragma once
// The printout of a loan case: the `Printing` rows of the template "Case.rpt", one row per
// instalment of the schedule, each carrying the whole case (terms, customer and guarantor, scheme
// fields 1 to 16, the customer's address block, the company header) and that instalment's own
// RefID, number, amount, due date and cheque number. The window hands over its texts as they
// stand, unsaved edits included, with the keys of its hidden boxes and cells; the print reads
// the texts here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <stdexcept>

namespace hv {

// The texts of the case window that the print reads (the box or list each comes from).
struct CasePrintCase {
    QString vchNo;          // txtvchno (the voucher number, read by its leading number)
    QString caseNo;         // txtPurchaseBillNo
    QDate caseDate;         // dtpDate
    QString payingAccount;  // cboAccountName1
    QString customer;       // txtAccount
    qint64 customerId = 0;  // txtAccountID: the customer's key, 0 for none
    QString userName;       // the logged-in user
    QString loanType;       // cboLoanMaster
    QString finance;        // txtFinanceAmt
    QString interest;       // txtInterestAmt
    QString count;          // txtNoOfInstallment
    QString first;          // txtFirstEMI
    QString rest;           // txtRestEMI
    QDate startOn;          // dtpStartOn
    QDate endDate;          // dtpCaseEndDate
    QString step;           // txtDays
    QString graceDays;      // txtGraceDays
    QString frequency;      // cboFrequency
    QString guarantor;      // txtGName
    QString guarantorAddress;  // txtGAddress
    QString guarantorPhone;    // txtGPhone
    QString documents;      // txtDocument
    QString periodUnit;     // cboYears
    QString fileCharge;     // txtFileCharge
    QString agent;          // cboBrokerName; "--Select Agent--": none
    QString chargesType;    // cboChargesType
    QString fine;           // txtFine
    QString fineType;       // cboFineType
    QString calcAmount;     // txtTempAmt
    QString calcRate;       // txtInterestRate
    QString calcPeriod;     // txtPeriod
    QString calcInterest;   // txtTempIntAmt
    QStringList fields;     // txtOT(1), txtOT(2), ... (only the first 16 are printed)
};

// One row of the schedule grid, its cells as shown.
struct CasePrintInstalment {
    qint64 refId = 0;  // column 0: the stored instalment's key, 0 for a row not yet saved
    QString number;    // column 1 (read by its leading number)
    QString amount;    // column 2
    QString due;       // column 3, "dd-MM-yyyy"
    QString chequeNo;  // column 4
};

// A box or cell of the case whose text the save would not take: nothing is printed.
class CasePrintRefused : public std::runtime_error {
public:
    CasePrintRefused(const QString& message, const QString& objectName, int row = -1);
    QString message() const { return m_message; }
    QString objectName() const { return m_objectName; }  // the box ("Grid" for a schedule cell)
    int row() const { return m_row; }                    // the grid row, -1 for a box

private:
    QString m_message;
    QString m_objectName;
    int m_row;
};

class CasePrint {
public:
    // The rows the case prints, one per instalment, in grid order. The amounts (finance, interest,
    // instalments, charges, the calculator's amounts, each instalment's amount) and the counts
    // (instalments, step) are read by the typed-amount rule, so "1,000" is 1000 and an empty box
    // 0; the numbers that are no money are read as the save reads them, with any decimals: the
    // grace days, the fine a day and the calculator's period in the amount's written form, its
    // rate by the rate rule. The fine, the rate and the period are printed as typed ("0.125").
    // A text the save would not take throws CasePrintRefused. The voucher
    // number and the grid's instalment number are read by their leading number (0 when the text
    // begins with none). Dates are "dd-MMM-yy", the due date
    // "dd-MM-yyyy" (a cell that is no date as it is). The customer's address block comes from
    // his Account row, empty texts when there is none; the company header c1-c7 (c7 the e-mail)
    // and M15 (Stockist) from the first Company row. Throws DbError, and DbError 3021 when there
    // are instalments but no Company row.
    static QVector<QVariantMap> rowsOf(const CasePrintCase& c, const QVector<CasePrintInstalment>& instalments);

    // Empties `Printing` and writes the rows of rowsOf. A refused amount leaves `Printing` as it
    // was; after a database failure the rows written before it stay. Returns the rows written.
    static int fill(const CasePrintCase& c, const QVector<CasePrintInstalment>& instalments);

    // "Case.rpt" and its path in the program folder.
    static QString templateName();
    static QString templatePath();
    // The zoom of the preview.
    static constexpr int kZoom = 115;
};

}  // namespace hv
