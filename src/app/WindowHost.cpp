#include "app/WindowHost.h"

#include <QApplication>
#include <QEvent>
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

QWidget* findWindow(const QString& name) {
    if (g_host)
        return g_host->findChildWindow(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

}  // namespace hv
