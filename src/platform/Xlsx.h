#pragma once
// Writing .xlsx workbooks (libxlsxwriter). Rows and columns are counted from 0; the limits are
// only the workbook format's own (1,048,576 rows, 16,384 columns).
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

// The look of a cell. Colours are 0xRRGGBB; a negative colour keeps the default.
struct XlsxFormat {
    bool bold = false;
    double size = 0;        // points; 0 keeps the default
    qint64 fontColor = -1;
    qint64 fillColor = -1;  // a solid fill
    bool border = false;    // a thin continuous line on all four sides
    bool center = false;    // centred across the cell (or the merged range)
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
    // A text cell with a look of its own; an empty text still gets the look (a bordered blank).
    void writeText(int row, int col, const QString& text, const XlsxFormat& format);
    // Merges the range (both corners included) into one cell holding text.
    void mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                    const XlsxFormat& format);
    // The width of a column in characters of the default font.
    void setColumnWidth(int col, double width);
    // Writes the file; throws XlsxError when it cannot be written.
    void close();

private:
    void check(int row, int col);
    lxw_format* format(const XlsxFormat& f);
    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;  // owned by the workbook
};

}  // namespace hv
