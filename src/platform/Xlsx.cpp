/*
 * Builds an .xlsx workbook through libxlsxwriter and completes the file on close. The writing
 * methods first pass through check(), which refuses a closed workbook or a cell outside the sheet
 * and adds a default sheet when none is there. Styled cells take their look from format(), which
 * keeps one library format for each distinct style. Library failures come out as XlsxError, except
 * in the destructor. The workbook owns its sheets and formats, so close() drops those pointers
 * along with it.
 */
#include "platform/Xlsx.h"

#include "platform/Home.h"

#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace hv {

namespace {
// Counts, not last indexes: with rows counted from 0 the last row is 1048575.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxText = 32767;  // characters a cell can hold
}  // namespace

XlsxWriter::XlsxWriter(const QString& path, bool streaming) : m_path(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The workbook holds the books' figures: its owner alone may read it. (A path that cannot be
    // created is reported by close(), where the writer finds it.)
    Home::createOwnerOnly(path);
    lxw_workbook_options options = {};
    options.constant_memory = streaming ? LXW_TRUE : LXW_FALSE;
    const QByteArray file = QFile::encodeName(path);
    m_book = workbook_new_opt(file.constData(), &options);
    if (!m_book)
        throw XlsxError(QStringLiteral("The workbook %1 could not be created.").arg(path));
}

// workbook_close both writes and frees, so a workbook never closed is still written here; its
// result is dropped because a destructor must not throw.
XlsxWriter::~XlsxWriter() {
    if (m_book)
        workbook_close(m_book);
}

void XlsxWriter::addSheet(const QString& name) {
    // The format allows a sheet name 31 characters, so two long names alike in their first 31
    // collide and the second is refused. m_sheet is then null, and the next write starts a default
    // sheet through check().
    const QByteArray n = name.left(31).toUtf8();
    m_sheet = workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : n.constData());
    if (!m_sheet)
        throw XlsxError(QStringLiteral("The sheet \"%1\" could not be added.").arg(name));
}

// Must run before the casts to the library's types: lxw_col_t has 16 bits, so an unchecked column
// 65536 would land in column 0. The message counts from 1, as a spreadsheet user does.
void XlsxWriter::check(int row, int col) {
    if (!m_book)
        throw XlsxError(QStringLiteral("The workbook is already closed."));
    if (!m_sheet)
        addSheet();
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols)
        throw XlsxError(QStringLiteral("Cell %1,%2 lies outside a worksheet.").arg(row + 1).arg(col + 1));
}

void XlsxWriter::writeText(int row, int col, const QString& text) {
    check(row, col);
    if (text.isEmpty())
        return;
    // A longer text is cut, not refused.
    const QByteArray t = text.left(kMaxText).toUtf8();
    lxw_error rc = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), t.constData(), nullptr);
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QString::fromUtf8(lxw_strerror(rc)));
}

void XlsxWriter::writeNumber(int row, int col, double value) {
    check(row, col);
    lxw_error rc = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, nullptr);
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QString::fromUtf8(lxw_strerror(rc)));
}

void XlsxWriter::writeNumber(int row, int col, double value, const XlsxCellStyle& style) {
    check(row, col);
    lxw_error rc = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value, format(style));
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QString::fromUtf8(lxw_strerror(rc)));
}

void XlsxWriter::writeAmount(int row, int col, Amount value, const XlsxCellStyle& style) {
    if (style.numberFormat.isEmpty()) {
        XlsxCellStyle money = style;
        money.numberFormat = QString::fromLatin1(XlsxAmountFormat);
        writeNumber(row, col, value.toDouble(), money);
    } else {
        writeNumber(row, col, value.toDouble(), style);
    }
}

lxw_format* XlsxWriter::format(const XlsxCellStyle& style) {
    // The key must name every field of XlsxCellStyle, or two looks would share one format. Bold
    // with two decimals gives "1|0|||0|0|0.00". The number format is free text and stands last, so
    // a | or % in it cannot disturb the other fields.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(int(style.bold))
                            .arg(style.fontSize)
                            .arg(style.fontColor.isValid() ? style.fontColor.name() : QString())
                            .arg(style.fill.isValid() ? style.fill.name() : QString())
                            .arg(int(style.border))
                            .arg(int(style.centred))
                            .arg(style.numberFormat);
    if (lxw_format* f = m_formats.value(key))
        return f;
    lxw_format* f = workbook_add_format(m_book);
    if (!f)
        throw XlsxError(QStringLiteral("The workbook %1 could not take a cell format.").arg(m_path));
    // Packs red, green and blue into one number: 255, 128, 0 becomes 0xFF8000.
    const auto rgb = [](const QColor& c) { return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue()); };
    if (style.bold)
        format_set_bold(f);
    if (style.fontSize > 0)
        format_set_font_size(f, style.fontSize);
    if (style.fontColor.isValid())
        format_set_font_color(f, rgb(style.fontColor));
    if (style.fill.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(style.fill));
    }
    if (style.border)
        format_set_border(f, LXW_BORDER_THIN);
    if (style.centred)
        format_set_align(f, LXW_ALIGN_CENTER);
    if (!style.numberFormat.isEmpty())
        format_set_num_format(f, style.numberFormat.toUtf8().constData());
    m_formats.insert(key, f);
    return f;
}

void XlsxWriter::writeText(int row, int col, const QString& text, const XlsxCellStyle& style) {
    check(row, col);
    lxw_format* f = format(style);
    lxw_error rc;
    if (text.isEmpty()) {
        // A blank cell carries the format without any text; the unstyled writeText writes nothing
        // at all here.
        rc = worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(col), f);
    } else {
        const QByteArray t = text.left(kMaxText).toUtf8();
        rc = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), t.constData(), f);
    }
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QString::fromUtf8(lxw_strerror(rc)));
}

void XlsxWriter::mergeCells(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                            const XlsxCellStyle& style) {
    // Both corners are checked, as either may lie outside. The library refuses an area of a single
    // cell, which ends as an XlsxError.
    check(firstRow, firstCol);
    check(lastRow, lastCol);
    const QByteArray t = text.left(kMaxText).toUtf8();
    lxw_error rc = worksheet_merge_range(m_sheet, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                                         lxw_col_t(lastCol), t.constData(), format(style));
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QString::fromUtf8(lxw_strerror(rc)));
}

void XlsxWriter::setColumnWidth(int col, double width) {
    // A width has no row; row 0 stands in so that the column, the open workbook and the sheet are
    // checked alike.
    check(0, col);
    lxw_error rc = worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr);
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QString::fromUtf8(lxw_strerror(rc)));
}

void XlsxWriter::close() {
    if (!m_book)
        return;
    if (!m_sheet)
        addSheet();
    lxw_error rc = workbook_close(m_book);
    // workbook_close has freed the workbook even when it failed, so the pointers go before the
    // throw; otherwise the destructor would close it a second time. A second close() then returns
    // at once.
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    if (rc != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("The workbook %1 could not be written: %2")
                            .arg(m_path, QString::fromUtf8(lxw_strerror(rc))));
}

}  // namespace hv
