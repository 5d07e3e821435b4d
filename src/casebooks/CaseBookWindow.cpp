/*
 * Runs the window of a case book: the period, the list with its totals, the search frame, printing
 * and export. The calls build on each other: bookShape gives the layout, buildBook creates the
 * widgets from it, wireBook connects them and openBook shows the first list. Loading goes from
 * Lv1Load, which asks pagesAsked for a read function, to fill, which runs it and keeps it for
 * later refreshes. What differs between books comes in through calls such as listedKind, keyColumn
 * and writePrinting.
 */
#include "casebooks/CaseBookWindow.h"

#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "casebooks/CaseBookList.h"
#include "entries/VoucherRights.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

namespace hv {

// Creates no widgets; buildBook must run before any other method that touches them.
CaseBookWindow::CaseBookWindow(QWidget* parent) : QWidget(parent) {}

// Leaves the totals unset. They have to be in the shape before buildBook, which counts them to
// place the progress bar.
PeriodListShape CaseBookWindow::bookShape(const QString& header) {
    PeriodListShape shape;
    shape.frameName = "Frame5";
    shape.header = header;
    shape.fromCaption = QStringLiteral("From Date");
    shape.fromCaptionName = "Label16";
    shape.toCaption = QStringLiteral("To Date");
    shape.toCaptionName = "Label17";
    shape.dateBoxTwips = 1500;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    // The header alone; the period, the switch and the buttons below it.
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.listName = "Lv1";
    shape.totalsName = "Frame3";
    shape.totalMaxTwips = 2000;
    return shape;
}

// Returns the search frame's grid so that the caller can add to it. Rows 0 to 2 are taken by the
// caption and the two pairs, so searchButtonRow should be 3 or more, with rows between left for
// the caller's own fields.
QGridLayout* CaseBookWindow::buildBook(PeriodListShape& shape, const QStringList& searchChoices,
                                       int searchButtonRow) {
    // Fills the member pointers through the addresses given here. It must come first, because
    // Frame5 and Frame3 are used as parents right after.
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame5, .header = &lblHeader, .fromCaption = &Label16,
                                                  .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                  .toCaption = &Label17, .toBox = &txtToDate, .toPicker = &dtpToDate,
                                                  .list = &Lv1, .model = &Lv1Rows, .totalsFrame = &Frame3});

    // The tick switch after the period, the bar beside the totals.
    chkSelect = named(new QCheckBox(QStringLiteral("Select"), Frame5), "chkSelect");
    m_frame->insertIntoPeriodRow(chkSelect, 0);
    Picture1 = named(new QWidget(Frame5), "Picture1");
    Picture1->hide();
    ProgressBar1 = named(new QProgressBar(Frame3), "ProgressBar1");
    ProgressBar1->hide();
    // Columns count from 0, so with four totals in columns 0 to 3 the bar goes into column 4.
    m_frame->totalsGrid->addWidget(ProgressBar1, 1, int(shape.totals.size()));

    // ---- search frame (over the list) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    lblClose1 = named(new QLabel(caseBookSearchCaption(), fraSearch), "lblClose1");
    paintCaseBookCaptionBar(lblClose1);
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) {
        c->addItems(searchChoices);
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
    sg->addWidget(cmdSearch1, searchButtonRow, 1, Qt::AlignRight);
    // Starts hidden, so that the later show raises a Show event and eventFilter can place the
    // frame.
    fraSearch->hide();
    return sg;
}

// Needs all the buttons in place, including cmdOK, cmdSearch, cmdNew, cmdPrint and cmdSendtoExcel,
// which buildBook does not create itself. Call it once: a second call would connect each button
// again and run its action twice per click.
void CaseBookWindow::wireBook() {
    for (QWidget* w : std::initializer_list<QWidget*>{lblClose1, fraSearch})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch1, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        fraSearch->show();
        txtSearch->setFocus();
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSendtoExcel, &QPushButton::clicked, this, [this] { cmdSendtoExcel_Click(); });
    // The clicked signal comes from the user's click, not from setChecked, so code can reset the
    // switch without changing the ticks in the list.
    connect(chkSelect, &QCheckBox::clicked, this, [this] { chkSelect_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lv1_DblClick(); });
    // Esc closes the book at once, an open frame included.
    WindowKeys::install(this);
}

// The list is read last, once the search choices and the dates have been dealt with. The two lists
// start on different entries, so the pairs search different columns unless the user changes them.
void CaseBookWindow::openBook() {
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    cboSearch1->setCurrentIndex(1);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
    Lv1Load();
}

void CaseBookWindow::datepickaa() { m_frame->datepickaa(); }

void CaseBookWindow::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // An empty function means there is nothing to read; the list then stays as it was.
    const std::function<void()> read = pagesAsked();
    if (!read) {
        ProgressBar1->hide();
        return;
    }
    fill(read);
}

// Also runs as the refresh callback, without Lv1Load, which is why it resets and shows the bar
// itself.
void CaseBookWindow::fill(const std::function<void()>& read) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The totals and the first screen at once; the rest as the list scrolls.
    try {
        // If this throws, the selection, the totals and the refresh registration below are all
        // skipped.
        read();
    } catch (const std::exception& e) {
        ProgressBar1->hide();
        Msg::error(e);
        return;
    }
    ProgressBar1->hide();
    m_frame->selectFirstRow();
    TotAmt();
    // The callback holds its own copy of read, since the reference ends with this call. A refresh
    // repeats that same read without asking pagesAsked again, and registers itself anew when it
    // succeeds.
    m_frame->listFilled({listedKind()}, keyColumn(), [this, read] { fill(read); });
}

// The switch has already changed when clicked arrives, so isChecked gives the new state.
void CaseBookWindow::chkSelect_Click() { Lv1Rows->tickAll(chkSelect->isChecked()); }

// The book closes after the blank case has opened; if opening fails, the message is shown and the
// book stays.
void CaseBookWindow::cmdNew_Click() {
    try {
        openBlankCase();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    close();
}

void CaseBookWindow::Lv1_DblClick() {
    if (Lv1Rows->rowCount() == 0)
        return;
    // With no current row the index is below 0 and the first row is taken; the check above makes
    // sure that there is one.
    const QString key = Lv1Rows->cellText(std::max(0, currentTypedRow(Lv1)), keyColumn());
    // The book stays open behind the case; a save of the case lists the book again.
    reopenCase(key);
}

// The right is asked before anything is read or written. The order inside the try matters: fetch
// the remaining pages, write the print rows, then open the preview on the template that
// writePrinting names.
void CaseBookWindow::cmdPrint_Click() {
    if (!requirePrintRight({listedKind()}))
        return;
    try {
        // The print reads every listed case.
        Lv1Rows->fetchAll();
        const char* report = writePrinting();
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(report)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Returns what exportList gives, or an empty text both when the right is refused and when the
// export fails. The button ignores the result.
QString CaseBookWindow::cmdSendtoExcel_Click() {
    if (!requirePrintRight({listedKind()}))
        return QString();
    try {
        return m_frame->exportList(exportTitle());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return QString();
}

bool CaseBookWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere on the caption closes the frame, not just on its X. Returning true ends the
    // event here.
    if (event->type() == QEvent::MouseButtonPress && watched == lblClose1) {
        fraSearch->hide();
        return true;
    }
    // A frame opens over the list, below the buttons, whole.
    if (event->type() == QEvent::Show && watched == fraSearch)
        placeSearchPanel(this, fraSearch, Frame5);
    // The Show event goes on to the frame as well; it is used here for placing, not consumed.
    // Placing happens on showing alone, so resizing the window does not move an open frame.
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
