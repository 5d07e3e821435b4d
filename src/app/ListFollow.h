#pragma once
// A window's list follows the saves made elsewhere. Each fill tells the window's follow how it was
// asked (filled: the fill with its values as they stood, not as the boxes stand later, and the reach
// of what it lists); when the posting writer's notice after a commit touches the list
// (DataEvents::touches: a voucher of its kinds, one with a line on its accounts, or one it lists;
// a change of the lines' group copies alone only where the list shows groups), the follow runs
// that fill again, once for the notice. A window that is hidden reads again when it is shown next,
// once whatever came meanwhile; a list not filled yet is never read.
//
// The fill reads nothing from the window's boxes, so what the user typed into them since stays as
// typed and asks nothing. Each list the fill names (a Place) keeps its current row on its entry
// (the same row of the rows of its voucher key, the first of them when it has fewer now; without a
// key column the row of the same number; where a removed entry stood, the row now standing there),
// its scroll, and the ticks of the entries it still lists; a list read in pages is read on as far as
// it stood before.
//
// Use (in the window's fill, once the list stands):
//   m_follow->filled({.accounts = {accountId}}, [this, asked] { fill(asked); }, {{lv1, LgVoucherId}});
// and where a fill empties the list (the account named no longer exists): m_follow->stop().
#include "app/DataEvents.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace hv {

class TypedListModel;

class ListFollow : public QObject {
    Q_OBJECT
public:
    // A list whose place a read again keeps: the view, and the column of its model (a
    // TypedListModel) that holds each row's voucher key (-1: none; rows are then known by number).
    struct Place {
        QAbstractItemView* view = nullptr;
        int keyColumn = -1;
    };

    // The follow of window's lists; it lives as long as window.
    explicit ListFollow(QWidget* window);
    // The follow of shownBy (made the first time it is asked for): a window's part that shows one
    // list of several (a view of a window's stack of views) reads again when that part is shown.
    static ListFollow* of(QWidget* shownBy);

    // The list has just been filled by `again` as asked; from now on a notice that touches reach
    // (or a voucher a place's key column holds) runs `again`, which tells of its fill in turn.
    void filled(const DataEvents::Reach& reach, std::function<void()> again, QVector<Place> places = {});
    // Nothing is followed until the next fill (the fill emptied the list).
    void stop();
    bool following() const { return bool(m_again); }
    // Runs the last fill again now, keeping the places; nothing when nothing is followed.
    void readAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noticed(const QVector<DataEvents::ChangedVoucher>& changed);
    QSet<qint64> listedKeys() const;

    QPointer<QWidget> m_window;
    DataEvents::Reach m_reach;
    std::function<void()> m_again;
    QVector<Place> m_places;
    bool m_stale = false;  // touched while hidden: read again when shown
};

// The voucher key of a row's cell: an integer cell, or the number its text gives.
qint64 listedKeyAt(const TypedListModel& model, int row, int column);

}  // namespace hv
