// The colour theme window: palette, values, web-safe colours and the Path writes.
#include "app/AppEvents.h"
#include "platform/Db.h"
#include "shell/ThemePicker.h"
#include "shell/frmColorPicker.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the colour window as a user would, with clicks, typed text and pick points, and compares
// what it shows with what it stores. Picking changes only the window; OK writes the Path row,
// reports by message and emits sideBarThemeChanged, or refuses and does neither. The theme
// functions for snapping, hex, percentages and the hue strip are also checked directly against
// fixed numbers. Tests that count signals attach their spy before pressing OK.
class ThemeColorPickerTest : public CompanyTest {
protected:
    // Reads the row afresh on each call; a map fetched earlier does not follow later writes, so
    // tests call it again after OK.
    QVariantMap path() { return firstRow(CompanyListDb, "SELECT * FROM Path"); }
    // Order of the result: red, green and blue as 0 to 255, the same three as percentages, then
    // the hex text.
    static QStringList values(const frmColorPicker& w) {
        return {w.txtR->text(), w.txtG->text(), w.txtB->text(), w.txtRp->text(), w.txtGp->text(), w.txtBp->text(),
                w.txtHEX->text()};
    }
};

TEST_F(ThemeColorPickerTest, OpensOnARedPaletteWithThePickInTheTopRightCorner) {
    frmColorPicker w;
    EXPECT_EQ(w.windowTitle(), "Color Picker");
    EXPECT_EQ(values(w), (QStringList{"255", "0", "0", "100", "0", "0", "FF0000"}));
    EXPECT_EQ(w.pickPoint(), QPoint(255, 0));
    EXPECT_EQ(w.swatchUpper(), QColor(255, 0, 0));
    EXPECT_EQ(w.swatchLower(), QColor(0, 0, 0));
    const QImage& p = w.paletteBuffer();
    // The left column runs from white at the top to black at the bottom, while the right column
    // holds the base colour in the rows sampled.
    EXPECT_EQ(QColor(p.pixel(0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(p.pixel(0, 255)), QColor(0, 0, 0));
    for (int y : {0, 128, 255})
        EXPECT_EQ(QColor(p.pixel(255, y)), QColor(255, 0, 0));
    EXPECT_TRUE(w.backColourTarget());
    EXPECT_FALSE(w.chkBold->isChecked());
    EXPECT_FALSE(w.chkDefault->isChecked());
    EXPECT_FALSE(w.chkWebSafe->isChecked());
    EXPECT_EQ(w.picSysColor.size(), 35);
}

TEST_F(ThemeColorPickerTest, PickingShowsValuesAndStaysOnThePalette) {
    frmColorPicker w;
    // The picture starts 2 pixels inside the widget, so a click at (2, 129) picks (0, 127). In the
    // white to black column that is 255 - 127 = 128, which is 50 percent and hex 80.
    QTest::mouseClick(w.picColors, Qt::LeftButton, {}, QPoint(2 + 0, 2 + 127));
    EXPECT_EQ(w.pickPoint(), QPoint(0, 127));
    EXPECT_EQ(values(w), (QStringList{"128", "128", "128", "50", "50", "50", "808080"}));
    // Points off the palette are clamped on each axis: 300 becomes 255 and -4 becomes 0.
    w.setPickPoint(QPoint(300, -4));
    EXPECT_EQ(w.pickPoint(), QPoint(255, 0));

    // A system colour becomes the base colour and is picked itself.
    QTest::mouseClick(w.picSysColor[5], Qt::LeftButton);
    EXPECT_EQ(w.pickPoint(), QPoint(255, 0));
    EXPECT_EQ(w.swatchUpper(), theme::SystemColour(5));

    // A release on the hue strip changes the base colour and keeps the pick point.
    w.setPickPoint(QPoint(255, 0));
    // A release without a press is enough. With the pick point in the top right corner the picked
    // colour equals the base colour, so swatchUpper shows the hue directly.
    QTest::mouseRelease(w.picColorSlider, Qt::LeftButton, {}, QPoint(5, 2 + 85));  // row 85: t = 510, blue
    EXPECT_EQ(w.swatchUpper(), QColor(0, 0, 255));
    QTest::mouseRelease(w.picColorSlider, Qt::LeftButton, {}, QPoint(5, 400));  // below the picture: last row
    EXPECT_EQ(w.swatchUpper(), QColor(255, 0, 0));
}

TEST_F(ThemeColorPickerTest, OkStoresTheBackColourAndAppliesTheTheme) {
    QSignalSpy applied(&AppEvents::instance(), &AppEvents::sideBarThemeChanged);
    frmColorPicker w;
    w.show();
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"Colour Theme Update Sucessfully"});
    EXPECT_TRUE(w.isVisible());  // the window stays open
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(applied.count(), 1);
    QVariantMap p = path();
    // OM10 to OM12 take red, green and blue of the back colour. ON10 follows the bold box, while
    // ON11 is the reverse of chkDefault: 1 when unchecked.
    EXPECT_EQ(p.value("OM10").toString(), "255");
    EXPECT_EQ(p.value("OM11").toString(), "0");
    EXPECT_EQ(p.value("OM12").toString(), "0");
    EXPECT_EQ(p.value("ON10").toInt(), 0);
    EXPECT_EQ(p.value("ON11").toInt(), 1);

    // The text colour with bold labels: the back colour stays as stored.
    QTest::mouseClick(w.cmdFore, Qt::LeftButton);
    EXPECT_FALSE(w.backColourTarget());
    w.setPickPoint(QPoint(0, 0));  // white
    w.chkBold->setChecked(true);
    w.txtR->setFocus();
    QTest::keyClick(w.txtR, Qt::Key_Return);  // Enter in a value box runs OK
    p = path();
    EXPECT_EQ(p.value("OM13").toString(), "255");
    EXPECT_EQ(p.value("OM14").toString(), "255");
    EXPECT_EQ(p.value("OM15").toString(), "255");
    EXPECT_EQ(p.value("OM10").toString(), "255");
    // The telling check: the pick is now white, so a write to the back colour would have turned
    // this 0 into 255.
    EXPECT_EQ(p.value("OM11").toString(), "0");
    EXPECT_EQ(p.value("ON10").toInt(), 1);
    EXPECT_EQ(applied.count(), 2);
}

TEST_F(ThemeColorPickerTest, ByDefaultWritesOnlyTheSwitch) {
    // Six different values reveal an overwritten or swapped column. ON10 starts at 1 while the
    // bold box is cleared below, so writing it would show as 0.
    exec(CompanyListDb, "UPDATE Path SET OM10='1', OM11='2', OM12='3', OM13='4', OM14='5', OM15='6', ON10=1, ON11=1");
    QSignalSpy applied(&AppEvents::instance(), &AppEvents::sideBarThemeChanged);
    frmColorPicker w;
    w.chkDefault->setChecked(true);
    w.chkBold->setChecked(false);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"Colour Theme Update Sucessfully"});
    EXPECT_EQ(applied.count(), 1);
    QVariantMap p = path();
    EXPECT_EQ(p.value("ON11").toInt(), 0);
    EXPECT_EQ(p.value("ON10").toInt(), 1);
    QStringList stored;
    for (const char* c : {"OM10", "OM11", "OM12", "OM13", "OM14", "OM15"})
        stored << p.value(c).toString();
    EXPECT_EQ(stored, (QStringList{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(ThemeColorPickerTest, ATypedValueOutsideTheRangeIsRefused) {
    QSignalSpy applied(&AppEvents::instance(), &AppEvents::sideBarThemeChanged);
    frmColorPicker w;
    for (const char* text : {"", "x"}) {
        // The whole message list is compared, so each round has to start empty.
        msg->clear();
        w.txtG->setText(QString::fromUtf8(text));
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_EQ(msg->texts(), QStringList{"Enter a whole number from 0 to 255"});
    }
    EXPECT_EQ(applied.count(), 0);
    // The column is null before the first successful OK, so even a partial write would show.
    EXPECT_TRUE(path().value("OM10").isNull());
}

TEST_F(ThemeColorPickerTest, WebSafeHexAndHueStrip) {
    // Pairs on both sides of each step, which begin at 27, 77, 128, 179 and 230. Plain rounding to
    // the nearest multiple of 51 would already lift 26 to 51, so it cannot replace this function.
    const std::pair<int, int> snaps[] = {{0, 0},     {26, 0},    {27, 51},   {51, 51},   {76, 51},  {77, 102},
                                         {127, 102}, {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}};
    for (auto [in, out] : snaps)
        EXPECT_EQ(theme::WebSafe(in), out) << in;
    // Single digits keep a leading zero: 5 gives 05.
    EXPECT_EQ(theme::HexByte(10) + theme::HexByte(5) + theme::HexByte(255), "0A05FF");
    EXPECT_EQ(theme::Percent(255), 100);
    EXPECT_EQ(theme::Percent(128), 50);
    EXPECT_EQ(theme::Percent(1), 0);
    int r, g, b;
    // -1 is passed through in red with the other two at 0, not split into bytes.
    theme::GetRGB(-1, r, g, b);
    EXPECT_EQ(QList<int>({r, g, b}), QList<int>({-1, 0, 0}));
    // Red sits in the lowest byte: 0x0A is 10, 0x5C is 92 and 0xA7 is 167.
    theme::GetRGB(0xA75C0A, r, g, b);
    EXPECT_EQ(QList<int>({r, g, b}), QList<int>({10, 92, 167}));

    // The hue advances 6 per row. Row 10 gives 60 of blue; row 50 gives 300, which is 45 past 255,
    // so red has dropped to 210; row 250 gives 1500, 30 short of the full 1530, leaving green at
    // 30.
    const std::pair<int, QColor> strip[] = {{0, QColor(255, 0, 0)},   {10, QColor(255, 0, 60)},  {50, QColor(210, 0, 255)},
                                            {85, QColor(0, 0, 255)},  {170, QColor(0, 255, 0)},  {250, QColor(255, 30, 0)},
                                            {255, QColor(255, 0, 0)}};
    for (const auto& [y, c] : strip)
        EXPECT_EQ(theme::HueStripColor(y), c) << y;

    const QImage img = theme::PaletteImage(200, 100, 30, true);
    // Steps of 5 and 3 both divide 255, so the sample includes all four edges of the image.
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 3) {
            const QColor c(img.pixel(x, y));
            for (int v : {c.red(), c.green(), c.blue()})
                ASSERT_EQ(v % 51, 0) << x << "," << y;
        }
}

TEST_F(ThemeColorPickerTest, WebSafeSwitchRegeneratesThePalette) {
    frmColorPicker w;
    w.setPickPoint(QPoint(128, 128));
    // Makes sure the colour is not web-safe beforehand; otherwise the checks after the switch
    // would prove nothing.
    EXPECT_NE(w.txtR->text().toInt() % 51, 0);
    QTest::mouseClick(w.chkWebSafe, Qt::LeftButton);
    // QTest clicks the middle of the widget, but a check box reacts only over its indicator and
    // text, so the toggle is confirmed before going on.
    ASSERT_TRUE(w.chkWebSafe->isChecked());
    for (QLineEdit* e : {w.txtR, w.txtG, w.txtB})
        EXPECT_EQ(e->text().toInt() % 51, 0);
    EXPECT_EQ(w.pickPoint(), QPoint(128, 128));
}

}  // namespace
