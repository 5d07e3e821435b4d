/*
 * Intercepts a window's Close event and asks the user before it goes through while the window
 * reports an unsaved entry. install hangs the guard on the window as a named child, and of finds
 * it again by that name. mayCloseAll asks ahead of the closes and leaves m_allowed set, so the
 * filter later lets each agreed window go without a second question.
 */
#include "app/EntryGuard.h"

#include "platform/Msg.h"

#include <QCloseEvent>
#include <QWidget>

namespace hv {

QString EntryGuard::questionText() { return QStringLiteral("Do You Want to Cancel Entry?"); }

EntryGuard::EntryGuard(QWidget* window, std::function<bool()> holdsEntry)
    : QObject(window), m_window(window), m_holdsEntry(std::move(holdsEntry)) {
    setObjectName(QStringLiteral("EntryGuard"));
    window->installEventFilter(this);
}

EntryGuard* EntryGuard::install(QWidget* window, std::function<bool()> holdsEntry) {
    // Only the predicate is replaced here, since a second filter on the same window would ask
    // twice.
    if (EntryGuard* existing = of(window)) {
        existing->m_holdsEntry = std::move(holdsEntry);
        return existing;
    }
    return new EntryGuard(window, std::move(holdsEntry));
}

EntryGuard* EntryGuard::of(const QWidget* window) {
    return window ? window->findChild<EntryGuard*>(QStringLiteral("EntryGuard"), Qt::FindDirectChildrenOnly) : nullptr;
}

bool EntryGuard::holdsEntry() const { return m_holdsEntry && m_holdsEntry(); }

bool EntryGuard::mayDiscard() {
    if (!holdsEntry())
        return true;
    return Msg::box(questionText(), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("")) == MsgResult::Yes;
}

bool EntryGuard::mayCloseAll(const QList<QWidget*>& windows) {
    QList<EntryGuard*> answered;
    for (QWidget* w : windows) {
        EntryGuard* guard = of(w);
        if (!guard || !guard->holdsEntry())
            continue;
        if (!guard->mayDiscard()) {
            // Allowances already given are withdrawn, or a later close of one of those windows
            // would drop its entry unasked.
            for (EntryGuard* g : answered)
                g->cancelAllowance();
            return false;
        }
        guard->allowNextClose();
        answered.append(guard);
    }
    return true;
}

bool EntryGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) {
        // An allowance is used up by one close.
        if (m_allowed) {
            m_allowed = false;
            return false;
        }
        if (!mayDiscard()) {
            // Ignoring the event keeps the window open; returning true keeps it from reaching the
            // window's own close handler.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace hv
