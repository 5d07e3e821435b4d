#pragma once
// The two loan ledgers and their print, apart from their windows.
//
// The party loan ledger (frmLoanLedger) shows the walk of lending/LoanWalk over the party's rows.
// The per-loan ledger (frmLoanLedger11) follows one "Loan Entry" voucher and the vouchers tied to
// it: a voucher whose StockID holds the loan's VoucherID, and, while the party has no other loan,
// the party's loan receipts that name no loan. Its interest is the same walk over those rows at
// the loan's own rate, so a loan's interest is the same in both ledgers; the per-loan list shows
// each interval on the principal row that opens it (the period from the row's date to the next
// principal movement, or to the To date) and lists the interest received after the principal.
//
// Both lists print into `Printing` the same way (loan ledger report).
#include "loans/LoanWalk.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace hv {

// The four totals of a ledger list as its total boxes show them: amounts with two decimals
// ("700.00", "20.70"), as the balances beside them, in the order left debit, left credit, right
// debit, right credit.
std::array<QString, 4> loanLedgerTotalTexts(Amount leftDebit, Amount leftCredit, Amount rightDebit,
                                            Amount rightCredit);

// "Interest @ : 2 %"
QString loanRateLabel(double rate);

// ---- the per-loan ledger ----

// One loan of a party, as the loan box lists it.
struct LoanChoice {
    qint64 voucherId = 0;
    double vchNo = 0;
    QDate date;
    Amount amount;
    double rate = 0;  // per cent per month (DiscountRate, 0 when empty)
};
// The loan box's text of a loan: "12(-Dt. 05-04-24) (50000 )".
QString loanChoiceText(const LoanChoice& loan);
// The loan box's last item.
QString loanChoiceNone();  // "N.A."

// The loans of the party, by number (then date and key). Throws DbError.
QVector<LoanChoice> loansOfParty(qint64 partyId);
// The loan of that key; nullopt when no "Loan Entry" voucher has it. Throws DbError.
std::optional<LoanChoice> loanByKey(qint64 voucherId);

// A voucher of one loan as the per-loan ledger reads it.
struct LoanVoucherRow {
    qint64 voucherId = 0;
    QDate date;
    double vchNo = 0;
    QString kind;     // "Loan Entry" or "Loan Receipt"
    QString subType;  // "", "Loan", "Interest"
    Amount amount;    // TotalAmount, zero when empty
    QString remarks;  // LongNarration
};

// The vouchers of the loan (see the head of this file), in date and key order. Empty for a key
// that names no loan. Throws DbError.
QVector<LoanVoucherRow> loanVouchers(qint64 loanId);

// One line of the per-loan list. Columns (0 to 12): 0 date, 1 type, 2 remarks, 3 loan given,
// 4 principal repaid, 5 principal balance, 6 separator, 7 the period's end (or the date of
// interest received), 8 type, 9 "Int @ = 2% (30)" (or the receipt's remarks), 10 interest of the
// period, 11 interest received, 12 interest balance.
struct LoanLedger11Line {
    QDate date;                          // column 0 (none on an interest receipt's own row)
    QString kind;                        // column 1
    QString remarks;                     // column 2
    std::optional<Amount> debit;         // column 3
    std::optional<Amount> credit;        // column 4
    std::optional<Amount> principal;     // column 5
    bool separator = false;              // column 6
    QDate rightDate;                     // column 7
    QString rightKind;                   // column 8
    QString rightRemarks;                // column 9 of a receipt
    std::optional<qint64> days;          // column 9 of a period
    std::optional<Amount> interest;      // column 10
    std::optional<Amount> received;      // column 11
    std::optional<Amount> interestBalance;  // column 12
};

inline constexpr int kLoanLedger11Columns = 13;

struct LoanLedger11Result {
    QVector<LoanLedger11Line> lines;
    Amount principal;  // txtBalance1
    Amount interest;   // txtBalance
    Amount totalDebit, totalCredit, totalInterest, totalReceived;
};

// The per-loan ledger of the loan's vouchers up to the To date at the rate.
LoanLedger11Result walkOneLoan(const QVector<LoanVoucherRow>& vouchers, const QDate& to, double rate);

// The thirteen cell texts of a line; the period's remark names the rate ("Int @ = 2% (60)").
QStringList loanLedger11Cells(const LoanLedger11Line& line, double rate);
QStringList loanLedger11Headings();

// ---- the loan ledger report ----

// What a loan ledger window prints: each list row's thirteen cells as shown (left Date, Type,
// Remarks, Dr. Amt, Cr. Amt, Balance, the separator, right Date, Type, Remarks, Dr. Amt, Cr. Amt,
// Balance), the six boxes as shown (left Total Dr., Total Cr., Balance, right Total Dr.,
// Total Cr., Balance), the title and the period of the two pickers.
struct LoanLedgerPrint {
    QVector<QStringList> rows;
    std::array<QString, 6> boxes;
    QString title;
    QDate from, to;
};

// "FROM 01-04-2024 To 31-03-2025"
QString loanLedgerPeriodText(const QDate& from, const QDate& to);

// Refills `Printing` with the report's rows (all or none). Throws DbError.
void writeLoanLedgerPrinting(const LoanLedgerPrint& print);

inline constexpr const char* kLoanLedgerTemplate = "LoanLedger.rpt";

}  // namespace hv
