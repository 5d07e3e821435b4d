/*
 * Lists customers with their instalments in a grid whose customer rows fold and unfold, with
 * totals below and an export of the rows. Lv1Load gathers the date, the option and the search into
 * a filter, and fill runs the query, builds the coloured rows, resets the folding, fits the
 * columns and adds up the totals. GridRows holds what the grid displays and m_listed the records
 * behind it; both must keep the same order, because folding and totals use one row number for
 * both. fill also hands over a function that repeats the listing with the same filter and folds
 * the same customers again.
 */
#include "casebooks/frmRefPartySummary.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "casebooks/CaseBookList.h"
#include "casebooks/CaseBooksReach.h"
#include "casebooks/RefPartySummary.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"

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
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// These numbers keep red in the lowest byte, then green, then blue: 182 + 226 * 256 + 243 * 65536
// = 15983286.
constexpr quint32 kRpsHeaderBack = 15983286;  // light blue (182, 226, 243); also the grid lines
// The same byte order gives (237, 243, 243), a very light grey.
constexpr quint32 kRpsEmptyBack = 15987693;   // the area behind the rows
constexpr quint32 kRpsTotalBack = 255;        // red

// One opener shared by all windows of this kind, created empty on first use. It is returned by
// reference so that setFileOpener can replace it in place.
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
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(4, 8), QPointF(12, 8));
    // The level stroke is drawn for both images; the upright one, added only for image 1, turns
    // the minus into a plus.
    if (image == 1)
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
    // The painter has to let go of the pixmap before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

// The grid's cells in their rows' colours, a line of the grid's colour along the right and the
// foot of each, and a little room around the text.
class RpsGridLines : public QStyledItemDelegate {
public:
    RpsGridLines(QColor line, QObject* parent) : QStyledItemDelegate(parent), m_line(std::move(line)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cell is painted first, since its background would otherwise cover the lines. The
        // painter goes on to other cells, hence the save and restore around the pen.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(m_line);
        // A QRect's right and bottom are its last pixels inside, so both lines fall within the
        // cell and not on its neighbour.
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Adds 4 pixels each way: a cell that needs 60 by 16 asks for 64 by 20.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(4, 4);
    }

private:
    QColor m_line;
};

}  // namespace

// Replaces the opener for every window of this kind, open ones included, from the next export on.
void frmRefPartySummary::setFileOpener(FileOpener opener) { rpsOpener() = std::move(opener); }

frmRefPartySummary::frmRefPartySummary(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("EMI PARTY WISE"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    // The year's first day is set before the look-up, so that it remains as the date when
    // maxdaterecord finds nothing usable.
    datepickaa();
    maxdaterecord();
    txtDate->setFocus();
}

// The shape is filled in first and the PeriodListFrame made from it creates the shared widgets;
// the options, the grid's looks and the bottom frame come after, as they need Frame1, Grid and the
// frame's root layout.
void frmRefPartySummary::buildUi() {
    PeriodListShape shape;
    shape.header = QStringLiteral("EMI Customer Vs. Summary");
    shape.hasFrom = false;
    shape.toCaption = QStringLiteral("As on Date");
    shape.toCaptionName = "Label1";
    shape.toBoxName = "txtDate";
    shape.toPickerName = "dtpDate";
    shape.dateBoxTwips = 1500;
    // A date chosen in the picker is written into the box.
    shape.pickerToBox = PeriodListShape::PickerToBox::OnChange;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.buttonTwips = 1100;
    // The header with the buttons; the date and the two options below.
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Grid";
    shape.columns = refPartySummaryColumns();
    // The picker at the year's first day; the latest entry date is the window's own look-up.
    shape.dates.fromAtYearStart = true;
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame1, .header = &lblHeader, .toCaption = &Label1,
                                                  .toBox = &txtDate, .toPicker = &dtpDate, .list = &Grid,
                                                  .model = &GridRows});

    // Its own: the two options after the date; Enter in the date moves to them.
    optAsOn = named(new QRadioButton(QStringLiteral("As On Date"), Frame1), "optAsOn");
    optSelectedDate = named(new QRadioButton(QStringLiteral("Show only Selected Date"), Frame1), "optSelectedDate");
    // Radio buttons with the same parent exclude each other, so one of the two is on from here
    // onwards and Lv1Load needs to ask only about optSelectedDate.
    optAsOn->setChecked(true);
    m_frame->insertIntoPeriodRow(optAsOn, 12);
    m_frame->insertIntoPeriodRow(optSelectedDate, 0);
    m_frame->setEnterTarget(optAsOn);

    // ---- the grid: its own colours and fonts, grid lines, the headers' row icons ----
    Grid->setAlternatingRowColors(false);
    Grid->header()->setSectionsMovable(false);
    // The user cannot drag the columns; stretchColumns alone sets their widths, and Fixed sections
    // still accept widths set in code.
    Grid->header()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->header()->setSectionsClickable(false);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setIconSize(QSize(16, 16));
    QFont rows(QStringLiteral("Calibri"));
    rows.setPointSizeF(11.25);
    Grid->setFont(rows);
    // (no rule for the items: a style sheet's item rule paints every row in one colour, over the
    // rows' own; the grid lines are the delegate's)
    Grid->setStyleSheet(
        QStringLiteral("QTreeView { background-color: %2; "
                       "selection-background-color: rgb(49, 106, 197); selection-color: white; } "
                       "QHeaderView::section { font-family: Calibri; font-size: 12pt; font-weight: bold; "
                       "color: white; background-color: rgb(49, 106, 197); border: 1px solid %1; padding: 2px; }")
            .arg(oleColor(kRpsHeaderBack).name(), oleColor(kRpsEmptyBack).name()));
    // A view does not take ownership of its delegate, so the grid is also made its parent and
    // deletes it.
    Grid->setItemDelegate(new RpsGridLines(oleColor(kRpsHeaderBack), Grid));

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
    // Column 3 takes the spare width, which keeps the search fields together at the left.
    bottom->setColumnStretch(3, 1);
    layTotalBoxes(bottom, Frame2, {{"Debit Amt", txtV1}, {"Credit Amt", txtV2}, {"Balance Amt", txtV3}}, 2000, 0, 4);

    m_frame->root->addWidget(Frame2);

    const QList<QWidget*> order = {txtDate, optAsOn, optSelectedDate, cmdOK, cmdPrint, cmdClose,
                                   Grid,    cboSearch, txtSearch,     chkZeroBalance};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmRefPartySummary::wire() {
    // The filter goes on the viewport rather than the grid, because the viewport is what changes
    // width when a vertical scroll bar comes or goes.
    for (QWidget* w : std::initializer_list<QWidget*>{optAsOn, optSelectedDate, Grid->viewport()})
        w->installEventFilter(this);
    // Lv1Load and fill catch nothing themselves, so an error from the query is left to the wrapper
    // around the call.
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv1Load(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdPrint_Click(); }); });
    connect(Grid, &QTreeView::clicked, this, [this](const QModelIndex& i) { Grid_Click(i.row()); });
    // Esc closes the window at once.
    WindowKeys::install(this);
}

void frmRefPartySummary::datepickaa() { m_frame->datepickaa(); }

void frmRefPartySummary::maxdaterecord() {
    try {
        // MAX over an empty table still returns one row, holding NULL, so a Ref without entries
        // ends in the isValid test below.
        const QDate latest = dateFromIso(scalar(companyDb(), QStringLiteral("SELECT MAX(EntryDate) FROM Ref")));
        // No entry date, or one outside the financial year: the picker keeps its first day.
        if (latest.isValid())
            dtpDate->setDate(latest);
    } catch (const std::exception&) {
        // The default date is only a convenience: a failed look-up leaves the picker as it is.
    }
    // Stands outside the try so that the box agrees with the picker whether the look-up worked,
    // found nothing or failed.
    txtDate->setText(formatDate(dtpDate->date()));
}

// Everything asked is copied into one filter, so that fill can repeat the listing later without
// looking at the controls again.
void frmRefPartySummary::Lv1Load() {
    RefPartySummaryFilter filter;
    filter.date = dtpDate->date();
    filter.mode = optSelectedDate->isChecked() ? RefPartyMode::SelectedDate : RefPartyMode::AsOn;
    filter.pick = cboSearch->currentText();
    filter.text = txtSearch->text();
    filter.zeroBalance = chkZeroBalance->isChecked();
    fill(filter);
}

void frmRefPartySummary::fill(const RefPartySummaryFilter& filter) {
    // The query runs before the grid is touched: a failure leaves the grid and totals as they were.
    QVector<RefPartySummaryRow> listed = loadRefPartySummary(filter);

    QVector<TypedRow> rows;
    rows.reserve(listed.size());
    const QColor headerBack = oleColor(kRpsHeaderBack);
    const QColor totalBack = oleColor(kRpsTotalBack);
    for (const RefPartySummaryRow& r : listed) {
        TypedRow row = r.typedRow();
        row.background = Qt::white;
        row.foreground = Qt::black;
        if (r.kind == RefPartySummaryRow::Header) {
            row.background = headerBack;
            row.bold = true;
            // The 2 under ImageRole is the customer's state, open, which Grid_Click reads back;
            // the icon is just its picture. The two have to be changed together.
            row.roles.insert(ImageRole, 2);
            row.icon = rpsImage(2);
        } else if (r.kind == RefPartySummaryRow::Total) {
            row.background = totalBack;
            row.foreground = Qt::white;
        }
        if (r.kind != RefPartySummaryRow::Total)
            row.roles.insert(KeyRole, r.accountId);
        row.roles.insert(HeaderRole, r.kind == RefPartySummaryRow::Header);
        rows << std::move(row);
    }
    Grid->setUpdatesEnabled(false);
    // GridRows and m_listed are replaced one right after the other, with updates off: row r of the
    // grid must be record r of m_listed.
    GridRows->setRows(std::move(rows));
    m_listed = std::move(listed);
    // Hiding belongs to the view, not to the rows, so each row is shown explicitly to match the
    // open icons just given to the customers.
    for (int r = 0; r < GridRows->rowCount(); ++r)
        Grid->setRowHidden(r, QModelIndex(), false);
    Grid->setUpdatesEnabled(true);
    stretchColumns();
    TotQtyAmt();
    // A case or a quick entry saved elsewhere lists the customers again as asked, those folded
    // away kept so.
    m_frame->listFilled(caseBooksReach(), -1, [this, filter] {
        // Folded customers are remembered by account and not by row, as a new listing may move
        // them. A customer folded at row 0 who comes back at row 3 is still found. This must
        // happen before fill replaces m_listed.
        QSet<qint64> folded;
        for (int r = 0; r < m_listed.size() && r < GridRows->rowCount(); ++r)
            if (m_listed.at(r).kind == RefPartySummaryRow::Header && GridRows->row(r).roles.value(ImageRole).toInt() == 1)
                folded.insert(m_listed.at(r).accountId);
        // Leaves every customer open and hands over the repeat function anew. If the query throws,
        // the loop below is not reached and the folding stays as it is.
        fill(filter);
        // Grid_Click turns a customer over, and after fill all are open, so one call folds each
        // remembered one.
        for (int r = 0; r < m_listed.size(); ++r)
            if (m_listed.at(r).kind == RefPartySummaryRow::Header && folded.contains(m_listed.at(r).accountId))
                Grid_Click(r);
    });
}

// Only instalment rows count; adding the rows of kind Total as well would count amounts on top of
// the instalments. Folded rows are included, because folding is not looked at, so a click on a
// customer does not change the totals.
void frmRefPartySummary::TotQtyAmt() {
    QVector<std::array<Amount, 3>> amounts;
    for (int r = 0; r < m_listed.size() && r < GridRows->rowCount(); ++r) {
        if (m_listed.at(r).kind != RefPartySummaryRow::Instalment)
            continue;
        amounts.push_back({GridRows->cellAmount(r, RpEmiAmt), GridRows->cellAmount(r, RpRectAmt),
                           GridRows->cellAmount(r, RpBalance)});
    }
    const RefPartySummaryTotals t = refPartySummaryTotals(amounts);
    txtV1->setText(t.debit);
    txtV2->setText(t.credit);
    txtV3->setText(t.balance);
}

// The range is tested first, so the grid is asked only about a row that exists.
bool frmRefPartySummary::isRowShown(int row) const {
    return row >= 0 && row < GridRows->rowCount() && !Grid->isRowHidden(row, QModelIndex());
}

// Folds or unfolds the instalments of the customer row clicked; a click on any other row, or a row
// outside the list, does nothing.
void frmRefPartySummary::Grid_Click(int row) {
    if (row < 0 || row >= m_listed.size() || m_listed.at(row).kind != RefPartySummaryRow::Header)
        return;
    Grid->setUpdatesEnabled(false);
    const qint64 key = m_listed.at(row).accountId;
    TypedRow header = GridRows->row(row);
    // Says what this click will do, not how things stand: image 1 means folded, so the click
    // opens. On a new listing the image is 2, open is false, the instalments are hidden and the
    // image becomes 1.
    const bool open = header.roles.value(ImageRole).toInt() == 1;
    // Goes through the whole list and matches by account, so the instalments need not stand
    // directly below their header. Header and total rows stay in view.
    for (int r = 0; r < m_listed.size(); ++r) {
        const RefPartySummaryRow& l = m_listed.at(r);
        if (l.kind == RefPartySummaryRow::Instalment && l.accountId == key)
            Grid->setRowHidden(r, QModelIndex(), !open);
    }
    header.roles.insert(ImageRole, open ? 2 : 1);
    header.icon = rpsImage(open ? 2 : 1);
    // header is a copy of the row, so the new image and icon reach the grid only when it is put
    // back.
    GridRows->setRow(row, std::move(header));
    Grid->setUpdatesEnabled(true);
}

QString frmRefPartySummary::cmdPrint_Click() {
    if (GridRows->rowCount() == 0) {
        Msg::box(QStringLiteral("No grid rows to export."));
        return QString();
    }
    // Every row, folded or not, as the grid shows its cells.
    QStringList headings;
    for (int c = 0; c < GridRows->columnCount(); ++c)
        headings << GridRows->headerData(c, Qt::Horizontal).toString();
    // The rows come from the model, which knows nothing of folding, so the file does not depend on
    // what is folded. With no rows the method has already returned an empty path.
    return exportGridFile(QString::fromLatin1(kRefPartySummaryFile), refPartySummaryCsv(headings, GridRows->displayRows()),
                          rpsOpener());
}

void frmRefPartySummary::stretchColumns() {
    // The columns keep their proportions and fill the grid's width; a column too narrow for its
    // heading or its widest value ("00-00-0000", "-0000000.00") takes what it needs from
    // "Particulars".
    const int width = Grid->viewport()->width();
    // Before the grid has been laid out there may be no width to share; the viewport's next resize
    // calls this method again through eventFilter.
    if (width <= 0)
        return;
    const QVector<TypedColumn>& columns = GridRows->columns();
    int total = 0;
    for (const TypedColumn& c : columns)
        total += c.twips;
    const QFontMetrics rowText(Grid->font());
    // Must match the heading font in the grid's style sheet (Calibri, 12 point, bold), otherwise
    // the headings are measured wrongly and may be cut off.
    QFont headingFont(QStringLiteral("Calibri"));
    headingFont.setPointSize(12);
    headingFont.setBold(true);
    const QFontMetrics headingText(headingFont);
    int widths[RpColumnCount];
    int used = 0;
    // Starts at 1 to leave out "Particulars", whose width is known only when the others have been
    // added up.
    for (int c = 1; c < RpColumnCount; ++c) {
        const QString sample = c == RpDate ? QStringLiteral("00-00-0000")
                               : c == RpEmiNo ? QStringLiteral("000")
                                              : QStringLiteral("-0000000.00");
        // The wider of sample and heading counts, plus 14 pixels of room for padding and lines.
        const int least = std::max(rowText.horizontalAdvance(sample),
                                   headingText.horizontalAdvance(QString::fromLatin1(columns[c].header))) +
                          14;
        // Multiplies before dividing, as whole numbers would otherwise round the share down to 0.
        // With a width of 1000, a column of 1500 out of 12000 twips gets 125 pixels, or 130 if
        // that is its least.
        widths[c] = std::max(width * columns[c].twips / total, least);
        used += widths[c];
    }
    // Takes what is left, but at least 60 pixels: of 1000, 640 used leaves 360, while 960 used
    // would leave 40 and gives 60.
    widths[RpParticulars] = std::max(width - used, 60);
    for (int c = 0; c < RpColumnCount; ++c)
        Grid->setColumnWidth(c, widths[c]);
}

bool frmRefPartySummary::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((watched == optAsOn || watched == optSelectedDate) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter on either option moves on to OK without pressing it; returning true keeps the
            // key from the radio button.
            cmdOK->setFocus();
            return true;
        }
        break;
    }
    case QEvent::Resize:
        if (watched == Grid->viewport())
            stretchColumns();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmRefPartySummary* ShowRefPartySummary() {
    return showFittedWindow<frmRefPartySummary>(QStringLiteral("frmRefPartySummary"));
}

}  // namespace hv
