/*
 * Lists collection lines with each party's balance as on one date, narrowed by two search pairs,
 * and prints them or writes them to a workbook with their ticks. GetBillWithIn checks the search
 * pairs and passes the values of the boxes to fill, which takes a paged source and a ready total
 * from CollectionBook. The list model owns the source and m_pages points into it. fill also leaves
 * a callback that repeats it with the same values after vouchers change. Print and Excel go
 * through listedLines, which reads the outstanding pages first, since the list may hold only part
 * of the lines.
 */
#include "casebooks/frmCollectionRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "casebooks/CaseBookList.h"
#include "reports/PeriodListFrame.h"
#include "casebooks/CollectionBook.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace hv {

frmCollectionRegister::frmCollectionRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("EMI COLLECTION BOOK"));
    buildUi();
    wire();

    // Opening steps.
    move(0, 0);
    // findText gives -1 for a text that is not in the list, and the combo would then open with no
    // choice at all. Both texts therefore have to match entries of
    // CollectionBook::searchChoices().
    cboSearch->setCurrentIndex(cboSearch->findText(QStringLiteral("AccountName")));
    cboSearch1->setCurrentIndex(cboSearch1->findText(QStringLiteral("Group")));
    // This call and the next are passed on to m_frame, so they need buildUi to have run.
    datepickaa();
    maxdaterecord();
}

void frmCollectionRegister::buildUi() {
    PeriodListShape shape;
    shape.frameName = "Frame5";
    shape.header = QStringLiteral("EMI COLLECTION BOOK");
    shape.fromCaptionName = nullptr;
    shape.toCaption = QStringLiteral("As on Date");
    shape.toCaptionName = "Label8";
    shape.dateBoxTwips = 1500;
    shape.pickerToBox = PeriodListShape::PickerToBox::OnLeaving;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"E&xcel", "cmdExcel", false, &cmdExcel}, {"&SMS", "cmdSMS", false, &cmdSMS},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    // The header alone; the as-on date, the switches and the buttons below it.
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.columns = CollectionBook::columns();
    // The From picker holds the year's start (for the workbook's title); the To picker the latest
    // voucher date.
    shape.dates.fromAtYearStart = true;
    shape.dates.toOnly = true;
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame5, .header = &lblHeader, .fromBox = &txtFromDate,
                                                  .fromPicker = &dtpFromDate, .toCaption = &Label8,
                                                  .toBox = &txtToDate, .toPicker = &dtpToDate, .list = &lv1,
                                                  .model = &lv1Rows});

    // The list has to keep the order of its source: cmdExcel_Click matches ticks to lines by row
    // number, so a list sorted by a header click would put ticks on the wrong lines.
    lv1->header()->setSectionsClickable(false);

    // Its own: the switches after the date.
    chkSelectAll = named(new QCheckBox(QStringLiteral("Select All"), Frame5), "chkSelectAll");
    chkSelectAll->setChecked(true);
    // The lines a fill lists come ticked as "Select All" shows.
    lv1Rows->setSourceRowsTicked(chkSelectAll->isChecked());
    chkClear = named(new QCheckBox(QStringLiteral("Clear"), Frame5), "chkClear");
    chkPending = named(new QCheckBox(QStringLiteral("Pending"), Frame5), "chkPending");
    chkPending->setChecked(true);
    for (QCheckBox* c : {chkSelectAll, chkClear, chkPending})
        m_frame->insertIntoPeriodRow(c, 0);

    // ---- bottom panel ----
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    cboSearch = named(new QComboBox(Frame2), "cboSearch");
    cboSearch1 = named(new QComboBox(Frame2), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) {
        c->addItems(CollectionBook::searchChoices());
        c->setMinimumWidth(pxFromTwips(1800));
    }
    txtSearch = named(new QLineEdit(Frame2), "txtSearch");
    txtSearch1 = named(new QLineEdit(Frame2), "txtSearch1");
    Label3 = named(new QLabel(QStringLiteral("Search Group"), Frame2), "Label3");
    txtSearch2 = named(new QLineEdit(Frame2), "txtSearch2");
    for (QLineEdit* e : {txtSearch, txtSearch1, txtSearch2})
        e->setMinimumWidth(pxFromTwips(2200));
    Label7 = named(new QLabel(QStringLiteral("Total"), Frame2), "Label7");
    txtBalance = named(new QLineEdit(Frame2), "txtBalance");
    setUpTotalBox(txtBalance, 2000);
    ProgressBar1 = named(new QProgressBar(Frame2), "ProgressBar1");
    ProgressBar1->hide();
    auto* bottom = new QGridLayout(Frame2);
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addWidget(cboSearch, 0, 0);
    bottom->addWidget(txtSearch, 0, 1);
    bottom->addWidget(cboSearch1, 0, 2);
    bottom->addWidget(txtSearch1, 0, 3);
    bottom->addWidget(Label3, 1, 0, Qt::AlignRight);
    bottom->addWidget(txtSearch2, 1, 1);
    bottom->addWidget(ProgressBar1, 1, 2, 1, 2);
    bottom->addWidget(Label7, 0, 5, Qt::AlignRight);
    bottom->addWidget(txtBalance, 0, 6);
    // Column 4 holds no widget and takes the spare width, which pushes the total to the right
    // edge.
    bottom->setColumnStretch(4, 1);

    m_frame->root->addWidget(Frame2);

    // ---- hidden panel: the financial year's start and the stripes' surface ----
    Frame1 = named(new QFrame(this), "Frame1");
    // A new parent takes the three widgets out of the top bar, and they disappear with Frame1
    // while staying alive: cmdExcel_Click still reads dtpFromDate for the workbook's title. The
    // list type is spelled out because the pointers are of different classes and a plain braced
    // list would not compile.
    for (QWidget* w : std::initializer_list<QWidget*>{m_frame->fromCaption, txtFromDate, dtpFromDate})
        w->setParent(Frame1);
    Picture2 = named(new QWidget(Frame1), "Picture2");
    Frame1->hide();

    // The From box and picker are left out, as they sit in the hidden Frame1 and cannot take the
    // focus.
    const QList<QWidget*> order = {txtToDate,  cmdOK,     cmdPrint,   cmdExcel,   cmdSMS,    cmdClose,
                                   chkSelectAll, chkClear, chkPending, lv1,       cboSearch, txtSearch,
                                   cboSearch1, txtSearch1, txtSearch2};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(17000), pxFromTwips(9000));
}

void frmCollectionRegister::wire() {
    connect(cmdOK, &QPushButton::clicked, this, [this] { GetBillWithIn(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    // clicked is sent for a user's click but not for setChecked, so code that sets the box does
    // not tick or untick the list by itself.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAll_Click(); });
    // Esc closes the window at once.
    WindowKeys::install(this);
}

void frmCollectionRegister::datepickaa() { m_frame->datepickaa(); }

void frmCollectionRegister::maxdaterecord() { m_frame->maxdaterecord(); }

void frmCollectionRegister::GetBillWithIn() {
    runShowingErrors([this] {
        const CollectionSearch first{cboSearch->currentText(), txtSearch->text()};
        const CollectionSearch second{cboSearch1->currentText(), txtSearch1->text()};
        // A pick that cannot be searched by is refused only when text stands beside it; with an
        // empty box it passes. The first pair is checked first, and a refusal puts the focus on
        // that pair's combo and returns before fill, so the list stays as it was.
        for (const auto& [search, combo] : {std::pair{first, cboSearch}, std::pair{second, cboSearch1}}) {
            if (!search.text.isEmpty() && !CollectionBook::canSearchBy(search.pick)) {
                Msg::box(CollectionBook::noSearchText(search.pick), MsgButtons::Ok, MsgIcon::Information);
                combo->setFocus();
                return;
            }
        }
        fill(dtpToDate->date(), first, second, chkClear->isChecked());
    });
}

// Throws on a failed read, so it has to run where errors are caught, as in GetBillWithIn. The
// callback left at the end holds copies of the four arguments, so a refill repeats what was asked
// and not what the boxes say by then.
void frmCollectionRegister::fill(const QDate& asOn, const CollectionSearch& first, const CollectionSearch& second,
                                 bool keepCleared) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The total and the first screen at once; the rest as the list scrolls.
    CollectionPages pages;
    // The bar is already showing, so a failure has to hide it before the exception goes on;
    // otherwise it would stand at 0 % with nothing being read. The total below is then not reached
    // and keeps its earlier figure.
    try {
        pages = CollectionBook::pages(asOn, first, second, keepCleared);
        // Taken before the move, which leaves pages.source null.
        m_pages = pages.source.get();
        lv1Rows->setSource(std::move(pages.source));
    } catch (...) {
        ProgressBar1->hide();
        throw;
    }
    // This figure comes with the pages and is not summed from the list, which may hold only the
    // first lines at this point.
    m_total = pages.total;
    ProgressBar1->hide();
    TotalBalance();
    // Each line shows its party's balance, which a voucher of any kind moves.
    m_frame->listFilled(DataEvents::Reach{.everyKind = true}, ColRefID,
                        [this, asOn, first, second, keepCleared] { fill(asOn, first, second, keepCleared); });
}

void frmCollectionRegister::TotalBalance() { txtBalance->setText(m_total); }

// Reads the outstanding pages, which can throw, and returns the lines by reference. The reference
// is good only until the next fill replaces the source, so callers use it at once and do not keep
// it. Before the first fill the static empty vector stands in, as a reference to a local one would
// dangle.
const QVector<CollectionLine>& frmCollectionRegister::listedLines() {
    static const QVector<CollectionLine> none;
    lv1Rows->fetchAll();
    return m_pages ? m_pages->records() : none;
}

// Two calls are needed because the list is read in pages: the first sets the mark for lines still
// to come, the second changes those already there. With 100 of 250 lines read, tickAll alone would
// let the other 150 arrive with the old mark. The box has already changed its state when clicked
// arrives.
void frmCollectionRegister::chkSelectAll_Click() {
    lv1Rows->setSourceRowsTicked(chkSelectAll->isChecked());
    lv1Rows->tickAll(chkSelectAll->isChecked());
}

void frmCollectionRegister::cmdPrint_Click() {
    runShowingErrors([this] {
        // Has to come before columnTotal, which would otherwise add up only the lines read so far.
        const QVector<CollectionLine>& lines = listedLines();
        CollectionBook::writePrinting(lines, lv1Rows->columnTotal(ColBalance), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(CollectionBook::kTemplate)), 115);
    });
}

QString frmCollectionRegister::cmdExcel_Click() {
    QString written;
    runShowingErrors([&] {
        const QVector<CollectionLine>& lines = listedLines();
        QVector<bool> ticked;
        // After listedLines the list is complete, so entry i of ticked belongs to entry i of
        // lines: three lines with the second unticked give true, false, true.
        ticked.reserve(lv1Rows->rowCount());
        for (int i = 0; i < lv1Rows->rowCount(); ++i)
            ticked << lv1Rows->isTicked(i);
        const QString path = newExportPath(QStringLiteral("EMI Collection Book"));
        CollectionBook::writeWorkbook(path, lines, ticked, login().CurrentCompanyName,
                                      CollectionBook::workbookTitle(lblHeader->text(), dtpFromDate->date(),
                                                                    dtpToDate->date()),
                                      {shownTotal(Label7->text(), txtBalance->text())});
        // Set only once the workbook is written, so a failure before this returns an empty path.
        // It is set before the file is shown, so an error in showing it still returns the path of
        // the file that exists.
        written = path;
        showExportedFile(path);
    });
    return written;
}

frmCollectionRegister* ShowCollectionRegister() {
    return showFittedWindow<frmCollectionRegister>(QStringLiteral("frmCollectionRegister"));
}

}  // namespace hv
