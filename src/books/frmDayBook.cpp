/*
 * Lists the voucher lines of a period that match the filter texts, with debit and credit totals,
 * and from there prints them or reopens a voucher. GetSimpleSearch collects dates and filter texts
 * for fill, which opens a DayBookReader, reads one page, copies the totals into m_totals and gives
 * the reader to the list model for the remaining pages. TotAmt and the print both use m_totals,
 * and the print first fetches the rows still unread. F9 steps m_book, which here decides only the
 * caption and not the lines listed.
 */
#include "books/frmDayBook.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "entries/VoucherDispatch.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QFrame>
#include <QGridLayout>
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

// ID and VoucherID have width 0 but carry data: Lvw1_DblClick reads the voucher to open from the
// DbId column. The order must agree with the column numbers that are used with the model.
QVector<TypedColumn> dbkListColumns() {
    QVector<TypedColumn> c = {
        {"ID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1500, Qt::AlignLeft, CellKind::Date},
        {"Type", 1200, Qt::AlignLeft},
        {"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Account", 4000, Qt::AlignLeft},
        {"Remarks", 3500, Qt::AlignLeft},
        {"Debit", 2000, Qt::AlignRight, CellKind::AmountThird},
        {"Credit", 2000, Qt::AlignRight, CellKind::AmountThird},
    };
    // Catches, in debug builds, a column list that no longer has the number of entries expected
    // elsewhere.
    Q_ASSERT(c.size() == DayBookColumnCount);
    return c;
}

QString dbkCaption(Book book) { return captionOfBook(book, QStringLiteral("DAY BOOK")); }

}  // namespace

frmDayBook::frmDayBook(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DAY BOOK"));

    // As the shape is filled, the button and total entries take the addresses of members that are
    // still null. They point to real widgets only once the PeriodListFrame below has been
    // constructed.
    PeriodListShape shape;
    shape.frameName = "Frame1";
    // Taken from m_book, as in cycleBook, so the first caption and the ones after F9 come from the
    // same function.
    shape.header = dbkCaption(m_book);
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.calendarPopup = true;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {
        {"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint}, {"", "cmdClose", true, &cmdClose}};
    shape.listName = "Lvw1";
    shape.columns = dbkListColumns();
    shape.totalsName = "Frame2";
    shape.totals = {{"Total Dr.", "txtV1", &txtV1}, {"Total Cr.", "txtV2", &txtV2}};
    shape.totalMinTwips = 2000;
    shape.totalMaxTwips = 2000;
    shape.dates.onEmpty = OnEmpty::Keep;
    shape.dates.onError = OnEmpty::Today;
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame1, .header = &lblHeader, .fromBox = &txtFromDate,
                                                 .fromPicker = &dtpFromDate, .toBox = &txtToDate,
                                                 .toPicker = &dtpToDate, .list = &Lvw1, .model = &Lvw1Rows,
                                                 .totalsFrame = &Frame2});
    Lvw1->setMinimumSize(pxFromTwips(13000), pxFromTwips(4500));

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    m_frame->root->insertWidget(2, ProgressBar1);

    // Frame2: the four filter boxes under their captions and the search examples come before the
    // totals, which move to the right of them.
    m_frame->moveTotalsRight(5);
    QGridLayout* bottom = m_frame->totalsGrid;
    txtSearch = named(new QLineEdit(Frame2), "txtSearch");
    txtSearch1 = named(new QLineEdit(Frame2), "txtSearch1");
    txtSearch2 = named(new QLineEdit(Frame2), "txtSearch2");
    txtSearch3 = named(new QLineEdit(Frame2), "txtSearch3");
    const char* captions[] = {"Account Name", "TransactionType", "Narration", "Amount"};
    QLineEdit* searches[] = {txtSearch, txtSearch1, txtSearch2, txtSearch3};
    // The two arrays run in parallel, and the index is also the grid column: the caption stands in
    // row 0 and its box in row 1 below it.
    for (int i = 0; i < 4; ++i) {
        bottom->addWidget(new QLabel(QString::fromUtf8(captions[i]), Frame2), 0, i);
        bottom->addWidget(searches[i], 1, i);
    }
    auto* examples = new QVBoxLayout;
    examples->setSpacing(0);
    for (const char* t : {"Search Example", ">1000 , <=500 <>500", "1000-5000    60,70,80,85"})
        examples->addWidget(new QLabel(QString::fromUtf8(t), Frame2));
    // Placed in column 4 over both rows, so the three example lines have the height of a caption
    // and a box together.
    bottom->addLayout(examples, 0, 4, 2, 1);

    m_frame->setTabOrder();
    // The filters come after Print, before the list.
    QWidget::setTabOrder(cmdPrint, txtSearch);
    // Each call links one pair, and the next starts from the widget the last one ended on. Keeping
    // them in sequence gives an unbroken chain from Print through the four filters to the list.
    QWidget::setTabOrder(txtSearch, txtSearch1);
    QWidget::setTabOrder(txtSearch1, txtSearch2);
    QWidget::setTabOrder(txtSearch2, txtSearch3);
    QWidget::setTabOrder(txtSearch3, Lvw1);
    // The pickers take the focus too: Enter in the From picker moves to the To picker, Enter there
    // to OK.
    for (DateBox* picker : {dtpFromDate, dtpToDate})
        picker->setFocusPolicy(Qt::StrongFocus);
    // The pickers are watched for Enter, and all five widgets for F9, which eventFilter then
    // catches before the widget can handle it.
    for (QWidget* w : {static_cast<QWidget*>(txtFromDate), static_cast<QWidget*>(txtToDate),
                       static_cast<QWidget*>(dtpFromDate), static_cast<QWidget*>(dtpToDate),
                       static_cast<QWidget*>(Lvw1)})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { GetSimpleSearch(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lvw1_DblClick(); });
    WindowKeys::install(this);

    // Opening: the pickers' limits, the last day with a voucher in both.
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    txtFromDate->setFocus();
}

// The dates and filter texts are copied here once. The re-read that fill registers uses these
// copies, so text typed later has no effect until OK is pressed again.
void frmDayBook::GetSimpleSearch() {
    fill(dtpFromDate->date(), dtpToDate->date(), DayBookFilter{txtSearch->text(), txtSearch1->text(), txtSearch3->text()});
}

// Used both for OK and as the callback registered at its end. Everything it needs is in its
// arguments, so a repeat gives the same search over the data as it then stands.
void frmDayBook::fill(const QDate& from, const QDate& to, const DayBookFilter& filter) {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    txtV1->setText(QStringLiteral("0"));
    txtV2->setText(QStringLiteral("0"));
    // The totals of the period come at once and the first lines with them; the list reads on as
    // it scrolls (a print reads the rest).
    std::unique_ptr<DayBookReader> reader;
    // Creating the reader and reading the first page share one try block, so a failure in either
    // is reported before m_totals or the model is changed.
    try {
        reader = std::make_unique<DayBookReader>(from, to, filter);
        reader->readMore(TypedListModel::kPageRows);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;  // the previous list stays, the bar stays shown
    }
    // Has to come before the reader is moved into the model on the next line, since the local
    // pointer is null from then on. TotAmt below reads this copy.
    m_totals = reader->totals();
    Lvw1Rows->setSource(dayBookRows(std::move(reader)));
    ProgressBar1->setValue(ProgressBar1->maximum());
    TotAmt();
    ProgressBar1->setVisible(false);
    // Any voucher may stand in the period.
    m_frame->listFilled(DataEvents::Reach{.everyKind = true}, DbId, [this, from, to, filter] { fill(from, to, filter); });
}

// The totals belong to the whole search and not to the rows fetched so far, so scrolling does not
// change them and no new call is needed then.
void frmDayBook::TotAmt() {
    txtV1->setText(m_totals.debitText());
    txtV2->setText(m_totals.creditText());
}

void frmDayBook::cmdPrint_Click() {
    runBookHandler([this] {
        // The print takes every line of the list: the lines not read yet are read now.
        Lvw1Rows->fetchAll();
        // The rows are taken from the model, so fetchAll has to run first: a list of which only
        // the first page has been read would otherwise print that page under the totals of the
        // whole period.
        WriteDayBookPrinting(dayBookPrintRows(*Lvw1Rows), dtpFromDate->date(), dtpToDate->date(), m_totals);
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(DayBookTemplate)), 115);
    });
}

// Row -1, for no selection, is refused before the cell is read. The voucher number comes from the
// DbId column, which has no width on the screen.
void frmDayBook::Lvw1_DblClick() {
    runBookHandler([this] {
        const int row = m_frame->currentRow();
        if (row < 0)
            throw std::runtime_error("No entry is selected in the list.");
        LoadVoucherForUpdate(Lvw1Rows->cellInteger(row, DbId));
    });
}

// Steps to the next book and shows its caption. The list is left alone and nothing is read again.
void frmDayBook::cycleBook() {
    m_book = nextLogBook(m_book);
    lblHeader->setText(dbkCaption(m_book));
}

// Receives F9 when the focus is on a child that eventFilter does not watch, such as a filter box:
// a line edit has no use for the key and passes it up to this window.
void frmDayBook::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9) {
        cycleBook();
        return;
    }
    QWidget::keyPressEvent(event);
}

// F9 is handled before the Enter logic and for any watched widget. Returning true ends the event
// here, so the same key press cannot also reach keyPressEvent and step the caption twice.
bool frmDayBook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F9 cycles the caption wherever the focus stands.
        if (key == Qt::Key_F9) {
            cycleBook();
            return true;
        }
        // pickerEnter is given the two pickers and OK as the path for Enter. A true result means
        // the focus has been dealt with and the key must not go on to the widget.
        if (pickerEnter(watched, key, dtpFromDate, dtpToDate, cmdOK))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
