/*
 * Runs a window that lists the cases of a period, sums them in a bar below and lets the user
 * print, export or reopen them. OK gathers the two pickers, the search pair and the zero-balance
 * switch into one filter, fills lv1 from the rows it gets and then has the totals worked out from
 * the list's own text. Printing, export and opening a case also work from lv1, so they follow the
 * last load and not later changes to the search or the switch. The pickers hold the dates that
 * count; the text boxes beside them are for typing and display.
 */
#include "lending/frmCaseReport.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBookList.h"
#include "lending/CaseReLoan.h"
#include "lending/CaseReport.h"
#include "lending/frmCase.h"
#include "platform/Format.h"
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
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// The list's columns: header, width in twips (0 hides the column), alignment.
const QVector<ListColumn> kCrpColumns = {
    {"", 0, Qt::AlignLeft},
    {"Case Date", 1400, Qt::AlignLeft},
    {"Case No", 1400, Qt::AlignHCenter},
    {"No. of Instal.", 1700, Qt::AlignHCenter},
    {"Party Name", 5000, Qt::AlignLeft},
    {"Total Amount", 1800, Qt::AlignRight},
    {"Receive Amt", 1800, Qt::AlignRight},
    {"Balance Amt", 1800, Qt::AlignRight},
};

}  // namespace

// buildUi creates the widgets that wire connects, so it has to run first. The period is filled
// last, when the pickers' dateChanged handlers are already in place.
frmCaseReport::frmCaseReport(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CASE REPORT"));
    buildUi();
    wire();

    // Load steps: the list stays empty until OK.
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    PaintListViewStripes(lv1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
}

void frmCaseReport::buildUi() {
    // ---- top bar ----
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("CASE REPORT"), Frame1), "lblHeader");
    setHeaderFont(lblHeader);
    // The result is unpacked by position: label, box and picker of From, then the same three of
    // To. Swapping two targets of the same type would still compile but cross the two ends of the
    // period.
    std::tie(lblFrom, txtFromDate, dtpFromDate, lblTo, txtToDate, dtpToDate) =
        makePeriodBoxes(Frame1, QStringLiteral("From"), "lblFrom", QStringLiteral("To"), "lblTo");
    // The width is that of eleven characters in the box's own font plus 12 pixels, so it grows
    // with the font instead of cutting off a date.
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    chkZeroBalance = named(new QCheckBox(QStringLiteral("Show Zero Balance"), Frame1), "chkZeroBalance");
    cboSearch = named(new QComboBox(Frame1), "cboSearch");
    cboSearch->addItems(caseReportSearchChoices());
    cboSearch->setMinimumWidth(pxFromTwips(1800));
    txtSearch = named(new QLineEdit(Frame1), "txtSearch");
    txtSearch->setMinimumWidth(pxFromTwips(3500));
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame1), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame1), "cmdPrint");
    cmdExport = named(new QPushButton(QStringLiteral("&Excel"), Frame1), "cmdExport");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame1), "cmdClose");

    auto* bar = new QVBoxLayout(Frame1);
    bar->setContentsMargins(6, 4, 6, 4);
    // The header with the search pair beside it; below, the period, the switch and the buttons.
    auto* head = new QHBoxLayout;
    bar->addLayout(head);
    head->addWidget(lblHeader);
    head->addStretch(1);
    head->addWidget(cboSearch);
    head->addWidget(txtSearch);
    auto* top = new QHBoxLayout;
    bar->addLayout(top);
    top->addWidget(lblFrom);
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(lblTo);
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addSpacing(8);
    top->addWidget(chkZeroBalance);
    top->addStretch(1);
    for (QPushButton* b : {cmdOK, cmdPrint, cmdExport, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        top->addWidget(b);
    }

    // ---- the list ----
    lv1 = named(new QTreeWidget(this), "lv1");
    setUpListColumns(lv1, kCrpColumns);
    // With sorting off the rows keep the order in which loadCaseReport returned them, and
    // cmdPrint_Click walks the list in that same order.
    lv1->setSortingEnabled(false);
    picGrdClr = named(new QWidget(this), "picGrdClr");
    picGrdClr->hide();

    // ---- totals bar ----
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    // txtV4 takes the number of cases and txtV1 to txtV3 the three amounts; totals() relies on
    // this pairing with the captions given below.
    txtV4 = named(new QLineEdit(Frame2), "txtV4");
    txtV1 = named(new QLineEdit(Frame2), "txtV1");
    txtV2 = named(new QLineEdit(Frame2), "txtV2");
    txtV3 = named(new QLineEdit(Frame2), "txtV3");
    auto* totalsGrid = new QGridLayout(Frame2);
    const int col = layTotalBoxes(totalsGrid, Frame2,
        {{"Total Case", txtV4}, {"Total Amount", txtV1}, {"Receive Amount", txtV2}, {"Balance Amount", txtV3}},
        2400, 1800);
    totalsGrid->setColumnStretch(col, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame1);
    root->addWidget(lv1, 1);
    root->addWidget(Frame2);

    // setTabOrder links two widgets at a time, so the chain is built from neighbours in the list:
    // ten widgets give nine calls, from txtFromDate to lv1. The calls must run in this order for
    // the chain to hold.
    const QList<QWidget*> order = {txtFromDate, txtToDate, chkZeroBalance, cboSearch, txtSearch, cmdOK,
                                   cmdPrint,    cmdExport, cmdClose,       lv1};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(17500), pxFromTwips(9000));
}

void frmCaseReport::wire() {
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    // A date chosen in a picker shows in its box.
    connect(dtpFromDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtFromDate->setText(formatDate(d)); });
    connect(dtpToDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtToDate->setText(formatDate(d)); });
    // The element type is spelled out because the braces mix QLineEdit and QTreeWidget pointers,
    // from which no common type would be deduced. eventFilter tells the three apart by address.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFromDate, txtToDate, lv1})
        w->installEventFilter(this);

    // Lv1Load, cmdPrint_Click and cmdExport_Click do their work inside runShowingErrors
    // themselves, so these connections add no guard of their own.
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, [this] { lv1_DblClick(); });
    // Esc closes the report at once.
    WindowKeys::install(this);
}

// The hv:: prefix is needed: inside the class the bare name finds this member, which takes no
// arguments and hides the free function.
void frmCaseReport::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}, dtpFromDate); }

// Each box is handed over together with its picker, so that the typed text and the date behind it
// are set as a pair.
void frmCaseReport::maxdaterecord() {
    maxtypedaterecord({QStringLiteral("New Case")},
                      DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}}, OnEmpty::Today,
                      OnEmpty::Today);
}

void frmCaseReport::Lv1Load() {
    runShowingErrors([this] {
        // The query comes before any change to the list. If it throws, the old rows and their
        // totals stay as they are.
        const QVector<CaseReportRow> rows =
            loadCaseReport(CaseReportFilter{dtpFromDate->date(), dtpToDate->date(), cboSearch->currentText(),
                                            txtSearch->text(), chkZeroBalance->isChecked()});
        QList<QTreeWidgetItem*> items;
        items.reserve(rows.size());
        for (const CaseReportRow& r : rows) {
            const auto cells = r.cells();
            auto* it = new QTreeWidgetItem;
            // One index serves the cell and its column's alignment, so the order of cells() and of
            // kCrpColumns must agree, and kCrpColumns needs at least CrpColumnCount entries.
            for (int c = 0; c < CrpColumnCount; ++c) {
                it->setText(c, cells[size_t(c)]);
                it->setTextAlignment(c, kCrpColumns[c].align | Qt::AlignVCenter);
            }
            items << it;
        }
        // Painting is held back so that emptying and refilling show as one change. clear() deletes
        // the old items, and addTopLevelItems gives the new ones to the list.
        lv1->setUpdatesEnabled(false);
        lv1->clear();
        lv1->addTopLevelItems(items);
        lv1->setUpdatesEnabled(true);
        totals();
    });
}

// Adds up the texts shown in the list and not the loaded rows, so the bar agrees with what the
// user sees. It must run after the list is filled; an empty list passes on no rows.
void frmCaseReport::totals() {
    QVector<std::array<QString, 3>> cells;
    const int n = lv1->topLevelItemCount();
    cells.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = lv1->topLevelItem(i);
        // caseReportTotals knows the three amounts only by position: total, received, balance.
        cells.push_back({it->text(CrpTotal), it->text(CrpReceived), it->text(CrpBalance)});
    }
    const CaseReportTotals t = caseReportTotals(cells);
    txtV4->setText(t.cases);
    txtV1->setText(t.total);
    txtV2->setText(t.received);
    txtV3->setText(t.balance);
}

// Copies every cell as text, the hidden key column included, and hands the rows over before the
// preview opens. If the writing throws, no preview is shown. The period passed along is read from
// the pickers at this moment.
void frmCaseReport::cmdPrint_Click() {
    runShowingErrors([this] {
        QVector<QStringList> rows;
        rows.reserve(lv1->topLevelItemCount());
        for (int i = 0; i < lv1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = lv1->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < CrpColumnCount; ++c)
                cells << it->text(c);
            rows << cells;
        }
        writeCaseReportPrinting(rows, lblHeader->text(), dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseReportTemplate)), 115);
    });
}

// Returns the path of the exported file, or an empty string when the export throws, because path
// is then never assigned.
QString frmCaseReport::cmdExport_Click() {
    QString path;
    runShowingErrors([this, &path] { path = ExportListViewToExcel(lv1, QStringLiteral("Case Report")); });
    return path;
}

// Returns the case window, or null when the list is empty, no row is current or reopening throws.
// Callers must test the result before using it.
frmCase* frmCaseReport::lv1_DblClick() {
    if (lv1->topLevelItemCount() == 0)
        return nullptr;
    // The row with the list's focus; none when the list has not had the focus since its fill.
    const QTreeWidgetItem* it = lv1->currentItem();
    if (!it)
        return nullptr;
    // The case's key travels as text in the zero-width column, so it has to be turned back into a
    // number here.
    const qint64 key = qint64(Val(it->text(CrpKey)));
    // Settled is judged from the balance on display, without a new query: a row showing 0.00
    // counts as settled until the list is loaded again.
    const bool settled = isZeroAmount(Val(it->text(CrpBalance)));
    frmCase* w = nullptr;
    // The list keeps its rows and is not filled again.
    runShowingErrors([&] { w = reopenCaseFromReport(key, settled); });
    return w;
}

bool frmCaseReport::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        // The event is not consumed here, so the box still does its own focus handling after the
        // text is selected.
        if (watched == txtFromDate || watched == txtToDate)
            SelectAllText(static_cast<QWidget*>(watched));
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true keeps
        // the list from handling the key as well.
        if (watched == lv1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            lv1_DblClick();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmCaseReport* ShowCaseReport() {
    auto* w = showWindow<frmCaseReport>(QStringLiteral("frmCaseReport"));
    // The host may be absent; the window is then shown without being fitted to a work area.
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
