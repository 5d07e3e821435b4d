#pragma once
// The list of a report or register: one table model over rows of typed cells (text, money, a date,
// a whole number, a plain number), with the columns described once. The model formats each cell in
// data() by its column's kind, so prints, exports and totals read the numbers (cellAmount,
// cellDate …), never the texts shown. Rows can be ticked (a column marked tickable carries the
// check box), sorted by any column on the typed values, and fed in pages by a row source, so that
// a long list shows its first screen before the rest is read.
//
// Use:
//   const QVector<TypedColumn> kColumns = {
//       {"", 0, Qt::AlignLeft, CellKind::Integer},               // a hidden key
//       {"Case Date", 1400, Qt::AlignLeft, CellKind::Date},
//       {"Balance Amt", 1800, Qt::AlignRight, CellKind::Amount00},
//   };
//   auto* model = new TypedListModel(kColumns, this);
//   model->setRows({TypedRow{{qint64(12), QDate(2024, 4, 1), Amount::fromPaise(150000)}}});
//   setUpTypedList(view, model);   // widths, hidden columns, selection, stripes left to the window
//
// A row source (TypedRowSource) instead of setRows: rowCount() is then the rows read so far; the
// view asks for more (canFetchMore / fetchMore) as it scrolls, and fetchAll() reads the rest
// before a print, an export or a sort.
//
// A list of very many rows (a book of a year may hold hundreds of thousands of lines) keeps no
// typed cell per row: setTextRows takes the cell texts, setTextSource a TextRowSource that keeps
// its own compact rows and formats a cell only when it is shown, and reads on in pages as the
// view scrolls.
#include "platform/Amount.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QSet>
#include <QVector>
#include <QPair>

#include <functional>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

class QTreeView;

namespace hv {

// How a column shows its cells. A cell of another type than its column's kind is shown by its own
// type's first form (an Amount "0.00", a date "dd-MM-yyyy"); an empty cell shows nothing.
enum class CellKind {
    Text,           // as stored
    Amount00,       // "0.00" ("-1234.50")
    AmountIndian,   // lakh grouping ("12,34,567.50")
    AmountBalance,  // " Dr." / " Cr." balance text
    AmountPlain,    // no trailing zeros ("916.6")
    Amount00OrBlank,// "0.00", nothing for zero
    AmountThird,    // "0.00" with a third decimal when it is not zero ("12.375"): a stored number
                    // (a double cell) shown as stored; money (an Amount cell) as "0.00"
    AmountStored,   // a stored amount as stored, plain with every decimal it holds ("10.004",
                    // "1250.5"); money (an Amount cell) plain
    Date,           // "dd-MM-yyyy"
    DateShort,      // "dd-MMM-yy"
    Integer,        // a whole number ("12")
    Number,         // a plain number ("12", "12.5")
};

// One column: heading, width in twips (0 hides it), alignment of the heading and the cells, the
// kind, whether the column carries the row's tick box, and whether its cells take typed text (a
// Date column takes a date or nothing; any other column a text).
struct TypedColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
    CellKind kind = CellKind::Text;
    bool tickable = false;
    bool editable = false;
};

// A cell: empty, a text, money, a date, a whole number or a plain number.
using TypedCell = std::variant<std::monostate, QString, Amount, QDate, qint64, double>;

// One row: its cells in column order (missing cells are empty), its tick, and its look: an
// optional text and background colour and bold text for the whole row, an optional icon before
// its first cell. roles holds the window's own data on the row's first cell, by role
// (Qt::UserRole and above), as data() gives it back.
struct TypedRow {
    QVector<TypedCell> cells;
    bool ticked = false;
    QColor foreground = {};
    QColor background = {};
    bool bold = false;
    QIcon icon = {};
    QHash<int, QVariant> roles = {};
};

// The text of a cell as a column of that kind shows it.
QString formatCell(const TypedCell& cell, CellKind kind);
// True for the kinds that show money.
bool isMoneyKind(CellKind kind);

// Where a paged list reads its rows: how many there are in all, and a range of them in list order.
class TypedRowSource {
public:
    virtual ~TypedRowSource() = default;
    virtual int count() = 0;
    virtual QVector<TypedRow> fetch(int first, int count) = 0;
};

// Rows kept by their own compact type (numbers, dates, keys) and formatted only when a cell is
// shown, possibly read in pages: a long book reads its first screen and its totals first and the
// rest as the list scrolls, or all at once when a print or an export asks.
class TextRowSource {
public:
    virtual ~TextRowSource() = default;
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

// A text source over rows already read: every row of a vector, each cell formatted by `cellText`.
template <class Row>
class TextRowsOf : public TextRowSource {
public:
    using Format = QString (*)(const Row&, int column);
    TextRowsOf(QVector<Row> rows, Format cellText) : m_rows(std::move(rows)), m_cellText(cellText) {}
    qsizetype count() const override { return m_rows.size(); }
    QString text(qsizetype row, int column) const override { return m_cellText(m_rows.at(row), column); }
    const QVector<Row>& rows() const { return m_rows; }

private:
    QVector<Row> m_rows;
    Format m_cellText;
};

class TypedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The rows a page read by the view brings (a few screens).
    static constexpr int kPageRows = 256;
    // The rows a text source reads on at a time as the view scrolls.
    static constexpr qsizetype kTextPageRows = 500;

    TypedListModel(QVector<TypedColumn> columns, QObject* parent = nullptr);
    ~TypedListModel() override;

    const QVector<TypedColumn>& columns() const { return m_columns; }
    // A column's heading from now on (the text must outlive the model: a literal).
    void setColumnHeader(int column, const char* header);
    // A column's set width in twips from now on (0: hidden); layTypedColumns gives it to the view.
    void setColumnTwips(int column, int twips);

    // Replaces every row (no source).
    void setRows(QVector<TypedRow> rows);
    // Replaces one row read so far (its cells, tick and look); nothing outside the rows.
    void setRow(int row, TypedRow value);
    // Empties the list and drops the source.
    void clear();
    // Takes a paged source: its first page is read at once and replaces the list (a read that
    // throws leaves the list and its source as they were).
    void setSource(std::unique_ptr<TypedRowSource> source);
    // Rows still to read from the source.
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;
    // Reads every row the source still holds (before a print, an export, a sort or a sum). A text
    // source's failing read throws DbError.
    void fetchAll();

    // ---- rows as texts (no typed cells; each drops the typed rows and their source) ----
    // Replaces every row by its cell texts; colours maps (row, column) to the text colour of a cell.
    void setTextRows(QVector<QStringList> rows, QHash<QPair<int, int>, QColor> colours = {});
    // Replaces every row by a source of compact rows (its rows read so far are shown). A failing
    // read as the view scrolls is shown in the standard error box and ends the reading.
    void setTextSource(std::shared_ptr<TextRowSource> source);
    const std::shared_ptr<TextRowSource>& textSource() const { return m_textSource; }
    // The cell texts set by setTextRows (empty while a source stands in for them).
    const QVector<QStringList>& textRows() const { return m_textRows; }
    // The number of rows in all: the source's count while it is read in pages, else rowCount().
    int totalRows() const;

    // ---- typed values (rows read so far; fetchAll first to reach all of them) ----
    const TypedRow& row(int row) const;
    const QVector<TypedRow>& rows() const { return m_rows; }
    // The cell; empty outside the rows or columns.
    const TypedCell& cell(int row, int column) const;
    // The cell as money: an Amount, or a number taken to paise; zero for anything else.
    Amount cellAmount(int row, int column) const;
    // The cell as a date; invalid when it is no date.
    QDate cellDate(int row, int column) const;
    // The cell as a whole number (an Integer, or a Number cut to its whole part); 0 otherwise.
    qint64 cellInteger(int row, int column) const;
    // The text the list shows in that cell; empty outside the rows or columns.
    QString cellText(int row, int column) const;
    // Every row's cell of the column as a whole number (cellInteger), without repeats.
    QSet<qint64> columnIntegers(int column) const;
    // Every row's cells as the list shows them (fetches all rows first).
    QVector<QStringList> displayRows();
    // The sum of a money column over every row (fetches all rows first).
    Amount columnTotal(int column);

    // ---- ticks ----
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    // Ticks or clears every row (fetches all rows first).
    void tickAll(bool ticked);
    // The rows a source gives from now on (the first page of a new source, the pages read as the
    // view scrolls or before a print) come ticked or not, whatever the source gave; until this is
    // called they come as the source gives them.
    void setSourceRowsTicked(bool ticked);
    // The indexes of the ticked rows, in list order.
    QVector<int> tickedRows() const;

    // ---- QAbstractTableModel ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts every row by the column's typed values (texts without regard to case; empty cells
    // first), keeping the order of equal rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    int tickColumn() const;
    bool textMode() const { return m_textSource || !m_textRows.isEmpty(); }
    void readTextOn(qsizetype rows);
    void dropTextRows();
    void tickSourceRows(QVector<TypedRow>& rows) const;
    QVector<TypedColumn> m_columns;
    QVector<TypedRow> m_rows;
    std::unique_ptr<TypedRowSource> m_source;
    int m_sourceCount = 0;
    std::optional<bool> m_sourceRowsTicked;
    // Rows as texts: given whole, or from a text source of which the views know m_textShown rows.
    QVector<QStringList> m_textRows;
    QHash<QPair<int, int>, QColor> m_textColours;
    std::shared_ptr<TextRowSource> m_textSource;
    qsizetype m_textShown = 0;
    bool m_textReadFailed = false;
};

// Makes a report list of the view over the model: no tree lines, whole-row single selection, no
// editing, the columns' widths (width 0 hides a column), the last column no wider than set.
// A read-only list of whole rows over the model: one row chosen at a time, rows of one height,
// no tree lines, the last column as wide as its own width.
void setUpRowList(QTreeView* view, QAbstractItemModel* model);
void setUpTypedList(QTreeView* view, TypedListModel* model);
// Lays the view's columns out anew, each at its width in twips (0 hides it), which becomes its set
// width: the one its rows widen a text column from, up to twice it, and give back to where the
// list has no room (fitTypedTextColumns, keepWidenedColumnsInView). Columns past twips keep theirs.
void layTypedColumns(QTreeView* view, TypedListModel* model, const QVector<int>& twips);
// Widens each shown, read-only text column of the view to the longest text of rows first to last,
// never beyond twice its set width nor narrower than it is. setUpTypedList calls it as rows come.
void fitTypedTextColumns(QTreeView* view, const TypedListModel* model, int first, int last);
// Takes back the widening of the text columns where the shown columns pass the view's width (room
// kept for a vertical scroll bar), the column widened most first, none below its set width.
// setUpTypedList calls it after each fit of a shown list and whenever the list is resized.
void keepWidenedColumnsInView(QTreeView* view, const TypedListModel* model);
// Runs step whenever watched (a list's viewport) is resized, and so as it is first shown; the
// watch lives as long as watched.
void runOnResize(QWidget* watched, std::function<void()> step);
// Makes the list at least as wide as its shown columns and its scroll bar, so that the window's
// first size cuts none of them off.
void widenToShownColumns(QTreeView* view);

// The row of the view's current index; -1 when there is none.
int currentTypedRow(const QTreeView* view);

// Widens the visible columns to share the view's width in their present proportions (never
// narrower than they are), so that long texts are not cut short beside empty room.
void spreadTypedColumns(QTreeView* view, const TypedListModel* model);

}  // namespace hv
