#pragma once
// The data work behind the bank reconciliation: one bank account's ledger lines of a period with
// each line's own cheque number and cheque date and its own clearing date, the
// deposit and withdrawal totals, the amounts still waiting for clearance as on the period's last
// day, and the rows of the print.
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

// What the reconciliation of the bank for from..to lists, in this order, each part by date and then
// as written: the lines earlier years left waiting (carriedBankRecoRows); this year's own lines dated
// before from that the bank had not cleared before it (no clearing date, or one on or after from:
// they wait, or were cleared within the period); and the bank's lines dated from..to. Every line of
// both books and of every kind: the amount under "Deposit" on a line that does not credit the bank,
// under "Withdrawl" on one that does; the cheque number the line's own (empty when it names none:
// a case's card line never shows the case's cheque), its cheque date its own, else its voucher's
// when it names a cheque; the clearing date the line's own (each bank line of a voucher holds its own). An own line
// carries its key (Ledger.LineKey, kBankRecoLineRole), one dated before the period kBankRecoBeforeRole.
// Throws DbError.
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
inline constexpr int kBankRecoLineRole = Qt::UserRole + 18;
inline constexpr int kBankRecoBeforeRole = Qt::UserRole + 19;
// Every row, own or carried: the cheque its line named when the list read it (bankRecoChequeOf).
inline constexpr int kBankRecoChequeRole = Qt::UserRole + 20;
bool isCarriedBankRecoRow(const TypedRow& row);
// The cheque a bank line names as the reconciliation tells its lines apart, as a save of its voucher
// does: lineChequeOf's key of its own cheque number (a voucher's head names no line's cheque; a
// carried line's, the one it was carried with), its narration and its voucher's long narration;
// empty for a line that names none.
QString bankRecoChequeOf(const QString& chequeNo, const QString& narration, const QString& longNarration);

// The statement under the list: as on the period's last day, whatever its first.
struct BankRecoTotals {
    Amount deposit;          // txtV1: every deposit of the period
    Amount withdrawal;       // txtV2: every withdrawal of the period
    // What the bank had not cleared as on the last day: every line dated on or before it without a
    // clearing date or with one after that day (the list still shows that date), carried ones and
    // those dated before the period included.
    Amount waitingDeposit;   // txtX2: deposits waiting
    Amount waitingIssued;    // txtX3: withdrawals waiting
    int rows = 0;            // the rows listed, carried ones and those dated before the period included
    int carried = 0;         // of them, the carried lines
    int before = 0;          // and this year's lines dated before the period
    // The bank's balance in the books before the first day: its opening balance and every line
    // dated earlier.
    Amount opening;
    Amount books() const { return opening + deposit - withdrawal; }               // txtX1, as on the last day
    Amount bank() const { return books() - waitingDeposit + waitingIssued; }        // txtX4
};
// The statement of the rows as on asOn, the period's last day: a row cleared after it waits (an
// invalid asOn: any clearing date counts); the rows carried or dated before the period count only
// in what waits.
BankRecoTotals bankRecoTotals(const QVector<TypedRow>& rows, Amount opening = {}, const QDate& asOn = {});
// The same totals of what loadBankReconciliation lists, as on to, from a few summing statements
// over the bank's indexes (its lines by date, its cleared lines by clearing date), with the bank's
// balance before from. Throws DbError.
BankRecoTotals bankRecoSums(qint64 bankId, const QDate& from, const QDate& to);

// The same lines as loadBankReconciliation, read a page at a time as the list scrolls, each page
// from where the one before it ended. counted: the parts' numbers when known (bankRecoSums counts
// them), else the source counts them.
std::unique_ptr<TypedRowSource> bankRecoSource(qint64 bankId, const QDate& from, const QDate& to,
                                               const BankRecoTotals* counted = nullptr);

// What a listed bank line was, own or carried: a date is stored on it only while it still is.
struct BankRecoListed {
    qint64 bankId = 0;
    QDate entryDate;
    bool withdrawal = false;
    Amount amount;
    QString cheque;  // bankRecoChequeOf: the cheque it named
    bool operator==(const BankRecoListed&) const = default;
};
// A line of this year's own as the list loaded it: its key (Ledger.LineKey) and what it was.
struct BankRecoLine : BankRecoListed {
    qint64 key = 0;
    qint64 voucherId = 0;
    bool operator==(const BankRecoLine&) const = default;
};
// The line of a listed own row of the bank.
BankRecoLine bankRecoLineOf(const TypedRow& row, qint64 bankId);
// The line of that key as it stands now, as a list read now would load it; key 0 when the line is
// gone. Throws DbError.
BankRecoLine bankRecoLineAt(qint64 key);
// Stores the clearing date of one line, the line of the key the list read (Ledger.OD2; an invalid
// date takes it away), in one transaction; the other lines of its voucher keep theirs. Refuses
// (PostingRefused, nothing written) a date before the line's entry date, and a line that is gone, is
// no longer what the list loaded (its voucher, bank, date, side, amount and cheque: a save since
// changed it) or whose clearing date is no longer the one the list loaded (loadedCleared, invalid
// for none); those two with clearDateChangedText. Raises the clearing notice after the commit.
void storeClearingDate(const BankRecoLine& line, const QDate& loadedCleared, const QDate& cleared);

// A carried line as the list loaded it: its key (CarriedBankLine.LineID) and what it was.
struct CarriedRecoLine : BankRecoListed {
    qint64 lineId = 0;
    bool operator==(const CarriedRecoLine&) const = default;
};
// The line of a listed carried row of the bank.
CarriedRecoLine carriedRecoLineOf(const TypedRow& row, qint64 bankId);
// The carried line under that key as it stands now; lineId 0 when none is. Throws DbError.
CarriedRecoLine carriedRecoLineAt(qint64 lineId);
// Stores the clearing date of a carried line in this year's own file (an invalid date takes it
// away), in one transaction; no earlier year's file is read or written. Refuses (PostingRefused,
// nothing written) a date outside this financial year, and a line that is no longer carried, is no
// longer what the list loaded (its bank, date, side, amount and cheque: the year's update keeps a
// key with a cheque put right there) or whose clearing date is no longer the one the list loaded
// (loadedCleared, invalid for none); those three with clearDateChangedText. Raises the clearing
// notice after the commit.
void storeCarriedClearingDate(const CarriedRecoLine& line, const QDate& loadedCleared, const QDate& cleared);
// The refusals of a clearing date: "Date not valid!!!" and the reason, with the date and the limit
// it passes. A text that gives no date (the cell reads it as a date box does, typedCellDate) says
// only "Date not valid!!!".
QString clearDateOutsideYearText(const QDate& cleared, const QDate& start, const QDate& end);
QString clearDateBeforeEntryText(const QDate& cleared, const QDate& entryDate);
// The refusal of a line changed or gone since the list was loaded: the list is read again after it.
QString clearDateChangedText();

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
