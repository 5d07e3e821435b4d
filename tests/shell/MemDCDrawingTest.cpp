// The drawing surface's drawing calls, each drawn and read back pixel by pixel: pens and brushes
// and who owns them, rectangles, ellipses, lines, edges, frame controls, clipping, text, raster
// copies (plain, stretched, loaded, raw pixels) and taking the bitmap out.
#include "shell/IAPP_MemDC.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace hv;

namespace {

constexpr qint64 kMdtRed = 0x0000FF, kMdtGreen = 0x00FF00, kMdtBlue = 0xFF0000, kMdtWhite = 0xFFFFFF, kMdtBlack = 0,
                 kMdtMagenta = 0xFF00FF;

qint64 mdtSys(int index) { return IAPP_MemDC::TranslateColor(0x80000000LL | index); }

// The pixels of a rectangle that are not the given colour.
int mdtOthers(const IAPP_MemDC& dc, const QRect& r, qint64 colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dc.GetPixel(x, y) != colour;
    return n;
}

struct MdtPt {
    int x;
    int y;
    qint64 colour;
};

void mdtExpect(const IAPP_MemDC& dc, std::initializer_list<MdtPt> points, const char* what) {
    for (const MdtPt& p : points)
        EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << what << " at " << p.x << "," << p.y;
}

TEST(MemDCDrawingTest, AssignedBrushesAndPensBelongToTheSurface) {
    IAPP_MemDC dc;
    dc.Init(20, 20);
    const qint64 b1 = IAPP_MemDC::CreateBrush(kMdtRed);
    const qint64 b2 = IAPP_MemDC::CreateBrush(kMdtGreen);
    ASSERT_NE(b1, 0);
    dc.setBrush(b1);
    dc.setBrush(b2);  // replaces and deletes the first
    EXPECT_FALSE(IAPP_MemDC::IsObject(b1));
    dc.setBrush(b2);  // the same again: nothing changes
    EXPECT_TRUE(IAPP_MemDC::IsObject(b2));
    EXPECT_EQ(dc.brush(), b2);

    const qint64 dots = dc.DotBrush();
    EXPECT_EQ(dc.DotBrush(), dots);
    dc.setBrush(dots);
    EXPECT_FALSE(IAPP_MemDC::IsObject(b2));
    const qint64 b3 = IAPP_MemDC::CreateBrush(kMdtBlue);
    dc.setBrush(b3);  // the dot brush it replaces is never deleted
    EXPECT_TRUE(IAPP_MemDC::IsObject(dots));

    dc.setBrush(0);  // the brush from before the first assignment (white) is back, the last deleted
    EXPECT_FALSE(IAPP_MemDC::IsObject(b3));
    dc.Cls(kMdtMagenta);
    dc.Rectangle();
    mdtExpect(dc, {{0, 0, kMdtBlack}, {19, 19, kMdtBlack}, {10, 10, kMdtWhite}}, "the DC's own brush and pen");

    // a brush handed to FillRect stays the caller's
    const qint64 caller = IAPP_MemDC::CreateBrush(kMdtGreen);
    dc.FillRect(0, 0, 5, 5, -1, caller);
    EXPECT_EQ(dc.GetPixel(4, 4), kMdtGreen);
    dc.Cls(-1, caller);
    EXPECT_EQ(dc.GetPixel(19, 19), kMdtGreen);
    EXPECT_TRUE(IAPP_MemDC::DeleteObject(caller));
    EXPECT_FALSE(IAPP_MemDC::DeleteObject(caller));

    const qint64 p1 = IAPP_MemDC::CreatePen(kMdtRed);
    dc.setPen(p1);
    dc.DrawLine(0, 0, 0, 0);  // no colour, no pen: the pen from before comes back, p1 goes
    EXPECT_FALSE(IAPP_MemDC::IsObject(p1));
    EXPECT_EQ(dc.pen(), 0);

    EXPECT_EQ(IAPP_MemDC::CreateBrush(kMdtRed, 3), 0);  // a pattern needs a bitmap
    EXPECT_EQ(IAPP_MemDC::CreatePen(kMdtRed, 9), 0);

    const qint64 owned = IAPP_MemDC::CreatePen(kMdtBlue);
    dc.setPen(owned);
    dc.Destroy();  // deletes the surface's pen and the dot brush
    EXPECT_FALSE(IAPP_MemDC::IsObject(owned));
    EXPECT_FALSE(IAPP_MemDC::IsObject(dots));
    EXPECT_EQ(dc.DotBrush(), 0);  // not created
}

TEST(MemDCDrawingTest, DotBrushIsACheckerboardOfTextAndBackgroundColours) {
    IAPP_MemDC dc;
    dc.Init(8, 8);
    dc.setForeColor(kMdtRed);
    dc.setBackColor(kMdtBlue);
    dc.FillRect(0, 0, 8, 8, -1, dc.DotBrush());
    mdtExpect(dc, {{0, 0, kMdtBlue}, {1, 0, kMdtRed}, {0, 1, kMdtRed}, {1, 1, kMdtBlue}, {7, 7, kMdtBlue}}, "dots");
}

TEST(MemDCDrawingTest, RectangleFillsWithTheBrushAndOutlinesWithThePen) {
    IAPP_MemDC dc;
    dc.Init(20, 20);
    dc.Cls(kMdtWhite);
    dc.Rectangle(2, 2, 10, 8, kMdtGreen, 0, kMdtRed);
    mdtExpect(dc, {{2, 2, kMdtRed}, {9, 2, kMdtRed}, {2, 7, kMdtRed}, {9, 7, kMdtRed}, {5, 5, kMdtGreen}, {10, 5, kMdtWhite},
                   {5, 8, kMdtWhite}, {1, 1, kMdtWhite}},
              "filled and outlined");
    EXPECT_NE(dc.brush(), 0);  // the brush and pen made for it stay assigned
    EXPECT_NE(dc.pen(), 0);

    // right and bottom left of and above left and top: to the surface's edges, with the brush
    // and pen now assigned
    dc.Rectangle(12, 12, 0, 0);
    mdtExpect(dc, {{12, 12, kMdtRed}, {19, 19, kMdtRed}, {15, 15, kMdtGreen}, {11, 11, kMdtWhite}}, "to the edges");

    // a hollow brush keeps the inside; a null pen leaves the outline out and the fill a pixel short
    dc.Cls(kMdtWhite);
    dc.Rectangle(0, 0, 10, 10, -1, IAPP_MemDC::CreateBrush(0, 1), kMdtBlue);
    mdtExpect(dc, {{0, 0, kMdtBlue}, {5, 5, kMdtWhite}}, "hollow");
    dc.Cls(kMdtWhite);
    dc.Rectangle(0, 0, 10, 10, kMdtGreen, 0, -1, IAPP_MemDC::CreatePen(0, 5));
    mdtExpect(dc, {{0, 0, kMdtGreen}, {8, 8, kMdtGreen}, {9, 9, kMdtWhite}, {9, 0, kMdtWhite}}, "no outline");

    // horizontal hatching: lines of the brush colour on the background colour
    dc.Cls(kMdtWhite);
    dc.Rectangle(0, 0, 20, 20, -1, IAPP_MemDC::CreateBrush(kMdtBlue, 2, 0), -1, IAPP_MemDC::CreatePen(0, 5));
    int blueRows = 0, whiteRows = 0;
    for (int y = 0; y < 19; ++y) {
        blueRows += mdtOthers(dc, QRect(0, y, 19, 1), kMdtBlue) == 0;
        whiteRows += mdtOthers(dc, QRect(0, y, 19, 1), kMdtWhite) == 0;
    }
    EXPECT_GT(blueRows, 0);
    EXPECT_GT(whiteRows, blueRows);
}

TEST(MemDCDrawingTest, EllipseDrawsItsOutlineOnly) {
    IAPP_MemDC dc;
    dc.Init(21, 21);
    dc.Cls(kMdtWhite);
    dc.setBrush(IAPP_MemDC::CreateBrush(kMdtGreen));  // not used: nothing is filled
    dc.DrawEllipse(0, 0, 21, 21, kMdtRed);
    mdtExpect(dc, {{10, 0, kMdtRed}, {0, 10, kMdtRed}, {20, 10, kMdtRed}, {10, 20, kMdtRed}, {10, 10, kMdtWhite}, {0, 0, kMdtWhite},
                   {20, 20, kMdtWhite}},
              "ellipse");
}

TEST(MemDCDrawingTest, LinesStopShortOfTheirEndAndGoOnFromIt) {
    IAPP_MemDC dc;
    dc.Init(60, 60);
    dc.Cls(kMdtWhite);
    dc.DrawLine(0, 5, 10, 5, kMdtRed);
    EXPECT_EQ(mdtOthers(dc, QRect(0, 5, 10, 1), kMdtRed), 0);
    EXPECT_EQ(dc.GetPixel(10, 5), kMdtWhite);  // the end point is not drawn
    const qint64 red = dc.pen();

    dc.DrawLine(-1, 0, 10, 15, kMdtGreen);  // from where the last line ended
    EXPECT_FALSE(IAPP_MemDC::IsObject(red));
    EXPECT_EQ(dc.GetPixel(10, 5), kMdtGreen);
    EXPECT_EQ(mdtOthers(dc, QRect(10, 5, 1, 10), kMdtGreen), 0);
    EXPECT_EQ(dc.GetPixel(10, 15), kMdtWhite);

    dc.DrawLine(-1, 0, 50, 50, -1, IAPP_MemDC::CreatePen(kMdtBlue));  // a diagonal from (10, 15)
    EXPECT_EQ(dc.GetPixel(10, 15), kMdtBlue);
    EXPECT_EQ(dc.GetPixel(50, 50), kMdtWhite);
    int blue = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            blue += dc.GetPixel(x, y) == kMdtBlue;
    EXPECT_EQ(blue, 40);  // one pixel per step of the longer side

    // a dashed pen leaves gaps
    dc.Cls(kMdtWhite);
    dc.DrawLine(0, 30, 60, 30, -1, IAPP_MemDC::CreatePen(kMdtRed, 1));
    const int gaps = mdtOthers(dc, QRect(0, 30, 59, 1), kMdtRed);
    EXPECT_GT(gaps, 5);
    EXPECT_LT(gaps, 50);
}

TEST(MemDCDrawingTest, EdgesTakeTheSystemColoursOfTheirSides) {
    IAPP_MemDC dc;
    dc.Init(30, 30);
    dc.Cls(kMdtMagenta);
    dc.DrawEdge(0, 0, 10, 10);  // sunken outer border on all four sides
    mdtExpect(dc, {{0, 0, mdtSys(16)}, {0, 8, mdtSys(16)}, {8, 0, mdtSys(16)}, {9, 9, mdtSys(20)}, {0, 9, mdtSys(20)},
                   {9, 0, mdtSys(20)}, {1, 1, kMdtMagenta}, {5, 5, kMdtMagenta}, {10, 10, kMdtMagenta}},
              "sunken outer");

    dc.Cls(kMdtMagenta);
    dc.DrawEdge(10, 10, 0, 0, 5, 0x80F);  // raised inner and outer with the middle, to the edges
    mdtExpect(dc, {{10, 10, mdtSys(22)}, {11, 11, mdtSys(20)}, {29, 29, mdtSys(21)}, {28, 28, mdtSys(16)},
                   {20, 20, mdtSys(15)}, {9, 9, kMdtMagenta}},
              "raised with middle");

    dc.Cls(kMdtMagenta);
    dc.DrawEdge(0, 0, 10, 10, 2, 1);  // the left side only
    mdtExpect(dc, {{0, 5, mdtSys(16)}, {5, 0, kMdtMagenta}, {9, 5, kMdtMagenta}, {5, 9, kMdtMagenta}}, "left only");
}

TEST(MemDCDrawingTest, FrameControlsDrawButtonsBoxesAndArrows) {
    IAPP_MemDC dc;
    dc.Init(16, 16);
    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl();  // a push button over the whole surface
    mdtExpect(dc, {{0, 0, mdtSys(22)}, {15, 15, mdtSys(21)}, {8, 8, mdtSys(15)}}, "push button");
    dc.DrawFrameControl(0, 0, -1, -1, 4, 0x210);  // pushed: sunken
    mdtExpect(dc, {{0, 0, mdtSys(16)}, {15, 15, mdtSys(20)}, {8, 8, mdtSys(15)}}, "pushed");

    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl(0, 0, 13, 13, 4, 0);  // an empty check box
    EXPECT_EQ(dc.GetPixel(0, 0), mdtSys(16));
    EXPECT_EQ(mdtOthers(dc, QRect(2, 2, 9, 9), mdtSys(5)), 0);
    dc.DrawFrameControl(0, 0, 13, 13, 4, 0x400);  // checked: a mark inside
    EXPECT_GT(mdtOthers(dc, QRect(2, 2, 9, 9), mdtSys(5)), 5);
    EXPECT_EQ(dc.GetPixel(14, 14), kMdtMagenta);

    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl(0, 0, 16, 16, 4, 0x404);  // a chosen option button: its dot in the middle
    EXPECT_EQ(dc.GetPixel(7, 7), mdtSys(18));
    EXPECT_EQ(dc.GetPixel(0, 0), kMdtMagenta);

    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl(0, 0, 16, 16, 3, 1);  // a scroll bar's down arrow
    EXPECT_EQ(dc.GetPixel(0, 0), mdtSys(22));
    EXPECT_EQ(dc.GetPixel(8, 8), mdtSys(18));
    EXPECT_EQ(dc.GetPixel(8, 4), mdtSys(15));  // above the arrow's point

    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl(0, 0, 16, 16, 1, 0);  // a caption's close button: a cross in the middle
    EXPECT_EQ(dc.GetPixel(4, 4), mdtSys(18));
    EXPECT_EQ(dc.GetPixel(10, 4), mdtSys(18));
    EXPECT_EQ(dc.GetPixel(8, 3), mdtSys(15));

    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl(0, 0, 16, 16, 2, 2);  // a menu's bullet: black on white
    EXPECT_EQ(dc.GetPixel(7, 7), kMdtBlack);
    EXPECT_EQ(dc.GetPixel(1, 1), kMdtWhite);

    dc.Cls(kMdtMagenta);
    dc.DrawFrameControl(0, 0, 16, 16, 9, 0);  // no such control: nothing
    EXPECT_EQ(mdtOthers(dc, QRect(0, 0, 16, 16), kMdtMagenta), 0);
}

TEST(MemDCDrawingTest, ClippingLimitsEveryDrawing) {
    IAPP_MemDC dc;
    dc.Init(60, 60);
    dc.Cls(kMdtWhite);
    dc.SetClipRect(50, 50, 10, 10);  // normalised to (10, 10)-(50, 50)
    dc.FillRect(0, 0, -1, -1, kMdtRed);
    EXPECT_EQ(dc.GetPixel(5, 5), -1);  // outside the clipping
    dc.SetPixel(5, 5, kMdtGreen);
    dc.DrawLine(0, 30, 60, 30, kMdtBlue);
    dc.SetClipRect(-1);
    mdtExpect(dc, {{10, 10, kMdtRed}, {49, 49, kMdtRed}, {9, 9, kMdtWhite}, {50, 50, kMdtWhite}, {5, 5, kMdtWhite},
                   {20, 30, kMdtBlue}, {5, 30, kMdtWhite}, {55, 30, kMdtWhite}},
              "clipped");

    dc.SetClipRect(0, 0, 0, 0);  // an empty rectangle: nothing is drawn
    dc.Cls(kMdtGreen);
    dc.SetClipRect(-1);
    EXPECT_EQ(mdtOthers(dc, QRect(0, 0, 60, 60), kMdtGreen), 60 * 60);
}

TEST(MemDCDrawingTest, TextOutputInColoursAndRectangles) {
    IAPP_MemDC dc;
    dc.Init(120, 40);
    dc.Cls(kMdtWhite);
    dc.setForeColor(kMdtBlue);
    dc.setBackColor(kMdtGreen);

    // the option to fill: the rectangle in the background colour, the text from (xOffset, yOffset)
    dc.ExtTextOut("", 0, 0, 10, 10, 0, 0, 2);
    EXPECT_EQ(mdtOthers(dc, QRect(0, 0, 10, 10), kMdtGreen), 0);
    EXPECT_EQ(dc.GetPixel(10, 10), kMdtWhite);

    dc.Cls(kMdtWhite);
    dc.setBackStyle(1);  // transparent
    const QString text = QStringLiteral("WWW");
    dc.ExtTextOut(text, 0, 0, 0, 0, 20, 10);
    const int w = dc.TextWidth(text), h = dc.FontHeight();
    ASSERT_GT(w, 0);
    EXPECT_GT(mdtOthers(dc, QRect(20, 10, w, h), kMdtWhite), 0);  // ink inside the text's cell
    EXPECT_EQ(mdtOthers(dc, QRect(0, 0, 20, 40), kMdtWhite), 0);  // none left of it

    // clipped to the rectangle: no ink outside it
    dc.Cls(kMdtWhite);
    dc.ExtTextOut(text, 0, 0, 25, 40, 20, 10, 4);
    EXPECT_EQ(mdtOthers(dc, QRect(25, 0, 95, 40), kMdtWhite), 0);
    EXPECT_GT(mdtOthers(dc, QRect(20, 10, 5, h), kMdtWhite), 0);

    // opaque: the text's cell takes the background colour
    dc.Cls(kMdtWhite);
    dc.setBackStyle(2);
    dc.ExtTextOut(text, 0, 0, 0, 0, 20, 10);
    EXPECT_EQ(dc.GetPixel(20, 10), kMdtGreen);

    // measuring: the rectangle comes back as the text's, nothing is drawn
    dc.Cls(kMdtWhite);
    int l = 5, t = 6, r = 5, b = 6;
    dc.DrawText(text, l, t, r, b, 0x400 | 0x20);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(t, 6);
    EXPECT_EQ(r, 5 + w);
    EXPECT_EQ(b, 6 + QFontMetrics(QFont()).height());
    EXPECT_EQ(mdtOthers(dc, QRect(0, 0, 120, 40), kMdtWhite), 0);

    // centred on one line: as much room on the left of the ink as on the right
    dc.setBackStyle(1);
    l = 0, t = 0, r = 120, b = 40;
    dc.DrawText(text, l, t, r, b, 0x20 | 0x1 | 0x4);
    EXPECT_EQ(r, 120);  // drawing leaves the rectangle as it was
    int first = -1, last = -1;
    for (int x = 0; x < 120; ++x)
        if (mdtOthers(dc, QRect(x, 0, 1, 40), kMdtWhite) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, 119 - last, 3);
}

TEST(MemDCDrawingTest, CopiesPlainStretchedMirroredAndByRasterOperation) {
    QImage dest(8, 4, QImage::Format_RGB32);
    dest.fill(Qt::white);
    IAPP_MemDC dc;
    dc.Init(4, 2, &dest);
    dc.FillRect(0, 0, 2, 2, kMdtRed);
    dc.FillRect(2, 0, 4, 2, kMdtBlue);
    IAPP_MemDC view;
    view.Init(8, 4, nullptr, &dest);  // reads the destination back

    dc.StretchBlt();  // to the parent: the whole surface onto its own size
    mdtExpect(view, {{0, 0, kMdtRed}, {1, 1, kMdtRed}, {2, 0, kMdtBlue}, {3, 1, kMdtBlue}, {4, 0, kMdtWhite}}, "same size");
    dc.StretchBlt(&dest, 0, 0, 8, 4);  // doubled
    mdtExpect(view, {{0, 0, kMdtRed}, {3, 3, kMdtRed}, {4, 0, kMdtBlue}, {7, 3, kMdtBlue}}, "doubled");
    dc.StretchBlt(&dest, 8, 0, -8, 4);  // mirrored left to right
    mdtExpect(view, {{0, 0, kMdtBlue}, {3, 3, kMdtBlue}, {4, 0, kMdtRed}, {7, 3, kMdtRed}}, "mirrored");
    dc.StretchBlt(&dest, 0, 0, 2, 1, 2, 0, 2, 2);  // a part, shrunk
    mdtExpect(view, {{0, 0, kMdtBlue}, {1, 0, kMdtBlue}, {0, 1, kMdtBlue}, {4, 0, kMdtRed}}, "shrunk");

    dest.fill(QColor(255, 255, 0));  // yellow: OLE 0x00FFFF
    dc.BitBlt(&dest, 0, 0, 0, 0, 0, 0, 0x8800C6);  // and
    mdtExpect(view, {{0, 0, 0x0000FF}, {2, 0, 0x000000}, {4, 0, 0x00FFFF}}, "and");
    dest.fill(QColor(255, 255, 0));
    dc.BitBlt(&dest, 0, 0, 0, 0, 0, 0, 0x660046);  // xor
    mdtExpect(view, {{0, 0, 0x00FF00}, {2, 0, 0xFFFFFF}}, "xor");
    dc.BitBlt(&dest, 0, 0, 0, 0, 0, 0, 0xEE0086);  // or
    mdtExpect(view, {{0, 0, 0x00FFFF}, {2, 0, 0xFFFFFF}}, "or");
    dc.BitBlt(&dest, 0, 0, 1, 1, 0, 0, 0x330008);  // inverted copy
    mdtExpect(view, {{0, 0, 0xFFFF00}, {1, 0, 0x00FFFF}}, "inverted");
    dc.BitBlt(&dest, 0, 0, 2, 2, 0, 0, 0x42);  // black
    mdtExpect(view, {{1, 1, kMdtBlack}, {2, 1, 0xFFFFFF}}, "black");
    dc.BitBlt(&dest, 0, 0, 2, 2, 0, 0, 0xF00021);  // an operation the surface does not do: nothing
    EXPECT_EQ(view.GetPixel(1, 1), kMdtBlack);

    // into the surface from another image, under the surface's clipping
    QImage src(4, 2, QImage::Format_RGB32);
    src.fill(Qt::green);
    dc.SetClipRect(0, 0, 1, 2);
    dc.LoadBlt(&src, 0, 0, 0, 0, 2, 2);
    dc.SetClipRect(-1);
    mdtExpect(dc, {{0, 0, kMdtGreen}, {0, 1, kMdtGreen}, {1, 0, kMdtRed}, {2, 0, kMdtBlue}}, "loaded");
    dc.LoadBlt(nullptr, 4, 0, 2, 0, 2, 2);  // from the parent (still yellow on its right)
    mdtExpect(dc, {{2, 0, 0x00FFFF}, {3, 1, 0x00FFFF}}, "loaded from the parent");
}

TEST(MemDCDrawingTest, RawPixelsAreBottomUpBlueGreenRed) {
    IAPP_MemDC dc;
    dc.Init(4, 4);
    dc.Cls(kMdtMagenta);
    // 2 x 2 pixels, rows of 6 bytes filled to 8, the bottom row first
    const char bits[] = {'\xFF', 0, 0, 0, '\xFF', 0, 0, 0,           // bottom: blue, green
                         0, 0, '\xFF', '\xFF', '\xFF', '\xFF', 0, 0};  // top: red, white
    EXPECT_TRUE(dc.SetDIBits(1, 1, 2, 2, QByteArray(bits, sizeof bits)));
    mdtExpect(dc, {{1, 1, kMdtRed}, {2, 1, kMdtWhite}, {1, 2, kMdtBlue}, {2, 2, kMdtGreen}, {0, 0, kMdtMagenta}, {3, 3, kMdtMagenta}},
              "raw pixels");
    EXPECT_FALSE(dc.SetDIBits(0, 0, 2, 2, QByteArray()));
    EXPECT_FALSE(dc.SetDIBits(0, 0, 2, 2, QByteArray(bits, 10)));  // short of the second row
    EXPECT_EQ(dc.GetPixel(0, 0), kMdtMagenta);
}

TEST(MemDCDrawingTest, DetachingTheBitmapHandsItToTheCaller) {
    IAPP_MemDC dc;
    dc.Init(10, 10);
    dc.Cls(kMdtRed);
    const QImage taken = dc.DetachBitmap();
    ASSERT_EQ(taken.size(), QSize(10, 10));
    EXPECT_EQ(taken.pixel(5, 5), qRgb(255, 0, 0));
    dc.FillRect(0, 0, 10, 10, kMdtBlue);  // drawing goes to the DC's one-pixel bitmap
    EXPECT_EQ(dc.hdc()->size(), QSize(1, 1));
    EXPECT_EQ(dc.GetPixel(0, 0), kMdtBlue);
    EXPECT_EQ(taken.pixel(0, 0), qRgb(255, 0, 0));
    dc.Destroy();  // no bitmap of its own: the surface stays
    EXPECT_TRUE(dc.IsCreated());
    EXPECT_TRUE(dc.DetachBitmap().isNull());

    IAPP_MemDC other;
    other.Init(4, 4);
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    EXPECT_EQ(other.DetachBitmap(green).size(), QSize(4, 4));
    EXPECT_EQ(other.GetPixel(3, 3), kMdtGreen);
    other.Destroy();  // the new bitmap is the surface's: it goes with the surface
    EXPECT_FALSE(other.IsCreated());

    // over a caller's image: a new bitmap is drawn on, and Destroy puts the caller's pixels back
    QImage callers(5, 5, QImage::Format_RGB32);
    callers.fill(Qt::yellow);
    IAPP_MemDC over;
    over.Init(5, 5, nullptr, &callers);
    EXPECT_TRUE(over.DetachBitmap(green).isNull());  // the caller's pixels are not the surface's to give
    EXPECT_EQ(over.GetPixel(0, 0), kMdtGreen);
    over.Destroy();
    EXPECT_TRUE(over.IsCreated());
    EXPECT_EQ(callers.size(), QSize(5, 5));
    EXPECT_EQ(callers.pixel(0, 0), qRgb(255, 255, 0));
}

}  // namespace
