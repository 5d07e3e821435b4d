#pragma once
// The log book's prints: the ledger, the statement and the T ledger lists as they stand on
// screen, copied into `Printing` one row per list row with the boxes under the list, the title,
// the period and the company header. The caller shows the template afterwards:
//
//     WriteLedgerPrinting(rows, boxes);
//     ShowReportPreview(ReportTemplatePath(LedgerTemplate));
//
// Each writer fills `Printing` in one transaction (all rows or none) and throws DbError on failure.
#include "books/LogBook.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

inline constexpr const char* LedgerTemplate = "LogBook.rpt";
inline constexpr const char* StatementTemplate = "AccountStatement.rpt";
inline constexpr const char* TLedgerTemplate = "TLedger.rpt";

// What every log book print reads besides the list: the account box's text and the pickers.
struct LogBookPrintHeader {
    QString accountName;
    QDate from;
    QDate to;
};
// "From dd-MM-yyyy To dd-MM-yyyy" (t17 of the three prints).
QString logBookPrintPeriod(const QDate& from, const QDate& to);

// The ledger list with the values of its boxes.
struct LedgerPrintBoxes {
    LedgerTotals totals;  // txtTotalDr, txtTotalCr, written as numbers into T8 and t9
    Amount closing;       // txtBalance, its text into T10 and T11
    Amount opening;       // txtOpBal, its text into T12
};
// t1 date, t2 type, t3 name, M2 remarks, t4 debit, T5 credit, T7 winner; T8/t9 the totals as
// numbers, T10 = T11 the closing text, T12 the opening text, M1 "Account of " + name, t17 the
// period; T20-T29 the account's address, address2, city, phone, mobile, Email, OT23, OT21, OT22,
// OT20 (the account whose name equals the box's text; empty when none); T30-T35 the row's
// voucher's OT11-OT16 (empty for a row without a voucher); c7 DutyType, c8 Email.
void WriteLedgerPrinting(const QVector<LedgerListRow>& rows, const LedgerPrintBoxes& boxes,
                         const LogBookPrintHeader& header);

// The statement list with the values of its boxes.
struct StatementPrintBoxes {
    StatementTotals totals;  // txtTotalDr2, txtTotalCr2, as numbers into T8 and t9
    Amount closing;          // txtBalance2, its text into T10 and T11
};
// t1 date, t2 type, t3 name, M2 items, M3 quantities + CR + long narration, t4 debit, T5 credit,
// T7 balance; a "Sale" row also T20-T27 = its voucher's OT11-OT18; M1 "Account of " + name,
// t17 the period; c7 TINNo, no c8.
void WriteStatementPrinting(const QVector<StatementRow>& rows, const StatementPrintBoxes& boxes,
                            const LogBookPrintHeader& header);

// The T ledger list (TLedgerColumn cells) with its four boxes as shown.
struct TLedgerPrintBoxes {
    QString opening;      // txtOpBalTL -> T10
    QString totalDebit;   // txtTotalDrTL -> T11
    QString totalCredit;  // txtTotalCrTL -> T12
    QString balance;      // txtBalanceTL -> T13
};
// t1-t4 the debit side (date, type, particulars, amount), M1 its remarks, T6-T8 and t9 the
// credit side, M2 its remarks; T16 "Account of " + name, t17 the period; c7 TINNo, no c8.
void WriteTLedgerPrinting(const QVector<QStringList>& rows, const TLedgerPrintBoxes& boxes,
                          const LogBookPrintHeader& header);

}  // namespace hv
