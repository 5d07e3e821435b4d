/*
 * Runs the depreciation chart window: load the chart as on a date, show its rows and totals, print
 * it, and post the ticked rows as journals. The constructor describes the list, buttons and total
 * boxes to a PeriodListFrame, which creates them and fills in the member pointers. cmdOK_Click()
 * loads m_rows and copies it into the list; totals, printing, posting, the line for the current
 * row and the ledger opener all read m_rows afterwards. List row and m_rows index must therefore
 * stay the same. The rate panel is fixed text and feeds no calculation.
 */
#include "statements/frmDepriciation.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/LedgerOpeners.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

enum DepColumn { DcId, DcAccount, DcOpBal, DcBefore, DcAfter, DcTotal, DcSold, DcNet, DcRate, DcDep, DcBalance };

// The order here is the order in which cmdOK_Click() lists the eleven values of a TypedRow, so the
// two must change together. Op Bal and Dep. @ receive finished texts, which is why they have no
// amount kind.
QVector<TypedColumn> depChartColumns() {
    return {
        {"", 280, Qt::AlignLeft, CellKind::Integer, true},
        {"Account", 3400, Qt::AlignLeft},
        {"Op Bal", 1600, Qt::AlignRight},
        {"Purchase Bef.", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Purchase Aft.", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Total", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Sold", 1400, Qt::AlignRight, CellKind::Amount00},
        {"Net", 0, Qt::AlignRight, CellKind::Amount00},
        {"Dep. @", 900, Qt::AlignCenter},
        {"Dep. Amt", 1300, Qt::AlignRight, CellKind::Amount00},
        {"Balance", 1500, Qt::AlignRight, CellKind::Amount00},
    };
}

// The rate panel's rows: the rate and the kinds of asset it is customary for.
const char* const kDepRates[][2] = {
    {"10 %", "Building, Furniture"},
    {"15 %", "Plant && Machinery,Motor Car,Scooter,Motorcycle,Jeep"},
    {"30 %", "Taxi,Bus,Lori Used For Rent Income"},
    {"40 %", "Life Saving Medical Eqipment,Computer Or Any Other Software"},
    {"50 %", "Plastic or Glass Container"},
    {"60 %", "Gas Cylinder"},
    {"80 %", "Rollers in Floor Mills,Iron or Steel Industry Rolling Mills Rolls"},
    {"80 %", "Energy Saving Devices"},
    {"100 %", "Temporary Structure,Water && Air Pollution Control Equipments"},
};

}  // namespace

frmDepriciation::frmDepriciation(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DEPRICIATION CHART"));

    // The addresses of members put into the shape, and those passed with it below, are where the
    // frame stores the widgets it makes. Until the frame is constructed those members are null, so
    // everything that uses them comes after it.
    PeriodListShape shape;
    shape.header = QStringLiteral("DEPRICIATION CHART");
    shape.hasFrom = false;
    shape.toCaption = QStringLiteral("As on Date");
    shape.toCaptionName = "lblDate";
    shape.toBoxName = "txtDate";
    shape.toPickerName = "dtpDate";
    shape.calendarPopup = true;
    shape.yearRule = YearRule::ReplaceYear;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Lvw1";
    shape.columns = depChartColumns();
    shape.totalsName = "Frame2";
    shape.totals = {{"Op. Value", "txtopvalue", &txtopvalue},   {"Prch Before", "txtaddition", &txtaddition},
                    {"Prch After", "txtAdd1", &txtAdd1},        {"Total", "txttotal", &txttotal},
                    {"Sold", "txtsold", &txtsold},              {"Net Balance", "txtnetbalance", &txtnetbalance},
                    {"Depriciation", "txtdepriciation", &txtdepriciation}, {"Posted", "txtposted", &txtposted},
                    {"To Post", "txttopost", &txttopost},       {"Balance", "txtbalance", &txtbalance}};
    shape.totalMaxTwips = 1700;
    shape.dates.onEmpty = OnEmpty::Keep;
    m_frame = new PeriodListFrame(this, shape,
                                  {.frame = &Frame1, .header = &lblHeader, .toBox = &txtDate, .toPicker = &dtpDate,
                                   .list = &Lvw1, .model = &Lvw1Rows, .totalsFrame = &Frame2});
    Lvw1->setMinimumSize(pxFromTwips(16000), pxFromTwips(4000));
    // The hidden net value: its box and caption stay out of sight.
    if (QLayoutItem* item = m_frame->totalsGrid->itemAtPosition(0, 5))
        item->widget()->setVisible(false);
    // Net Balance is sixth in shape.totals, hence column 5 in the caption lookup above; moving it
    // in that list means changing the column too.
    txtnetbalance->setVisible(false);
    for (QLineEdit* box : {txtopvalue, txtaddition, txtAdd1, txttotal, txtsold, txtnetbalance, txtdepriciation,
                           txtposted, txttopost, txtbalance}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);  // Tab goes from the list to the posting link
        box->setAlignment(Qt::AlignRight);
    }
    lblPost = named(new QLabel(QStringLiteral("<a href=\"post\">Post Depriciation Journal Entry to Accounts</a>"), Frame2),
                    "lblPost");
    lblPost->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Reached by Tab from the list; Enter or Space on it posts.
    lblPost->setFocusPolicy(Qt::StrongFocus);
    lblPost->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted black; }"));
    m_frame->totalsGrid->addWidget(lblPost, 2, 0, 1, 5);
    // The current row's depreciation: how much of it is posted and what is still to post.
    lblRowPosted = named(new QLabel(Frame2), "lblRowPosted");
    lblRowPosted->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ten totals make ten grid columns: the posting link takes 0 to 4 of the third row and this
    // label 5 to 9.
    m_frame->totalsGrid->addWidget(lblRowPosted, 2, 5, 1, 5);
    auto* hints = new QLabel(QStringLiteral("Alt+P : Print     F2 : Depriciation Rates     Esc : Close"), this);
    m_frame->root->insertWidget(2, hints);

    // The rate panel, information only.
    fraInfo = named(new QFrame(this), "fraInfo");
    fraInfo->setFrameShape(QFrame::Box);
    fraInfo->setAutoFillBackground(true);
    auto* info = new QGridLayout(fraInfo);
    auto* title = new QLabel(QStringLiteral("Deprication Ratio Chart"), fraInfo);
    title->setAlignment(Qt::AlignCenter);
    setHeaderFont(title);
    info->addWidget(title, 0, 0, 1, 2);
    // Its "X" closes it, as F2 and Esc do.
    auto* close = named(new QLabel(QStringLiteral("X"), fraInfo), "lblCloseInfo");
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(QStringLiteral("Close"));
    whenClicked(close, [this] { fraInfo->setVisible(false); });
    info->addWidget(close, 0, 2, Qt::AlignRight);
    int r = 1;
    for (const auto& rate : kDepRates) {
        info->addWidget(new QLabel(QString::fromUtf8(rate[0]), fraInfo), r, 0);
        // A QLabel without a buddy shows ampersands as they are, so the doubled ones are folded:
        // "Plant && Machinery" becomes "Plant & Machinery".
        auto* kind = new QLabel(QString::fromUtf8(rate[1]).replace(QStringLiteral("&&"), QStringLiteral("&")), fraInfo);
        info->addWidget(kind, r++, 1, 1, 2);
    }
    // The title has row 0 and the nine rates rows 1 to 9, so r is 10 here and the note closes the
    // panel.
    info->addWidget(new QLabel(QStringLiteral("If Any Fixed Assets is Purchase Between 01-10 To 31-03,\n"
                                              "Then Deprication Rate is Half Allowed."),
                               fraInfo),
                    r, 0, 1, 3);
    // No layout of the window holds the panel, so it is sized and placed by hand, once all its
    // labels are in.
    fraInfo->adjustSize();
    fraInfo->move(pxFromTwips(3000), pxFromTwips(1500));
    fraInfo->setVisible(false);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(lblPost, &QLabel::linkActivated, this, [this] { lblPost_Click(); });
    // The list has a selection model only after the frame has given it a model, and setting
    // another model later would replace it and lose this connection.
    connect(Lvw1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showRowPosted(); });
    // Enter or a double-click on a row: the asset's ledger over the year in the log book.
    connect(m_frame, &PeriodListFrame::activated, this, [this](int row) {
        if (row >= 0 && row < m_rows.size())
            openLedgerForPeriod(m_rows[row].accountName, login().FyStart, login().FyEnd);
    });
    WindowKeys::install(this, [this] { escape(); });
    installEventFilter(this);
    // A key press goes to the focused widget first, so the filter must sit on the children too for
    // F2 to work everywhere. The loop covers only widgets that exist by now; one created later
    // needs its own filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    m_frame->setTabOrder();
    QWidget::setTabOrder(Lvw1, lblPost);

    // Opening: the year's limits, the year's end, the half-year date.
    m_frame->datepickaa();
    setPickerDate(dtpDate, login().FyEnd);
    dtpCheckDate = DepreciationHalfYearDate(login().FyStartYear().toInt());
    m_frame->showPickerDates();
    txtDate->setFocus();
}

void frmDepriciation::cmdOK_Click() {
    try {
        // If loading throws, the assignment never happens, so m_rows, the list and the totals stay
        // as they were and still agree.
        m_rows = LoadDepreciationChart(dtpDate->date(), dtpCheckDate);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> rows;
    rows.reserve(m_rows.size());
    // One list row per chart row, in the same order and with none skipped: this is what lets a
    // list row number serve as an index into m_rows.
    for (const DepreciationRow& d : m_rows)
        rows.append(TypedRow{{d.accountId, d.accountName, d.openingText(), d.purchaseBefore, d.purchaseAfter, d.total,
                              d.sold, d.net, d.rateText(), d.depreciation, d.balance}});
    Lvw1Rows->setRows(rows);
    total();
    m_frame->selectFirstRow();  // so that the line under the list tells of a row at once
    // Selecting a row reaches this through the signal, but an empty chart has no row to select;
    // the direct call then clears the old text.
    showRowPosted();
}

void frmDepriciation::showRowPosted() {
    const int row = m_frame->currentRow();
    if (row < 0 || row >= m_rows.size()) {
        lblRowPosted->clear();
        return;
    }
    const DepreciationRow& r = m_rows[row];
    lblRowPosted->setText(r.accountName + QStringLiteral(" : Dep. Amt ") + r.depreciation.format00() +
                          QStringLiteral(", Posted ") + r.posted.format00() + QStringLiteral(", To Post ") +
                          r.toPost.format00());
}

void frmDepriciation::total() {
    // Sums every listed row, ticked or not.
    const DepreciationTotals t = DepreciationTotalsOf(m_rows);
    txtopvalue->setText(t.opValue);
    txtaddition->setText(t.addition);
    txtAdd1->setText(t.add1);
    txttotal->setText(t.total);
    txtsold->setText(t.sold);
    txtnetbalance->setText(t.net);
    txtdepriciation->setText(t.depreciation);
    txtposted->setText(t.posted);
    txttopost->setText(t.toPost);
    txtbalance->setText(t.balance);
}

void frmDepriciation::cmdPrint_Click() {
    try {
        WriteDepreciationPrinting(m_rows, dtpDate->date());
        // Reached only when the rows have been written; a failed write throws past it and no
        // preview opens.
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(DepreciationTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmDepriciation::lblPost_Click() {
    // The depreciation journals are new vouchers of the journal's rights row.
    if (!requireSaveRight(QStringLiteral("Journal"), 0))
        return;
    // Posting works on copies of the loaded rows, picked by ticked row number; a number beyond
    // m_rows is passed over. With nothing ticked the call is still made, with an empty list.
    QVector<DepreciationRow> ticked;
    for (int row : Lvw1Rows->tickedRows())
        if (row < m_rows.size())
            ticked.append(m_rows[row]);
    try {
        const int posted = PostDepreciation(ticked, dtpDate->date(), login().CurrentUserID, login().CurrentUserName);
        Msg::info(QString::number(posted) + QStringLiteral(" Entries Posted Sucessfully"), QString());
    } catch (const PostingRefused& e) {
        // A refusal has its own handler ahead of the general one, so the user sees its message as
        // a notice and not in the error box.
        Msg::exclamation(e.message());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmDepriciation::toggleRatePanel() {
    fraInfo->setVisible(!fraInfo->isVisible());
    // The panel overlaps its sibling widgets, so it is brought to the front each time it is shown.
    if (fraInfo->isVisible())
        fraInfo->raise();
}

void frmDepriciation::escape() {
    // The first Esc only puts the rate panel away; the next one closes the window.
    if (fraInfo->isVisible())
        fraInfo->setVisible(false);
    else
        close();
}

bool frmDepriciation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            // Returning true also stops the key from travelling on to the parent widgets, which
            // carry the same filter and would toggle the panel straight back.
            toggleRatePanel();
            return true;
        }
        // These keys post from here and are consumed, so the label's own keyboard handling of
        // links cannot start a second posting through linkActivated.
        if (watched == lblPost && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            lblPost_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
