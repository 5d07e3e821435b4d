/*
 * Builds the EMI collection book window: a date, two search pairs and a Clear switch go in, and a
 * list of collection lines with a balance total comes out. The OK button runs GetBillWithIn, which
 * loads the lines through CollectionBook, fills lv1 and then has TotalBalance add it up. After
 * that the list itself is the working data: printing and the workbook read their lines back from
 * lv1 and do not load again. buildUi has to run before wire, and both before the opening dates are
 * set, since each step uses widgets made earlier.
 */
#include "lending/frmCollectionRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBookList.h"
#include "lending/CollectionBook.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace hv {

namespace {

// Used for both the heading and the cells of a column, so the two stay lined up. A column not
// named here falls to the left, and callers add the vertical part themselves.
Qt::Alignment ecbAlignment(int column) {
    switch (column) {
    case ColCaseDate:
    case ColCaseNo:
    case ColDueDate:
    case ColDays:
    case ColEmiNo:
        return Qt::AlignHCenter;
    case ColEmiAmt:
    case ColRecdAmt:
    case ColBalance:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Reads the lines back out of the list in display order, hidden columns included. The tick is not
// part of a cell's text, so a caller that needs it must collect it separately by the same row
// index.
QVector<CollectionLine> ecbListLines(const QTreeWidget* list) {
    QVector<CollectionLine> out;
    const int n = list->topLevelItemCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        CollectionLine line;
        for (int c = 0; c < ColCount; ++c)
            line.cells[size_t(c)] = it->text(c);
        out << line;
    }
    return out;
}

}  // namespace

frmCollectionRegister::frmCollectionRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("EMI COLLECTION BOOK"));
    buildUi();
    wire();

    // Opening steps.
    move(0, 0);
    cboSearch->setCurrentIndex(cboSearch->findText(QStringLiteral("AccountName")));
    cboSearch1->setCurrentIndex(cboSearch1->findText(QStringLiteral("Group")));
    datepickaa();
    maxdaterecord();
    PaintListViewStripes(lv1, kWhite, kRestColor);
}

void frmCollectionRegister::buildUi() {
    // ---- top panel ----
    Frame5 = named(new QFrame(this), "Frame5");
    Frame5->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("EMI COLLECTION BOOK"), Frame5), "lblHeader");
    setHeaderFont(lblHeader);
    Label8 = named(new QLabel(QStringLiteral("As on Date"), Frame5), "Label8");
    txtToDate = named(new QLineEdit(Frame5), "txtToDate");
    txtToDate->setMaximumWidth(pxFromTwips(1500));
    dtpToDate = named(new DateBox(Frame5), "dtpToDate");
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame5), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame5), "cmdPrint");
    cmdExcel = named(new QPushButton(QStringLiteral("E&xcel"), Frame5), "cmdExcel");
    cmdSMS = named(new QPushButton(QStringLiteral("&SMS"), Frame5), "cmdSMS");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame5), "cmdClose");
    chkSelectAll = named(new QCheckBox(QStringLiteral("Select All"), Frame5), "chkSelectAll");
    chkSelectAll->setChecked(true);
    chkClear = named(new QCheckBox(QStringLiteral("Clear"), Frame5), "chkClear");
    chkPending = named(new QCheckBox(QStringLiteral("Pending"), Frame5), "chkPending");
    chkPending->setChecked(true);

    auto* bar = new QVBoxLayout(Frame5);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(lblHeader);
    auto* top = new QHBoxLayout;
    bar->addLayout(top);
    top->addWidget(Label8);
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addWidget(chkSelectAll);
    top->addWidget(chkClear);
    top->addWidget(chkPending);
    top->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdExcel, cmdSMS, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        top->addWidget(b);
    }

    // ---- the list ----
    lv1 = named(new QTreeWidget(this), "lv1");
    lv1->setColumnCount(ColCount);
    lv1->setRootIsDecorated(false);
    lv1->setUniformRowHeights(true);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setSortingEnabled(false);
    lv1->setHeaderLabels(CollectionBook::headings());
    lv1->header()->setStretchLastSection(false);
    lv1->header()->setMinimumSectionSize(0);
    lv1->header()->setSectionsClickable(false);
    // A width of 0 twips marks a column that is carried but not shown. Its text is still in each
    // item, so ecbListLines can read it like the others.
    for (int c = 0; c < ColCount; ++c) {
        const int twips = CollectionBook::columnTwips(c);
        if (twips == 0)
            lv1->setColumnHidden(c, true);
        else
            lv1->setColumnWidth(c, pxFromTwips(twips));
        lv1->headerItem()->setTextAlignment(c, ecbAlignment(c) | Qt::AlignVCenter);
    }
    // The line's tick sits beside its RefID: room for both.
    lv1->setColumnWidth(ColRefID,
                        std::max(pxFromTwips(250), lv1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 36));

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
    // Column 4 holds no widget; giving it the stretch pushes the total to the right edge and
    // leaves the search boxes at their own width.
    bottom->setColumnStretch(4, 1);

    // ---- hidden panel: the financial year's start and the stripes' surface ----
    Frame1 = named(new QFrame(this), "Frame1");
    // These two are out of sight but still in use: maxdaterecord hands them on as a pair, and
    // cmdExcel_Click reads dtpFromDate for the workbook's title.
    txtFromDate = named(new QLineEdit(Frame1), "txtFromDate");
    dtpFromDate = named(new DateBox(Frame1), "dtpFromDate");
    Picture2 = named(new QWidget(Frame1), "Picture2");
    Frame1->hide();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame5);
    root->addWidget(lv1, 1);
    root->addWidget(Frame2);

    const QList<QWidget*> order = {txtToDate,  cmdOK,     cmdPrint,   cmdExcel,   cmdSMS,    cmdClose,
                                   chkSelectAll, chkClear, chkPending, lv1,       cboSearch, txtSearch,
                                   cboSearch1, txtSearch1, txtSearch2};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(17000), pxFromTwips(9000));
}

void frmCollectionRegister::wire() {
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    txtToDate->installEventFilter(this);
    dtpToDate->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { GetBillWithIn(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The clicked signal reports user action only, so setting the box from code, as buildUi does,
    // leaves the ticks in the list alone.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAll_Click(); });
    // Esc closes the window at once.
    WindowKeys::install(this);
}

// The hv:: prefix is required: inside the class the bare name finds this member and hides the free
// function of the same name.
void frmCollectionRegister::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}, dtpFromDate); }

void frmCollectionRegister::maxdaterecord() {
    hv::maxdaterecord(DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}});
}

// Checking the searches and loading both come before lv1 is touched, so a refused search or a
// failed load leaves the earlier lines and total on screen.
void frmCollectionRegister::GetBillWithIn() {
    runShowingErrors([this] {
        const CollectionSearch first{cboSearch->currentText(), txtSearch->text()};
        const CollectionSearch second{cboSearch1->currentText(), txtSearch1->text()};
        // The pairs are checked in screen order, and the first bad one ends the run with the focus
        // on its own combo. Empty search text is let through whatever the choice is, so a choice
        // that cannot be searched matters only once something is typed.
        for (const auto& [search, combo] : {std::pair{first, cboSearch}, std::pair{second, cboSearch1}}) {
            if (!search.text.isEmpty() && !CollectionBook::canSearchBy(search.pick)) {
                Msg::box(CollectionBook::noSearchText(search.pick), MsgButtons::Ok, MsgIcon::Information);
                combo->setFocus();
                return;
            }
        }
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        QVector<CollectionLine> lines;
        // The bar was shown just before, so a failed load must hide it here; the exception then
        // goes on to runShowingErrors.
        try {
            lines = CollectionBook::load(dtpToDate->date(), first, second, chkClear->isChecked());
        } catch (...) {
            ProgressBar1->hide();
            throw;
        }
        lv1->clear();
        // The maximum is kept within 1 to INT_MAX. A QProgressBar with both ends at 0 turns into a
        // busy indicator, so 0 lines give a maximum of 1; 250 lines give 250, and a count beyond
        // int is capped before the cast.
        ProgressBar1->setMaximum(int(std::min<qsizetype>(std::max<qsizetype>(lines.size(), 1), INT_MAX)));
        QList<QTreeWidgetItem*> items;
        items.reserve(lines.size());
        qint64 done = 0;
        for (const CollectionLine& line : lines) {
            auto* it = new QTreeWidgetItem(QStringList(line.cells.begin(), line.cells.end()));
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(ColRefID, Qt::Unchecked);
            for (int c = 0; c < ColCount; ++c)
                it->setTextAlignment(c, ecbAlignment(c) | Qt::AlignVCenter);
            items << it;
            ProgressBar1->setValue(int(std::min<qint64>(++done, INT_MAX)));
        }
        // The list takes ownership of the items here, and adding them in one call spares it an
        // update for each row.
        lv1->addTopLevelItems(items);
        ProgressBar1->hide();
        TotalBalance();
    });
}

// Collects the balance column as text and leaves the arithmetic to CollectionBook::total. Ticks
// play no part, so unticked lines count too.
void frmCollectionRegister::TotalBalance() {
    QStringList balances;
    const int n = lv1->topLevelItemCount();
    balances.reserve(n);
    for (int i = 0; i < n; ++i)
        balances << lv1->topLevelItem(i)->text(ColBalance);
    txtBalance->setText(CollectionBook::total(balances));
}

void frmCollectionRegister::chkSelectAll_Click() {
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lv1->topLevelItemCount(); ++i)
        lv1->topLevelItem(i)->setCheckState(ColRefID, state);
}

// The lines and the total are taken from the screen, the date from the picker at that moment. The
// printing data is written first, so that it is in place by the time the preview opens.
void frmCollectionRegister::cmdPrint_Click() {
    runShowingErrors([this] {
        CollectionBook::writePrinting(ecbListLines(lv1), txtBalance->text(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(CollectionBook::kTemplate)), 115);
    });
}

// Returns the path of the workbook, or an empty string when a step throws before the file is
// finished. All lines are passed to the writer, with their ticks alongside.
QString frmCollectionRegister::cmdExcel_Click() {
    QString written;
    runShowingErrors([&] {
        // Filled in the same row order as ecbListLines uses, so ticked[i] belongs to line i. The
        // list must not change between building the two.
        QVector<bool> ticked;
        ticked.reserve(lv1->topLevelItemCount());
        for (int i = 0; i < lv1->topLevelItemCount(); ++i)
            ticked << (lv1->topLevelItem(i)->checkState(ColRefID) == Qt::Checked);
        const QString path = newExportPath(QStringLiteral("EMI Collection Book"));
        CollectionBook::writeWorkbook(path, ecbListLines(lv1), ticked, login().CurrentCompanyName,
                                      CollectionBook::workbookTitle(lblHeader->text(), dtpFromDate->date(),
                                                                    dtpToDate->date()));
        // Set after the workbook is written but before it is opened, so a failure to open it still
        // returns the path of a finished file.
        written = path;
        openWithDesktop(path);
    });
    return written;
}

// Neither case swallows the event; it goes on to the base class so that normal focus handling
// still runs.
bool frmCollectionRegister::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == txtToDate)
        SelectAllText(txtToDate);
    else if (event->type() == QEvent::FocusOut && watched == dtpToDate)
        txtToDate->setText(formatDate(dtpToDate->date()));
    return QWidget::eventFilter(watched, event);
}

frmCollectionRegister* ShowCollectionRegister() {
    auto* w = showWindow<frmCollectionRegister>(QStringLiteral("frmCollectionRegister"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
