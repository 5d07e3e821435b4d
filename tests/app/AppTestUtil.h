#pragma once
// Helpers for the start-up window tests.
#include "app/MailPassword.h"
#include "support/Fixture.h"
#include "support/SecretService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace hv::test {

// Closes every top-level window and lets the ones that delete themselves on close go.
inline void closeAllWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A temporary home and scripted messages, no company created; every window is closed after the
// test.
class HomeAndMsgTest : public HomeTest {
protected:
    void TearDown() override {
        closeAllWindows();
        HomeTest::TearDown();
    }
};

// Switches the keyring off while the guard lives, as where no keyring runs.
class NoKeyring {
public:
    NoKeyring() : was(keyringEnabled()) { setKeyringEnabled(false); }
    ~NoKeyring() { setKeyringEnabled(was); }
    NoKeyring(const NoKeyring&) = delete;
    NoKeyring& operator=(const NoKeyring&) = delete;

private:
    const bool was;
};

// Types text into a box, replacing what it held.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
}

}  // namespace hv::test
