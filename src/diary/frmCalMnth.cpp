/*
 * Draws a month as a grid of day cells and fills them with pending reminders. SelectedMonth (a
 * month name) and SelectedYear are the shared state: the two lists change them, and rebuild()
 * turns them into a grid by clearing, numbering, colouring and loading, in that order. The day
 * labels double as the index of the grid, since both the marking of today and the placing of
 * reminders search them by their text. Clicks on a cell's text arrive through the event filter and
 * open a pop-up that a one-second timer closes. The grid is laid out by hand on each resize.
 */
#include "diary/frmCalMnth.h"

#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "diary/Reminders.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

namespace hv {

namespace {

// The index is the grid column, with Sunday at 0. The names also form the object names of the
// cells, so changing one renames widgets such as picSun_0.
const char* const kCalColumnNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr quint32 kCalBack = 13358038;    // the window
constexpr quint32 kCalBand = 4868682;     // the band, today's mark
constexpr quint32 kCalHeader = 11652052;  // month header, border
constexpr quint32 kCalCell = 14936555;    // day cells
// These are OLE colours with red in the lowest byte, so 255 is pure red.
constexpr quint32 kCalRed = 255;
constexpr quint32 kCalWhite = 16777215;
constexpr int kCalCellHeight = 990;   // twips
// The step exceeds the cell height by 14 twips, which is the gap between two rows.
constexpr int kCalRowStep = 1004;
constexpr int kCalTipWidth = 3240;
constexpr int kCalTipHeight = 1815;

// The C locale gives English day and month names whatever the user's settings are.
QString calEnglishDate(const QDate& d, const QString& format) { return QLocale::c().toString(d, format); }

// Both role pairs are set because labels and frames paint with Window and WindowText, while text
// boxes use Base and Text. Without the auto-fill a child label would not paint its own background.
void calColours(QWidget* w, quint32 back, quint32 fore) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, oleColor(back));
    p.setColor(QPalette::Base, oleColor(back));
    p.setColor(QPalette::WindowText, oleColor(fore));
    p.setColor(QPalette::Text, oleColor(fore));
    w->setPalette(p);
}

QFont calFont(int points, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

frmCalMnth::frmCalMnth(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalMnth"));
    setWindowTitle(QStringLiteral("SCHEDULER"));
    calColours(this, kCalBack, 0);
    setFont(calFont(8, false));

    picBanner = named(new QFrame(this), "picBanner");
    calColours(picBanner, kCalBand, kCalWhite);
    lblBanner = named(new QLabel(QStringLiteral("Calendar"), picBanner), "lblBanner");
    lblBanner->setFont(calFont(9, true));
    Label2 << named(new QLabel(QStringLiteral(" View month:"), picBanner), "Label2_0")
           << named(new QLabel(QStringLiteral("Year:"), picBanner), "Label2_1");
    cboMonth = named(new QComboBox(picBanner), "cboMonth");
    cboYear = named(new QComboBox(picBanner), "cboYear");
    for (QLabel* l : {lblBanner, Label2[0], Label2[1]})
        calColours(l, kCalBand, kCalWhite);
    Label2[0]->setFont(calFont(9, false));
    Label2[1]->setFont(calFont(9, false));
    for (QComboBox* c : {cboMonth, cboYear}) {
        c->setFont(calFont(9, true));
        c->setEditable(false);
    }
    Image1 = named(new QLabel(picBanner), "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16));
    tbsMain = named(new QTabBar(picBanner), "tbsMain");
    for (const char* t : {"Day", "Week", "Month", "List"})
        tbsMain->addTab(QString::fromLatin1(t));
    tbsMain->setDrawBase(false);

    lblCalHdr = named(new QLabel(QStringLiteral("month / year"), this), "lblCalHdr");
    lblCalHdr->setAlignment(Qt::AlignCenter);
    lblCalHdr->setFont(calFont(8, true));
    calColours(lblCalHdr, kCalHeader, 0);
    for (int c = 0; c < 7; ++c) {
        auto* l = new QLabel(QString::fromLatin1(kCalColumnNames[c]), this);
        l->setObjectName(QStringLiteral("lblWkDay_%1").arg(c));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(calFont(8, true));
        calColours(l, kCalWhite, 0);
        lblWkDay << l;
    }
    shpBorder = named(new QFrame(this), "shpBorder");
    shpBorder->setFrameShape(QFrame::Box);
    QPalette bp = shpBorder->palette();
    bp.setColor(QPalette::WindowText, oleColor(kCalHeader));
    shpBorder->setPalette(bp);
    // The border frame spans the header and the whole grid, so it has to lie behind them.
    shpBorder->lower();

    picDay.resize(7);
    lblDay.resize(7);
    txtDay.resize(7);
    for (int c = 0; c < 7; ++c) {
        const QString col = QString::fromLatin1(kCalColumnNames[c]);
        // Rows are appended inside the loop over columns, which makes the lists indexed as
        // [column][row].
        for (int r = 0; r < 6; ++r) {
            auto* pic = new QFrame(this);
            pic->setObjectName(QStringLiteral("pic%1_%2").arg(col).arg(r));
            calColours(pic, kCalCell, 0);
            pic->setFocusPolicy(Qt::ClickFocus);
            auto* lbl = new QLabel(pic);
            lbl->setObjectName(QStringLiteral("lbl%1_%2").arg(col).arg(r));
            lbl->setAlignment(Qt::AlignCenter);
            lbl->setGeometry(1, 1, pxFromTwips(315), pxFromTwips(240));
            auto* txt = new QPlainTextEdit(pic);
            txt->setObjectName(QStringLiteral("txt%1_%2").arg(col).arg(r));
            txt->setReadOnly(true);
            txt->setFocusPolicy(Qt::NoFocus);
            txt->setFrameShape(QFrame::NoFrame);
            txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            txt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            calColours(txt, kCalCell, 0);
            // A text box's mouse events go to its viewport, so the filter has to sit there and not
            // on the box itself.
            txt->viewport()->installEventFilter(this);
            picDay[c] << pic;
            lblDay[c] << lbl;
            txtDay[c] << txt;
        }
    }

    Label1 = named(new QLabel(QStringLiteral("Current Date:"), this), "Label1");
    lblDate = named(new QLabel(this), "lblDate");
    for (QLabel* l : {Label1, lblDate}) {
        calColours(l, kCalBand, kCalWhite);
        l->setFont(calFont(8, true));
    }

    picTooltip = named(new QFrame(this), "picTooltip");
    picTooltip->resize(pxFromTwips(kCalTipWidth), pxFromTwips(kCalTipHeight));
    txtTooltip = named(new QPlainTextEdit(picTooltip), "txtTooltip");
    txtTooltip->setReadOnly(true);
    txtTooltip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTooltip->setGeometry(0, 0, pxFromTwips(kCalTipWidth), pxFromTwips(1800));
    QPalette tp = txtTooltip->palette();
    tp.setColor(QPalette::Base, tp.color(QPalette::ToolTipBase));
    tp.setColor(QPalette::Text, tp.color(QPalette::ToolTipText));
    txtTooltip->setPalette(tp);
    picTooltip->hide();

    // This hidden field is the pop-up's tick counter, shared by cellClicked and Timer1_Timer.
    Text1 = named(new QLineEdit(QStringLiteral("1"), this), "Text1");
    Text1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmCalMnth::Timer1_Timer);

    // Creation: the two lists, the day the window opened, and its month.
    for (const QString& m : monthNames())
        cboMonth->addItem(m);
    OpenedOn = clockToday();
    // The list starts at the year the window was opened, so entry 0 is that year and earlier years
    // cannot be picked.
    for (int y = OpenedOn.year(); y <= 3000; ++y)
        cboYear->addItem(QString::number(y));
    // A combo box selects its first entry when it is filled; the reset leaves both lists blank
    // until activation() sets them.
    cboMonth->setCurrentIndex(-1);
    cboYear->setCurrentIndex(-1);
    SelectedMonth = monthNames().value(OpenedOn.month() - 1);
    SelectedYear = OpenedOn.year();

    // The handlers are connected after the lists are filled, so filling them triggers no rebuild.
    // Later, m_settingLists mutes them while activation() sets the lists from code.
    connect(cboMonth, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_settingLists)
            monthChosen();
    });
    connect(cboYear, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_settingLists)
            yearChosen();
    });
    WindowKeys::install(this);
    resize(pxFromTwips(15000), pxFromTwips(8600));
}

void frmCalMnth::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show wires up the window; connecting again would run activation() several
    // times for each activation.
    if (m_shown)
        return;
    m_shown = true;
    // Opens filling the work area; each activation rebuilds the remembered month.
    if (auto* sw = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        connect(sw, &QMdiSubWindow::aboutToActivate, this, &frmCalMnth::activation);
        // The zero timer puts the fitting off until control returns to the event loop, after this
        // show event is finished. With this as its context, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (WindowHost* host = WindowHost::instance())
                host->fitToWorkArea(this);
        });
    }
    activation();
}

// Restores the remembered month after the window was left. Both lists are set under
// m_settingLists, so the grid is rebuilt once at the end and not once per list. A year missing
// from the list leaves that list blank, while SelectedYear keeps its value.
void frmCalMnth::activation() {
    lblCalHdr->setText(calEnglishDate(OpenedOn, QStringLiteral("MMMM, yyyy")));
    lblDate->setText(calEnglishDate(OpenedOn, QStringLiteral("dddd - MMMM dd, yyyy")));
    const QString month = SelectedMonth;
    const int year = SelectedYear;
    m_settingLists = true;
    cboMonth->setCurrentIndex(int(monthNames().indexOf(month)));
    cboYear->setCurrentIndex(cboYear->findText(QString::number(year)));
    m_settingLists = false;
    SelectedMonth = month;
    SelectedYear = year;
    rebuild();
    // Index 2 is the "Month" tab.
    tbsMain->setCurrentIndex(2);
}

// With no year picked, the current year stands in. A blank list would otherwise convert to year 0.
void frmCalMnth::monthChosen() {
    SelectedMonth = cboMonth->currentText();
    SelectedYear = cboYear->currentIndex() >= 0 ? cboYear->currentText().toInt() : clockToday().year();
    rebuild();
}

void frmCalMnth::yearChosen() {
    SelectedYear = cboYear->currentText().toInt();
    // With no month picked, the remembered month stays in force.
    if (cboMonth->currentIndex() >= 0)
        SelectedMonth = cboMonth->currentText();
    rebuild();
}

// The order matters: CreateCalendar writes the numbers that HighlightCalendarDates and
// AddToDayCell look for, and clearing first removes numbers and texts of the month shown before.
// If loading fails, the numbered grid stays and a message appears.
void frmCalMnth::rebuild() {
    EmptyDateValues();
    CreateCalendar();
    HighlightCalendarDates();
    try {
        LoadAppointments();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;  // the header keeps its caption
    }
    lblCalHdr->setText(SelectedMonth + QStringLiteral(", ") + QString::number(SelectedYear));
}

void frmCalMnth::EmptyDateValues() {
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            lblDay[c][r]->clear();
            txtDay[c][r]->clear();
        }
}

void frmCalMnth::CreateCalendar() {
    const int month = int(monthNames().indexOf(SelectedMonth)) + 1;
    // An unknown month name gives indexOf -1 and so month 0; the grid then stays empty.
    if (month < 1)
        return;
    const int days = DaysInMonth(SelectedMonth, SelectedYear);
    // The weekday of the 1st shifts the whole month. A 31-day month that starts on a Saturday
    // needs all six rows: the 1st alone in row 0, the 2nd to 8th in row 1, and the 30th and 31st
    // in row 5.
    const int w = firstWeekday(SelectedYear, month);
    for (int d = 1; d <= days; ++d) {
        const GridCell cell = gridCellOfDay(w, d);
        lblDay[cell.column][cell.row]->setText(QString::number(d));
    }
}

void frmCalMnth::HighlightCalendarDates() {
    // Only the day number is compared: today's number is marked in every month shown.
    const QString today = QString::number(clockToday().day());
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            QLabel* l = lblDay[c][r];
            QFont f = l->font();
            if (l->text() == today) {
                f.setBold(true);
                calColours(l, kCalBand, c == 0 ? kCalRed : kCalWhite);
            } else {
                // The plain look has to be restored explicitly, because the same cell may have
                // carried today's mark in the month shown before. Column 0, Sunday, is bold and
                // red.
                f.setBold(c == 0);
                calColours(l, kCalCell, c == 0 ? kCalRed : 0);
            }
            l->setFont(f);
        }
}

void frmCalMnth::LoadAppointments() {
    const int month = int(monthNames().indexOf(SelectedMonth)) + 1;
    if (month < 1)
        return;
    for (const MonthReminder& r : monthPendingReminders(companyDb(), SelectedYear, month))
        AddToDayCell(r.date, r.subject + QStringLiteral("\r\n") + r.notes);
}

// Only the day of the month is matched, so the caller must pass dates of the month on display. A
// number occurs once in the grid, so the search ends at the first hit; with no hit the text is
// dropped.
void frmCalMnth::AddToDayCell(const QDate& date, const QString& text) {
    const QString day = QString::number(date.day());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (lblDay[c][r]->text() == day) {
                // In front of what the cell holds: a day's reminders show in reverse order.
                QPlainTextEdit* t = txtDay[c][r];
                t->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + t->toPlainText());
                // The cell has no scroll bars, so the view is brought back to the first line.
                t->moveCursor(QTextCursor::Start);
                return;
            }
}

// The arguments come as row, column, but the lists are indexed [column][row]. A cell without text
// only takes the focus, and a pop-up already open stays as it is.
void frmCalMnth::cellClicked(int row, int column) {
    QPlainTextEdit* t = txtDay[column][row];
    QFrame* cell = picDay[column][row];
    if (t->toPlainText().isEmpty()) {
        cell->setFocus();
        return;
    }
    const QRect g = cell->geometry();
    const int gap = 1;
    // Rows 0 to 3 open the pop-up below the cell, rows 4 and 5 above it, to keep it off the bottom
    // of the grid. QRect::bottom() is the last row of pixels inside the cell, hence the extra 1.
    const int top = row <= 3 ? g.bottom() + 1 + gap : g.top() - picTooltip->height() - gap;
    // In the Saturday column the right edges are aligned instead of the left ones: a pop-up 216
    // pixels wide over a cell of 140 starts 76 pixels further left.
    const int left = column == 6 ? g.left() - (picTooltip->width() - g.width()) : g.left();
    picTooltip->move(left, top);
    picTooltip->show();
    picTooltip->raise();
    txtTooltip->setPlainText(t->toPlainText());
    // The count is reset and the running timer restarted, so a click on another cell gives its
    // text the full time.
    Text1->setText(QStringLiteral("1"));
    Timer1->start();
    txtTooltip->setFocus();
}

void frmCalMnth::Timer1_Timer() {
    const int count = Text1->text().toInt() + 1;
    Text1->setText(QString::number(count));
    // Counting starts at 1, so 7 is reached on the sixth tick, about six seconds after the click.
    if (count == 7) {
        picTooltip->hide();
        Timer1->stop();
        Text1->setText(QStringLiteral("1"));
    }
}

bool frmCalMnth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 6; ++r)
                if (watched == txtDay[c][r]->viewport()) {
                    cellClicked(r, c);
                    // Returning false lets the text box handle the release as well.
                    return false;
                }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCalMnth::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A minimised window has no useful width to lay the grid out in.
    if (isMinimized())
        return;
    // Painting is held back so that the many moved widgets are redrawn together.
    setUpdatesEnabled(false);
    layoutGrid();
    setUpdatesEnabled(true);
}

// Only the width follows the window; row heights are fixed, so a low window cuts off the bottom of
// the grid.
void frmCalMnth::layoutGrid() {
    const int W = width();
    // The band and its items.
    const int bandH = pxFromTwips(465);
    picBanner->setGeometry(0, 0, W, bandH);
    int x = 6;
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(lblBanner),
                       static_cast<QWidget*>(Label2[0]), static_cast<QWidget*>(cboMonth),
                       static_cast<QWidget*>(Label2[1]), static_cast<QWidget*>(cboYear)}) {
        const QSize s = w->sizeHint();
        w->setGeometry(x, (bandH - s.height()) / 2, s.width(), s.height());
        x += s.width() + 8;
    }
    const QSize tabs = tbsMain->sizeHint();
    tbsMain->setGeometry(W - tabs.width(), bandH - tabs.height(), tabs.width(), tabs.height());

    // Header, weekday row and grid.
    const int left = pxFromTwips(75);
    const int hdrTop = bandH + pxFromTwips(150);
    const int hdrW = W - 2 * left;
    const int hdrH = pxFromTwips(240) + 2;
    lblCalHdr->setGeometry(left, hdrTop, hdrW, hdrH);
    // Integer division leaves up to 6 pixels unused at the right: a header of 990 gives columns of
    // 141, and 987 are filled.
    const int w = hdrW / 7;
    const int wkTop = hdrTop + hdrH;
    for (int c = 0; c < 7; ++c)
        lblWkDay[c]->setGeometry(left + c * w, wkTop, w, hdrH);
    const int cellTop = wkTop + hdrH + 1;
    const int cellH = pxFromTwips(kCalCellHeight);
    const int step = pxFromTwips(kCalRowStep);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            // Insets leave 2 pixels between neighbours. With w = 141, column 0 covers offsets 0 to
            // 139 and column 1 starts at 142.
            const int cl = left + c * w + (c == 0 ? 0 : 1);
            const int cw = c == 0 ? w - 1 : w - 2;
            picDay[c][r]->setGeometry(cl, cellTop + r * step, cw, cellH);
            // The top 300 twips stay free for the day number, which is a separate label in the
            // cell.
            txtDay[c][r]->setGeometry(0, pxFromTwips(300), cw, cellH - pxFromTwips(300));
        }
    // Five steps and one cell height, since no gap follows the sixth row.
    const int gridBottom = cellTop + 5 * step + cellH;
    shpBorder->setGeometry(left - 1, hdrTop - 1, hdrW + 2, gridBottom - hdrTop + 2);
    const int infoTop = gridBottom + pxFromTwips(150);
    Label1->adjustSize();
    Label1->move(left, infoTop);
    lblDate->setMinimumWidth(pxFromTwips(4000));
    lblDate->adjustSize();
    lblDate->move(left + Label1->width() + 6, infoTop);
}

}  // namespace hv
