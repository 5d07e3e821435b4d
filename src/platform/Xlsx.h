#pragma once
// Writing .xlsx workbooks (libxlsxwriter). Rows and columns are counted from 0; the limits are
// only the workbook format's own (1,048,576 rows, 16,384 columns).
//
// Money goes into a workbook as a number a spreadsheet sums, shown with two decimals
// (writeAmount, XlsxAmountFormat), never as the text of a list cell.
#include "platform/Amount.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <stdexcept>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace hv {

class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The number format of money in every workbook: two decimals, no grouping, a leading minus.
inline constexpr const char* XlsxAmountFormat = "0.00";
// A balance as the lists show it: its size with " Dr." for a debit (above zero), " Cr." otherwise.
inline constexpr const char* XlsxBalanceFormat = "0.00\" Dr.\";0.00\" Cr.\";0.00\" Cr.\"";

// The look of a cell: font, fill, a thin continuous border on all four sides, centred text, and
// the number format of a number cell (empty: the workbook's general format).
struct XlsxCellStyle {
    bool bold = false;
    double fontSize = 0;  // 0: the workbook's default size
    QColor fontColor;     // invalid: the default colour
    QColor fill;          // invalid: no fill
    bool border = false;
    bool centred = false;
    QString numberFormat;
    bool operator==(const XlsxCellStyle&) const = default;
};

class XlsxWriter {
public:
    // Starts a workbook that close() writes to path. With streaming, rows must be written in
    // order (top to bottom) and the memory used stays small however long the sheet is.
    explicit XlsxWriter(const QString& path, bool streaming = false);
    ~XlsxWriter();  // discards an unclosed workbook's errors
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds a sheet (named "Sheet1", "Sheet2" ... when the name is empty); later writes go to it.
    void addSheet(const QString& name = QString());
    // A text cell (an empty text leaves the cell empty). Throws XlsxError outside the limits.
    void writeText(int row, int col, const QString& text);
    void writeNumber(int row, int col, double value);
    // A number cell with its look (its number format included).
    void writeNumber(int row, int col, double value, const XlsxCellStyle& style);
    // Money: a number cell in the style's number format, XlsxAmountFormat when it names none.
    void writeAmount(int row, int col, Amount value, const XlsxCellStyle& style = {});
    // A text cell with its look; an empty text still takes the look (an empty bordered cell).
    void writeText(int row, int col, const QString& text, const XlsxCellStyle& style);
    // Merges the cells firstRow,firstCol .. lastRow,lastCol into one holding text, with its look.
    void mergeCells(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                    const XlsxCellStyle& style = {});
    // The width of a column in characters of the default font.
    void setColumnWidth(int col, double width);
    // Writes the file; throws XlsxError when it cannot be written.
    void close();

private:
    void check(int row, int col);
    lxw_format* format(const XlsxCellStyle& style);
    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;  // owned by the workbook
};

}  // namespace hv
