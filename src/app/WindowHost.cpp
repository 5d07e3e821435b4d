#include "app/WindowHost.h"
#include "app/FrontWindow.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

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
}  // namespace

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
