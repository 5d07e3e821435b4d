// The circular progress bar: limits of its settings, caption, square size, animation, the stored
// property set and the colours it paints.
#include "shell/mm_circle_progressbar.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtMath>
#include <gtest/gtest.h>

using namespace hv;

namespace {

QImage cpbRender(mm_circle_progressbar& bar) {
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    return image;
}

// The pixel on the circle of the given radius round the centre, at an angle in degrees measured
// clockwise from 12 o'clock.
QColor cpbAt(const QImage& image, double radius, double clockwiseFromTop) {
    const double c = image.width() / 2.0;
    const double a = qDegreesToRadians(clockwiseFromTop);
    return image.pixelColor(int(c + radius * std::sin(a)), int(c - radius * std::cos(a)));
}

QString cpbCaption(mm_circle_progressbar& bar) {
    return bar.findChild<QLabel*>(QStringLiteral("lbl_progress"))->text();
}

TEST(CircleProgressbarTest, NewControlSettingsAndCaption) {
    mm_circle_progressbar bar;
    EXPECT_EQ(bar.value(), 45);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Epaisseur(), 10);
    EXPECT_EQ(bar.ProgressbarColor(), 0x32AA68u);
    EXPECT_EQ(mm_circle_progressbar::ringColor(bar.ProgressbarColor()), QColor(104, 170, 50));
    EXPECT_TRUE(bar.Advanced_Style());
    EXPECT_FALSE(bar.Advanced_Style_Animation());
    EXPECT_FALSE(bar.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    EXPECT_EQ(cpbCaption(bar), QStringLiteral("45%"));
}

TEST(CircleProgressbarTest, SettersKeepTheirLimits) {
    struct Case {
        const char* property;
        int set;
        int expected;
    };
    const Case cases[] = {
        {"value", 150, 0}, {"value", -1, 0}, {"value", 100, 100}, {"value", 0, 0}, {"value", 101, 0},
        {"Epaisseur", 0, 10}, {"Epaisseur", 51, 10}, {"Epaisseur", 1, 1}, {"Epaisseur", 50, 50},
        {"Max", 5, 10}, {"Max", 10, 10}, {"Max", 500, 500},
        {"Advanced_Style_BackGroundCircle1_Start", 361, 0},
        {"Advanced_Style_BackGroundCircle1_Start", -1, 0},
        {"Advanced_Style_BackGroundCircle1_Start", 360, 360},
        {"Advanced_Style_BackGroundCircle1_Value", 361, 0},
        {"Advanced_Style_BackGroundCircle1_Value", 0, 0},
        {"Advanced_Style_BackGroundCircle2_Start", -1, 0},
        {"Advanced_Style_BackGroundCircle2_Start", 360, 360},
        {"Advanced_Style_BackGroundCircle2_Value", 361, 0},
        {"Advanced_Style_BackGroundCircle2_Value", 200, 200},
    };
    for (const Case& c : cases) {
        mm_circle_progressbar bar;
        QSignalSpy changed(&bar, &mm_circle_progressbar::PropertyChanged);
        ASSERT_TRUE(bar.setProperty(c.property, c.set)) << c.property;
        EXPECT_EQ(bar.property(c.property).toInt(), c.expected) << c.property << " " << c.set;
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toString(), QLatin1String(c.property));
    }
}

TEST(CircleProgressbarTest, ValueFollowsMax) {
    mm_circle_progressbar bar;
    bar.setMax(50);
    bar.setValue(80);
    EXPECT_EQ(bar.value(), 50);
    bar.setMax(100);
    bar.setValue(90);
    bar.setMax(5);  // becomes 10, and the value comes down to it
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(cpbCaption(bar), QStringLiteral("10%"));
}

TEST(CircleProgressbarTest, CaptionTexts) {
    struct Case {
        int value;
        bool valueVisible;
        const char* symbol;
        const char* caption;
    };
    const Case cases[] = {
        {45, true, "%", "45%"},
        {45, true, "", "45"},
        {45, false, "%", "%"},
        {0, true, " pct", "0 pct"},
        {100, false, "", ""},
    };
    for (const Case& c : cases) {
        mm_circle_progressbar bar;
        bar.setValue(c.value);
        bar.setValueVisibility(c.valueVisible);
        bar.setCaptionSymbol(QString::fromUtf8(c.symbol));
        EXPECT_EQ(cpbCaption(bar), QString::fromUtf8(c.caption)) << c.caption;
    }

    // A hidden caption keeps its last text.
    mm_circle_progressbar bar;
    bar.show();
    auto* label = bar.findChild<QLabel*>(QStringLiteral("lbl_progress"));
    bar.setCaptionVisible(false);
    bar.setValue(70);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("45%"));
    bar.setCaptionVisible(true);
    bar.setValue(71);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("71%"));
}

TEST(CircleProgressbarTest, StaysSquareWithTheCaptionAcross) {
    mm_circle_progressbar bar;
    bar.show();
    bar.resize(200, 100);
    EXPECT_EQ(bar.size(), QSize(200, 200));
    auto* label = bar.findChild<QLabel*>(QStringLiteral("lbl_progress"));
    EXPECT_EQ(label->width(), 200);
    EXPECT_EQ(label->y(), (200 - label->height()) / 2);
}

TEST(CircleProgressbarTest, AnimationTurnsTheArcsAndWrapsAt360) {
    mm_circle_progressbar bar;
    auto* timer = bar.findChild<QTimer*>(QStringLiteral("Timer1"));
    EXPECT_EQ(timer->interval(), 10);
    bar.setAdvanced_Style_Animation(true);
    EXPECT_TRUE(timer->isActive());

    bar.setAdvanced_Style_BackGroundCircle1_Start(2);
    bar.setAdvanced_Style_BackGroundCircle2_Start(0);
    const std::pair<int, int> ticks[] = {{1, 360}, {360, 359}, {359, 358}};
    for (const auto& [one, two] : ticks) {
        bar.Timer1_Timer();
        EXPECT_EQ(bar.Advanced_Style_BackGroundCircle1_Start(), one);
        EXPECT_EQ(bar.Advanced_Style_BackGroundCircle2_Start(), two);
    }

    bar.setAdvanced_Style(false);  // the simple style stops the clock
    EXPECT_FALSE(timer->isActive());
    bar.setAdvanced_Style(true);
    EXPECT_TRUE(timer->isActive());
    bar.setAdvanced_Style_Animation(false);
    EXPECT_FALSE(timer->isActive());
}

TEST(CircleProgressbarTest, StoredPropertySet) {
    QWidget host;
    mm_circle_progressbar bar(&host);
    QVariantMap bag = bar.WriteProperties();
    // New-control values differ from the stored defaults; yes values are always written.
    EXPECT_EQ(bag.value("value").toInt(), 45);
    EXPECT_EQ(bag.value("ProgressbarColor").toInt(), 3320424);
    EXPECT_TRUE(bag.value("CaptionVisible").toBool());
    EXPECT_TRUE(bag.value("Advanced_Style").toBool());
    for (const char* key : {"Epaisseur", "Max", "CaptionSymbol", "ForeColor", "Font", "BorderColor",
                            "Border", "Transparent", "Advanced_Style_BackGroundCircle1_Start",
                            "Advanced_Style_BackGroundCircle2_Value"})
        EXPECT_FALSE(bag.contains(key)) << key;

    // A missing key reads as its stored default, and values come back as stored, unlimited.
    mm_circle_progressbar other(&host);
    QSignalSpy changed(&other, &mm_circle_progressbar::PropertyChanged);
    other.ReadProperties({{"Epaisseur", 60}, {"CaptionSymbol", " t"}, {"ForeColor", qint32(0xFF)}});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(other.value(), 0);
    EXPECT_EQ(other.ProgressbarColor(), 0u);
    EXPECT_EQ(other.Epaisseur(), 60);
    EXPECT_EQ(other.Max(), 100);
    EXPECT_EQ(other.BorderColor(), 0x515151u);
    EXPECT_EQ(other.ForeColor(), 0xFFu);
    EXPECT_TRUE(other.CaptionVisible());
    EXPECT_TRUE(other.Advanced_Style());
    EXPECT_EQ(cpbCaption(other), QStringLiteral("0 t"));

    // What is written reads back the same.
    bar.setValue(70);
    bar.setForeColor(0x123456);
    bar.setCaptionVisible(false);
    bar.setAdvanced_Style_BackGroundCircle2_Start(90);
    other.ReadProperties(bar.WriteProperties());
    for (const char* key : {"value", "ForeColor", "CaptionVisible", "Advanced_Style_BackGroundCircle2_Start",
                            "ProgressbarColor", "Max", "Font"})
        EXPECT_EQ(other.property(key), bar.property(key)) << key;
    EXPECT_EQ(other.ForeColor(), 0x123456u);
    EXPECT_EQ(other.WriteProperties(), bar.WriteProperties());
}

TEST(CircleProgressbarTest, PaintsTheRingsInTheirColours) {
    mm_circle_progressbar bar;
    bar.resize(200, 200);
    bar.setAdvanced_Style(false);
    bar.setValue(45);
    const QImage image = cpbRender(bar);
    const QColor back(0xE5, 0xE5, 0xE5), ring(0xEA, 0xEA, 0xEA), inactive(0xCD, 0xCD, 0xCD),
        progress(104, 170, 50), front(0xE8, 0xE8, 0xE8);

    EXPECT_EQ(image.pixelColor(1, 1), back);
    EXPECT_EQ(cpbAt(image, 90, 0), ring);          // outer ring, 5 to 15 pixels in
    EXPECT_EQ(cpbAt(image, 90, 270), ring);
    EXPECT_EQ(cpbAt(image, 80, 10), progress);     // 45 of 100: clockwise from 12 o'clock...
    EXPECT_EQ(cpbAt(image, 80, 90), progress);
    EXPECT_EQ(cpbAt(image, 80, 155), progress);
    EXPECT_EQ(cpbAt(image, 80, 170), inactive);    // ...to 162 degrees, the rest inactive
    EXPECT_EQ(cpbAt(image, 80, 270), inactive);
    EXPECT_EQ(cpbAt(image, 80, 350), inactive);
    EXPECT_EQ(cpbAt(image, 50, 0), front);         // the centre disc
    EXPECT_EQ(cpbAt(image, 50, 200), front);

    // A thicker ring moves the layers inwards; the full value closes the circle.
    bar.setEpaisseur(20);
    bar.setValue(100);
    const QImage thick = cpbRender(bar);
    EXPECT_EQ(cpbAt(thick, 80, 0), ring);
    EXPECT_EQ(cpbAt(thick, 65, 350), progress);
    EXPECT_EQ(cpbAt(thick, 40, 45), front);

    // No progress: the inner ring is all inactive.
    bar.setValue(0);
    EXPECT_EQ(cpbAt(cpbRender(bar), 65, 90), inactive);

    // A transparent control leaves what lies behind it outside the rings.
    bar.setTransparent(true);
    const QImage clear = cpbRender(bar);
    EXPECT_EQ(clear.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(cpbAt(clear, 80, 0), ring);
}

TEST(CircleProgressbarTest, AdvancedStyleArcsAndGradient) {
    mm_circle_progressbar bar;
    bar.resize(200, 200);
    const QColor back(0xE5, 0xE5, 0xE5), ring(0xEA, 0xEA, 0xEA), progress(104, 170, 50),
        inactive(0xCD, 0xCD, 0xCD);
    // Arcs of 100 degrees from 150 and 45 from 0, measured clockwise from 3 o'clock.
    QImage image = cpbRender(bar);
    EXPECT_EQ(cpbAt(image, 90, 270), ring);        // 9 o'clock: in 150..250
    EXPECT_EQ(cpbAt(image, 90, 110), ring);        // 20 degrees past 3 o'clock: in 0..45
    EXPECT_EQ(cpbAt(image, 90, 0), back);          // 12 o'clock: outside both
    EXPECT_EQ(cpbAt(image, 90, 180), back);        // 6 o'clock: outside both

    // With gradients the rings and discs stay unpainted; the progress and the arcs do not.
    bar.setUse_Gradient(true);
    image = cpbRender(bar);
    EXPECT_EQ(cpbAt(image, 90, 270), ring);
    EXPECT_EQ(cpbAt(image, 80, 90), progress);
    EXPECT_EQ(cpbAt(image, 80, 345), back);        // no inactive zone
    EXPECT_EQ(cpbAt(image, 50, 45), progress);     // no front disc over the progress
    bar.setAdvanced_Style(false);
    EXPECT_EQ(cpbAt(cpbRender(bar), 90, 0), back); // no outer ring
    bar.setUse_Gradient(false);
    EXPECT_EQ(cpbAt(cpbRender(bar), 80, 270), inactive);
}

TEST(CircleProgressbarTest, BorderColourShowsOnceTheBorderIsOn) {
    mm_circle_progressbar bar;
    bar.resize(200, 200);
    bar.setAdvanced_Style(false);
    bar.setBorderColor(0x0000FF);  // red
    const QColor before = cpbRender(bar).pixelColor(100, 4);
    EXPECT_EQ(before, QColor(0xE5, 0xE5, 0xE5));
    bar.setBorder(true);
    const QColor after = cpbRender(bar).pixelColor(100, 4);
    EXPECT_GT(after.red() - after.green(), 50);
}

}  // namespace
