#pragma once
// A circular progress indicator any window can host: an outer ring (or, in the advanced style,
// two arcs that may turn), an inner ring showing the progress over its inactive zone, a centre
// disc and a caption such as "45%" in the middle. Colours are the platform's colour numbers
// (red + 256 × green + 65536 × blue); the rings are drawn from their three low bytes, opaque.
//
// The hosting window keeps the settings in a property set (WriteProperties / ReadProperties)
// under keys equal to the property names; a value equal to its stored default is not written.
#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPainter;
class QTimer;

namespace hv {

class mm_circle_progressbar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(uint ProgressbarColor READ ProgressbarColor WRITE setProgressbarColor)
    Q_PROPERTY(uint progressbar_frontof_color READ progressbar_frontof_color WRITE setProgressbar_frontof_color)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ProgressBackcolor READ ProgressBackcolor WRITE setProgressBackcolor)
    Q_PROPERTY(uint prograssInactiveZone READ prograssInactiveZone WRITE setPrograssInactiveZone)
    Q_PROPERTY(QFont Font READ Font WRITE setFontProperty)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool CaptionVisible READ CaptionVisible WRITE setCaptionVisible)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(int Epaisseur READ Epaisseur WRITE setEpaisseur)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(bool Border READ Border WRITE setBorder)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(bool Use_Gradient READ Use_Gradient WRITE setUse_Gradient)
    Q_PROPERTY(QString CaptionSymbol READ CaptionSymbol WRITE setCaptionSymbol)
    Q_PROPERTY(bool ValueVisibility READ ValueVisibility WRITE setValueVisibility)
    Q_PROPERTY(int Advanced_Style_BackGroundCircle1_Start READ Advanced_Style_BackGroundCircle1_Start WRITE setAdvanced_Style_BackGroundCircle1_Start)
    Q_PROPERTY(int Advanced_Style_BackGroundCircle1_Value READ Advanced_Style_BackGroundCircle1_Value WRITE setAdvanced_Style_BackGroundCircle1_Value)
    Q_PROPERTY(int Advanced_Style_BackGroundCircle2_Start READ Advanced_Style_BackGroundCircle2_Start WRITE setAdvanced_Style_BackGroundCircle2_Start)
    Q_PROPERTY(int Advanced_Style_BackGroundCircle2_Value READ Advanced_Style_BackGroundCircle2_Value WRITE setAdvanced_Style_BackGroundCircle2_Value)
    Q_PROPERTY(bool Advanced_Style READ Advanced_Style WRITE setAdvanced_Style)
    Q_PROPERTY(bool Advanced_Style_Animation READ Advanced_Style_Animation WRITE setAdvanced_Style_Animation)

public:
    // The system's button-text colour as a colour number.
    static constexpr uint kButtonTextColor = 0x80000012u;

    // A new control, with the settings a freshly placed one starts with.
    explicit mm_circle_progressbar(QWidget* parent = nullptr);

    int value() const { return m_value; }
    uint ProgressbarColor() const { return m_progressbarColor; }
    uint progressbar_frontof_color() const { return m_frontColor; }
    uint BackColor() const { return m_backColor; }
    uint ProgressBackcolor() const { return m_progressBackColor; }
    uint prograssInactiveZone() const { return m_inactiveColor; }
    QFont Font() const { return m_font; }
    uint ForeColor() const { return m_foreColor; }
    bool CaptionVisible() const { return m_captionVisible; }
    bool Transparent() const { return m_transparent; }
    int Epaisseur() const { return m_epaisseur; }
    uint BorderColor() const { return m_borderColor; }
    bool Border() const { return m_border; }
    int Max() const { return m_max; }
    bool Use_Gradient() const { return m_useGradient; }
    QString CaptionSymbol() const { return m_captionSymbol; }
    bool ValueVisibility() const { return m_valueVisibility; }
    int Advanced_Style_BackGroundCircle1_Start() const { return m_circle1Start; }
    int Advanced_Style_BackGroundCircle1_Value() const { return m_circle1Value; }
    int Advanced_Style_BackGroundCircle2_Start() const { return m_circle2Start; }
    int Advanced_Style_BackGroundCircle2_Value() const { return m_circle2Value; }
    bool Advanced_Style() const { return m_advancedStyle; }
    bool Advanced_Style_Animation() const { return m_animation; }

    void setValue(int v);
    void setProgressbarColor(uint c);
    void setProgressbar_frontof_color(uint c);
    void setBackColor(uint c);
    void setProgressBackcolor(uint c);
    void setPrograssInactiveZone(uint c);
    void setFontProperty(const QFont& f);
    void setForeColor(uint c);
    void setCaptionVisible(bool on);
    void setTransparent(bool on);
    void setEpaisseur(int e);
    void setBorderColor(uint c);
    void setBorder(bool on);
    void setMax(int m);
    void setUse_Gradient(bool on);
    void setCaptionSymbol(const QString& s);
    void setValueVisibility(bool on);
    void setAdvanced_Style_BackGroundCircle1_Start(int a);
    void setAdvanced_Style_BackGroundCircle1_Value(int a);
    void setAdvanced_Style_BackGroundCircle2_Start(int a);
    void setAdvanced_Style_BackGroundCircle2_Value(int a);
    void setAdvanced_Style(bool on);
    void setAdvanced_Style_Animation(bool on);

    // The stored property set: 23 keys named as the properties. Reading takes each value as
    // stored (a missing key gives its stored default), without the setters' limits.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bag);

    // Sets the caption and repaints the rings.
    void Update_Progressbar();
    // The hook for gradient layers; it paints nothing, so such layers stay unpainted.
    void DrawGradientInPie(int x, int y, int w, int h, uint color1, QPainter& m_Graphics, bool invert,
                           bool transparent1);
    // One tick of the animation clock.
    void Timer1_Timer();

    // A colour number as the rings draw it: its three low bytes, opaque.
    static QColor ringColor(uint colour);

signals:
    // Every setter reports its property by name before applying its limits.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fullRedraw();
    void setTimerState();
    void placeCaption();
    void drawRings(QPainter& p);
    int clampAngle(int a) const { return (a < 0 || a > 360) ? 0 : a; }

    QLabel* lbl_progress = nullptr;
    QTimer* Timer1 = nullptr;

    int m_value = 45;
    uint m_progressbarColor = 3320424;
    uint m_frontColor = 15263976;
    uint m_backColor = 15066597;
    uint m_progressBackColor = 15395562;
    uint m_inactiveColor = 13487565;
    QFont m_font;
    uint m_foreColor = kButtonTextColor;
    bool m_captionVisible = true;
    bool m_transparent = false;
    int m_epaisseur = 10;
    uint m_borderColor = 5329233;
    bool m_border = false;
    int m_max = 100;
    bool m_useGradient = false;
    QString m_captionSymbol = QStringLiteral("%");
    bool m_valueVisibility = true;
    int m_circle1Start = 150;
    int m_circle1Value = 100;
    int m_circle2Start = 0;
    int m_circle2Value = 45;
    bool m_advancedStyle = true;
    bool m_animation = false;
};

}  // namespace hv
