/*
 * Shows the loan cases of a period in a paged list with totals, and leads from there to print,
 * export, a blank case or a stored one. The constructor builds the widgets, connects them, sets
 * the dates and runs the first load, in that order, since each step uses what the one before left.
 * Lv1Load is the centre: it turns the pickers and search boxes into a query, gives the row source
 * to the list model and keeps the totals for TotAmt. The list is filled as it scrolls, so print
 * and export fetch the remaining rows before they read it.
 */
#include "lending/frmCaseRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBook.h"
#include "lending/CaseBookList.h"
#include "reports/PeriodListFrame.h"
#include "lending/frmCase.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <climits>

namespace hv {

frmCaseRegister::frmCaseRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("NEW CASE BOOK"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    // The two search pairs start on different choices, the first and the second of the same list.
    // This comes before Lv1Load, which reads the current text of both combos.
    cboSearch->setCurrentIndex(0);
    cboSearch1->setCurrentIndex(1);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    // The limits go on before the dates, so that today's date is tested against them; Lv1Load then
    // queries with whatever dates the pickers hold.
    datepickaa();
    maxdaterecord();
    Lv1Load();
    // The book opens in its first period box: a date typed and Enter at once go to the period,
    // never to New.
    txtFromDate->setFocus();
}

void frmCaseRegister::buildUi() {
    // The shape describes the common part of the window. It carries the addresses of the button
    // and total members, which are null until the frame built from it fills them in.
    PeriodListShape shape;
    shape.frameName = "Frame5";
    shape.header = QStringLiteral("NEW CASE BOOK");
    shape.fromCaption = QStringLiteral("From Date");
    shape.fromCaptionName = "Label16";
    shape.toCaption = QStringLiteral("To Date");
    shape.toCaptionName = "Label17";
    shape.dateBoxTwips = 1500;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&New", "cmdNew", false, &cmdNew},
                     {"&Print", "cmdPrint", false, &cmdPrint}, {"E&xport", "cmdSendtoExcel", false, &cmdSendtoExcel},
                     {"&Search", "cmdSearch", false, &cmdSearch}, {"&Close", "cmdClose", true, &cmdClose}};
    // The header alone; the period, the switch and the buttons below it.
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.listName = "Lv1";
    shape.columns = caseBookColumns();
    shape.totalsName = "Frame3";
    shape.totals = {{"No. of Cases", "txtV7", &txtV7}, {"Finance Amt", "txtV8", &txtV8},
                    {"Interest Amt", "txtV9", &txtV9}, {"Fin + Int. Amt", "txtV10", &txtV10}};
    shape.totalMaxTwips = 2000;
    // From here on Frame5, Frame3, the list and the buttons exist. The widgets added below take
    // them as parents, so none of that can move above this call.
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
    // The column follows from the number of totals: four totals give column 4, counted from 0. A
    // total added to the shape moves the bar along with it.
    m_frame->totalsGrid->addWidget(ProgressBar1, 1, int(shape.totals.size()));

    // ---- search frame (over the list) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    lblClose1 = named(new QLabel(caseBookSearchCaption(), fraSearch), "lblClose1");
    lblClose1->setAutoFillBackground(true);
    QPalette cp = lblClose1->palette();
    cp.setColor(QPalette::Window, QColor(39, 135, 182));
    cp.setColor(QPalette::WindowText, Qt::white);
    lblClose1->setPalette(cp);
    QFont cf = lblClose1->font();
    cf.setBold(true);
    lblClose1->setFont(cf);
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) {
        c->addItems(caseBookSearchChoices());
        c->setMinimumWidth(pxFromTwips(1800));
    }
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    Label5 = named(new QLabel(QStringLiteral("Case Amount Range"), fraSearch), "Label5");
    txtSearch3 = named(new QLineEdit(fraSearch), "txtSearch3");
    for (QLineEdit* e : {txtSearch, txtSearch1, txtSearch3})
        e->setMinimumWidth(pxFromTwips(3000));
    cmdSearch1 = named(new QPushButton(QStringLiteral("&Search"), fraSearch), "cmdSearch1");
    auto* sg = new QGridLayout(fraSearch);
    sg->addWidget(lblClose1, 0, 0, 1, 2);
    sg->addWidget(cboSearch, 1, 0);
    sg->addWidget(txtSearch, 1, 1);
    sg->addWidget(cboSearch1, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(Label5, 3, 0);
    sg->addWidget(txtSearch3, 3, 1);
    sg->addWidget(cmdSearch1, 4, 1, Qt::AlignRight);
    fraSearch->hide();

    // Tab order: New, OK, Print, Export, Search, Close, the From box, the To box; then the list
    // and the search frame.
    const QList<QWidget*> order = {cmdNew,  cmdOK, cmdPrint, cmdSendtoExcel, cmdSearch, cmdClose, txtFromDate,
                                   txtToDate, chkSelect, Lv1, cboSearch, txtSearch, cboSearch1, txtSearch1,
                                   txtSearch3, cmdSearch1};
    // Qt chains the tab order in pairs, so each widget is linked to the one before it: 16 widgets
    // make 15 calls. A widget added to the list needs no other change here.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCaseRegister::wire() {
    // A QLabel has no clicked signal, so a press on the caption is caught by the filter; the frame
    // is watched for its Show event.
    for (QWidget* w : std::initializer_list<QWidget*>{lblClose1, fraSearch})
        w->installEventFilter(this);

    // OK and the search frame's button run the same load. The search boxes are read even while
    // their frame is hidden, so a filter typed there still narrows the list on OK until its text
    // is cleared.
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch1, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        fraSearch->show();
        txtSearch->setFocus();
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSendtoExcel, &QPushButton::clicked, this, [this] { cmdSendtoExcel_Click(); });
    // The clicked signal comes from the user's click and not from setChecked, so setting the box
    // in code leaves the rows' ticks alone.
    connect(chkSelect, &QCheckBox::clicked, this, [this] { chkSelect_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lv1_DblClick(); });
    // Esc closes the book at once, the search frame included.
    WindowKeys::install(this);
}

void frmCaseRegister::datepickaa() { m_frame->datepickaa(); }

void frmCaseRegister::maxdaterecord() {
    // The book always opens on today (a date outside the pickers' limits is refused and the
    // picker keeps its own).
    for (DateBox* picker : {dtpFromDate, dtpToDate})
        picker->setDate(QDate::currentDate());
    // The text is taken from the picker and not from today's date: if the picker refused today,
    // box and picker still show the same date.
    txtFromDate->setText(formatDate(dtpFromDate->date()));
    txtToDate->setText(formatDate(dtpToDate->date()));
}

void frmCaseRegister::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The range is read before the query, so a text that cannot be read ends here with the old
    // rows and totals in place.
    const std::optional<AmountRange> range = parseAmountRange(txtSearch3->text());
    if (!range) {
        Msg::box(QString::fromLatin1(kCaseBookRangeMessage), MsgButtons::Ok, MsgIcon::Information,
                 QString::fromLatin1(kCaseBookRangeTitle));
        txtSearch3->setFocus();
        return;
    }
    // The totals and the first screen at once; the rest as the list scrolls.
    CaseBookPages pages;
    try {
        pages = pageCaseBook(dtpFromDate->date(), dtpToDate->date(),
                             CaseBookFilter{{cboSearch->currentText(), txtSearch->text()},
                                            {cboSearch1->currentText(), txtSearch1->text()},
                                            *range});
        // The plain pointer is taken before the move, which leaves pages.source empty. It is valid
        // only while the model holds this source, so the two must be replaced together.
        m_pages = pages.source.get();
        Lv1Rows->setSource(std::move(pages.source));
    } catch (const std::exception& e) {
        ProgressBar1->hide();
        Msg::error(e);
        return;
    }
    // Only the source was moved out of pages, so its totals can still be read. They are stored
    // after the query has succeeded; a failed one leaves the earlier totals beside the earlier
    // list.
    m_totals = pages.totals;
    m_frame->selectFirstRow();
    ProgressBar1->hide();
    TotAmt();
}

// Nothing is summed here: the texts come ready from the load and cover the cases not yet scrolled
// into the list as well.
void frmCaseRegister::TotAmt() {
    const CaseBookTotals& t = m_totals;
    txtV7->setText(t.cases);
    txtV8->setText(t.finance);
    txtV9->setText(t.interest);
    txtV10->setText(t.financePlusInterest);
}

void frmCaseRegister::chkSelect_Click() { Lv1Rows->tickAll(chkSelect->isChecked()); }

// The book closes only once the case window has opened. After an error it stays, so the user is
// not left without either window.
void frmCaseRegister::cmdNew_Click() {
    try {
        ShowNewCase();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    close();
}

void frmCaseRegister::Lv1_DblClick() {
    if (Lv1Rows->rowCount() == 0)
        return;
    // With no current row the index is negative and max turns it into 0, so the first case is
    // opened: -1 gives row 0. The check for an empty list above makes sure that row 0 exists.
    const QString key = Lv1Rows->cellText(std::max(0, currentTypedRow(Lv1)), CbVoucherID);
    // The book stays open behind the case and is not reloaded.
    frmCase::OpenNewCaseForUpdate(key);
}

void frmCaseRegister::cmdPrint_Click() {
    try {
        // The print reads every listed case.
        Lv1Rows->fetchAll();
        // m_pages is null until a load has succeeded; the print then gets an empty set of rows.
        // The rows are written before the preview opens, since the report is shown from them.
        writeCaseBookPrinting(m_pages ? m_pages->records() : QVector<CaseBookRow>(), dtpFromDate->date(),
                              dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseBookTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// An error is shown to the user and the empty path returned, so a caller can tell failure from the
// result without catching anything.
QString frmCaseRegister::cmdSendtoExcel_Click() {
    try {
        Lv1Rows->fetchAll();
        return ExportListViewToExcel(Lv1, QStringLiteral("Case Book"));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return QString();
}

bool frmCaseRegister::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == lblClose1) {
            fraSearch->hide();
            // True ends the press here. The Show case breaks out instead, so that the frame still
            // receives its own event after it has been placed.
            return true;
        }
        break;
    case QEvent::Show:
        if (watched == fraSearch) {
            // The frame opens over the list, below the buttons, whole.
            placeSearchPanel(this, fraSearch, Frame5);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The window is fitted to the work area only when a host exists; without one it keeps the size set
// in buildUi.
frmCaseRegister* ShowCaseRegister() {
    auto* w = showWindow<frmCaseRegister>(QStringLiteral("frmCaseRegister"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
