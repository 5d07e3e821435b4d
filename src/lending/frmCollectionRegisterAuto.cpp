/*
 * Shows a bill by bill report as on a date, with a total, and offers two ways of narrowing it: two
 * combo and text pairs, or a set of cities ticked in a panel. CityFilterMode decides between them.
 * Ticking a city rebuilds m_cities, cmdContine_Click sets the mode from it and runs cmdOK_Click,
 * and cmdOK_Click loads the lines into lv1 and refreshes the total. cmdPrint_Click works from the
 * lines then in lv1. The OK, Print and city handlers are connected through runShowingErrors, so
 * they let exceptions pass.
 */
#include "lending/frmCollectionRegisterAuto.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "lending/CaseBookList.h"
#include "platform/Format.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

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

// The report's columns: header, width in twips, alignment.
const QVector<ListColumn> kAcrColumns = {
    {"AccountID", 0, Qt::AlignLeft},      {"Party Name", 3000, Qt::AlignLeft}, {"City", 0, Qt::AlignLeft},
    {"Mobile", 1500, Qt::AlignLeft},      {"Balance", 1600, Qt::AlignRight},   {"Bill Dt.", 1200, Qt::AlignHCenter},
    {"Days", 700, Qt::AlignLeft},         {"Entry", 1400, Qt::AlignLeft},      {"Bill No.", 1500, Qt::AlignHCenter},
    {"Bill Amt", 1300, Qt::AlignRight},   {"Adj. Amt", 1300, Qt::AlignRight},  {"Balance", 1300, Qt::AlignRight},
};

// QProgressBar counts in int, so a larger row count is capped: 250 stays 250, while 3000000000
// becomes 2147483647.
int acrBarValue(qsizetype n) { return int(std::min<qsizetype>(n, INT_MAX)); }

}  // namespace

frmCollectionRegisterAuto::frmCollectionRegisterAuto(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Auto Bill By Bill Report"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    cboSearch->setCurrentText(QStringLiteral("City"));
    cboSearch1->setCurrentText(QStringLiteral("AccountName"));
    PaintListViewStripes(lv1, kWhite, kRestColor);
    CityFilterMode.clear();
    datepickaa();
    maxdaterecord();
}

void frmCollectionRegisterAuto::buildUi() {
    // ---- top bar ----
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("Auto Bill By Bill Report"), Frame1), "lblHeader");
    setHeaderFont(lblHeader);
    cboSearch = named(new QComboBox(Frame1), "cboSearch");
    cboSearch->addItems(billByBillFirstChoices());
    cboSearch1 = named(new QComboBox(Frame1), "cboSearch1");
    cboSearch1->addItems(billByBillSecondChoices());
    txtSearch = named(new QLineEdit(Frame1), "txtSearch");
    txtSearch1 = named(new QLineEdit(Frame1), "txtSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1})
        c->setMinimumWidth(pxFromTwips(2200));
    for (QLineEdit* e : {txtSearch, txtSearch1})
        e->setMinimumWidth(pxFromTwips(2200));
    cmdCity = named(new QPushButton(QStringLiteral("Select City"), Frame1), "cmdCity");
    lblDate = named(new QLabel(QStringLiteral("As on Date"), Frame1), "lblDate");
    txtDate = named(new QLineEdit(Frame1), "txtDate");
    txtDate->setMaximumWidth(pxFromTwips(1500));
    dtpToDate = named(new DateBox(Frame1), "dtpToDate");
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame1), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame1), "cmdPrint");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), Frame1), "cmdClose");
    Picture1 = named(new QWidget(Frame1), "Picture1");
    Picture1->hide();

    auto* bar = new QVBoxLayout(Frame1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(lblHeader);
    auto* filters = new QHBoxLayout;
    bar->addLayout(filters);
    filters->addWidget(cboSearch);
    filters->addWidget(txtSearch);
    filters->addWidget(cboSearch1);
    filters->addWidget(txtSearch1);
    filters->addWidget(cmdCity);
    filters->addStretch();
    auto* buttons = new QHBoxLayout;
    bar->addLayout(buttons);
    buttons->addWidget(lblDate);
    buttons->addWidget(txtDate);
    buttons->addWidget(dtpToDate);
    buttons->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        buttons->addWidget(b);
    }

    // ---- the list ----
    lv1 = named(new QTreeWidget(this), "lv1");
    setUpListColumns(lv1, kAcrColumns);

    // ---- total bar ----
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    lblTotal = named(new QLabel(QStringLiteral("Total"), Frame2), "lblTotal");
    txtBalance = named(new QLineEdit(Frame2), "txtBalance");
    setUpTotalBox(txtBalance, 2000);
    ProgressBar1 = named(new QProgressBar(Frame2), "ProgressBar1");
    ProgressBar1->hide();
    auto* totals = new QHBoxLayout(Frame2);
    totals->setContentsMargins(6, 4, 6, 4);
    totals->addWidget(ProgressBar1, 1);
    totals->addStretch();
    totals->addWidget(lblTotal);
    totals->addWidget(txtBalance);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(Frame1);
    root->addWidget(lv1, 1);
    root->addWidget(Frame2);

    // ---- city panel (over the list) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    // The panel is a child of the window but in no layout, so it floats over the list and does not
    // push it aside. Its place is set when it is shown, in eventFilter.
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    Lv3 = named(new QTreeWidget(fraSearch), "Lv3");
    Lv3->setColumnCount(2);
    Lv3->setHeaderLabels({QStringLiteral("Select Source"), QStringLiteral("ID")});
    Lv3->setColumnHidden(1, true);
    Lv3->setRootIsDecorated(false);
    Lv3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lv3->setMinimumSize(pxFromTwips(4000), pxFromTwips(4500));
    txtIndex = named(new QLineEdit(fraSearch), "txtIndex");
    txtIndex->hide();
    cmdContine = named(new QPushButton(QStringLiteral("Continue"), fraSearch), "cmdContine");
    auto* panel = new QVBoxLayout(fraSearch);
    panel->addWidget(Lv3, 1);
    panel->addWidget(cmdContine, 0, Qt::AlignRight);
    fraSearch->hide();

    const QList<QWidget*> order = {cboSearch, txtSearch, cboSearch1, txtSearch1, cmdCity, txtDate,
                                   dtpToDate, cmdOK,     cmdPrint,   cmdClose,   lv1,     Lv3,
                                   cmdContine};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCollectionRegisterAuto::wire() {
    CompleteTypedDate(txtDate, dtpToDate, cmdOK);
    txtDate->installEventFilter(this);
    dtpToDate->installEventFilter(this);
    fraSearch->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdOK_Click(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdPrint_Click(); }); });
    connect(cmdCity, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdCity_Click(); }); });
    connect(cmdContine, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdContine_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The itemChanged signal fires for changes in other columns too, so the handler reacts only to
    // column 0, where the tick is, and stays quiet while LoadAllCity is filling the list.
    connect(Lv3, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (!m_fillingCities && column == 0)
            rebuildCitySelection();
    });
    // Esc closes the report at once, the city panel included.
    WindowKeys::install(this);
}

void frmCollectionRegisterAuto::datepickaa() { hv::datepickaa({dtpToDate}); }

void frmCollectionRegisterAuto::maxdaterecord() {
    hv::maxdaterecord(DateTargets{{dtpToDate}, {{txtDate, dtpToDate}}}, OnEmpty::Today, OnEmpty::Keep);
}

// Loads first and clears the list afterwards, so a load that throws leaves the earlier lines and
// total in place. TotAmt has to come last because it reads the new rows back from lv1.
void frmCollectionRegisterAuto::cmdOK_Click() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    BillByBillFilter filter;
    // The two kinds of filter exclude each other: in city mode the combos and text boxes are not
    // read at all, even if filled in. The mode outlives the run, so pressing OK again uses the
    // city set until Continue is pressed with m_cities empty.
    if (CityFilterMode == QLatin1String("GroupIndex")) {
        filter.byCities = true;
        filter.cities = m_cities;
    } else {
        filter.pick1 = cboSearch->currentText();
        filter.text1 = txtSearch->text();
        filter.pick2 = cboSearch1->currentText();
        filter.text2 = txtSearch1->text();
    }
    const BillByBillResult result =
        loadBillByBill(filter, dtpToDate->date(), [this](qsizetype done, qsizetype total) {
            // The maximum goes first because QProgressBar ignores a value outside its range. With
            // 250 rows to do and the default maximum of 100 still set, a value of 120 would be
            // dropped.
            ProgressBar1->setMaximum(acrBarValue(total));
            ProgressBar1->setValue(acrBarValue(done));
        });
    lv1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(result.lines.size());
    for (const BillByBillLine& line : result.lines) {
        auto* it = new QTreeWidgetItem(QStringList(line.cells.begin(), line.cells.end()));
        // The column table is indexed by cell number here, so its entries must stay in the order
        // of the line's cells and be no fewer than BbColumnCount.
        for (int i = 0; i < BbColumnCount; ++i)
            it->setTextAlignment(i, kAcrColumns[i].align | Qt::AlignVCenter);
        items << it;
    }
    lv1->addTopLevelItems(items);
    ProgressBar1->hide();
    TotAmt();
}

// Two columns are headed Balance, so the one to add is picked by the index BbBalance, not by its
// heading. billByBillTotal does the sum from the cell texts; an empty list hands it an empty
// vector.
void frmCollectionRegisterAuto::TotAmt() {
    QVector<QString> cells;
    const int n = lv1->topLevelItemCount();
    cells.reserve(n);
    for (int i = 0; i < n; ++i)
        cells << lv1->topLevelItem(i)->text(BbBalance);
    txtBalance->setText(billByBillTotal(cells));
}

// Rebuilds the lines from the list's cells, hidden columns included, so the report prints what is
// listed even if the filters were changed since. The date comes from the picker at the time of
// printing.
void frmCollectionRegisterAuto::cmdPrint_Click() {
    QVector<BillByBillLine> lines;
    const int n = lv1->topLevelItemCount();
    lines.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = lv1->topLevelItem(i);
        BillByBillLine line;
        for (int c = 0; c < BbColumnCount; ++c)
            line.cells[size_t(c)] = it->text(c);
        lines << line;
    }
    writeBillByBillPrinting(lines, dtpToDate->date());
    // The report window always offers its print and export commands and has no group tree.
    ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kBillByBillTemplate)), 115);
}

// Showing the panel raises the Show event that places it, and it has to be visible before Lv3 can
// take the focus. The cities are read afresh on each opening and start unticked.
void frmCollectionRegisterAuto::cmdCity_Click() {
    fraSearch->show();
    LoadAllCity();
    Lv3->setFocus();
}

// Fills Lv3 under the m_fillingCities flag, which mutes the itemChanged handler. The flag must be
// cleared on both ways out; left set, later ticks would no longer reach m_cities.
void frmCollectionRegisterAuto::LoadAllCity() {
    m_fillingCities = true;
    Lv3->clear();
    QList<QTreeWidgetItem*> items;
    try {
        for (const QString& city : billByBillCities()) {
            auto* it = new QTreeWidgetItem(QStringList{city, QString()});
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
            items << it;
        }
    } catch (...) {
        // These items are not in Lv3 yet, so nothing else owns them and they must be deleted here
        // before the exception goes on.
        qDeleteAll(items);
        m_fillingCities = false;
        throw;
    }
    Lv3->addTopLevelItems(items);
    m_fillingCities = false;
}

// Starts from nothing on each tick change, so unticking needs no special case and the cities stand
// in list order, not tick order: ticking the third row and then the first gives first, third.
void frmCollectionRegisterAuto::rebuildCitySelection() {
    m_cities.clear();
    for (int i = 0; i < Lv3->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Lv3->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            m_cities << it->text(0);
    }
    txtIndex->setText(billByBillSelectionText(m_cities));
}

void frmCollectionRegisterAuto::cmdContine_Click() {
    // An empty m_cities means no city filter: the mode goes back to empty and cmdOK_Click uses the
    // combos and text boxes again. With one city or more it becomes GroupIndex.
    CityFilterMode = m_cities.isEmpty() ? QString() : QStringLiteral("GroupIndex");
    fraSearch->hide();
    cmdOK_Click();
}

bool frmCollectionRegisterAuto::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txtDate)
            SelectAllText(txtDate);
        break;
    case QEvent::FocusOut:
        // A date picked in dtpToDate is copied to txtDate once the picker loses the focus.
        if (watched == dtpToDate)
            txtDate->setText(formatDate(dtpToDate->date()));
        break;
    case QEvent::Show:
        if (watched == fraSearch) {
            // The panel opens over the list, below the top bar, whole.
            placeSearchPanel(this, fraSearch, Frame1);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmCollectionRegisterAuto* ShowCollectionRegisterAuto() {
    auto* w = showWindow<frmCollectionRegisterAuto>(QStringLiteral("frmCollectionRegisterAuto"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w;
}

}  // namespace hv
