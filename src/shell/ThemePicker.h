#pragma once
// The colour work behind the colour theme window frmColorPicker: palette generation, the hue
// strip, web-safe snapping, the value texts, and the theme columns of the company list's Path row
// that the main window's side bar is coloured from.
#include <QColor>
#include <QImage>
#include <QString>

namespace hv::theme {

// Splits a colour number (red + 256 * green + 65536 * blue) into its channels; div truncates and
// mod keeps the dividend's sign, so -1 gives red -1, green 0, blue 0.
void GetRGB(qint64 colour, int& red, int& green, int& blue);
// Colour number of a QColor.
qint64 ColourNumber(const QColor& c);
// Snaps a channel to 0, 51, 102, 153, 204 or 255.
int WebSafe(int v);
// Two upper-case hexadecimal digits.
QString HexByte(int v);
// Rounded percentage of a channel (v / 2.55).
int Percent(int v);

// Colour of row y (0..255) of the hue strip: red, magenta, blue, cyan, green, yellow, red.
QColor HueStripColor(int y);
// The 19 x 256 picture of the hue strip.
QImage HueStrip();

// One palette row: from (r1, g1, b1) at x = 0 to (r2, g2, b2) at x = 255, into row y of image.
void DrawFade(QImage& image, int y, int r1, int g1, int b1, int r2, int g2, int b2, bool webSafe);
// The 256 x 256 palette of a base colour: row y runs from the grey 255 - y to the base colour.
QImage PaletteImage(int red, int green, int blue, bool webSafe);

// The system colour number i (0..34) of the colour grid, from the desktop's palette where it has
// a matching role and the classic values otherwise.
QColor SystemColour(int index);

// Theme columns of Path (company-list database).
// Back colour (OM10-OM12) or text colour (OM13-OM15), ON10 bold, ON11 '1'.
void SaveColour(bool backColour, const QString& red, const QString& green, const QString& blue, bool bold);
// The built-in look: ON11 '0' only.
void SaveDefault();

}  // namespace hv::theme
