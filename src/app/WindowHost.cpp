#include "app/WindowHost.h"
#include "app/FrontWindow.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {
WindowHost* g_host = nullptr;

// Watches its window for the first Show, has it centred after the host placed it, and goes.
class WhFirstShowCentring : public QObject {
public:
    explicit WhFirstShowCentring(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            w->removeEventFilter(this);
            QTimer::singleShot(0, w, [w] { centreInWorkArea(w); });
            deleteLater();
        }
        return false;
    }
};
const char* const kScrollerName = "WindowScroller";

// The scroll area a hosted window's content lies in: no frame of its own, its body as large as
// the room there is and never smaller than the content's least size, the window's background
// showing through.
class WhScroller : public QScrollArea {
public:
    explicit WhScroller(QWidget* window) : QScrollArea(window) {
        setObjectName(QString::fromLatin1(kScrollerName));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
        // A control the focus reaches by a key or the window's own step is brought into view; one
        // clicked is where the pointer is, and the content stays still under it (a scroll then
        // would move the boxes from under the next click).
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now) && QGuiApplication::mouseButtons() == Qt::NoButton)
                ensureWidgetVisible(now, 8, 8);
        });
    }
    // The window's frame follows its content when the content's layout changes (a pane shown,
    // a list opened): once the layout has settled, on the next turn of the event loop.
    void followContent(QWidget* body) {
        body->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched == widget() && !m_growPending) {
            m_growPending = true;
            QTimer::singleShot(0, this, [this] {
                m_growPending = false;
                if (QWidget* window = parentWidget())
                    growFrameToContent(window);
            });
        }
        return QScrollArea::eventFilter(watched, event);
    }
    // As large as the content would like: the host sizes the window by it.
    QSize sizeHint() const override {
        const QWidget* body = widget();
        if (!body)
            return QScrollArea::sizeHint();
        const QSize hint = body->layout() ? body->sizeHint() : body->size();
        return hint.expandedTo(body->minimumSize());
    }

protected:
    // Arrows and page keys belong to the window's own steps.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

private:
    bool m_growPending = false;
};
}  // namespace

void hostInScrollArea(QWidget* w) {
    if (!w || windowBody(w) != w)
        return;
    const QList<QWidget*> children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The control the window gave the focus as it was made: moving the controls forgets it.
    const QPointer<QWidget> focus = w->focusWidget() != w ? w->focusWidget() : nullptr;
    auto* scroller = new WhScroller(w);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("WindowBody"));
    // (the body joins the window before the controls move, so that their tab order stays)
    scroller->setWidget(body);
    // The layout first, with the controls it places (a control leaving the window while the
    // window's layout holds it would be dropped from the layout), then the controls placed by hand.
    if (QLayout* own = w->layout())
        body->setLayout(own);
    for (QWidget* c : children) {
        if (c->isWindow() || c->parentWidget() != w)
            continue;
        const bool hidden = c->isHidden();
        const QRect place = c->geometry();
        c->setParent(body);
        c->setGeometry(place);
        if (c->isHidden() != hidden)
            c->setVisible(!hidden);
    }
    // the controls lie over each other as they did
    for (QWidget* c : children)
        if (c->parentWidget() == body)
            c->raise();
    if (focus && w->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
    body->setMinimumSize(w->minimumSize());
    w->setMinimumSize(0, 0);
    auto* frame = new QVBoxLayout(w);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(scroller);
    scroller->followContent(body);
}

void growFrameToContent(QWidget* window) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr);
    if (!g_host || !frame || frame->isMaximized() || frame->isMinimized() || !frame->isVisible())
        return;
    // The content's least size, in the scroll area the host keeps it in.
    QWidget* body = windowBody(window);
    if (QLayout* l = body->layout())
        l->activate();
    const QSize least = (body->layout() ? body->minimumSizeHint() : QSize()).expandedTo(body->minimumSize());
    const auto* scroller = body != window ? window->findChild<QScrollArea*>(QString::fromLatin1(kScrollerName)) : nullptr;
    const QSize shown = scroller ? scroller->viewport()->size() : window->size();
    if (least.width() <= shown.width() && least.height() <= shown.height())
        return;
    const QSize room = g_host->clientSize();
    // Around the content: the frame's edges and title bar (the scroll bars shown now go once the
    // content fits).
    const QSize around = frame->size() - (scroller ? scroller->size() : window->size());
    // As large as the content would like, where the work area has the room (a list shown takes
    // the width its columns ask).
    const QSize wanted = body->layout() ? body->sizeHint().expandedTo(least) : least;
    QSize want = frame->size().expandedTo(wanted + around);
    // Where the room ends, the content scrolls that way: its scroll bar takes room the other way.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    if (want.width() > room.width())
        want.rheight() += bar;
    if (want.height() > room.height())
        want.rwidth() += bar;
    want = want.boundedTo(room).expandedTo(frame->size().boundedTo(room));
    const int x = std::max(0, std::min(frame->x(), room.width() - want.width()));
    const int y = std::max(0, std::min(frame->y(), room.height() - want.height()));
    frame->setGeometry(x, y, want.width(), want.height());
}

QWidget* windowBody(QWidget* w) {
    if (!w)
        return w;
    auto* scroller = w->findChild<QScrollArea*>(QString::fromLatin1(kScrollerName), Qt::FindDirectChildrenOnly);
    return scroller && scroller->widget() ? scroller->widget() : w;
}

WindowHost* WindowHost::instance() { return g_host; }
void WindowHost::setInstance(WindowHost* host) { g_host = host; }

bool centreInWorkArea(QWidget* w) {
    QWidget* frame = w->parentWidget();
    if (!g_host || !frame)
        return false;
    const QSize client = g_host->clientSize();
    frame->move(std::max(0, (client.width() - frame->width()) / 2), std::max(0, (client.height() - frame->height()) / 2));
    return true;
}

void centreWhenFirstShown(QWidget* w) { new WhFirstShowCentring(w); }

QWidget* frontWindow() {
    if (!g_host)
        return QApplication::activeWindow();
    // The host is the main window: its work area knows the active child window.
    auto* main = dynamic_cast<QWidget*>(g_host);
    QMdiArea* area = main ? main->findChild<QMdiArea*>() : nullptr;
    QMdiSubWindow* sw = area ? area->activeSubWindow() : nullptr;
    return sw ? sw->widget() : nullptr;
}

void activateSoon(QWidget* w) {
    if (!w)
        return;
    QTimer::singleShot(0, w, [w] {
        if (findWindow(w->objectName()) != w)
            return;
        if (g_host)
            g_host->activate(w);
        else {
            w->raise();
            w->activateWindow();
        }
    });
}

QWidget* findWindow(const QString& name) {
    if (g_host)
        return g_host->findChildWindow(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

}  // namespace hv
