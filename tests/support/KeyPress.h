#pragma once
// Keys pressed as a user presses them: into the open popup when there is one, else into the
// focused control; and the window activation a desktop gives back when a popup closes.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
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

// True when w has the focus, or w is a combo whose own list has dropped open over it.
inline bool focusIn(QWidget* w) {
    if (QApplication::focusWidget() == w)
        return true;
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->view() && combo->view()->isVisible();
}

// Closes a combo's list that dropped open when the combo got the focus (Esc, choosing nothing)
// and gives the window its focus back in the combo.
inline void closeDropDown(QWidget* window, QWidget* combo) {
    QApplication::processEvents();
    if (QApplication::activePopupWidget())
        pressKey(combo, Qt::Key_Escape);
    backToWindow(window, combo);
}

// Picks the item of that text from a combo's list with the mouse, as a user does: the list is
// dropped open, the pointer moved onto the item and the button clicked there. No key reaches the
// combo. False when no item has that text.
inline bool pickWithMouse(QComboBox* combo, const QString& text) {
    const int row = combo->findText(text, Qt::MatchFixedString);
    if (row < 0)
        return false;
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    const QPoint at = view->visualRect(view->model()->index(row, combo->modelColumn())).center();
    QTest::mouseMove(view->viewport(), at);
    // The list takes no click in the moment after it opens (the press that opened it may end there).
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    if (QApplication::activePopupWidget())
        return false;
    backToWindow(combo->window(), combo);
    return true;
}

// Picks a day of the month the date box shows from its calendar with the mouse, as a user does:
// a click on the box's arrow drops the calendar open and the day is clicked in it. Take a day
// from the 8th to the 21st, which no day of the month before or after shares in the calendar.
// False when the calendar does not open or shows no such day.
inline bool pickDayWithMouse(QDateEdit* picker, int day) {
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    QApplication::processEvents();
    QCalendarWidget* calendar = picker->calendarWidget();
    auto* days = calendar && calendar->isVisible() ? calendar->findChild<QTableView*>() : nullptr;
    if (!days)
        return false;
    QModelIndex found;
    for (int r = 0; r < days->model()->rowCount() && !found.isValid(); ++r)
        for (int c = 0; c < days->model()->columnCount(); ++c)
            if (days->model()->index(r, c).data().toString() == QString::number(day))
                found = days->model()->index(r, c);
    if (!found.isValid())
        return false;
    const QPoint at = days->visualRect(found).center();
    QTest::mousePress(days->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(days->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    return true;
}

}  // namespace hv::test
