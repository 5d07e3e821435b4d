#pragma once
// The day book cum cash book: for each date of the period that has Ledger lines, a two-sided
// block with the cash balance brought forward, the credit lines of every account but the cash
// account on the left, their debit lines on the right, the totals of both sides and the cash
// balance carried forward; and its print rows.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

inline constexpr int kDetailedColumnCount = 17;

// Cell texts of the rules and the separator.
inline constexpr const char* kDetailedSeparator = "  | ";

// A row's cells: texts (names, kinds, captions, rules, narrations), the amounts as money (shown
// with Indian digit grouping) and the voucher key of an entry's row (cell 16) as a number.
struct DetailedRow {
    std::array<TypedCell, kDetailedColumnCount> cells;
    bool greyLeft = false;   // cell 1 holds a narration (dark grey)
    bool greyRight = false;  // cell 6 holds a narration
};

// The cash balances of one listed date (for checks and the caller's own use).
struct DetailedDay {
    QDate date;
    Amount opening;  // cash account 1 before the date, both books
    Amount closing;  // cash account 1 at the end of the date, both books
};

struct DetailedBook {
    QVector<DetailedRow> rows;
    QVector<DetailedDay> days;
};

// Builds the book for from..to: one opening query for the cash account and one pass over the
// period's Ledger lines (with the other lines of their vouchers). With narrationRows each entry
// gets a grey narration row below it. An empty opening balance or amount counts 0. Throws
// DbError.
DetailedBook LoadDayBookDetailed(const QDate& from, const QDate& to, bool narrationRows);

// The period label of the list: "From dd-MM-yyyy To dd-MM-yyyy".
QString detailedPeriodLabel(const QDate& from, const QDate& to);
// The title of the print: "DAY BOOK CUM CASH BOOK From  dd-MM-yyyy To  dd-MM-yyyy".
QString detailedPrintTitle(const QDate& from, const QDate& to);
// Fills `Printing` with the list's rows as the list shows them (17 cells each; c7 the GST number).
void WriteDayBookDetailedPrinting(const QVector<QStringList>& rows, const QDate& from, const QDate& to);
inline constexpr const char* DayBookDetailedTemplate = "daybookcumcashbook.rpt";

}  // namespace hv
