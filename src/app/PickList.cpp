/*
 * Finds the listed row that a typed name means, in a tree view or a combo box. A whole-name match,
 * letter case aside, is tried before anything weaker, which is the highlighted row in the tree and
 * a matching beginning in the combo box.
 */
#include "app/PickList.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QString>
#include <QTreeView>

namespace hv {

int highlightedPick(const QString& typed, QTreeView* list, int nameColumn) {
    const QAbstractItemModel* rows = list ? list->model() : nullptr;
    // isVisibleTo asks only whether the list is hidden within its window, not whether the window
    // itself is on screen.
    if (!rows || typed.trimmed().isEmpty() || !list->isVisibleTo(list->window()) || rows->rowCount() == 0)
        return -1;
    int row = -1;
    for (int i = 0; i < rows->rowCount() && row < 0; ++i)
        if (rows->index(i, nameColumn).data().toString().compare(typed.trimmed(), Qt::CaseInsensitive) == 0)
            row = i;
    if (row < 0 && list->currentIndex().isValid())
        row = list->currentIndex().row();
    if (row >= 0)
        list->setCurrentIndex(rows->index(row, nameColumn));
    return row;
}

int wholeNameIndex(const QComboBox* box, const QString& typed) {
    const QString name = typed.trimmed();
    if (!box || name.isEmpty())
        return -1;
    const int current = box->currentIndex();
    // Two entries may bear the same name; testing the chosen one first keeps the choice from
    // jumping to the other.
    if (current >= 0 && box->itemText(current).trimmed().compare(name, Qt::CaseInsensitive) == 0)
        return current;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int listedNameIndex(const QComboBox* box, const QString& typed) {
    const int whole = wholeNameIndex(box, typed);
    if (whole >= 0 || !box)
        return whole;
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(name, Qt::CaseInsensitive))
            return i;
    return -1;
}

}  // namespace hv
