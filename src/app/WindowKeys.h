#pragma once
// Keys every window shares: Esc first closes a list or popup that is open (a combo's drop-down
// list, a completer's list, a calendar, a menu) and only an Esc that finds none closes the
// window; Enter on a focused push button presses it, as Space does.
#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

namespace hv {

// Closes the list or popup now open over the program's windows. True when one was open.
bool closeOpenPopup();

class WindowKeys : public QObject {
    Q_OBJECT
public:
    // Gives window its Esc and Enter keys. onEscape runs for an Esc that finds no popup open
    // (none: the window closes). Enter presses every push button the window holds now; a
    // button made later is added with addButton. The object lives as long as the window.
    static WindowKeys* install(QWidget* window, std::function<void()> onEscape = {});
    void addButton(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowKeys(QWidget* window, std::function<void()> onEscape);
    void escape();
    QWidget* m_window;
    std::function<void()> m_onEscape;
};

}  // namespace hv
