#pragma once
// What the book windows share: a list model over rows of cell texts (a book of a year may hold
// hundreds of thousands of lines, so the lists keep no widget item per cell), the list's columns
// from a table, the bold book caption, and the error box around a handler.
#include "app/TypedListModel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

class QLabel;
class QTreeView;
class QWidget;

namespace hv {

// A list column: header, width in twips (0 hides it), alignment.
struct BookColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};

// Typed rows of a book list (numbers, dates, keys), formatted only when a cell is shown, and
// possibly read in pages: a long book reads its first screen and its totals first and the rest
// as the list scrolls, or all at once when a print or an export asks.
class BookRowSource {
public:
    virtual ~BookRowSource() = default;
    // The rows read so far.
    virtual qsizetype count() const = 0;
    // The shown text of a cell of a row read so far.
    virtual QString text(qsizetype row, int column) const = 0;
    // True when every row has been read.
    virtual bool atEnd() const { return true; }
    // Reads up to `rows` further rows (every remaining row when rows < 0) and returns how many
    // were added. Throws DbError.
    virtual qsizetype readMore(qsizetype rows) {
        (void)rows;
        return 0;
    }
};

// The rows of a book list: cell texts by row and column, or typed rows from a source that
// formats them, aligned as their columns, with an optional text colour per cell. Read-only for
// the view; a paged source is read on as the view asks (canFetchMore / fetchMore).
class BookListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The rows a view asks for at a time as it scrolls.
    static constexpr qsizetype kPageRows = 500;

    BookListModel(const BookColumn* columns, int count, QObject* parent = nullptr);
    // Replaces every row; colours maps (row, column) to the text colour of that cell.
    void setRows(QVector<QStringList> rows, QHash<QPair<int, int>, QColor> colours = {});
    // Replaces every row by a source of typed rows (its rows read so far are shown).
    void setSource(std::shared_ptr<BookRowSource> source);
    const std::shared_ptr<BookRowSource>& source() const { return m_source; }
    void clear() { setRows({}); }
    // The cell texts of a list set by setRows (empty while a source stands in for them).
    const QVector<QStringList>& rows() const { return m_rows; }
    // The text of a cell; empty outside the rows or columns.
    QString cell(int row, int column) const;
    // Reads whatever rows the source has not read yet (a print, an export). Throws DbError.
    void readAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // A failing read is shown in the standard error box and ends the reading.
    void fetchMore(const QModelIndex& parent) override;

private:
    void readOn(qsizetype rows);

    QStringList m_headers;
    QVector<Qt::Alignment> m_align;
    QVector<QStringList> m_rows;
    QHash<QPair<int, int>, QColor> m_colours;
    std::shared_ptr<BookRowSource> m_source;
    qsizetype m_shown = 0;  // the source's rows the views know of
    bool m_readFailed = false;
};

// A source over rows already read: every row of a vector, each cell formatted by `cellText`.
template <class Row>
class BookRowsOf : public BookRowSource {
public:
    using Format = QString (*)(const Row&, int column);
    BookRowsOf(QVector<Row> rows, Format cellText) : m_rows(std::move(rows)), m_cellText(cellText) {}
    qsizetype count() const override { return m_rows.size(); }
    QString text(qsizetype row, int column) const override { return m_cellText(m_rows.at(row), column); }
    const QVector<Row>& rows() const { return m_rows; }

private:
    QVector<Row> m_rows;
    Format m_cellText;
};

// A paged book reader's lines as the typed list reads them: the count of the whole period (from the
// reader's summing statement), the lines read on as the list asks, each turned into its typed row.
// A failing read shows the standard error box and ends the list there. The reader needs atEnd()
// and readMore(rows), and gives its lines read so far through `lines`.
template <class Reader, class Line>
class BookReaderRows : public TypedRowSource {
public:
    using Lines = const QVector<Line>& (Reader::*)() const;
    using RowOf = TypedRow (*)(const Line&);
    BookReaderRows(std::unique_ptr<Reader> reader, qint64 total, Lines lines, RowOf rowOf)
        : m_reader(std::move(reader)), m_total(total), m_lines(lines), m_rowOf(rowOf) {}
    int count() override { return int(std::clamp<qint64>(m_total, 0, std::numeric_limits<int>::max())); }
    QVector<TypedRow> fetch(int first, int count) override;

private:
    std::unique_ptr<Reader> m_reader;
    qint64 m_total;
    Lines m_lines;
    RowOf m_rowOf;
};

// Makes a report-style list of the view over the model: no tree decoration, whole-row
// selection, read-only, the columns' widths (a width of 0 hides the column).
void setupBookList(QTreeView* view, BookListModel* model, const BookColumn* columns, int count);
// The row of the view's current index; -1 when there is none.
int currentBookRow(const QTreeView* view);
// The large bold caption of a book window.
QLabel* bookCaption(const QString& text, QWidget* parent);
// Runs a handler; an exception it throws is shown in the standard error box.
void runBookHandler(const std::function<void()>& handler);
// Enter in a book's From picker moves the focus to its To picker, Enter in the To picker to
// `after`; true when `key` on `watched` was such an Enter.
bool pickerEnter(QObject* watched, int key, QWidget* fromPicker, QWidget* toPicker, QWidget* after);

template <class Reader, class Line>
QVector<TypedRow> BookReaderRows<Reader, Line>::fetch(int first, int count) {
    const qsizetype wanted = qsizetype(first) + count;
    bool read = false;
    runBookHandler([&] {
        // The list asks for the rows after those it holds; the reader reads on in its order.
        while ((m_reader.get()->*m_lines)().size() < wanted && !m_reader->atEnd())
            m_reader->readMore(wanted - (m_reader.get()->*m_lines)().size());
        read = true;
    });
    QVector<TypedRow> out;
    if (!read)
        return out;
    const QVector<Line>& lines = (m_reader.get()->*m_lines)();
    const qsizetype end = std::min<qsizetype>(lines.size(), wanted);
    for (qsizetype i = first; i < end; ++i)
        out.push_back(m_rowOf(lines[i]));
    return out;
}

}  // namespace hv
