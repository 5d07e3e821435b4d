#pragma once
// The interest calculators: simple interest on one account's ledger over a period (and its
// classic variant, which runs each entry's interest from a half-month date and lists entries held
// out of the main books unticked), the totals of the ticked rows, the two journal lines that book
// the net interest, the interest print, the classic window's book toggle, and interest on a
// running balance. A rate is a percentage per 30 days, as the captions say:
//
//     interest = amount / 30 * rate / 100 * days
//
// Days are whole calendar days (later date minus earlier), less the grace days of the amount's
// side, plus the inclusive day of the company options where each window puts it; nothing clamps at
// zero. Accounts are taken by key. Nothing here shows a window or a message; failures come back as
// exceptions (InterestError with the text to show, DbError).
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace hv {

class InterestError : public std::runtime_error {
public:
    explicit InterestError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class InterestVariant {
    Simple,   // the simple interest window
    Classic,  // the classic variant: the "Int. Date" column, held-out entries unticked and red
};

// The typed values of the window: rates (per cent per 30 days) and grace days of each side, the
// inclusive day of the company options and the box "Consider Last Date Calculate on Op. Bal.".
struct SimpleInterestTerms {
    double debitRate = 0;
    double creditRate = 0;
    double debitGrace = 0;
    double creditGrace = 0;
    bool inclusiveDay = false;
    bool lastDateOnOpening = true;  // the extra day goes to the opening row only
};

// One Ledger row of the account in the period.
struct SimpleInterestEntry {
    QDate date;
    QString tranType;
    qint64 voucherId = 0;
    QString otherSide;  // OT5
    Amount amount;      // positive
    bool debit = true;
    bool heldOut = false;  // ON5 = 1: held out of the main books
};

// What the calculation reads of the company: the account's opening balance (OpBal by its side)
// moved by every Ledger row of it dated before From, and its rows of From..To by date. Every
// kind and both books count. Throws InterestError when no account has the key.
struct SimpleInterestSource {
    // The stored REALs summed as read, not taken to paise: the list shows the opening to three
    // decimals and its interest runs on that.
    double openingBalance = 0;
    QVector<SimpleInterestEntry> entries;
};
SimpleInterestSource readSimpleInterestSource(qint64 accountId, const QDate& from, const QDate& to);

// The columns of the simple list; the classic list has "Int. Date" second.
enum SimpleInterestColumn {
    SiDate,
    SiIntDate,  // the classic list only
    SiType,
    SiVoucherId,
    SiName,
    SiDebit,
    SiCredit,
    SiDays,
    SiDrInterest,
    SiCrInterest,
    SiLedgerBal,
    SiBalInterest,
    SiColumnCount
};
// The headings of a variant's list, in its order.
QStringList simpleInterestHeadings(InterestVariant variant);
// The column of the list that shows a cell.
int simpleInterestListColumn(InterestVariant variant, SimpleInterestColumn cell);

// Which side a balance text shows: " Dr.", " Cr." or nothing.
enum class InterestSide { None, Debit, Credit };

// One row of the list, as numbers and dates; the list and the print format them
// (simpleInterestCellText).
struct SimpleInterestRow {
    bool opening = false;
    bool ticked = true;
    bool red = false;           // held out of the main books (classic)
    QDate date;
    QDate interestDate;         // the classic list: the date the interest runs from
    QString type;               // the short voucher type
    qint64 voucherId = 0;       // 0 on the opening row
    QString name;
    bool debit = true;          // the side of the amount and of its interest
    // The amount's size in rupees: an entry's stored amount, or the opening balance to three
    // decimals (a company file may hold a thousandth there, which the list shows and sums).
    double amount = 0;
    double days = 0;
    Amount interest;            // on the amount's side, to the paisa
    // Entry rows: the running balance from the opening as read (a thousandth kept), above zero a
    // debit; a remainder the doubles leave below zero shows "0.00 Cr.", so it is not taken to paise.
    double ledgerBalance = 0;
    // Entry rows: the balance with the interest as the list shows it, and its side.
    Amount balanceWithInterest;
    InterestSide balanceWithInterestSide = InterestSide::None;
};

// The text of a row's cell in the list and the print: dates "dd-MM-yyyy", the amount "##0.00#"
// on its side, days as a plain number, the interest "0.00" on its side, balances with " Dr."/" Cr.";
// nothing for a cell the row leaves empty.
QString simpleInterestCellText(const SimpleInterestRow& row, SimpleInterestColumn cell);

// The list: the opening-balance row (dated From, "Opening Balance"), then one row per entry in the
// given order, with each row's days, interest and, on entry rows, the running balance.
QVector<SimpleInterestRow> simpleInterestRows(InterestVariant variant, double openingBalance, const QDate& from,
                                              const QDate& to, const QVector<SimpleInterestEntry>& entries,
                                              const SimpleInterestTerms& terms);

// The half-month date an entry's classic interest runs from: the 1st for days 1 to 15, else the
// 15th.
QDate classicInterestDate(const QDate& date);

// ---- the totals under the list ----

struct SimpleInterestTotals {
    bool anyTicked = false;  // the four sums show "0" until a row is ticked, then "0.00"
    Amount totalDebit, totalCredit, intDebit, intCredit;
    Amount netInterest;      // intDebit - intCredit
    Amount ledgerBalance;    // totalDebit - totalCredit
    Amount netBalance;       // ledgerBalance + netInterest
};
// The sums of the ticked rows' amounts and interest by side (the running sum taken to the paisa
// after each row, so an opening balance's thousandth counts once rounded), the net interest, the
// ledger balance and the balance with interest.
SimpleInterestTotals simpleInterestTotals(const QVector<SimpleInterestRow>& rows);
// The boxes' texts: a sum "0" before any row is ticked, else "0.00"; the net interest, the ledger
// balance and the net balance with " Dr." above zero, else their size with " Cr.".
QString simpleInterestSumText(const SimpleInterestTotals& totals, Amount sum);

// ---- the interest journal ----

// The two lines that book the net interest v = intDebit - intCredit: v above zero
// debits the account and credits account 990, otherwise the account is credited and account 991
// debited, both for the size of v. Both accounts are read before any line is made; InterestError
// when either is missing.
QVector<VoucherLine> simpleInterestJournalLines(Amount intDebit, Amount intCredit, qint64 accountId);

// ---- the print ----

inline constexpr const char* kSimpleInterestTemplate = "SimpleInterest.rpt";

struct SimpleInterestPrintBoxes {
    QString accountName;
    QDate from, to;
    double debitRate = 0, creditRate = 0;
    SimpleInterestTotals totals;
};
// One Printing row per list row, ticked or not: t1 date, t2 type, t3 name, t4/T5 the amounts as
// numbers, T6 days, T7/T8 the interest texts, t9/T10 the balance texts; the rates, the account,
// the period and the totals on every row (T15 the net interest's size), T23-T30 the headings,
// N1 the position and the company header c1-c7.
void writeSimpleInterestPrinting(InterestVariant variant, const QVector<SimpleInterestRow>& rows,
                                 const SimpleInterestPrintBoxes& boxes);

// ---- the classic window's book toggle ----

inline constexpr const char* kInterestEntryRemoved = "This Entry Temp. Remove in Ledger";
inline constexpr const char* kInterestEntryRestored = "This Entry Reverse in Ledger";

// Moves the account's Ledger rows of the voucher out of the main books (ON5 1), or back (ON5 0)
// when the first of them stored is out already, through the posting writer
// (VoucherPosting::moveAccountLinesToOtherBook: one transaction, the balance refreshed, the change
// notice raised). Returns the message to show, or an empty text when the account has no row in
// that voucher.
QString toggleInterestEntryBook(qint64 voucherId, qint64 accountId);

// ---- interest on a running balance ----

struct BalanceInterestRow {
    QDate date;
    Amount balance;             // the size shown (the opening row: OpBal as stored)
    bool debitBalance = true;   // " Dr." or " Cr." after it
    qint64 days = 0;
    bool receivable = true;     // the interest goes into "Int. Receivable", else "Int. Payble"
    Amount interest;
};
struct BalanceInterest {
    QVector<BalanceInterestRow> rows;
    Amount receivable, payable;
};
// The opening row (the account's OpBal by its side, dated From) and one row per date of From..To on
// which the account has lines, with the balance after that date's lines. A row's days run to the
// next date on which the ledger holds a line of any account (the To date when there is none);
// its interest is the balance * rate / 100 / 30 * days, to two decimals, keeping the balance's
// sign, at the debit rate into "Int. Receivable" when the balance is above zero and at the credit
// rate into "Int. Payble" otherwise. Throws InterestError when no account has the key.
BalanceInterest balanceInterest(qint64 accountId, const QDate& from, const QDate& to, double debitRate,
                                double creditRate);

}  // namespace hv
