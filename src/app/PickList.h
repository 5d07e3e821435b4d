#pragma once
// A name box with a search list under it (the party box of the quick entry, the customer box of
// the case windows): Enter in the box means the row the list shows highlighted, as the list
// shows it, unless the typed text is itself the whole name of a listed row.
class QString;
class QTreeView;

namespace hv {

// The row that Enter in the box over list takes, made the list's current row: the listed row
// whose name (column nameColumn, as the list shows it) is the typed text (letter case aside),
// else the highlighted row. -1 when the list is not shown or highlights no row, or the typed
// text is empty.
int highlightedPick(const QString& typed, QTreeView* list, int nameColumn = 1);

}  // namespace hv
