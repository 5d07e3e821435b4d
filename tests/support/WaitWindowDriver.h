#pragma once
// Acts on the waiting window (`frmWait`, see app/WaitWindow.h) from the GUI thread while it is
// up: a timer polls while the window's own event loop runs, and once the window shows and ready()
// holds it calls act(window) once. A GUI thread held by the work never gets there, so acted()
// also tells that the windows kept handling events while the work ran.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace hv::test {

class WaitWindowDriver {
public:
    WaitWindowDriver(std::function<bool()> ready, std::function<void(QDialog*)> act)
        : m_ready(std::move(ready)), m_act(std::move(act)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || w->objectName() != QLatin1String("frmWait") || !m_ready())
                return;
            m_timer.stop();
            m_acted = true;
            m_act(w);
        });
        m_timer.start();
    }
    bool acted() const { return m_acted; }

private:
    std::function<bool()> m_ready;
    std::function<void(QDialog*)> m_act;
    QTimer m_timer;
    bool m_acted = false;
};

}  // namespace hv::test
