#pragma once
// The cells of a list as a workbook holds them, for every export of a list: money a number a
// spreadsheet sums, shown as the list shows it (two decimals; a balance with " Dr." or " Cr.";
// nothing where the list leaves a zero blank), a whole or plain number a number, a date and a text
// as the list shows them; and the totals the window shows beside its list, under its rows.
#include "app/TypedListModel.h"
#include "platform/Xlsx.h"

#include <QString>
#include <QVector>

namespace hv {

// The number format money of a column of that kind takes in a workbook: XlsxBalanceFormat for a
// balance, "0.00#" where the list shows a third decimal, "0.00##" where it shows a stored amount
// as stored, XlsxAmountFormat for every other kind.
QString sheetAmountFormat(CellKind kind);

// Writes one cell of a list as the column of that kind shows it (see above). Money is an Amount
// cell, a number in a money column, or a text there that reads as an amount; any other text
// stays text. The style's look is kept; its number format is the cell's own.
void writeSheetCell(XlsxWriter& book, int row, int col, const TypedCell& cell, CellKind kind,
                    const XlsxCellStyle& style = {});

// A total a window shows beside its list: its caption and its figure, money or a count.
struct SheetTotal {
    QString caption;
    TypedCell value;
    CellKind kind = CellKind::Amount00;
};

// A total as its box shows it: money read by the amount rule, a count (CellKind::Integer) as a
// whole number; a text that reads as neither stays text.
SheetTotal shownTotal(const QString& caption, const QString& shown, CellKind kind = CellKind::Amount00);

// The totals from `row` on, one a row: the caption in column `col`, the figure in the column
// after it. Returns the row after the last.
int writeSheetTotals(XlsxWriter& book, int row, int col, const QVector<SheetTotal>& totals,
                     const XlsxCellStyle& captionStyle = {}, const XlsxCellStyle& figureStyle = {});

}  // namespace hv
