/*
 * Shows a colour window in which a base colour yields a palette picture, and a point on that
 * picture yields the picked colour. Mouse events on the helper widgets are forwarded to
 * frmColorPicker, which holds the state: the base colour, the pick point and the palette image. A
 * change of base goes through DrawColors and a change of point through setPickPoint; both end in
 * UpdatePick, which clamps the point, refreshes the value boxes and schedules the repaints. OK
 * reads the R, G and B boxes rather than the picture, stores them through the theme functions and
 * then emits sideBarThemeChanged.
 */
#include "shell/frmColorPicker.h"

#include "app/AppEvents.h"
#include "platform/Msg.h"
#include "shell/ThemePicker.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using namespace hv;

namespace {

// Together with the fixed sizes in the constructor this leaves 256 usable pixels: 260 - 2 * 2 =
// 256, so inner coordinates run from 0 to 255.
constexpr int kBorder = 2;  // sunken border of the palette box, the strip (top and bottom) and the swatch

// The palette box: the buffer with the pick marker, a circle drawn inverting what lies beneath.
class PaletteBox : public QFrame {
public:
    explicit PaletteBox(frmColorPicker* owner) : QFrame(owner), m_owner(owner) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(kBorder);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        // A copy, because the marker is painted into it. QImage shares its data until written to,
        // so the QPainter below detaches img and the owner's buffer stays unmarked; colourAtPick
        // reads that buffer and must not meet inverted pixels.
        QImage img = m_owner->paletteBuffer();
        if (img.isNull())
            return;
        {
            QPainter ip(&img);
            // The raster operation works on the pixels of the image, which is why the marker is
            // drawn into img first and the finished picture then goes to the widget.
            ip.setCompositionMode(QPainter::RasterOp_NotDestination);
            ip.setPen(QPen(Qt::white, 1));
            ip.setBrush(Qt::NoBrush);
            ip.drawEllipse(m_owner->pickPoint(), 3, 3);
        }
        QPainter p(this);
        p.drawImage(kBorder, kBorder, img);
    }
    void mousePressEvent(QMouseEvent* e) override { m_owner->paletteMouse(inner(e), true); }
    void mouseMoveEvent(QMouseEvent* e) override {
        // An exact comparison: a drag with a second button held down as well is ignored.
        if (e->buttons() == Qt::LeftButton)
            m_owner->paletteMouse(inner(e), false);
    }

private:
    // Turns a widget position into palette pixels by taking off the border. A drag can leave the
    // box, so the result may be negative or above 255; UpdatePick clamps it.
    static QPoint inner(QMouseEvent* e) {
        const QPointF p = e->position();
        return QPoint(qRound(p.x()) - kBorder, qRound(p.y()) - kBorder);
    }
    frmColorPicker* m_owner;
};

// The hue strip.
class SliderBox : public QFrame {
public:
    explicit SliderBox(frmColorPicker* owner) : QFrame(owner), m_owner(owner), m_strip(theme::HueStrip()) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter p(this);
        p.drawImage(1, kBorder, m_strip);
    }
    void mousePressEvent(QMouseEvent* e) override { m_owner->sliderMouse(innerY(e), false); }
    void mouseMoveEvent(QMouseEvent* e) override {
        const int y = innerY(e);
        // While dragging, positions off the strip are dropped, so the marker stops near the end
        // instead of following the mouse out. The release below is passed on from any position and
        // clamped in sliderMouse.
        if (e->buttons() == Qt::LeftButton && y > 0 && y < 256)
            m_owner->sliderMouse(y, false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { m_owner->sliderMouse(innerY(e), true); }

private:
    static int innerY(QMouseEvent* e) { return qRound(e->position().y()) - kBorder; }
    frmColorPicker* m_owner;
    QImage m_strip;
};

// The strip marker: two arrowheads pointing at the strip from both sides.
class SliderMarker : public QWidget {
public:
    // The marker is wider than the strip and lies across it, so without this attribute it would
    // catch the clicks meant for the strip beneath.
    explicit SliderMarker(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The tips lie 4 pixels below the widget's top; the offset in frmColorPicker::sliderMouse
        // depends on this number.
        const int mid = 4;
        const QPoint left[] = {QPoint(0, mid - 4), QPoint(5, mid), QPoint(0, mid + 4)};
        const QPoint right[] = {QPoint(width() - 1, mid - 4), QPoint(width() - 6, mid), QPoint(width() - 1, mid + 4)};
        p.drawPolygon(left, 3);
        p.drawPolygon(right, 3);
    }
};

// The swatch: the picked colour above, the old colour below.
class SwatchBox : public QFrame {
public:
    explicit SwatchBox(frmColorPicker* owner) : QFrame(owner), m_owner(owner) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(kBorder);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter p(this);
        const QRect r = contentsRect();
        // The box is 70 high with a border of 2 on each side, which leaves 66 pixels: two halves
        // of 33.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 33), m_owner->swatchUpper());
        p.fillRect(QRect(r.left(), r.top() + 33, r.width(), 33), m_owner->swatchLower());
    }

private:
    frmColorPicker* m_owner;
};

// One box of the system-colour grid.
class SysColorBox : public QWidget {
public:
    // The owner is passed apart from the parent, since the boxes are children of Frame1 while the
    // clicks go to the window.
    SysColorBox(frmColorPicker* owner, QWidget* parent, int index) : QWidget(parent), m_owner(owner), m_index(index) {}
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), colour);
        p.setPen(Qt::gray);
        // QPainter draws a one-pixel outline one pixel beyond the rectangle's width and height;
        // the -1 keeps the right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent*) override { m_owner->sysColorClicked(m_index); }

private:
    frmColorPicker* m_owner;
    int m_index;
};

// Names and positions a widget in its parent's coordinates and returns it with its own type, so
// that the result can be assigned straight to a typed member.
template <class T>
T* place(T* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(x, y, width, height);
    return w;
}

const QString kSelected = QStringLiteral(
    "QPushButton { background-color: rgb(10, 92, 167); color: rgb(255, 255, 255); border: 1px solid gray; }");
const QString kUnselected = QStringLiteral(
    "QPushButton { background-color: rgb(224, 224, 224); color: rgb(0, 0, 0); border: 1px solid gray; }");

}  // namespace

// Builds the window at fixed pixel positions without layouts, then adjusts what the actual fonts
// need. The controls have to exist before the last two calls: selectTarget styles both target
// buttons, and GetColor fills the system-colour boxes, reads chkWebSafe and writes the value
// boxes.
frmColorPicker::frmColorPicker(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Color Picker"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setFixedSize(456, 337);

    lblSelect = place(new QLabel(QStringLiteral("Select color:"), this), "lblSelect", 10, 7, 59, 13);
    picColors = place(new PaletteBox(this), "picColors", 10, 26, 260, 260);
    picColorSlider = place(new SliderBox(this), "picColorSlider", 284, 26, 21, 260);
    lblSlider = place(new SliderMarker(this), "lblSlider", 274, 26, 43, 13);
    picTheColor = place(new SwatchBox(this), "picTheColor", 321, 26, 62, 70);
    cmdOk = place(new QPushButton(QStringLiteral("&Ok"), this), "cmdOk", 397, 26, 52, 23);
    cmdCancel = place(new QPushButton(QStringLiteral("Ca&ncel"), this), "cmdCancel", 397, 53, 52, 23);
    Label1 = place(new QLabel(QStringLiteral("  Color Information  "), this), "Label1", 328, 102, 96, 13);

    picColorData = place(new QFrame(this), "picColorData", 321, 119, 123, 93);
    picColorData->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblR = place(new QLabel(QStringLiteral("R:          /255 (          )%"), picColorData), "lblR", 3, 2, 118, 20);
    lblG = place(new QLabel(QStringLiteral("G:          /255 (          )%"), picColorData), "lblG", 3, 25, 118, 20);
    lblB = place(new QLabel(QStringLiteral("B:          /255 (          )%"), picColorData), "lblB", 4, 48, 118, 20);
    // Where a substitute font is wider than the designed one the rows are set smaller, so that the
    // closing ")%" stays inside the panel.
    const int rowRoom = picColorData->contentsRect().right() - lblB->x();
    // The starting size is the window's 8.25 points, inherited by the label. Steps of 0.25 stop at
    // 6 points at the latest, even if the text is still too wide then.
    QFont rowFont = lblR->font();
    while (rowFont.pointSizeF() > 6 && QFontMetrics(rowFont).horizontalAdvance(lblR->text()) > rowRoom)
        rowFont.setPointSizeF(rowFont.pointSizeF() - 0.25);
    for (QLabel* l : {lblR, lblG, lblB}) {
        l->setFont(rowFont);
        // The designed width is a minimum and rowRoom the upper limit, which wins when the two
        // conflict.
        l->resize(std::min(rowRoom, std::max(l->width(), l->sizeHint().width())), l->height());
    }
    // Creates one value box in the panel. The editable ones get a range validator, but that lets
    // unfinished input such as an empty box or 999 stand, so cmdOk_Click checks the numbers again.
    auto valueBox = [this](const char* name, int x, int y, int w, bool readOnly) {
        auto* box = place(new QLineEdit(picColorData), name, x, y, w, 20);
        box->setReadOnly(readOnly);
        if (!readOnly)
            box->setValidator(new QIntValidator(0, 255, box));
        box->setMaxLength(3);  // 0 to 255, or a percentage
        return box;
    };
    // The boxes lie over the two gaps of the labels' text; where the font is not the designed
    // one the gaps are measured.
    const QFontMetrics fm(lblR->font());
    // The 3 is the x position of lblR. The designed position is the lower bound: if "R: " measured
    // 14 pixels, the box would stand at 17 instead of 15.
    const int x1 = std::max(15, 3 + fm.horizontalAdvance(QStringLiteral("R: ")));
    const int x2 = std::max(74, 3 + fm.horizontalAdvance(QStringLiteral("R:          /255 (")));
    txtR = valueBox("txtR", x1, 0, 28, false);
    txtG = valueBox("txtG", x1, 23, 28, false);
    txtB = valueBox("txtB", x1, 46, 28, false);
    txtRp = valueBox("txtRp", x2, 0, 27, true);
    txtGp = valueBox("txtGp", x2, 23, 27, true);
    txtBp = valueBox("txtBp", x2, 46, 27, true);
    Label2 = place(new QLabel(QStringLiteral("Hex:"), picColorData), "Label2", 21, 76, 30, 13);
    txtHEX = valueBox("txtHEX", 52, 73, 49, true);
    // Has to come before the text is set: with the limit of 3 from valueBox, "FF0000" would be cut
    // to "FF0".
    txtHEX->setMaxLength(6);
    // These texts last until GetColor at the end of the constructor, which overwrites them with
    // the values read from the palette.
    txtR->setText(QStringLiteral("255"));
    txtG->setText(QStringLiteral("0"));
    txtB->setText(QStringLiteral("0"));
    txtRp->setText(QStringLiteral("100"));
    txtGp->setText(QStringLiteral("0"));
    txtBp->setText(QStringLiteral("0"));
    txtHEX->setText(QStringLiteral("FF0000"));

    QFont bold = font();
    bold.setBold(true);
    chkBold = place(new QCheckBox(QStringLiteral("Font Bold"), this), "chkBold", 320, 232, 80, 15);
    chkBold->setFont(bold);
    chkDefault = place(new QCheckBox(QStringLiteral("By Default"), this), "chkDefault", 320, 264, 80, 15);
    chkDefault->setFont(bold);

    QFont buttonFont(QStringLiteral("Calibri"), 11);
    buttonFont.setPointSizeF(11.25);
    buttonFont.setBold(true);
    cmdBack = place(new QPushButton(QStringLiteral("&Background Color"), this), "cmdBack", 8, 296, 130, 30);
    cmdFore = place(new QPushButton(QStringLiteral("&Font Color"), this), "cmdFore", 144, 296, 130, 30);
    for (QPushButton* b : {cmdBack, cmdFore}) {
        QFont f = buttonFont;  // made smaller where a substitute font is wider than the designed one
        // The ampersand marks the shortcut letter and isn't drawn as such, so it is left out of
        // the measurement; text() returns a copy, and the caption itself keeps it. The 8 pixels
        // are room for the button's edges. From 11.25 in steps of 0.5, the last size the loop can
        // reach is 6.75.
        while (f.pointSizeF() > 7 && QFontMetrics(f).horizontalAdvance(b->text().remove(QLatin1Char('&'))) > b->width() - 8)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        b->setFont(f);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblSelect), static_cast<QWidget*>(Label1), static_cast<QWidget*>(chkBold),
                       static_cast<QWidget*>(chkDefault)})
        w->resize(std::max(w->width(), w->sizeHint().width()), w->height());

    // Frame1 and the web-safe switch stand at the right edge; the client area is widened to hold
    // them whole (see the end of the constructor).
    Frame1 = place(new QGroupBox(QStringLiteral(" System Colors "), this), "Frame1", 437, 204, 130, 99);
    const int cols[] = {2, 21, 39, 57, 75, 93, 111};
    const int rowsTop[] = {22, 38, 54, 70, 86};
    // Filled row by row, seven to a row: box 16 gets column 16 % 7 = 2 and row 16 / 7 = 2, so it
    // stands at (39, 54). The position in picSysColor equals the index the box reports on a click,
    // and sysColorClicked relies on that.
    for (int i = 0; i < 35; ++i) {
        auto* box = new SysColorBox(this, Frame1, i);
        box->setObjectName(QStringLiteral("picSysColor_%1").arg(i));
        box->setGeometry(cols[i % 7], rowsTop[i / 7], 15, 13);
        picSysColor.push_back(box);
    }
    // The frame covers rows 204 to 302 and this switch starts at 296, so the intersection test
    // below moves it to 302 + 4 = 306.
    chkWebSafe = place(new QCheckBox(QStringLiteral(" Show only Web-safe Colors "), this), "chkWebSafe", 434, 296, 162, 15);
    Frame1->resize(std::max(Frame1->width(), Frame1->minimumSizeHint().width()), Frame1->height());
    chkWebSafe->resize(std::max(chkWebSafe->width(), chkWebSafe->sizeHint().width()), chkWebSafe->height());
    // Designed to overlap the frame's last row, which showed nowhere while both were cut off; now
    // that both show, the switch goes just below the frame.
    if (chkWebSafe->geometry().intersects(Frame1->geometry()))
        chkWebSafe->move(chkWebSafe->x(), Frame1->geometry().bottom() + 4);
    int right = width();
    // Only direct children are measured, because deeper ones have coordinates relative to their
    // own parent. right() is the last pixel inside, hence the + 1; the 7 is a margin. The switch
    // alone asks for 434 + 162 + 7 = 603 pixels.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, w->geometry().right() + 1 + 7);
    setFixedSize(right, height());

    connect(cmdOk, &QPushButton::clicked, this, &frmColorPicker::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdBack, &QPushButton::clicked, this, [this] { selectTarget(true); });
    connect(cmdFore, &QPushButton::clicked, this, [this] { selectTarget(false); });
    // The base colour is kept and only the palette is generated again, so the pick point stays and
    // its colour is read anew.
    connect(chkWebSafe, &QCheckBox::clicked, this, [this] { DrawColors(m_red, m_green, m_blue); });

    selectTarget(true);
    // Load
    GetColor(0);
}

// Despite its name it returns no colour: it stores oldColour for the lower half of the swatch,
// loads the system colours and starts with a pure red palette picked at its top right corner.
long frmColorPicker::GetColor(long oldColour) {
    int r = 0, g = 0, b = 0;
    theme::GetRGB(oldColour, r, g, b);
    // QColor turns invalid when a component lies outside 0 to 255, hence the clamping.
    m_old = QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    // The cast holds because the constructor puts nothing but SysColorBox objects into
    // picSysColor.
    for (int i = 0; i < picSysColor.size(); ++i)
        static_cast<SysColorBox*>(picSysColor[i])->colour = theme::SystemColour(i);
    // Set before DrawColors, which ends by reading the colour at this point.
    m_pick = QPoint(255, 0);
    DrawColors(255, 0, 0);
    return 0;
}

// The single place where m_buffer is replaced. The base is clamped and stored first, so that the
// web-safe switch can repeat the call with it; the pick point isn't touched, so callers wanting
// another one set it beforehand.
void frmColorPicker::DrawColors(int red, int green, int blue) {
    setWindowTitle(QStringLiteral("Color Picker - Generating colors..."));
    m_red = std::clamp(red, 0, 255);
    m_green = std::clamp(green, 0, 255);
    m_blue = std::clamp(blue, 0, 255);
    // Generated whole, in one step, so that no request can mix two palettes.
    m_buffer = theme::PaletteImage(m_red, m_green, m_blue, chkWebSafe->isChecked());
    UpdatePick();
    setWindowTitle(QStringLiteral("Color Picker"));
}

void frmColorPicker::setPickPoint(const QPoint& p) {
    m_pick = p;
    UpdatePick();
}

// Brings everything shown in line with m_pick and m_buffer. The clamping comes first because
// colourAtPick uses the point as a pixel index: a drag to (300, -5) becomes (255, 0).
void frmColorPicker::UpdatePick() {
    m_pick.setX(std::clamp(m_pick.x(), 0, 255));
    m_pick.setY(std::clamp(m_pick.y(), 0, 255));
    picColors->update();
    ShowPickValues();
    picTheColor->update();
}

QColor frmColorPicker::colourAtPick() const {
    // Before the first DrawColors there is no picture, and black stands in for the colour.
    if (m_buffer.isNull())
        return QColor(0, 0, 0);
    return QColor(m_buffer.pixel(m_pick));
}

// Overwrites all seven boxes, so a number typed into R, G or B lasts until the next pick or new
// palette. Typing doesn't move the pick point or change the swatch.
void frmColorPicker::ShowPickValues() {
    const QColor c = colourAtPick();
    txtR->setText(QString::number(c.red()));
    txtG->setText(QString::number(c.green()));
    txtB->setText(QString::number(c.blue()));
    txtRp->setText(QString::number(theme::Percent(c.red())));
    txtGp->setText(QString::number(theme::Percent(c.green())));
    txtBp->setText(QString::number(theme::Percent(c.blue())));
    txtHEX->setText(theme::HexByte(c.red()) + theme::HexByte(c.green()) + theme::HexByte(c.blue()));
}

QColor frmColorPicker::swatchUpper() const { return colourAtPick(); }
QColor frmColorPicker::swatchLower() const { return m_old; }

// Press and drag are treated alike; the flag isn't used.
void frmColorPicker::paletteMouse(const QPoint& inner, bool) { setPickPoint(inner); }

// Pressing and dragging move the marker alone; the palette is generated once, on release.
void frmColorPicker::sliderMouse(int innerY, bool release) {
    if (!release) {
        // Puts the tips level with the chosen row: for innerY 100 the marker goes to 26 + 100 - 2
        // = 124, its tips are at 124 + 4 = 128, and row 100 of the strip lies at 26 + 2 + 100 =
        // 128.
        lblSlider->move(lblSlider->x(), picColorSlider->y() + innerY - 2);
        return;
    }
    // A release beyond the strip's picture reads its nearest row.
    const QColor c = theme::HueStripColor(std::clamp(innerY, 0, 255));
    DrawColors(c.red(), c.green(), c.blue());
}

void frmColorPicker::sysColorClicked(int index) {
    const QColor c = static_cast<SysColorBox*>(picSysColor.value(index))->colour;
    // Assigned directly rather than through setPickPoint, which would first show a colour of the
    // old palette; DrawColors refreshes everything afterwards.
    m_pick = QPoint(255, 0);
    DrawColors(c.red(), c.green(), c.blue());
}

// Chooses what OK stores: true for the back colour, false for the text colour. The highlighted
// button is the visible sign of m_backTarget, so both are changed here together.
void frmColorPicker::selectTarget(bool back) {
    m_backTarget = back;
    cmdBack->setStyleSheet(back ? kSelected : kUnselected);
    cmdFore->setStyleSheet(back ? kUnselected : kSelected);
}

// Stores the choice and leaves the window open. "By Default" takes precedence: the number boxes,
// the bold switch and the target are then not looked at. A refused number or an exception returns
// before the signal, so the side bar is told only after a completed save.
void frmColorPicker::cmdOk_Click() {
    try {
        if (chkDefault->isChecked()) {
            theme::SaveDefault();
        } else {
            QString values[3];
            QLineEdit* boxes[3] = {txtR, txtG, txtB};
            for (int i = 0; i < 3; ++i) {
                bool ok = false;
                const int v = boxes[i]->text().trimmed().toInt(&ok);
                if (!ok || v < 0 || v > 255) {
                    Msg::info(QStringLiteral("Enter a whole number from 0 to 255"));
                    boxes[i]->setFocus();
                    boxes[i]->selectAll();
                    // Nothing has been stored yet, since SaveColour runs after all three boxes
                    // have passed.
                    return;
                }
                // Writes the number back in plain form, so "007" is stored as "7".
                values[i] = QString::number(v);
            }
            theme::SaveColour(m_backTarget, values[0], values[1], values[2], chkBold->isChecked());
        }
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Colour Theme Update Sucessfully"), QStringLiteral(""));
    Q_EMIT AppEvents::instance().sideBarThemeChanged();
}

void frmColorPicker::keyPressEvent(QKeyEvent* e) {
    // Enter on a focused button presses that button (the program's shared keys); Enter anywhere
    // else is OK.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        cmdOk_Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->accept();  // Esc does nothing here
        return;
    }
    QWidget::keyPressEvent(e);
}
