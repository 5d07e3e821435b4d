#include "app/WindowHost.h"

#include <QApplication>

namespace hv {

namespace {
WindowHost* g_host = nullptr;
}

WindowHost* WindowHost::instance() { return g_host; }
void WindowHost::setInstance(WindowHost* host) { g_host = host; }

QWidget* findWindow(const QString& name) {
    if (g_host)
        return g_host->findChildWindow(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

}  // namespace hv
