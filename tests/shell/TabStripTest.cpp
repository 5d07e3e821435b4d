#include "shell/TabStrip.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;

namespace {

constexpr int kStripH = 29;

// A strip of three tabs k1..k3, k3 active, wide enough for all of them, placed at (left, 0) inside
// its widget so that clicks must take the strip's position into account.
class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        strip.Move(0, 0, 1000, kStripH);
        for (const char* k : {"k1", "k2", "k3"})
            ASSERT_TRUE(strip.AddItem(k, QStringLiteral("Window %1").arg(QString::fromUtf8(k))));
    }
    // Widget position of the middle of a tab (1-based), or of the strip's empty part for 0.
    QPoint at(int index) const {
        if (index == 0)
            return {strip.left() + strip.StripWidth() - 40, kStripH / 2};
        const TabRect r = strip.Item(index)->GetTabRect();
        return {(r.left + r.right) / 2 + strip.left() + strip.ScrollOffset(), (r.top + r.bottom) / 2};
    }
    QPoint atTab(const TabRect& r, int dx = 1) const {
        return {r.left + dx + strip.left() + strip.ScrollOffset(), r.top + 1};
    }
    // Adds tabs until they no longer fit a strip of the given width.
    void overflow(int width) {
        strip.Move(40, 0, width, kStripH);
        for (int i = 4; strip.TabsWidth() <= width + 200; ++i)
            ASSERT_TRUE(strip.AddItem(QStringLiteral("k%1").arg(i), QStringLiteral("Window k%1").arg(i)));
    }
    TabStrip strip;
};

TEST(TabStripColours, BlendColor) {
    struct Case {
        QColor first, second;
        int weight;
        QColor want;
    } cases[] = {
        {QColor(212, 208, 200), Qt::white, 127, QColor(234, 232, 228)},  // the strip's default back colour
        {QColor(212, 208, 200), Qt::white, 255, QColor(212, 208, 200)},
        {QColor(212, 208, 200), Qt::white, 0, Qt::white},
        {QColor(212, 208, 200), Qt::white, 400, QColor(212, 208, 200)},  // clamped to 255
        {QColor(212, 208, 200), Qt::white, -9, Qt::white},               // clamped to 0
        {QColor(10, 0, 0), QColor(0, 0, 0), 127, QColor(4, 0, 0)},        // 1270 / 255 truncates
        {QColor(0, 0, 0), QColor(10, 0, 0), 127, QColor(6, 0, 0)},        // toward zero, not down
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabStrip::BlendColor(c.first, c.second, c.weight), c.want)
            << c.first.name().toStdString() << " " << c.weight;
}

TEST(TabStripColours, DefaultsAndFonts) {
    TabStrip s;
    EXPECT_EQ(s.ActiveTabColor, QColor(158, 207, 239));
    EXPECT_EQ(s.BandLineColor, QColor(158, 207, 239));
    EXPECT_EQ(s.TabLineColor, QColor(158, 207, 239));
    const QPalette pal = s.palette();
    EXPECT_EQ(s.StripBackColor, TabStrip::BlendColor(pal.color(QPalette::Button), pal.color(QPalette::Base), 127));
    EXPECT_EQ(s.ActiveTextColor, pal.color(QPalette::ButtonText));
    EXPECT_EQ(s.TabFont.family(), "Calibri");
    EXPECT_EQ(s.TabFont.pointSize(), 10);
    EXPECT_EQ(s.ActiveTabFont.pointSize(), 12);
    EXPECT_TRUE(s.TabFont.bold() && s.ActiveTabFont.bold());
    EXPECT_EQ(s.ArrowFont.family(), "Tahoma");
    EXPECT_FALSE(s.ArrowFont.bold());
    EXPECT_EQ(s.TabCount(), 0);
    s.ActiveTabColor = Qt::red;
    s.InitColors();
    EXPECT_EQ(s.ActiveTabColor, QColor(158, 207, 239));
}

TEST_F(TabStripTest, LayoutActiveTabAndCollection) {
    ASSERT_EQ(strip.TabCount(), 3);
    EXPECT_EQ(strip.ActiveKey(), "k3");
    // tabs side by side from x 0; the active one measured in its larger font
    int x = 0;
    for (int i = 1; i <= 3; ++i) {
        const TabItem* t = strip.Item(i);
        const QFont& f = t->Active() ? strip.ActiveTabFont : strip.TabFont;
        const TabRect r = t->GetTabRect();
        EXPECT_EQ(r.left, x);
        EXPECT_EQ(r.width(), QFontMetrics(f).horizontalAdvance(t->Text()) + 10) << i;
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, kStripH - 2);
        EXPECT_EQ(t->Active(), i == 3);
        x = r.right;
    }
    EXPECT_EQ(strip.TabsWidth(), x);
    EXPECT_EQ(strip.ScrollOffset(), 3);
    EXPECT_EQ(strip.ScrollBox().right, 0);  // all fit: no scroll box

    // keys without regard to case, positions from 1
    EXPECT_EQ(strip.Item("K2"), strip.Item(2));
    EXPECT_EQ(strip.Item(0), nullptr);
    EXPECT_EQ(strip.Item(4), nullptr);
    EXPECT_EQ(strip.Item("k9"), nullptr);
    EXPECT_FALSE(strip.AddItem("K1", "again"));  // key in use: nothing added
    EXPECT_EQ(strip.TabCount(), 3);
    EXPECT_EQ(strip.Item(1)->Text(), "Window k1");

    strip.ItemText("K1", "Renamed");
    EXPECT_EQ(strip.Item(1)->Text(), "Renamed");
    strip.ItemText("nothing", "x");  // tolerated
    strip.DeleteItem("nothing");
    EXPECT_EQ(strip.TabCount(), 3);

    // the close button adds 20 to the active tab and sits 20..4 pixels before its right edge
    const int before = strip.Item(3)->GetTabRect().width();
    strip.setShowCloseButton(true);
    const TabRect r = strip.Item(3)->GetTabRect();
    EXPECT_EQ(r.width(), before + 20);
    const TabRect box = strip.CloseBox();
    EXPECT_EQ(box.left, r.right - 20);
    EXPECT_EQ(box.right, r.right - 4);
    EXPECT_EQ(box.top, r.top + 4);
    EXPECT_EQ(box.bottom - box.top, 16);
}

// Move: width minus the tabs' width, less 28 when they do not fit, a positive result becoming 3.
TEST_F(TabStripTest, MoveSetsTheScrollOffset) {
    const int tabs = strip.TabsWidth();
    struct Case {
        int width, want;
    } cases[] = {{tabs + 50, 3}, {tabs + 1, 3}, {tabs, 0}, {tabs - 1, -1 - 28}, {tabs - 60, -60 - 28}};
    for (const Case& c : cases) {
        strip.Move(0, 0, c.width, kStripH);
        EXPECT_EQ(strip.ScrollOffset(), c.want) << c.width;
        EXPECT_EQ(strip.TabsWidth(), tabs);
        EXPECT_EQ(strip.ScrollBox().right > 0, c.width < tabs) << c.width;
    }
}

TEST_F(TabStripTest, ClickEvents) {
    struct Case {
        const char* what;
        int target;  // tab position, 0 = empty strip space
        Qt::MouseButton button;
        bool event;
        QString key, before;
        int code;
        QString activeAfter;
    } cases[] = {
        {"left on an inactive tab", 1, Qt::LeftButton, true, "k1", "k3", 1, "k1"},
        {"left on the active tab", 3, Qt::LeftButton, false, {}, {}, 0, "k3"},
        {"right on a tab", 2, Qt::RightButton, true, "k2", "", 2, "k3"},
        {"right on the active tab", 3, Qt::RightButton, true, "k3", "", 2, "k3"},
        {"middle on a tab", 1, Qt::MiddleButton, true, "k1", "", 4, "k3"},
        {"right on empty space", 0, Qt::RightButton, true, "", "", 2, "k3"},
        {"left on empty space", 0, Qt::LeftButton, false, {}, {}, 0, "k3"},
    };
    for (const Case& c : cases) {
        for (int left : {0, 40}) {  // the strip at the widget's edge and further in
            SCOPED_TRACE(std::string(c.what) + " at left " + std::to_string(left));
            strip.setLeft(left);
            strip.ActivateItem("k3");
            QSignalSpy clicks(&strip, &TabStrip::ItemClick);
            QTest::mouseClick(&strip, c.button, {}, at(c.target));
            if (c.event) {
                ASSERT_EQ(clicks.size(), 1);
                EXPECT_EQ(clicks[0][0].toString(), c.key);
                EXPECT_EQ(clicks[0][1].toString(), c.before);
                EXPECT_EQ(clicks[0][2].toInt(), c.code);
            } else {
                EXPECT_EQ(clicks.size(), 0);
            }
            EXPECT_EQ(strip.ActiveKey(), c.activeAfter);
            EXPECT_EQ(strip.Item(c.activeAfter)->Active(), true);
            int active = 0;
            for (const TabItem* t : strip.tabs())
                active += t->Active();
            EXPECT_EQ(active, 1);
        }
    }
    // the edges of a tab: left inside, right outside
    strip.setLeft(0);
    strip.ActivateItem("k3");
    QSignalSpy clicks(&strip, &TabStrip::ItemClick);
    const TabRect r2 = strip.Item(2)->GetTabRect();
    QTest::mouseClick(&strip, Qt::RightButton, {}, atTab(r2, 0));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), "k2");
    QTest::mouseClick(&strip, Qt::RightButton, {}, atTab(r2, r2.width()));  // k3's first pixel
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].toString(), "k3");
}

TEST_F(TabStripTest, OverflowScrollsTheActiveTabIntoViewAndTheBoxScrolls) {
    overflow(300);
    const int n = strip.TabCount();
    const TabItem* last = strip.Item(n);
    ASSERT_TRUE(last->Active());
    // the tab just added ends 28 pixels before the strip's right end, clear of the scroll box
    EXPECT_EQ(last->GetTabRect().right + strip.ScrollOffset(), 300 - 28);
    const TabRect box = strip.ScrollBox();
    ASSERT_GT(box.right, 0);
    EXPECT_EQ(box.right - box.left, 25);
    EXPECT_EQ(box.right + strip.ScrollOffset(), 300);
    EXPECT_TRUE(strip.CanScrollLeft());
    EXPECT_TRUE(strip.CanScrollRight());  // the last tab reaches into the last 30 pixels

    QSignalSpy clicks(&strip, &TabStrip::ItemClick);
    auto clickBox = [&](bool towardStart) {
        const TabRect b = strip.ScrollBox();
        QTest::mouseClick(&strip, Qt::LeftButton, {}, atTab(b, towardStart ? 3 : b.width() - 3));
    };
    const int offset = strip.ScrollOffset();

    // the left half scrolls by the first tab's width until the start, then 3
    const int first = strip.Item(1)->GetTabRect().width();
    clickBox(true);
    EXPECT_EQ(strip.ScrollOffset(), offset + first > 0 ? 3 : offset + first);
    for (int i = 0; i < n && strip.CanScrollLeft(); ++i)
        clickBox(true);
    EXPECT_EQ(strip.ScrollOffset(), 3);
    EXPECT_FALSE(strip.CanScrollLeft());
    EXPECT_TRUE(strip.CanScrollRight());
    clickBox(true);  // cannot scroll further
    EXPECT_EQ(strip.ScrollOffset(), 3);

    // the right half scrolls by the last tab's width
    const int lastW = strip.Item(n)->GetTabRect().width();
    clickBox(false);
    EXPECT_EQ(strip.ScrollOffset(), 3 - lastW);
    EXPECT_TRUE(strip.CanScrollLeft());
    EXPECT_EQ(clicks.size(), 0);  // the box uses the clicks up

    // activating a tab left of the view brings it to the start
    strip.ActivateItem("k1");
    EXPECT_EQ(strip.ScrollOffset(), 3);
    // and one past the right end to 28 pixels before it
    strip.ActivateItem(strip.Item(n)->Key());
    EXPECT_EQ(strip.Item(n)->GetTabRect().right + strip.ScrollOffset(), 300 - 28);
    // a click on a visible tab still lands on it
    QTest::mouseClick(&strip, Qt::LeftButton, {}, at(n - 1));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), strip.Item(n - 1)->Key());
}

// The widget's size becomes the strip's; after a resize the active tab is still in view.
TEST_F(TabStripTest, ResizingKeepsTheActiveTabInView) {
    strip.resize(1000, kStripH + 1);
    strip.show();
    const int tabs = strip.TabsWidth();
    auto inView = [this](const char* key) {
        const TabRect r = strip.Item(key)->GetTabRect();
        return r.left + strip.ScrollOffset() >= 0 && r.right + strip.ScrollOffset() <= strip.StripWidth() - 25;
    };
    struct Case {
        const char* active;
        int width;
    } cases[] = {{"k3", tabs / 2}, {"k1", tabs / 2 - 1}, {"k2", tabs / 2 + 1}, {"k3", tabs + 40}};
    for (const Case& c : cases) {
        strip.ActivateItem(c.active);
        strip.resize(c.width, kStripH + 1);
        EXPECT_EQ(strip.StripWidth(), c.width);
        EXPECT_EQ(strip.StripHeight(), kStripH);
        EXPECT_TRUE(inView(c.active)) << c.active << " " << c.width;
    }
    EXPECT_EQ(strip.ScrollOffset(), 3);  // all fit again
}

TEST_F(TabStripTest, LockUpdateSuppressesRedraws) {
    QSignalSpy paints(&strip, &TabStrip::RequestPaint);
    strip.LockUpdate(true);
    strip.LockUpdate(true);
    strip.LockUpdate(false);
    EXPECT_EQ(strip.LockCount(), 1);
    strip.Redraw();
    strip.ItemText("k1", "x");
    EXPECT_EQ(paints.size(), 0);
    strip.ResetLockCount();
    strip.Redraw();
    EXPECT_EQ(paints.size(), 1);
    strip.LockUpdate(false);  // never below 0
    EXPECT_EQ(strip.LockCount(), 0);
    strip.LockUpdate(true);
    EXPECT_EQ(strip.LockCount(), 1);
}

TEST_F(TabStripTest, PositionRepaintsOnlyWhenChanged) {
    QSignalSpy paints(&strip, &TabStrip::RequestPaint);
    struct Step {
        bool setLeft;
        int value;
        int paintsAfter;
    } steps[] = {{true, 0, 0}, {false, 0, 0}, {true, 12, 1}, {true, 12, 1}, {false, 3, 2}, {false, 3, 2}};
    for (const Step& s : steps) {
        s.setLeft ? strip.setLeft(s.value) : strip.setTop(s.value);
        EXPECT_EQ(paints.size(), s.paintsAfter) << s.setLeft << " " << s.value;
    }
    EXPECT_EQ(strip.Item(1)->GetTabRect().top, 3);
    strip.setShowCloseButton(false);  // unchanged
    EXPECT_EQ(paints.size(), 2);
}

TEST_F(TabStripTest, DeletingTheActiveTabThenAddingItsKeyAgain) {
    strip.DeleteItem("k3");
    EXPECT_EQ(strip.TabCount(), 2);
    EXPECT_TRUE(strip.ActiveKey().isEmpty());
    for (const TabItem* t : strip.tabs())
        EXPECT_FALSE(t->Active());
    ASSERT_TRUE(strip.AddItem("k3", "Window k3"));
    EXPECT_EQ(strip.ActiveKey(), "k3");
    EXPECT_TRUE(strip.Item("k3")->Active());

    // an inactive tab going leaves the active one as it is
    strip.DeleteItem("k1");
    EXPECT_EQ(strip.ActiveKey(), "k3");
    // activating a missing key deactivates the active tab and keeps the key
    strip.ActivateItem("none");
    EXPECT_FALSE(strip.Item("k3")->Active());
    EXPECT_EQ(strip.ActiveKey(), "k3");
    strip.ActivateItem("k2");
    EXPECT_TRUE(strip.Item("k2")->Active());
}

TEST_F(TabStripTest, CloseButton) {
    strip.setLeft(40);
    strip.setShowCloseButton(true);
    QSignalSpy closes(&strip, &TabStrip::ItemClose);
    const TabRect box = strip.CloseBox();
    const QPoint inBox = atTab(box, 5) + QPoint(0, 5);
    const QPoint off = at(1);
    struct Case {
        const char* what;
        QPoint release;
        int closesAfter;
    } cases[] = {{"released outside", off, 0}, {"released inside", inBox, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mousePress(&strip, Qt::LeftButton, {}, inBox);
        EXPECT_TRUE(strip.ClosePressed());
        EXPECT_TRUE(strip.CloseHot());
        strip.HandleMouseMove(1, c.release.x(), c.release.y());
        EXPECT_EQ(strip.CloseHot(), c.release == inBox);
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, c.release);
        EXPECT_FALSE(strip.ClosePressed());
        EXPECT_FALSE(strip.CloseHot());
        ASSERT_EQ(closes.size(), c.closesAfter);
    }
    EXPECT_EQ(closes[0][0].toString(), "k3");
    EXPECT_EQ(strip.TabCount(), 3);  // closing is the host's business

    // hover over the button and away
    strip.HandleMouseMove(0, inBox.x(), inBox.y());
    EXPECT_TRUE(strip.CloseHot());
    strip.HandleMouseLeave();
    EXPECT_FALSE(strip.CloseHot());
}

}  // namespace
