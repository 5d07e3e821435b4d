#pragma once
// Reading the first worksheet of an .xlsx workbook (the zip read through libarchive, its XML
// parts streamed through QXmlStreamReader): each cell's value with its kind, and the rows in use.
// Only the parts that sheet needs are unpacked (the workbook, its relations, the sheet, and the
// shared strings and styles when the sheet uses them), and the bytes unpacked for one workbook are
// bounded as a whole.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include "platform/Xlsx.h"  // XlsxError

namespace hv {

struct XlsxCell {
    // BadNumber: a number cell whose value is no finite number ("NaN", "inf", an empty <v>);
    // text holds what the cell held, so that a reader of amounts refuses it by name.
    enum Kind { Empty, Text, Number, Date, Boolean, BadNumber };
    Kind kind = Empty;
    QString text;       // Text: the text; Boolean: "TRUE"/"FALSE"
    double number = 0;  // Number, Date (the day serial) and Boolean (1/0)
    QDate date;         // Date: the day (the time of day is dropped)

    // A cell that holds nothing or an empty text.
    bool isEmpty() const { return kind == Empty || (kind == Text && text.isEmpty()); }
    // The value as text: a number in its plain decimal form (a mobile number held as a number
    // gives its digits), a date as "dd-MM-yyyy", a text as it is, an empty cell as "".
    QString toText() const;
};

class XlsxSheet {
public:
    // The cell at row, col, both counted from 1 as the sheet shows them; an empty cell outside the data.
    const XlsxCell& cell(int row, int col) const;
    // The number of the last row that holds a cell with a value (0 for an empty sheet).
    int usedRows() const { return m_usedRows; }
    // The number of the last column that holds a value in any row.
    int usedColumns() const { return m_usedCols; }
    // The sheet's name as the workbook gives it ("Sheet1").
    QString name() const { return m_name; }
    // The numbers of the rows that hold at least one cell with a value, ascending.
    const QVector<int>& dataRows() const { return m_dataRows; }

private:
    friend XlsxSheet readFirstSheet(const QString& path);
    // The cells that hold a value, by (row - 1) * 16384 + (col - 1): a sheet may name cells far
    // apart, and the grid between them is never filled.
    QHash<qint64, XlsxCell> m_cells;
    int m_usedRows = 0;
    int m_usedCols = 0;
    QVector<int> m_dataRows;
    QString m_name;
};

// "C" for column 3, "AB" for column 28.
QString xlsxColumnName(int col);

// Reads the first worksheet of the workbook at path. Throws XlsxError naming the file when it
// cannot be opened or is no .xlsx workbook (an old .xls file included), or when the parts read
// unpack beyond kXlsxBookLimit bytes together (nothing of such a workbook is returned).
inline constexpr qint64 kXlsxBookLimit = 128ll * 1024 * 1024;
XlsxSheet readFirstSheet(const QString& path);

}  // namespace hv
