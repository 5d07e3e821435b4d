#pragma once
// The data work behind the trial balance window: the closing trial balance (alphabetical, and by
// groups over a period), the opening trial balance, their totals and opening difference, and the
// rows the grouped view prints.
//
// Every ledger sum leaves out the kinds "Stock Issue", "Stock Receive", "Simple Payment" and
// "Simple Receipt" (and lines without a kind) and takes the lines of both books. Amounts are kept
// in paise: a balance is zero, debit or credit by its paise, and totals are summed exactly.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

// The caption of the row that makes the two sides meet.
inline constexpr const char* TrialDifferenceCaption = "Difference in Op. Balances";
// The heading of the grouped view's accounts whose group is not in the books.
inline constexpr const char* TrialNotClassifiedCaption = "Not classified";

// The filter boxes: each matches the column's text from its start, letter case ignored, typed
// characters taken literally; an empty box matches every row whose column is not empty (null).
struct TrialFilters {
    QString account;   // "Search Account": AccountName
    QString group;     // "Group": AccountsGroupName
    QString city;      // "City": City (opening view only)
};

// One row of a trial balance grid, in the grid's columns: the caption, the hidden key (the
// account's id, the group's id on heading and total rows, empty on the difference row), the two
// amounts (none: an empty cell), the hidden row kind ("Group", "Account", "Total" or empty) and
// the hidden group name.
struct TrialRow {
    QString head;
    std::optional<qint64> key;
    std::optional<Amount> debit;
    std::optional<Amount> credit;
    QString kind;
    QString groupName;
    bool bold = false;
    bool groupLook = false;   // heading and total rows of the grouped view (coloured)
};

// The sums of the rows a view counts, kept in paise until shown: a total box reads "0" until a
// counted row is added to it, then the sum in the "0.00" form.
struct TrialTotals {
    Amount debit;
    Amount credit;
    bool counted = false;
    QString debitText() const;
    QString creditText() const;
};

// A loaded view: its rows, the sums of the two total boxes and the difference label (empty when
// the sides agree).
struct TrialView {
    QVector<TrialRow> rows;
    TrialTotals totals;
    QString difference;
    QString totalDr() const { return totals.debitText(); }
    QString totalCr() const { return totals.creditText(); }
};

// The closing trial balance as on `to`, one row per account by name: the opening balance (OpBal
// by DC, "D" debit, anything else credit) plus every ledger line up to and including the day.
// With hideZero an account whose balance is zero is left out; otherwise it shows "0.00" on the
// credit side. Throws DbError.
TrialView LoadClosingTrialAlphabetic(const QDate& to, const TrialFilters& filters, bool hideZero);

// The closing trial balance by groups: every group in name order (groups under another group
// stand as groups of their own) with a heading, its accounts with a balance and a total row; an
// account's balance is its opening balance plus its lines from `from` to `to`. A group whose
// own figures (OpBal1 of its accounts and its ledger lines of the period) come to zero is left
// out. The accounts with a balance whose group is not in the books stand last, under "Not
// classified" (a heading and a total row without a key). Throws DbError.
TrialView LoadClosingTrialGroup(const QDate& from, const QDate& to);

// The opening trial balance: every account with an opening balance above zero, by name, on the
// debit side when DC is "D", else on the credit side. Throws DbError.
TrialView LoadOpeningTrialAlpha(const TrialFilters& filters);

// The opening trial balance by groups: the accounts and filters of LoadOpeningTrialAlpha, each
// under its own group (groups in name order, each with its heading, its accounts by name and a
// total row; a group with no account listed is left out), the accounts whose group is not in the
// books last under "Not classified"; the difference row and totals as the closing view by groups.
// Throws DbError.
TrialView LoadOpeningTrialGroup(const TrialFilters& filters);

// Adds the difference row (and an empty row after it) when the debit and credit sums of the
// rows counted differ, and sets the label; then the total boxes over the rows counted. The
// grouped view counts only rows of kind "Account".
void CloseTrialView(TrialView& view, bool accountRowsOnly);

// The caption of the grouped view's total rows: 39 blanks and "Group Total : ".
QString TrialGroupTotalCaption();

// The template the grouped views print with, and the title of the closing views.
inline constexpr const char* TrialGroupedTemplate = "Trial Balance - Grouped.rpt";
QString TrialGroupedTitle(const QDate& to);
// The template the views by name print with, and the title of the opening views (as on the
// first day of the year).
inline constexpr const char* TrialAlphabeticTemplate = "Trial Balance.rpt";
QString TrialOpeningTitle(const QDate& yearStart);

// Empties `Printing` and writes one row per row of kind "Account" (t1 caption, N2 debit and N3
// credit as numbers, t4 group name, T11/T12 the totals as their boxes show them, t17 the title;
// c1-c8 the company header with the e-mail and the GST number; no serial), all rows or none.
// The first form titles the closing view as on `to`. Throws DbError.
void WriteTrialGroupedPrinting(const QVector<TrialRow>& rows, const TrialTotals& totals, const QDate& to);
void WriteTrialGroupedPrinting(const QVector<TrialRow>& rows, const TrialTotals& totals, const QString& title);

// Empties `Printing` and writes one row per row of a view by name that holds an account or the
// opening difference, in the grid's order (N1 the serial of an account row, none on the
// difference row; t1 caption, N2 debit and N3 credit as numbers, T11/T12 the totals as their
// boxes show them, t17 the title; c1-c7 the company header with the TIN number), all rows or
// none. Throws DbError.
void WriteTrialAlphabeticPrinting(const QVector<TrialRow>& rows, const TrialTotals& totals, const QString& title);

}  // namespace hv
