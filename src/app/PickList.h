#pragma once
// A name box with a search list under it (the party box of the quick entry, the customer box of
// the case windows): Enter in the box means the row the list shows highlighted, as the list
// shows it, unless the typed text is itself the whole name of a listed row. And a combo box
// whose list holds the names that may be chosen (the account boxes of the bank entry): a typed
// name means the listed entry it names.
class QComboBox;
class QString;
class QTreeView;

namespace hv {

// The row that Enter in the box over list takes, made the list's current row: the listed row
// whose name (column nameColumn, as the list shows it) is the typed text (letter case aside),
// else the highlighted row. -1 when the list is not shown or highlights no row, or the typed
// text is empty.
int highlightedPick(const QString& typed, QTreeView* list, int nameColumn = 1);

// The entry of box's list whose whole text is the typed text (letter case and blanks around it
// aside; the entry already chosen first, then the first listed); -1 when none is, or the typed
// text is empty.
int wholeNameIndex(const QComboBox* box, const QString& typed);

// The entry of box's list that a typed name means: the entry wholeNameIndex finds, else the first
// listed entry whose text begins with it, as the list's own search finds it. -1 when the typed
// text is empty or no entry is named so or begins so.
int listedNameIndex(const QComboBox* box, const QString& typed);

}  // namespace hv
