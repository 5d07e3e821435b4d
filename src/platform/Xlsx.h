#pragma once
// Writing .xlsx workbooks (libxlsxwriter). Rows and columns are counted from 0; the limits are
// only the workbook format's own (1,048,576 rows, 16,384 columns).
#include <QString>
#include <stdexcept>

struct lxw_workbook;
struct lxw_worksheet;

namespace hv {

class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const QString& message) : std::runtime_error(message.toStdString()) {}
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
    // Writes the file; throws XlsxError when it cannot be written.
    void close();

private:
    void check(int row, int col);
    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
};

}  // namespace hv
