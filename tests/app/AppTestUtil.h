#pragma once
// Helpers for the start-up window tests.
#include "app/MailPassword.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace hv::test {

// Closes every top-level window and lets the ones that delete themselves on close go.
inline void closeAllWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types text into a box, replacing what it held.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
}

}  // namespace hv::test
