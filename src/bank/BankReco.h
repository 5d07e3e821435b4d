#pragma once
// The data work behind the bank reconciliation: one bank account's ledger lines of a period with
// the cheque number, cheque date and clearing date of each line's voucher, the deposit and
// withdrawal totals, the amounts still waiting for clearance, and the rows of the print.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <memory>

namespace hv {

// The list's columns, in order; "Clear Dt." is the one the user types into.
enum BankRecoColumn {
    BrcId = 0, BrcDate, BrcType, BrcParty, BrcChqNo, BrcChqDt, BrcRemarks, BrcDeposit, BrcWithdrawal, BrcClearDt,
    BrcColumnCount
};
const QVector<TypedColumn>& bankRecoColumns();

// A bank offered: its key and name.
struct BankRecoBank {
    qint64 id = 0;
    QString name;
};
// The accounts of the bank group and of the groups below it at any depth, by name. Throws DbError.
QVector<BankRecoBank> bankRecoBanks();

// The bank's Ledger lines dated from..to (both included), of both books and every kind, ordered by
// date and then as written: the amount under "Deposit" on a line that does not credit the bank,
// under "Withdrawl" on one that does; the cheque and clearing columns from the line's voucher
// (empty when it has none). Before them, the lines carried from the closing year
// (carriedBankRecoRows). Throws DbError.
QVector<TypedRow> loadBankReconciliation(qint64 bankId, const QDate& from, const QDate& to);

// The lines of the bank that earlier years left waiting for clearance, as this year's own file
// holds them (CarriedBankLine, written by the year change: the closing year's own lines waiting at
// its end and the lines carried into it still waiting then, so a line waits over any number of
// year changes; one the bank cleared after that end comes with the date the closing year gave it,
// and a date given here replaces it). This year lists them before its own lines, with their own
// dates, while they wait and in the periods up to the one they were cleared in (a clearing date on
// or after from). Their amounts
// are in the bank's opening balance already: they count only in what waits for clearance. Each row
// carries kBankRecoCarriedRole and, in BrcId, its carried line's key (CarriedBankLine.LineID).
// Throws DbError.
QVector<TypedRow> carriedBankRecoRows(qint64 bankId, const QDate& from);
inline constexpr int kBankRecoCarriedRole = Qt::UserRole + 17;
bool isCarriedBankRecoRow(const TypedRow& row);

// The statement under the list, from the rows as loaded.
struct BankRecoTotals {
    Amount deposit;          // txtV1: every deposit of the period
    Amount withdrawal;       // txtV2: every withdrawal of the period
    // What the bank had not cleared as on the last day: the lines without a clearing date or with
    // one after that day (the list still shows that date), carried ones included.
    Amount waitingDeposit;   // txtX2: deposits waiting
    Amount waitingIssued;    // txtX3: withdrawals waiting
    int rows = 0;            // the rows listed, carried ones included
    // The bank's balance in the books before the first day: its opening balance and every line
    // dated earlier.
    Amount opening;
    Amount books() const { return opening + deposit - withdrawal; }               // txtX1, as on the last day
    Amount bank() const { return books() - waitingDeposit + waitingIssued; }        // txtX4
};
// The statement of the rows as on asOn, the period's last day: a row cleared after it waits (an
// invalid asOn: any clearing date counts).
BankRecoTotals bankRecoTotals(const QVector<TypedRow>& rows, Amount opening = {}, const QDate& asOn = {});
// The same totals of the bank's lines dated from..to, as on to, from one summing statement, with
// the bank's balance before from, and the lines carried from earlier years. Throws DbError.
BankRecoTotals bankRecoSums(qint64 bankId, const QDate& from, const QDate& to);

// The same lines as loadBankReconciliation, read a page at a time as the list scrolls, each page
// from where the one before it ended. rows: their number when known (bankRecoSums counts them),
// else -1 and the source counts them.
std::unique_ptr<TypedRowSource> bankRecoSource(qint64 bankId, const QDate& from, const QDate& to, int rows = -1);
// Stores the clearing date of a listed line's voucher in Voucher.OD2 (an invalid date clears it),
// in one transaction. Refuses (PostingRefused, nothing written) a date before the line's entry
// date, and a voucher that is gone or whose clearing date is no longer the one the list loaded
// (loadedCleared, invalid for none).
void storeClearingDate(qint64 voucherId, const QDate& entryDate, const QDate& loadedCleared, const QDate& cleared);
// Stores the clearing date of a carried line (its CarriedBankLine.LineID) in this year's own file
// (an invalid date takes it away), in one transaction; no earlier year's file is read or written.
// Refuses (PostingRefused, nothing written) a date outside this financial year, and a line that is
// no longer carried or whose clearing date is no longer the one the list loaded (loadedCleared,
// invalid for none).
void storeCarriedClearingDate(qint64 lineId, const QDate& loadedCleared, const QDate& cleared);
// The refusals of a clearing date: "Date not valid!!!" and the reason, with the date and the limit
// it passes; a text that gives no date says only "Date not valid!!!" when it names no day in full
// (dd-MM-yyyy), else that the cell takes a full date.
QString clearDateOutsideYearText(const QDate& cleared, const QDate& start, const QDate& end);
QString clearDateBeforeEntryText(const QDate& cleared, const QDate& entryDate);
QString clearDateChangedText();
QString clearDateInvalidText(const QString& typed);

// The boxes' texts: "0.00" each; the four sums read "0" while no row is listed, the books and
// bank balances "0.00" always.
struct BankRecoTexts {
    QString v1, v2, x1, x2, x3, x4;
};
BankRecoTexts bankRecoTexts(const BankRecoTotals& totals);

// The header, the print's title start and its template.
inline constexpr const char* kBankRecoHeader = "Bank Reconciliation Statement";
inline constexpr const char* kBankRecoCaption = "BANK RECONCILIATION";
inline constexpr const char* kBankRecoTitle = "Bank Reconcilation Statment of ";
inline constexpr const char* kBankRecoTemplate = "BankReconciliation.rpt";

// Fills Printing with one row per listed row, the clearing dates as the list holds them: t1 date,
// t2 type, t3 party, t4 cheque no., T5 cheque date, T6 deposit and T7 withdrawal as plain numbers
// (empty on the other side), T8 clearing date, T16 the title with the bank, t17 "From d To d",
// c1-c7 the company; no serial. All rows or none. Throws DbError.
void writeBankRecoPrinting(const QVector<TypedRow>& rows, const QString& bank, const QDate& from, const QDate& to);

}  // namespace hv
