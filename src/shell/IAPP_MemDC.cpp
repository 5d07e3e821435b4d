/*
 * Draws on a 32-bit QImage through an interface of integer colours, numeric pen and brush handles,
 * and raster operation codes, turning each into its QPainter counterpart. Init comes first and
 * either makes an image or borrows the caller's; drawing calls before it do nothing, apart from
 * PaintPicture and PaintDisabledPicture, which call Init themselves. The surface keeps its
 * colours, font, clip rectangle, selected pen and brush and last line end, and each drawing call
 * opens a short-lived painter and sets it up from that state. Pens and brushes live in one table
 * shared by the surfaces, and Destroy deletes those a surface still holds. Copies between images
 * meet in blit, or in TransparentCopy and DisabledCopy when a mask colour is involved.
 */
#include "shell/IAPP_MemDC.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <unordered_map>

namespace hv {

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of QRgb: 0x4080FF gives red 255,
// green 128, blue 64. Higher bits are ignored, so -1 comes out as white; callers for which -1
// means "no colour" must test for it first.
QColor memdcColor(qint64 ole) {
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

// The inverse of memdcColor. Alpha is dropped, so a pixel read from an image can be compared
// directly with a colour value whatever its alpha.
qint64 memdcOle(QRgb c) { return qint64(qRed(c)) | (qint64(qGreen(c)) << 8) | (qint64(qBlue(c)) << 16); }

// The display elements 0..34 of the system colours, as the palette's roles give them.
QColor memdcSystemColor(int index) {
    // Without an application object there is no palette to ask, so a default-constructed one
    // stands in and the lookup still gives a colour.
    const QPalette pal = qApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 0: return pal.color(QPalette::Button);            // scroll bar
    case 1: return pal.color(QPalette::Dark);              // desktop
    case 2: case 27: return pal.color(QPalette::Highlight); // active caption
    case 3: case 28: return pal.color(QPalette::Mid);      // inactive caption
    case 4: case 30: return pal.color(QPalette::Window);   // menu, menu bar
    case 5: return pal.color(QPalette::Base);              // window
    case 6: return pal.color(QPalette::Shadow);            // window frame
    case 7: case 8: case 18: return pal.color(QPalette::Text);
    case 9: return pal.color(QPalette::HighlightedText);   // caption text
    case 10: case 11: return pal.color(QPalette::Button);
    case 12: return pal.color(QPalette::Mid);              // MDI background
    case 13: case 29: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);           // button face
    case 16: return pal.color(QPalette::Dark);             // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 19: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return pal.color(QPalette::Light);            // button highlight
    case 21: return pal.color(QPalette::Shadow);           // 3-D dark shadow
    case 22: return pal.color(QPalette::Midlight);         // 3-D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);             // hot-tracked item
    case 25: case 31: case 32: case 33: case 34: return pal.color(QPalette::Window);
    default: return QColor(Qt::black);
    }
}

// These greys pass through GreyscaleBitmap unchanged. Alpha is masked off before comparing, and as
// the three channels of a grey are equal, the byte order of the table does not matter.
bool memdcPreservedGrey(QRgb c) {
    static const QRgb greys[] = {0x000000, 0x101010, 0x202020, 0x303030, 0x404040, 0x505050,
                                 0x606060, 0x707070, 0x808080, 0xA0A0A0, 0xB0B0B0, 0xC0C0C0,
                                 0xD0D0D0, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF};
    const QRgb rgb = c & 0xFFFFFF;
    for (QRgb g : greys)
        if (g == rgb)
            return true;
    return false;
}

// 2.5 becomes 2 and 3.5 becomes 4, which differs from std::round at exact halves.
int memdcRoundEven(double v) { return int(std::nearbyint(v)); }  // default rounding: halves to even

// The high bit marks the value as a system colour index, and TranslateColor takes it off again to
// look up the palette.
QColor memdcSys(int index) { return memdcColor(IAPP_MemDC::TranslateColor(0x80000000LL | index)); }

// ---- pens and brushes ----
// Every pen and brush made here lives in one table until it is deleted; the stock objects a
// surface starts with (a white brush, a black pen) and the dark grey brush are never deleted.
struct MemDCObject {
    // Tells which of the two kinds a handle names; selectInto, qtPen and qtBrush use it to refuse
    // a handle of the wrong kind.
    bool isPen = false;
    // For a brush 0 is solid, 1 draws nothing and 2 is hatched. For a pen it is the index into the
    // style table in qtPen, where 5 draws nothing.
    int style = 0;
    // Already translated, red in the low byte: a system colour is fixed when the object is made
    // and does not follow a later palette change.
    qint64 rgb = 0;
    int extra = 0;  // a pen's width, a brush's hatch
    bool stock = false;
    bool dots = false;  // the dot brush: text and background colours
};

// The fixed handles stay below 0x100, where memdcAddObject starts counting, so they cannot clash
// with created ones. 0 is left free to mean "no object".
constexpr qint64 kMemDCWhiteBrush = 1, kMemDCDarkGreyBrush = 2, kMemDCBlackPen = 3;

// The table is built on the first call, with the stock entries already in it, so no lookup can
// come before they exist.
std::unordered_map<qint64, MemDCObject>& memdcObjects() {
    static std::unordered_map<qint64, MemDCObject> objects = [] {
        std::unordered_map<qint64, MemDCObject> m;
        m[kMemDCWhiteBrush] = MemDCObject{false, 0, 0xFFFFFF, 0, true, false};
        m[kMemDCDarkGreyBrush] = MemDCObject{false, 0, 0x404040, 0, true, false};
        m[kMemDCBlackPen] = MemDCObject{true, 0, 0, 1, true, false};
        return m;
    }();
    return objects;
}

// Handles count up from 0x100 and are not reused. A handle kept after its object was deleted is
// therefore simply not found, instead of naming a newer pen or brush.
qint64 memdcAddObject(const MemDCObject& o) {
    static qint64 next = 0x100;
    memdcObjects()[next] = o;
    return next++;
}

// The pointer leads into the table itself. Adding other objects leaves it valid, but erasing this
// one ends it, so do not hold it across DeleteObject.
const MemDCObject* memdcFind(qint64 handle) {
    const auto& m = memdcObjects();
    const auto it = m.find(handle);
    return it == m.end() ? nullptr : &it->second;
}

// A raster operation as a composition mode; false for one the surface does not do.
bool memdcRasterMode(qint64 rop, QPainter::CompositionMode& mode) {
    // On false, mode is left unset and must not be read. The plain black and white fills are
    // missing here because blit handles them before it asks.
    switch (rop) {
    case 0xCC0020: mode = QPainter::CompositionMode_Source; return true;
    case 0x8800C6: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case 0xEE0086: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case 0x660046: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case 0x330008: mode = QPainter::RasterOp_NotSource; return true;
    case 0x550009: mode = QPainter::RasterOp_NotDestination; return true;
    default: return false;
    }
}

}  // namespace

// A second call first runs Destroy, so pens, brushes and a swapped bitmap of the earlier use are
// put back or deleted before the fields are overwritten.
QImage* IAPP_MemDC::Init(int PixelWidth, int PixelHeight, QImage* hParentDC, QImage* hMemoryDC) {
    if (IsCreated())
        Destroy();
    // The size given here is kept even when the image is borrowed. It is not checked against that
    // image, and it supplies the default extent of copies and the far edges in applyEdgeRule.
    m_height = PixelHeight;
    m_width = PixelWidth;
    m_parent = hParentDC;
    m_backColor = 0xFFFFFF;
    m_foreColor = 0;
    // 2 is the opaque style: text and the gaps of patterned brushes get the background colour
    // behind them. The drawing code treats any other value as transparent.
    m_backStyle = 2;
    m_font = qApp ? QApplication::font() : QFont();
    m_selBrush = kMemDCWhiteBrush;
    m_selPen = kMemDCBlackPen;
    // The stock brush and pen are selected but not recorded as assigned. m_brush and m_pen stay 0,
    // so Destroy has nothing to delete for them.
    m_brush = m_pen = m_hBrushOld = m_hPenOld = m_dotBrush = 0;
    m_clipped = false;
    m_current = QPoint(0, 0);
    m_bmpOld = QImage();
    m_hasBmpOld = false;
    if (hMemoryDC) {
        // Only the pointer is kept: the caller's image must outlive its use here, and its pixels
        // are neither cleared nor copied.
        m_hdc = hMemoryDC;
        m_ownDC = false;
        m_ownBitmap = false;
    } else {
        // Negative sizes are raised to 0, which gives a null image instead of passing an invalid
        // size on.
        m_own = QImage(std::max(0, m_width), std::max(0, m_height), QImage::Format_RGB32);
        m_own.fill(Qt::white);
        if (hParentDC) {
            // Font and setFont convert points to pixels by the image's own resolution, so taking
            // over the parent's makes a font of a given size come out equally tall on both.
            m_own.setDotsPerMeterX(hParentDC->dotsPerMeterX());
            m_own.setDotsPerMeterY(hParentDC->dotsPerMeterY());
        }
        m_hdc = &m_own;
        m_ownDC = true;
        m_ownBitmap = true;
        // the one-pixel bitmap a new device context holds, until the surface's own replaces it
        m_bmpOld = QImage(1, 1, QImage::Format_RGB32);
        m_bmpOld.fill(Qt::black);
        m_hasBmpOld = true;
    }
    return m_hdc;
}

// The order matters: the starting pen and brush are selected again before the assigned ones are
// deleted, so the selection does not name a dead handle. A borrowed image whose bitmap was not
// swapped stays attached; only pens, brushes and the font are reset.
void IAPP_MemDC::Destroy() {
    if (!IsCreated())
        return;
    if (m_hPenOld) {
        m_selPen = m_hPenOld;
        m_hPenOld = 0;
    }
    if (m_hBrushOld) {
        m_selBrush = m_hBrushOld;
        m_hBrushOld = 0;
    }
    // This must run before m_bmpOld is cleared below, because its pixels are moved back into the
    // image here.
    if (m_hasBmpOld && m_ownBitmap)
        *m_hdc = std::move(m_bmpOld);  // the surface's bitmap out, the previous one back
    m_bmpOld = QImage();
    m_hasBmpOld = false;
    if (m_pen)
        DeleteObject(m_pen);
    // The assigned brush may be the dot brush, which has its own deletion just below.
    if (m_brush && m_brush != m_dotBrush)
        DeleteObject(m_brush);
    if (m_dotBrush)
        DeleteObject(m_dotBrush);
    m_pen = m_brush = m_dotBrush = 0;
    m_font = qApp ? QApplication::font() : QFont();
    if (m_ownBitmap) {
        m_ownBitmap = false;
        // a caller's image has its own pixels back and stays the surface's
        if (m_ownDC) {
            m_own = QImage();
            m_hdc = nullptr;
        }
    }
}

// Accepts three forms: -1 for "no colour", which passes through, a system colour index with the
// high bit set, and a plain colour. 0x80000005 gives the palette's Base colour, 0x02FFFFFF gives
// 0. A plain colour comes back unchanged, so translating twice does no harm.
qint64 IAPP_MemDC::TranslateColor(qint64 clrColor) {
    if (clrColor == -1)
        return -1;
    // Narrowing to 32 bits makes a negative 32-bit value and its unsigned form equal: -2147483643
    // is read as 0x80000005. The test for -1 has to come first, as here it would look like an
    // index out of range.
    const quint32 v = quint32(clrColor);
    if (v & 0x80000000u) {
        const quint32 index = v & 0x7FFFFFFFu;
        if (index > 34)
            return 0;
        return memdcOle(memdcSystemColor(int(index)).rgb());
    }
    if (v & 0xFF000000u)
        return 0;  // a palette index or another form that cannot be translated
    return qint64(v & 0xFFFFFF);
}

// An inch has 1440 twips, so 96 dots per inch give 15 and 120 give 12. Without an application or a
// screen, 96 is assumed.
double IAPP_MemDC::ScreenTwipsPerPixel() {
    double dpi = 96;
    if (qApp && QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// 2540 units make an inch, so 2540 at 15 twips per pixel is 1440 / 15 = 96 pixels. The result is
// not rounded; callers that need whole pixels use memdcRoundEven.
double IAPP_MemDC::HM2Pix(double dblValue, double twipsPerPixel) {
    return dblValue * 1440.0 / 2540.0 / twipsPerPixel;
}

// Gives a negative pixel height, whose size setFont takes with abs. The product is rounded to four
// decimals to remove floating-point noise, then to a whole number, and the division by 72 drops
// the remainder: 8.25 points at 96 is 792 / 72, so -11; 10 points is 960 / 72, so -13.
int IAPP_MemDC::FontHeightForSize(double size, int pixelsPerInch) {
    const double scaled = std::round(size * pixelsPerInch * 10000.0) / 10000.0;
    const long long whole = std::llround(std::nearbyint(scaled));
    return -int(whole / 72);
}

// Points from a cell height without its internal leading: a cell of 16 with leading 3 at 96 dots
// per inch is 13 * 72 / 96 = 9.75.
double IAPP_MemDC::FontSizeFromMetrics(int height, int internalLeading, int pixelsPerInch) {
    if (pixelsPerInch <= 0)
        return 0;
    return double(height - internalLeading) * 72.0 / pixelsPerInch;
}

// Before Init the call is ignored, and Init sets white on black text anyway, so colours have to be
// set after it.
void IAPP_MemDC::setBackColor(qint64 clr) {
    if (IsCreated())
        m_backColor = TranslateColor(clr);
}

void IAPP_MemDC::setForeColor(qint64 clr) {
    if (IsCreated())
        m_foreColor = TranslateColor(clr);
}

void IAPP_MemDC::setBackStyle(int style) {
    if (IsCreated())
        m_backStyle = style;
}

// Reports the font that Qt resolved, not the one asked for: the family can differ from the name
// given to setFont when that font is not installed.
MemDCFont IAPP_MemDC::Font() const {
    MemDCFont f;
    if (!IsCreated())
        return f;
    QFontInfo info(m_font);
    QFontMetrics fm(m_font);
    f.Name = info.family().left(79);
    f.Weight = info.weight();
    f.Bold = f.Weight >= 400;
    f.Italic = info.italic();
    f.Strikethrough = info.strikeOut();
    f.Underline = info.underline();
    const int dpi = m_hdc->logicalDpiY() > 0 ? m_hdc->logicalDpiY() : 96;
    const int cell = fm.ascent() + fm.descent();
    // The pixel size is what remains of the cell once the leading is taken off, so the size below
    // is pixelSize * 72 / dpi unless the clamp to 0 applies.
    const int internalLeading = std::max(0, cell - info.pixelSize());
    f.Size = FontSizeFromMetrics(cell, internalLeading, dpi);
    return f;
}

// The size is set in pixels worked out from the image's resolution, so that the text height does
// not depend on the screen. Weight alone decides how heavy the font is.
void IAPP_MemDC::setFont(const MemDCFont& f) {
    if (!IsCreated())
        return;
    const int dpi = m_hdc->logicalDpiY() > 0 ? m_hdc->logicalDpiY() : 96;
    QFont font(f.Name.left(31));
    const int height = FontHeightForSize(f.Size, dpi);
    // A size that comes to less than one pixel gives height 0, which Qt does not accept as a pixel
    // size; the font then keeps its default size.
    if (height != 0)
        font.setPixelSize(std::abs(height));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.Strikethrough);
    // 1 to 1000 is the range Qt takes for a weight. 0 or less leaves the default weight in place.
    if (f.Weight > 0)
        font.setWeight(QFont::Weight(std::clamp(f.Weight, 1, 1000)));
    m_font = font;
}

// Needs the application object, and gives an empty description without one. The size follows the
// screen's resolution rather than an image's: 12 pixels at 96 dots per inch are 9 points.
MemDCFont IAPP_MemDC::SystemMenuFont() {
    MemDCFont f;
    if (!qApp)
        return f;
    const QFontInfo info(QApplication::font("QMenu"));
    f.Name = info.family();
    f.Weight = info.weight();
    f.Bold = f.Weight >= 400;
    f.Italic = info.italic();
    f.Strikethrough = info.strikeOut();
    f.Underline = info.underline();
    double dpi = 96;
    if (QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->logicalDotsPerInchY() > 0)
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // the menu font's character height in points
    f.Size = info.pixelSize() * 72.0 / dpi;
    return f;
}

int IAPP_MemDC::FontHeight() const {
    if (!IsCreated())
        return 0;
    QFontMetrics fm(m_font);
    return fm.ascent() + fm.descent();
}

// A far edge that lies before the near one means "as far as the surface goes": on a surface 200
// wide, LeftX 10 with RightX -1 becomes 10 to 200. Equal edges are not changed and stay an empty
// rectangle.
void IAPP_MemDC::applyEdgeRule(int LeftX, int TopY, int& RightX, int& BottomY) const {
    if (RightX < LeftX)
        RightX = m_width;
    if (BottomY < TopY)
        BottomY = m_height;
}

// The clip is kept as a plain rectangle because no painter outlives a call. Each method that opens
// its own painter on the surface has to apply it anew.
void IAPP_MemDC::clipPainter(QPainter& p) const {
    if (m_clipped)
        p.setClipRect(m_clip);
}

// ---- pens and brushes ----

qint64 IAPP_MemDC::CreateBrush(qint64 clrFill, int lStyle, int lHatch) {
    // The hatch is checked only for style 2, because qtBrush uses it as an index into its six
    // patterns. 0 tells the caller that no brush was made.
    if (lStyle < 0 || lStyle > 2 || (lStyle == 2 && (lHatch < 0 || lHatch > 5)))
        return 0;  // a pattern brush needs a bitmap: not made from a colour
    // "No colour" has no meaning inside a brush, so -1 is stored as black.
    const qint64 rgb = TranslateColor(clrFill);
    return memdcAddObject(MemDCObject{false, lStyle, rgb == -1 ? 0 : rgb, lHatch, false, false});
}

// The style range matches the seven entries of the table in qtPen, and a width below 1 becomes 1.
// The caller owns the new handle until setPen takes it over; from then on the surface deletes it
// when it is replaced.
qint64 IAPP_MemDC::CreatePen(qint64 clrOutline, int lStyle, int lWidth) {
    if (lStyle < 0 || lStyle > 6)
        return 0;
    const qint64 rgb = TranslateColor(clrOutline);
    return memdcAddObject(MemDCObject{true, lStyle, rgb == -1 ? 0 : rgb, std::max(1, lWidth), false, false});
}

// Refuses unknown handles and the stock objects. Nothing here looks whether a surface still has
// the handle selected; in that case qtPen and qtBrush no longer find it and draw without pen or
// brush.
bool IAPP_MemDC::DeleteObject(qint64 handle) {
    const MemDCObject* o = memdcFind(handle);
    if (!o || o->stock)
        return false;
    memdcObjects().erase(handle);
    return true;
}

bool IAPP_MemDC::IsObject(qint64 handle) { return memdcFind(handle) != nullptr; }

// An unknown handle, a pen's handle and a style 1 brush all give a brush that paints nothing, so
// callers need no check of their own.
QBrush IAPP_MemDC::qtBrush(qint64 handle) const {
    const MemDCObject* o = memdcFind(handle);
    if (!o || o->isPen || o->style == 1)
        return Qt::NoBrush;
    // The colours are read at the time of painting, not when the brush was made, so the same
    // handle follows later changes of the text and background colours.
    if (o->dots) {
        // rows of 0xAA and 0x55: a set bit takes the background colour, a clear one the text colour
        QImage tile(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, memdcColor((x + y) % 2 == 0 ? m_backColor : m_foreColor).rgb());
        return QBrush(tile);
    }
    const QColor c = memdcColor(o->rgb);
    if (o->style == 2) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(c, hatches[o->extra]);
    }
    return QBrush(c);
}

// A handle that is unknown or belongs to a brush gives no pen, as qtBrush does in the opposite
// case.
QPen IAPP_MemDC::qtPen(qint64 handle) const {
    const MemDCObject* o = memdcFind(handle);
    if (!o || !o->isPen || o->style == 5)
        return Qt::NoPen;
    // Indexed by the pen's style, so the order must stay as it is. The entry for 5 is not reached,
    // since that style has returned above, but it keeps 6 in its place.
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,       Qt::SolidLine};
    QPen pen(memdcColor(o->rgb));
    pen.setStyle(styles[o->style]);
    pen.setWidth(o->extra);
    // a line's end point is not drawn
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Assigning a brush or pen: the handle is selected; the one the surface's DC had before the first
// assignment is remembered, and 0 puts it back; the replaced handle is deleted when it was the
// surface's own (never the dot brush).
void IAPP_MemDC::selectInto(qint64 value, qint64& current, qint64& selected, qint64& old, bool isBrush) {
    if (!IsCreated())
        return;
    qint64 previous = 0;
    if (value) {
        const MemDCObject* o = memdcFind(value);
        // True when the handle is of the kind wanted: a brush is asked for and this is no pen, or
        // the other way round.
        if (o && o->isPen != isBrush) {
            previous = selected;
            selected = value;
            // Only the first assignment records the starting handle; later ones must not overwrite
            // it, or assigning 0 could no longer go back to it.
            if (!old)
                old = previous;
        }
    } else if (old) {
        previous = selected;
        selected = old;
        old = 0;
    }
    // Deletes only what was assigned earlier, not the starting object or the same handle given
    // again. Pen 256 replaces stock pen 3: nothing is deleted. Pen 257 follows: 256 goes. Then 0:
    // pen 3 is selected again and 257 goes.
    if (previous && previous == current && previous != value && !(isBrush && previous == m_dotBrush))
        DeleteObject(previous);
    current = value;
}

void IAPP_MemDC::setBrush(qint64 value) { selectInto(value, m_brush, m_selBrush, m_hBrushOld, true); }

void IAPP_MemDC::setPen(qint64 value) { selectInto(value, m_pen, m_selPen, m_hPenOld, false); }

// Made on first use and kept until Destroy, so repeated calls return the same handle. That is why
// selectInto must not delete it when another brush replaces it.
qint64 IAPP_MemDC::DotBrush() {
    if (!IsCreated())
        return 0;
    if (!m_dotBrush)
        m_dotBrush = memdcAddObject(MemDCObject{false, 0, 0, 0, false, true});
    return m_dotBrush;
}

// ---- drawing ----

void IAPP_MemDC::Cls(qint64 clrFill, qint64 hbrFill) { FillRect(0, 0, m_width, m_height, clrFill, hbrFill); }

// The colour takes precedence over the brush handle, and the selected brush is not touched. Right
// and bottom are exclusive: 0 to 10 fills pixels 0 to 9.
void IAPP_MemDC::FillRect(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill, qint64 hbrFill) {
    if (!IsCreated() || (clrFill == -1 && !hbrFill))
        return;
    applyEdgeRule(LeftX, TopY, RightX, BottomY);
    if (RightX <= LeftX || BottomY <= TopY)
        return;
    const QBrush b = clrFill != -1 ? QBrush(memdcColor(TranslateColor(clrFill))) : qtBrush(hbrFill);
    QPainter p(m_hdc);
    clipPainter(p);
    // Opaque mode makes Qt paint the background colour into the gaps of a hatched brush; otherwise
    // the old pixels show through them.
    if (m_backStyle == 2)
        p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(memdcColor(m_backColor));
    p.fillRect(QRect(LeftX, TopY, RightX - LeftX, BottomY - TopY), b);
}

// Draws the frame as four fills one pixel thick, inside the exclusive right and bottom edges. The
// edge rule is not applied here, so a reversed rectangle draws nothing.
void IAPP_MemDC::FrameRect(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill, qint64 hbrFill) {
    if (!IsCreated() || (clrFill == -1 && !hbrFill) || RightX <= LeftX || BottomY <= TopY)
        return;
    const QBrush c = clrFill != -1 ? QBrush(memdcColor(TranslateColor(clrFill))) : qtBrush(hbrFill);
    QPainter p(m_hdc);
    clipPainter(p);
    p.fillRect(QRect(LeftX, TopY, RightX - LeftX, 1), c);
    p.fillRect(QRect(LeftX, BottomY - 1, RightX - LeftX, 1), c);
    p.fillRect(QRect(LeftX, TopY, 1, BottomY - TopY), c);
    p.fillRect(QRect(RightX - 1, TopY, 1, BottomY - TopY), c);
}

// The brush and pen become the surface's selected ones and stay so for later shapes, even when the
// rectangle turns out too small to draw. Making a new one on each call does not pile up objects,
// because setBrush and setPen delete the one they replace.
void IAPP_MemDC::Rectangle(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill, qint64 hbrFill,
                           qint64 clrOutline, qint64 hpnOutline) {
    if (!IsCreated())
        return;
    if (clrFill != -1)
        hbrFill = CreateBrush(clrFill);
    if (hbrFill)
        setBrush(hbrFill);
    if (clrOutline != -1)
        hpnOutline = CreatePen(clrOutline);
    if (hpnOutline)
        setPen(hpnOutline);
    applyEdgeRule(LeftX, TopY, RightX, BottomY);
    if (RightX - LeftX < 2 || BottomY - TopY < 2)
        return;
    QPainter p(m_hdc);
    clipPainter(p);
    if (m_backStyle == 2)
        p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(memdcColor(m_backColor));
    const QPen pen = qtPen(m_selPen);
    p.setPen(pen);
    p.setBrush(qtBrush(m_selBrush));
    // the outline on the rectangle's outer pixels; without one the fill ends a pixel short of the
    // right and bottom edges, as in the original
    p.drawRect(QRect(LeftX, TopY, RightX - LeftX - 1, BottomY - TopY - 1));
}

// Draws the outline only; the selected brush stays as it is but is not used. A pen given here
// remains selected afterwards, as in Rectangle.
void IAPP_MemDC::DrawEllipse(int LeftX, int TopY, int RightX, int BottomY, qint64 clrOutline, qint64 hpnOutline) {
    if (!IsCreated())
        return;
    if (clrOutline != -1)
        hpnOutline = CreatePen(clrOutline);
    if (hpnOutline)
        setPen(hpnOutline);
    applyEdgeRule(LeftX, TopY, RightX, BottomY);
    if (RightX - LeftX < 2 || BottomY - TopY < 2)
        return;
    QPainter p(m_hdc);
    clipPainter(p);
    p.setPen(qtPen(m_selPen));
    p.setBrush(Qt::NoBrush);
    // Qt's one-pixel outline reaches one pixel beyond the rectangle's size, hence the -1: for 0 to
    // 10 the width passed is 9 and pixels 0 to 9 are covered.
    p.drawEllipse(QRect(LeftX, TopY, RightX - LeftX - 1, BottomY - TopY - 1));
}

void IAPP_MemDC::DrawLine(int x1, int Y1, int x2, int Y2, qint64 clrLine, qint64 hpnLine) {
    if (!IsCreated())
        return;
    if (clrLine != -1)
        hpnLine = CreatePen(clrLine);
    // Called even with 0, so a line without colour or handle puts the starting black pen back
    // instead of using the one selected before.
    setPen(hpnLine);
    // A negative x1 continues from the last end point, and Y1 is then ignored: after a line to
    // (10, 0), a call with x1 = -1 and the end (10, 10) draws straight down from there.
    if (x1 >= 0)
        m_current = QPoint(x1, Y1);
    const QPoint from = m_current;
    const QPoint to(x2, Y2);
    // Moved on before the early returns below, so that a call which draws nothing still sets where
    // the next line starts.
    m_current = to;
    if (from == to)
        return;
    const QPen pen = qtPen(m_selPen);
    if (pen.style() == Qt::NoPen)
        return;
    // The end point stays as it was: a line ends where the next one starts.
    const bool restore = pen.width() <= 1 && m_hdc->valid(to);
    const QRgb endPixel = restore ? m_hdc->pixel(to) : 0;
    {
        // The inner block ends the painter before the saved end pixel is written directly into the
        // image. Pens wider than one pixel skip that step, since a single pixel would not undo
        // their end.
        QPainter p(m_hdc);
        clipPainter(p);
        p.setPen(pen);
        p.drawLine(from, to);
    }
    if (restore)
        m_hdc->setPixel(to, endPixel);
}

// The border lines of DrawEdge: the outer line on the rectangle, the inner one a pixel inside;
// the top and left lines in one colour, the bottom and right ones in another.
void IAPP_MemDC::edgeLines(QPainter& p, QRect r, int edge, int flags) const {
    // In edge, bits 1 and 2 are the outer line raised or sunken, 4 and 8 the inner one. In flags,
    // bits 1, 2, 4 and 8 pick left, top, right and bottom, and 0x800 fills the middle. So edge 5
    // is a raised frame and 0x0A a sunken one.
    const bool flat = flags & 0x4000, mono = flags & 0x8000;
    // colour indexes: outer top-left, outer bottom-right, inner top-left, inner bottom-right
    int olt = -1, orb = -1, ilt = -1, irb = -1;
    if (edge & 1) {
        olt = 22;  // 3-D light
        orb = 21;  // 3-D dark shadow
    } else if (edge & 2) {
        olt = 16;  // button shadow
        orb = 20;  // button highlight
    }
    if (edge & 4) {
        ilt = 20;
        irb = 16;
    } else if (edge & 8) {
        ilt = 21;
        irb = 22;
    }
    // Flat and mono recolour only lines that were asked for; one left at -1 stays undrawn. Mono
    // wins when both bits are set.
    if (mono || flat) {
        const int outer = mono ? 6 : 16, inner = mono ? 5 : 15;  // window frame / button shadow; window / face
        if (olt != -1)
            olt = orb = outer;
        if (ilt != -1)
            ilt = irb = inner;
    }
    const bool left = flags & 1, top = flags & 2, right = flags & 4, bottom = flags & 8;
    auto lines = [&](int inset, int lt, int rb) {
        if (lt == -1)
            return;
        // QRect's right and bottom are the last pixels inside, so these are inclusive positions. A
        // rectangle too small for the inset is skipped.
        const int l = r.left() + inset, t = r.top() + inset, rr = r.right() - inset, b = r.bottom() - inset;
        if (rr < l || b < t)
            return;
        const QColor cLT = memdcSys(lt), cRB = memdcSys(rb);
        // The left and top lines stop a pixel short where they meet the bottom and right ones,
        // which own those corners. In a 10 by 10 box the left line covers rows 0 to 8 and the
        // bottom line row 9.
        if (left)
            p.fillRect(QRect(QPoint(l, t), QPoint(l, bottom ? b - 1 : b)), cLT);
        if (top)
            p.fillRect(QRect(QPoint(l, t), QPoint(right ? rr - 1 : rr, t)), cLT);
        if (right)
            p.fillRect(QRect(QPoint(rr, t), QPoint(rr, b)), cRB);
        if (bottom)
            p.fillRect(QRect(QPoint(l, b), QPoint(rr, b)), cRB);
    };
    lines(0, olt, orb);
    lines(1, ilt, irb);
    if (flags & 0x800) {
        // The fill starts inside the lines: two pixels in with an inner line, one with only an
        // outer line. Sides without a line are filled right to the edge.
        const int inset = ilt != -1 ? 2 : (olt != -1 ? 1 : 0);
        const QRect middle = r.adjusted(left ? inset : 0, top ? inset : 0, right ? -inset : 0, bottom ? -inset : 0);
        if (middle.isValid())
            p.fillRect(middle, memdcSys(mono ? 5 : 15));
    }
}

void IAPP_MemDC::DrawEdge(int LeftX, int TopY, int RightX, int BottomY, int edge, int flags) {
    if (!IsCreated())
        return;
    applyEdgeRule(LeftX, TopY, RightX, BottomY);
    if (RightX <= LeftX || BottomY <= TopY || (flags & 0x10))  // diagonal borders are not drawn
        return;
    QPainter p(m_hdc);
    clipPainter(p);
    edgeLines(p, QRect(LeftX, TopY, RightX - LeftX, BottomY - TopY), edge, flags);
}

// Type_ picks the family of control and the low byte of ucsStyle the shape within it, while the
// higher bits give its state. Combinations not handled draw nothing.
void IAPP_MemDC::DrawFrameControl(int LeftX, int TopY, int RightX, int BottomY, int Type_, int ucsStyle) {
    if (!IsCreated())
        return;
    applyEdgeRule(LeftX, TopY, RightX, BottomY);
    if (RightX <= LeftX || BottomY <= TopY)
        return;
    const QRect r(LeftX, TopY, RightX - LeftX, BottomY - TopY);
    const int kind = ucsStyle & 0xFF;
    const bool inactive = ucsStyle & 0x100, pushed = ucsStyle & 0x200, checked = ucsStyle & 0x400;
    // These are the same bits edgeLines tests for flat and mono, so they can be joined to its
    // flags unchanged; 0x80F there means all four sides and the filled middle.
    const int look = ucsStyle & 0xC000;  // flat, mono
    const QColor mark = memdcSys(inactive ? 16 : 18);  // button shadow / button text
    QPainter p(m_hdc);
    clipPainter(p);
    // a push button's raised (pressed: sunken) frame with the button face inside
    auto button = [&](bool down) { edgeLines(p, r, down ? 0x0A : 0x05, 0x80F | look); };
    auto triangle = [&](const QRect& box, int dir) {  // 0 up, 1 down, 2 left, 3 right
        // s is half the base and also the full height of the arrow: a box 13 pixels wide and high
        // gives s = 4, a base of 8 and a height of 4. The minimum of 2 keeps it visible in tiny
        // controls.
        const int s = std::max(2, std::min(box.width(), box.height()) / 3);
        const QPointF c = QRectF(box).center();
        QPolygonF t;
        if (dir == 0)
            t << QPointF(c.x() - s, c.y() + s / 2.0) << QPointF(c.x() + s, c.y() + s / 2.0) << QPointF(c.x(), c.y() - s / 2.0);
        else if (dir == 1)
            t << QPointF(c.x() - s, c.y() - s / 2.0) << QPointF(c.x() + s, c.y() - s / 2.0) << QPointF(c.x(), c.y() + s / 2.0);
        else if (dir == 2)
            t << QPointF(c.x() + s / 2.0, c.y() - s) << QPointF(c.x() + s / 2.0, c.y() + s) << QPointF(c.x() - s / 2.0, c.y());
        else
            t << QPointF(c.x() - s / 2.0, c.y() - s) << QPointF(c.x() - s / 2.0, c.y() + s) << QPointF(c.x() + s / 2.0, c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawPolygon(t);
    };
    // The three points lie on fifths of the box, so the mark scales with it: a 10 by 10 box at 0,
    // 0 gives (2, 5), (4, 7) and (7, 2).
    auto tick = [&](const QRect& box, const QColor& c) {
        QPen pen(c, std::max(1, box.width() / 6));
        p.setPen(pen);
        p.drawPolyline(QPolygon() << QPoint(box.left() + box.width() / 5, box.top() + box.height() / 2)
                                  << QPoint(box.left() + box.width() * 2 / 5, box.bottom() - box.height() / 5)
                                  << QPoint(box.right() - box.width() / 5, box.top() + box.height() / 5));
    };
    // Boxes, circles and caption marks keep their proportions by using the largest centred square:
    // in a 20 by 12 area its side is 12 and it starts 4 pixels in.
    const int side = std::min(r.width(), r.height());
    const QRect square(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    switch (Type_) {
    case 4:  // buttons
        if (kind == 0x10) {
            button(pushed || checked);
        } else if (kind == 0 || kind == 8) {  // check box, three-state box
            // The sunken frame also fills its middle with the face colour; the next line paints
            // over that inside the two border lines, with the window colour when the box is usable
            // and not pressed.
            edgeLines(p, square, 0x0A, 0x80F | look);
            p.fillRect(square.adjusted(2, 2, -2, -2), memdcSys(inactive || pushed ? 15 : 5));
            if (checked)
                tick(square.adjusted(2, 2, -2, -2), kind == 8 ? memdcSys(16) : mark);
        } else if (kind == 4) {  // option button
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(memdcSys(16));
            p.setBrush(memdcSys(inactive || pushed ? 15 : 5));
            p.drawEllipse(square.adjusted(0, 0, -1, -1));
            if (checked) {
                const int d = std::max(2, side / 3);
                p.setPen(Qt::NoPen);
                p.setBrush(mark);
                p.drawEllipse(QRect(square.center().x() - d / 2, square.center().y() - d / 2, d, d));
            }
        }
        break;
    case 3:  // scroll arrows
        // Kinds 0 to 3 are the arrow directions of triangle, and 5 is drawn as a down arrow.
        if (kind <= 3 || kind == 5) {
            button(pushed);
            // The arrow's box leaves out the two-pixel frame and moves one pixel right and down
            // while pressed, so that the arrow follows the button.
            triangle(r.adjusted(2, 2, -2, -2).translated(pushed ? 1 : 0, pushed ? 1 : 0), kind == 5 ? 1 : kind);
        }
        break;
    case 1: {  // caption buttons
        if (kind > 3)
            break;
        button(pushed);
        // A quarter of the side is left free all round. The extra -1 allows for the outline's
        // additional pixel: with side 16 a drawn frame covers 4 to 11, leaving 4 pixels on both
        // sides.
        const QRect g = square.adjusted(side / 4, side / 4, -side / 4 - 1, -side / 4 - 1).translated(pushed ? 1 : 0, pushed ? 1 : 0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mark, 1));
        if (kind == 0) {
            p.drawLine(g.topLeft(), g.bottomRight());
            p.drawLine(g.topRight(), g.bottomLeft());
        } else if (kind == 1) {
            p.fillRect(QRect(g.left(), g.bottom() - 1, g.width() / 2 + 1, 2), mark);
        } else if (kind == 2) {
            p.drawRect(g);
            p.fillRect(QRect(g.left(), g.top(), g.width() + 1, 2), mark);
        } else {
            // Two frames overlap, shifted against each other by a third of the mark's width but at
            // least 2 pixels.
            const int d = std::max(2, g.width() / 3);
            p.drawRect(g.adjusted(d, 0, 0, -d));
            p.drawRect(g.adjusted(0, d, -d, 0));
        }
        break;
    }
    case 2: case 5:  // menu marks: black on white
        // Tested before the white fill, so an unknown kind leaves the area untouched.
        if (kind > 2)
            break;
        p.fillRect(r, Qt::white);
        if (kind == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            const int s = std::max(2, side / 4);
            const QPointF c = QRectF(r).center();
            p.drawPolygon(QPolygonF() << QPointF(c.x() - s / 2.0, c.y() - s) << QPointF(c.x() - s / 2.0, c.y() + s)
                                      << QPointF(c.x() + s / 2.0, c.y()));
        } else if (kind == 1) {
            tick(square.adjusted(1, 1, -1, -1), Qt::black);
        } else {
            const int d = std::max(2, side / 3);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QRect(square.center().x() - d / 2, square.center().y() - d / 2, d, d));
        }
        break;
    default:
        break;
    }
}

// The edge rule is not applied here: an empty or reversed rectangle draws nothing.
void IAPP_MemDC::FillGradient(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFirst,
                              qint64 clrSecond, bool bVertical) {
    if (!IsCreated() || RightX <= LeftX || BottomY <= TopY)
        return;
    const QRect r(LeftX, TopY, RightX - LeftX, BottomY - TopY);
    // Pixel centres: the first and last row or column take the two colours exactly.
    const QPointF start(LeftX + 0.5, TopY + 0.5);
    QLinearGradient g(start, bVertical ? QPointF(LeftX + 0.5, BottomY - 0.5) : QPointF(RightX - 0.5, TopY + 0.5));
    g.setColorAt(0, memdcColor(TranslateColor(clrFirst)));
    g.setColorAt(1, memdcColor(TranslateColor(clrSecond)));
    QPainter p(m_hdc);
    clipPainter(p);
    p.fillRect(r, g);
}

// -1 means no pixel: no surface, outside the image or outside the clip. It cannot be mistaken for
// a colour, as those end at 0xFFFFFF.
qint64 IAPP_MemDC::GetPixel(int LeftX, int TopY) const {
    if (!IsCreated() || !m_hdc->valid(LeftX, TopY) || (m_clipped && !m_clip.contains(LeftX, TopY)))
        return -1;
    return memdcOle(m_hdc->pixel(LeftX, TopY));
}

// Writes to the image without a painter, so the clip has to be tested by hand.
void IAPP_MemDC::SetPixel(int LeftX, int TopY, qint64 clrColor) {
    if (!IsCreated() || !m_hdc->valid(LeftX, TopY) || (m_clipped && !m_clip.contains(LeftX, TopY)))
        return;
    m_hdc->setPixelColor(LeftX, TopY, memdcColor(TranslateColor(clrColor)));
}

// Swaps reversed edges in the caller's own variables, each axis by itself. This differs from
// applyEdgeRule, which reads a reversed edge as "up to the surface's edge".
void IAPP_MemDC::NormalizeRect(int& LeftX, int& TopY, int& RightX, int& BottomY) {
    if (BottomY < TopY)
        std::swap(TopY, BottomY);
    if (RightX < LeftX)
        std::swap(LeftX, RightX);
}

void IAPP_MemDC::SetClipRect(int LeftX, int TopY, int RightX, int BottomY) {
    if (!IsCreated())
        return;
    // A negative left edge is the request to stop clipping. It is tested before the edges are put
    // in order, so a rectangle that starts left of the surface also removes the clip; start it at
    // 0 instead.
    if (LeftX < 0) {
        m_clipped = false;
        return;
    }
    NormalizeRect(LeftX, TopY, RightX, BottomY);
    m_clip = QRect(LeftX, TopY, RightX - LeftX, BottomY - TopY);
    m_clipped = true;
}

// ---- text ----

void IAPP_MemDC::DrawText(const QString& Text, int& LeftX, int& TopY, int& RightX, int& BottomY, int dtFlags) {
    if (!IsCreated())
        return;
    // Vertical alignment counts only for single-line text: without bit 0x20 the bits for centre
    // and bottom are ignored and the text starts at the top.
    const bool singleLine = dtFlags & 0x20;
    int align = (dtFlags & 1) ? Qt::AlignHCenter : ((dtFlags & 2) ? Qt::AlignRight : Qt::AlignLeft);
    if (singleLine)
        align |= (dtFlags & 4) ? Qt::AlignVCenter : ((dtFlags & 8) ? Qt::AlignBottom : Qt::AlignTop);
    else
        align |= Qt::AlignTop;
    int flags = align;
    if (singleLine)
        flags |= Qt::TextSingleLine;
    if (dtFlags & 0x10)
        flags |= Qt::TextWordWrap;
    if (dtFlags & 0x40)
        flags |= Qt::TextExpandTabs;
    if (dtFlags & 0x100)
        flags |= Qt::TextDontClip;
    // This bit works the other way round: unless it is set, & marks the next letter, so "&File"
    // shows as File with the F underlined.
    if (!(dtFlags & 0x800))
        flags |= Qt::TextShowMnemonic;
    const QFontMetrics fm(m_font);
    const QRect rect(LeftX, TopY, RightX - LeftX, BottomY - TopY);
    if (dtFlags & 0x400) {  // measuring only: the rectangle the text needs
        // Alignment is taken out so that the measured box starts at the left and top given. Only
        // wrapped text is held to the given width; otherwise the limits are large enough not to
        // matter.
        const QRect need = fm.boundingRect(QRect(LeftX, TopY, (dtFlags & 0x10) ? rect.width() : 0x7FFFFF, 0x7FFFFF),
                                           (flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter |
                                                      Qt::AlignBottom)) | Qt::AlignLeft | Qt::AlignTop,
                                           Text);
        // Only the right and bottom edges are handed back: with LeftX 10 and a needed width of 50,
        // RightX becomes 60. Wrapped text does not make the rectangle narrower than it was.
        RightX = LeftX + ((dtFlags & 0x10) ? std::max(rect.width(), need.width()) : need.width());
        BottomY = TopY + need.height();
        return;
    }
    QString text = Text;
    // Shortens single lines only. The mnemonic flag is passed along so that an & which will not be
    // shown is not counted in the width.
    if ((dtFlags & 0x8000) && singleLine)
        text = fm.elidedText(Text, Qt::ElideRight, rect.width(), flags & Qt::TextShowMnemonic);
    QPainter p(m_hdc);
    clipPainter(p);
    p.setFont(m_font);
    p.setPen(memdcColor(m_foreColor));
    if (m_backStyle == 2) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(memdcColor(m_backColor));
    }
    p.drawText(rect, flags, text);
}

void IAPP_MemDC::ExtTextOut(const QString& Text, int LeftX, int TopY, int RightX, int BottomY, int xOffset,
                            int yOffset, int etoFlags) {
    if (!IsCreated())
        return;
    const QRect rect(LeftX, TopY, RightX - LeftX, BottomY - TopY);
    const QFontMetrics fm(m_font);
    QPainter p(m_hdc);
    clipPainter(p);
    // Bit 2 fills the whole rectangle with the background colour, whatever the background style.
    // The box behind the text is then not needed and is skipped below.
    if ((etoFlags & 2) && rect.isValid())
        p.fillRect(rect, memdcColor(m_backColor));
    // Bit 4 limits the text to the rectangle. With a surface clip in force the two are
    // intersected, as replacing it would let text out of that clip; both end with this painter.
    if (etoFlags & 4)
        p.setClipRect(rect, m_clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    const QRect cell(xOffset, yOffset, fm.horizontalAdvance(Text), fm.height());
    if (m_backStyle == 2 && !(etoFlags & 2))
        p.fillRect(cell, memdcColor(m_backColor));
    p.setFont(m_font);
    p.setPen(memdcColor(m_foreColor));
    // Qt places text by its baseline, so the ascent is added to make yOffset the top of the line:
    // 5 with an ascent of 12 draws at 17.
    p.drawText(QPoint(xOffset, yOffset + fm.ascent()), Text);
}

// Gives the advance width, where the next text would start, so spaces at the end count too.
int IAPP_MemDC::TextWidth(const QString& sText) const {
    return IsCreated() ? QFontMetrics(m_font).horizontalAdvance(sText) : 0;
}

int IAPP_MemDC::TextHeight(const QString& sText) const {
    return IsCreated() ? QFontMetrics(m_font).boundingRect(sText).height() : 0;
}

// ---- copies ----

// One copy by a raster operation; into the surface itself the clipping applies.
void IAPP_MemDC::blit(QImage& dest, const QRect& target, const QImage& src, const QRect& source, qint64 dwRop,
                      bool clipped) const {
    if (target.isEmpty() || source.isEmpty())
        return;
    QPainter p(&dest);
    if (clipped)
        clipPainter(p);
    // These two operations need no source pixels: 0x42 fills with black and the other with white.
    if (dwRop == 0x42 || dwRop == 0xFF0062) {
        p.fillRect(target, dwRop == 0x42 ? Qt::black : Qt::white);
        return;
    }
    QPainter::CompositionMode mode;
    if (!memdcRasterMode(dwRop, mode))
        return;
    p.setCompositionMode(mode);
    // Converting to RGB32 makes the source opaque, so no alpha takes part in the operation. If the
    // two rectangles differ in size the image is scaled, which is how StretchBlt stretches.
    p.drawImage(target, src.convertToFormat(QImage::Format_RGB32), source);
}

void IAPP_MemDC::BitBlt(QImage* hDCDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                        qint64 dwRop) {
    if (!IsCreated())
        return;
    QImage* dest = hDCDest ? hDCDest : m_parent;
    if (!dest)
        return;
    if (nWidth == 0)
        nWidth = m_width;
    if (nHeight == 0)
        nHeight = m_height;
    // Taking the part out first lets source and destination be the same image, even with
    // overlapping areas. Where the part reaches beyond the surface it comes out black.
    const QImage part = m_hdc->copy(xSrc, ySrc, nWidth, nHeight);
    // The clip belongs to this surface, so it applies only when the copy goes back into its own
    // image.
    blit(*dest, QRect(xDest, yDest, nWidth, nHeight), part, part.rect(), dwRop, dest == m_hdc);
}

void IAPP_MemDC::StretchBlt(QImage* hDCDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                            int nSrcWidth, int nSrcHeight, qint64 dwRop) {
    if (!IsCreated())
        return;
    QImage* dest = hDCDest ? hDCDest : m_parent;
    if (!dest)
        return;
    if (nWidth == 0)
        nWidth = m_width;
    if (nHeight == 0)
        nHeight = m_height;
    if (nSrcWidth == 0)
        nSrcWidth = m_width;
    if (nSrcHeight == 0)
        nSrcHeight = m_height;
    // a negative width or height counts from the other edge; opposite signs mirror
    auto span = [](int x, int y, int w, int h) {
        // x = 50 with width -20 becomes a span from 30 that is 20 wide.
        return QRect(w < 0 ? x + w : x, h < 0 ? y + h : y, std::abs(w), std::abs(h));
    };
    const QRect source = span(xSrc, ySrc, nSrcWidth, nSrcHeight);
    const QRect target = span(xDest, yDest, nWidth, nHeight);
    // Mirrored only when one of the two sizes is negative; two negative ones cancel out. Since
    // span has made both positive, the direction has to be read from the original values.
    const bool mirrorX = (nWidth < 0) != (nSrcWidth < 0), mirrorY = (nHeight < 0) != (nSrcHeight < 0);
    QImage part = m_hdc->copy(source);
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    blit(*dest, target, part, part.rect(), dwRop, dest == m_hdc);
}

// The opposite direction to BitBlt: pixels come from the given image, or the parent when it is
// null, into this surface, so the clip applies.
void IAPP_MemDC::LoadBlt(const QImage* hdcSrc, int xSrc, int ySrc, int xDest, int yDest, int nWidth, int nHeight,
                         qint64 dwRop) {
    if (!IsCreated())
        return;
    const QImage* src = hdcSrc ? hdcSrc : m_parent;
    if (!src)
        return;
    if (nWidth == 0)
        nWidth = m_width;
    if (nHeight == 0)
        nHeight = m_height;
    const QImage part = src->copy(xSrc, ySrc, nWidth, nHeight);
    blit(*m_hdc, QRect(xDest, yDest, nWidth, nHeight), part, part.rect(), dwRop, true);
}

bool IAPP_MemDC::SetDIBits(int xDest, int yDest, int nWidth, int nHeight, const QByteArray& aBits, qint64 dwRop) {
    if (!IsCreated())
        return false;
    // With no area nothing is drawn, and the result only tells whether any data was given.
    if (nWidth <= 0 || nHeight <= 0)
        return !aBits.isEmpty();
    // Rows hold three bytes per pixel and are padded to a multiple of four: width 5 needs 15 bytes
    // and takes 16. The wide type keeps the products from overflowing int.
    const qsizetype stride = (qsizetype(nWidth) * 3 + 3) / 4 * 4;
    // Checked before any row is read, as the loop below relies on nHeight full rows. Surplus bytes
    // are ignored.
    if (aBits.isEmpty() || aBits.size() < stride * nHeight)
        return false;
    QImage img(nWidth, nHeight, QImage::Format_RGB32);
    const auto* bits = reinterpret_cast<const uchar*>(aBits.constData());
    for (int y = 0; y < nHeight; ++y) {
        const uchar* row = bits + stride * (nHeight - 1 - y);  // bottom row first
        // The bytes of a pixel come as blue, green, red, so they are read in reverse for qRgb.
        for (int x = 0; x < nWidth; ++x)
            img.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    blit(*m_hdc, QRect(xDest, yDest, nWidth, nHeight), img, img.rect(), dwRop, true);
    return true;
}

// Hands the surface's bitmap to the caller and puts the earlier one in its place, or returns a
// null image when the surface has no bitmap of its own. The stored width and height do not change,
// so a new bitmap should match them.
QImage IAPP_MemDC::DetachBitmap(const QImage& hNewBitmap) {
    QImage taken;
    if (m_ownBitmap && m_hdc && m_hasBmpOld) {
        taken = std::move(*m_hdc);
        *m_hdc = std::move(m_bmpOld);
        m_hasBmpOld = false;
    }
    if (!hNewBitmap.isNull() && m_hdc) {
        // The current content is kept so that Destroy can put it back when the new bitmap goes.
        m_bmpOld = std::move(*m_hdc);
        m_hasBmpOld = true;
        *m_hdc = hNewBitmap.convertToFormat(QImage::Format_RGB32);
    }
    m_ownBitmap = !hNewBitmap.isNull() && m_hdc;
    return taken;
}

// The pixels of the mask colour leave the destination as it was; all others are copied.
void IAPP_MemDC::TransparentCopy(QImage& dest, int xDest, int yDest, int nWidth, int nHeight,
                                 const QImage& src, int xSrc, int ySrc, qint64 clrMask) {
    // The mask must already be translated, as a system colour index would lose its high bit here
    // and be read as a plain colour.
    const qint64 mask = clrMask & 0xFFFFFF;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            // Positions outside either image are skipped one by one, so a copy may hang over any
            // edge.
            if (!src.valid(xSrc + x, ySrc + y) || !dest.valid(xDest + x, yDest + y))
                continue;
            const QRgb c = src.pixel(xSrc + x, ySrc + y);
            if (memdcOle(c) == mask)
                continue;
            dest.setPixel(xDest + x, yDest + y, c | 0xFF000000u);
        }
    }
}

// The picture's shape in the highlight colour one pixel right and down, covered by the same
// shape in the shadow colour; the background (the mask colour, or with a white mask the
// source's background colour) leaves the destination as it was.
void IAPP_MemDC::DisabledCopy(QImage& dest, int xDest, int yDest, int nWidth, int nHeight, const QImage& src,
                              qint64 srcBackColor, int xSrc, int ySrc, qint64 clrMask, qint64 clrHighlight,
                              qint64 clrShadow) {
    if (nWidth <= 0 || nHeight <= 0)
        return;
    const qint64 shadow = TranslateColor(clrShadow);
    const qint64 highlight = TranslateColor(clrHighlight);
    const qint64 mask = TranslateColor(clrMask);
    // With a white mask the background is told apart by the source's background colour instead, so
    // white parts of a picture on another background still count as its shape.
    const qint64 background = mask == 0xFFFFFF ? srcBackColor : mask;
    // One flag per pixel, row after row. Positions outside the source stay false and so count as
    // background.
    QVector<bool> shape(nWidth * nHeight, false);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (src.valid(xSrc + x, ySrc + y))
                shape[y * nWidth + x] = memdcOle(src.pixel(xSrc + x, ySrc + y)) != background;
    QImage r = dest.copy(xDest, yDest, nWidth, nHeight).convertToFormat(QImage::Format_RGB32);
    const QRgb hl = memdcColor(highlight).rgb();
    const QRgb sh = memdcColor(shadow).rgb();
    // The highlight goes first because the shadow has to cover it: one shape pixel at (3, 3) gives
    // shadow there and highlight at (4, 4), but if (4, 4) is in the shape too, it ends as shadow.
    // Highlight beyond the area's last row or column is dropped.
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (shape[y * nWidth + x] && r.valid(x + 1, y + 1))
                r.setPixel(x + 1, y + 1, hl);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (shape[y * nWidth + x])
                r.setPixel(x, y, sh);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (dest.valid(xDest + x, yDest + y))
                dest.setPixel(xDest + x, yDest + y, r.pixel(x, y));
}

// Finds a key colour that differs from both drawing colours, trying black, red and blue. Two
// colours can rule out at most two of the three, so the loop finds one and the last return is not
// reached.
qint64 IAPP_MemDC::DisabledKeyColor(qint64 clrHighlight, qint64 clrShadow) {
    const qint64 hl = TranslateColor(clrHighlight);
    const qint64 sh = TranslateColor(clrShadow);
    for (qint64 key : {qint64(0x000000), qint64(0x0000FF), qint64(0xFF0000)})
        if (key != hl && key != sh)
            return key;
    return 0xFF0000;
}

void IAPP_MemDC::TransBlt(QImage* hDCDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                          qint64 clrMask) {
    if (!IsCreated())
        return;
    QImage* dest = hDCDest ? hDCDest : m_parent;
    if (!dest)
        return;
    // The mask is translated here because TransparentCopy expects a plain colour; DisabledBlt
    // passes its colours on as they are, since DisabledCopy translates them itself.
    TransparentCopy(*dest, xDest, yDest, nWidth ? nWidth : m_width, nHeight ? nHeight : m_height, *m_hdc,
                    xSrc, ySrc, TranslateColor(clrMask));
}

void IAPP_MemDC::DisabledBlt(QImage* hDCDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc,
                             int ySrc, qint64 clrMask, qint64 clrHighlight, qint64 clrShadow) {
    if (!IsCreated())
        return;
    QImage* dest = hDCDest ? hDCDest : m_parent;
    if (!dest)
        return;
    DisabledCopy(*dest, xDest, yDest, nWidth ? nWidth : m_width, nHeight ? nHeight : m_height, *m_hdc,
                 m_backColor, xSrc, ySrc, clrMask, clrHighlight, clrShadow);
}

// A size of 0 means the bitmap's own size, not the surface's as in BitBlt.
void IAPP_MemDC::PaintBitmap(const QPixmap& hBmp, int xDest, int yDest, int nWidth, int nHeight, int xSrc,
                             int ySrc, qint64 dwRop, qint64 clrMask) {
    if (!IsCreated() || hBmp.isNull())
        return;
    if (nWidth == 0)
        nWidth = hBmp.width();
    if (nHeight == 0)
        nHeight = hBmp.height();
    paintBitmapImage(hBmp.toImage().convertToFormat(QImage::Format_RGB32), xDest, yDest, nWidth, nHeight, xSrc,
                     ySrc, dwRop, TranslateColor(clrMask));
}

void IAPP_MemDC::paintBitmapImage(const QImage& src, int xDest, int yDest, int nWidth, int nHeight, int xSrc,
                                  int ySrc, qint64 dwRop, qint64 clrMask) {
    if (nWidth <= 0 || nHeight <= 0)
        return;
    // Without a mask the raster operation and the clip apply; with one the copy goes pixel by
    // pixel and dwRop is not used. Neither way scales, as source and target have the same size.
    if (clrMask == -1)
        blit(*m_hdc, QRect(xDest, yDest, nWidth, nHeight), src, QRect(xSrc, ySrc, nWidth, nHeight), dwRop, true);
    else
        TransparentCopy(*m_hdc, xDest, yDest, nWidth, nHeight, src, xSrc, ySrc, clrMask);
}

void IAPP_MemDC::PaintPicture(const MemDCPicture& oPic, int xDest, int yDest, int nWidth, int nHeight,
                              int xSrc, int ySrc, qint64 dwRop, qint64 clrMask) {
    const int picW = memdcRoundEven(HM2Pix(oPic.Width));
    const int picH = memdcRoundEven(HM2Pix(oPic.Height));
    // A surface not yet created is made at the picture's own size, even when a different size is
    // asked for in this call.
    if (!IsCreated())
        Init(picW, picH);
    if (nWidth == 0)
        nWidth = picW;
    if (nHeight == 0)
        nHeight = picH;
    clrMask = TranslateColor(clrMask);
    // Icons bring their own transparency and are asked for at the target size, so the source
    // position, the raster operation and the mask are not used for them. Types other than 3 and 1
    // draw nothing.
    if (oPic.Type == 3) {
        if (nWidth <= 0 || nHeight <= 0)
            return;
        QPainter p(m_hdc);
        p.drawPixmap(QRect(xDest, yDest, nWidth, nHeight), oPic.icon.pixmap(QSize(nWidth, nHeight)));
    } else if (oPic.Type == 1) {
        paintBitmapImage(oPic.bitmap.toImage().convertToFormat(QImage::Format_RGB32), xDest, yDest, nWidth, nHeight,
                         xSrc, ySrc, dwRop, clrMask);
    }
}

void IAPP_MemDC::PaintDisabledPicture(const MemDCPicture& oPic, int xDest, int yDest, int nWidth, int nHeight,
                                      int xSrc, int ySrc, qint64 clrMask, qint64 clrHighlight,
                                      qint64 clrShadow) {
    const int picW = memdcRoundEven(HM2Pix(oPic.Width));
    const int picH = memdcRoundEven(HM2Pix(oPic.Height));
    if (!IsCreated())
        Init(picW, picH);
    if (nWidth == 0)
        nWidth = picW;
    if (nHeight == 0)
        nHeight = picH;
    // The picture is first drawn on a scratch surface filled with the mask colour. What it leaves
    // uncovered, such as an icon's transparent parts, then counts as background in DisabledCopy.
    IAPP_MemDC temp;
    temp.Init(nWidth, nHeight);
    temp.Cls(clrMask);
    temp.PaintPicture(oPic, 0, 0, nWidth, nHeight, xSrc, ySrc);
    if (temp.IsCreated())
        DisabledCopy(*m_hdc, xDest, yDest, nWidth, nHeight, *temp.hdc(), temp.m_backColor, 0, 0, clrMask,
                     clrHighlight, clrShadow);
}

// Takes a deep copy, so drawing on the surface later does not change the picture.
MemDCPicture IAPP_MemDC::Image() const {
    if (!IsCreated())
        return {};
    return BitmapToPicture(QPixmap::fromImage(m_hdc->copy()));
}

// The size is stored in the units HM2Pix converts from: 96 pixels at 15 twips are 96 * 15 * 2540 /
// 1440 = 2540. A null bitmap gives an empty picture.
MemDCPicture IAPP_MemDC::BitmapToPicture(const QPixmap& hBmp) {
    MemDCPicture pic;
    if (hBmp.isNull())
        return pic;
    const double tpp = ScreenTwipsPerPixel();
    pic.Type = 1;
    pic.bitmap = hBmp;
    pic.Width = hBmp.width() * tpp * 2540.0 / 1440.0;
    pic.Height = hBmp.height() * tpp * 2540.0 / 1440.0;
    return pic;
}

MemDCPicture IAPP_MemDC::IconToPicture(const QIcon& hIcon) {
    MemDCPicture pic;
    if (hIcon.isNull())
        return pic;
    const QList<QSize> sizes = hIcon.availableSizes();
    // An icon that lists no sizes is taken as 16 by 16. At 15 twips per pixel that is stored as
    // about 423.33, and the rounding in PaintPicture brings it back to 16.
    const QSize own = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    const double tpp = ScreenTwipsPerPixel();
    pic.Type = 3;
    pic.icon = hIcon;
    pic.Width = own.width() * tpp * 2540.0 / 1440.0;
    pic.Height = own.height() * tpp * 2540.0 / 1440.0;
    return pic;
}

MemDCPicture IAPP_MemDC::ExtractIcon(qint64 clrMask) const {
    if (!IsCreated())
        return {};
    // The surface's format has no alpha channel, so the pixels need ARGB32 before those of the
    // mask colour can be made transparent.
    QImage img = m_hdc->convertToFormat(QImage::Format_ARGB32);
    const qint64 mask = clrMask & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (memdcOle(img.pixel(x, y)) == mask)
                img.setPixel(x, y, 0x00000000u);
    return IconToPicture(QIcon(QPixmap::fromImage(img)));
}

// Works in place. An image in another format is replaced by an ARGB32 one, so the caller's format
// can change.
bool IAPP_MemDC::GreyscaleBitmap(QImage& bitmap) {
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return false;
    if (bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < bitmap.width(); ++x) {
        for (int y = 0; y < bitmap.height(); ++y) {
            const QRgb c = bitmap.pixel(x, y);
            if (memdcPreservedGrey(c))
                continue;
            // The weights add up to 1.03, so bright pixels can pass 255 and are capped: 250 in all
            // channels gives 257.5. Greys are lightened as well, 0x808080 to 132, which is why the
            // listed ones are skipped above. Alpha is kept.
            const double g = 0.59 * qGreen(c) + 0.33 * qRed(c) + 0.11 * qBlue(c);
            const int v = std::min(255, memdcRoundEven(g));
            bitmap.setPixel(x, y, qRgba(v, v, v, qAlpha(c)));
        }
    }
    return true;
}

// Note the order of the last two parameters, height before width; 0 for either takes the icon's
// own. The greying is done on a copy at the icon's own size and the result is scaled while
// drawing.
bool IAPP_MemDC::PaintIconGrayscale(QImage* Dest_hDC, const QIcon& hIcon, int Dest_X, int Dest_Y,
                                    int Dest_Height, int Dest_Width) {
    if (!Dest_hDC || hIcon.isNull())
        return false;
    const QList<QSize> sizes = hIcon.availableSizes();
    const QSize own = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    QImage colour = hIcon.pixmap(own).toImage().convertToFormat(QImage::Format_ARGB32);
    if (!GreyscaleBitmap(colour))
        return false;
    const int w = Dest_Width ? Dest_Width : colour.width();
    const int h = Dest_Height ? Dest_Height : colour.height();
    QPainter p(Dest_hDC);
    p.drawImage(QRect(Dest_X, Dest_Y, w, h), colour);
    // A painter that could not start on the destination, a null image for instance, is not active,
    // so this reports false when nothing was drawn.
    return p.isActive();
}

}  // namespace hv
