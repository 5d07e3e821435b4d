/*
 * Computes the pictures and channel values that a colour choice is made from, and stores the
 * chosen colour. PaletteImage fills its picture row by row through DrawFade, which can pass each
 * channel through WebSafe; HueStrip takes one colour per row from HueStripColor. SaveColour and
 * SaveDefault both build a column list and hand it to writePath, which does the database work. No
 * state is kept here between calls, so the functions need no particular order.
 */
#include "shell/ThemePicker.h"

#include "platform/Db.h"

#include <QApplication>
#include <QPalette>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace hv::theme {

// Red is the lowest byte: 16711935 gives red 255, green 0, blue 255.
void GetRGB(qint64 colour, int& red, int& green, int& blue) {
    red = int(colour % 256);
    green = int((colour / 256) % 256);
    blue = int((colour / 65536) % 256);
}

qint64 ColourNumber(const QColor& c) { return qint64(c.red()) + 256 * qint64(c.green()) + 65536 * qint64(c.blue()); }

// Each limit is the last value of its step, so 76 gives 51 and 77 gives 102. Values below 0 end at
// 0 and values above 255 at 255.
int WebSafe(int v) {
    if (v <= 26)
        return 0;
    if (v <= 76)
        return 51;
    if (v <= 127)
        return 102;
    if (v <= 178)
        return 153;
    if (v <= 229)
        return 204;
    return 255;
}

// Two is only the minimum width: 10 gives 0A, but 256 would give 100.
QString HexByte(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

int Percent(int v) { return int(std::lround(v / 2.55)); }

QColor HueStripColor(int y) {
    // Six ramps of 255 steps each, with one channel moving per ramp. Row 42 gives t = 252 and
    // (255, 0, 252); row 43 gives t = 258, in the next ramp, and (252, 0, 255).
    const int t = 6 * std::clamp(y, 0, 255);
    if (t < 255)
        return QColor(255, 0, t);
    if (t < 510)
        return QColor(510 - t, 0, 255);
    if (t < 765)
        return QColor(0, t - 510, 255);
    if (t < 1020)
        return QColor(0, 255, 1020 - t);
    if (t < 1275)
        return QColor(t - 1020, 255, 0);
    if (t < 1530)
        return QColor(255, 1530 - t, 0);
    // Reached only by row 255, where t is 1530.
    return QColor(255, 0, 0);
}

QImage HueStrip() {
    QImage img(19, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        const QRgb c = HueStripColor(y).rgb();
        // The cast relies on the 32-bit format chosen above, one QRgb per pixel.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < 19; ++x)
            line[x] = c;
    }
    return img;
}

void DrawFade(QImage& image, int y, int r1, int g1, int b1, int r2, int g2, int b2, bool webSafe) {
    // Divided by 255, not 256, because 256 pixels have 255 steps between them; from 255 to 0 the
    // step is -1 and x = 100 gets 155.
    const double dr = (r2 - r1) / 255.0, dg = (g2 - g1) / 255.0, db = (b2 - b1) / 255.0;
    double r = r1, g = g1, b = b1;
    // The image must have 32-bit pixels, at least 256 columns and a row y; none of this is checked
    // here.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < 256; ++x) {
        int cr = std::clamp(int(std::nearbyint(std::fabs(r))), 0, 255);
        int cg = std::clamp(int(std::nearbyint(std::fabs(g))), 0, 255);
        int cb = std::clamp(int(std::nearbyint(std::fabs(b))), 0, 255);
        // Only the drawn value is snapped; r, g and b keep their fractions, so the fade still
        // advances evenly.
        if (webSafe) {
            cr = WebSafe(cr);
            cg = WebSafe(cg);
            cb = WebSafe(cb);
        }
        line[x] = qRgb(cr, cg, cb);
        r += dr;
        g += dg;
        b += db;
    }
}

QImage PaletteImage(int red, int green, int blue, bool webSafe) {
    QImage img(256, 256, QImage::Format_RGB32);
    // Row 0 starts at white and row 255 at black, and the right-hand column holds the base colour
    // in every row.
    for (int i = 255; i >= 0; --i)
        DrawFade(img, 255 - i, i, i, i, red, green, blue, webSafe);
    return img;
}

QColor SystemColour(int index) {
    // Read afresh on each call, so a changed application palette shows the next time. Number 25
    // and those above 30 have no case and come out black.
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0: return QColor(200, 200, 200);                       // scroll bar
    case 1: return QColor(0, 0, 0);                             // desktop
    case 2: return QColor(153, 180, 209);                       // active caption
    case 3: return QColor(191, 205, 219);                       // inactive caption
    case 4: return p.color(QPalette::Window);                   // menu
    case 5: return p.color(QPalette::Base);                     // window
    case 6: return p.color(QPalette::Shadow);                   // window frame
    case 7: return p.color(QPalette::WindowText);               // menu text
    case 8: return p.color(QPalette::Text);                     // window text
    case 9: return QColor(0, 0, 0);                             // caption text
    case 10: return QColor(180, 180, 180);                      // active border
    case 11: return QColor(244, 247, 252);                      // inactive border
    case 12: return QColor(171, 171, 171);                      // application workspace
    case 13: return p.color(QPalette::Highlight);               // highlight
    case 14: return p.color(QPalette::HighlightedText);         // highlighted text
    case 15: return p.color(QPalette::Button);                  // button face
    case 16: return p.color(QPalette::Dark);                    // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return p.color(QPalette::ButtonText);              // button text
    case 19: return QColor(67, 78, 84);                         // inactive caption text
    case 20: return p.color(QPalette::Light);                   // button highlight
    case 21: return p.color(QPalette::Shadow);                  // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);                // 3-D light
    case 23: return p.color(QPalette::ToolTipText);             // tool-tip text
    case 24: return p.color(QPalette::ToolTipBase);             // tool-tip back
    case 26: return p.color(QPalette::Link);                    // hot-tracked item
    case 27: return QColor(185, 209, 234);                      // active caption gradient
    case 28: return QColor(215, 228, 242);                      // inactive caption gradient
    case 29: return p.color(QPalette::Highlight);               // menu highlight
    case 30: return p.color(QPalette::Window);                  // menu bar
    default: return QColor(0, 0, 0);                            // no such element
    }
}

namespace {
// The UPDATE has no WHERE and so touches every row of Path. The text in sets goes into the SQL as
// it stands, so it must hold only fixed column names, with values in params in the order of the
// question marks. asRow repeats the same values by column name for the insert.
void writePath(const QString& sets, const QVariantList& params, const QVariantMap& asRow) {
    Transaction tx(CompanyListDb);
    QSqlQuery q = exec(CompanyListDb, QStringLiteral("UPDATE Path SET ") + sets, params);
    if (q.numRowsAffected() <= 0)  // the one row of Path is missing: make it
        insertRow(CompanyListDb, QStringLiteral("Path"), asRow);
    tx.commit();
}
}  // namespace

void SaveColour(bool backColour, const QString& red, const QString& green, const QString& blue, bool bold) {
    const QString c1 = backColour ? QStringLiteral("OM10") : QStringLiteral("OM13");
    const QString c2 = backColour ? QStringLiteral("OM11") : QStringLiteral("OM14");
    const QString c3 = backColour ? QStringLiteral("OM12") : QStringLiteral("OM15");
    const QString b = bold ? QStringLiteral("1") : QStringLiteral("0");
    // Only the chosen colour's three columns change; the other colour keeps its values, while ON10
    // is shared by both.
    writePath(QStringLiteral("%1 = ?, %2 = ?, %3 = ?, ON10 = ?, ON11 = ?").arg(c1, c2, c3),
              {red, green, blue, b, QStringLiteral("1")},
              {{c1, red}, {c2, green}, {c3, blue}, {QStringLiteral("ON10"), b}, {QStringLiteral("ON11"), QStringLiteral("1")}});
}

// The stored colours and ON10 stay in the row; only ON11 changes.
void SaveDefault() {
    writePath(QStringLiteral("ON11 = ?"), {QStringLiteral("0")}, {{QStringLiteral("ON11"), QStringLiteral("0")}});
}

}  // namespace hv::theme
