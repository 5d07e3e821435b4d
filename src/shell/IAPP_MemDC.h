#pragma once
// An off-screen drawing surface for the screen chrome: an image of a given pixel size (or a
// caller's image), drawn on with colours that may be system colours, with rectangles that run to
// the surface's edges by default; copied elsewhere plain, with one colour transparent, or in the
// disabled (embossed) look; read back as a picture or an icon.
//
// Colours are OLE colours: 0x00BBGGRR, a system colour index + 0x80000000, or -1 for none.
#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QPen>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>

class QPainter;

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
    // The font the system draws its menus in; needs no surface.
    static MemDCFont SystemMenuFont();

    // ---- pens and brushes ----
    // A pen or brush is a handle (0: none). CreateBrush and CreatePen make one for the caller,
    // who deletes it with DeleteObject; one assigned to brush or pen (directly, or through the
    // colour and handle parameters of Rectangle, DrawEllipse and DrawLine) becomes the surface's,
    // deleted when another replaces it or when the surface is destroyed. Brushes handed to
    // FillRect, FrameRect and Cls stay the caller's. Brush styles: 0 solid, 1 none, 2 hatched
    // (hatch 0 horizontal, 1 vertical, 2 down, 3 up, 4 cross, 5 diagonal cross); pen styles:
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid inside the frame.
    static qint64 CreateBrush(qint64 clrFill, int lStyle = 0, int lHatch = 0);
    static qint64 CreatePen(qint64 clrOutline, int lStyle = 0, int lWidth = 1);
    static bool DeleteObject(qint64 handle);
    // Whether a handle names a pen or brush that exists (was made and not yet deleted).
    static bool IsObject(qint64 handle);
    qint64 brush() const { return m_brush; }
    void setBrush(qint64 value);
    qint64 pen() const { return m_pen; }
    void setPen(qint64 value);
    // A checkerboard of single pixels in the text and background colours; made on the first
    // request and kept until Destroy. 0 while the surface is not created.
    qint64 DotBrush();

    // ---- drawing ----
    // In FillRect, Rectangle, DrawEllipse, DrawEdge and DrawFrameControl a right edge left
    // of the left edge stands for Width, a bottom edge above the top for Height; FrameRect,
    // DrawText, ExtTextOut, FillGradient and SetClipRect take their rectangle as it is. Right
    // and bottom edges are outside the rectangle.
    void Cls(qint64 clrFill = -1, qint64 hbrFill = 0);
    void FillRect(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, qint64 clrFill = -1,
                  qint64 hbrFill = 0);
    void FrameRect(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFill = -1, qint64 hbrFill = 0);
    // Filled with the brush and outlined with the pen: a fill colour or brush, an outline colour or
    // pen given here are assigned to brush and pen first.
    void Rectangle(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, qint64 clrFill = -1,
                   qint64 hbrFill = 0, qint64 clrOutline = -1, qint64 hpnOutline = 0);
    // The ellipse's outline only, in the pen (an outline colour or pen given is assigned first).
    void DrawEllipse(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, qint64 clrOutline = -1,
                     qint64 hpnOutline = 0);
    // A line to (x2, Y2), that point itself not drawn, from (x1, Y1), or from the end of the last
    // line when x1 is below 0. The line's pen (from clrLine, else hpnLine) is assigned to pen in
    // every case, so neither puts back the pen from before the first assignment.
    void DrawLine(int x1, int Y1, int x2, int Y2, qint64 clrLine = -1, qint64 hpnLine = 0);
    // A 3-D border: edge 1 raised outer, 2 sunken outer, 4 raised inner, 8 sunken inner lines;
    // flags 1 left, 2 top, 4 right, 8 bottom, 0x800 fill the middle, 0x4000 flat, 0x8000 mono.
    void DrawEdge(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, int edge = 2, int flags = 15);
    // A control's frame: Type_ 1 caption button (state 0 close, 1 minimise, 2 maximise,
    // 3 restore), 2 menu mark (0 arrow, 1 check, 2 bullet), 3 scroll arrow (0 up, 1 down, 2 left,
    // 3 right, 5 a drop-down's arrow), 4 button (0 check box, 4 option button, 16 push button); in
    // the state 0x100 inactive, 0x200 pushed, 0x400 checked, 0x4000 flat, 0x8000 mono.
    void DrawFrameControl(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, int Type_ = 4,
                          int ucsStyle = 16);
    void FillGradient(int LeftX, int TopY, int RightX, int BottomY, qint64 clrFirst, qint64 clrSecond,
                      bool bVertical = false);
    qint64 GetPixel(int LeftX, int TopY) const;
    void SetPixel(int LeftX, int TopY, qint64 clrColor = 0xFFFFFF);
    static void NormalizeRect(int& LeftX, int& TopY, int& RightX, int& BottomY);
    // Clips all drawing to the rectangle (normalised); LeftX below 0 removes the clipping.
    void SetClipRect(int LeftX, int TopY = 0, int RightX = 0, int BottomY = 0);

    // ---- text ----
    // The text in the rectangle by the flags: 1 centred, 2 right, 4 middle and 8 bottom (one
    // line), 0x10 word wrap, 0x20 one line, 0x40 tabs, 0x100 no clipping, 0x400 measure only (the
    // rectangle comes back as the text's), 0x800 "&" is no access key, 0x8000 "..." when cut.
    void DrawText(const QString& Text, int& LeftX, int& TopY, int& RightX, int& BottomY, int dtFlags = 0);
    // The text with its top left corner at (xOffset, yOffset); options 2 fill the rectangle with
    // the background colour, 4 clip the text to the rectangle.
    void ExtTextOut(const QString& Text, int LeftX, int TopY, int RightX, int BottomY, int xOffset = 0,
                    int yOffset = 0, int etoFlags = 0);
    int TextWidth(const QString& sText) const;
    int TextHeight(const QString& sText) const;

    // ---- copies ----
    // A destination or source of nullptr is the parent given to Init; a width or height of 0 is
    // the surface's. Raster operations: 0xCC0020 copy, 0x8800C6 and, 0xEE0086 or, 0x660046 xor,
    // 0x330008 inverted copy, 0x550009 invert the destination, 0x42 black, 0xFF0062 white; any
    // other copies nothing.
    void BitBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                int xSrc = 0, int ySrc = 0, qint64 dwRop = 0xCC0020);
    // The surface's (xSrc, ySrc, nSrcWidth, nSrcHeight) stretched to (xDest, yDest, nWidth,
    // nHeight), pixel by pixel (no smoothing); a negative width or height mirrors.
    void StretchBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                    int xSrc = 0, int ySrc = 0, int nSrcWidth = 0, int nSrcHeight = 0, qint64 dwRop = 0xCC0020);
    // (xSrc, ySrc, nWidth, nHeight) of hdcSrc into the surface at (xDest, yDest).
    void LoadBlt(const QImage* hdcSrc = nullptr, int xSrc = 0, int ySrc = 0, int xDest = 0, int yDest = 0,
                 int nWidth = 0, int nHeight = 0, qint64 dwRop = 0xCC0020);
    // A bottom-up 24-bit image (blue, green, red per pixel, each row filled to a multiple of 4
    // bytes) drawn unscaled at (xDest, yDest). Refused (false, nothing drawn) when aBits is empty
    // or shorter than nHeight such rows.
    bool SetDIBits(int xDest, int yDest, int nWidth, int nHeight, const QByteArray& aBits, qint64 dwRop = 0xCC0020);
    // Takes the surface's own pixels out (the result; an empty image when it has none) and puts
    // hNewBitmap in their place, which the surface then owns. Without a new bitmap, drawing goes
    // to the one-pixel bitmap a device context starts with, and Destroy leaves the surface
    // created. A caller's image given to Init is never lost: Destroy puts it back.
    QImage DetachBitmap(const QImage& hNewBitmap = QImage());

    // Copies with one colour transparent, and in the disabled look.
    void TransBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                  int xSrc = 0, int ySrc = 0, qint64 clrMask = 0xFF00FF);
    void DisabledBlt(QImage* hDCDest = nullptr, int xDest = 0, int yDest = 0, int nWidth = 0,
                     int nHeight = 0, int xSrc = 0, int ySrc = 0, qint64 clrMask = 0xFFFFFF,
                     qint64 clrHighlight = 0x80000014, qint64 clrShadow = 0x80000010);
    // A bitmap the caller keeps, painted onto the surface: (xSrc, ySrc, nWidth, nHeight) of it to
    // (xDest, yDest) with the raster operation dwRop, or, with clrMask given, with that colour
    // transparent (dwRop then plays no part). A width or height of 0 is the bitmap's own.
    // Nothing while the surface is not created.
    void PaintBitmap(const QPixmap& hBmp, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                     int xSrc = 0, int ySrc = 0, qint64 dwRop = 0xCC0020, qint64 clrMask = -1);
    // A picture painted onto the surface (made at the picture's size when not created yet); a
    // bitmap picture as PaintBitmap paints it, an icon stretched to nWidth x nHeight.
    void PaintPicture(const MemDCPicture& oPic, int xDest = 0, int yDest = 0, int nWidth = 0,
                      int nHeight = 0, int xSrc = 0, int ySrc = 0, qint64 dwRop = 0xCC0020, qint64 clrMask = -1);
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
    void clipPainter(QPainter& p) const;
    QBrush qtBrush(qint64 handle) const;
    QPen qtPen(qint64 handle) const;
    void selectInto(qint64 value, qint64& current, qint64& selected, qint64& old, bool isBrush);
    void edgeLines(QPainter& p, QRect r, int edge, int flags) const;
    void paintBitmapImage(const QImage& src, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                          qint64 dwRop, qint64 clrMask);
    void blit(QImage& dest, const QRect& target, const QImage& src, const QRect& source, qint64 dwRop,
              bool clipped) const;

    QImage* m_hdc = nullptr;
    QImage m_own;             // the surface's image when it made its own
    bool m_ownDC = false;     // the surface made its image (not a caller's)
    bool m_ownBitmap = false; // the pixels in m_hdc are the surface's (made by Init or given to DetachBitmap)
    QImage m_bmpOld;          // the pixels the surface's own replaced
    bool m_hasBmpOld = false;
    qint64 m_brush = 0;       // the assigned brush and pen, owned by the surface
    qint64 m_pen = 0;
    qint64 m_selBrush = 0;    // the brush and pen that draw
    qint64 m_selPen = 0;
    qint64 m_hBrushOld = 0;   // the ones before the first assignment
    qint64 m_hPenOld = 0;
    qint64 m_dotBrush = 0;
    bool m_clipped = false;
    QRect m_clip;
    QPoint m_current;         // where a line without a start begins
    QImage* m_parent = nullptr;
    int m_width = 0;
    int m_height = 0;
    qint64 m_backColor = 0xFFFFFF;
    qint64 m_foreColor = 0;
    int m_backStyle = 2;
    QFont m_font;
};

}  // namespace hv
