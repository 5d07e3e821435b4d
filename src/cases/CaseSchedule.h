#pragma once
// The data work behind the case window's schedule of dues and its interest calculator: the case
// total, the proposals of the first and later instalment amounts, the generation of the rows with
// their due dates and the case end date, the reading and checking of the terms as typed, the
// receipt guard of a schedule row, and the interest worked out from a monthly rate. Plain values
// in and out; the window shows the messages, moves the focus and fills its grid.
#include "platform/Amount.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

// The step between two dues: k days or k calendar months.
enum class StepUnit { Day, Month };
// "Day" or "Month" (exact, as the frequency list offers them); nullopt for any other text.
std::optional<StepUnit> stepUnitFromText(const QString& text);

// The terms of a case as numbers.
struct ScheduleTerms {
    Amount finance;          // finance amount
    Amount interest;         // interest amount
    Amount charges;          // file charges
    QString chargesType;     // "Paid", "Adjustment" or "Pending"
    int count = 0;           // number of instalments N
    QDate start;             // start date
    int step = 1;            // step count k
    StepUnit unit = StepUnit::Day;
    Amount first;            // first instalment
    Amount rest;             // every later instalment
};

// One row of the schedule.
struct ScheduleRow {
    int number = 0;  // "Installment No." 1, 2, ...
    Amount amount;
    QDate due;
    QString numberText() const;  // plain number
    QString amountText() const;  // "0.00"
    QString dueText() const;     // "dd-MM-yyyy"
};

struct Schedule {
    QVector<ScheduleRow> rows;
    QDate endDate;  // the last due date: the case end date
};

// The most instalments one schedule holds (its counter is a signed 16-bit number).
inline constexpr int kMaxInstalments = 32767;

// The case total: finance + interest, with the file charges added only when the charges type is
// exactly "Adjustment" ("Paid", "Pending" and any other text leave them out). The double form
// serves the proposals, which work on the figures as typed and are rounded once, when written.
double caseTotal(double finance, double interest, double charges, const QString& chargesType);
// The same to the paisa.
Amount caseTotal(Amount finance, Amount interest, Amount charges, const QString& chargesType);
inline Amount caseTotal(const ScheduleTerms& t) { return caseTotal(t.finance, t.interest, t.charges, t.chargesType); }

// The first-instalment proposal: the case total spread over N instalments, as "0.00". nullopt (the
// box keeps its text) when N is not greater than 0.
std::optional<QString> GetCalculateEMI(double total, int count);
// The proposal of every later instalment: (case total - first) / (N - 1) as "0.00". nullopt (the
// box keeps its text) when N is 1, there being no later instalment, or 0, no schedule yet.
std::optional<QString> CalculateRestEMI(double total, double first, int count);

// The rows of a schedule: for i = 1 .. N (at least one row), the due date one step after the
// previous row's (the first row steps from the seed: the start moved back one step, or the start
// itself when N is 1); month steps chain from the previous due and take the month's last day when
// the day does not exist in it; the first row's amount is the first instalment, every other the
// rest amount, and row N takes what is left of the case total after the earlier rows as written
// to the paisa, so the rows add up to the case total. The end date is the last due date.
// N is taken as at most kMaxInstalments.
Schedule GenerateEMIChart(const ScheduleTerms& terms);

// ---- the terms as typed ----

// The texts of the terms as the window holds them.
struct ScheduleTexts {
    QString finance;       // txtFinanceAmt
    QString interest;      // txtInterestAmt
    QString charges;       // txtFileCharge
    QString chargesType;   // cboChargesType
    QString count;         // txtNoOfInstallment
    QString first;         // txtFirstEMI
    QString rest;          // txtRestEMI
    QString startText;     // txtStartOnDate (only tested for being empty)
    QDate start;           // dtpStartOn: the date the schedule starts from
    QString step;          // txtDays
    QString unit;          // cboFrequency
};

// Why the terms cannot make a schedule: the message, its box and the field that takes the focus.
struct ScheduleProblem {
    QString message;
    bool emptyTitle = false;  // an empty title rather than the program's name
    bool refusal = false;     // a typed value refused (exclamation box) rather than a missing term (information box)
    QString field;            // objectName of the box to focus
};

// Reads the terms for a generation. The checks of the window come in this order, the first that
// fails being the answer: N is 0 ("Enter No. of Installments"), the start box is empty ("Enter
// Start On Date"), the first instalment is 0 ("Enter First Installment Amt."), the finance amount
// is 0 ("Enter Finance Amt.  Can't leave blank section") or below 0 (negativeFinanceText). Each
// amount is read by the typed-amount rule when its turn comes (grouping commas read as the number
// they show; other text refused, naming the box); the number of instalments and the step must be
// whole numbers, the first from 0 to kMaxInstalments and the step from 1. The interest, the charges and the rest amount may be
// empty (0). Last, a schedule with an instalment of nothing is refused (scheduleRowsRefusal).
std::optional<ScheduleProblem> readScheduleTerms(const ScheduleTexts& texts, ScheduleTerms& terms);

// A schedule the terms would make with an instalment of 0.00 or below: the instalments between the
// first and the last (the rest amount left at 0.00, or below it), or the last one, which takes
// what the others leave of the case total. The refusal names the figures and focuses the rest
// amount; nullopt when every instalment is above 0.
std::optional<ScheduleProblem> scheduleRowsRefusal(const ScheduleTerms& terms);

// A number of instalments or a step count as typed: a whole number from 0 to kMaxInstalments by
// the typed-amount rule ("1,200" is 1200); nullopt for any other text. An empty text is 0.
std::optional<int> readCount(const QString& text);

// The two proposals from the texts of the boxes, as the window runs them on every key release:
// nullopt (the box keeps its text) when a term is not a number or the proposal has none.
std::optional<QString> proposeFirstEMI(const ScheduleTexts& texts);
std::optional<QString> proposeRestEMI(const ScheduleTexts& texts);
// The finance amount as the payout's cash amount takes it: its plain number ("10,000" -> "10000",
// "2500.50" -> "2500.5"); nullopt when the text is not an amount.
std::optional<QString> cashFromFinance(const QString& financeText);

// ---- the schedule against the case ----

// The refusal of a schedule whose instalments do not add up to the case total, naming both
// figures and what the total is made of; nullopt when they agree to the paisa.
std::optional<QString> scheduleTotalRefusal(const QVector<Amount>& amounts, Amount finance, Amount interest,
                                            Amount charges, const QString& chargesType);

// The amounts of n rows (at least one): the first row first, every later row rest, and the last
// row what is left of total after the earlier rows, so that the rows add up to total.
QVector<Amount> scheduleAmounts(Amount total, Amount first, Amount rest, qint64 n);

// A finance amount below 0, refused by the box's name.
QString negativeFinanceText(const QString& typed);

// Calculate on a case whose receipts hold its schedule.
QString scheduleLockedText();
// The question before Calculate replaces the rows the grid holds by a schedule made afresh.
QString scheduleReplaceText(int rows);
QString scheduleReplaceTitle();  // "Calculate"

// ---- the receipt guard ----

// True when a receipt is set against the instalment of this RefID: an "Adjustment" row of Ref
// carries it. A row not yet saved (RefID 0) has none.
bool instalmentHasReceipts(const QSqlDatabase& db, qint64 refId);

// ---- the interest calculator ----

// The units of the calculator, in the order of its list.
inline constexpr const char* kUnitMonths = "Months";
inline constexpr const char* kUnitYears = "Years";
inline constexpr const char* kUnitDays365 = "Days (365)";
inline constexpr const char* kUnitDays360 = "Days (360)";

// The interest on amount at rate per cent a month for period units: one month's interest
// M = amount x rate / 100, then M x period ("Months"), M x 12 x period ("Years"),
// M / 365 x 12 x period ("Days (365)") or M / 360 x 12 x period ("Days (360)"); every
// intermediate result is taken to 15 significant digits, the last product is taken to paise once.
// The amount is the figure as typed (more than two decimals kept), for it enters a rate product.
// nullopt for any other unit (nothing is computed).
std::optional<Amount> CalculateCaseInterest(double amount, double rate, double period, const QString& unit);

}  // namespace hv
