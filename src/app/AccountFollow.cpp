/*
 * Carries account renames and list changes into a window that is already open. Notices from
 * DataEvents are gathered per window and handled together from a zero timer: name boxes are
 * corrected first, then the window's reload callback runs, then the entry is marked clean if it
 * was clean before. A reload can take heldAccount before refilling a combo box and pass it to
 * keepHeldAccount afterwards, and mend its grid rows with showRenamedAccounts.
 */
#include "app/AccountFollow.h"

#include "app/DataEvents.h"
#include "app/EntryGuard.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>

namespace hv {

std::optional<QString> renamedName(const QVector<AccountRename>& renames, const QString& name) {
    QString held = name.trimmed();
    if (held.isEmpty())
        return std::nullopt;
    // In the order they were saved: A renamed B, then B renamed C, shows C.
    bool renamed = false;
    for (const AccountRename& r : renames)
        if (held.compare(r.from.trimmed(), Qt::CaseInsensitive) == 0) {
            held = r.to;
            renamed = true;
        }
    return renamed ? std::optional<QString>(held) : std::nullopt;
}

void showRenamedAccount(QWidget* box, const QVector<AccountRename>& renames) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        const QSignalBlocker quiet(combo);
        for (int i = 0; i < combo->count(); ++i)
            if (const std::optional<QString> to = renamedName(renames, combo->itemText(i)))
                combo->setItemText(i, *to);
        if (QLineEdit* edit = combo->lineEdit()) {
            // The combo's blocker does not cover its line edit, a separate object with signals of
            // its own.
            const QSignalBlocker quietEdit(edit);
            if (const std::optional<QString> to = renamedName(renames, edit->text()))
                edit->setText(*to);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        const QSignalBlocker quiet(edit);
        if (const std::optional<QString> to = renamedName(renames, edit->text()))
            edit->setText(*to);
    }
}

HeldAccount heldAccount(const QComboBox* box) {
    HeldAccount held;
    if (!box)
        return held;
    held.shown = box->currentText();
    const int at = box->currentIndex();
    // An editable box can keep its old index while other text is typed. With "Cash" chosen and
    // "Cas" typed, the key stays invalid, so the typed text is not taken for that account.
    if (at >= 0 && box->itemText(at) == held.shown)
        held.key = box->itemData(at);
    return held;
}

void keepHeldAccount(QComboBox* box, const HeldAccount& held) {
    if (!box)
        return;
    // The key is tried first because it still finds the account when its name in the list has
    // changed.
    int at = held.key.isValid() ? box->findData(held.key) : -1;
    if (at < 0)
        at = box->findText(held.shown, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at < 0 && !box->isEditable())
        return;
    if (at == box->currentIndex() && box->currentText() == box->itemText(at))
        return;
    const QSignalBlocker quiet(box);
    // Index -1 clears the edit text, so the typed text has to be written after it.
    box->setCurrentIndex(at);
    if (at < 0)
        box->setEditText(held.shown);
}

namespace {
// What one window has heard since it last followed.
struct AfHeard {
    QVector<AccountRename> renames;
    bool queued = false;
};
}  // namespace

void showRenamedAccounts(TypedListModel* rows, int idColumn, int nameColumn, const QVector<AccountRename>& renames) {
    if (!rows || renames.isEmpty())
        return;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const qint64 id = rows->cellInteger(r, idColumn);
        QString name;
        // Rows match by key, so renames need no chaining: A to B, then B to C, leaves C. Key 0
        // matches nothing.
        for (const AccountRename& rename : renames)
            if (rename.id == id && id != 0)
                name = rename.to;  // the last rename of the account counts
        if (name.isEmpty() || rows->cellText(r, nameColumn) == name)
            continue;
        TypedRow row = rows->row(r);
        if (nameColumn < row.cells.size())
            row.cells[nameColumn] = name;
        rows->setRow(r, row);
    }
}

void followAccountSaves(QWidget* window, const QList<QWidget*>& nameBoxes,
                        std::function<void(const QVector<AccountRename>&)> reload, std::function<void()> markClean) {
    auto heard = std::make_shared<AfHeard>();
    QList<QPointer<QWidget>> boxes;
    for (QWidget* b : nameBoxes)
        boxes << QPointer<QWidget>(b);
    const auto later = [window, heard, boxes, reload = std::move(reload), markClean = std::move(markClean)] {
        if (heard->queued)
            return;
        heard->queued = true;
        // The window is the timer's context, so the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, window, [window, heard, boxes, reload, markClean] {
            // The list is emptied and the flag cleared before any work, so a notice arriving
            // during the reload queues another pass and is not lost.
            const QVector<AccountRename> renames = std::exchange(heard->renames, {});
            heard->queued = false;
            EntryGuard* guard = EntryGuard::of(window);
            // This must be read before the boxes and lists change, since those changes can
            // themselves look like an unsaved entry. A true value also guarantees that guard is
            // not null further down.
            const bool clean = markClean && guard && !guard->holdsEntry();
            for (const QPointer<QWidget>& b : boxes)
                if (b)
                    showRenamedAccount(b, renames);
            // The boxes already show the new names here, so a reload that finds an entry by its
            // text looks for the current name.
            if (reload)
                reload(renames);
            if (clean && guard->holdsEntry())
                markClean();
        });
    };
    QObject::connect(&DataEvents::instance(), &DataEvents::accountRenamed, window,
                     [heard, later](qint64 id, const QString& from, const QString& to) {
                         // Stored even when a pass is already queued, so that pass picks it up
                         // too.
                         heard->renames << AccountRename{id, from, to};
                         later();
                     });
    QObject::connect(&DataEvents::instance(), &DataEvents::accountChanged, window, later);
    QObject::connect(&DataEvents::instance(), &DataEvents::accountsChanged, window, later);
}

}  // namespace hv
