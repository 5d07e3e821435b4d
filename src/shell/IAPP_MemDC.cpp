#include "shell/IAPP_MemDC.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace hv {

namespace {

QColor memdcColor(qint64 ole) {
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

qint64 memdcOle(QRgb c) { return qint64(qRed(c)) | (qint64(qGreen(c)) << 8) | (qint64(qBlue(c)) << 16); }

// The display elements 0..34 of the system colours, as the palette's roles give them.
QColor memdcSystemColor(int index) {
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

int memdcRoundEven(double v) { return int(std::nearbyint(v)); }  // default rounding: halves to even

}  // namespace

QImage* IAPP_MemDC::Init(int PixelWidth, int PixelHeight, QImage* hParentDC, QImage* hMemoryDC) {
    if (IsCreated())
        Destroy();
    m_height = PixelHeight;
    m_width = PixelWidth;
    m_parent = hParentDC;
    m_backColor = 0xFFFFFF;
    m_foreColor = 0;
    m_backStyle = 2;
    m_font = qApp ? QApplication::font() : QFont();
    if (hMemoryDC) {
        m_hdc = hMemoryDC;
        m_ownsImage = false;
    } else {
        m_own = QImage(std::max(0, m_width), std::max(0, m_height), QImage::Format_RGB32);
        m_own.fill(Qt::white);
        if (hParentDC) {
            m_own.setDotsPerMeterX(hParentDC->dotsPerMeterX());
            m_own.setDotsPerMeterY(hParentDC->dotsPerMeterY());
        }
        m_hdc = &m_own;
        m_ownsImage = true;
    }
    return m_hdc;
}

void IAPP_MemDC::Destroy() {
    if (!IsCreated())
        return;
    if (m_ownsImage) {
        m_own = QImage();
        m_ownsImage = false;
        m_hdc = nullptr;
    }
}

qint64 IAPP_MemDC::TranslateColor(qint64 clrColor) {
    if (clrColor == -1)
        return -1;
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

double IAPP_MemDC::ScreenTwipsPerPixel() {
    double dpi = 96;
    if (qApp && QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double IAPP_MemDC::HM2Pix(double dblValue, double twipsPerPixel) {
    return dblValue * 1440.0 / 2540.0 / twipsPerPixel;
}

int IAPP_MemDC::FontHeightForSize(double size, int pixelsPerInch) {
    const double scaled = std::round(size * pixelsPerInch * 10000.0) / 10000.0;
    const long long whole = std::llround(std::nearbyint(scaled));
    return -int(whole / 72);
}

double IAPP_MemDC::FontSizeFromMetrics(int height, int internalLeading, int pixelsPerInch) {
    if (pixelsPerInch <= 0)
        return 0;
    return double(height - internalLeading) * 72.0 / pixelsPerInch;
}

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
    const int internalLeading = std::max(0, cell - info.pixelSize());
    f.Size = FontSizeFromMetrics(cell, internalLeading, dpi);
    return f;
}

void IAPP_MemDC::setFont(const MemDCFont& f) {
    if (!IsCreated())
        return;
    const int dpi = m_hdc->logicalDpiY() > 0 ? m_hdc->logicalDpiY() : 96;
    QFont font(f.Name.left(31));
    const int height = FontHeightForSize(f.Size, dpi);
    if (height != 0)
        font.setPixelSize(std::abs(height));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.Strikethrough);
    if (f.Weight > 0)
        font.setWeight(QFont::Weight(std::clamp(f.Weight, 1, 1000)));
    m_font = font;
}

int IAPP_MemDC::FontHeight() const {
    if (!IsCreated())
        return 0;
    QFontMetrics fm(m_font);
    return fm.ascent() + fm.descent();
}

void IAPP_MemDC::applyEdgeRule(int LeftX, int TopY, int& RightX, int& BottomY) const {
    if (RightX < LeftX)
        RightX = m_width;
    if (BottomY < TopY)
        BottomY = m_height;
}

void IAPP_MemDC::Cls(qint64 clrFill) { FillRect(0, 0, m_width, m_height, clrFill); }

void IAPP_MemDC::FillRect(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill) {
    if (!IsCreated() || clrFill == -1)
        return;
    applyEdgeRule(LeftX, TopY, RightX, BottomY);
    if (RightX <= LeftX || BottomY <= TopY)
        return;
    QPainter p(m_hdc);
    p.fillRect(QRect(LeftX, TopY, RightX - LeftX, BottomY - TopY), memdcColor(TranslateColor(clrFill)));
}

void IAPP_MemDC::FrameRect(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill) {
    if (!IsCreated() || clrFill == -1 || RightX <= LeftX || BottomY <= TopY)
        return;
    const QColor c = memdcColor(TranslateColor(clrFill));
    QPainter p(m_hdc);
    p.fillRect(QRect(LeftX, TopY, RightX - LeftX, 1), c);
    p.fillRect(QRect(LeftX, BottomY - 1, RightX - LeftX, 1), c);
    p.fillRect(QRect(LeftX, TopY, 1, BottomY - TopY), c);
    p.fillRect(QRect(RightX - 1, TopY, 1, BottomY - TopY), c);
}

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
    p.fillRect(r, g);
}

qint64 IAPP_MemDC::GetPixel(int LeftX, int TopY) const {
    if (!IsCreated() || !m_hdc->valid(LeftX, TopY))
        return -1;
    return memdcOle(m_hdc->pixel(LeftX, TopY));
}

void IAPP_MemDC::SetPixel(int LeftX, int TopY, qint64 clrColor) {
    if (!IsCreated() || !m_hdc->valid(LeftX, TopY))
        return;
    m_hdc->setPixelColor(LeftX, TopY, memdcColor(TranslateColor(clrColor)));
}

void IAPP_MemDC::DrawText(const QString& Text, int LeftX, int TopY, int RightX, int BottomY, int flags) {
    if (!IsCreated())
        return;
    QPainter p(m_hdc);
    p.setFont(m_font);
    p.setPen(memdcColor(m_foreColor));
    if (m_backStyle == 2) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(memdcColor(m_backColor));
    }
    p.drawText(QRect(LeftX, TopY, RightX - LeftX, BottomY - TopY), flags, Text);
}

int IAPP_MemDC::TextWidth(const QString& sText) const {
    return IsCreated() ? QFontMetrics(m_font).horizontalAdvance(sText) : 0;
}

int IAPP_MemDC::TextHeight(const QString& sText) const {
    return IsCreated() ? QFontMetrics(m_font).boundingRect(sText).height() : 0;
}

void IAPP_MemDC::BitBlt(QImage* hDCDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc) {
    if (!IsCreated())
        return;
    QImage* dest = hDCDest ? hDCDest : m_parent;
    if (!dest)
        return;
    if (nWidth == 0)
        nWidth = m_width;
    if (nHeight == 0)
        nHeight = m_height;
    const QImage part = m_hdc->copy(xSrc, ySrc, nWidth, nHeight);
    QPainter p(dest);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(xDest, yDest, part);
}

// The pixels of the mask colour leave the destination as it was; all others are copied.
void IAPP_MemDC::TransparentCopy(QImage& dest, int xDest, int yDest, int nWidth, int nHeight,
                                 const QImage& src, int xSrc, int ySrc, qint64 clrMask) {
    const qint64 mask = clrMask & 0xFFFFFF;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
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
    const qint64 background = mask == 0xFFFFFF ? srcBackColor : mask;
    QVector<bool> shape(nWidth * nHeight, false);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (src.valid(xSrc + x, ySrc + y))
                shape[y * nWidth + x] = memdcOle(src.pixel(xSrc + x, ySrc + y)) != background;
    QImage r = dest.copy(xDest, yDest, nWidth, nHeight).convertToFormat(QImage::Format_RGB32);
    const QRgb hl = memdcColor(highlight).rgb();
    const QRgb sh = memdcColor(shadow).rgb();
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

void IAPP_MemDC::PaintPicture(const MemDCPicture& oPic, int xDest, int yDest, int nWidth, int nHeight,
                              int xSrc, int ySrc, qint64 clrMask) {
    const int picW = memdcRoundEven(HM2Pix(oPic.Width));
    const int picH = memdcRoundEven(HM2Pix(oPic.Height));
    if (!IsCreated())
        Init(picW, picH);
    if (nWidth == 0)
        nWidth = picW;
    if (nHeight == 0)
        nHeight = picH;
    clrMask = TranslateColor(clrMask);
    if (oPic.Type == 3) {
        if (nWidth <= 0 || nHeight <= 0)
            return;
        QPainter p(m_hdc);
        p.drawPixmap(QRect(xDest, yDest, nWidth, nHeight), oPic.icon.pixmap(QSize(nWidth, nHeight)));
    } else if (oPic.Type == 1) {
        const QImage src = oPic.bitmap.toImage().convertToFormat(QImage::Format_RGB32);
        if (clrMask == -1) {
            QPainter p(m_hdc);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(xDest, yDest), src, QRect(xSrc, ySrc, nWidth, nHeight));
        } else {
            TransparentCopy(*m_hdc, xDest, yDest, nWidth, nHeight, src, xSrc, ySrc, clrMask);
        }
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
    IAPP_MemDC temp;
    temp.Init(nWidth, nHeight);
    temp.Cls(clrMask);
    temp.PaintPicture(oPic, 0, 0, nWidth, nHeight, xSrc, ySrc);
    if (temp.IsCreated())
        DisabledCopy(*m_hdc, xDest, yDest, nWidth, nHeight, *temp.hdc(), temp.m_backColor, 0, 0, clrMask,
                     clrHighlight, clrShadow);
}

MemDCPicture IAPP_MemDC::Image() const {
    if (!IsCreated())
        return {};
    return BitmapToPicture(QPixmap::fromImage(m_hdc->copy()));
}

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
    QImage img = m_hdc->convertToFormat(QImage::Format_ARGB32);
    const qint64 mask = clrMask & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (memdcOle(img.pixel(x, y)) == mask)
                img.setPixel(x, y, 0x00000000u);
    return IconToPicture(QIcon(QPixmap::fromImage(img)));
}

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
            const double g = 0.59 * qGreen(c) + 0.33 * qRed(c) + 0.11 * qBlue(c);
            const int v = std::min(255, memdcRoundEven(g));
            bitmap.setPixel(x, y, qRgba(v, v, v, qAlpha(c)));
        }
    }
    return true;
}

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
    return p.isActive();
}

}  // namespace hv
