#pragma once
// An off-screen drawing surface for the screen chrome: an image of a given pixel size (or a
// caller's image), drawn on with colours that may be system colours, with rectangles that run to
// the surface's edges by default; copied elsewhere plain, with one colour transparent, or in the
// disabled (embossed) look; read back as a picture or an icon.
//
// Colours are OLE colours: 0x00BBGGRR, a system colour index + 0x80000000, or -1 for none.
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>

namespace hv {

// A picture object: Type 0 none, 1 bitmap, 3 icon (2 and 4, the metafiles, are not drawn);
// Width and Height in HiMetric units.
struct MemDCPicture {
    int Type = 0;
    QPixmap bitmap;
    QIcon icon;
    double Width = 0;
    double Height = 0;
};

// The font object of the surface: Weight decides the weight, Bold is not read when writing.
struct MemDCFont {
    QString Name;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Weight = 400;
    int Charset = 0;
};

class IAPP_MemDC {
public:
    IAPP_MemDC() = default;
    ~IAPP_MemDC() { Destroy(); }
    IAPP_MemDC(const IAPP_MemDC&) = delete;
    IAPP_MemDC& operator=(const IAPP_MemDC&) = delete;

    QImage* Init(int PixelWidth = 0, int PixelHeight = 0, QImage* hParentDC = nullptr,
                 QImage* hMemoryDC = nullptr);
    void Destroy();
    bool IsCreated() const { return m_hdc != nullptr; }
    QImage* hdc() const { return m_hdc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    static qint64 TranslateColor(qint64 clrColor);
    // Screen twips per pixel (15 at 96 pixels per inch).
    static double ScreenTwipsPerPixel();
    static double HM2Pix(double dblValue) { return HM2Pix(dblValue, ScreenTwipsPerPixel()); }
    static double HM2Pix(double dblValue, double twipsPerPixel);
    // Font height (pixels, negative: a character height) for a point size at a resolution.
    static int FontHeightForSize(double size, int pixelsPerInch);
    // Point size of a font from its cell height and internal leading at a resolution.
    static double FontSizeFromMetrics(int height, int internalLeading, int pixelsPerInch);

    qint64 BackColor() const { return IsCreated() ? m_backColor : 0; }
    void setBackColor(qint64 clr);
    qint64 ForeColor() const { return IsCreated() ? m_foreColor : 0; }
    void setForeColor(qint64 clr);
    int BackStyle() const { return IsCreated() ? m_backStyle : 0; }
    void setBackStyle(int style);

    MemDCFont Font() const;
    void setFont(const MemDCFont& f);
    int FontHeight() const;

    void Cls(qint64 clrFill = -1);
    void FillRect(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, qint64 clrFill = -1);
    void FrameRect(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill = -1);
    void FillGradient(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFirst, qint64 clrSecond,
                      bool bVertical = false);
    qint64 GetPixel(int LeftX, int TopY) const;
    void SetPixel(int LeftX, int TopY, qint64 clrColor = 0xFFFFFF);
    void DrawText(const QString& Text, int LeftX, int TopY, int RightX, int BottomY, int flags = 0);
    int TextWidth(const QString& sText) const;
    int TextHeight(const QString& sText) const;
    void BitBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                int xSrc = 0, int ySrc = 0);

    // Copies with one colour transparent, and in the disabled look.
    void TransBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                  int xSrc = 0, int ySrc = 0, qint64 clrMask = 0xFF00FF);
    void DisabledBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0,
                     int nHeight = 0, int xSrc = 0, int ySrc = 0, qint64 clrMask = 0xFFFFFF,
                     qint64 clrHighlight = 0x80000014, qint64 clrShadow = 0x80000010);
    void PaintPicture(const MemDCPicture& oPic, int xDest = 0, int yDest = 0, int nWidth = 0,
                      int nHeight = 0, int xSrc = 0, int ySrc = 0, qint64 clrMask = -1);
    void PaintDisabledPicture(const MemDCPicture& oPic, int xDest = 0, int yDest = 0, int nWidth = 0,
                              int nHeight = 0, int xSrc = 0, int ySrc = 0, qint64 clrMask = 0xFFFFFF,
                              qint64 clrHighlight = 0x80000014, qint64 clrShadow = 0x80000010);
    MemDCPicture Image() const;
    static MemDCPicture BitmapToPicture(const QPixmap& hBmp);
    static MemDCPicture IconToPicture(const QIcon& hIcon);
    MemDCPicture ExtractIcon(qint64 clrMask) const;
    static bool PaintIconGrayscale(QImage* Dest_hDC, const QIcon& hIcon, int Dest_X = 0, int Dest_Y = 0,
                                   int Dest_Height = 0, int Dest_Width = 0);

    // The colour the disabled copy keeps for "nothing": black, red or blue, whichever is
    // neither the highlight nor the shadow colour.
    static qint64 DisabledKeyColor(qint64 clrHighlight, qint64 clrShadow);
    // Turns an image grey in place; the sixteen even greys stay as they are.
    static bool GreyscaleBitmap(QImage& bitmap);

private:
    static void TransparentCopy(QImage& dest, int xDest, int yDest, int nWidth, int nHeight,
                                const QImage& src, int xSrc, int ySrc, qint64 clrMask);
    static void DisabledCopy(QImage& dest, int xDest, int yDest, int nWidth, int nHeight, const QImage& src,
                             qint64 srcBackColor, int xSrc, int ySrc, qint64 clrMask, qint64 clrHighlight,
                             qint64 clrShadow);
    void applyEdgeRule(int LeftX, int TopY, int& RightX, int& BottomY) const;

    QImage* m_hdc = nullptr;
    QImage m_own;          // the surface's pixels when it made them
    bool m_ownsImage = false;
    QImage* m_parent = nullptr;
    int m_width = 0;
    int m_height = 0;
    qint64 m_backColor = 0xFFFFFF;
    qint64 m_foreColor = 0;
    int m_backStyle = 2;
    QFont m_font;
};

}  // namespace hv
