#pragma once
// Nothing typed is lost by closing a window: a window that holds an entry not yet saved asks
// "Do You Want to Cancel Entry?" before it closes, whichever way it is closed (Esc, its close
// button, the frame's close box, Close Company). An empty or just-saved window closes at once.
// The window says what an unsaved entry is; the question lives here once.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace hv {

class EntryGuard : public QObject {
    Q_OBJECT
public:
    // The question every entry window asks.
    static QString questionText();

    // Guards window: holdsEntry tells whether it holds an entry that is not saved. The guard
    // lives as long as the window.
    static EntryGuard* install(QWidget* window, std::function<bool()> holdsEntry);
    // The guard of window, or nullptr.
    static EntryGuard* of(const QWidget* window);

    bool holdsEntry() const;
    // True when the entry may be dropped: nothing unsaved is held, or the question was answered
    // Yes.
    bool mayDiscard();
    // The next close goes through without asking (the question was answered already).
    void allowNextClose() { m_allowed = true; }
    void cancelAllowance() { m_allowed = false; }

    // Asks every guarded window of windows in turn; true when each may close. After a No none
    // is closed, and no answer given before it stays.
    static bool mayCloseAll(const QList<QWidget*>& windows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryGuard(QWidget* window, std::function<bool()> holdsEntry);
    QPointer<QWidget> m_window;
    std::function<bool()> m_holdsEntry;
    bool m_allowed = false;
};

}  // namespace hv
