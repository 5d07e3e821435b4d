#include "app/WindowKeys.h"

#include "app/BoxWidths.h"
#include "app/FrontWindow.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace hv {

namespace {

// The keys every window of the program shares, seen before any window or shortcut sees them.
class ApplicationKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Tab, a click elsewhere or an access key leaving a typed date box meet its text first.
        if (typedDateExitEvent(watched, event))
            return true;
        // A click into another box while a list is open closes the list and puts the focus in
        // the box clicked.
        if (event->type() == QEvent::MouseButtonPress && clickOutsideOpenList(watched, static_cast<QMouseEvent*>(event)))
            return true;
        // A list that opens during the click that entered its box (a box that drops its list
        // down as it takes the focus) stays open once the button is let go.
        if (clickThatOpenedAList(watched, event))
            return true;
        if (event->type() == QEvent::Show && watched == m_typedInto)
            m_typedInto = nullptr;  // a list opened again starts untyped
        if (event->type() == QEvent::FocusIn && watched == m_searched)
            m_search.clear();  // a list-only combo entered again starts a new search
        selectAmountOnEntry(watched, event);
        // (the key of an Esc that closed a popup goes on as a press up the widgets it reaches,
        // and ends with its release)
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride)
            m_escapeSpent = false;
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // While a popup is open an Esc is the popup's: it is taken from the window shortcuts
        // before they see it (a combo's list would otherwise close itself and let the same key
        // close the window too) and the popup is closed.
        if (event->type() == QEvent::ShortcutOverride) {
            // (a combo's list takes Enter at this stage, so the combo's own step is met here too)
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier &&
                enterInOpenComboList(key)) {
                m_settledBy = watched;
                key->accept();
                return true;
            }
            // A window's own access keys ("Updat&e", "De&lete", "C&lose") go to its buttons
            // before the main window's menus, whose access keys share letters with them.
            if (mods == Qt::AltModifier && !QApplication::activePopupWidget() && accessKeyButton(key)) {
                key->accept();
                return true;
            }
            if (QApplication::activePopupWidget() && key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
                closeOpenPopup();
                m_escapeSpent = true;
                key->accept();
                return true;
            }
            return QObject::eventFilter(watched, event);
        }
        if (mods == Qt::AltModifier && !QApplication::activePopupWidget()) {
            if (QAbstractButton* button = accessKeyButton(key)) {
                // (a typed date box left this way completes its date first, or keeps the focus)
                if (!key->isAutoRepeat() && settleTypedDate(QApplication::focusWidget(), DateExit::Leave)) {
                    button->setFocus(Qt::ShortcutFocusReason);
                    button->click();
                }
                return true;
            }
        }
        // An Esc that no window's Esc took, because its window is not the active one (a message
        // box closed and left no window active), is that window's Esc all the same.
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && !m_escapeSpent &&
            !QApplication::activePopupWidget()) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && QApplication::activeWindow() != w->window()) {
                // (the window of the widget, not one that a dialog or popup window belongs to)
                for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
                    if (auto* keys = p->findChild<WindowKeys*>(QString(), Qt::FindDirectChildrenOnly)) {
                        w->window()->activateWindow();
                        keys->escape();
                        return true;
                    }
            }
        }
        // An Esc that reaches the frame around the window in front (the main window, its work
        // area, the window's own frame) because the focus is on none of that window's controls,
        // as right after it opens from the menu or the side bar, is that window's Esc.
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && !m_escapeSpent &&
            !QApplication::activePopupWidget()) {
            auto* w = qobject_cast<QWidget*>(watched);
            QWidget* front = frontWindow();
            QWidget* focus = QApplication::focusWidget();
            if (w && front && w != front && w->isAncestorOf(front) && focus != front &&
                !(focus && front->isAncestorOf(focus))) {
                if (auto* keys = front->findChild<WindowKeys*>(QString(), Qt::FindDirectChildrenOnly)) {
                    keys->escape();
                    return true;
                }
            }
        }
        // A date typed into a date box is completed before Enter goes on to the window's own
        // steps; a text that is no date keeps the key and the focus.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto* date = qobject_cast<DateBox*>(watched); date && date->isTyping() && !date->finishTyping())
                return true;
        }
        // Tab and Shift+Tab in the open list of a combo settle the entry as Enter does and then
        // leave the combo for the next or previous box, as from a closed combo: the list never
        // keeps the focus until Esc.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier)) && enterInOpenComboList(key))
            return true;
        // Typing while the list of a combo that takes typed text is open goes into its text, as
        // in a closed combo, and the list follows with the first item that begins with it.
        if (typeIntoOpenComboList(key))
            return true;
        // In a combo that only picks from its list, typing selects the first item that begins
        // with all that was typed since the focus came, blanks included (the first blank opens
        // the list only when nothing was typed yet).
        if (searchListOnlyCombo(watched, key))
            return true;
        // Enter in the open list of a combo settles the entry and goes on to the combo as if
        // the list had not been open, so one Enter picks and moves on; the key
        // itself then still arrives at the closed list and ends there.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_settledBy && watched == m_settledBy) {
                m_settledBy = nullptr;
                return true;
            }
            m_settledBy = nullptr;
            if (mods == Qt::NoModifier && enterInOpenComboList(key))
                return true;
        }
        // Enter on a focused push button presses it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            if (auto* button = qobject_cast<QPushButton*>(watched)) {
                if (!key->isAutoRepeat() && button->isEnabled())
                    button->click();
                return true;
            }
        }
        // Tab and Shift+Tab leave a date box for the next or previous box of the window.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            auto* date = qobject_cast<QDateTimeEdit*>(watched);
            if (date && date->parentWidget() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
                QKeyEvent move(QEvent::KeyPress, key->key(), key->modifiers());
                QApplication::sendEvent(date->parentWidget(), &move);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // An amount box entered selects its whole text, so that what is typed replaces it ("0" and
    // 1000 typed make 1000, not 01000): entered by a key or a step of its window at once, entered
    // by a click once the button is let go, unless the press dragged a selection of its own. A
    // box the focus comes back to (from a message or a list over the window) is left as it was.
    void selectAmountOnEntry(QObject* watched, const QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::FocusIn)
            return;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::MouseButtonRelease) {
            // (the release reaches the window's handle before the widget under the pointer)
            if (!qobject_cast<QWidget*>(watched))
                return;
            if (box && box == m_clickedInto && !box->hasSelectedText())
                box->selectAll();
            m_clickedInto = nullptr;
            return;
        }
        if (!box || box->isReadOnly() || boxValue(box) != BoxValue::Amount)
            return;
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason)
            m_clickedInto = box;
        else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            box->selectAll();
    }

    bool m_escapeSpent = false;     // the Esc at hand closed a popup
    QPointer<QLineEdit> m_clickedInto;  // an amount box the press at hand gave the focus
    QPointer<QWidget> m_openedInClick;  // a combo's list opened while a mouse button was down
    QPointer<QComboBox> m_openedFor;    // that list's combo
    QElapsedTimer m_openedAt;           // since it opened
    QPointer<QObject> m_settledBy;  // the list whose Enter was already handled
    QPointer<QWidget> m_typedInto;  // the open list typed into since it opened
    QPointer<QComboBox> m_searched;  // the list-only combo searched by typing
    QString m_search;                // what was typed into it

    bool searchListOnlyCombo(QObject* watched, const QKeyEvent* key) {
        QComboBox* combo = comboOfOpenList(false);
        const bool open = combo != nullptr;
        if (!combo && !QApplication::activePopupWidget())
            combo = qobject_cast<QComboBox*>(watched);
        if (!combo || combo->isEditable() || (!open && watched != combo))
            return false;
        if (combo != m_searched) {
            m_searched = combo;
            m_search.clear();
        }
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const QString text = key->text();
        const bool printable = mods == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint();
        QString wanted;
        if (key->key() == Qt::Key_Backspace && mods == Qt::NoModifier && !m_search.isEmpty()) {
            wanted = m_search.chopped(1);
        } else if (!printable || (text == QLatin1String(" ") && m_search.isEmpty())) {
            m_search.clear();
            return false;
        } else {
            wanted = m_search + text;
        }
        int row = wanted.isEmpty() ? -1 : combo->findText(wanted, Qt::MatchStartsWith);
        if (row < 0 && printable && !m_search.isEmpty() && text != QLatin1String(" ")) {
            wanted = text;  // nothing begins so: a new search from this key
            row = combo->findText(wanted, Qt::MatchStartsWith);
        }
        if (row < 0)
            return true;  // no item begins so: the typed key is dropped, the choice stays
        m_search = wanted;
        if (open) {
            if (combo->view())
                combo->view()->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
        } else if (row != combo->currentIndex()) {
            combo->setCurrentIndex(row);
            emit combo->activated(row);
            emit combo->textActivated(combo->itemText(row));
        }
        return true;
    }

    // A press outside the open popup (a combo's list, a completer's list, a calendar): the popup
    // is closed and the focus goes to the widget under the pointer, as a click there gives it
    // when no list is open. The press reaches the popup when the popup holds the pointer (a
    // desktop's grab): it is spent there and true comes back. A press sent to the widget itself
    // goes on to it. A press on the list's own combo, and every press while a menu is open, is
    // left to the list or the menu.
    static bool clickOutsideOpenList(QObject* watched, const QMouseEvent* press) {
        QWidget* popup = QApplication::activePopupWidget();
        auto* w = qobject_cast<QWidget*>(watched);
        if (!popup || !w || qobject_cast<QMenu*>(popup))
            return false;
        const QPoint global = press->globalPosition().toPoint();
        const bool toPopup = w == popup || popup->isAncestorOf(w);
        if (toPopup && popup->rect().contains(popup->mapFromGlobal(global)))
            return false;  // inside the list: the list's own
        QWidget* target = toPopup ? QApplication::widgetAt(global) : w;
        if (!target || target == popup || popup->isAncestorOf(target) || target->window()->isHidden())
            return false;
        if (QComboBox* combo = comboOfList(popup); combo && (target == combo || combo->isAncestorOf(target)))
            return false;  // the combo closes (or keeps) its own list
        closeOpenPopup();
        QWidget* box = target;
        while (box && !(box->focusPolicy() & Qt::ClickFocus) && !box->isWindow())
            box = box->parentWidget();
        if (box && box->isEnabled() && (box->focusPolicy() & Qt::ClickFocus)) {
            // (the window the list came from is made the active one again where the platform
            // leaves none active once the list has closed)
            if (QApplication::activeWindow() != box->window())
                box->window()->activateWindow();
            box->setFocus(Qt::MouseFocusReason);
        }
        return toPopup;
    }

    // The shown, enabled button of the focused window whose access key the key is, or nullptr.
    // The focused window is the child window of the main window that holds the focus (the
    // top-level window without a main window).
    static QAbstractButton* accessKeyButton(const QKeyEvent* key) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || key->key() < Qt::Key_0 || key->key() > Qt::Key_Z)
            return nullptr;
        QWidget* window = nullptr;
        const WindowHost* host = WindowHost::instance();
        for (QWidget* w = focus; w && !window; w = w->parentWidget()) {
            if (host ? (!w->objectName().isEmpty() && host->findChildWindow(w->objectName()) == w) : w->isWindow())
                window = w;
        }
        if (!window)
            return nullptr;
        const QKeySequence wanted(Qt::ALT | key->key());
        QList<QAbstractButton*> matches;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->window() == focus->window() &&
                QKeySequence::mnemonic(b->text()) == wanted)
                matches.append(b);
        // Two buttons with one access key (a panel's "&Print" over the window's): the one
        // nearest the focus, in the same panel before the rest of the window.
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            for (QAbstractButton* b : matches)
                if (b == w || w->isAncestorOf(b))
                    return b;
            if (w == window)
                break;
        }
        return matches.isEmpty() ? nullptr : matches.first();
    }

    // The combo a popup list belongs to (the nearest combo above it), or nullptr.
    static QComboBox* comboOfList(const QWidget* popup) {
        for (QWidget* p = popup ? popup->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto* combo = qobject_cast<QComboBox*>(p))
                return combo;
        return nullptr;
    }

    // The list a combo drops down as it takes the focus from a click opens while that click's
    // press is still on its way to the combo, which would close the list again at once, and
    // the release would close it too: both are kept from it. Returns true for an event taken.
    bool clickThatOpenedAList(QObject* watched, QEvent* event) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show) {
            // (the focus a press gives is given before the press itself reaches anyone)
            auto* shown = qobject_cast<QWidget*>(watched);
            if (shown && shown->windowType() == Qt::Popup && QApplication::mouseButtons() != Qt::NoButton)
                if (QComboBox* combo = comboOfList(shown)) {
                    m_openedInClick = shown;
                    m_openedFor = combo;
                    m_openedAt.start();
                }
            return false;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        QPointer<QWidget> popup = m_openedInClick;
        QPointer<QComboBox> combo = m_openedFor;
        if (!popup || !combo)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!popup->isVisible() || !w) {
            m_openedInClick = nullptr;
            return false;
        }
        // (a list may be laid over its own combo: where the click stands says nothing here)
        if (type == QEvent::MouseButtonPress)
            return w == combo || (combo->isAncestorOf(w) && !(w == popup || popup->isAncestorOf(w)));
        m_openedInClick = nullptr;
        // (a button held down longer is a press dragged onto an item: its release picks it)
        if (m_openedAt.elapsed() > QApplication::doubleClickInterval())
            return false;
        return w == popup || popup->isAncestorOf(w) || w == combo || combo->isAncestorOf(w);
    }

    // The combo whose list is the open popup, or nullptr; with typedOnly, only a combo that
    // takes typed text.
    static QComboBox* comboOfOpenList(bool typedOnly = true) {
        QComboBox* combo = comboOfList(QApplication::activePopupWidget());
        if (!combo || (typedOnly && !(combo->isEditable() && combo->lineEdit())))
            return nullptr;
        return combo;
    }

    bool typeIntoOpenComboList(const QKeyEvent* key) {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (mods != Qt::NoModifier || !(editing || printable))
            return false;
        QComboBox* combo = comboOfOpenList();
        if (!combo)
            return false;
        QLineEdit* edit = combo->lineEdit();
        // The first key after the list opened replaces the entry shown, as typing over a
        // selected text does.
        if (m_typedInto != QApplication::activePopupWidget()) {
            m_typedInto = QApplication::activePopupWidget();
            edit->selectAll();
        }
        if (edit->hasSelectedText())
            edit->del();
        if (printable)
            edit->insert(key->text());
        else if (key->key() == Qt::Key_Backspace && !edit->text().isEmpty())
            edit->backspace();
        const int row = edit->text().isEmpty() ? -1 : combo->findText(edit->text(), Qt::MatchStartsWith);
        if (combo->view())
            combo->view()->setCurrentIndex(row >= 0 ? combo->model()->index(row, combo->modelColumn())
                                                    : QModelIndex());
        return true;
    }

    // The entry a combo keeps when Enter closes its list: the highlighted item when nothing
    // was typed into it since the list opened (a pick-only combo, arrow keys, or a search by
    // letters in the list), or when the typed text begins it (letter
    // case aside); otherwise the text as typed, so a name that matches no item is never
    // swapped for whichever item happened to be highlighted.
    bool enterInOpenComboList(const QKeyEvent* key) {
        QComboBox* combo = comboOfOpenList(false);
        if (!combo)
            return false;
        QWidget* popup = QApplication::activePopupWidget();
        const bool typed = combo->isEditable() && m_typedInto == popup;
        m_typedInto = nullptr;
        const QString text = combo->currentText();
        const QModelIndex highlighted = combo->view() ? combo->view()->currentIndex() : QModelIndex();
        const QString item = highlighted.isValid() ? highlighted.data().toString() : QString();
        combo->hidePopup();
        if (popup->isVisible())
            popup->hide();
        if (highlighted.isValid() && (!typed || item.startsWith(text, Qt::CaseInsensitive)))
            combo->setCurrentIndex(highlighted.row());
        else
            combo->setEditText(text);
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(combo, &again);
        return true;
    }
};

// Runs an action when the watched widget is clicked.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

}  // namespace

void installApplicationKeys() {
    static QPointer<ApplicationKeys> filter;
    if (filter || !qApp)
        return;
    filter = new ApplicationKeys(qApp);
    qApp->installEventFilter(filter);
}

bool closeOpenPopup() {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    // A combo's list is closed through its combo, which then shows the entry as before.
    for (QWidget* w = popup->parentWidget(); w; w = w->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->hidePopup();
            if (popup->isVisible())
                popup->hide();
            return true;
        }
    }
    popup->close();
    return true;
}

WindowKeys::WindowKeys(QWidget* window, std::function<void()> onEscape)
    : QObject(window), m_window(window), m_onEscape(std::move(onEscape)) {}

WindowKeys* WindowKeys::install(QWidget* window, std::function<void()> onEscape) {
    installApplicationKeys();
    auto* keys = new WindowKeys(window, std::move(onEscape));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, keys, &WindowKeys::escape);
    return keys;
}

void WindowKeys::escape() {
    if (closeOpenPopup())
        return;
    if (m_onEscape)
        m_onEscape();
    else
        m_window->close();
}

void whenClicked(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
}

}  // namespace hv
