/*
 * Lists the unpaid bills of chosen debtors as on a date, the debtors picked by two field filters
 * or by ticked cities. cmdOK_Click turns that choice into a filter and fill runs it: one pass
 * gives the listing and its total, then lv1Rows draws the line texts from it page by page. The
 * city panel joins the same path, since cmdContine_Click sets CityFilterMode and then calls
 * cmdOK_Click. fill replaces m_listing and m_pages together, so the total and the print speak of
 * the same lines. buildUi has to run before wire, which connects the widgets it makes.
 */
#include "casebooks/frmCollectionRegisterAuto.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "casebooks/CaseBookList.h"
#include "platform/Format.h"
#include "reports/PeriodListFrame.h"
#include "reports/QueryRowSource.h"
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
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace hv {

namespace {

// QProgressBar counts in int while the listing counts in qsizetype, so larger counts are capped
// instead of wrapping to a negative: 12 stays 12, 3000000000 becomes 2147483647.
int acrBarValue(qsizetype n) { return int(std::min<qsizetype>(n, INT_MAX)); }

}  // namespace

frmCollectionRegisterAuto::frmCollectionRegisterAuto(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Auto Bill By Bill Report"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    // These need the choices that buildUi put into the boxes: on a list that can't be edited,
    // setCurrentText picks the entry with that text and changes nothing when there is none.
    cboSearch->setCurrentText(QStringLiteral("City"));
    cboSearch1->setCurrentText(QStringLiteral("AccountName"));
    CityFilterMode.clear();
    datepickaa();
    maxdaterecord();
}

void frmCollectionRegisterAuto::buildUi() {
    PeriodListShape shape;
    shape.header = QStringLiteral("Auto Bill By Bill Report");
    shape.hasFrom = false;
    shape.toCaption = QStringLiteral("As on Date");
    shape.toCaptionName = "lblDate";
    shape.toBoxName = "txtDate";
    shape.dateBoxTwips = 1500;
    // The picker takes no focus: its date shows in the box as it changes.
    shape.pickerToBox = PeriodListShape::PickerToBox::OnChange;
    shape.search = billByBillFirstChoices();
    shape.searchListTwips = 2200;
    shape.searchBoxTwips = 2200;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    // The header with the filters; the as-on date and the buttons at the right below it.
    shape.arrangement = TopBarArrangement::SearchBesideHeader;
    shape.columns = billByBillColumns();
    // The frame gets the addresses of this window's pointers and fills them in, so nothing that
    // uses Frame1, lv1 or lv1Rows may come before this statement.
    m_frame = new PeriodListFrame(this, shape, {.frame = &Frame1, .header = &lblHeader, .toCaption = &lblDate,
                                                  .toBox = &txtDate, .toPicker = &dtpToDate, .searchList = &cboSearch,
                                                  .searchBox = &txtSearch, .list = &lv1, .model = &lv1Rows});
    lv1->header()->setSectionsClickable(false);
    // The amount columns take the largest amount whole, a party's balance with its " Dr." too.
    {
        // The width from the column's own definition is kept as a floor. The column is narrowed to
        // 0 so that what is read back below comes from the fit. With a floor of 120, a fitted 100
        // and 25 for the suffix, the column gets 125; with a fitted 80 it would need 105 and so
        // stays at 120.
        const int partyBalance = lv1->columnWidth(BbPartyBalance);
        lv1->setColumnWidth(BbPartyBalance, 0);
        fitLargestAmount(lv1, {BbPartyBalance, BbBillAmt, BbAdjAmt, BbBalance});
        lv1->setColumnWidth(BbPartyBalance,
                            std::max(partyBalance, lv1->columnWidth(BbPartyBalance) +
                                                       lv1->fontMetrics().horizontalAdvance(QStringLiteral(" Dr."))));
    }

    // Its own: the second filter pair and the city button after the first pair.
    cboSearch1 = named(new QComboBox(Frame1), "cboSearch1");
    cboSearch1->addItems(billByBillSecondChoices());
    cboSearch1->setMinimumWidth(pxFromTwips(2200));
    txtSearch1 = named(new QLineEdit(Frame1), "txtSearch1");
    txtSearch1->setMinimumWidth(pxFromTwips(2200));
    cmdCity = named(new QPushButton(QStringLiteral("Select City"), Frame1), "cmdCity");
    for (QWidget* w : std::initializer_list<QWidget*>{cboSearch1, txtSearch1, cmdCity})
        m_frame->headerRow->addWidget(w);
    Picture1 = named(new QWidget(Frame1), "Picture1");
    Picture1->hide();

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
    // Hidden, the bar takes no room and the spacer pushes the total to the right; shown, its
    // stretch factor of 1 gives it the spare width ahead of the spacer's 0.
    totals->addWidget(ProgressBar1, 1);
    totals->addStretch();
    totals->addWidget(lblTotal);
    totals->addWidget(txtBalance);

    m_frame->root->addWidget(Frame2);

    // ---- city panel (over the list) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    // The panel is a child of the window but sits in no layout, so it floats over the list and has
    // to be placed by hand (see eventFilter). The filled background keeps the list from showing
    // through.
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    Lv3 = named(new QTreeView(fraSearch), "Lv3");
    Lv3Rows = new TypedListModel({{"Select Source", 3600, Qt::AlignLeft, CellKind::Text, true}, {"ID", 0, Qt::AlignLeft}},
                                 Lv3);
    setUpTypedList(Lv3, Lv3Rows);
    Lv3->setMinimumSize(pxFromTwips(4000), pxFromTwips(4500));
    txtIndex = named(new QLineEdit(fraSearch), "txtIndex");
    txtIndex->hide();
    cmdContine = named(new QPushButton(QStringLiteral("Continue"), fraSearch), "cmdContine");
    auto* panel = new QVBoxLayout(fraSearch);
    panel->addWidget(Lv3, 1);
    panel->addWidget(cmdContine, 0, Qt::AlignRight);
    // A child hidden explicitly stays hidden when its window is first shown, so the panel waits
    // for cmdCity_Click.
    fraSearch->hide();

    const QList<QWidget*> order = {cboSearch, txtSearch, cboSearch1, txtSearch1, cmdCity, txtDate,
                                   cmdOK,     cmdPrint,  cmdClose,   lv1,        Lv3,     cmdContine};
    // Each call links one widget to the one before it, hence the start at 1: twelve widgets make
    // eleven links.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(16500), pxFromTwips(9000));
}

void frmCollectionRegisterAuto::wire() {
    // The panel's Show event goes to the panel, not to this window, so it has to be watched to be
    // placed.
    fraSearch->installEventFilter(this);

    // fill lets DbError through, and an exception must not escape from a slot into Qt's event
    // loop, so the handlers run inside runShowingErrors.
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdOK_Click(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdPrint_Click(); }); });
    connect(cmdCity, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdCity_Click(); }); });
    connect(cmdContine, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdContine_Click(); }); });
    connect(Lv3Rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Other changes to the rows, such as their text, name other roles and leave the
                // selection alone.
                if (!m_fillingCities && roles.contains(Qt::CheckStateRole))
                    rebuildCitySelection();
            });
    // Esc closes the report at once, the city panel included.
    WindowKeys::install(this);
}

void frmCollectionRegisterAuto::datepickaa() { m_frame->datepickaa(); }

void frmCollectionRegisterAuto::maxdaterecord() { m_frame->maxdaterecord(); }

void frmCollectionRegisterAuto::cmdOK_Click() {
    BillByBillFilter filter;
    // In city mode the two search pairs are not read at all, whatever they still show; in field
    // mode byCities keeps its default and the cities are left out.
    if (CityFilterMode == QLatin1String("GroupIndex")) {
        filter.byCities = true;
        filter.cities = m_cities;
    } else {
        filter.pick1 = cboSearch->currentText();
        filter.text1 = txtSearch->text();
        filter.pick2 = cboSearch1->currentText();
        filter.text2 = txtSearch1->text();
    }
    fill(filter, dtpToDate->date());
}

void frmCollectionRegisterAuto::fill(const BillByBillFilter& filter, const QDate& asOn) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The listing is built in a local before the list is touched: if the query throws, lv1Rows,
    // m_pages and m_listing still belong to the previous fill.
    auto listing = std::make_shared<const BillByBillListing>(
        listBillByBill(filter, asOn, [this](qsizetype done, qsizetype total) {
            // The maximum goes first because QProgressBar ignores a value outside its range: with
            // the maximum still at 100, a value of 120 out of 250 would be dropped.
            ProgressBar1->setMaximum(acrBarValue(total));
            ProgressBar1->setValue(acrBarValue(done));
        }));
    // The lines by their places in the listing; their texts are read a page at a time.
    QVector<qint64> places(listing->lines.size());
    for (qsizetype i = 0; i < places.size(); ++i)
        places[i] = qint64(i);
    // The page reader holds its own share of the listing, so pages can still be read while this
    // source lives, whatever m_listing points to by then.
    auto source = std::make_unique<KeyedRowSource<BillByBillLine>>(
        std::move(places), [listing](const QVector<qint64>& page) { return readBillByBillPage(*listing, page); });
    // Taken before the move, which leaves source empty. The model owns the object, so this plain
    // pointer is good until the next setSource and is renewed at each fill.
    KeyedRowSource<BillByBillLine>* pages = source.get();
    ProgressBar1->hide();
    lv1Rows->setSource(std::move(source));
    lv1->scrollToTop();  // a new list shows its first screen, wherever the last one was scrolled to
    m_pages = pages;
    // Has to be stored before TotAmt, which reads the total from m_listing and not from the rows
    // on screen.
    m_listing = std::move(listing);
    TotAmt();
    // Each debtor's receipts of any kind are set off against its bills: a voucher saved elsewhere
    // lists the bills again as asked.
    m_frame->listFilled(DataEvents::Reach{.everyKind = true}, -1, [this, filter, asOn] { fill(filter, asOn); });
}

void frmCollectionRegisterAuto::TotAmt() {
    txtBalance->setText(m_listing ? billByBillListedTotal(*m_listing) : QStringLiteral("0"));
}

void frmCollectionRegisterAuto::cmdPrint_Click() {
    // records() holds just the pages read so far: with 500 lines listed and 100 scrolled into
    // view, the print would stop at 100 without this. Before the first fill there is no source and
    // an empty set is written.
    lv1Rows->fetchAll();
    writeBillByBillPrinting(m_pages ? m_pages->records() : QVector<BillByBillLine>(), dtpToDate->date());
    // The report window always offers its print and export commands and has no group tree.
    ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kBillByBillTemplate)), 115);
}

void frmCollectionRegisterAuto::cmdCity_Click() {
    fraSearch->show();
    LoadAllCity();
    Lv3->setFocus();
}

void frmCollectionRegisterAuto::LoadAllCity() {
    // Cleared ahead of the query, so a failure in billByBillCities leaves the panel empty and not
    // showing earlier cities.
    Lv3Rows->clear();
    QVector<TypedRow> rows;
    for (const QString& city : billByBillCities())
        rows << TypedRow{{city}};
    m_fillingCities = true;
    Lv3Rows->setRows(std::move(rows));
    m_fillingCities = false;
}

void frmCollectionRegisterAuto::rebuildCitySelection() {
    // Built anew from the ticks at each change instead of adding or removing one city, so an
    // unticked city can't linger and txtIndex agrees with m_cities.
    m_cities.clear();
    for (int i : Lv3Rows->tickedRows())
        m_cities << Lv3Rows->cellText(i, 0);
    txtIndex->setText(billByBillSelectionText(m_cities));
}

void frmCollectionRegisterAuto::cmdContine_Click() {
    // The mode has to be set before cmdOK_Click, which reads it to choose between the cities and
    // the search fields.
    CityFilterMode = m_cities.isEmpty() ? QString() : QStringLiteral("GroupIndex");
    fraSearch->hide();
    cmdOK_Click();
}

bool frmCollectionRegisterAuto::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Placing the panel on its Show event fits it to the window's size at that moment, so a
        // resize since the last opening does no harm. The event is passed on, not consumed.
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
    return showFittedWindow<frmCollectionRegisterAuto>(QStringLiteral("frmCollectionRegisterAuto"));
}

}  // namespace hv
