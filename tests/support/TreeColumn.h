#pragma once
// The texts of one column of a list view, row by row, as the window shows them.
#include <QAbstractItemModel>
#include <QStringList>
#include <QTreeView>

namespace hv::test {

inline QStringList treeColumn(const QTreeView* list, int col) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, col).data().toString();
    return out;
}

}  // namespace hv::test
