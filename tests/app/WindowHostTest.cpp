// Centring a child window in the host's work area: at once, or once when first shown.
#include "app/WindowHost.h"

#include <QCoreApplication>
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

}  // namespace
}  // namespace hv
