#include "app/WindowKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace hv {

namespace {

// While a popup is open an Esc is the popup's: it is taken from the window shortcuts before they
// see it (a combo's list would otherwise close itself and let the same key close the window too)
// and the popup is closed.
class PopupEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                closeOpenPopup();
                key->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void installPopupEscapeFilter() {
    static QPointer<PopupEscapeFilter> filter;
    if (filter || !qApp)
        return;
    filter = new PopupEscapeFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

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
    installPopupEscapeFilter();
    auto* keys = new WindowKeys(window, std::move(onEscape));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, keys, &WindowKeys::escape);
    for (QPushButton* b : window->findChildren<QPushButton*>())
        keys->addButton(b);
    return keys;
}

void WindowKeys::addButton(QPushButton* button) { button->installEventFilter(this); }

void WindowKeys::escape() {
    if (closeOpenPopup())
        return;
    if (m_onEscape)
        m_onEscape();
    else
        m_window->close();
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button && !key->isAutoRepeat() && button->isEnabled())
                button->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace hv
