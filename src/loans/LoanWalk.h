#pragma once
// The running-balance loan ledger of one party: the walk over the party's Ledger rows that keeps
// the principal still owed and the interest charged less the interest received, charging
// interest at the party's rate (per cent per month, a month of 30 days) for every interval
// between principal movements. The walk is a pure function of the rows, the period and the rate;
// the readers beside it take the rows, the rate and the first loan date from the company.
//
// Rules of the walk:
// - An interest row is a row whose SubType is "Interest": with DC "C" it is interest received,
//   with DC "D" it adds to the principal; it never starts or closes an interval.
// - Every other row is a principal row: DC "D" adds to the principal, "C" takes from it, any
//   other DC changes nothing. Its date closes the interval that began on the latest principal
//   date before it (a date holding a row whose SubType is empty or "Loan"), which may lie before
//   the period; the interval is charged once per date, on the first principal row of the date,
//   on the principal held over it.
// - The interest of an interval: the per-day interest (principal x rate / 100 / 30, each step
//   carried at 15 significant digits, then taken to paise, halves away from zero) times the
//   days from the interval's start (not counted) to its end (counted).
// - After the last date of the period that holds rows, while principal is owed, a closing row
//   charges the interval from the latest principal date up to the To date.
// - Rows of one date are walked in voucher order; the principal starts at zero on the From date,
//   unless a loan carried from the closing year opens there (LoanOpening): then an "Opening" row
//   on the year's first day starts the principal and the interest at the carried figures, and the
//   first interval starts on the closing year's last day (its days were charged there).
#include "platform/Amount.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace hv {

// One Ledger row of the party as the walk reads it.
struct LoanLedgerRow {
    QDate date;
    QString dc;       // "D", "C" or any other text
    Amount amount;    // an empty Amount reads zero
    QString subType;  // "", "Loan", "Interest" or any other text
    qint64 voucherId = 0;
};

// One line of the ledger list. Columns (0 to 13): 0 the row date, 1 the date of a principal
// movement, 4 its debit, 5 its credit, 6 the principal balance, 7 the separator, 8 the interval's
// start (or the date of interest received, or the To date of the closing row), 10 the days in
// brackets, 11 the interest of the interval, 12 the interest received, 13 the interest balance.
struct LoanWalkLine {
    bool closing = false;              // the closing row up to the To date
    bool opening = false;              // the opening row of a loan carried from the closing year
    QDate rowDate;                     // column 0 (none on the closing row)
    QDate movementDate;                // column 1
    std::optional<Amount> debit;       // column 4
    std::optional<Amount> credit;      // column 5
    QString remarks;                   // column 3: "Opening" on the opening row
    std::optional<Amount> principal;   // column 6: the principal balance after the row
    QDate intervalDate;                // column 8
    std::optional<qint64> days;        // column 10
    std::optional<Amount> interest;    // column 11
    std::optional<Amount> received;    // column 12
    Amount interestBalance;            // column 13
};

inline constexpr int kLoanWalkColumns = 14;

// The fourteen cell texts of a line: amounts "0.00", dates "dd-MM-yyyy", days "(30)", the
// separator " | ", empty cells empty.
QStringList loanWalkCells(const LoanWalkLine& line);
// The headings of the fourteen columns.
QStringList loanWalkHeadings();

struct LoanWalkResult {
    QVector<LoanWalkLine> lines;
    Amount principal;  // the principal balance after the walk (txtBalance1)
    Amount interest;   // the interest balance after the walk (txtBalance)
    // The sums of columns 4, 5, 11 and 12.
    Amount totalDebit, totalCredit, totalInterest, totalReceived;
};

// A running loan carried from the closing year into this one: what the closing year's walk left
// owed on its last day, opening on this year's first day. Nothing of it is posted.
struct LoanOpening {
    QDate date;           // this year's first day: the "Opening" row
    QDate intervalStart;  // the closing year's last day: the first interval starts there
    Amount principal;     // the principal balance the closing year's walk ended with
    Amount interest;      // its interest charged less interest received
};
// "Opening"
QString loanOpeningText();

// The walk over the party's rows (every row of the party, of any date and in any order), for
// the period from..to (both ends counted) at rate per cent per month. A rate outside 0..100
// (isRateInRange) throws std::invalid_argument with rateRefusal; an interest product beyond the
// range of amounts throws std::overflow_error (never wraps). An opening counts only when its
// date lies in the period; the opening row shows the principal on the loan half (a debit, or a
// credit when below zero) and the interest on the interest half (charged, or received when below
// zero), so that each half's debits less its credits are its balance.
LoanWalkResult walkLoanLedger(const QVector<LoanLedgerRow>& rows, const QDate& from, const QDate& to, double rate,
                              const std::optional<LoanOpening>& opening = std::nullopt);

// The per-day interest on a principal at a rate per cent per month: principal x rate / 100 / 30,
// taken to paise, halves away from zero.
Amount loanPerDayInterest(Amount principal, double rate);

// ---- the company's rows ----

// The Ledger rows of the account that belong to its running loans, in date and voucher order, of
// the open company (or of the company file open on db): every line of the account but those of a
// case or a draw scheme, which keep their own instalments and fines (the vouchers of a new or old
// case, a month's draw posting, a draw receipt and a winner entry); a quick entry's line counts
// only with what it did not set against a case's instalment or a draw due. Throws DbError.
QVector<LoanLedgerRow> loanLedgerRows(qint64 accountId);
QVector<LoanLedgerRow> loanLedgerRows(const QSqlDatabase& db, qint64 accountId);
// The same for several accounts at once, read by one statement: by account, each as above (an
// account without rows is left out). Throws DbError.
QHash<qint64, QVector<LoanLedgerRow>> loanLedgerRowsOf(const QSqlDatabase& db, const QList<qint64>& accountIds);
// The party's rate: the rate of a loan carried from the closing year (it is the party's first
// loan), else the rate (DiscountRate, 0 when empty) of the party's first "Loan Entry" by date and
// key; nullopt when the party has neither. Throws DbError.
std::optional<double> loanRateOf(qint64 partyId);
// The start of the party's loans: the year's first day for a loan carried from the closing year,
// else the date of the party's first "Loan Entry"; nullopt when the party has neither. Throws DbError.
std::optional<QDate> loanStartDateOf(qint64 partyId);

// ---- calendar and number routines of the loan ledgers ----

// 1 for a leap year of the Gregorian calendar, else 0.
int IsLeapYear(int year);
// The days of the months, January (1) to December (12); entry 0 is not used.
const std::array<int, 13>& MonthDays();
// The days part of the difference of two dates (in either order) once whole months are taken
// out, as decimal text: 15 January to 10 March gives "23" in a common year, "24" in a leap year.
QString GetDaysPart(const QDate& a, const QDate& b);
// The number up to its decimal point plus 1 when its decimal text has a point (12.01 gives 13,
// -2.5 gives -1), otherwise the number itself.
double roundUp(double x);
// a - b x Int(a / b): the remainder with the sign of b. Throws std::domain_error when b is 0.
double XLMod(double a, double b);

}  // namespace hv
