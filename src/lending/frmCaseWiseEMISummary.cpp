/*
 * Runs a window that lists, for each case of a period, its instalments and amounts paid and
 * pending, with totals below. Lv1Load turns the pickers, the date option and the search pair into
 * a filter, fills lv1 and takes the totals from the same rows. Printing rebuilds its rows from the
 * list, and a double-click or Enter opens the case by its hidden key. Lv1Load, cmdPrint_Click and
 * lv1_DblClick let exceptions through, so whoever calls them wraps the call in runShowingErrors;
 * cmdExport_Click does this itself.
 */
#include "lending/frmCaseWiseEMISummary.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "lending/CaseBookList.h"
#include "lending/CaseSummary.h"
#include "platform/Format.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// The list's columns: header, width in twips (0 hides the case's key), alignment.
const QVector<ListColumn> kCsmColumns = {
    {"", 0, Qt::AlignLeft},
    {"Case Date", 1200, Qt::AlignLeft},
    {"Case No", 1200, Qt::AlignHCenter},
    {"Party Name", 3000, Qt::AlignLeft},
    {"Mobile", 1200, Qt::AlignLeft},
    {"Total EMI", 1300, Qt::AlignHCenter},
    {"Paid EMI", 1300, Qt::AlignHCenter},
    {"Pending EMI", 1300, Qt::AlignHCenter},
    {"Inst. Amt", 1500, Qt::AlignRight},
    {"Paid Amt", 1500, Qt::AlignRight},
    {"Pending Amt", 1500, Qt::AlignRight},
    {"City", 1200, Qt::AlignLeft},
    {"Group", 1200, Qt::AlignLeft},
};

// Turns the list back into rows, the reverse of the fill in Lv1Load. The hidden key is copied too,
// so each row has all its cells in their places. An empty list gives an empty vector.
QVector<CaseSummaryRow> csmListedRows(const QTreeWidget* list) {
    QVector<CaseSummaryRow> rows;
    const int n = list->topLevelItemCount();
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        CaseSummaryRow r;
        for (int c = 0; c < CsmColumnCount; ++c)
            r.cells[size_t(c)] = it->text(c);
        rows << r;
    }
    return rows;
}

}  // namespace

// The widgets must exist before wire connects them. The period is filled at the end, and no load
// follows, so the list stays empty until OK.
frmCaseWiseEMISummary::frmCaseWiseEMISummary(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CASE SUMMARY"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    PaintListViewStripes(lv1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
}

void frmCaseWiseEMISummary::buildUi() {
    // ---- top bar ----
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("CASE SUMMARY"), Frame1), "lblHeader");
    setHeaderFont(lblHeader);
    QLabel* fromLabel = nullptr;
    QLabel* toLabel = nullptr;
    // The two labels are kept in local variables because they are needed only for the layout
    // below. The targets must follow the order of the returned values: label, box, picker, first
    // for From and then for To.
    std::tie(fromLabel, txtFromDate, dtpFromDate, toLabel, txtToDate, dtpToDate) =
        makePeriodBoxes(Frame1, QStringLiteral("From"), nullptr, QStringLiteral("To"), nullptr);
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setMaximumWidth(pxFromTwips(1500));
    optCaseDate = named(new QRadioButton(QStringLiteral("Case Date"), Frame1), "optCaseDate");
    optCaseEndDate = named(new QRadioButton(QStringLiteral("Case End Date"), Frame1), "optCaseEndDate");
    // Both buttons have the same parent, so Qt lets only one of them be checked. Setting one here
    // means that a choice exists from the start.
    optCaseDate->setChecked(true);
    cboSearch = named(new QComboBox(Frame1), "cboSearch");
    cboSearch->addItems(caseSummarySearchChoices());
    cboSearch->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtSearch = named(new QLineEdit(Frame1), "txtSearch");
    txtSearch->setMinimumWidth(pxFromTwips(2400));
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame1), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame1), "cmdPrint");
    cmdExport = named(new QPushButton(QStringLiteral("&Excel"), Frame1), "cmdExport");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame1), "cmdClose");
    picGrdClr = named(new QWidget(Frame1), "picGrdClr");
    picGrdClr->hide();

    // The title with the buttons beside it; the period, the date option and the search below.
    auto* bar = new QVBoxLayout(Frame1);
    bar->setContentsMargins(6, 4, 6, 4);
    auto* head = new QHBoxLayout;
    bar->addLayout(head);
    head->addWidget(lblHeader);
    head->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdExport, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        head->addWidget(b);
    }
    auto* top = new QHBoxLayout;
    bar->addLayout(top);
    top->addWidget(fromLabel);
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addSpacing(6);
    top->addWidget(toLabel);
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addSpacing(12);
    top->addWidget(optCaseDate);
    top->addWidget(optCaseEndDate);
    top->addSpacing(12);
    top->addWidget(cboSearch);
    top->addWidget(txtSearch, 1);

    // ---- the list ----
    lv1 = named(new QTreeWidget(this), "lv1");
    setUpListColumns(lv1, kCsmColumns);

    // ---- totals bar ----
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    txtV4 = named(new QLineEdit(Frame2), "txtV4");
    txtV1 = named(new QLineEdit(Frame2), "txtV1");
    txtV2 = named(new QLineEdit(Frame2), "txtV2");
    txtV3 = named(new QLineEdit(Frame2), "txtV3");
    auto* totals = new QGridLayout(Frame2);
    // The returned column number receives the stretch, so spare width goes there when the window
    // is widened.
    const int col = layTotalBoxes(totals, Frame2,
        {{"Total Case", txtV4}, {"Total EMI", txtV1}, {"Receive EMI", txtV2}, {"Balance EMI", txtV3}},
        2000);
    totals->setColumnStretch(col, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame1);
    root->addWidget(lv1, 1);
    root->addWidget(Frame2);

    // The tab chain is built from neighbouring pairs: eleven widgets give ten calls, ending at the
    // list. The pickers are left out, so the chain leads from box to box.
    const QList<QWidget*> order = {txtFromDate, txtToDate, optCaseDate, optCaseEndDate, cboSearch, txtSearch,
                                   cmdOK,       cmdPrint,  cmdExport,   cmdClose,       lv1};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCaseWiseEMISummary::wire() {
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    // Closing a picker's calendar writes the picked date into its box.
    for (auto [box, picker] : {QPair<QLineEdit*, DateBox*>{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}) {
        // A date edit without a calendar pop-up returns null here, and its box then gets no
        // connection.
        if (QCalendarWidget* cal = picker->calendarWidget()) {
            // The two pointers are captured by value, because the loop variables are gone by the
            // time a date is clicked.
            auto picked = [box, picker] { box->setText(formatDate(picker->date())); };
            // The queued connection delays the copy until the calendar's own handling is done, so
            // picker->date() already gives the new date. A direct call could still read the old
            // one. When both signals arrive for one choice, the same text is simply written twice.
            connect(cal, &QCalendarWidget::clicked, this, picked, Qt::QueuedConnection);
            connect(cal, &QCalendarWidget::activated, this, picked, Qt::QueuedConnection);
        }
    }
    // These three are watched by eventFilter: the boxes for gaining the focus, the list for Enter.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFromDate, txtToDate, lv1})
        w->installEventFilter(this);

    // The guard sits here because Lv1Load itself lets a failing query throw; any new caller needs
    // the same wrapping.
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv1Load(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdPrint_Click(); }); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, [this] { runShowingErrors([this] { lv1_DblClick(); }); });
    // Esc closes the window at once.
    WindowKeys::install(this, [this] { close(); });
}

// Without the hv:: prefix the call would find this member, which hides the free function and takes
// no arguments.
void frmCaseWiseEMISummary::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}, dtpFromDate); }

// The boxes are passed along with the pickers because wire copies a date into its box only after a
// click or activation in the calendar, not when a picker is set by code.
void frmCaseWiseEMISummary::maxdaterecord() {
    maxtypedaterecord({QStringLiteral("New Case")},
                      DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}},
                      OnEmpty::Today, OnEmpty::Today);
}

void frmCaseWiseEMISummary::Lv1Load() {
    // Only optCaseEndDate is tested; anything else means the case date. With the end date chosen,
    // the same From and To are applied to the end of the case.
    const CaseSummaryFilter filter{dtpFromDate->date(), dtpToDate->date(),
                                   optCaseEndDate->isChecked() ? CaseSummaryDate::CaseEndDate
                                                               : CaseSummaryDate::CaseDate,
                                   cboSearch->currentText(), txtSearch->text()};
    // Read first: a failing query leaves the list and the totals as they were.
    const QVector<CaseSummaryRow> rows = loadCaseSummary(filter);
    // clear() also deletes the old items, so pointers to earlier rows must not be kept across a
    // load.
    lv1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const CaseSummaryRow& r : rows) {
        // The item takes its texts straight from the cells, so their order must match kCsmColumns.
        // The first one fills the zero-width column.
        auto* it = new QTreeWidgetItem(QStringList(r.cells.begin(), r.cells.end()));
        for (int c = 0; c < CsmColumnCount; ++c)
            it->setTextAlignment(c, kCsmColumns[c].align | Qt::AlignVCenter);
        items << it;
    }
    lv1->addTopLevelItems(items);
    // Making the first row current lets Enter open a case without a row being picked first. An
    // empty result has no first row, hence the test.
    if (!items.isEmpty())
        lv1->setCurrentItem(items.first());
    // The totals come from the loaded rows and not from the list's text. An empty load goes
    // through here too, so the boxes do not keep figures of an earlier one.
    const CaseSummaryTotals t = caseSummaryTotals(rows);
    txtV4->setText(t.cases);
    txtV1->setText(t.totalEmi);
    txtV2->setText(t.paidEmi);
    txtV3->setText(t.pendingEmi);
}

void frmCaseWiseEMISummary::lv1_DblClick() {
    if (lv1->topLevelItemCount() == 0)
        return;
    // When no row is current the first one is taken. The check above ensures that it exists, so
    // the pointer cannot be null here.
    QTreeWidgetItem* it = lv1->currentItem() ? lv1->currentItem() : lv1->topLevelItem(0);
    // The summary stays open behind the case and is not reloaded.
    LoadVoucherForUpdate(it->text(CsmVoucherID));
}

void frmCaseWiseEMISummary::cmdPrint_Click() {
    // The rows as listed; the period and the figures due by the To date as the pickers stand now.
    writeCaseSummaryPrinting(csmListedRows(lv1), lblHeader->text(), dtpFromDate->date(), dtpToDate->date());
    ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseSummaryTemplate)), 115);
}

// Returns the path of the exported file. It stays empty when the export throws, since the error is
// dealt with inside runShowingErrors and the assignment never happens.
QString frmCaseWiseEMISummary::cmdExport_Click() {
    QString path;
    runShowingErrors([&] { path = ExportListViewToExcel(lv1, QStringLiteral("Case Summary")); });
    return path;
}

// Handles two cases and passes everything else to the base class: a date box gaining the focus has
// its text selected, and Enter in the list opens the current case.
bool frmCaseWiseEMISummary::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txtFromDate || watched == txtToDate)
            SelectAllText(static_cast<QWidget*>(watched));
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == lv1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The key press does not come through the guarded double-click connection, so it needs
            // its own guard. An exception must not leave an event handler in Qt.
            runShowingErrors([this] { lv1_DblClick(); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmCaseWiseEMISummary* ShowCaseWiseEMISummary() {
    auto* w = showWindow<frmCaseWiseEMISummary>(QStringLiteral("frmCaseWiseEMISummary"));
    // Fitting to the work area depends on a host window; without one the new window keeps the size
    // given in buildUi.
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
