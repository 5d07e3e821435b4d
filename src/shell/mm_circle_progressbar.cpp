/*
 * Paints a round progress indicator from stacked discs, with a label in the middle for the
 * caption. The setters announce a property by signal, store the limited value and mostly go
 * through fullRedraw, which places the caption, starts or stops the timer and requests a repaint;
 * the painting itself happens later, in paintEvent and drawRings. In the advanced style the outer
 * ring is two arcs, which the timer turns one degree per tick when animation is on.
 * WriteProperties and ReadProperties carry the settings to and from a map that leaves out most
 * values equal to their defaults.
 */
#include "shell/mm_circle_progressbar.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QTimer>

namespace hv {

namespace {

// Stored defaults: what a missing key reads as, and what is not written.
constexpr int kCpbStoredValue = 0;
// Shared by the five ring and background colours. ringColor turns 0 into black, so a black one is
// left out of the map and a missing key reads back as black.
constexpr uint kCpbStoredColour = 0;
constexpr int kCpbStoredEpaisseur = 10;
// A mid grey; its three bytes are equal, so the byte order doesn't matter here.
constexpr uint kCpbStoredBorderColor = 0x515151;
constexpr int kCpbStoredMax = 100;

// Degrees as the rings are laid out (clockwise from 3 o'clock) to the painter's sixteenths
// (counter-clockwise).
int cpbQtAngle(double degrees) { return int(-degrees * 16); }

}  // namespace

// Setters are used here for font and text colour because they also pass the values on to the
// label. No receiver can be connected yet, so their signals reach nobody.
mm_circle_progressbar::mm_circle_progressbar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mm_circle_progressbar"));
    m_font = parent ? parent->font() : QWidget::font();
    // This text gives the label something to measure when setFontProperty fits its size below;
    // Update_Progressbar then puts the real caption in its place.
    lbl_progress = new QLabel(QStringLiteral("100%"), this);
    lbl_progress->setObjectName(QStringLiteral("lbl_progress"));
    lbl_progress->setAlignment(Qt::AlignCenter);
    lbl_progress->setAutoFillBackground(false);
    // Clicks on the caption go to the widget underneath, so the whole surface reacts as one.
    lbl_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds. At one degree per tick a full turn takes about 3.6 seconds, or longer when
    // painting can't keep up.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &mm_circle_progressbar::Timer1_Timer);
    setForeColor(m_foreColor);
    setFontProperty(m_font);
    setTimerState();
    Update_Progressbar();
}

// The lowest byte is red, then green, then blue, the reverse of the usual RRGGBB: 0x0000FF gives
// red and 0xFF0000 gives blue. The top byte is dropped and the result is opaque.
QColor mm_circle_progressbar::ringColor(uint colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF), 255);
}

// ----- setters ---------------------------------------------------------------------------------

void mm_circle_progressbar::setValue(int v) {
    emit PropertyChanged(QStringLiteral("value"));
    if (v < 0 || v > 100)
        v = 0;
    if (v > m_max)
        v = m_max;
    m_value = v;
    fullRedraw();
}

void mm_circle_progressbar::setProgressbarColor(uint c) {
    emit PropertyChanged(QStringLiteral("ProgressbarColor"));
    m_progressbarColor = c;
    fullRedraw();
}

void mm_circle_progressbar::setProgressbar_frontof_color(uint c) {
    emit PropertyChanged(QStringLiteral("progressbar_frontof_color"));
    m_frontColor = c;
    fullRedraw();
}

void mm_circle_progressbar::setBackColor(uint c) {
    emit PropertyChanged(QStringLiteral("BackColor"));
    m_backColor = c;
    fullRedraw();
}

void mm_circle_progressbar::setProgressBackcolor(uint c) {
    emit PropertyChanged(QStringLiteral("ProgressBackcolor"));
    m_progressBackColor = c;
    fullRedraw();
}

void mm_circle_progressbar::setPrograssInactiveZone(uint c) {
    emit PropertyChanged(QStringLiteral("prograssInactiveZone"));
    m_inactiveColor = c;
    fullRedraw();
}

// The order matters: the label has to take its new size from the font before placeCaption can
// centre it by that size.
void mm_circle_progressbar::setFontProperty(const QFont& f) {
    emit PropertyChanged(QStringLiteral("Font"));
    m_font = f;
    QWidget::setFont(f);
    lbl_progress->setFont(f);
    lbl_progress->adjustSize();
    placeCaption();
}

void mm_circle_progressbar::setForeColor(uint c) {
    emit PropertyChanged(QStringLiteral("ForeColor"));
    m_foreColor = c;
    // The caption resolves a system colour itself; the button-text colour is the one in use.
    QColor text;
    // The top bit marks a system colour, whose low byte is an index and not a red part. 0x80000012
    // takes the palette's button text; any other index falls back to the window text.
    if (c & 0x80000000u)
        text = palette().color((c & 0xFF) == 0x12 ? QPalette::ButtonText : QPalette::WindowText);
    else
        text = ringColor(c);
    QPalette pal = lbl_progress->palette();
    pal.setColor(QPalette::WindowText, text);
    lbl_progress->setPalette(pal);
}

void mm_circle_progressbar::setCaptionVisible(bool on) {
    emit PropertyChanged(QStringLiteral("CaptionVisible"));
    m_captionVisible = on;
    lbl_progress->setVisible(on);
}

void mm_circle_progressbar::setTransparent(bool on) {
    emit PropertyChanged(QStringLiteral("Transparent"));
    m_transparent = on;
    fullRedraw();
}

void mm_circle_progressbar::setEpaisseur(int e) {
    emit PropertyChanged(QStringLiteral("Epaisseur"));
    // A thickness outside 1 to 50 falls back to 10, not to the nearest limit: 60 gives 10, not 50.
    m_epaisseur = (e < 1 || e > 50) ? 10 : e;
    fullRedraw();
}

void mm_circle_progressbar::setBorderColor(uint c) {
    emit PropertyChanged(QStringLiteral("BorderColor"));
    m_borderColor = c;
    // While the border is off its colour isn't on show, so the new colour is just kept for later.
    if (m_border)
        fullRedraw();
}

void mm_circle_progressbar::setBorder(bool on) {
    emit PropertyChanged(QStringLiteral("Border"));
    m_border = on;
    fullRedraw();
}

void mm_circle_progressbar::setMax(int m) {
    emit PropertyChanged(QStringLiteral("Max"));
    // At least 10, which also keeps the division by m_max in drawRings away from zero.
    m_max = m < 10 ? 10 : m;
    // Keeps the value within the maximum, so that the progress never sweeps past a full circle:
    // value 80 with a new maximum of 50 becomes 50.
    if (m_value > m_max)
        m_value = m_max;
    fullRedraw();
}

void mm_circle_progressbar::setUse_Gradient(bool on) {
    emit PropertyChanged(QStringLiteral("Use_Gradient"));
    m_useGradient = on;
    fullRedraw();
}

void mm_circle_progressbar::setCaptionSymbol(const QString& s) {
    emit PropertyChanged(QStringLiteral("CaptionSymbol"));
    m_captionSymbol = s;
    fullRedraw();
}

void mm_circle_progressbar::setValueVisibility(bool on) {
    emit PropertyChanged(QStringLiteral("ValueVisibility"));
    m_valueVisibility = on;
    fullRedraw();
}

void mm_circle_progressbar::setAdvanced_Style_BackGroundCircle1_Start(int a) {
    emit PropertyChanged(QStringLiteral("Advanced_Style_BackGroundCircle1_Start"));
    m_circle1Start = clampAngle(a);
    fullRedraw();
}

void mm_circle_progressbar::setAdvanced_Style_BackGroundCircle1_Value(int a) {
    emit PropertyChanged(QStringLiteral("Advanced_Style_BackGroundCircle1_Value"));
    m_circle1Value = clampAngle(a);
    fullRedraw();
}

void mm_circle_progressbar::setAdvanced_Style_BackGroundCircle2_Start(int a) {
    emit PropertyChanged(QStringLiteral("Advanced_Style_BackGroundCircle2_Start"));
    m_circle2Start = clampAngle(a);
    fullRedraw();
}

void mm_circle_progressbar::setAdvanced_Style_BackGroundCircle2_Value(int a) {
    emit PropertyChanged(QStringLiteral("Advanced_Style_BackGroundCircle2_Value"));
    m_circle2Value = clampAngle(a);
    fullRedraw();
}

void mm_circle_progressbar::setAdvanced_Style(bool on) {
    emit PropertyChanged(QStringLiteral("Advanced_Style"));
    m_advancedStyle = on;
    fullRedraw();
}

void mm_circle_progressbar::setAdvanced_Style_Animation(bool on) {
    emit PropertyChanged(QStringLiteral("Advanced_Style_Animation"));
    m_animation = on;
    // The picture doesn't change by itself here; the next tick moves the arcs, so setting the
    // timer is enough.
    setTimerState();
}

// ----- stored property set ---------------------------------------------------------------------

QVariantMap mm_circle_progressbar::WriteProperties() const {
    QVariantMap bag;
    auto put = [&bag](const char* key, const QVariant& v, const QVariant& storedDefault) {
        if (v != storedDefault)
            bag.insert(QLatin1String(key), v);
    };
    // A font equal to the parent's isn't written, so on reading the widget takes over whatever
    // font its parent has then.
    const QFont hostFont = parentWidget() ? parentWidget()->font() : QFont();
    put("value", qint32(m_value), qint32(kCpbStoredValue));
    // Colours are stored signed, so one with the top bit set turns negative: 0x80000012 is written
    // as -2147483630. ReadProperties casts back to uint and gets the same bits.
    put("ProgressbarColor", qint32(m_progressbarColor), qint32(kCpbStoredColour));
    put("progressbar_frontof_color", qint32(m_frontColor), qint32(kCpbStoredColour));
    put("BackColor", qint32(m_backColor), qint32(kCpbStoredColour));
    put("ProgressBackcolor", qint32(m_progressBackColor), qint32(kCpbStoredColour));
    put("prograssInactiveZone", qint32(m_inactiveColor), qint32(kCpbStoredColour));
    put("Font", m_font.toString(), hostFont.toString());
    put("ForeColor", qint32(m_foreColor), qint32(kButtonTextColor));
    // The yes/no defaults are the number 1, which a yes never equals: a yes is always written.
    auto putBool = [&bag](const char* key, bool on, bool storedDefaultIsOne) {
        // With a default of one the key is written for yes and no alike. With the other default a
        // no is left out and reads back as false.
        if (on || storedDefaultIsOne)
            bag.insert(QLatin1String(key), on);
    };
    putBool("CaptionVisible", m_captionVisible, true);
    putBool("Transparent", m_transparent, false);
    put("Epaisseur", qint16(m_epaisseur), qint16(kCpbStoredEpaisseur));
    put("BorderColor", qint32(m_borderColor), qint32(kCpbStoredBorderColor));
    putBool("Border", m_border, false);
    put("Max", qint16(m_max), qint16(kCpbStoredMax));
    putBool("Use_Gradient", m_useGradient, false);
    put("CaptionSymbol", m_captionSymbol, QStringLiteral("%"));
    putBool("ValueVisibility", m_valueVisibility, true);
    put("Advanced_Style_BackGroundCircle1_Start", qint16(m_circle1Start), qint16(150));
    put("Advanced_Style_BackGroundCircle1_Value", qint16(m_circle1Value), qint16(100));
    put("Advanced_Style_BackGroundCircle2_Start", qint16(m_circle2Start), qint16(0));
    put("Advanced_Style_BackGroundCircle2_Value", qint16(m_circle2Value), qint16(45));
    putBool("Advanced_Style", m_advancedStyle, true);
    putBool("Advanced_Style_Animation", m_animation, false);
    return bag;
}

// Fills the fields directly and not through the setters, so their limits aren't applied: the map
// is expected to hold values in range, as WriteProperties takes them from the fields. Font, text
// colour and caption are then passed on to the label, and fullRedraw brings the timer and the
// picture into line.
void mm_circle_progressbar::ReadProperties(const QVariantMap& bag) {
    auto num = [&bag](const char* key, qint64 storedDefault) {
        return bag.value(QLatin1String(key), storedDefault).toLongLong();
    };
    auto yes = [&bag](const char* key, bool storedDefault) {
        return bag.value(QLatin1String(key), storedDefault).toBool();
    };
    m_value = int(num("value", kCpbStoredValue));
    m_progressbarColor = uint(num("ProgressbarColor", kCpbStoredColour));
    m_frontColor = uint(num("progressbar_frontof_color", kCpbStoredColour));
    m_backColor = uint(num("BackColor", kCpbStoredColour));
    m_progressBackColor = uint(num("ProgressBackcolor", kCpbStoredColour));
    m_inactiveColor = uint(num("prograssInactiveZone", kCpbStoredColour));
    QFont f = parentWidget() ? parentWidget()->font() : QFont();
    if (bag.contains(QStringLiteral("Font")))
        f.fromString(bag.value(QStringLiteral("Font")).toString());
    m_font = f;
    m_foreColor = uint(num("ForeColor", qint32(kButtonTextColor)));
    m_captionVisible = yes("CaptionVisible", true);
    m_transparent = yes("Transparent", false);
    m_epaisseur = int(num("Epaisseur", kCpbStoredEpaisseur));
    m_borderColor = uint(num("BorderColor", kCpbStoredBorderColor));
    m_border = yes("Border", false);
    m_max = int(num("Max", kCpbStoredMax));
    m_useGradient = yes("Use_Gradient", false);
    m_captionSymbol = bag.value(QStringLiteral("CaptionSymbol"), QStringLiteral("%")).toString();
    m_valueVisibility = yes("ValueVisibility", true);
    m_circle1Start = int(num("Advanced_Style_BackGroundCircle1_Start", 150));
    m_circle1Value = int(num("Advanced_Style_BackGroundCircle1_Value", 100));
    m_circle2Start = int(num("Advanced_Style_BackGroundCircle2_Start", 0));
    m_circle2Value = int(num("Advanced_Style_BackGroundCircle2_Value", 45));
    m_advancedStyle = yes("Advanced_Style", true);
    m_animation = yes("Advanced_Style_Animation", false);

    // Font, text colour and caption follow the values read, without recording changes.
    const QSignalBlocker quiet(this);
    setFontProperty(m_font);
    setForeColor(m_foreColor);
    lbl_progress->setVisible(m_captionVisible);
    fullRedraw();
}

// ----- drawing ---------------------------------------------------------------------------------

void mm_circle_progressbar::placeCaption() {
    // Centres by the label's present size, so it has to run again whenever the widget or the label
    // is resized.
    lbl_progress->move((width() - lbl_progress->width()) / 2, (height() - lbl_progress->height()) / 2);
}

// The timer runs only while the advanced style and the animation are both on.
void mm_circle_progressbar::setTimerState() {
    if (m_advancedStyle && m_animation) {
        // Starting a running QTimer begins its interval anew. As each redraw comes through here,
        // frequent redraws would otherwise keep putting off the next tick.
        if (!Timer1->isActive())
            Timer1->start();
    } else {
        Timer1->stop();
    }
}

void mm_circle_progressbar::fullRedraw() {
    lbl_progress->setFont(m_font);
    placeCaption();
    setTimerState();
    Update_Progressbar();
}

void mm_circle_progressbar::Update_Progressbar() {
    // A negative number can still arrive from ReadProperties, which doesn't go through setValue.
    if (m_value < 0)
        m_value = 0;
    lbl_progress->setVisible(m_captionVisible);
    if (m_captionVisible) {
        // Number and symbol can be switched off separately: value 40 shows as "40%", as "%"
        // without the number, or as "40" with an empty symbol.
        QString caption = m_valueVisibility ? QString::number(m_value) : QString();
        if (!m_captionSymbol.isEmpty())
            caption += m_captionSymbol;
        lbl_progress->setText(caption);
    }
    // Only requests a repaint. Qt merges several requests into one paint event, so setting many
    // properties in a row doesn't paint each time.
    update();
}

void mm_circle_progressbar::DrawGradientInPie(int, int, int, int, uint, QPainter&, bool, bool) {}

// Paints from the outside in, each disc covering the middle of the one before, so that only rings
// remain visible. At a width of 200 and a thickness of 10 the discs measure 190, 170 and 150,
// which leaves two rings of 10 around the front disc. Changing the order would hide the smaller
// discs.
void mm_circle_progressbar::drawRings(QPainter& p) {
    const int w = width();
    const int h = height();
    const int e = m_epaisseur;
    // In transparent mode the corners outside the circle are left alone, so whatever lies behind
    // the widget shows there.
    if (!m_transparent)
        p.fillRect(rect(), ringColor(m_backColor));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);

    // Start and sweep are in degrees, clockwise from 3 o'clock, so -90 is the top. It becomes 1440
    // sixteenths, which Qt reads as 90 degrees counter-clockwise, the same point.
    auto pie = [&p](const QRect& r, double start, double sweep, uint colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(ringColor(colour));
        p.drawPie(r, cpbQtAngle(start), cpbQtAngle(sweep));
    };
    auto outline = [&p, this](const QRect& r, double start, double sweep) {
        p.setPen(QPen(ringColor(m_borderColor), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPie(r, cpbQtAngle(start), cpbQtAngle(sweep));
    };

    // Outer layer.
    const QRect outer(5, 5, w - 10, h - 10);
    if (!m_advancedStyle) {
        if (m_border)
            outline(outer, -90, 360);
        if (m_useGradient)
            DrawGradientInPie(outer.x(), outer.y(), outer.width(), outer.height(), m_progressBackColor, p, false,
                              false);
        else
            pie(outer, -90, 360, m_progressBackColor);
    } else {
        if (m_border)
            outline(outer, m_circle1Start, m_circle1Value);
        // The two arcs are painted on the same circle. A start of 150 and a value of 100 cover 150
        // to 250 degrees; where the arcs overlap they merge, as they share one colour.
        pie(outer, m_circle1Start, m_circle1Value, m_progressBackColor);
        if (m_border)
            outline(outer, m_circle2Start, m_circle2Value);
        pie(outer, m_circle2Start, m_circle2Value, m_progressBackColor);
    }

    // Inactive zone and, over it, the progress: the share value / Max of the circle, clockwise
    // from 12 o'clock.
    const QRect inner(e + 5, e + 5, w - 10 - 2 * e, h - 10 - 2 * e);
    if (m_useGradient)
        DrawGradientInPie(inner.x(), inner.y(), inner.width(), inner.height(), m_inactiveColor, p, true, false);
    else
        pie(inner, 0, 360, m_inactiveColor);
    // The fraction is worked out in floating point: value 25 of 100 sweeps 90 degrees, from the
    // top to 3 o'clock. At 0 there is nothing to paint.
    if (m_value > 0)
        pie(inner, -90, 360.0 * m_value / m_max, m_progressbarColor);

    // Front disc.
    const QRect front(2 * e + 5, 2 * e + 5, w - 10 - 4 * e, h - 10 - 4 * e);
    if (m_useGradient)
        DrawGradientInPie(front.x(), front.y(), front.width(), front.height(), m_frontColor, p, false, false);
    else
        pie(front, -90, 360, m_frontColor);
}

void mm_circle_progressbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawRings(p);
}

void mm_circle_progressbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides and the height follows, so a request for 200 by 120 ends as 200 by 200.
    // The call stops because the second pass finds both sides equal.
    if (height() != width()) {
        resize(width(), width());
        return;  // the square size comes back through here
    }
    // Stretched over the full width, so the label's own centring keeps the caption in the middle
    // even when its text gets longer or shorter.
    lbl_progress->resize(width(), lbl_progress->height());
    fullRedraw();
}

void mm_circle_progressbar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fullRedraw();
}

// Each tick lowers both starts by one degree, which turns the arcs counter-clockwise while their
// lengths stay as they are. The steps go through the setters, so PropertyChanged is emitted for
// them as well.
void mm_circle_progressbar::Timer1_Timer() {
    if (!m_advancedStyle) {
        Timer1->stop();
        return;
    }
    setAdvanced_Style_BackGroundCircle1_Start(m_circle1Start - 1);
    // A start that has come down to 0 goes on from 360, the same point of the circle, so the
    // turning shows no jump.
    if (m_circle1Start <= 0)
        setAdvanced_Style_BackGroundCircle1_Start(360);
    setAdvanced_Style_BackGroundCircle2_Start(m_circle2Start - 1);
    if (m_circle2Start <= 0)
        setAdvanced_Style_BackGroundCircle2_Start(360);
    fullRedraw();
}

}  // namespace hv
