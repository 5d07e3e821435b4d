#pragma once
// A self-drawn strip of tabs, one per open child window. Each tab is known by a text key (looked
// up without regard to case) and shows a caption; the active tab is highlighted and may carry a
// close button; when the tabs do not fit, a small box at the right end scrolls them.
//
// All positions are the widget's own: the strip sits at (left, top) inside the widget, tab x 0 is
// painted at left + ScrollOffset, and the mouse handlers take widget positions, so a click lands
// on the tab painted under it wherever the strip sits.
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;

namespace hv {

// Left, top, right, bottom; the right and bottom edges lie outside.
struct TabRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool isEmpty() const { return right <= left || bottom <= top; }
};

// One tab.
class TabItem {
public:
    QString Key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QString Text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    bool Active() const { return m_active; }
    void setActive(bool on) {
        if (on != m_active)
            m_active = on;
    }
    TabRect GetTabRect() const { return m_rect; }
    void SetTabRect(const TabRect& r) { m_rect = r; }
    bool HitTest(int x, int y) const { return m_rect.contains(x, y); }

private:
    QString m_text;
    QString m_key;
    bool m_active = false;
    TabRect m_rect;
};

class TabStrip : public QWidget {
    Q_OBJECT
public:
    // Mouse button codes of the events.
    enum { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    explicit TabStrip(QWidget* parent = nullptr);
    ~TabStrip() override;

    // ---- colours ----
    QColor ActiveTabColor, BandLineColor, StripBackColor, TabLineColor, ActiveTextColor;
    void InitColors();
    // second + weight x (first - second) / 255 per channel, weight clamped to 0..255.
    static QColor BlendColor(const QColor& first, const QColor& second, int weight);

    // ---- fonts ----
    QFont TabFont, ActiveTabFont, ArrowFont;

    bool ShowCloseButton() const { return m_showClose; }
    void setShowCloseButton(bool on);
    int left() const { return m_left; }
    void setLeft(int v);
    int top() const { return m_top; }
    void setTop(int v);

    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    const QList<TabItem*>& tabs() const { return m_tabs; }  // in order, for walking
    // The tab at a 1-based position or with a key; nullptr when there is none.
    TabItem* Item(int index) const;
    TabItem* Item(const QString& key) const;

    // Position and size of the strip inside the widget; resets the scrolling.
    void Move(int left, int top, int width, int height);
    void ItemText(const QString& key, const QString& text);
    void Redraw();
    // Appends a tab and activates it; false (nothing added) when the key is in use.
    bool AddItem(const QString& key, const QString& text);
    void LockUpdate(bool lock);
    void ResetLockCount() { m_lockCount = 0; }
    void DeleteItem(const QString& key);
    void ActivateItem(const QString& key);
    bool IsExists(const QString& key) const { return indexOf(key) >= 0; }
    void EnsureVisible(const QString& key);

    void HandleMouseDown(int button, int x, int y);
    void HandleMouseMove(int button, int x, int y);
    void HandleMouseUp(int button, int x, int y);
    void HandleMouseLeave();
    void DrawCloseButton(int button, bool hot);

    // ---- state of the last layout ----
    QString ActiveKey() const { return m_activeKey; }
    int ScrollOffset() const { return m_scrollOffset; }
    int TabsWidth() const { return m_tabsWidth; }
    int StripWidth() const { return m_stripWidth; }
    int StripHeight() const { return m_stripHeight; }
    bool CanScrollLeft() const { return m_canScrollLeft; }
    bool CanScrollRight() const { return m_canScrollRight; }
    int LockCount() const { return m_lockCount; }
    TabRect ScrollBox() const { return m_scrollBox; }
    TabRect StripRect() const { return m_stripRect; }
    TabRect CloseBox() const { return m_closeBox; }
    bool ClosePressed() const { return m_closePressed; }
    bool CloseHot() const { return m_closeHot; }
    // A widget position in tab coordinates.
    QPoint toTab(QPoint widgetPos) const { return {widgetPos.x() - m_left - m_scrollOffset, widgetPos.y()}; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void ItemClick(const QString& key, const QString& previousKey, int button);
    void ItemClose(const QString& key);
    // A repaint of the strip begins (Redraw and DrawCloseButton) / a paint is finished.
    void RequestPaint();
    void CompletePaint();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int indexOf(const QString& key) const;
    int MeasureText(const QFont& font, const QString& text) const;
    void LayoutTabs();
    void updateScrollState();
    void PaintBackground(QPainter& p);
    void PaintTabs(QPainter& p);
    void paintCloseIcon(QPainter& p);
    QRect widgetRect(const TabRect& r) const;

    QList<TabItem*> m_tabs;
    int m_stripWidth = 0, m_stripHeight = 0;
    QString m_activeKey;
    int m_left = 0, m_top = 0;
    int m_scrollOffset = 3;
    int m_tabsWidth = 0;
    bool m_canScrollRight = false, m_canScrollLeft = false;
    QPixmap m_closeIcon, m_closeHotIcon, m_closePressedIcon;
    int m_lockCount = 0;
    TabRect m_scrollBox, m_stripRect, m_closeBox;
    bool m_closePressed = false;
    bool m_showClose = false;
    bool m_closeHot = false;
    const QPixmap* m_closeLook = nullptr;  // the close icon drawn last
};

// Watches one child window for the strip: a change of its caption goes to its tab (kept in view
// when it is the active one). lPtr is the owner's value given at attaching.
class MDIChildWindow : public QObject {
    Q_OBJECT
public:
    MDIChildWindow(TabStrip* strip, const QString& key, QObject* parent = nullptr);
    ~MDIChildWindow() override { Detach(); }
    QWidget* hWnd() const { return m_hWnd; }
    quintptr lPtr() const { return m_lPtr; }
    QString key() const { return m_key; }
    void Attach(QWidget* hWnd, quintptr lPtr);
    void Detach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TabStrip> m_strip;
    QString m_key;
    QPointer<QWidget> m_hWnd;
    quintptr m_lPtr = 0;
};

}  // namespace hv
