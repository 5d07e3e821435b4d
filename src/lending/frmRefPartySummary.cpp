/*
 * Shows instalments and receipts by party as of a date, or for that date alone, in groups that
 * fold under a header row, and exports them as CSV. Lv1Load turns the controls into a filter,
 * loads the rows and marks the first cell of each with data roles. Those roles are the shared
 * state: TotQtyAmt and Grid_Click use them to tell headers, detail rows and total rows apart, and
 * the header's image number records whether its group is open. The export reads the text back from
 * the grid without a new query.
 */
#include "lending/frmRefPartySummary.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBookList.h"
#include "lending/RefPartySummary.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// Describes one grid column. The twips serve only as proportions, because stretchColumns scales
// them to the width at hand.
struct RpsColumn {
    const char* heading;
    int twips;
    Qt::Alignment align;
};
// The entries must stand in the order of the Rp column constants, since one index is used for this
// table, the grid columns and the cells of a row.
const RpsColumn kRpsColumns[RpColumnCount] = {
    {"Particulars", 7400, Qt::AlignLeft},   {"Date", 1500, Qt::AlignLeft},
    {"EMI No.", 1500, Qt::AlignHCenter},    {"EMI Amt.", 2500, Qt::AlignHCenter},
    {"Rect Amt.", 2500, Qt::AlignHCenter},  {"Balance", 2500, Qt::AlignHCenter},
};

// These colour numbers keep red in the lowest byte, then green, then blue: 15983286 = 243 * 65536
// + 226 * 256 + 182. By the same rule 255 fills only the red byte.
constexpr quint32 kRpsHeaderBack = 15983286;  // light blue (182, 226, 243); also the grid lines
constexpr quint32 kRpsEmptyBack = 15987693;   // the area behind the rows
constexpr quint32 kRpsTotalBack = 255;        // red

// Holds one opener for all windows of this class. It is created on first use and starts empty,
// which cmdPrint_Click takes as a request for the desktop's own way of opening a file.
frmRefPartySummary::FileOpener& rpsOpener() {
    static frmRefPartySummary::FileOpener opener;
    return opener;
}

// The two row images: 1 a plus sign on a blue disc (folded), 2 a minus sign (open).
QIcon rpsImage(int image) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(49, 106, 197));
    // The disc is inset by half a pixel so that its smoothed edge is not cut off at the border of
    // the pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(4, 8), QPointF(12, 8));
    // Both images share the horizontal stroke; the vertical one turns the minus into a plus.
    if (image == 1)
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

}  // namespace

// The opener applies to every window of this class, including those already open. Setting an empty
// one brings back opening through the desktop.
void frmRefPartySummary::setFileOpener(FileOpener opener) { rpsOpener() = std::move(opener); }

frmRefPartySummary::frmRefPartySummary(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("EMI PARTY WISE"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    datepickaa();
    maxdaterecord();
    txtDate->setFocus();
}

void frmRefPartySummary::buildUi() {
    // ---- top frame ----
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("EMI Customer Vs. Summary"), Frame1), "lblHeader");
    setHeaderFont(lblHeader);
    Label1 = named(new QLabel(QStringLiteral("As on Date"), Frame1), "Label1");
    txtDate = named(new QLineEdit(Frame1), "txtDate");
    txtDate->setMaximumWidth(pxFromTwips(1500));
    dtpDate = named(new DateBox(Frame1), "dtpDate");
    // The picker is left out of keyboard focus, and of the tab order below, so that the keyboard
    // goes from the date box straight to the options.
    dtpDate->setFocusPolicy(Qt::NoFocus);
    optAsOn = named(new QRadioButton(QStringLiteral("As On Date"), Frame1), "optAsOn");
    optSelectedDate = named(new QRadioButton(QStringLiteral("Show only Selected Date"), Frame1), "optSelectedDate");
    // Radio buttons with the same parent exclude each other, so one is checked at any time and
    // Lv1Load needs to ask only optSelectedDate.
    optAsOn->setChecked(true);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame1), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame1), "cmdPrint");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame1), "cmdClose");
    auto* top = new QHBoxLayout(Frame1);
    top->setContentsMargins(6, 4, 6, 4);
    top->addWidget(Label1);
    top->addWidget(txtDate);
    top->addWidget(dtpDate);
    top->addSpacing(12);
    top->addWidget(optAsOn);
    top->addWidget(optSelectedDate);
    top->addStretch();
    top->addWidget(lblHeader);
    top->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1100));
        top->addWidget(b);
    }

    // ---- the grid ----
    Grid = named(new QTableWidget(0, RpColumnCount, this), "Grid");
    for (int c = 0; c < RpColumnCount; ++c) {
        auto* h = new QTableWidgetItem(QString::fromLatin1(kRpsColumns[c].heading));
        h->setTextAlignment(kRpsColumns[c].align | Qt::AlignVCenter);
        Grid->setHorizontalHeaderItem(c, h);
    }
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows must stay in the order they were loaded: sorting would tear the detail rows and
    // totals away from their headers.
    Grid->setSortingEnabled(false);
    Grid->setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionsMovable(false);
    // The user cannot drag the columns; stretchColumns alone sets their widths. With the
    // horizontal scroll bar switched off below, a column past the right edge could not be reached.
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->horizontalHeader()->setSectionsClickable(false);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setIconSize(QSize(16, 16));
    QFont rows(QStringLiteral("Calibri"));
    rows.setPointSizeF(11.25);
    Grid->setFont(rows);
    // %1 stands for the grid lines and for the border of the headings, so one argument fills both
    // places.
    Grid->setStyleSheet(
        QStringLiteral("QTableWidget { gridline-color: %1; background-color: %2; "
                       "selection-background-color: rgb(49, 106, 197); selection-color: white; } "
                       "QHeaderView::section { font-family: Calibri; font-size: 12pt; font-weight: bold; "
                       "color: white; background-color: rgb(49, 106, 197); border: 1px solid %1; padding: 2px; }")
            .arg(oleColor(kRpsHeaderBack).name(), oleColor(kRpsEmptyBack).name()));
    // The row height follows the font of the rows, with 6 pixels to spare, so a change of font
    // needs no second number.
    Grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(rows).height() + 6);

    // ---- bottom frame ----
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    cboSearch = named(new QComboBox(Frame2), "cboSearch");
    cboSearch->addItems(refPartySummarySearchChoices());
    cboSearch->setMinimumWidth(pxFromTwips(1800));
    txtSearch = named(new QLineEdit(Frame2), "txtSearch");
    txtSearch->setMinimumWidth(pxFromTwips(3000));
    chkZeroBalance = named(new QCheckBox(QStringLiteral("Zero Balance"), Frame2), "chkZeroBalance");
    txtV1 = named(new QLineEdit(Frame2), "txtV1");
    txtV2 = named(new QLineEdit(Frame2), "txtV2");
    txtV3 = named(new QLineEdit(Frame2), "txtV3");
    auto* bottom = new QGridLayout(Frame2);
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addWidget(new QLabel(QStringLiteral("Search"), Frame2), 0, 0);
    bottom->addWidget(cboSearch, 1, 0);
    bottom->addWidget(txtSearch, 1, 1);
    bottom->addWidget(chkZeroBalance, 1, 2);
    bottom->setColumnStretch(3, 1);
    layTotalBoxes(bottom, Frame2, {{"Debit Amt", txtV1}, {"Credit Amt", txtV2}, {"Balance Amt", txtV3}}, 2000, 0, 4);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame1);
    root->addWidget(Grid, 1);
    root->addWidget(Frame2);

    const QList<QWidget*> order = {txtDate, optAsOn, optSelectedDate, cmdOK, cmdPrint, cmdClose,
                                   Grid,    cboSearch, txtSearch,     chkZeroBalance};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmRefPartySummary::wire() {
    CompleteTypedDate(txtDate, dtpDate, optAsOn);
    // The filter sits on the grid's viewport and not on the grid, because the viewport also
    // changes its width when the vertical scroll bar appears or goes.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDate, optAsOn, optSelectedDate, Grid->viewport()})
        w->installEventFilter(this);
    // A date chosen in the picker's calendar is written into the box.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtDate->setText(formatDate(d)); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv1Load(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdPrint_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) { Grid_Click(row); });
    // Esc closes the window at once.
    WindowKeys::install(this);
}

void frmRefPartySummary::datepickaa() { hv::datepickaa({dtpDate}, dtpDate); }

// Offers the latest entry date as the starting date. It runs after datepickaa, so the picker
// already has a date to fall back on.
void frmRefPartySummary::maxdaterecord() {
    try {
        const QDate latest = dateFromIso(scalar(companyDb(), QStringLiteral("SELECT MAX(EntryDate) FROM Ref")));
        // No entry date, or one outside the financial year: the picker keeps its first day.
        if (latest.isValid())
            dtpDate->setDate(latest);
    } catch (const std::exception&) {
        // The default date is only a convenience: a failed look-up leaves the picker as it is.
    }
    // The box is written here as well because dateChanged is raised only for a real change: when
    // the picker keeps its date, the connection made in wire does not fire.
    txtDate->setText(formatDate(dtpDate->date()));
}

// Loads the summary and rebuilds the grid from it. The steps build on each other: the rows are
// filled and marked first, and only then does TotQtyAmt read them.
void frmRefPartySummary::Lv1Load() {
    RefPartySummaryFilter filter;
    filter.date = dtpDate->date();
    filter.mode = optSelectedDate->isChecked() ? RefPartyMode::SelectedDate : RefPartyMode::AsOn;
    filter.pick = cboSearch->currentText();
    filter.text = txtSearch->text();
    filter.zeroBalance = chkZeroBalance->isChecked();
    // The query runs before the grid is touched: a failure leaves the grid and totals as they were.
    const QVector<RefPartySummaryRow> rows = loadRefPartySummary(filter);

    // Repainting is held back until all cells are in place, so the grid does not redraw for each
    // one.
    Grid->setUpdatesEnabled(false);
    Grid->clearContents();
    Grid->setRowCount(int(rows.size()));
    const QColor headerBack = oleColor(kRpsHeaderBack);
    const QColor totalBack = oleColor(kRpsTotalBack);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const RefPartySummaryRow& row = rows.at(r);
        const int at = int(r);
        // clearContents removes the cells but not the hidden state of the rows. Without this line
        // a row folded away before the reload would stay hidden with its new content.
        Grid->setRowHidden(at, false);
        QColor back = Qt::white;
        QColor fore = Qt::black;
        bool bold = false;
        // Headers are bold on light blue and totals white on red; detail rows keep the black on
        // white set above.
        if (row.kind == RefPartySummaryRow::Header) {
            back = headerBack;
            bold = true;
        } else if (row.kind == RefPartySummaryRow::Total) {
            back = totalBack;
            fore = Qt::white;
        }
        for (int c = 0; c < RpColumnCount; ++c) {
            auto* item = new QTableWidgetItem(row.cells[size_t(c)]);
            item->setTextAlignment(kRpsColumns[c].align | Qt::AlignVCenter);
            item->setBackground(back);
            item->setForeground(fore);
            if (bold) {
                QFont f = Grid->font();
                f.setBold(true);
                item->setFont(f);
            }
            Grid->setItem(at, c, item);
        }
        QTableWidgetItem* first = Grid->item(at, 0);
        // A total row gets no key. Its KeyRole is then an invalid value, by which TotQtyAmt leaves
        // it out of the sums and Grid_Click leaves it visible.
        if (row.kind != RefPartySummaryRow::Total)
            first->setData(KeyRole, row.accountId);
        first->setData(HeaderRole, row.kind == RefPartySummaryRow::Header);
        // Image 2 marks the group as open, which matches the rows just made visible. The number is
        // stored beside the icon because Grid_Click reads the state from it.
        if (row.kind == RefPartySummaryRow::Header) {
            first->setData(ImageRole, 2);
            first->setIcon(rpsImage(2));
        }
    }
    Grid->setUpdatesEnabled(true);
    stretchColumns();
    TotQtyAmt();
}

// Hands only the detail rows to refPartySummaryTotals: for a party with a header, two instalments
// and a total row, two sets of amounts go in. Counting the total row as well would double the
// result. Hidden rows are not left out, so folding a group does not change the totals.
void frmRefPartySummary::TotQtyAmt() {
    QVector<std::array<QString, 3>> cells;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const QTableWidgetItem* first = Grid->item(r, 0);
        if (!first || first->data(HeaderRole).toBool() || !first->data(KeyRole).isValid())
            continue;
        // A cell without an item counts as empty text.
        const auto text = [&](int c) { return Grid->item(r, c) ? Grid->item(r, c)->text() : QString(); };
        cells.push_back({text(RpEmiAmt), text(RpRectAmt), text(RpBalance)});
    }
    const RefPartySummaryTotals t = refPartySummaryTotals(cells);
    txtV1->setText(t.debit);
    txtV2->setText(t.credit);
    txtV3->setText(t.balance);
}

// Folds or unfolds the group of the clicked header; clicks on other rows do nothing. The rows are
// found by the account id they share with the header, not by their position below it.
void frmRefPartySummary::Grid_Click(int row) {
    QTableWidgetItem* header = Grid->item(row, 0);
    if (!header || !header->data(HeaderRole).toBool())
        return;
    Grid->setUpdatesEnabled(false);
    const QVariant key = header->data(KeyRole);
    // This is the state after the click. A folded header has image 1, so open becomes true, its
    // rows are shown and the image turns to 2; a second click finds 2 and reverses all of it.
    const bool open = header->data(ImageRole).toInt() == 1;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const QTableWidgetItem* first = Grid->item(r, 0);
        // The check for a valid key keeps total rows out, and the check of HeaderRole keeps the
        // header itself from being hidden, after which it could not be clicked again.
        if (first && !first->data(HeaderRole).toBool() && first->data(KeyRole).isValid() && first->data(KeyRole) == key)
            Grid->setRowHidden(r, !open);
    }
    header->setData(ImageRole, open ? 2 : 1);
    header->setIcon(rpsImage(open ? 2 : 1));
    Grid->setUpdatesEnabled(true);
}

// Returns the path of the written file, or an empty string if the grid was empty or the writing
// failed. The answer to the question about opening the file does not change the result.
QString frmRefPartySummary::cmdPrint_Click() {
    if (Grid->rowCount() == 0) {
        Msg::box(QStringLiteral("No grid rows to export."));
        return QString();
    }
    QStringList headings;
    QVector<int> columns;
    // The numbers of the visible columns are remembered so that the headings and the cells of
    // every row leave out the same ones.
    for (int c = 0; c < Grid->columnCount(); ++c) {
        if (Grid->isColumnHidden(c))
            continue;
        columns << c;
        headings << Grid->horizontalHeaderItem(c)->text();
    }
    QVector<QStringList> rows;
    rows.reserve(Grid->rowCount());
    // Rows folded away are exported too, since only the columns are checked for being hidden.
    for (int r = 0; r < Grid->rowCount(); ++r) {
        QStringList cells;
        // A missing cell still adds an empty text; leaving it out would move the later cells under
        // the wrong headings.
        for (int c : columns)
            cells << (Grid->item(r, c) ? Grid->item(r, c)->text() : QString());
        rows << cells;
    }
    const QString path = refPartySummaryPath();
    try {
        writeRefPartySummaryCsv(path, refPartySummaryCsv(headings, rows));
    } catch (const RefPartyExportError& e) {
        Msg::box(QStringLiteral("Error# %1\n%2").arg(e.number()).arg(e.description()), MsgButtons::Ok,
                 MsgIcon::Critical, QStringLiteral("LynxGrid.Export"));
        return QString();
    }
    const QString ask = QStringLiteral("File ") + path + QStringLiteral(" was saved to your desktop.\n") +
                        QStringLiteral("Do you want to open it?");
    if (Msg::box(ask, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
        const FileOpener& opener = rpsOpener();
        const bool opened = opener ? opener(path) : openWithDesktop(path);
        if (!opened)
            Msg::box(QStringLiteral("Unable to open target file."));
    }
    return path;
}

// With a viewport of 1790 pixels and 17900 twips in all, the date gets 1500 * 1790 / 17900 = 150
// pixels and an amount 250. If no minimum steps in, the five columns use 1050 and "Particulars"
// gets the remaining 740.
void frmRefPartySummary::stretchColumns() {
    // The columns keep their proportions and fill the grid's width; a column too narrow for its
    // heading or its widest value ("00-00-0000", "-0000000.00") takes what it needs from
    // "Particulars".
    const int width = Grid->viewport()->width();
    if (width <= 0)
        return;
    int total = 0;
    for (const RpsColumn& c : kRpsColumns)
        total += c.twips;
    const QFontMetrics rowText(Grid->font());
    // This font has to match the one in the grid's style sheet, or the headings are measured too
    // narrow or too wide.
    QFont headingFont(QStringLiteral("Calibri"));
    headingFont.setPointSize(12);
    headingFont.setBold(true);
    const QFontMetrics headingText(headingFont);
    int widths[RpColumnCount];
    int used = 0;
    // Starts at 1 because "Particulars" is not calculated from its share: it takes what the others
    // leave, including the pixels lost to whole-number division.
    for (int c = 1; c < RpColumnCount; ++c) {
        const QString sample = c == RpDate ? QStringLiteral("00-00-0000")
                               : c == RpEmiNo ? QStringLiteral("000")
                                              : QStringLiteral("-0000000.00");
        const int least = std::max(rowText.horizontalAdvance(sample),
                                   headingText.horizontalAdvance(QString::fromLatin1(kRpsColumns[c].heading))) +
                          14;
        widths[c] = std::max(width * kRpsColumns[c].twips / total, least);
        used += widths[c];
    }
    // The floor of 60 pixels keeps the names from vanishing in a very narrow window; the columns
    // together are then wider than the viewport.
    widths[RpParticulars] = std::max(width - used, 60);
    for (int c = 0; c < RpColumnCount; ++c)
        Grid->setColumnWidth(c, widths[c]);
}

bool frmRefPartySummary::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txtDate)
            SelectAllText(txtDate);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on either option moves on to OK without pressing it, so a second Enter is needed
        // to load.
        if ((watched == optAsOn || watched == optSelectedDate) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdOK->setFocus();
            return true;
        }
        break;
    }
    case QEvent::Resize:
        // The columns are fitted again on every change of the viewport's size. The event is still
        // passed on, as the grid needs it too.
        if (watched == Grid->viewport())
            stretchColumns();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmRefPartySummary* ShowRefPartySummary() {
    auto* w = showWindow<frmRefPartySummary>(QStringLiteral("frmRefPartySummary"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
