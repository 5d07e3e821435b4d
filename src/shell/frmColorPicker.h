#pragma once
// The colour theme window "Color Picker": a palette generated from a base colour, a hue strip and
// a grid of system colours to choose the base colour, and the values of the picked colour. OK
// stores the picked colour as the side bar's back colour or its labels' text colour (or the
// built-in look) in the company list's Path row and has the main window apply it.
#include <QImage>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit frmColorPicker(QWidget* parent = nullptr);

    // ---- procedures ----
    long GetColor(long oldColour);  // the opening sequence; returns 0
    void DrawColors(int red, int green, int blue);
    void UpdatePick();
    void ShowPickValues();

    // ---- state ----
    int baseRed() const { return m_red; }
    int baseGreen() const { return m_green; }
    int baseBlue() const { return m_blue; }
    QPoint pickPoint() const { return m_pick; }
    void setPickPoint(const QPoint& p);  // as a click on the palette at p (inner pixels)
    bool backColourTarget() const { return m_backTarget; }
    const QImage& paletteBuffer() const { return m_buffer; }
    QColor swatchUpper() const;  // the picked colour
    QColor swatchLower() const;  // the old colour

    // ---- controls ----
    QLabel* lblSelect = nullptr;
    QFrame* picColors = nullptr;
    QFrame* picColorSlider = nullptr;
    QWidget* lblSlider = nullptr;
    QFrame* picTheColor = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* picColorData = nullptr;
    QLabel *lblR = nullptr, *lblG = nullptr, *lblB = nullptr;
    QLineEdit *txtR = nullptr, *txtG = nullptr, *txtB = nullptr;
    QLineEdit *txtRp = nullptr, *txtGp = nullptr, *txtBp = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtHEX = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkDefault = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdFore = nullptr;
    QGroupBox* Frame1 = nullptr;
    QVector<QWidget*> picSysColor;  // 35 boxes, objectNames picSysColor_0 .. picSysColor_34
    QCheckBox* chkWebSafe = nullptr;

    // Used by the drawing surfaces of the window.
    void paletteMouse(const QPoint& inner, bool press);
    void sliderMouse(int innerY, bool release);
    void sysColorClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdOk_Click();
    void selectTarget(bool back);
    QColor colourAtPick() const;

    int m_red = 255, m_green = 0, m_blue = 0;
    QPoint m_pick{255, 0};
    QColor m_old{0, 0, 0};
    QImage m_buffer;
    bool m_backTarget = true;
};
