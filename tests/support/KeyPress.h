#pragma once
// Keys pressed as a user presses them: into the open popup when there is one, else into the
// focused control; and the window activation a desktop gives back when a popup closes.
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace hv::test {

// Shows a window and makes it the active one, so that its shortcuts and focus work as on a desktop.
inline bool showActive(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QApplication::setActiveWindow(window);
    window->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window);
    QApplication::processEvents();
    return active;
}

// The control a key goes to: the open popup's focused control (or the popup), else fallback.
inline QWidget* keyTarget(QWidget* fallback) {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return fallback;
}

inline void pressKey(QWidget* fallback, Qt::Key key) {
    QTest::keyClick(keyTarget(fallback), key);
    QApplication::processEvents();
}

// The offscreen platform leaves no window active once a popup has closed; a desktop gives the
// activation and the focus back to the window the popup came from, as from a popup.
inline void backToWindow(QWidget* window, QWidget* focus) {
    if (QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        focus->setFocus(Qt::PopupFocusReason);
        QApplication::processEvents();
    }
}

}  // namespace hv::test
