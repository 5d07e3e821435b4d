/*
 * Draws a row of tabs that scrolls when it is wider than the widget, and reports clicks and close
 * requests by signal. Tabs are laid out from x = 0 in their own coordinates; m_scrollOffset shifts
 * them when painting, and m_stripRect holds the part in view. Changes to tabs or geometry go
 * through Redraw, which refreshes the rectangles that painting and the mouse handlers read. The
 * strip owns its tabs. MDIChildWindow copies a window's title changes into the tab with its key.
 */
#include "shell/TabStrip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace hv {

namespace {
// The close button: a red square with a white cross; lighter when hot; dimmed when pressed.
QPixmap tabStripCloseIcon(const QColor& fill, const QColor& cross) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(1, 1, 14, 14), fill);
    p.setPen(QPen(cross, 2));
    p.drawLine(5, 5, 10, 10);
    p.drawLine(10, 5, 5, 10);
    return pm;
}

// Buttons other than these three become 0, and a press on a tab still reports them with that code.
int tabStripButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return TabStrip::LeftButton;
    case Qt::RightButton:
        return TabStrip::RightButton;
    case Qt::MiddleButton:
        return TabStrip::MiddleButton;
    default:
        return 0;
    }
}
}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    TabFont = QFont(QStringLiteral("Calibri"), 10, QFont::Bold);
    ActiveTabFont = QFont(QStringLiteral("Calibri"), 12, QFont::Bold);
    ArrowFont = QFont(QStringLiteral("Tahoma"), 10);
    m_closeIcon = tabStripCloseIcon(QColor(200, 30, 30), Qt::white);
    m_closeHotIcon = tabStripCloseIcon(QColor(240, 90, 90), Qt::white);
    m_closePressedIcon = tabStripCloseIcon(QColor(140, 60, 60), QColor(220, 220, 220));
    // m_closeLook points at one of the three member pixmaps, so changing the look copies nothing.
    m_closeLook = &m_closeIcon;
    InitColors();
    // Without tracking, moves arrive only while a button is held and the close button could not
    // light up on hover.
    setMouseTracking(true);
    // This attribute promises Qt that every pixel gets painted; paintEvent keeps it by filling the
    // whole widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The strip rectangle is one pixel taller than the height passed here, hence the -1, as in
    // resizeEvent. The fonts must be set before this, since sizeHint measures them.
    Move(0, 0, 0, sizeHint().height() - 1);
}

TabStrip::~TabStrip() {
    qDeleteAll(m_tabs);
    m_tabs.clear();
}

void TabStrip::InitColors() {
    ActiveTabColor = QColor(158, 207, 239);
    BandLineColor = QColor(158, 207, 239);
    const QPalette pal = palette();
    StripBackColor = BlendColor(pal.color(QPalette::Button), pal.color(QPalette::Base), 127);
    TabLineColor = QColor(158, 207, 239);
    ActiveTextColor = pal.color(QPalette::ButtonText);
}

QColor TabStrip::BlendColor(const QColor& first, const QColor& second, int weight) {
    weight = std::clamp(weight, 0, 255);
    // Weight 255 gives the first colour and 0 the second. Mixing 200 with 100 at 127 gives 100 +
    // 12700 / 255 = 149.
    auto mix = [weight](int a, int b) { return b + weight * (a - b) / 255; };  // truncates toward 0
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()));
}

void TabStrip::setShowCloseButton(bool on) {
    if (on == m_showClose)
        return;
    m_showClose = on;
    Redraw();
}

void TabStrip::setLeft(int v) {
    if (v == m_left)
        return;
    m_left = v;
    Redraw();
}

void TabStrip::setTop(int v) {
    if (v == m_top)
        return;
    m_top = v;
    Redraw();
}

int TabStrip::indexOf(const QString& key) const {
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i]->Key().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TabItem* TabStrip::Item(int index) const {
    // Positions here count from 1, while indexOf counts from 0.
    return index >= 1 && index <= m_tabs.size() ? m_tabs[index - 1] : nullptr;
}

TabItem* TabStrip::Item(const QString& key) const {
    int i = indexOf(key);
    return i >= 0 ? m_tabs[i] : nullptr;
}

void TabStrip::Move(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_stripWidth = width;
    m_stripHeight = height;
    // Scrolls to the end of the tabs, leaving 28 pixels for the scroll box: width 300 with 500 of
    // tabs gives -228. When the tabs fit with room to spare, the positive result becomes a margin
    // of 3. m_tabsWidth comes from the last layout.
    m_scrollOffset = width - m_tabsWidth;
    if (m_tabsWidth > width)
        m_scrollOffset -= 28;
    if (m_scrollOffset > 0)
        m_scrollOffset = 3;
    Redraw();
}

void TabStrip::ItemText(const QString& key, const QString& text) {
    if (TabItem* t = Item(key)) {
        t->setText(text);
        Redraw();
    }
}

void TabStrip::Redraw() {
    // While locked, neither layout nor scroll state is refreshed, so the rectangles keep their old
    // values.
    if (m_lockCount > 0)
        return;
    emit RequestPaint();
    // The layout must come first, because the scroll state is worked out from its rectangles and
    // total width.
    LayoutTabs();
    updateScrollState();
    update();
}

// Fails without any change when the key is taken. A new tab becomes the active one at once, and
// ActivateItem then does the layout and repaint.
bool TabStrip::AddItem(const QString& key, const QString& text) {
    if (IsExists(key))
        return false;
    auto* t = new TabItem;
    t->setKey(key);
    t->setText(text);
    m_tabs.append(t);
    ActivateItem(key);
    return true;
}

// Locks nest, and a surplus unlock is ignored. Releasing the last one does not repaint by itself;
// the next Redraw does.
void TabStrip::LockUpdate(bool lock) {
    if (lock)
        ++m_lockCount;
    else if (m_lockCount > 0)
        --m_lockCount;
}

// Removes and frees the tab, so pointers obtained from Item for it become invalid. No neighbour is
// activated in its place and no signal is sent; choosing the next tab is up to the caller.
void TabStrip::DeleteItem(const QString& key) {
    int i = indexOf(key);
    if (i < 0)
        return;
    // The active tab going leaves no key active, so a tab added later under that key activates.
    if (m_tabs[i]->Active() || m_tabs[i]->Key() == m_activeKey)
        m_activeKey.clear();
    delete m_tabs.takeAt(i);
    Redraw();
}

void TabStrip::ActivateItem(const QString& key) {
    if (key == m_activeKey)
        return;
    if (!m_activeKey.isEmpty())
        if (TabItem* old = Item(m_activeKey))
            old->setActive(false);
    if (TabItem* t = Item(key)) {
        t->setActive(true);
        m_activeKey = key;
        // Activation changes the tab's font and width, so its place is checked only after
        // setActive.
        EnsureVisible(key);
    }
    Redraw();
}

// Changes only m_scrollOffset; m_stripRect and the scroll state stay as they were until the
// caller's Redraw.
void TabStrip::EnsureVisible(const QString& key) {
    TabItem* t = Item(key);
    if (!t)
        return;
    LayoutTabs();  // a tab just added has its place only after a layout
    const TabRect r = t->GetTabRect();
    // Both rectangles are in tab coordinates. With offset 3 and width 300 the view is -3 to 297; a
    // tab at 280 to 360 overshoots by 63, so the offset becomes 3 - 63 - 28 = -88. The view then
    // ends at 388, which keeps the tab clear of the scroll box.
    if (r.left < m_stripRect.left)
        m_scrollOffset = 3 - r.left;
    else if (r.right < m_stripRect.right)
        return;
    else
        m_scrollOffset = m_scrollOffset - (r.right - m_stripRect.right) - 28;
    if (m_scrollOffset > 0)
        m_scrollOffset = 3;
}

int TabStrip::MeasureText(const QFont& font, const QString& text) const {
    return QFontMetrics(font).horizontalAdvance(text);
}

// Places the tabs edge to edge and rebuilds the close box, which exists only while an active tab
// shows it. Since the active tab uses the larger font and reserves 20 pixels for the button, a
// change of active tab moves its neighbours.
void TabStrip::LayoutTabs() {
    m_stripRect = {m_left, m_top, m_left + m_stripWidth, m_top + m_stripHeight + 1};
    m_tabsWidth = 0;
    m_closeBox = {};
    int x = 0;
    for (TabItem* t : m_tabs) {
        // A 60 pixel title makes an active tab with close button 90 wide, and its box spans 70 to
        // 86 from the tab's left edge.
        int w = MeasureText(t->Active() ? ActiveTabFont : TabFont, t->Text()) + 10;
        if (t->Active() && m_showClose)
            w += 20;
        TabRect r{x, m_top, x + w, m_top + m_stripHeight - 2};
        t->SetTabRect(r);
        x = r.right;
        m_tabsWidth += w;
        if (t->Active() && m_showClose)
            m_closeBox = {r.right - 20, r.top + 4, r.right - 4, r.top + 20};
    }
    // From here the rectangle's sides are the visible range in tab coordinates: offset -228 and
    // width 300 give 228 to 528.
    m_stripRect.left = -m_scrollOffset;
    m_stripRect.right = m_stripWidth - m_scrollOffset;
}

// The part of painting that later clicks read: which way the strip can scroll and the scroll box.
void TabStrip::updateScrollState() {
    m_canScrollLeft = m_canScrollRight = false;
    for (const TabItem* t : m_tabs) {
        const TabRect r = t->GetTabRect();
        if (r.right > m_stripRect.right - 30 || r.left > m_stripRect.right - 30)
            m_canScrollRight = true;
        if (r.left < m_stripRect.left || r.right <= m_stripRect.left)
            m_canScrollLeft = true;
    }
    // The box exists only when the tabs are wider than the strip. An all-zero box means none,
    // which painting and mouse presses test by right > 0.
    if (m_tabsWidth > m_stripRect.width())
        m_scrollBox = {m_stripRect.right - 25, m_stripRect.top + 2, m_stripRect.right, m_stripRect.bottom - 2};
    else
        m_scrollBox = {};
}

QRect TabStrip::widgetRect(const TabRect& r) const {
    // Right and bottom are exclusive, so the differences are the plain width and height.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TabStrip::PaintBackground(QPainter& p) {
    const TabRect& s = m_stripRect;
    p.fillRect(widgetRect(s), StripBackColor);
    p.fillRect(QRect(s.left, s.bottom - 2, s.width(), 2), ActiveTabColor);
    p.fillRect(QRect(s.left, s.bottom - 3, s.width(), 1), BandLineColor);
}

void TabStrip::PaintTabs(QPainter& p) {
    const TabRect& s = m_stripRect;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const TabItem* t = m_tabs[i];
        const TabRect r = t->GetTabRect();
        // Tabs wholly outside the visible range are not drawn.
        if (r.right <= s.left || r.left >= s.right || r.bottom <= s.top || r.top >= s.bottom)
            continue;
        p.fillRect(widgetRect(r), StripBackColor);
        TabRect text = r;
        text.top += 3;
        if (!t->Active()) {
            p.setFont(TabFont);
            p.setPen(TabLineColor);
            // An inactive tab draws the line on its left, and the last one also closes the row on
            // its right. The first has no left line.
            if (i > 0)
                p.drawLine(r.left - 1, text.top + 3, r.left - 1, text.bottom - 3);
            if (i == m_tabs.size() - 1)
                p.drawLine(r.right - 1, text.top + 3, r.right - 1, text.bottom - 3);
            p.setPen(TabLineColor);
        } else {
            p.setFont(ActiveTabFont);
            // The extra pixel row covers the band line under the tab, so the active tab runs into
            // the coloured strip below.
            p.fillRect(QRect(text.left, text.top, text.width(), text.bottom - text.top + 1), ActiveTabColor);
            p.setPen(TabLineColor);
            p.drawLine(r.right - 1, text.top, r.right - 1, text.bottom - 1);
            if (m_showClose) {
                p.drawPixmap(m_closeBox.left, m_closeBox.top, *m_closeLook);
                // The title is centred in what the close button leaves free.
                text.right -= 20;
            }
            p.setPen(ActiveTextColor);
        }
        p.drawText(widgetRect(text), Qt::AlignCenter | Qt::TextSingleLine, t->Text());
    }
    // Drawn after the tabs so that it covers any lying beneath it.
    if (m_scrollBox.right > 0) {
        const QRect box = widgetRect(m_scrollBox);
        p.fillRect(box, StripBackColor);
        p.setFont(ArrowFont);
        p.setPen(m_canScrollLeft ? TabLineColor : ActiveTabColor);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("3"));
        p.setPen(m_canScrollRight ? TabLineColor : ActiveTabColor);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("4"));
    }
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), StripBackColor);
    // Only x is shifted, because the tab rectangles already contain m_top.
    p.translate(m_left + m_scrollOffset, 0);
    PaintBackground(p);
    PaintTabs(p);
    p.resetTransform();
    emit CompletePaint();
}

// The strip follows the widget's size; the active tab stays in view.
void TabStrip::resizeEvent(QResizeEvent*) {
    // Move scrolls to the end of the row, which may push the active tab out of view; the steps
    // below bring it back.
    Move(m_left, m_top, width() - m_left, height() - m_top - 1);
    if (IsExists(m_activeKey)) {
        EnsureVisible(m_activeKey);
        Redraw();
    }
}

QSize TabStrip::sizeHint() const {
    const int h = std::max(QFontMetrics(ActiveTabFont).height(), QFontMetrics(TabFont).height()) + 9;
    return {200, std::max(h, 26)};
}

QSize TabStrip::minimumSizeHint() const { return {60, sizeHint().height()}; }

// Takes widget coordinates. The scroll box is tested before the tabs because it lies over them,
// and a press there never reaches a tab, even when that direction cannot scroll.
void TabStrip::HandleMouseDown(int button, int x, int y) {
    m_closePressed = false;
    const QPoint pt = toTab(QPoint(x, y));
    if (m_scrollBox.right > 0 && m_scrollBox.contains(pt.x(), pt.y())) {
        // The box is 25 wide: its left 10 pixels scroll back by the first tab's width, the other
        // 15 forward by the last tab's width.
        if (pt.x() < m_scrollBox.right - 15) {
            if (!m_canScrollLeft || m_tabs.isEmpty())
                return;
            m_scrollOffset += m_tabs.first()->GetTabRect().width();
            if (m_scrollOffset > 0)
                m_scrollOffset = 3;
        } else {
            if (!m_canScrollRight || m_tabs.isEmpty())
                return;
            m_scrollOffset -= m_tabs.last()->GetTabRect().width();
        }
        Redraw();
        return;
    }
    TabItem* hit = nullptr;
    for (TabItem* t : m_tabs)
        if (t->HitTest(pt.x(), pt.y())) {
            hit = t;
            break;
        }
    // Beside the tabs only a right click is reported, with empty keys.
    if (!hit) {
        if (button == RightButton)
            emit ItemClick(QString(), QString(), RightButton);
        return;
    }
    const QString key = hit->Key();  // the handlers may delete the tab
    if (button == LeftButton) {
        if (!hit->Active()) {
            // The previous key must be saved before ActivateItem replaces it, since the signal
            // carries both.
            const QString before = m_activeKey;
            ActivateItem(key);
            emit ItemClick(key, before, LeftButton);
        } else if (m_showClose && m_closeBox.contains(pt.x(), pt.y())) {
            m_closePressed = true;
            // Hovering has usually made the button hot already, and DrawCloseButton ignores a
            // repeated state. Switching to false first forces the pressed look to be chosen.
            DrawCloseButton(button, false);
            DrawCloseButton(button, true);
        }
        return;
    }
    // Other buttons report the tab without activating it.
    emit ItemClick(key, QString(), button);
}

void TabStrip::HandleMouseMove(int button, int x, int y) {
    if (!m_showClose)
        return;
    const QPoint pt = toTab(QPoint(x, y));
    DrawCloseButton(button, m_closeBox.contains(pt.x(), pt.y()));
}

// A close needs press and release both on the button; dragging off it before release cancels. The
// tab stays until someone handles ItemClose and calls DeleteItem.
void TabStrip::HandleMouseUp(int button, int x, int y) {
    Q_UNUSED(button);
    if (!m_showClose)
        return;
    if (m_closePressed) {
        m_closePressed = false;
        DrawCloseButton(0, false);
        const QPoint pt = toTab(QPoint(x, y));
        if (m_closeBox.contains(pt.x(), pt.y()))
            emit ItemClose(m_activeKey);
    } else {
        DrawCloseButton(0, false);
    }
}

void TabStrip::HandleMouseLeave() {
    if (m_showClose)
        DrawCloseButton(0, false);
}

// Does nothing while the hot state is unchanged, so mouse moves within the button cause no
// repaints. Otherwise it picks the pixmap and repaints just the box, moved from tab to widget
// coordinates.
void TabStrip::DrawCloseButton(int button, bool hot) {
    if (hot == m_closeHot)
        return;
    emit RequestPaint();
    if (!hot)
        m_closeLook = &m_closeIcon;
    else if (button == LeftButton && m_closePressed)
        m_closeLook = &m_closePressedIcon;
    else
        m_closeLook = &m_closeHotIcon;
    if (!m_closeBox.isEmpty())
        update(widgetRect(m_closeBox).translated(m_left + m_scrollOffset, 0));
    m_closeHot = hot;
}

void TabStrip::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    HandleMouseDown(tabStripButtonCode(e->button()), pos.x(), pos.y());
}

void TabStrip::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // A move event has no single button of its own, so the held buttons are read instead.
    HandleMouseMove(e->buttons() & Qt::LeftButton ? LeftButton : 0, pos.x(), pos.y());
}

void TabStrip::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    HandleMouseUp(tabStripButtonCode(e->button()), pos.x(), pos.y());
}

void TabStrip::leaveEvent(QEvent*) { HandleMouseLeave(); }

// ---- MDIChildWindow ----

MDIChildWindow::MDIChildWindow(TabStrip* strip, const QString& key, QObject* parent)
    : QObject(parent), m_strip(strip), m_key(key) {}

void MDIChildWindow::Attach(QWidget* hWnd, quintptr lPtr) {
    // Dropping the former window first ensures that one object follows one window at a time. A
    // null window just leaves it detached.
    Detach();
    m_lPtr = lPtr;
    if (hWnd)
        hWnd->installEventFilter(this);
    m_hWnd = hWnd;
}

void MDIChildWindow::Detach() {
    if (m_hWnd)
        m_hWnd->removeEventFilter(this);
    m_hWnd = nullptr;
    m_lPtr = 0;
}

bool MDIChildWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_hWnd && event->type() == QEvent::WindowTitleChange && m_strip) {
        m_strip->ItemText(m_key, m_hWnd->windowTitle());
        // The active tab may have grown out of view.
        if (m_strip->ActiveKey() == m_key) {
            m_strip->EnsureVisible(m_key);
            // ItemText has already redrawn, but EnsureVisible may since have changed the offset.
            m_strip->Redraw();
        }
    }
    // Returning false lets the window handle the event as usual.
    return false;
}

}  // namespace hv
