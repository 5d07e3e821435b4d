/*
 * Lists the instalments due in a period with four totals, opens the voucher behind a line, and
 * carries a floating panel for messages to the parties. Lv1Load reads the period, the search pair
 * and the zero-balance switch and hands them to fill, which builds the listing, gives lv1Rows a
 * source that reads details by page, and sets the totals. listedRows hands the listed or ticked
 * records to callers through m_pages, which points into the source the model owns. The panel is
 * shown and hidden by cmdSMS, closed by its X, and placed by eventFilter whenever it appears.
 */
#include "casebooks/frmDueList.h"

#include "casebooks/CaseBooksReach.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "casebooks/DuesList.h"
#include "platform/Format.h"
#include "reports/PeriodListFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>
#include <numeric>

namespace hv {

frmDueList::frmDueList(QWidget* parent) : CaseReportWindow(QStringLiteral("DUES LIST"), parent) {
    buildUi();
    wire();
    // Comes last because the report needs its widgets and connections in place before it opens.
    openReport();
}

void frmDueList::buildUi() {
    PeriodListShape shape;
    shape.frameName = "Frame5";
    shape.header = QStringLiteral("DUES LIST");
    shape.calendarPopup = true;
    shape.search = duesListSearchChoices();
    shape.searchBoxTwips = 2000;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"&Excel", "cmdExcel", false, &cmdExcel}, {"&SMS", "cmdSMS", false, &cmdSMS},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    // The title with the buttons above; the period, the search pair and the switch below.
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.columns = duesListColumns();
    shape.totalsName = "Frame3";
    // Each entry ties a caption to the box pointer it fills; fill writes receivable, received,
    // balance and fine into txtV1 to txtV4, so the two orders have to agree.
    shape.totals = {{"Installment Receivable", "txtV1", &txtV1}, {"Installment Received", "txtV2", &txtV2},
                    {"Balance Amt", "txtV3", &txtV3}, {"Fine Amt", "txtV4", &txtV4}};
    shape.totalMaxTwips = 2200;
    // Both pickers at the latest voucher date of any kind (today when there is none).
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame5, .header = &lblHeader, .fromCaption = &lblFrom,
                                                  .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                  .toCaption = &lblTo, .toBox = &txtToDate, .toPicker = &dtpToDate,
                                                  .searchList = &cboSearch, .searchBox = &txtSearch, .list = &lv1,
                                                  .model = &lv1Rows, .totalsFrame = &Frame3});

    // Its own: the zero-balance switch after the search pair, the hidden stripe box, the bar
    // under the list (never shown) and the message panel.
    chkZeroBalance = named(new QCheckBox(QStringLiteral("Zero Balance"), Frame5), "chkZeroBalance");
    m_frame->appendToPeriodRow(chkZeroBalance);
    picGrdClr = named(new QWidget(Frame5), "picGrdClr");
    picGrdClr->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();
    // Position 2 is the third place in the window's column, after the top bar and the list, which
    // leaves the totals below it.
    m_frame->root->insertWidget(2, ProgressBar1);

    buildSmsPanel();
    m_frame->setTabOrder({}, {chkZeroBalance});

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmDueList::buildSmsPanel() {
    // A child of the window outside its layout, so it covers the list instead of pushing it aside;
    // placeSmsPanel gives it its size and place.
    fraSMS = named(new QFrame(this), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    fraSMS->setAutoFillBackground(true);
    lblSMSTitle = named(new QLabel(QString(8, QLatin1Char(' ')) + QStringLiteral("SEND SMS TO SELECTED PARTIES") +
                                         QString(8, QLatin1Char(' ')),
                                     fraSMS),
                          "lblSMSTitle");
    lblClose = named(new QLabel(QStringLiteral("X"), fraSMS), "lblClose");
    for (QLabel* l : {lblSMSTitle, lblClose}) {
        // A label doesn't paint its own background by default, so without this the white text
        // would stand on the panel's colour. The palette and font are changed as copies and have
        // to be set back.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(39, 135, 182));
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    lblClose->setCursor(Qt::PointingHandCursor);
    auto* lblPick = new QLabel(QStringLiteral("Select SMS Template to Send"), fraSMS);
    GridSMS = named(new QTableWidget(0, 1, fraSMS), "GridSMS");
    GridSMS->setHorizontalHeaderLabels({QStringLiteral("Select Templates")});
    GridSMS->horizontalHeader()->setStretchLastSection(true);
    GridSMS->verticalHeader()->hide();
    GridSMS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSMS->setMaximumHeight(pxFromTwips(1800));
    auto* lblDefine = new QLabel(QStringLiteral("Define a New SMS Template"), fraSMS);
    auto* lblSendThis = new QLabel(QStringLiteral("Send this message to the selected parties"), fraSMS);
    txtMessage = named(new QPlainTextEdit(fraSMS), "txtMessage");
    txtMessage->setMinimumSize(pxFromTwips(6000), pxFromTwips(1500));
    auto* lblNoSms = new QLabel(QStringLiteral("No. of SMS"), fraSMS);
    lblSMS = named(new QLabel(QStringLiteral("0"), fraSMS), "lblSMS");
    auto* lblChars = new QLabel(QStringLiteral("Total Characters"), fraSMS);
    lblLength = named(new QLabel(QStringLiteral("0"), fraSMS), "lblLength");
    auto* lblApi =
        new QLabel(QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options"), fraSMS);
    lblApi->setWordWrap(true);
    cmdSendSMS = named(new QPushButton(QStringLiteral("Send SMS"), fraSMS), "cmdSendSMS");
    cmdWhatsapp = named(new QPushButton(QStringLiteral("Send Whatsapp"), fraSMS), "cmdWhatsapp");
    Timer1 = named(new QTimer(fraSMS), "Timer1");

    auto* g = new QGridLayout(fraSMS);
    auto* caption = new QHBoxLayout;
    // With no gap between them, the title and the X in the same colours look like one caption
    // strip.
    caption->setSpacing(0);
    caption->addWidget(lblSMSTitle, 1);
    caption->addWidget(lblClose);
    // The grid has four columns for the sake of row 6, which holds two captions with their counts;
    // the other rows span all four.
    g->addLayout(caption, 0, 0, 1, 4);
    g->addWidget(lblPick, 1, 0, 1, 4);
    g->addWidget(GridSMS, 2, 0, 1, 4);
    g->addWidget(lblDefine, 3, 0, 1, 4);
    g->addWidget(lblSendThis, 4, 0, 1, 4);
    g->addWidget(txtMessage, 5, 0, 1, 4);
    g->addWidget(lblNoSms, 6, 0);
    g->addWidget(lblSMS, 6, 1);
    g->addWidget(lblChars, 6, 2);
    g->addWidget(lblLength, 6, 3);
    g->addWidget(lblApi, 7, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSendSMS);
    buttons->addWidget(cmdWhatsapp);
    g->addLayout(buttons, 8, 0, 1, 4);
    // Hidden explicitly, so that showing the window doesn't show the panel with it.
    fraSMS->hide();
}

void frmDueList::wire() {
    // lblClose is a plain label without a clicked signal, so its mouse press is caught in
    // eventFilter; fraSMS is watched for the moment it is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{lblClose, fraSMS})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv1Load(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdWhatsapp, &QPushButton::clicked, this, [this] { cmdWhatsapp_Click(); });
    // One button opens and closes the panel; on opening, the cursor goes straight to the message
    // text.
    connect(cmdSMS, &QPushButton::clicked, this, [this] {
        if (fraSMS->isVisible()) {
            fraSMS->hide();
        } else {
            fraSMS->show();
            txtMessage->setFocus();
        }
    });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { runShowingErrors([this] { lv1_DblClick(); }); });
    // Esc closes the list at once, but not while the message panel is shown.
    WindowKeys::install(this, [this] {
        if (!fraSMS->isVisible())
            close();
    });
}

void frmDueList::Lv1Load() {
    // The first row is selected only after a successful fill asked for here. The refill handed to
    // listFilled calls fill directly, so it doesn't go through this selection.
    if (fill(dtpFromDate->date(), dtpToDate->date(), {cboSearch->currentText(), txtSearch->text()},
             chkZeroBalance->isChecked()))
        m_frame->selectFirstRow();
}

bool frmDueList::fill(const QDate& from, const QDate& to, const DuesListSearch& search, bool keepZeroBalance) {
    // The lines and the totals at once; the list reads the parties' details a page at a time.
    std::shared_ptr<const DuesListing> listing;
    // Errors are shown here and turned into false, because fill is also called from the listFilled
    // callback, where no caller would handle them. A failed query throws before setSource, so the
    // earlier lines, m_pages and totals stay.
    try {
        listing = std::make_shared<const DuesListing>(listDuesList(from, to, search, keepZeroBalance));
        QVector<qint64> places(listing->rows.size());
        // Numbers the rows by their place in the listing, so four rows give 0, 1, 2, 3; a page
        // request passes some of these numbers back to duesListPage.
        std::iota(places.begin(), places.end(), qint64(0));
        // No member keeps the listing, so the share captured by the page reader is what holds it
        // alive once fill has returned and the user scrolls on.
        auto source = std::make_unique<KeyedRowSource<DuesListRow>>(
            std::move(places), [listing](const QVector<qint64>& page) { return duesListPage(*listing, page); });
        // The pointer is taken while source still owns the object; after the move the model owns
        // it, and m_pages follows at once so that it doesn't stay on the replaced source.
        KeyedRowSource<DuesListRow>* pages = source.get();
        lv1Rows->setSource(std::move(source));
        m_pages = pages;
    } catch (const std::exception& e) {
        showHandlerError(e);
        return false;
    }
    // The totals come from the whole listing, so they are complete though just the first pages of
    // lines may have been read.
    txtV1->setText(listing->totals.receivable);
    txtV2->setText(listing->totals.received);
    txtV3->setText(listing->totals.balance);
    txtV4->setText(listing->totals.fine);
    // The dates, search and switch are captured as copies: a later refill repeats this question
    // even if the fields have been changed since without pressing OK. Its result is not used.
    m_frame->listFilled(caseBooksReach(), DlVoucherID,
                        [this, from, to, search, keepZeroBalance] { fill(from, to, search, keepZeroBalance); });
    return true;
}

QVector<DuesListRow> frmDueList::listedRows(bool tickedOnly) {
    // Nothing has been listed yet, so there is no source to read from.
    if (!m_pages)
        return {};
    // For all lines the remaining pages have to be read first, as records() holds just those read
    // so far. Ticked lines skip this: with 300 listed, 100 read and ticks on rows 2 and 7, two
    // records are returned and no further page is asked for.
    if (!tickedOnly)
        lv1Rows->fetchAll();
    const QVector<DuesListRow>& read = m_pages->records();
    if (!tickedOnly)
        return read;
    QVector<DuesListRow> out;
    // value() gives a default record for an index past the end, where at() would be out of bounds.
    for (int i : lv1Rows->tickedRows())
        out << read.value(i);
    return out;
}

void frmDueList::lv1_DblClick() {
    if (lv1Rows->rowCount() == 0)
        return;
    const QModelIndex current = lv1->currentIndex();
    // In Qt the current row and the selected row are separate: a row can stay current after its
    // selection is taken away, and then no voucher is opened.
    if (!current.isValid() || !lv1->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    const QString key = lv1Rows->cellText(current.row(), DlVoucherID);
    // The list keeps its lines behind the reopened voucher.
    LoadVoucherForUpdate(key);
}

bool frmDueList::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == lblClose) {
            fraSMS->hide();
            // The press is used up here and doesn't reach the label; the Show case below lets its
            // event go on.
            return true;
        }
        break;
    case QEvent::Show:
        if (watched == fraSMS)
            placeSmsPanel();
        break;
    default:
        break;
    }
    return CaseReportWindow::eventFilter(watched, event);
}

void frmDueList::placeSmsPanel() {
    // The panel opens over the list, below the buttons, whole.
    fraSMS->adjustSize();
    // Right-aligned with a margin of 8: a window 1100 wide and a panel of 500 give x = 592. At a
    // width of 505 that would be -3, so it becomes 0. In a window narrower than the panel the
    // inner max keeps the upper limit at 0, since std::clamp needs it not to be below the lower
    // one. adjustSize comes first because the panel's width enters the sum.
    QPoint at(width() - fraSMS->width() - 8, Frame5->geometry().bottom() + 4);
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - fraSMS->width())));
    fraSMS->move(at);
    // Siblings overlap in stacking order, so the panel is lifted above the list.
    fraSMS->raise();
}

frmDueList* ShowDueList() { return showFittedWindow<frmDueList>(QStringLiteral("frmDueList")); }

}  // namespace hv
