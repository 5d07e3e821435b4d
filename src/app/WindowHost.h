#pragma once
#include "app/Rights.h"

#include <QStringList>
// How windows open each other. The main window registers itself as the host: a child window
// then opens inside its work area at the top-left corner, one instance per window name, and an
// open one is brought to the front. Without a host (tests) windows are plain top-level widgets.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace hv {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Shows w as a child window (w's objectName is its window name).
    virtual void showChild(QWidget* w) = 0;
    // The child window with that objectName, or nullptr.
    virtual QWidget* findChildWindow(const QString& name) const = 0;
    // Brings an open child window to the front.
    virtual void activate(QWidget* w) = 0;
    // Size of the work area (for windows that centre or size themselves).
    virtual QSize clientSize() const = 0;
    // Places an open child window at the top-left corner of the work area, its frame as large as
    // the work area (windows that fill the work area).
    virtual void fitToWorkArea(QWidget* w) = 0;
    // Before the company is left for another (or a new one): every open window of the session but
    // those named in `except` is closed, each holding an unsaved entry asking first. False (nothing closed) when
    // the user keeps an entry.
    virtual bool closeSessionWindows(const QStringList& except) {
        (void)except;
        return true;
    }

    static WindowHost* instance();
    static void setInstance(WindowHost* host);
};

// Moves w's frame (its parent, the child window the host made) to the middle of the host's work
// area, never past its top-left corner. False when there is no host or w has no frame yet.
bool centreInWorkArea(QWidget* w);
// The first time w is shown, once the host has placed it (on the next turn of the event loop), w
// is centred as centreInWorkArea does; later showings leave it where it is.
void centreWhenFirstShown(QWidget* w);

// Puts a window's content into a scroll area that fills the window (the host does this to every
// window it shows), whose frame then grows with its content (growFrameToContent). The controls
// keep their parent frames, names, places, shown state and tab order, and the control the window gave the focus as it was made has it when the window first
// becomes active; the window's layout and its least size go to the scroll area's body. A window given less
// room than its content needs then scrolls, its content never squeezed below its least size nor
// cut; a control that takes the focus by a key or a step of the window is scrolled into view,
// one clicked leaves the content where it is. Keys the scroll area would take
// (arrows, page keys) go on to the window. Nothing happens to a window already hosted so.
void hostInScrollArea(QWidget* w);
// The widget that holds a window's content: the scroll area's body when the window is hosted in
// one, else the window itself.
QWidget* windowBody(QWidget* w);

// The window's frame (its sub-window in the host's work area) grows to what its content now
// needs, in width and in height (as large as the content would like, where there is the room),
// so that nothing of it lies outside what the window shows (a pane
// or a frame shown inside it, a list opened): within the work area, moving left and up where the
// work area ends; beyond the work area the window scrolls. A window that already shows all its
// content, a maximised or minimised one, and one without a host are left as they are; a window
// never shrinks. A hosted window does this by itself whenever its content's layout changes.
void growFrameToContent(QWidget* w);

// The open window with that object name, or nullptr (host or top-level widgets).
QWidget* findWindow(const QString& name);

// Shows the one instance of window T (object name = T's window name), creating it when needed,
// and brings it to the front. Returns the window, or nullptr (nothing opened or brought forward)
// when the user's rights refuse it (requireWindowView in app/Rights.h: a window a rights row
// governs needs that row's View; the missing right has then been shown).
template <class T>
T* showWindow(const QString& name) {
    if (!requireWindowView(name))
        return nullptr;
    if (auto* existing = qobject_cast<T*>(findWindow(name))) {
        if (WindowHost* host = WindowHost::instance())
            host->activate(existing);
        else {
            existing->show();
            existing->raise();
            existing->activateWindow();
        }
        return existing;
    }
    auto* w = new T();
    w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (WindowHost* host = WindowHost::instance())
        host->showChild(w);
    else
        w->show();
    return w;
}

// Shows the one instance of window T as showWindow does, its frame then fitted to the work area
// (the windows that fill it: registers, case windows, case reports). Returns the window, or
// nullptr when the rights refuse it.
template <class T>
T* showFittedWindow(const QString& name) {
    auto* w = showWindow<T>(name);
    if (!w)
        return nullptr;
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

// The open instance of T, or nullptr, without creating it.
template <class T>
T* openWindow(const QString& name) {
    return qobject_cast<T*>(findWindow(name));
}

}  // namespace hv
