/*
 * Shows the open company's activity log as one flat list built on demand. The constructor has a
 * PeriodListFrame create the shared controls and hand their pointers back into the window's own
 * fields, then adjusts colours, wrapping and column behaviour. Lv1Load turns the nested logins and
 * entries into rows for GridRows, and cmdExcel_Click exports whatever that model holds at the
 * time. One column table ties these steps together: cell order, CSV headings and relative widths
 * all come from it.
 */
#include "diary/frmTimeline.h"


#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "diary/Timeline.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "app/TypedListModel.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace hv {

namespace {

// Cells are matched to columns by position, so a change of order here needs the same change in
// both row layouts of Lv1Load and in kTimelineDescription. The widths add up to 15800, the
// window's initial width in twips.
const QVector<TypedColumn> kTimelineColumns = {
    {"Date", 1600, Qt::AlignHCenter, CellKind::Text},
    {"Time", 1600, Qt::AlignHCenter, CellKind::Text},
    {"Entry", 1800, Qt::AlignHCenter, CellKind::Text},
    {"Action", 2000, Qt::AlignHCenter, CellKind::Text},
    {"Vch No.", 1300, Qt::AlignHCenter, CellKind::Text},
    {"Description", 4200, Qt::AlignLeft, CellKind::Text},
    {"Value", 2000, Qt::AlignRight, CellKind::Amount00},
    {"Track", 1300, Qt::AlignHCenter, CellKind::Text},
};

// Zero-based position of "Description" in kTimelineColumns.
constexpr int kTimelineDescription = 5;

// The description wraps within its column and its row grows to show it.
class TimelineWrapDelegate : public QStyledItemDelegate {
public:
    explicit TimelineWrapDelegate(QTreeView* view) : QStyledItemDelegate(view), m_view(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize base = QStyledItemDelegate::sizeHint(option, index);
        // The text is measured 8 pixels narrower than its column, so a 210-pixel column wraps at
        // 202.
        const int width = m_view->columnWidth(index.column()) - 8;
        if (index.column() != kTimelineDescription || width <= 0)
            return base;
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // The height of 100000 is in effect no limit, so the rectangle returned is as tall as the
        // wrapped text needs.
        const QRect r = o.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, o.text);
        // Only the height may grow: three 16-pixel lines ask for 48 + 4 = 52, while a short text
        // keeps the style's usual height.
        return QSize(base.width(), std::max(base.height(), r.height() + 4));
    }

private:
    QTreeView* m_view;
};

// The picture of a login's row: a white minus sign on a blue disc.
QIcon timelineLoginIcon() {
    QPixmap pm(16, 16);
    // A new pixmap's contents are undefined, so it is cleared before the disc is drawn; the
    // corners stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 8, 12, 8);
    return QIcon(pm);
}

}  // namespace

frmTimeline::frmTimeline(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("TIMELINE"));
    PeriodListShape shape;
    shape.header = QStringLiteral("TIMELINE");
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK},
                     {"E&xcel", "cmdExcel", false, &cmdExcel},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Grid";
    shape.columns = kTimelineColumns;
    // The frame receives the addresses of this window's pointers and fills them in; Grid and the
    // buttons can be used only after this call.
    m_frame = new PeriodListFrame(this, shape, {.fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                 .toBox = &txtToDate, .toPicker = &dtpToDate, .list = &Grid,
                                                 .model = &GridRows});
    m_frame->setTabOrder();

    // The title bar: teal with white captions.
    m_frame->frame->setAutoFillBackground(true);
    QPalette bar = m_frame->frame->palette();
    bar.setColor(QPalette::Window, QColor(0, 128, 128));
    m_frame->frame->setPalette(bar);
    for (QLabel* l : m_frame->frame->findChildren<QLabel*>()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }

    Grid->setWordWrap(true);
    Grid->setTextElideMode(Qt::ElideNone);
    Grid->setItemDelegateForColumn(kTimelineDescription, new TimelineWrapDelegate(Grid));
    // Uniform heights would make the tree view apply the first row's height to all rows, cutting
    // off wrapped descriptions.
    Grid->setUniformRowHeights(false);
    Grid->setAlternatingRowColors(false);
    Grid->setRootIsDecorated(false);
    // The columns share the list's width whenever it changes: the window's, or a scroll bar
    // coming or going as the list fills.
    runOnResize(Grid->viewport(), [this] { fitColumns(); });

    // The pickers show today, within the financial year; they take no part in the list.
    m_frame->datepickaa();
    setPickerDate(dtpFromDate, clockToday());
    setPickerDate(dtpToDate, clockToday());
    m_frame->showPickerDates();

    connect(cmdOK, &QPushButton::clicked, this, &frmTimeline::Lv1Load);
    connect(cmdExcel, &QPushButton::clicked, this, &frmTimeline::cmdExcel_Click);
    WindowKeys::install(this);
    resize(pxFromTwips(15800), pxFromTwips(7500));
}

// Reads the log without using the picker dates and replaces the whole list. The read comes before
// any change to the grid, so after an error the previous rows stay on screen.
void frmTimeline::Lv1Load() {
    QVector<TimelineLogin> logins;
    try {
        logins = readTimeline(companyDb());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    const QIcon icon = timelineLoginIcon();
    const QColor headerBack = Grid->palette().color(QPalette::Midlight);  // the 3-D light edge
    QVector<TypedRow> rows;
    for (const TimelineLogin& l : logins) {
        TypedRow head;
        // A login fills just the first four cells, so its user name stands under "Date", its date
        // under "Time", its time under "Entry" and its log-out under "Action". A login with no
        // valid log-out time leaves that last cell blank.
        head.cells = {l.userName, formatDate(l.loginAt.date()), formatTime12(l.loginAt.time()),
                      l.logOut.isValid() ? formatTime12(l.logOut.time()) : QString()};
        head.foreground = QColor(128, 0, 0);
        head.background = headerBack;
        head.icon = icon;
        rows << head;
        for (const TimelineEntry& e : l.entries) {
            TypedRow r;
            // Eight cells in the order of kTimelineColumns; the amount goes in unformatted because
            // its column is of kind Amount00.
            r.cells = {formatDate(e.entryDate), e.time, e.kind, e.action, e.number, e.description, e.amount,
                       QString()};
            r.foreground = Qt::black;
            r.background = Qt::white;
            rows << r;
        }
    }
    GridRows->setRows(std::move(rows));
    fitColumns();
}

// Exports the rows already loaded and does not read the log again, so actions recorded since the
// last "&OK" are not in the file.
void frmTimeline::cmdExcel_Click() {
    if (GridRows->rowCount() == 0) {
        Msg::info(QStringLiteral("No grid rows to export."));
        return;
    }
    QStringList headings;
    for (const TypedColumn& c : GridRows->columns())
        headings << QString::fromUtf8(c.header);
    exportGridFile(QStringLiteral("TimeLine.csv"), timelineCsv(headings, GridRows->displayRows()));
}

void frmTimeline::fitColumns() {
    // The widths are proportions: together the columns fill the visible width.
    int total = 0;
    for (const TypedColumn& c : kTimelineColumns)
        total += c.twips;
    // The viewport's width already excludes a visible vertical scroll bar. It can be zero before
    // the window is laid out, and then the widths are left alone.
    const int visible = Grid->viewport()->width();
    if (visible <= 0 || total <= 0)
        return;
    // Multiplying before dividing keeps the integer share from becoming 0: at 790 pixels Date gets
    // 790 * 1600 / 15800 = 80 and Description 210. Remainders are dropped, so the sum does not
    // exceed the visible width.
    for (int i = 0; i < kTimelineColumns.size(); ++i)
        Grid->setColumnWidth(i, visible * kTimelineColumns[i].twips / total);
    Grid->doItemsLayout();  // the wrapped descriptions take their new heights
}

}  // namespace hv
