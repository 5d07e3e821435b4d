/*
 * Supplies the parts of the case book window that are particular to old cases: buttons, columns,
 * totals, the reader behind the list, the print and a message frame laid over the list. A listing
 * begins in pagesAsked, which fixes the period and both search pairs in a function; running that
 * function gives the list its page source and leaves the totals in m_totals, from which TotAmt
 * fills the three boxes. The list owns the source and m_pages only points at it, so the print
 * works from the same records. The message frame stands apart from the listing and is opened by
 * its button and closed by that button or its "X".
 */
#include "casebooks/frmOldCaseRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "casebooks/CaseBookList.h"
#include "reports/PeriodListFrame.h"
#include "casebooks/OldCaseBook.h"
#include "cases/CaseOpeners.h"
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

// buildUi has to come first: the frame, its "X" and the buttons used below are null pointers until
// it has run.
frmOldCaseRegister::frmOldCaseRegister(QWidget* parent) : CaseBookWindow(parent) {
    setWindowTitle(QStringLiteral("OLD CASE BOOK"));
    buildUi();
    wireBook();
    fraSMS->installEventFilter(this);
    lblClose->installEventFilter(this);
    // isHidden() reads the frame's own flag, not whether it is on the screen, so each click turns
    // the frame over even while the window itself is not shown.
    connect(cmdSMS, &QPushButton::clicked, this, [this] { fraSMS->setVisible(fraSMS->isHidden()); });
    openBook();
    cmdOK->setFocus();
}

void frmOldCaseRegister::buildUi() {
    PeriodListShape shape = bookShape(QStringLiteral("OLD CASE BOOK"));
    // Each entry carries the address of the member that receives its button; nothing else here
    // sets cmdOK or cmdSMS, which the constructor uses afterwards.
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"E&xport", "cmdSendtoExcel", false, &cmdSendtoExcel},
                     {"&Search", "cmdSearch", false, &cmdSearch},
                     {"C&lose", "cmdClose", true, &cmdClose}, {"&New", "cmdNew", false, &cmdNew},
                     {"S&MS", "cmdSMS", false, &cmdSMS}};
    shape.columns = oldCaseBookColumns();
    shape.totals = {{"No. of Cases", "txtV8", &txtV8, CellKind::Integer}, {"Finance Amt", "txtV9", &txtV9},
                    {"Interest Amt", "txtV10", &txtV10}};
    buildBook(shape, oldCaseBookSearchChoices(), 3);
    // Has to run before the tab order is set, which names txtMessage and cmdSendSMS from this
    // frame.
    buildSmsFrame();

    // Tab order: the From box, the To box, the buttons, then the list and the search frame.
    const QList<QWidget*> order = {txtFromDate, txtToDate, chkSelect, cmdOK,     cmdPrint,   cmdSendtoExcel,
                                   cmdSearch,   cmdClose,  cmdNew,    cmdSMS,    Lv1,        cboSearch,
                                   txtSearch,   cboSearch1, txtSearch1, cmdSearch1, txtMessage, cmdSendSMS};
    // Links neighbours pair by pair, so it starts at 1: first the From box to the To box, last
    // txtMessage to cmdSendSMS.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

// Everything in the frame is a child of fraSMS and so shows and hides with it. The frame itself is
// put into no layout here; eventFilter places it each time it is shown.
void frmOldCaseRegister::buildSmsFrame() {
    // ---- SMS frame (over the list) ----
    fraSMS = named(new QFrame(this), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    // Without a filled background a child widget is see-through, and the list would show behind
    // the labels.
    fraSMS->setAutoFillBackground(true);
    lblSmsTitle = named(new QLabel(QStringLiteral("SEND SMS TO SELECTED PARTIES"), fraSMS), "lblSmsTitle");
    paintCaseBookCaptionBar(lblSmsTitle);
    // A QLabel has no clicked signal, so the press on the "X" is caught in eventFilter.
    lblClose = named(new QLabel(QStringLiteral("X"), fraSMS), "lblClose");
    paintCaseBookCaptionBar(lblClose);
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
    // A child left unhidden would appear together with the window; hidden here, the first click on
    // cmdSMS opens it.
    fraSMS->hide();
}

void frmOldCaseRegister::maxdaterecord() { m_frame->maxdaterecord(); }

// The dates and search texts are copied when the function is made, not read when it runs. A
// listing asked for April therefore reads April again on a later run, even if the boxes have been
// changed since.
std::function<void()> frmOldCaseRegister::pagesAsked() {
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    const OldCaseBookFilter filter{{cboSearch->currentText(), txtSearch->text()},
                                   {cboSearch1->currentText(), txtSearch1->text()}};
    return [this, from, to, filter] {
        OldCaseBookPages pages = pageOldCaseBook(from, to, filter);
        // The plain pointer is taken before the move, which empties pages.source. If
        // pageOldCaseBook throws, this point is not reached, and the list, m_pages and the totals
        // stay as they were.
        m_pages = pages.source.get();
        Lv1Rows->setSource(std::move(pages.source));
        m_totals = pages.totals;
    };
}

void frmOldCaseRegister::TotAmt() {
    // The new case book's running totals; this book shows no finance plus interest.
    const CaseBookTotals& t = m_totals;
    // The texts arrive ready with the pages; no listed rows are added up here, so the boxes do not
    // depend on how far the list has been read.
    txtV8->setText(t.cases);
    txtV9->setText(t.finance);
    txtV10->setText(t.interest);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
}

// A blank case in "&Save": the ids of a case reopened before are not carried over.
void frmOldCaseRegister::openBlankCase() { ShowOldCase(); }

void frmOldCaseRegister::reopenCase(const QString& key) { ReopenOldCaseForUpdate(key); }

int frmOldCaseRegister::keyColumn() const { return OcbVoucherID; }

const char* frmOldCaseRegister::writePrinting() {
    // m_pages is null until a first listing has run; the print then gets an empty set of rows.
    writeOldCaseBookPrinting(m_pages ? m_pages->records() : QVector<OldCaseBookRow>(), dtpFromDate->date(),
                             dtpToDate->date());
    return kOldCaseBookTemplate;
}

QString frmOldCaseRegister::exportTitle() const { return QStringLiteral("Old Case Book"); }

QString frmOldCaseRegister::listedKind() const { return QStringLiteral("Old Case"); }

// The constructor installs this filter on the frame and on its "X". The press on the "X" is used
// up here, while the Show event is passed on to the base class after the frame has been placed.
bool frmOldCaseRegister::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == lblClose) {
        fraSMS->hide();
        return true;
    }
    // The SMS frame opens over the list, below the buttons, whole.
    if (event->type() == QEvent::Show && watched == fraSMS)
        placeSearchPanel(this, fraSMS, Frame5);
    return CaseBookWindow::eventFilter(watched, event);
}

frmOldCaseRegister* ShowOldCaseRegister() {
    return showFittedWindow<frmOldCaseRegister>(QStringLiteral("frmOldCaseRegister"));
}

}  // namespace hv
