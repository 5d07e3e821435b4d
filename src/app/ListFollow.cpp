/*
 * Runs a stored fill again when a change touches what its lists show, and restores the user's
 * place around it. filled stores the fill, its reach and its places; noticed tests a notice
 * against them and either reads again at once or sets m_stale, which the window's next Show event
 * picks up. readAgain takes a snapshot of the places with keepPlace, runs the fill, then hands the
 * snapshots to putPlaceBack. Where there is a key column, rows are matched across the fill by
 * RowEntry and not by row number.
 */
#include "app/ListFollow.h"

#include "app/TypedListModel.h"
#include "platform/Msg.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHash>
#include <QPair>
#include <QScrollBar>
#include <QWidget>

namespace hv {

// A 0 from cellInteger is taken to mean that the cell gives no integer, so its text is parsed
// instead: " 42 " gives 42. Text that is no number gives 0, which is what toLongLong returns on
// failure.
qint64 listedKeyAt(const TypedListModel& model, int row, int column) {
    const qint64 key = model.cellInteger(row, column);
    return key != 0 ? key : model.cellText(row, column).trimmed().toLongLong();
}

namespace {

// A row by its entry: its voucher key and which of that key's rows it is (without a key column,
// its number).
using RowEntry = QPair<qint64, int>;

// Numbers the rows of one key in the order they stand: keys 7, 7, 9 give (7,0), (7,1), (9,0). Each
// entry is therefore unique within the list and can serve as the hash key of a row's tick.
QVector<RowEntry> rowEntries(const TypedListModel& model, int keyColumn) {
    QVector<RowEntry> out;
    out.reserve(model.rowCount());
    QHash<qint64, int> seen;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (keyColumn < 0) {
            out << RowEntry{r, 0};
            continue;
        }
        const qint64 key = listedKeyAt(model, r, keyColumn);
        out << RowEntry{key, seen[key]++};
    }
    return out;
}

bool hasTicks(const TypedListModel& model) {
    for (const TypedColumn& c : model.columns())
        if (c.tickable)
            return true;
    return false;
}

// What a list showed before it was read again, to put back after.
struct KeptPlace {
    // Turns null if the view is destroyed while the fill runs; putPlaceBack tests for that.
    QPointer<QAbstractItemView> view;
    // After the fill this is compared with the view's present model before it is used, so a model
    // the fill replaced is not touched through it.
    TypedListModel* model = nullptr;
    int keyColumn = -1;
    int rows = 0;
    int currentRow = -1;
    int currentColumn = 0;
    RowEntry current;
    int vertical = 0;
    int horizontal = 0;
    QHash<RowEntry, bool> ticks;
};

KeptPlace keepPlace(const ListFollow::Place& p) {
    KeptPlace k;
    k.view = p.view;
    if (!p.view)
        return k;
    k.model = qobject_cast<TypedListModel*>(p.view->model());
    k.keyColumn = k.model ? p.keyColumn : -1;
    const QModelIndex current = p.view->currentIndex();
    k.currentRow = current.isValid() ? current.row() : -1;
    k.currentColumn = current.isValid() ? current.column() : 0;
    k.vertical = p.view->verticalScrollBar()->value();
    k.horizontal = p.view->horizontalScrollBar()->value();
    // Another kind of model gives no keys and no ticks here, so its current row is known by number
    // alone.
    if (!k.model) {
        k.rows = p.view->model() ? p.view->model()->rowCount() : 0;
        k.current = RowEntry{k.currentRow, 0};
        return k;
    }
    k.rows = k.model->rowCount();
    const QVector<RowEntry> entries = rowEntries(*k.model, k.keyColumn);
    if (k.currentRow >= 0 && k.currentRow < entries.size())
        k.current = entries.at(k.currentRow);
    // Unticked rows are kept as well as ticked ones, so a row that the fill ticks by itself goes
    // back to unticked if it stood so before.
    if (hasTicks(*k.model))
        for (int r = 0; r < entries.size(); ++r)
            k.ticks.insert(entries.at(r), k.model->isTicked(r));
    return k;
}

void putPlaceBack(const KeptPlace& k) {
    QAbstractItemView* view = k.view;
    if (!view || !view->model())
        return;
    QAbstractItemModel* model = view->model();
    // After the fill a paged list may hold fewer rows than before, and the old current row, ticks
    // and scroll position may lie beyond them. canFetchMore ends the loop when the list has become
    // shorter for good.
    if (k.model && k.model == model)
        while (k.model->rowCount() < k.rows && k.model->canFetchMore())
            k.model->fetchMore();
    // Counted after the paging above, because a lost current row is held within this count: row 9
    // in a list that now has 6 rows becomes row 5.
    const int n = model->rowCount();
    int found = -1;
    if (k.model && k.model == model) {
        const QVector<RowEntry> entries = rowEntries(*k.model, k.keyColumn);
        // setTicked is called only where the state differs. Entries that are new since the
        // snapshot have no stored tick and keep what the fill gave them.
        if (!k.ticks.isEmpty())
            for (int r = 0; r < entries.size(); ++r)
                if (const auto t = k.ticks.constFind(entries.at(r)); t != k.ticks.constEnd() && *t != k.model->isTicked(r))
                    k.model->setTicked(r, *t);
        // An exact entry wins over the first row of the same key: if (7,2) was current and key 7
        // now has two rows, (7,0) is taken.
        if (k.currentRow >= 0) {
            int first = -1;
            for (int r = 0; r < entries.size() && found < 0; ++r) {
                if (entries.at(r).first != k.current.first)
                    continue;
                if (first < 0)
                    first = r;
                if (entries.at(r) == k.current)
                    found = r;
            }
            if (found < 0)
                found = first;
        }
    }
    // A removed entry gives its place to the row now standing there.
    if (k.currentRow >= 0 && found < 0 && n > 0)
        found = qMin(k.currentRow, n - 1);
    if (found >= 0) {
        // Put back without opening an editor the list opens as its current cell moves.
        const QAbstractItemView::EditTriggers triggers = view->editTriggers();
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The column is held within the new width as well: column 5 in a list now 4 columns wide
        // becomes column 3.
        view->setCurrentIndex(model->index(found, qMin(k.currentColumn, qMax(0, model->columnCount() - 1))));
        view->setEditTriggers(triggers);
    }
    view->doItemsLayout();  // the scroll range of the new rows, before the old position is set
    // Moving the current cell can scroll the view, so the old offsets are set last. The scroll
    // bars hold a value beyond their new range at its end.
    view->verticalScrollBar()->setValue(k.vertical);
    view->horizontalScrollBar()->setValue(k.horizontal);
}

}  // namespace

ListFollow::ListFollow(QWidget* window) : QObject(window), m_window(window) {
    connect(&DataEvents::instance(), &DataEvents::vouchersChanged, this, &ListFollow::noticed);
    window->installEventFilter(this);
}

// Only direct children are searched, so a follow that belongs to a nested widget is not taken for
// this one's. The new object is owned by shownBy through its parent.
ListFollow* ListFollow::of(QWidget* shownBy) {
    if (auto* f = shownBy->findChild<ListFollow*>(QString(), Qt::FindDirectChildrenOnly))
        return f;
    return new ListFollow(shownBy);
}

void ListFollow::filled(const DataEvents::Reach& reach, std::function<void()> again, QVector<Place> places) {
    m_reach = reach;
    m_again = std::move(again);
    m_places = std::move(places);
    m_stale = false;
}

// Without m_again both noticed and readAgain return at once, so the old m_reach may stay.
void ListFollow::stop() {
    m_again = nullptr;
    m_places.clear();
    m_stale = false;
}

// Collects the keys of the rows loaded so far. A place without a living view, a key column or a
// TypedListModel adds nothing.
QSet<qint64> ListFollow::listedKeys() const {
    QSet<qint64> out;
    for (const Place& p : m_places) {
        const auto* model = p.view && p.keyColumn >= 0 ? qobject_cast<const TypedListModel*>(p.view->model()) : nullptr;
        if (!model)
            continue;
        for (int r = 0; r < model->rowCount(); ++r)
            out.insert(listedKeyAt(*model, r, p.keyColumn));
    }
    return out;
}

// The tests run in this order so that listedKeys walks the rows only when a fill is kept and no
// read is already waiting.
void ListFollow::noticed(const QVector<DataEvents::ChangedVoucher>& changed) {
    if (!m_again || m_stale || !DataEvents::touches(changed, m_reach, listedKeys()))
        return;
    if (m_window && m_window->isVisible())
        readAgain();
    else
        m_stale = true;
}

void ListFollow::readAgain() {
    if (!m_again)
        return;
    m_stale = false;
    // The snapshots are held locally because the fill calls filled, which replaces m_places.
    QVector<KeptPlace> kept;
    for (const Place& p : std::as_const(m_places))
        kept << keepPlace(p);
    // Copied first: the fill tells of itself again (filled), which replaces the one kept.
    const std::function<void()> again = m_again;
    // A std::exception is reported here and does not travel on into Qt's event delivery; the
    // places then stay as the fill left them.
    try {
        again();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    for (const KeptPlace& k : std::as_const(kept))
        putPlaceBack(k);
}

// The filter runs before the window handles the event itself, and the event is passed on, so the
// window still gets its Show.
bool ListFollow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Show && m_stale)
        readAgain();
    return QObject::eventFilter(watched, event);
}

}  // namespace hv
