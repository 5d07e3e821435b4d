#include "app/WindowKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QAbstractItemView>
#include <QKeyEvent>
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
            if (QApplication::activePopupWidget() && key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
                closeOpenPopup();
                key->accept();
                return true;
            }
            return QObject::eventFilter(watched, event);
        }
        // Enter in the open list of a typed-into combo settles the entry and goes on to the
        // combo as if the list had not been open, so one Enter picks and moves on; the key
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
    QPointer<QObject> m_settledBy;  // the list whose Enter was already handled

    // The entry a combo keeps when Enter closes its list: the highlighted item when the typed
    // text is empty or begins it (letter case aside), else the text as typed, so a name that
    // matches no item is never swapped for whichever item happened to be highlighted.
    static bool enterInOpenComboList(const QKeyEvent* key) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        QComboBox* combo = nullptr;
        for (QWidget* w = popup->parentWidget(); w && !combo; w = w->parentWidget())
            combo = qobject_cast<QComboBox*>(w);
        if (!combo || !combo->isEditable())
            return false;
        const QString typed = combo->currentText();
        const QModelIndex highlighted = combo->view() ? combo->view()->currentIndex() : QModelIndex();
        const QString item = highlighted.isValid() ? highlighted.data().toString() : QString();
        combo->hidePopup();
        if (popup->isVisible())
            popup->hide();
        if (highlighted.isValid() && item.startsWith(typed, Qt::CaseInsensitive))
            combo->setCurrentIndex(highlighted.row());
        else
            combo->setEditText(typed);
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(combo, &again);
        return true;
    }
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

}  // namespace hv
