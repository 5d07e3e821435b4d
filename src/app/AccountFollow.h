#pragma once
// An open window that lists accounts follows the account saves of other windows: a rename, a new
// account, one moved to another group or deleted. It reads its lists again, keeps what the user
// typed, and a box or line that shows a renamed account's former name shows its new one, the same
// account still picked by its key.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QComboBox;
class QWidget;

namespace hv {
class TypedListModel;
}

namespace hv {

// One account renamed: its key, the name it carried and the one it carries now.
struct AccountRename {
    qint64 id = 0;
    QString from;
    QString to;
};

// The name an account named `name` (letter case and blanks around it aside) carries after renames,
// in the order they were saved; nullopt when none of them renamed it.
std::optional<QString> renamedName(const QVector<AccountRename>& renames, const QString& name);

// Follows the notices of accounts saved, renamed or deleted, as long as window lives, once after
// each turn of them (the notices of one save are followed once):
// - each of nameBoxes (a combo box: its entries and its edit text; or a line edit) that shows a
//   renamed account's former name (letter case and blanks around it aside) shows its new one,
//   without its change signals (the account the window holds for it stays the same);
// - then reload(renames) reads the window's lists again, keeping what each box shows, and mends
//   whatever else of the window holds names (a grid of lines, by their keys);
// - a window whose entry guard (EntryGuard) held no unsaved entry before holds none after:
//   markClean counts the names now shown as the entry as saved.
void followAccountSaves(QWidget* window, const QList<QWidget*>& nameBoxes,
                        std::function<void(const QVector<AccountRename>&)> reload,
                        std::function<void()> markClean = {});

// The rows of a list of lines whose key column (idColumn) holds a renamed account show its new name
// in nameColumn.
void showRenamedAccounts(TypedListModel* rows, int idColumn, int nameColumn, const QVector<AccountRename>& renames);

// Shows the new name in box (a combo box or a line edit) where it shows a former one of renames.
void showRenamedAccount(QWidget* box, const QVector<AccountRename>& renames);

// What an account box holds, taken before its list is read again: the text it shows and, when
// that is the name of the entry chosen, the key the entry carries (its item data).
struct HeldAccount {
    QVariant key;
    QString shown;
};
HeldAccount heldAccount(const QComboBox* box);
// Puts back what box held after its list was read again, without its change signals: the entry
// carrying the same key (under its name as now listed), else the entry of the same text, else (an
// editable box) the text as typed with no entry chosen; a box that cannot show it keeps what its
// list chose.
void keepHeldAccount(QComboBox* box, const HeldAccount& held);

}  // namespace hv
