#pragma once
// Reading the first worksheet of an .xlsx workbook (the zip read through libarchive, its XML
// parts through QXmlStreamReader): each cell's value with its kind, and the rows in use.
#include <QDate>
#include <QHash>
#include <QString>

#include "platform/Xlsx.h"  // XlsxError

namespace hv {

struct XlsxCell {
    enum Kind { Empty, Text, Number, Date, Boolean };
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

private:
    friend XlsxSheet readFirstSheet(const QString& path);
    // The cells that hold a value, by (row - 1) * 16384 + (col - 1): a sheet may name cells far
    // apart, and the grid between them is never filled.
    QHash<qint64, XlsxCell> m_cells;
    int m_usedRows = 0;
    int m_usedCols = 0;
};

// Reads the first worksheet of the workbook at path. Throws XlsxError naming the file when it
// cannot be opened or is no .xlsx workbook (an old .xls file included), or when a part of it
// unpacks beyond kXlsxPartLimit bytes.
inline constexpr qint64 kXlsxPartLimit = 128ll * 1024 * 1024;
XlsxSheet readFirstSheet(const QString& path);

}  // namespace hv
