/*
 * Lists instalments receivable and received for a period, with four totals beneath, and holds a
 * floating panel for messages to the selected parties. OK runs Lv1Load, which asks loadDuesList
 * for the rows, fills lv1 and writes the totals from the same rows. A double click or Enter on a
 * row reopens its voucher through lv1_DblClick, and listedRows turns the list's cells back into
 * rows. eventFilter carries the panel's placing and its closing by the X, as well as the Enter key
 * of the list. wire has to follow buildUi, because it connects the widgets made there.
 */
#include "lending/frmDueList.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "lending/CaseBookList.h"
#include "lending/DuesList.h"
#include "platform/Format.h"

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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// The list's columns: header, width in twips (0 hides the column), alignment.
const QVector<CaseBookListColumn> kDlColumns = {
    {"", 250, Qt::AlignLeft},
    {"Case Date", 1200, Qt::AlignLeft},
    {"Party Name", 3300, Qt::AlignLeft},
    {"Mobile", 1700, Qt::AlignLeft},
    {"Phone", 0, Qt::AlignLeft},
    {"Area", 0, Qt::AlignLeft},
    {"Inst. No.", 1200, Qt::AlignHCenter},
    {"Inst. Receivable", 1700, Qt::AlignRight},
    {"Inst. Received", 1700, Qt::AlignRight},
    {"Balance Amt", 1700, Qt::AlignRight},
    {"Days", 1000, Qt::AlignHCenter},
    {"Fine", 1000, Qt::AlignRight},
    {"GurName", 0, Qt::AlignLeft},
    {"GurMobile", 0, Qt::AlignLeft},
};

}  // namespace

frmDueList::frmDueList(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DUES LIST"));
    buildUi();
    wire();

    // Opening steps: the list stays empty until OK.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    PaintListViewStripes(lv1, kWhite, kRestColor);
    // The signals are connected by now, so a picker date changed by these two calls also reaches
    // its text box through dateChanged.
    datepickaa();
    maxdaterecord();
}

void frmDueList::buildUi() {
    // ---- top bar ----
    Frame5 = named(new QFrame(this), "Frame5");
    Frame5->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("DUES LIST"), Frame5), "lblHeader");
    setHeaderFont(lblHeader);
    // makePeriodBoxes returns the six widgets together and std::tie spreads them over the members
    // by position: label, box and picker for From, then the same for To. Swapping two of one type
    // would still compile and mix up the period.
    std::tie(lblFrom, txtFromDate, dtpFromDate, lblTo, txtToDate, dtpToDate) =
        makePeriodBoxes(Frame5, QStringLiteral("From"), "lblFrom", QStringLiteral("To"), "lblTo");
    // The width is measured in the box's own font, from a sample date with one digit to spare,
    // plus 12 pixels for the frame and margins.
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    for (DateBox* picker : {dtpFromDate, dtpToDate})
        picker->setCalendarPopup(true);
    chkZeroBalance = named(new QCheckBox(QStringLiteral("Zero Balance"), Frame5), "chkZeroBalance");
    cboSearch = named(new QComboBox(Frame5), "cboSearch");
    cboSearch->addItems(duesListSearchChoices());
    txtSearch = named(new QLineEdit(Frame5), "txtSearch");
    txtSearch->setMinimumWidth(pxFromTwips(2000));
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame5), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame5), "cmdPrint");
    cmdExcel = named(new QPushButton(QStringLiteral("&Excel"), Frame5), "cmdExcel");
    cmdSMS = named(new QPushButton(QStringLiteral("&SMS"), Frame5), "cmdSMS");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame5), "cmdClose");
    picGrdClr = named(new QWidget(Frame5), "picGrdClr");
    picGrdClr->hide();

    // The title with the buttons above; the period, the search pair and the switch below.
    auto* bar = new QVBoxLayout(Frame5);
    bar->setContentsMargins(6, 4, 6, 4);
    auto* top = new QHBoxLayout;
    bar->addLayout(top);
    top->addWidget(lblHeader);
    top->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdExcel, cmdSMS, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        top->addWidget(b);
    }
    auto* dates = new QHBoxLayout;
    bar->addLayout(dates);
    dates->addWidget(lblFrom);
    dates->addWidget(txtFromDate);
    dates->addWidget(dtpFromDate);
    dates->addSpacing(8);
    dates->addWidget(lblTo);
    dates->addWidget(txtToDate);
    dates->addWidget(dtpToDate);
    dates->addSpacing(16);
    dates->addWidget(cboSearch);
    dates->addWidget(txtSearch);
    dates->addSpacing(8);
    dates->addWidget(chkZeroBalance);
    dates->addStretch();

    // ---- the list ----
    lv1 = named(new QTreeWidget(this), "lv1");
    setUpCaseBookList(lv1, kDlColumns);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();

    // ---- totals ----
    Frame3 = named(new QFrame(this), "Frame3");
    Frame3->setFrameShape(QFrame::StyledPanel);
    txtV1 = named(new QLineEdit(Frame3), "txtV1");
    txtV2 = named(new QLineEdit(Frame3), "txtV2");
    txtV3 = named(new QLineEdit(Frame3), "txtV3");
    txtV4 = named(new QLineEdit(Frame3), "txtV4");
    auto* totals = new QGridLayout(Frame3);
    const int col = layTotalBoxes(totals, Frame3,
        {{"Installment Receivable", txtV1}, {"Installment Received", txtV2}, {"Balance Amt", txtV3}, {"Fine Amt", txtV4}},
        2200);
    totals->setColumnStretch(col, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame5);
    root->addWidget(lv1, 1);
    root->addWidget(ProgressBar1);
    root->addWidget(Frame3);

    // The message panel is not added to the layout above, so it floats over the list and takes no
    // room from it; placeSmsPanel puts it in place.
    buildSmsPanel();

    const QList<QWidget*> order = {txtFromDate, txtToDate, cboSearch, txtSearch, chkZeroBalance, cmdOK,
                                   cmdPrint,    cmdExcel,  cmdSMS,    cmdClose,  lv1};
    // Each call links a widget to the one before it, so the loop starts at 1: 11 widgets make 10
    // links. The pickers and the message panel's widgets are not in this chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmDueList::buildSmsPanel() {
    fraSMS = named(new QFrame(this), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    fraSMS->setAutoFillBackground(true);
    lblSMSTitle = named(new QLabel(QString(8, QLatin1Char(' ')) + QStringLiteral("SEND SMS TO SELECTED PARTIES") +
                                         QString(8, QLatin1Char(' ')),
                                     fraSMS),
                          "lblSMSTitle");
    lblClose = named(new QLabel(QStringLiteral("X"), fraSMS), "lblClose");
    for (QLabel* l : {lblSMSTitle, lblClose}) {
        // A plain label paints its Window colour only when it fills its own background, so without
        // this the white text would have no blue behind it.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(39, 135, 182));
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // A QLabel has no click signal; the hand cursor marks this one as a button, and eventFilter
    // does the closing.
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
    caption->setSpacing(0);
    caption->addWidget(lblSMSTitle, 1);
    caption->addWidget(lblClose);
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
    fraSMS->hide();
}

void frmDueList::wire() {
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    for (QWidget* w : std::initializer_list<QWidget*>{txtFromDate, txtToDate, lv1, lblClose, fraSMS})
        w->installEventFilter(this);
    // A date picked in a calendar shows in its box.
    connect(dtpFromDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtFromDate->setText(formatDate(d)); });
    // The signal also fires when code sets a new date, not only on a pick. It stays silent when
    // the date is unchanged, and the box then keeps its text.
    connect(dtpToDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtToDate->setText(formatDate(d)); });

    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv1Load(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdWhatsapp, &QPushButton::clicked, this, [this] { cmdWhatsapp_Click(); });
    // The SMS button works as a switch. Showing the panel raises the Show event that places it,
    // and txtMessage can take the focus only once the panel is visible.
    connect(cmdSMS, &QPushButton::clicked, this, [this] {
        if (fraSMS->isVisible()) {
            fraSMS->hide();
        } else {
            fraSMS->show();
            txtMessage->setFocus();
        }
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, [this] { runShowingErrors([this] { lv1_DblClick(); }); });
    // Esc closes the list at once, but not while the message panel is shown.
    WindowKeys::install(this, [this] {
        if (!fraSMS->isVisible())
            close();
    });
}

void frmDueList::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}); }

void frmDueList::maxdaterecord() {
    hv::maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}});
}

// A failed load is reported here and ends the method, so the old rows and totals stay together.
// Exceptions not derived from std::exception pass on to the caller's runShowingErrors.
void frmDueList::Lv1Load() {
    QVector<DuesListRow> rows;
    try {
        rows = loadDuesList(dtpFromDate->date(), dtpToDate->date(), {cboSearch->currentText(), txtSearch->text()},
                            chkZeroBalance->isChecked());
    } catch (const std::exception& e) {
        showHandlerError(e);
        return;
    }
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const DuesListRow& r : rows)
        cells << QStringList(r.cells.begin(), r.cells.end());
    fillCaseBookList(lv1, kDlColumns, cells, ProgressBar1);
    // The totals are worked out from the loaded rows, not from the list, so they cover the full
    // load whatever is ticked.
    const DuesListTotals t = duesListTotals(rows);
    txtV1->setText(t.receivable);
    txtV2->setText(t.received);
    txtV3->setText(t.balance);
    txtV4->setText(t.fine);
}

// Rebuilds rows from the list's cells in display order. With tickedOnly a row is kept only if its
// column 0 is ticked: of 5 rows with 2 ticked, true returns 2 and false returns 5.
QVector<DuesListRow> frmDueList::listedRows(bool tickedOnly) const {
    QVector<DuesListRow> out;
    const int n = lv1->topLevelItemCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = lv1->topLevelItem(i);
        if (tickedOnly && it->checkState(0) != Qt::Checked)
            continue;
        DuesListRow r;
        for (int c = 0; c < DlColumnCount; ++c)
            r.cells[size_t(c)] = it->text(c);
        out << r;
    }
    return out;
}

// Does nothing on an empty list or without a selected row. The current item alone is not enough:
// Qt can keep a current item that is no longer selected, and its voucher would then open without a
// visible choice.
void frmDueList::lv1_DblClick() {
    if (lv1->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* it = lv1->currentItem();
    if (!it || !it->isSelected())
        return;
    // The list keeps its lines behind the reopened voucher.
    LoadVoucherForUpdate(it->text(DlVoucherID));
}

bool frmDueList::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txtFromDate || watched == txtToDate)
            SelectAllText(static_cast<QWidget*>(watched));
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the number pad. The key press is consumed so
        // that the list does not act on it as well.
        if (watched == lv1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            runShowingErrors([this] { lv1_DblClick(); });
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // A press on the X only hides the panel, so the text typed in txtMessage is still there
        // when it is shown again.
        if (watched == lblClose) {
            fraSMS->hide();
            return true;
        }
        break;
    case QEvent::Show:
        // Placing the panel on each Show, not once in buildUi, fits it to the window's size at
        // that time.
        if (watched == fraSMS)
            placeSmsPanel();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmDueList::placeSmsPanel() {
    // The panel opens over the list, below the buttons, whole.
    fraSMS->adjustSize();
    // Aims for the right-hand side, 8 pixels in, just under the top bar. In a window 1000 wide a
    // panel of 400 lands at x = 1000 - 400 - 8 = 592. The panel's width is read after adjustSize,
    // so it is the final one.
    QPoint at(width() - fraSMS->width() - 8, Frame5->geometry().bottom() + 4);
    // Keeps the panel's left edge inside the window. In a window of 380 a panel of 400 starts at
    // -28 and is moved to 0. The inner max matters: the upper bound would be -20, and std::clamp
    // is undefined when the upper bound is below the lower.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - fraSMS->width())));
    fraSMS->move(at);
    fraSMS->raise();
}

frmDueList* ShowDueList() {
    auto* w = showWindow<frmDueList>(QStringLiteral("frmDueList"));
    // The null check lets the window open without a host; only the fitting is left out.
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
