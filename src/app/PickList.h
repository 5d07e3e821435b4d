#pragma once
// A name box with a search list under it (the party box of the quick entry, the customer box of
// the case windows): Enter in the box means the row the list shows highlighted, as the list
// shows it, unless the typed text is itself the whole name of a listed row.
class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace hv {

// The row that Enter in the box over list takes, made the list's current row: the listed row
// whose name (column nameColumn) is the typed text (letter case aside), else the highlighted
// row. nullptr when the list is not shown or highlights no row, or the typed text is empty.
QTreeWidgetItem* highlightedPick(const QString& typed, QTreeWidget* list, int nameColumn = 1);

}  // namespace hv
