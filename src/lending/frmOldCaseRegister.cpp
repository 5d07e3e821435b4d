/*
 * Shows the old cases of a period in a list that reads its rows as it is scrolled, with totals,
 * search, print and export around it. The constructor builds the widgets, connects them and sets
 * the choices and dates before the first Lv1Load, because that load reads them. Each load hands
 * the row source to the list model and keeps a plain pointer to it in m_pages, while the totals go
 * to m_totals for TotAmt. Print and export first make the model fetch the rows not yet read. The
 * search and SMS frames float over the list, and eventFilter places and closes them.
 */
#include "lending/frmOldCaseRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBookList.h"
#include "reports/PeriodListFrame.h"
#include "lending/OldCaseBook.h"
#include "lending/frmOldCase.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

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
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// A caption bar in the book's blue with white bold text.
void ocrCaptionBar(QLabel* label) {
    // Without the fill a label leaves its background to its parent, and the Window colour set
    // below would not show.
    label->setAutoFillBackground(true);
    QPalette cp = label->palette();
    cp.setColor(QPalette::Window, QColor(39, 135, 182));
    cp.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(cp);
    QFont cf = label->font();
    cf.setBold(true);
    label->setFont(cf);
}

}  // namespace

// The order matters: buildUi creates the widgets that wire connects, and the two search choices
// and the period must be set before Lv1Load reads them for the query.
frmOldCaseRegister::frmOldCaseRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("OLD CASE BOOK"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    // Both combos hold the same choices, so the second starts on the next one and the two pairs
    // begin on different fields.
    cboSearch1->setCurrentIndex(1);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
    Lv1Load();
    cmdOK->setFocus();
}

// Creation order counts here. PeriodListFrame fills the member pointers handed to it by address,
// so Frame5, Frame3, Lv1 and the buttons exist only after it is constructed. The code below uses
// them as parents and in the tab order.
void frmOldCaseRegister::buildUi() {
    PeriodListShape shape;
    shape.frameName = "Frame5";
    shape.header = QStringLiteral("OLD CASE BOOK");
    shape.fromCaption = QStringLiteral("From Date");
    shape.fromCaptionName = "Label16";
    shape.toCaption = QStringLiteral("To Date");
    shape.toCaptionName = "Label17";
    shape.dateBoxTwips = 1500;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"E&xport", "cmdSendtoExcel", false, &cmdSendtoExcel},
                     {"&Search", "cmdSearch", false, &cmdSearch},
                     {"&Close", "cmdClose", true, &cmdClose}, {"&New", "cmdNew", false, &cmdNew},
                     {"S&MS", "cmdSMS", false, &cmdSMS}};
    // The header alone; the period, the switch and the buttons below it.
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.listName = "Lv1";
    shape.columns = oldCaseBookColumns();
    shape.totalsName = "Frame3";
    shape.totals = {{"No. of Cases", "txtV8", &txtV8}, {"Finance Amt", "txtV9", &txtV9},
                    {"Interest Amt", "txtV10", &txtV10}};
    shape.totalMaxTwips = 2000;
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame5, .header = &lblHeader, .fromCaption = &Label16,
                                                  .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                  .toCaption = &Label17, .toBox = &txtToDate, .toPicker = &dtpToDate,
                                                  .list = &Lv1, .model = &Lv1Rows, .totalsFrame = &Frame3});

    // Its own: the tick switch after the period, the bar beside the totals.
    chkSelect = named(new QCheckBox(QStringLiteral("Select"), Frame5), "chkSelect");
    m_frame->insertIntoPeriodRow(chkSelect, 0);
    Picture1 = named(new QWidget(Frame5), "Picture1");
    Picture1->hide();
    ProgressBar1 = named(new QProgressBar(Frame3), "ProgressBar1");
    ProgressBar1->hide();
    // The column follows the number of totals: with three of them the bar goes to column 3, and a
    // fourth total would move it to column 4 without a change here.
    m_frame->totalsGrid->addWidget(ProgressBar1, 1, int(shape.totals.size()));

    // ---- search frame (over the list) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    // The frame lies over the list outside any layout, so it needs its own filled background or
    // the list would show through.
    fraSearch->setAutoFillBackground(true);
    // This caption is also the way to close the frame: eventFilter hides fraSearch when it is
    // pressed.
    lblClose1 = named(new QLabel(caseBookSearchCaption(), fraSearch), "lblClose1");
    ocrCaptionBar(lblClose1);
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) {
        c->addItems(oldCaseBookSearchChoices());
        c->setMinimumWidth(pxFromTwips(1800));
    }
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    for (QLineEdit* e : {txtSearch, txtSearch1})
        e->setMinimumWidth(pxFromTwips(3000));
    cmdSearch1 = named(new QPushButton(QStringLiteral("&Search"), fraSearch), "cmdSearch1");
    auto* sg = new QGridLayout(fraSearch);
    sg->addWidget(lblClose1, 0, 0, 1, 2);
    sg->addWidget(cboSearch, 1, 0);
    sg->addWidget(txtSearch, 1, 1);
    sg->addWidget(cboSearch1, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(cmdSearch1, 3, 1, Qt::AlignRight);
    // Hidden explicitly, since a child left alone would appear together with the window.
    fraSearch->hide();

    // ---- SMS frame (over the list) ----
    fraSMS = named(new QFrame(this), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    fraSMS->setAutoFillBackground(true);
    lblSmsTitle = named(new QLabel(QStringLiteral("SEND SMS TO SELECTED PARTIES"), fraSMS), "lblSmsTitle");
    ocrCaptionBar(lblSmsTitle);
    lblClose = named(new QLabel(QStringLiteral("X"), fraSMS), "lblClose");
    ocrCaptionBar(lblClose);
    lblClose->setAlignment(Qt::AlignCenter);
    lblClose->setMinimumWidth(pxFromTwips(300));
    auto* lblSelect = new QLabel(QStringLiteral("Select SMS Template to Send"), fraSMS);
    GridSMS = named(new QTableWidget(0, 1, fraSMS), "GridSMS");
    GridSMS->horizontalHeader()->setStretchLastSection(true);
    GridSMS->horizontalHeader()->hide();
    GridSMS->verticalHeader()->hide();
    GridSMS->setMinimumHeight(pxFromTwips(1500));
    auto* lblSend = new QLabel(QStringLiteral("Send this message to the selected parties"), fraSMS);
    txtMessage = named(new QPlainTextEdit(fraSMS), "txtMessage");
    txtMessage->setMinimumSize(pxFromTwips(5000), pxFromTwips(1200));
    lblLength = named(new QLabel(QStringLiteral("0"), fraSMS), "lblLength");
    lblSMS = named(new QLabel(QStringLiteral("0"), fraSMS), "lblSMS");
    lblDefine = named(new QLabel(QStringLiteral("Define a New SMS Template"), fraSMS), "lblDefine");
    lblStatus = named(
        new QLabel(QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options"), fraSMS),
        "lblStatus");
    lblStatus->setWordWrap(true);
    cmdSendSMS = named(new QPushButton(QStringLiteral("Send SMS"), fraSMS), "cmdSendSMS");
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    auto* mg = new QGridLayout(fraSMS);
    // The title bar: the title and its "X" as one strip.
    auto* titleBar = new QHBoxLayout;
    titleBar->setSpacing(0);
    // The stretch of 1 gives spare width to the title, so the "X" keeps its own width at the right
    // edge.
    titleBar->addWidget(lblSmsTitle, 1);
    titleBar->addWidget(lblClose);
    mg->addLayout(titleBar, 0, 0, 1, 4);
    mg->addWidget(lblSelect, 1, 0, 1, 4);
    mg->addWidget(GridSMS, 2, 0, 1, 4);
    mg->addWidget(lblDefine, 3, 0, 1, 4);
    mg->addWidget(lblSend, 4, 0, 1, 4);
    mg->addWidget(txtMessage, 5, 0, 1, 4);
    mg->addWidget(new QLabel(QStringLiteral("Total Characters"), fraSMS), 6, 0);
    mg->addWidget(lblLength, 6, 1);
    mg->addWidget(new QLabel(QStringLiteral("No. of SMS"), fraSMS), 6, 2);
    mg->addWidget(lblSMS, 6, 3);
    mg->addWidget(lblStatus, 7, 0, 1, 4);
    mg->addWidget(cmdSendSMS, 8, 3, Qt::AlignRight);
    fraSMS->hide();

    // Tab order: the From box, the To box, the buttons, then the list and the search frame.
    const QList<QWidget*> order = {txtFromDate, txtToDate, chkSelect, cmdOK,     cmdPrint,   cmdSendtoExcel,
                                   cmdSearch,   cmdClose,  cmdNew,    cmdSMS,    Lv1,        cboSearch,
                                   txtSearch,   cboSearch1, txtSearch1, cmdSearch1, txtMessage, cmdSendSMS};
    // Links neighbours in pairs, so it starts at 1: the 18 widgets make 17 links. A widget added
    // to the list must already have been created by this point.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmOldCaseRegister::wire() {
    // Labels have no clicked signal, so their presses are caught in eventFilter; the two frames
    // are watched for their Show event. The list type is spelled out because labels and frames are
    // mixed and no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lblClose1, lblClose, fraSearch, fraSMS})
        w->installEventFilter(this);

    // OK and the search frame's button run the same load, so text left in the search boxes still
    // narrows the list after that frame is closed.
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch1, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        fraSearch->show();
        txtSearch->setFocus();
    });
    // isHidden reads the frame's own hidden flag, so each click flips the frame between open and
    // closed.
    connect(cmdSMS, &QPushButton::clicked, this, [this] { fraSMS->setVisible(fraSMS->isHidden()); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSendtoExcel, &QPushButton::clicked, this, [this] { cmdSendtoExcel_Click(); });
    // clicked reports only the user's action; setting the switch from code would not tick or clear
    // the rows.
    connect(chkSelect, &QCheckBox::clicked, this, [this] { chkSelect_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lv1_DblClick(); });
    // Esc closes the book at once, an open frame included.
    WindowKeys::install(this);
}

void frmOldCaseRegister::datepickaa() { m_frame->datepickaa(); }

void frmOldCaseRegister::maxdaterecord() { m_frame->maxdaterecord(); }

// The query runs before anything shown is replaced. If it throws, the old rows, m_pages and
// m_totals stay together and still match each other.
void frmOldCaseRegister::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The totals and the first screen at once; the rest as the list scrolls.
    OldCaseBookPages pages;
    try {
        // Each pair passes the wording of the chosen entry, not its index, so the texts from
        // oldCaseBookSearchChoices must be ones the filter knows.
        pages = pageOldCaseBook(dtpFromDate->date(), dtpToDate->date(),
                                OldCaseBookFilter{{cboSearch->currentText(), txtSearch->text()},
                                                  {cboSearch1->currentText(), txtSearch1->text()}});
        // Taken before the move, which leaves pages.source empty. The list owns the source, so
        // this pointer is good only until the next one replaces it.
        m_pages = pages.source.get();
        Lv1Rows->setSource(std::move(pages.source));
    } catch (const std::exception& e) {
        ProgressBar1->hide();
        Msg::error(e);
        return;
    }
    // Only the source was moved out, so the totals in pages are still intact here.
    m_totals = pages.totals;
    m_frame->selectFirstRow();
    ProgressBar1->hide();
    TotAmt();
}

// Shows the sums that came with the query, not a sum over the rows read so far, so the figures are
// complete before the list has been scrolled.
void frmOldCaseRegister::TotAmt() {
    // The new case book's running totals; this book shows no finance plus interest.
    const CaseBookTotals& t = m_totals;
    txtV8->setText(t.cases);
    txtV9->setText(t.finance);
    txtV10->setText(t.interest);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
}

void frmOldCaseRegister::chkSelect_Click() { Lv1Rows->tickAll(chkSelect->isChecked()); }

void frmOldCaseRegister::cmdNew_Click() {
    try {
        // A blank case in "&Save": the ids of a case reopened before are not carried over.
        ShowOldCase();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // Reached only when the case window opened; after an error the book stays on screen.
    close();
}

void frmOldCaseRegister::Lv1_DblClick() {
    if (Lv1Rows->rowCount() == 0)
        return;
    // A negative row, meaning no current one, becomes 0, so the first case is opened; the check
    // above guarantees that this row exists.
    const QString key = Lv1Rows->cellText(std::max(0, currentTypedRow(Lv1)), OcbVoucherID);
    // The book stays open behind the case and is not reloaded.
    frmOldCase::OpenOldCaseForUpdate(key);
}

void frmOldCaseRegister::cmdPrint_Click() {
    try {
        // The print reads every listed case.
        Lv1Rows->fetchAll();
        // The rows are written before the preview opens, so a failed write ends in the error box
        // with no preview. With no source yet, an empty set is written.
        writeOldCaseBookPrinting(m_pages ? m_pages->records() : QVector<OldCaseBookRow>(), dtpFromDate->date(),
                                 dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kOldCaseBookTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

QString frmOldCaseRegister::cmdSendtoExcel_Click() {
    try {
        // Export works from the list itself, so rows not yet scrolled to must be fetched or they
        // would be missing from the workbook.
        Lv1Rows->fetchAll();
        return ExportListViewToExcel(Lv1, QStringLiteral("Old Case Book"));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return QString();
}

void frmOldCaseRegister::placeFrame(QFrame* frame) {
    // A frame opens over the list, below the buttons, whole.
    frame->adjustSize();
    // Right-aligned with a margin of 8: in a window 1000 wide, a frame of 400 starts at x = 592.
    QPoint at(width() - frame->width() - 8, Frame5->geometry().bottom() + 4);
    // A frame of 1100 in that window would start at -108 and is moved to 0. The inner max keeps
    // the upper bound from going below the lower one, which std::clamp does not allow.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - frame->width())));
    frame->move(at);
    // Raised because the list is a sibling widget and could otherwise cover the frame.
    frame->raise();
}

bool frmOldCaseRegister::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == lblClose1) {
            fraSearch->hide();
            // Returning true ends the press here, so the label just hidden does not handle it as
            // well.
            return true;
        }
        if (watched == lblClose) {
            fraSMS->hide();
            return true;
        }
        break;
    case QEvent::Show:
        // Placing on Show, not once in buildUi, uses the window's present width and the present
        // height of the top bar. The event then goes on to the base class, so showing proceeds as
        // usual.
        if (watched == fraSearch || watched == fraSMS)
            placeFrame(static_cast<QFrame*>(watched));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The list is loaded by the constructor, so a book that is already open is brought up without a
// new query; OK refreshes it.
frmOldCaseRegister* ShowOldCaseRegister() {
    auto* w = showWindow<frmOldCaseRegister>(QStringLiteral("frmOldCaseRegister"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
