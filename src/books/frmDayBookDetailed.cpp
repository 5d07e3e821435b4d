/*
 * Lets the user pick a period and options on one face of the window, then swaps to a second face
 * with the two-sided book for that period. Control runs from cmdOK_Click, which turns the faces
 * over, to fill, which loads the book, converts its rows for the list model and registers itself
 * to be run again. Printing works from the rows already in the model and loads nothing itself. The
 * two faces share one root layout, and the visibility of fraDetails is the only record of which
 * face is showing.
 */
#include "books/frmDayBookDetailed.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/DayBookDetailed.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// Seventeen columns, addressed by position: 1 to 4 are the left side, 5 is the blank divider, 6 to
// 9 are the right side, and 10 to 16 carry item, narration and voucher data at width 0. The cells
// of a DetailedRow are copied across in the same order, so a column moved here must move in the
// loader and in the print as well.
QVector<TypedColumn> dbdListColumns() {
    const CellKind money = CellKind::AmountIndian;
    return {
        {"VoucherID", 0, Qt::AlignLeft},      {"Particulars", 2500, Qt::AlignLeft}, {"Type", 1500, Qt::AlignLeft},
        {"Cash", 1500, Qt::AlignRight, money}, {"Amount", 1400, Qt::AlignRight, money}, {"", 500, Qt::AlignLeft},
        {"Particulars", 2500, Qt::AlignLeft}, {"Type", 1500, Qt::AlignLeft},       {"Cash", 1500, Qt::AlignRight, money},
        {"Amount", 1400, Qt::AlignRight, money}, {"LeftItemName", 0, Qt::AlignLeft}, {"LeftQty", 0, Qt::AlignLeft},
        {"RightItemName", 0, Qt::AlignLeft}, {"RightQty", 0, Qt::AlignLeft},       {"LeftNarration", 0, Qt::AlignLeft},
        {"RightNarration", 0, Qt::AlignLeft}, {"VoucherId", 0, Qt::AlignLeft, CellKind::Integer},
    };
}

}  // namespace

// Builds both faces once. PeriodListFrame creates the period controls, OK, the list and its model,
// and hands them back through the addresses given to it, so those members are null until it has
// been constructed.
frmDayBookDetailed::frmDayBookDetailed(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DAY BOOK DETAILED"));

    // The options face is the frame's top bar: the header, the period, the check boxes and the
    // buttons; the list face is the list and the bar under it with the period and Print.
    PeriodListShape shape;
    shape.frameName = "fraDetails";
    shape.header = QStringLiteral("DAY BOOK CUM CASH BOOK");
    shape.headerName = "lblHeader1";
    shape.fromCaption = QStringLiteral("From Date");
    shape.fromCaptionName = "Label14";
    shape.toCaption = QStringLiteral("To Date");
    shape.toCaptionName = "Label15";
    shape.calendarPopup = true;
    // Closing a picker's calendar writes its date into its box.
    shape.pickerToBox = PeriodListShape::PickerToBox::OnLeaving;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"", "cmdClose", true, &cmdClose}};
    shape.listName = "Lv1";
    shape.columns = dbdListColumns();
    // Catches a column list that has drifted from the loader's cell count, in debug builds only,
    // since Q_ASSERT compiles to nothing in release builds.
    Q_ASSERT(shape.columns.size() == kDetailedColumnCount);
    m_frame = new PeriodListFrame(this, shape, {.frame = &fraDetails, .header = &lblHeader1, .fromBox = &txtFromDate,
                                                 .fromPicker = &dtpFromDate, .toBox = &txtToDate,
                                                 .toPicker = &dtpToDate, .list = &Lv1, .model = &Lv1Rows});

    Lv1->setMinimumSize(pxFromTwips(14700), pxFromTwips(4500));  // every shown column fits

    // The cast is unchecked: it relies on the frame's top bar being laid out by a box layout.
    // Index 1 then places the label directly after the first item of that bar.
    auto* bar = static_cast<QBoxLayout*>(fraDetails->layout());
    auto* Label13 = named(new QLabel(QStringLiteral("Select Date Range"), fraDetails), "Label13");
    bar->insertWidget(1, Label13);
    auto check = [this](const char* objectName, const char* caption, bool ticked) {
        auto* c = named(new QCheckBox(QString::fromUtf8(caption), fraDetails), objectName);
        c->setChecked(ticked);
        return c;
    };
    // These captions go through Qt's mnemonic handling, so the doubled ampersand in the next one
    // shows as a single & instead of underlining a letter.
    chkPrintItemDetails = check("chkPrintItemDetails", "Print Item Details", true);
    chkPrintBillNo = check("chkPrintBillNo", "Show Bill No. && Narration Each Entry", false);
    chkCompanyName = check("chkCompanyName", "Print Company Name on every Page", true);
    chkPrintDailySalePurchase = check("chkPrintDailySalePurchase", "Print Daily Sale and Purchase Summary", true);
    chkShowCashEntries = check("chkShowCashEntries", "Show Cash Entries", true);
    chkShowCreditEntries = check("chkShowCreditEntries", "Show Credit Entries", true);
    // This order sets how the boxes stand on screen. The Enter chain in eventFilter spells out the
    // same order by hand, so a new box has to be added in both places.
    const QList<QCheckBox*> checks{chkPrintItemDetails, chkPrintBillNo, chkCompanyName, chkPrintDailySalePurchase,
                                   chkShowCashEntries, chkShowCreditEntries};
    for (QCheckBox* c : checks)
        bar->addWidget(c);
    // The buttons stand under the check boxes.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdOK, cmdClose}) {
        // A widget can belong to one layout only, so each button leaves the period row before it
        // joins the row under the check boxes.
        m_frame->periodRow->removeWidget(b);
        buttons->addWidget(b);
    }
    bar->addLayout(buttons);
    m_frame->root->setAlignment(fraDetails, Qt::AlignHCenter);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    m_frame->root->insertWidget(1, ProgressBar1);

    Frame5 = named(new QFrame(this), "Frame5");
    Frame5->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(bookCaption(QStringLiteral("DAY BOOK CUM CASH BOOK"), Frame5), "lblHeader");
    lblDate = named(new QLabel(Frame5), "lblDate");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame5), "cmdPrint");
    // Despite its name this button closes nothing: it leads back to the options face, as its arrow
    // and tooltip say.
    cmdClose1 = named(new QPushButton(Frame5), "cmdClose1");
    cmdClose1->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cmdClose1->setToolTip(QStringLiteral("Options"));
    auto* listBar = new QHBoxLayout(Frame5);
    listBar->addWidget(lblHeader);
    listBar->addSpacing(20);
    listBar->addWidget(lblDate, 1);
    listBar->addWidget(cmdPrint);
    listBar->addWidget(cmdClose1);
    m_frame->root->addWidget(Frame5);
    m_frame->root->addStretch();  // takes the room of the list while the options are shown

    // Enter in the To box goes on to the check boxes, and down them to OK.
    CompleteTypedDate(txtToDate, dtpToDate, chkPrintItemDetails);
    QWidget::setTabOrder(txtFromDate, txtToDate);
    QWidget::setTabOrder(txtToDate, chkPrintItemDetails);
    for (QCheckBox* c : checks)
        c->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose1, &QPushButton::clicked, this, [this] { showOptions(); });
    // Esc: with the options face shown it closes the window, otherwise it brings the options back.
    WindowKeys::install(this, [this] {
        if (optionsShown())
            close();
        else
            showOptions();
    });

    // The rules of the blocks are clipped at their column's edge rather than elided.
    Lv1->setTextElideMode(Qt::ElideNone);
    // The window opens as large as the list face needs, so that the list fits after OK.
    resize(sizeHint());
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    // Comes after the resize because sizeHint leaves hidden widgets out: with the list hidden
    // first, the window would be sized for the options alone.
    showOptions();
}

// Asks isHidden rather than isVisible, because isVisible is also false for a shown frame whose
// window is not on screen yet.
bool frmDayBookDetailed::optionsShown() const { return !fraDetails->isHidden(); }

// Only visibility and focus change here. The rows stay in Lv1Rows and the list is still followed,
// so a voucher saved elsewhere can refill it while the options are showing.
void frmDayBookDetailed::showOptions() {
    Lv1->setVisible(false);
    Frame5->setVisible(false);
    fraDetails->setVisible(true);
    txtFromDate->setFocus();
}

// The faces are swapped before the load, so the progress bar and any error message appear over the
// list face. Focus moves to the list only when fill succeeds.
void frmDayBookDetailed::cmdOK_Click() {
    fraDetails->setVisible(false);
    Lv1->setVisible(true);
    Frame5->setVisible(true);
    lblDate->setText(detailedPeriodLabel(dtpFromDate->date(), dtpToDate->date()));
    if (fill(dtpFromDate->date(), dtpToDate->date(), chkPrintBillNo->isChecked()))
        Lv1->setFocus();
}

// Loads into a local book first, so a failed load returns before the model is touched. The closure
// passed to listFilled holds copies of the three arguments: a later refresh repeats the period
// that was asked for, even if the pickers or the check box have been changed since.
bool frmDayBookDetailed::fill(const QDate& from, const QDate& to, bool billNo) {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    DetailedBook book;
    try {
        book = LoadDayBookDetailed(from, to, billNo);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    const QColor grey(64, 64, 64);  // narration rows
    QVector<TypedRow> rows;
    rows.reserve(book.rows.size());
    for (const DetailedRow& r : book.rows) {
        TypedRow row;
        // The cells are copied in order and without reinterpretation, so the model's column kinds
        // decide how each one is shown.
        row.cells = QVector<TypedCell>(r.cells.begin(), r.cells.end());
        // A narration row holds narrations only (on one side or on both).
        if (r.greyLeft || r.greyRight)
            row.foreground = grey;
        rows.push_back(std::move(row));
    }
    // The model takes over the whole row vector in one step, replacing the former list rather than
    // adding to it.
    Lv1Rows->setRows(std::move(rows));
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->setVisible(false);
    // Any voucher may stand in the period.
    m_frame->listFilled(DataEvents::Reach{.everyKind = true}, -1, [this, from, to, billNo] { fill(from, to, billNo); });
    return true;
}

// The rows are written for the report first and the preview opened second, because the preview
// shows what was written. Both steps run inside runBookHandler, as one action.
void frmDayBookDetailed::cmdPrint_Click() {
    runBookHandler([this] {
        WriteDayBookDetailedPrinting(Lv1Rows->displayRows(), dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(DayBookDetailedTemplate)), 115);
    });
}

// Turns Enter on a check box into a step down the options, for example from chkPrintItemDetails to
// chkPrintBillNo, and from the last box to OK. Returning true uses up the key. Space is not
// touched, so it still ticks the box.
bool frmDayBookDetailed::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = nullptr;
            if (watched == chkPrintItemDetails)
                next = chkPrintBillNo;
            else if (watched == chkPrintBillNo)
                next = chkCompanyName;
            else if (watched == chkCompanyName)
                next = chkPrintDailySalePurchase;
            else if (watched == chkPrintDailySalePurchase)
                next = chkShowCashEntries;
            else if (watched == chkShowCashEntries)
                next = chkShowCreditEntries;
            else if (watched == chkShowCreditEntries)
                next = cmdOK;
            // Enter on a widget outside the chain leaves next null and falls through to the
            // default handling.
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
