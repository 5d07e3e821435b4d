// The drawing surface: colours and units, fonts, the edge rule, the transparent and disabled
// copies, the grey icon, pictures and icons, and the menus' disabled pictures.
#include "shell/IAPP_MemDC.h"
#include "shell/MenuCaption.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <gtest/gtest.h>

using namespace hv;

namespace {

// Paints small surfaces and images, reads single pixels back and compares them with values worked
// out by hand; the font and unit helpers are checked by arithmetic alone. Two colour orders meet
// here: the surface takes and returns numbers with red in the low byte, while QImage pixels hold
// red in the high byte. This helper turns the first into the second with full alpha, so 0x0000FF
// becomes 0xFFFF0000. The tests share no state and can run in any order, but the palette, pixmap,
// font and screen calls need a running QApplication.
QRgb memdcTestRgb(qint64 ole) { return qRgb(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF)); }

// The RGB32 format reads back with alpha 0xFF, so a pixel can be compared with memdcTestRgb as a
// whole number, without masking.
QImage memdcTestImage(int w, int h, qint64 ole) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(memdcTestRgb(ole));
    return img;
}

TEST(MemDCTest, FontUnitsAndHiMetric) {
    struct HeightCase { double size; int dpi; int height; };
    // The height is size * dpi / 72, rounded and negated: 8.25 * 96 / 72 = 11 gives -11, and 10 *
    // 96 / 72 = 13.33 gives -13.
    for (const HeightCase& c : {HeightCase{8.25, 96, -11}, HeightCase{10, 96, -13}, HeightCase{12, 96, -16},
                                HeightCase{9, 120, -15}})
        EXPECT_EQ(IAPP_MemDC::FontHeightForSize(c.size, c.dpi), c.height) << c.size << " at " << c.dpi;
    struct SizeCase { int height; int leading; int dpi; double size; };
    // The way back takes the leading off first: (13 - 2) * 72 / 96 = 8.25. With no leading, 16 *
    // 72 / 96 = 12.
    for (const SizeCase& c : {SizeCase{13, 2, 96, 8.25}, SizeCase{16, 3, 96, 9.75}, SizeCase{16, 0, 96, 12}})
        EXPECT_DOUBLE_EQ(IAPP_MemDC::FontSizeFromMetrics(c.height, c.leading, c.dpi), c.size);
    struct PixCase { double hm; double twips; double px; };
    // 2540 units make an inch, which is 1440 twips: at 15 twips a pixel that is 96 pixels, at 12
    // it is 120.
    for (const PixCase& c : {PixCase{2540, 15, 96}, PixCase{1270, 15, 48}, PixCase{2540, 12, 120}, PixCase{0, 15, 0}})
        EXPECT_DOUBLE_EQ(IAPP_MemDC::HM2Pix(c.hm, c.twips), c.px);
}

TEST(MemDCTest, ColourTranslation) {
    const QColor light = QGuiApplication::palette().color(QPalette::Light);
    // Packed with red lowest, the order TranslateColor returns; the palette is read at run time
    // because its colours depend on the style in use.
    const qint64 lightOle = light.red() | (light.green() << 8) | (qint64(light.blue()) << 16);
    struct Case { qint64 in; qint64 out; };
    // A plain colour and -1 come back unchanged, and 0x80000014 becomes the palette's Light
    // colour. The last two values have high bits set but name no colour that is known, and give 0.
    for (const Case& c : {Case{-1, -1}, Case{0x123456, 0x123456}, Case{0, 0}, Case{0x80000014, lightOle},
                          Case{0x80000100, 0}, Case{0x01000005, 0}})
        EXPECT_EQ(IAPP_MemDC::TranslateColor(c.in), c.out) << std::hex << c.in;
}

TEST(MemDCTest, EdgeRuleOfFillAndFrame) {
    IAPP_MemDC dc;
    dc.Init(40, 30);
    dc.Cls(0xFFFFFF);
    dc.Cls();  // no colour: nothing changes
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFFFFF);
    dc.FrameRect(10, 10, 5, 5, 0x0000FF);  // taken as it is: draws nothing
    // The third and fourth numbers are the right and bottom coordinates, not a width and height.
    // Here 5 lies left of and above 10, so the fill goes on to the surface's edges, down to pixel
    // (39, 29).
    dc.FillRect(10, 10, 5, 5, 0xFF0000);   // right and bottom run to the edges
    struct Pt { int x; int y; qint64 colour; };
    // (9, 9) would be the last pixel of the frame if its swapped corners were put in order, so
    // white there shows that nothing was drawn. (40, 0) is one past the last column and reads as
    // -1.
    for (const Pt& p : {Pt{9, 9, 0xFFFFFF}, Pt{10, 10, 0xFF0000}, Pt{39, 29, 0xFF0000}, Pt{9, 29, 0xFFFFFF},
                        Pt{40, 0, -1}})
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(MemDCTest, GradientRunsFromFirstToSecond) {
    IAPP_MemDC dc;
    dc.Init(100, 20);
    dc.FillGradient(0, 0, 100, 20, 0x0000FF, 0xFF0000);
    // Both end colours must be exact: the second is reached on the last column, 99, not one step
    // beyond it.
    EXPECT_EQ(dc.GetPixel(0, 10), 0x0000FF);
    EXPECT_EQ(dc.GetPixel(99, 10), 0xFF0000);
    // The last argument turns the gradient to run downwards. It covers the earlier one completely,
    // and column 50, a mixed colour before, now holds the pure first colour at the top.
    dc.FillGradient(0, 0, 100, 20, 0x0000FF, 0xFF0000, true);
    EXPECT_EQ(dc.GetPixel(50, 0), 0x0000FF);
    EXPECT_EQ(dc.GetPixel(50, 19), 0xFF0000);
}

TEST(MemDCTest, GreyscaleTable) {
    struct Case { QRgb in; QRgb out; };
    // These are Qt colours, red in the high byte. The channels are weighted, since a plain average
    // would give 0x55 for pure red, green and blue alike. A grey need not stay as it is either:
    // 0x909090 turns into 0x949494 and 0xFAFAFA into white.
    const Case cases[] = {
        {0x808080, 0x808080}, {0x909090, 0x949494}, {0xFF0000, 0x545454},  // red (0x0000FF as BGR)
        {0x00FF00, 0x969696}, {0x0000FF, 0x1C1C1C},                        // green; blue (0xFF0000)
        {0xFAFAFA, 0xFFFFFF}, {0x000000, 0x000000}, {0xF0F0F0, 0xF0F0F0},
    };
    QImage img(int(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < img.width(); ++i)
        img.setPixel(i, 0, cases[i].in | 0xFF000000u);
    // The image is changed in place, so the loop below reads the results from the same object.
    ASSERT_TRUE(IAPP_MemDC::GreyscaleBitmap(img));
    for (int i = 0; i < img.width(); ++i)
        EXPECT_EQ(img.pixel(i, 0) & 0xFFFFFF, cases[i].out) << std::hex << cases[i].in;

    // The grey icon: drawn at its own size; nothing without an icon or a target.
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, 0xFF909090);
    icon.setPixel(1, 0, 0x00000000);  // transparent: the target shows through
    QImage target = memdcTestImage(4, 4, 0x00FF00);
    // The 2 x 1 icon lands on (1, 1) and (2, 1). Its grey is one from the table above, so the
    // expected 0x949494 is the same conversion.
    EXPECT_TRUE(IAPP_MemDC::PaintIconGrayscale(&target, QIcon(QPixmap::fromImage(icon)), 1, 1));
    EXPECT_EQ(target.pixel(1, 1) & 0xFFFFFF, 0x949494u);
    EXPECT_EQ(target.pixel(2, 1) & 0xFFFFFF, memdcTestRgb(0x00FF00) & 0xFFFFFF);
    EXPECT_FALSE(IAPP_MemDC::PaintIconGrayscale(&target, QIcon()));
    EXPECT_FALSE(IAPP_MemDC::PaintIconGrayscale(nullptr, QIcon(QPixmap::fromImage(icon))));
}

TEST(MemDCTest, TransparentCopyLeavesMaskColourPixels) {
    IAPP_MemDC dc;
    dc.Init(4, 2);
    dc.Cls(0xFF00FF);
    dc.SetPixel(1, 0, 0x0000FF);
    dc.SetPixel(2, 1, 0x00FF00);
    // Only an exact match with the mask colour is left out; one step of blue away is enough to be
    // copied.
    dc.SetPixel(3, 1, 0xFE00FF);  // next to magenta, not magenta
    QImage dest = memdcTestImage(6, 3, 0x808080);
    dc.TransBlt(&dest, 1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            // The copy starts at (1, 1), so surface pixel (1, 0) arrives at (2, 1), (2, 1) at (3,
            // 2) and (3, 1) at (4, 2). Elsewhere the grey must survive, both under the mask colour
            // and outside the copied area.
            qint64 want = 0x808080;
            if (x == 2 && y == 1) want = 0x0000FF;
            if (x == 3 && y == 2) want = 0x00FF00;
            if (x == 4 && y == 2) want = 0xFE00FF;
            EXPECT_EQ(dest.pixel(x, y), memdcTestRgb(want)) << x << "," << y;
        }

    // Another mask colour, a part of the surface, and no destination at all.
    QImage dest2 = memdcTestImage(2, 1, 0x808080);
    // Takes the two surface pixels from (2, 1) on. The first is green, now the mask, so the grey
    // stays; the second is the near-magenta one and is copied.
    dc.TransBlt(&dest2, 0, 0, 2, 1, 2, 1, 0x00FF00);
    EXPECT_EQ(dest2.pixel(0, 0), memdcTestRgb(0x808080));
    EXPECT_EQ(dest2.pixel(1, 0), memdcTestRgb(0xFE00FF));
    dc.TransBlt();  // no parent: copies nowhere
    IAPP_MemDC none;
    // A surface that was never made has nothing to copy, so the destination keeps its pixels.
    none.TransBlt(&dest2);
    EXPECT_EQ(dest2.pixel(1, 0), memdcTestRgb(0xFE00FF));
}

TEST(MemDCTest, DisabledCopyEmbossesTheShape) {
    struct Case { qint64 highlight; qint64 shadow; qint64 mask; };
    // The expected pixels need real colours, so the two system values are resolved here, while
    // DisabledBlt below is handed them unresolved.
    const qint64 sysLight = IAPP_MemDC::TranslateColor(0x80000014);
    const qint64 sysShadow = IAPP_MemDC::TranslateColor(0x80000010);
    for (const Case& c : {Case{0x80000014, 0x80000010, 0xFFFFFF}, Case{0x00FFFF, 0xFF0000, 0xFFFFFF},
                          Case{0x00FFFF, 0xFF0000, 0xFF00FF}}) {
        IAPP_MemDC dc;
        dc.Init(5, 5);
        dc.Cls(c.mask);
        dc.FillRect(1, 1, 3, 3, 0x000000);  // a 2 x 2 black shape at (1, 1)
        QImage dest = memdcTestImage(5, 5, 0x00FF00);
        // The zero width and height stand for the whole surface. Pixels of the mask colour leave
        // the green destination alone; the rest is drawn in shadow, with a highlight copy one
        // pixel right and down.
        dc.DisabledBlt(&dest, 0, 0, 0, 0, 0, 0, c.mask, c.highlight, c.shadow);
        const qint64 hl = c.highlight == 0x80000014 ? sysLight : c.highlight;
        const qint64 sh = c.shadow == 0x80000010 ? sysShadow : c.shadow;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inShape = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                const bool underShape = x >= 2 && x <= 3 && y >= 2 && y <= 3;
                // The two squares overlap at (2, 2), where the shadow must win, hence the order of
                // the choice. (3, 3) is highlight only, and (1, 3) belongs to neither.
                const qint64 want = inShape ? sh : underShape ? hl : 0x00FF00;
                EXPECT_EQ(dest.pixel(x, y), memdcTestRgb(want)) << x << "," << y << " mask " << std::hex << c.mask;
            }
    }
}

TEST(MemDCTest, DisabledKeyColour) {
    struct Case { qint64 highlight; qint64 shadow; qint64 key; };
    // The key must differ from both colours. The results fit trying black, then 0x0000FF, then
    // 0xFF0000: with black and 0x0000FF taken, in either order, the third is left. Two colours can
    // never use up three candidates.
    for (const Case& c : {Case{0xFFFFFF, 0x808080, 0x000000}, Case{0x000000, 0x808080, 0x0000FF},
                          Case{0x000000, 0x0000FF, 0xFF0000}, Case{0x0000FF, 0x000000, 0xFF0000}})
        EXPECT_EQ(IAPP_MemDC::DisabledKeyColor(c.highlight, c.shadow), c.key);
}

TEST(MemDCTest, PicturesAndIcons) {
    // A bitmap picture: drawn plain, or with one colour transparent.
    QPixmap bmp(3, 1);
    bmp.fill(QColor(255, 0, 255));
    {
        QPainter p(&bmp);
        p.fillRect(1, 0, 1, 1, QColor(0, 0, 255));
    }
    const MemDCPicture pic = IAPP_MemDC::BitmapToPicture(bmp);
    ASSERT_EQ(pic.Type, 1);
    IAPP_MemDC dc;
    dc.Init(3, 1);
    dc.Cls(0x00FF00);
    // Magenta is the transparent colour here, so the green shows at (0, 0). Qt's blue reads back
    // from the surface as 0xFF0000.
    dc.PaintPicture(pic, 0, 0, 3, 1, 0, 0, 0xCC0020, 0xFF00FF);
    EXPECT_EQ(dc.GetPixel(0, 0), 0x00FF00);
    EXPECT_EQ(dc.GetPixel(1, 0), 0xFF0000);
    dc.PaintPicture(pic, 0, 0, 3, 1);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFF00FF);
    dc.PaintPicture(MemDCPicture{}, 0, 0, 3, 1);  // Type 0: nothing
    EXPECT_EQ(dc.GetPixel(1, 0), 0xFF0000);

    // A surface not yet made takes the picture's size.
    MemDCPicture big;
    big.Type = 1;
    // The pixmap's contents are never set, which is fine as only the size of the new surface is
    // checked.
    big.bitmap = QPixmap(96, 48);
    big.Width = 2540;
    big.Height = 1270;
    IAPP_MemDC fresh;
    fresh.PaintPicture(big);
    ASSERT_TRUE(fresh.IsCreated());
    // The size comes from the picture's Width and Height. The expected value goes through HM2Pix
    // as well, because a fixed 96 would hold only at 15 twips a pixel.
    EXPECT_EQ(fresh.Width(), qRound(IAPP_MemDC::HM2Pix(2540)));
    EXPECT_EQ(fresh.Height(), qRound(IAPP_MemDC::HM2Pix(1270)));

    // An icon from the surface: the magenta border is transparent.
    IAPP_MemDC face;
    face.Init(4, 4);
    face.Cls(0xFF00FF);
    // Fills the pixels 1 and 2 both ways, as 3 is the edge and not included; a magenta border one
    // pixel wide remains.
    face.FillRect(1, 1, 3, 3, 0x0000FF);
    const MemDCPicture icon = face.ExtractIcon(0xFF00FF);
    ASSERT_EQ(icon.Type, 3);
    const QImage img = icon.icon.pixmap(4, 4).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(img.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(IAPP_MemDC::IconToPicture(QIcon()).Type, 0);
    EXPECT_EQ(IAPP_MemDC().Image().Type, 0);
    EXPECT_EQ(face.Image().bitmap.toImage().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}

// A bitmap the caller keeps, and a bitmap picture, painted with a raster operation or with one
// colour transparent; the pixels read back.
TEST(MemDCTest, BitmapsAndPicturesPaintByRasterOperation) {
    QPixmap bmp(3, 1);
    bmp.fill(QColor(255, 0, 255));  // magenta, blue, magenta
    {
        QPainter p(&bmp);
        p.fillRect(1, 0, 1, 1, QColor(0, 0, 255));
    }
    // A mask of -1 means no transparent colour. left and middle are the expected pixels 0 and 1,
    // where magenta and blue meet the green: "or" on the middle one gives 0xFF0000 | 0x00FF00 =
    // 0xFFFF00, and the inverted copy ignores the green and gives 0x00FFFF.
    struct Case { const char* what; qint64 rop; qint64 mask; qint64 left; qint64 middle; };
    // The surface starts green (0x00FF00) each time.
    const Case cases[] = {
        {"copy", 0xCC0020, -1, 0xFF00FF, 0xFF0000},
        {"and", 0x8800C6, -1, 0x000000, 0x000000},
        {"or", 0xEE0086, -1, 0xFFFFFF, 0xFFFF00},
        {"xor", 0x660046, -1, 0xFFFFFF, 0xFFFF00},
        {"inverted copy", 0x330008, -1, 0x00FF00, 0x00FFFF},
        {"black", 0x42, -1, 0x000000, 0x000000},
        {"mask ignores the operation", 0x42, 0xFF00FF, 0x00FF00, 0xFF0000},
    };
    const MemDCPicture pic = IAPP_MemDC::BitmapToPicture(bmp);
    // Both ways of painting must agree for each case, and each starts on a new surface so that no
    // earlier result mixes in.
    for (const Case& c : cases) {
        IAPP_MemDC byBitmap;
        byBitmap.Init(3, 1);
        byBitmap.Cls(0x00FF00);
        byBitmap.PaintBitmap(bmp, 0, 0, 3, 1, 0, 0, c.rop, c.mask);
        EXPECT_EQ(byBitmap.GetPixel(0, 0), c.left) << c.what;
        EXPECT_EQ(byBitmap.GetPixel(1, 0), c.middle) << c.what;
        IAPP_MemDC byPicture;
        byPicture.Init(3, 1);
        byPicture.Cls(0x00FF00);
        byPicture.PaintPicture(pic, 0, 0, 3, 1, 0, 0, c.rop, c.mask);
        EXPECT_EQ(byPicture.GetPixel(0, 0), c.left) << c.what << " (picture)";
        EXPECT_EQ(byPicture.GetPixel(1, 0), c.middle) << c.what << " (picture)";
    }

    // A part of the bitmap to a place of the surface; the bitmap's own size when none is given;
    // the surface's clipping holds; nothing on a surface not yet made, and the bitmap is kept.
    IAPP_MemDC dc;
    dc.Init(4, 2);
    dc.Cls(0x00FF00);
    // Copies the single blue pixel at (1, 0) of the bitmap to (2, 1); its neighbours staying green
    // shows that the size was kept to.
    dc.PaintBitmap(bmp, 2, 1, 1, 1, 1, 0);
    EXPECT_EQ(dc.GetPixel(2, 1), 0xFF0000);
    EXPECT_EQ(dc.GetPixel(1, 1), 0x00FF00);
    EXPECT_EQ(dc.GetPixel(3, 1), 0x00FF00);
    dc.Cls(0x00FF00);
    dc.PaintBitmap(bmp);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFF00FF);
    EXPECT_EQ(dc.GetPixel(2, 0), 0xFF00FF);
    EXPECT_EQ(dc.GetPixel(3, 0), 0x00FF00);
    EXPECT_EQ(dc.GetPixel(0, 1), 0x00FF00);
    dc.Cls(0x00FF00);
    // Leaves column 0 outside the clipping. Unclipped, the bitmap would turn (0, 0) magenta.
    dc.SetClipRect(1, 0, 2, 1);
    dc.PaintBitmap(bmp);
    dc.SetClipRect(-1);
    EXPECT_EQ(dc.GetPixel(0, 0), 0x00FF00);
    EXPECT_EQ(dc.GetPixel(1, 0), 0xFF0000);
    IAPP_MemDC none;
    none.PaintBitmap(bmp);
    EXPECT_FALSE(none.IsCreated());
    EXPECT_EQ(bmp.toImage().pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
}

// The system's menu font needs no surface; a surface given it draws text of its height.
TEST(MemDCTest, SystemMenuFont) {
    const MemDCFont menu = IAPP_MemDC::SystemMenuFont();
    const QFontInfo info(QApplication::font("QMenu"));
    EXPECT_EQ(menu.Name, info.family());
    EXPECT_EQ(menu.Weight, info.weight());
    EXPECT_EQ(menu.Bold, info.weight() >= 400);
    EXPECT_EQ(menu.Italic, info.italic());
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // Size is in points, worked back from pixels: 12 pixels at 96 dpi are 9 points.
    EXPECT_NEAR(menu.Size, info.pixelSize() * 72.0 / dpi, 1e-9);
    EXPECT_GT(menu.Size, 0);

    IAPP_MemDC dc;
    dc.Init(60, 40);
    dc.Cls(0xFFFFFF);
    dc.setFont(menu);
    EXPECT_EQ(dc.Font().Name, menu.Name);
    dc.ExtTextOut(QStringLiteral("HHH"), 0, 0, 60, 40, 2, 2);
    // Ink rows of the text: they lie within the font's height below its origin.
    int top = -1, bottom = -1;
    // Going row by row, the first pixel that is not white sets top and the last one sets bottom.
    // Softened edge pixels count as ink too.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (dc.GetPixel(x, y) != 0xFFFFFF) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    // Also fails when no ink was found, since top is then still -1.
    ASSERT_GE(top, 2);
    EXPECT_LT(bottom, 2 + dc.FontHeight());
    // Guards against text drawn far too small: a capital H should cover at least half the font's
    // pixel size.
    EXPECT_GE(bottom - top + 1, info.pixelSize() / 2);
}

TEST(MemDCTest, MenuPictureCarriesTheDisabledLook) {
    QImage src(16, 16, QImage::Format_ARGB32);
    src.fill(Qt::transparent);
    // A black square over pixels 4 to 7 both ways; its highlight, moved by one, covers 5 to 8.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            src.setPixel(x, y, 0xFF000000u);
    const QIcon icon = MenuPictureIcon(QIcon(QPixmap::fromImage(src)));
    const QImage normal = icon.pixmap(16, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(normal.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(disabled.pixel(5, 5), memdcTestRgb(IAPP_MemDC::TranslateColor(0x80000010)));
    // (8, 8) lies in the moved square only and so shows the highlight, while (9, 9) is past both
    // and must stay transparent.
    EXPECT_EQ(disabled.pixel(8, 8), memdcTestRgb(IAPP_MemDC::TranslateColor(0x80000014)));
    EXPECT_EQ(qAlpha(disabled.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(disabled.pixel(9, 9)), 0);
    EXPECT_TRUE(MenuPictureIcon(QIcon()).isNull());
}

}  // namespace
