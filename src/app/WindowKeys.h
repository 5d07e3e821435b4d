#pragma once
// Keys every window shares: Esc first closes a list or popup that is open (a combo's drop-down
// list, a completer's list, a calendar, a menu) and only an Esc that finds none closes the
// window, also when the window is not the active one; Enter on a focused push button presses it,
// as Space does; Tab in a date box moves on to the next box (the day, month and year of a date
// box are reached by typing and the arrows); a typed date box left by Tab, a click or an access
// key meets the typed-date rule first (app/TypedDate.h); a click into another box while a list
// is open (a combo's list, a completer's list, a calendar) closes the list and puts the focus in
// the box clicked, so that what is typed next goes there.
#include <QObject>
#include <functional>

class QWidget;

namespace hv {

// Closes the list or popup now open over the program's windows. True when one was open.
bool closeOpenPopup();

// The keys of every window of the program (Esc over a popup, Enter on a button, Tab in a date
// box), installed once on the application.
void installApplicationKeys();

// Makes a widget that is no button (a label) act as one: releasing the mouse on it runs action.
void whenClicked(QWidget* widget, std::function<void()> action);

class WindowKeys : public QObject {
    Q_OBJECT
public:
    // Gives window its Esc key: onEscape runs for an Esc that finds no popup open (none: the
    // window closes). The object lives as long as the window.
    static WindowKeys* install(QWidget* window, std::function<void()> onEscape = {});
    // The window's Esc: closes an open popup, or runs onEscape (closes the window).
    void escape();

private:
    WindowKeys(QWidget* window, std::function<void()> onEscape);
    QWidget* m_window;
    std::function<void()> m_onEscape;
};

}  // namespace hv
