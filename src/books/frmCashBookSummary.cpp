/*
 * Shows what the cash account did on each day of a period, with four totals under the grid, and
 * prints the same figures. OK passes the picker dates to fill, which loads the summary, keeps its
 * opening in m_opening and puts the days into the grid as typed cells. shownSummary turns the grid
 * and m_opening back into a summary, and both the totals and the print are taken from that, so
 * they follow what the grid holds. A successful fill also asks the frame to run it again for the
 * same dates when the cash account changes.
 */
#include "books/frmCashBookSummary.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/CashBookSummary.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

QColor frmCashBookSummary::negativeRowColor() { return QColor(255, 192, 192); }

namespace {

// Numbers the grid columns in the order of shape.columns in the constructor, from CbsDate as 0 to
// CbsClosing as 4. shownSummary reads cells by these numbers, so the two lists have to change
// together.
enum CbsColumn { CbsDate, CbsOpening, CbsReceipt, CbsPayment, CbsClosing };

}  // namespace

frmCashBookSummary::frmCashBookSummary(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CASH BOOK SUMMARY"));

    // The entries for buttons and totals carry the addresses of this window's members. The frame
    // fills them when it is constructed, so t1 to t4 and the buttons are null before that.
    PeriodListShape shape;
    shape.frameName = "Frame7";
    shape.header = QStringLiteral("CASH BOOK SUMMARY");
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.calendarPopup = true;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK},
                     {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.listName = "Grid";
    shape.columns = {
        {"Date", 2500, Qt::AlignLeft, CellKind::Date},
        {"Opening", 2800, Qt::AlignRight, CellKind::Amount00},
        {"Receipt", 2800, Qt::AlignRight, CellKind::Amount00},
        {"Payment", 2800, Qt::AlignRight, CellKind::Amount00},
        {"Closing", 2800, Qt::AlignRight, CellKind::Amount00},
    };
    shape.totalsName = "Frame1";
    shape.totals = {{"Opening Balance", "t1", &t1},
                    {"Total Receipts", "t2", &t2},
                    {"Total Payments", "t3", &t3},
                    {"Closing Balance", "t4", &t4}};
    // An equal minimum and maximum gives the four total boxes one fixed width.
    shape.totalMinTwips = 2000;
    shape.totalMaxTwips = 2000;
    // The pickers take the financial year; From opens on its first day, To on the latest voucher.
    shape.dates.fromAtYearStart = true;
    shape.dates.toOnly = true;
    shape.dates.onEmpty = OnEmpty::Keep;
    shape.dates.onError = OnEmpty::Today;
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame7, .header = &lblHeader, .fromBox = &txtFromDate,
                                                 .fromPicker = &dtpFromDate, .toBox = &txtToDate,
                                                 .toPicker = &dtpToDate, .list = &Grid, .model = &GridRows,
                                                 .totalsFrame = &Frame1});
    // In Stretch mode Qt shares the available width among the columns, so the widths given in the
    // shape no longer decide how wide they are drawn.
    Grid->header()->setSectionResizeMode(QHeaderView::Stretch);  // fitted to the width
    Grid->setMinimumSize(pxFromTwips(13700), pxFromTwips(4500));
    // The progress bar stands at the left of the totals, which keep to the right.
    ProgressBar1 = named(new QProgressBar(Frame1), "ProgressBar1");
    ProgressBar1->setVisible(false);
    // Shifting the totals by one column frees column 0 for the bar. It has to happen before the
    // bar is placed, and the stretch on column 0 then takes up the spare width.
    m_frame->moveTotalsRight(1);
    QGridLayout* bottom = m_frame->totalsGrid;
    bottom->addWidget(ProgressBar1, 1, 0);
    bottom->setColumnStretch(0, 1);

    m_frame->setTabOrder();
    // The pickers take the focus too: Enter in the From picker moves to the To picker, Enter there
    // to OK.
    for (DateBox* picker : {dtpFromDate, dtpToDate}) {
        // StrongFocus accepts both Tab and a click. The filter is what brings the pickers' key
        // presses to eventFilter.
        picker->setFocusPolicy(Qt::StrongFocus);
        picker->installEventFilter(this);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    WindowKeys::install(this);

    m_frame->datepickaa();
    m_frame->maxdaterecord();
    txtFromDate->setFocus();
}

void frmCashBookSummary::cmdOK_Click() { fill(dtpFromDate->date(), dtpToDate->date()); }

// Takes the dates as arguments because the callback at its end repeats the call later: the re-read
// covers the period that was asked for, even if the pickers have been changed since.
void frmCashBookSummary::fill(const QDate& from, const QDate& to) {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    t1->setText(QStringLiteral("0"));
    CashSummary s;
    try {
        s = LoadCashBookSummary(from, to);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // Must be set before shownSummary is called below, which takes the opening from this member
    // and not from the grid.
    m_opening = s.opening;
    t1->setText(s.opening.format00());
    QVector<TypedRow> rows;
    rows.reserve(s.rows.size());
    for (const CashSummaryRow& r : s.rows) {
        // The cells hold the date and the amounts themselves, not formatted text, so shownSummary
        // can read them back and add them up. Their order is that of CbsColumn.
        TypedRow row{{r.date, r.opening, r.receipt, r.payment, r.closing}};
        if (r.negative())
            row.background = negativeRowColor();
        rows.push_back(std::move(row));
    }
    // The grid receives the new days before the totals are worked out, because shownSummary reads
    // them from there. In the opposite order t2 to t4 would show the previous period.
    GridRows->setRows(std::move(rows));
    ProgressBar1->setVisible(false);
    // The totals of the grid's numbers; the closing is the last day's, or the opening.
    const CashSummary shown = shownSummary();
    // With an opening of 100, a first day receiving 50 and a second receiving 25 and paying 40,
    // the boxes show receipts 75, payments 40 and closing 135.
    t2->setText(shown.receipts().format00());
    t3->setText(shown.payments().format00());
    t4->setText(shown.closing().format00());
    // The cash account's days: a voucher with a cash line saved elsewhere reads them again.
    m_frame->listFilled(DataEvents::Reach{.accounts = {kCashAccountId}}, -1, [this, from, to] { fill(from, to); });
}

// Rebuilds the summary from what the grid holds, without reading the data again. An empty grid
// gives a summary with the opening and no rows.
CashSummary frmCashBookSummary::shownSummary() const {
    CashSummary s;
    s.opening = m_opening;
    // The row count is known, so the space is reserved once. The values in the loop below are
    // given by position and must stay in the order date, opening, receipt, payment, closing.
    s.rows.reserve(GridRows->rowCount());
    for (int r = 0; r < GridRows->rowCount(); ++r)
        s.rows.push_back({GridRows->cellDate(r, CbsDate), GridRows->cellAmount(r, CbsOpening),
                          GridRows->cellAmount(r, CbsReceipt), GridRows->cellAmount(r, CbsPayment),
                          GridRows->cellAmount(r, CbsClosing)});
    return s;
}

// Prints from shownSummary, so no new read can make the paper differ from the rows on the screen.
// The data is written before the preview is opened on the template.
void frmCashBookSummary::cmdPrint_Click() {
    runBookHandler([this] {
        WriteCashBookSummaryPrinting(shownSummary(), dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(CashBookSummaryTemplate)), 115);
    });
}

// The event type is tested first because only a key event may be cast to QKeyEvent. When
// pickerEnter returns true the key has been used and goes no further; anything else takes the
// normal way.
bool frmCashBookSummary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        pickerEnter(watched, static_cast<QKeyEvent*>(event)->key(), dtpFromDate, dtpToDate, cmdOK))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
