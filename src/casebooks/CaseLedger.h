#pragma once
// The data work behind the case ledger: one loan case found by its case number, its instalments
// beside the receipts set against them (row k of the schedule beside the k-th receipt), the three
// totals as the ledger shows them, the cases of the search panel and the print rows. Every typed
// text is bound; the search texts are prefixes, letter case ignored, with "%", "_" and "\" taken
// as plain characters, and an empty search text applies no condition.
#include "entries/CaseByNumber.h"
#include "platform/Amount.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// The header of a case as the ledger shows it.
struct CaseLedgerHeader {
    qint64 voucherId = 0;  // txtVoucherID: the case's key; 0 for a case carried from the year before
    QString carriedCaseNo;  // a carried case: its number (its instalments' OT1); empty otherwise
    qint64 partyId = 0;     // the customer's account
    QString name;        // txtName: PartyName
    QString date;        // txtDate: "dd-MM-yyyy"
    QString amount;      // txtAmount: TotalAmount as a plain number
    QString emiAmount;   // txtEMIAmount: FirstEMIAmt as a plain number
    QString guarantor;   // txtGName
    // lblMobile: "Mobile : " and the customer's mobile; empty when the customer account is gone.
    QString mobileLabel;
};

// The columns of the ledger list, in list order.
enum CaseLedgerColumn {
    CldRefID = 0, CldInstDate, CldInstNo, CldInstAmount, CldSeparator, CldDate, CldRectNo, CldRemarks, CldAmount,
    CldColumnCount
};

// The text between the two halves of every ledger row.
inline constexpr const char* kCaseLedgerSeparator = "  |   ";

// One row of the ledger: the texts of its nine cells, and the two amounts they show.
struct CaseLedgerRow {
    std::array<QString, CldColumnCount> cells;
    Amount instAmount;  // "Inst. Amount": 0 on a row without an instalment
    Amount amount;      // "Amount": 0 on a row without a receipt
};

// The three totals as the boxes show them (Indian digit grouping, two decimals).
struct CaseLedgerTotals {
    QString total;     // txtV1 "Total Amount"
    QString received;  // txtV2 "Receive Amount"
    QString balance;   // txtV3 "Balance Amount"
};

// The columns of the search list, in list order.
enum CaseLedgerSearchColumn { CldSVoucherID = 0, CldSDate, CldSCaseNo, CldSName, CldSLoanType, CldSMobile, CldSColumnCount };

struct CaseLedgerSearchRow {
    std::array<QString, CldSColumnCount> cells;
    qint64 voucherId = 0;  // the case's key; 0 for a case carried from the year before
    qint64 partyId = 0;    // the customer's account: with the number, what names a carried case
};

// The message of a case number that no case carries.
inline constexpr const char* kCaseLedgerNoCase = "Enter Valid Case No.";
// The template of the ledger's print.
inline constexpr const char* kCaseLedgerTemplate = "CaseLedger.rpt";

// The header cells of the print, as the window's boxes stand.
struct CaseLedgerPrintHeader {
    QString caseNo;     // txtCaseNo
    QString name;       // txtName
    QString date;       // txtDate
    QString emiAmount;  // txtEMIAmount
    QString guarantor;  // txtGName
    QString title;      // lblHeader
    CaseLedgerTotals totals;
};

class CaseLedger {
public:
    // The "New Case" the case number reaches (compared whole, letter case ignored;
    // findCaseByNumber): the one open case of the number; with none open, the voucher of the
    // number with the highest VoucherID, failing that the case of that number carried into this
    // year. nullopt when none carries it, and when more than one open case does: shared (when
    // given) then holds them. Throws DbError.
    static std::optional<CaseLedgerHeader> GetCaseDetail(const QString& caseNo, QVector<CaseByNumber>* shared = nullptr);
    // The header of the case a row of the search list names: its voucher, or the carried case of
    // its number and party. Throws DbError.
    static std::optional<CaseLedgerHeader> caseDetail(const CaseLedgerSearchRow& row);
    // The header of the case found: a carried case's with what its voucher said in the year it was
    // made (empty when the year change kept none); nullopt when its voucher is gone. Throws DbError.
    static std::optional<CaseLedgerHeader> caseDetail(const CaseByNumber& found);

    // The ledger of the case with the key: its "New Ref" instalments by instalment number on the
    // left, and on the right the "Adjustment" rows set against any reference id the case's key
    // carries, by date and voucher number, each with the narration of its receipt. As many rows
    // as the longer side; every row carries the separator. Two queries, whatever the case's size.
    // With key 0 the instalments are those carried into this year for the case carriedCaseNo of the
    // party; with key 0 and no number, none. Throws DbError.
    static QVector<CaseLedgerRow> Lv1Load(qint64 voucherId, const QString& carriedCaseNo = QString(),
                                          qint64 partyId = 0);

    // The totals of the rows' instalment and receipt amounts, and their difference.
    static CaseLedgerTotals totals(const QVector<CaseLedgerRow>& rows);

    // The "New Case" vouchers whose customer name begins with name, whose case number begins with
    // caseNo and whose customer's mobile begins with mobile, by date and voucher number, each with
    // its customer's mobile; then the new cases carried into this year that pass the same search
    // (no date, no loan type), by their first carried row. Throws DbError.
    static QVector<CaseLedgerSearchRow> search(const QString& name, const QString& caseNo, const QString& mobile);

    // Fills Printing with one row per ledger row (cells as shown), the header boxes and the
    // totals; no serial. All rows or none. Throws DbError.
    static void writePrinting(const QVector<CaseLedgerRow>& rows, const CaseLedgerPrintHeader& header);
};

}  // namespace hv
