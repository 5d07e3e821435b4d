// Centring a child window in the host's work area: at once, or once when first shown.
#include "app/WindowHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace hv {
namespace {

class WhtHost : public WindowHost {
public:
    void showChild(QWidget*) override {}
    QWidget* findChildWindow(const QString&) const override { return nullptr; }
    void activate(QWidget*) override {}
    QSize clientSize() const override { return {1000, 600}; }
    void fitToWorkArea(QWidget*) override {}
};

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override { WindowHost::setInstance(&host); }
    void TearDown() override { WindowHost::setInstance(nullptr); }
    WhtHost host;
};

TEST_F(WindowHostTest, CentresTheFrameAndNeverPastTheTopLeftCorner) {
    QWidget frame;
    frame.resize(400, 200);
    auto* w = new QWidget(&frame);
    ASSERT_TRUE(centreInWorkArea(w));
    EXPECT_EQ(frame.pos(), QPoint(300, 200));
    frame.resize(1200, 900);  // larger than the work area
    ASSERT_TRUE(centreInWorkArea(w));
    EXPECT_EQ(frame.pos(), QPoint(0, 0));
    // A window without its frame yet, or no host: nothing moves.
    QWidget alone;
    EXPECT_FALSE(centreInWorkArea(&alone));
    WindowHost::setInstance(nullptr);
    frame.move(5, 5);
    EXPECT_FALSE(centreInWorkArea(w));
    EXPECT_EQ(frame.pos(), QPoint(5, 5));
}

TEST_F(WindowHostTest, FirstShowingCentresOnceAfterTheHostPlacedTheWindow) {
    QWidget frame;
    frame.resize(400, 200);
    auto* w = new QWidget(&frame);
    centreWhenFirstShown(w);
    frame.show();
    frame.move(10, 10);  // where the host puts it when showing it
    EXPECT_EQ(frame.pos(), QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.pos(), QPoint(300, 200));
    // Shown again after the user moved it: it stays where it was put.
    frame.hide();
    frame.move(20, 30);
    frame.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.pos(), QPoint(20, 30));
}

// A window hosted in its scroll area: a control the window's own step focuses is scrolled into
// view; a control clicked where it shows, even one cut at the edge of what shows, leaves the
// content still under the pointer.
TEST_F(WindowHostTest, ScrollsToAFocusedControlButNotUnderAClick) {
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* top = new QPushButton(QStringLiteral("Top"), &window);
    auto* low = new QPushButton(QStringLiteral("Low"), &window);
    lay->addWidget(top);
    lay->addSpacing(600);
    lay->addWidget(low);
    window.setMinimumSize(300, 700);
    hostInScrollArea(&window);
    window.resize(320, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* scroller = window.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    QScrollBar* bar = scroller->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    low->setFocus();
    QApplication::processEvents();
    EXPECT_GT(bar->value(), 0);  // brought into view

    // The top button's upper part scrolled out of view; its lower part clicked.
    bar->setValue(0);
    bar->setValue(top->mapTo(scroller->widget(), QPoint(0, 0)).y() + top->height() / 2);
    const int before = bar->value();
    const QPoint at = top->mapTo(&window, QPoint(top->width() / 2, top->height() - 3));
    ASSERT_GT(at.y(), 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(top->hasFocus());
    EXPECT_EQ(bar->value(), before);
}

// The control a window gives the focus as it is made (its first box) still has it when the
// hosted window first shows, not the first control of its tab chain.
TEST_F(WindowHostTest, KeepsTheFocusTheWindowGaveAsItWasMade) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Attach"), &window);
    auto* frame = new QWidget(&window);
    auto* name = new QLineEdit(frame);
    button->setGeometry(0, 0, 80, 24);
    frame->setGeometry(0, 30, 200, 40);
    name->setGeometry(0, 0, 150, 24);
    name->setFocus();
    hostInScrollArea(&window);
    window.resize(320, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), name);
}

}  // namespace
}  // namespace hv
