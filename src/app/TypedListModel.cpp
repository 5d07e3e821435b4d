/*
 * Serves a flat list to tree views in one of three ways: typed rows held in memory and fetched a
 * page at a time when a source is given, rows already made as texts, or texts read on from a text
 * source. Each setter drops what the others left inside a model reset, so one way is in force at a
 * time. What a view shows passes through cellText, which hands typed cells to formatCell, while
 * sorting, totals and ticking everything first fetch the rows still waiting. The free functions at
 * the end set up a view and lay out its columns: text columns widen to their contents and give
 * that width back when the list runs out of room.
 */
#include "app/TypedListModel.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace hv {

namespace {

// cell() and row() return references, so a place outside the rows needs an object that outlives
// the call.
const TypedCell kTlmEmptyCell;
const TypedRow kTlmEmptyRow;

// A kind that is no amount kind still reaches the default, so an Amount in a plain text column is
// written by format00. Only Amount00OrBlank turns a zero into an empty text.
QString tlmAmountText(Amount a, CellKind kind) {
    switch (kind) {
    case CellKind::AmountIndian:
        return a.indian();
    case CellKind::AmountBalance:
        return a.balanceText();
    case CellKind::AmountPlain:
    case CellKind::AmountStored:
        return a.plain();
    case CellKind::Amount00OrBlank:
        return a.isZero() ? QString() : a.format00();
    default:
        return a.format00();
    }
}

// The order of two cells of one column: empty cells first, then numbers by value, dates by day,
// texts without regard to case; cells of different types by their type.
int tlmCompare(const TypedCell& a, const TypedCell& b) {
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    // The check above guarantees that both cells hold the same type; without it std::get on b
    // would throw for a mixed column.
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // Two empty cells are equal, so the stable sort leaves them in the order they had.
                return 0;
            } else if constexpr (std::is_same_v<T, QString>) {
                return x.compare(std::get<QString>(b), Qt::CaseInsensitive);
            } else {
                const T& y = std::get<T>(b);
                return x < y ? -1 : (y < x ? 1 : 0);
            }
        },
        a);
}

}  // namespace

// Decides whether a whole number or a double in a cell is turned into an Amount before it is
// written. formatCell takes doubles of AmountThird and AmountStored aside before it asks.
bool isMoneyKind(CellKind kind) {
    return kind == CellKind::Amount00 || kind == CellKind::AmountIndian || kind == CellKind::AmountBalance ||
           kind == CellKind::AmountPlain || kind == CellKind::Amount00OrBlank || kind == CellKind::AmountThird ||
           kind == CellKind::AmountStored;
}

// The type held in the cell picks the branch and the kind only refines it: a text is returned as
// it is under every kind, and an empty cell is always an empty text.
QString formatCell(const TypedCell& cell, CellKind kind) {
    return std::visit(
        [kind](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return QString();
            } else if constexpr (std::is_same_v<T, QString>) {
                return v;
            } else if constexpr (std::is_same_v<T, Amount>) {
                return tlmAmountText(v, kind);
            } else if constexpr (std::is_same_v<T, QDate>) {
                return kind == CellKind::DateShort ? formatDateShort(v) : formatDate(v);
            } else if constexpr (std::is_same_v<T, qint64>) {
                // Whole numbers count full units and Amount is built from hundredths: 250 in a
                // money column becomes 25000 paise. In any other column it is written as the bare
                // number 250.
                return isMoneyKind(kind) ? tlmAmountText(Amount::fromPaise(v * 100), kind) : QString::number(v);
            } else if (kind == CellKind::AmountThird) {
                // This and the next test must stand before the general money branch: isMoneyKind
                // is true for both kinds, so behind it they would never be reached.
                return format00Third(v);
            } else if (kind == CellKind::AmountStored) {
                return plainNumber(v);
            } else {
                return isMoneyKind(kind) ? tlmAmountText(Amount::fromStored(v), kind) : plainNumber(v);
            }
        },
        cell);
}

TypedListModel::TypedListModel(QVector<TypedColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

TypedListModel::~TypedListModel() = default;

// The source is dropped together with the old rows, so canFetchMore turns false and no page of an
// earlier source can be added behind the new rows.
void TypedListModel::setRows(QVector<TypedRow> rows) {
    beginResetModel();
    dropTextRows();
    m_source.reset();
    m_sourceCount = 0;
    m_rows = std::move(rows);
    endResetModel();
}

void TypedListModel::clear() { setRows({}); }

// Replaces the whole row, its tick and colours included, and announces it across all columns. A
// row number outside the loaded rows is ignored, which covers text mode too, where m_rows is
// empty.
void TypedListModel::setRow(int r, TypedRow value) {
    if (r < 0 || r >= m_rows.size())
        return;
    m_rows[r] = std::move(value);
    if (!m_columns.isEmpty())
        emit dataChanged(index(r, 0), index(r, int(m_columns.size()) - 1));
}

// Takes ownership of the source; null leaves an empty list. A first page shorter than asked is
// accepted, and fetchMore goes on from the number of rows really held.
void TypedListModel::setSource(std::unique_ptr<TypedRowSource> source) {
    // The first page is read before the list changes: a read that fails leaves the list as it was.
    const int count = source ? std::max(0, source->count()) : 0;
    QVector<TypedRow> first;
    if (count > 0)
        first = source->fetch(0, std::min(kPageRows, count));
    if (first.size() > count)
        first.resize(count);
    // The ticks are set while the rows are still outside the model, so the reset alone announces
    // them.
    tickSourceRows(first);
    beginResetModel();
    dropTextRows();
    m_rows = std::move(first);
    m_source = std::move(source);
    // A source that gave nothing holds no rows, whatever it said.
    m_sourceCount = m_rows.isEmpty() ? 0 : count;
    endResetModel();
}

// Emits nothing itself, so it has to run between beginResetModel and endResetModel. Clearing the
// failure mark lets the next text source be read even when the last one failed.
void TypedListModel::dropTextRows() {
    m_textRows.clear();
    m_textColours.clear();
    m_textSource.reset();
    m_textShown = 0;
    m_textReadFailed = false;
}

void TypedListModel::setTextRows(QVector<QStringList> rows, QHash<QPair<int, int>, QColor> colours) {
    beginResetModel();
    dropTextRows();
    m_source.reset();
    m_sourceCount = 0;
    m_rows.clear();
    m_textRows = std::move(rows);
    m_textColours = std::move(colours);
    endResetModel();
}

void TypedListModel::setTextSource(std::shared_ptr<TextRowSource> source) {
    beginResetModel();
    dropTextRows();
    m_source.reset();
    m_sourceCount = 0;
    m_rows.clear();
    m_textSource = std::move(source);
    // The rows the source has already read are shown at once. From here on m_textShown, not the
    // source's own count, is what the model reports, since views must be told of new rows before
    // rowCount grows.
    m_textShown = m_textSource ? m_textSource->count() : 0;
    endResetModel();
}

// Reads on in the text source and shows what came: with 200 rows shown and 450 held after the
// read, rows 200 to 449 are inserted. If the read throws, no insertion has begun and the model
// stays consistent.
void TypedListModel::readTextOn(qsizetype rows) {
    if (!m_textSource || m_textSource->atEnd())
        return;
    // The source reads first; the model shows the new rows between the begin and the end of
    // their insertion, as views expect.
    m_textSource->readMore(rows);
    const qsizetype now = m_textSource->count();
    if (now <= m_textShown)
        return;
    beginInsertRows(QModelIndex(), int(m_textShown), int(now - 1));
    m_textShown = now;
    endInsertRows();
}

// Views call this again and again while scrolling. The failure mark keeps them from repeating a
// failed read, and its message, each time.
bool TypedListModel::canFetchMore(const QModelIndex& parent) const {
    if (m_textSource)
        return !parent.isValid() && !m_textReadFailed && !m_textSource->atEnd();
    return !parent.isValid() && m_source && m_rows.size() < m_sourceCount;
}

// Adds the next page when the view nears the end of the loaded rows. A failed read of texts is
// reported here and ends further paging.
void TypedListModel::fetchMore(const QModelIndex& parent) {
    if (m_textSource) {
        if (parent.isValid())
            return;
        try {
            readTextOn(kTextPageRows);
        } catch (const std::exception& e) {
            m_textReadFailed = true;
            Msg::error(e);
        }
        return;
    }
    if (!canFetchMore(parent))
        return;
    const int first = int(m_rows.size());
    // The request never goes past the promised count: with 900 of 1000 rows held, at most 100 are
    // asked for.
    QVector<TypedRow> page = m_source->fetch(first, std::min(kPageRows, m_sourceCount - first));
    if (page.isEmpty()) {
        // The source holds fewer rows than it said: the list ends here.
        m_sourceCount = first;
        return;
    }
    // Rows beyond the promised count are cut off, so m_rows never outgrows m_sourceCount.
    if (first + page.size() > m_sourceCount)
        page.resize(m_sourceCount - first);
    tickSourceRows(page);
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    m_rows += page;
    endInsertRows();
}

// Loads every row still waiting; anything that works over the whole list calls it first. For a
// text source it tries again even after a failed page, and an exception goes to the caller instead
// of into a message.
void TypedListModel::fetchAll() {
    if (m_textSource) {
        readTextOn(-1);
        return;
    }
    // One request covers the whole rest, but a source may hand over less at a time, so it is asked
    // until the count is reached. An empty answer lowers the count and ends the loop.
    while (canFetchMore()) {
        const int first = int(m_rows.size());
        QVector<TypedRow> rest = m_source->fetch(first, m_sourceCount - first);
        if (rest.isEmpty()) {
            m_sourceCount = first;
            return;
        }
        if (first + rest.size() > m_sourceCount)
            rest.resize(m_sourceCount - first);
        tickSourceRows(rest);
        beginInsertRows(QModelIndex(), first, first + int(rest.size()) - 1);
        m_rows += rest;
        endInsertRows();
    }
}

// With a typed source this is the promised count, which may exceed rowCount until all pages are
// in. For texts it is only what is shown so far.
int TypedListModel::totalRows() const { return textMode() ? rowCount() : m_source ? m_sourceCount : int(m_rows.size()); }

// The reference points into the model's rows: use it before the rows are next changed, fetched or
// sorted.
const TypedRow& TypedListModel::row(int r) const {
    return r >= 0 && r < m_rows.size() ? m_rows[r] : kTlmEmptyRow;
}

// A row may hold fewer cells than the list has columns; the ones left out read as empty.
const TypedCell& TypedListModel::cell(int r, int column) const {
    if (r < 0 || r >= m_rows.size() || column < 0)
        return kTlmEmptyCell;
    const QVector<TypedCell>& cells = m_rows[r].cells;
    return column < cells.size() ? cells[column] : kTlmEmptyCell;
}

// Reads a number of any type as an amount: the integer 12 gives 1200 paise. Texts, dates and empty
// cells give a zero amount, so columnTotal can add them without a test.
Amount TypedListModel::cellAmount(int r, int column) const {
    const TypedCell& c = cell(r, column);
    if (const Amount* a = std::get_if<Amount>(&c))
        return *a;
    if (const double* d = std::get_if<double>(&c))
        return Amount::fromStored(*d);
    if (const qint64* i = std::get_if<qint64>(&c))
        return Amount::fromPaise(*i * 100);
    return Amount();
}

QDate TypedListModel::cellDate(int r, int column) const {
    const TypedCell& c = cell(r, column);
    const QDate* d = std::get_if<QDate>(&c);
    return d ? *d : QDate();
}

// A double loses its fraction towards zero: 7.9 gives 7 and -7.9 gives -7. Every other type,
// Amount included, gives 0, which can't be told from a stored 0.
qint64 TypedListModel::cellInteger(int r, int column) const {
    const TypedCell& c = cell(r, column);
    if (const qint64* i = std::get_if<qint64>(&c))
        return *i;
    if (const double* d = std::get_if<double>(&c))
        return qint64(*d);
    return 0;
}

// Covers the loaded rows only, as it fetches nothing. Cells without a number add 0 to the set.
QSet<qint64> TypedListModel::columnIntegers(int column) const {
    QSet<qint64> out;
    for (int r = 0; r < m_rows.size(); ++r)
        out.insert(cellInteger(r, column));
    return out;
}

// The one way to a cell's shown text in all three modes, used by data(), displayRows and the width
// fitting. The text source is asked only for rows already announced to the views.
QString TypedListModel::cellText(int r, int column) const {
    if (column < 0 || column >= m_columns.size())
        return QString();
    if (m_textSource)
        return r >= 0 && r < m_textShown ? m_textSource->text(r, column) : QString();
    if (!m_textRows.isEmpty()) {
        if (r < 0 || r >= m_textRows.size())
            return QString();
        const QStringList& cells = m_textRows[r];
        return column < cells.size() ? cells[column] : QString();
    }
    return formatCell(cell(r, column), m_columns[column].kind);
}

QVector<QStringList> TypedListModel::displayRows() {
    fetchAll();
    QVector<QStringList> out;
    // Counted after fetchAll, since fetching changes the number of rows.
    const int count = rowCount();
    out.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        cells.reserve(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            cells << cellText(r, c);
        out << cells;
    }
    return out;
}

// Sums the stored values, not the shown texts. In text mode there are no typed cells, so the total
// is zero.
Amount TypedListModel::columnTotal(int column) {
    fetchAll();
    Amount sum;
    for (int r = 0; r < m_rows.size(); ++r)
        sum += cellAmount(r, column);
    return sum;
}

bool TypedListModel::isTicked(int r) const { return r >= 0 && r < m_rows.size() && m_rows[r].ticked; }

void TypedListModel::setTicked(int r, bool ticked) {
    // An unchanged tick emits nothing, so a handler that sets the same tick again does not set off
    // another round of signals.
    if (r < 0 || r >= m_rows.size() || m_rows[r].ticked == ticked)
        return;
    m_rows[r].ticked = ticked;
    // tickColumn gives -1 when no column is tickable; column 0 then carries the signal, as index()
    // needs a real column.
    const int c = std::max(0, tickColumn());
    emit dataChanged(index(r, c), index(r, c), {Qt::CheckStateRole});
}

// Affects only rows fetched from now on, so it belongs before setSource if the first page is to
// follow it. Rows already loaded keep their ticks.
void TypedListModel::setSourceRowsTicked(bool ticked) { m_sourceRowsTicked = ticked; }

// While no choice has been made, the rows keep the ticks their source gave them.
void TypedListModel::tickSourceRows(QVector<TypedRow>& rows) const {
    if (m_sourceRowsTicked)
        for (TypedRow& r : rows)
            r.ticked = *m_sourceRowsTicked;
}

void TypedListModel::tickAll(bool ticked) {
    // Later pages would otherwise arrive with ticks of their own and escape the change.
    fetchAll();
    for (TypedRow& r : m_rows)
        r.ticked = ticked;
    if (!m_rows.isEmpty()) {
        const int c = std::max(0, tickColumn());
        // One signal spans all rows, where calling setTicked for each would emit one per row.
        emit dataChanged(index(0, c), index(int(m_rows.size()) - 1, c), {Qt::CheckStateRole});
    }
}

// Gives row numbers in rising order among the loaded rows. They are places, not keys, so a sort or
// a new set of rows makes them stale.
QVector<int> TypedListModel::tickedRows() const {
    QVector<int> out;
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].ticked)
            out << r;
    return out;
}

int TypedListModel::tickColumn() const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].tickable)
            return c;
    return -1;
}

// A valid parent means a row is asked for children; the list is flat, so it has none.
int TypedListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    if (m_textSource)
        return int(m_textShown);
    return int(m_textRows.isEmpty() ? m_rows.size() : m_textRows.size());
}

int TypedListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TypedListModel::data(const QModelIndex& index, int role) const {
    if (textMode()) {
        // Rows as texts carry only their texts, alignment and a colour per cell.
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return cellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                (index.column() < m_columns.size() ? m_columns[index.column()].align : Qt::AlignLeft) |
                Qt::AlignVCenter);
        case Qt::ForegroundRole: {
            const auto it = m_textColours.constFind({index.row(), index.column()});
            return it == m_textColours.cend() ? QVariant() : QVariant(*it);
        }
        default:
            return {};
        }
    }
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const TypedColumn& col = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.align | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (col.tickable)
            return m_rows[index.row()].ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole: {
        const QColor& c = m_rows[index.row()].foreground;
        // An empty value leaves the choice of colour to the view's own palette.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor& c = m_rows[index.row()].background;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        if (!m_rows[index.row()].bold)
            return {};
        // Only the weight is set; Qt's item delegate fills in the rest from the view's font.
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::DecorationRole: {
        const QIcon& icon = m_rows[index.row()].icon;
        return index.column() == 0 && !icon.isNull() ? QVariant(icon) : QVariant();
    }
    default:
        // The row's extra values hang on its first column, so a caller must ask with an index of
        // column 0.
        if (role >= Qt::UserRole && index.column() == 0)
            return m_rows[index.row()].roles.value(role);
        return {};
    }
}

// Takes an edited text or a tick. In a Date column "18-11-2024" is stored as a date, while
// "310226" is refused and the old value stays. Blanks alone empty the cell, and columns of other
// kinds store the trimmed text.
bool TypedListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role == Qt::EditRole && index.isValid() && index.row() < m_rows.size() &&
        index.column() < m_columns.size() && m_columns[index.column()].editable) {
        const QString text = value.toString().trimmed();
        TypedCell cell;
        if (m_columns[index.column()].kind == CellKind::Date) {
            if (!text.isEmpty()) {
                const QDate d = typedCellDate(text);
                if (!d.isValid())
                    return false;
                cell = d;
            }
        } else if (!text.isEmpty()) {
            cell = text;
        }
        QVector<TypedCell>& cells = m_rows[index.row()].cells;
        // The row may have been built with fewer cells than columns, so it is lengthened up to the
        // edited one.
        if (cells.size() <= index.column())
            cells.resize(index.column() + 1);
        cells[index.column()] = cell;
        emit dataChanged(index, index);
        return true;
    }
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() >= m_columns.size() ||
        !m_columns[index.column()].tickable)
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TypedListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() < m_columns.size() && m_columns[index.column()].tickable)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() < m_columns.size() && m_columns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void TypedListModel::setColumnHeader(int column, const char* header) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].header = header;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Changes only the width kept in the model. The fitting functions measure from it, but a view must
// be resized separately, as layTypedColumns does.
void TypedListModel::setColumnTwips(int column, int twips) {
    if (column >= 0 && column < m_columns.size())
        m_columns[column].twips = twips;
}

QVariant TypedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_columns[section].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].align | Qt::AlignVCenter);
    return {};
}

void TypedListModel::sort(int column, Qt::SortOrder order) {
    if (textMode() || column < 0 || column >= m_columns.size())
        return;
    // Sorting a part of the list would leave later pages standing unsorted behind it.
    fetchAll();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because receivers may create persistent indexes in answer to it and
    // those must be moved too.
    const QModelIndexList before = persistentIndexList();
    // Each row's place before the sort, to move the view's persistent indexes along.
    QVector<int> order0(m_rows.size());
    for (int i = 0; i < order0.size(); ++i)
        order0[i] = i;
    // Row numbers are sorted, not rows, so that old and new places can be matched afterwards.
    // Descending order turns the test round instead of reversing the result, so equal rows keep
    // their order in both directions.
    std::stable_sort(order0.begin(), order0.end(), [&](int a, int b) {
        const int c = tlmCompare(cell(a, column), cell(b, column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QVector<TypedRow> sorted;
    sorted.reserve(m_rows.size());
    QVector<int> newPlace(m_rows.size());
    for (int i = 0; i < order0.size(); ++i) {
        sorted << std::move(m_rows[order0[i]]);
        // The reverse of order0: for order0 2, 0, 1 the old row 2 comes first, so newPlace[2] is
        // 0, newPlace[0] is 1 and newPlace[1] is 2.
        newPlace[order0[i]] = i;
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after << index(newPlace.value(i.row(), i.row()), i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void setUpRowList(QTreeView* view, QAbstractItemModel* model) {
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // Lets Qt take one row's height for all, which keeps long lists quick; no row may then need
    // more height than the others.
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // An editable column therefore does not open by itself: the window has to start the edit or
    // set other triggers after this call.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
}

// Sets a minimum width at which all shown columns fit beside a vertical scroll bar. Columns of 100
// and 200 with a frame of 1 and a bar of 17 give 300 + 2 + 17 + 4 = 323.
void widenToShownColumns(QTreeView* view) {
    int width = 0;
    for (int c = 0; c < view->header()->count(); ++c)
        if (!view->isColumnHidden(c))
            width += view->columnWidth(c);
    view->setMinimumWidth(width + 2 * view->frameWidth() +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 4);
}

namespace {
// Runs a step at each resize of the watched widget. It is that widget's child and is deleted with
// it, and it returns false so that the widget still gets the event.
class TlmOnResize : public QObject {
public:
    TlmOnResize(QWidget* watched, std::function<void()> step) : QObject(watched), m_step(std::move(step)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_step();
        return false;
    }

private:
    std::function<void()> m_step;
};
}  // namespace

// Each call adds a further step and none replaces an earlier one. Whatever the step captures must
// live as long as the watched widget.
void runOnResize(QWidget* watched, std::function<void()> step) { new TlmOnResize(watched, std::move(step)); }

// Call it once for a view and its model, after the columns are set: a second call would add the
// connections and the resize step again.
void setUpTypedList(QTreeView* view, TypedListModel* model) {
    setUpRowList(view, model);
    // Without this the style's own minimum could hold a narrow column wider than its set width.
    view->header()->setMinimumSectionSize(0);
    const QVector<TypedColumn>& columns = model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].twips == 0)
            view->setColumnHidden(i, true);
        else
            view->setColumnWidth(i, pxFromTwips(columns[i].twips));
    }
    // A column with the tick is wide enough for the box beside a five-digit key.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].tickable && columns[i].twips > 0)
            view->setColumnWidth(i, std::max(view->columnWidth(i),
                                             std::max(pxFromTwips(300),
                                                      view->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 36)));
    // Rows as they come (a page at a time, or all at once) widen a short text column to its
    // longest text, up to twice its set width: a kind of voucher or a name is shown whole, as far
    // as the list has room for it: a shown list gives the widening back where its columns would
    // pass its width, so that the columns after a long name or narration stay in view.
    const auto fit = [view, model](int first, int last) {
        fitTypedTextColumns(view, model, first, last);
        // Before the list is shown its viewport has no final width to measure against; the resize
        // step below does this part then.
        if (view->isVisible())
            keepWidenedColumnsInView(view, model);
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view,
                     [fit](const QModelIndex& parent, int first, int last) {
                         if (!parent.isValid())
                             fit(first, last);
                     });
    // Only new rows and resets refit the columns. setRow, edits and ticks emit dataChanged, so a
    // longer text put in that way widens nothing.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [fit, model] { fit(0, model->rowCount() - 1); });
    // Fits rows the model held before the connections were made. An empty model gives a last row
    // of -1, which fitTypedTextColumns ignores.
    fit(0, model->rowCount() - 1);
    // A list shown or given another width keeps its columns within it.
    runOnResize(view->viewport(), [view, model] { keepWidenedColumnsInView(view, model); });
}

void layTypedColumns(QTreeView* view, TypedListModel* model, const QVector<int>& twips) {
    for (int c = 0; c < std::min(int(twips.size()), model->columnCount()); ++c) {
        // The model and the view must change together: keepWidenedColumnsInView takes the model's
        // width as the floor, and an old one there would shrink columns to the wrong size. Widths
        // beyond the model's columns are ignored.
        model->setColumnTwips(c, twips.at(c));
        view->setColumnHidden(c, twips.at(c) == 0);
        if (twips.at(c) > 0)
            view->setColumnWidth(c, pxFromTwips(twips.at(c)));
    }
}

void keepWidenedColumnsInView(QTreeView* view, const TypedListModel* model) {
    const QVector<TypedColumn>& columns = model->columns();
    int room = view->viewport()->width();
    // A visible scroll bar has already been taken off the viewport's width. A hidden one is
    // allowed for, so that its appearing later does not push columns out of view.
    if (!view->verticalScrollBar()->isVisible())
        room -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // A column that stretches to the list's width (the last one where the header stretches it)
    // counts at its set width: it gives way to the others, and its spare room asks nothing back.
    QHeaderView* header = view->header();
    int last = -1;
    for (int c = 0; c < columns.size(); ++c)
        if (!view->isColumnHidden(c))
            last = c;
    int used = 0;
    for (int c = 0; c < columns.size(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        const bool stretches = c < header->count() && (header->sectionResizeMode(c) == QHeaderView::Stretch ||
                                                       (c == last && header->stretchLastSection()));
        used += stretches ? std::min(view->columnWidth(c), pxFromTwips(columns[c].twips)) : view->columnWidth(c);
    }
    // The column widened most past its set width gives back first, never below its set width.
    for (int over = used - room; over > 0;) {
        // Take two columns set at 100, now 180 and 150, with room for 230: 100 must go. The first
        // is 80 past its width and gives all 80, then the second gives 20 and ends at 130.
        int most = -1, mostPast = 0;
        for (int c = 0; c < columns.size(); ++c) {
            if (view->isColumnHidden(c) || columns[c].kind != CellKind::Text || columns[c].twips <= 0)
                continue;
            const int past = view->columnWidth(c) - pxFromTwips(columns[c].twips);
            if (past > mostPast) {
                most = c;
                mostPast = past;
            }
        }
        // No text column is wider than set any more, so the list stays wider than its room and
        // scrolls sideways.
        if (most < 0)
            return;
        const int back = std::min(over, mostPast);
        view->setColumnWidth(most, view->columnWidth(most) - back);
        over -= back;
    }
}

// Only ever widens, so batches may come in any order and the widest text seen so far decides. Tick
// columns and editable ones keep their width.
void fitTypedTextColumns(QTreeView* view, const TypedListModel* model, int first, int last) {
    if (last < first)
        return;
    // A long list is measured over its first rows of each batch only: a page is a few hundred.
    last = std::min(last, first + TypedListModel::kPageRows * 2);
    const QVector<TypedColumn>& columns = model->columns();
    const QFontMetrics metrics = view->fontMetrics();
    // The space an item's text needs on both sides: a style margin of 2 gives 2 * 3 + 4 = 10
    // pixels.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    for (int c = 0; c < columns.size(); ++c) {
        const TypedColumn& col = columns[c];
        if (col.twips <= 0 || col.kind != CellKind::Text || col.tickable || col.editable || view->isColumnHidden(c))
            continue;
        const int now = view->columnWidth(c);
        // A column set at 80 pixels may grow to 160: a text needing 140 gets 140, one needing 200
        // gets 160.
        const int cap = 2 * pxFromTwips(col.twips);
        if (now >= cap)
            continue;
        int need = 0;
        // Measuring stops once the cap is reached, as longer texts could not change the result.
        for (int r = first; r <= last && need < cap; ++r)
            need = std::max(need, metrics.horizontalAdvance(model->cellText(r, c)) + margin);
        if (need > now)
            view->setColumnWidth(c, std::min(need, cap));
    }
}

void spreadTypedColumns(QTreeView* view, const TypedListModel* model) {
    // Scaled from the widths in force, so that a column widened for its tick box keeps its share
    // and a second call on the same width changes nothing.
    const int count = int(model->columns().size());
    int used = 0;
    for (int i = 0; i < count; ++i)
        if (!view->isColumnHidden(i))
            used += view->columnWidth(i);
    // Room is kept for the vertical scroll bar that a long list is about to show, so that the
    // widened columns never call for a horizontal one.
    int width = view->viewport()->width();
    if (!view->verticalScrollBar()->isVisible())
        width -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // Columns are only spread, never squeezed, and with no shown width there is nothing to scale
    // or divide by.
    if (used <= 0 || width <= used)
        return;
    // Each width is scaled by the same ratio and rounded down, so the sum cannot pass the room:
    // 100 and 200 in 500 become 166 and 333. The product is taken in 64 bits so that it cannot
    // overflow an int.
    for (int i = 0; i < count; ++i)
        if (!view->isColumnHidden(i) && view->columnWidth(i) > 0)
            view->setColumnWidth(i, int(qint64(view->columnWidth(i)) * width / used));
}

// Gives -1 when no row is current, which row(), cell() and the cell readers accept as a place
// without data.
int currentTypedRow(const QTreeView* view) {
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

}  // namespace hv
