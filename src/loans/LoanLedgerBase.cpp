/*
 * Builds and fills the window parts that both loan ledgers have in common. A ledger window makes
 * its shape with loanLedgerShape and hands it to buildFrame, which must run first because the
 * party grid, the totals and the opening all reach through m_frame or the widgets taken from it.
 * buildPartyBox comes before partyGrid, and finishOpening comes last. After a walk, showTotals
 * fills the six boxes from the list, and printLedger later reads those same boxes, so what is
 * printed is what was last shown. The window sets txtInerestRate itself before it calls typedRate.
 */
#include "loans/LoanLedgerBase.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "loans/LoanLedger.h"
#include "loans/LoanPosting.h"
#include "platform/Format.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

// Without the leading date the list has 13 columns: the left amounts are 3, 4 and 5, the separator
// is 6 and the right amounts are 10, 11 and 12. With it there are 14 and each of these moves up by
// one, so the column numbers given to buildFrame and showTotals have to match this flag.
PeriodListShape loanLedgerShape(bool leadingDate, const char* listName, const char* closeName, YearRule rule) {
    PeriodListShape shape;
    shape.header = QStringLiteral("LOAN LEDGER");
    shape.yearRule = rule;
    shape.buttons = {{"&OK", "cmdOK"}, {"&Print", "cmdPrint"}, {"C&lose", closeName, true}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = listName;
    if (leadingDate)
        shape.columns = {{"Date", 0, Qt::AlignLeft, CellKind::Date}};
    for (int half = 0; half < 2; ++half) {
        if (half == 1)
            shape.columns.append({"|", 400, Qt::AlignHCenter});
        shape.columns.append({{"Date", 1150, Qt::AlignLeft, CellKind::Date},
                              {"Type", 0, Qt::AlignLeft},
                              {"Remarks", 2000, Qt::AlignLeft},
                              {"Dr. Amt", 1300, Qt::AlignRight, CellKind::Amount00},
                              {"Cr. Amt", 1300, Qt::AlignRight, CellKind::Amount00},
                              {"Balance", 1400, Qt::AlignRight, CellKind::Amount00}});
    }
    // The order matters: fitLoanLedgerList pairs the total at place i with amountColumns[i]. The
    // names ending in 1 belong to the left half.
    shape.totals = {{"Total Dr.", "txtTotalDr1"}, {"Total Cr.", "txtTotalCr1"}, {"Balance", "txtBalance1"},
                    {"Total Dr.", "txtTotalDr"},  {"Total Cr.", "txtTotalCr"},  {"Balance", "txtBalance"}};
    shape.totalMaxTwips = 0;  // the boxes take the widths of the columns they stand under
    shape.dates.fromAtYearStart = true;  // the latest voucher date goes to the To date only
    shape.dates.toOnly = true;
    shape.dates.onEmpty = OnEmpty::Today;
    return shape;
}

void fitLoanLedgerList(PeriodListFrame* frame, const std::array<int, 6>& amountColumns) {
    QTreeView* list = frame->list;
    // Every amount column and total box shows the largest amount whole, "0.00" without grouping.
    const int need = list->fontMetrics().horizontalAdvance(QStringLiteral("-9999999999.99")) +
                     2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 8;
    // Columns are only widened here, so one that is already wider keeps its width.
    for (int c : amountColumns)
        if (list->columnWidth(c) < need)
            list->setColumnWidth(c, need);
    // The list is as wide as its columns, so that both halves are seen side by side.
    widenToShownColumns(list);
    const auto widthOf = [list](int first, int last) {
        int w = 0;
        for (int c = first; c <= last; ++c)
            if (!list->isColumnHidden(c))
                w += list->columnWidth(c);
        return w;
    };

    // The columns are fitted by now; without a totals grid of exactly six boxes only the boxes
    // keep their old layout.
    QGridLayout* g = frame->totalsGrid;
    if (!g || frame->totals.size() != 6)
        return;
    // Columns of the totals bar: 0 under what comes before the left amounts, 1-3 the left boxes,
    // 4 under what lies between the halves' amounts, 5-7 the right boxes.
    QVector<QPair<QWidget*, QWidget*>> parts;  // caption, box
    for (int col = 0; col < 6; ++col)
        parts << qMakePair(g->itemAtPosition(0, col)->widget(), g->itemAtPosition(1, col)->widget());
    // All six pairs leave the grid before one is put back, because the new places overlap the old:
    // the first pair moves from column 0 to column 1, where the second stood.
    for (const auto& p : parts) {
        g->removeWidget(p.first);
        g->removeWidget(p.second);
    }
    const int spacing = std::max(0, g->horizontalSpacing());
    for (int i = 0; i < 6; ++i) {
        // Places 0, 1, 2 go to grid columns 1, 2, 3 and places 3, 4, 5 to 5, 6, 7, which leaves
        // column 4 as the gap between the halves.
        const int col = i < 3 ? i + 1 : i + 2;
        g->addWidget(parts[i].first, 0, col);
        g->addWidget(parts[i].second, 1, col);
        g->setColumnStretch(col, 0);
        parts[i].second->setMinimumWidth(0);
        // The grid adds its spacing after each box, so the box is narrower by that much: a list
        // column of 100 pixels with a spacing of 6 gets a box of 94, and the next box still starts
        // under its own column.
        parts[i].second->setFixedWidth(list->columnWidth(amountColumns[size_t(i)]) - spacing);
    }
    // The blank before the left boxes is the width of the shown columns before the first amount (0
    // to 2 when that is column 3). Hidden columns count as nothing, and the floor of 0 covers a
    // sum smaller than the deduction.
    g->setColumnMinimumWidth(0, std::max(0, widthOf(0, amountColumns[0] - 1) - 12));
    g->setColumnMinimumWidth(4, std::max(0, widthOf(amountColumns[2] + 1, amountColumns[3] - 1) - spacing));
    g->setColumnStretch(6, 0);
    // The empty column after the last box takes the spare width, so a wider window does not pull
    // the boxes away from their columns.
    g->setColumnStretch(8, 1);
}

LoanLedgerBase::LoanLedgerBase(QWidget* parent) : QWidget(parent) {}

// The parts are looked up by the names loanLedgerShape gives them, so a name changed there must be
// changed here too.
void LoanLedgerBase::buildFrame(const PeriodListShape& shape, const std::array<int, 6>& amountColumns) {
    m_frame = new PeriodListFrame(this, shape);
    lblHeader = m_frame->header;
    txtFromDate = m_frame->fromBox;
    dtpFromDate = m_frame->fromPicker;
    txtToDate = m_frame->toBox;
    dtpToDate = m_frame->toPicker;
    cmdOK = m_frame->button("cmdOK");
    cmdPrint = m_frame->button("cmdPrint");
    txtTotalDr1 = m_frame->total("txtTotalDr1");
    txtTotalCr1 = m_frame->total("txtTotalCr1");
    txtBalance1 = m_frame->total("txtBalance1");
    txtTotalDr = m_frame->total("txtTotalDr");
    txtTotalCr = m_frame->total("txtTotalCr");
    txtBalance = m_frame->total("txtBalance");
    fitLoanLedgerList(m_frame, amountColumns);
}

void LoanLedgerBase::buildPartyBox() {
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(4200));
}

// Needs both m_frame and cboAccountName to exist. Column 2 stretches, which keeps the controls in
// the first columns together at the left.
QGridLayout* LoanLedgerBase::partyGrid() {
    auto* own = new QWidget(this);
    auto* grid = new QGridLayout(own);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Account Name"), own), 0, 0);
    grid->addWidget(cboAccountName, 1, 0);
    grid->setColumnStretch(2, 1);
    m_frame->root->insertWidget(1, own);
    return grid;
}

void LoanLedgerBase::finishOpening() {
    // The lambda calls the virtual method at the click, so it reaches the ledger's own
    // cmdPrint_Click.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    WindowKeys::install(this);

    move(0, 0);
    runShowingErrors([this] { LoadAllAccount(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    cboAccountName->setFocus();
}

// The parties are read before the box is cleared, so a read that throws leaves the old list in
// place. Each item carries the account's key as its data, and an empty list selects nothing.
void LoanLedgerBase::LoadAllAccount() {
    const QVector<LoanAccountRow> parties = loanParties();
    cboAccountName->clear();
    for (const LoanAccountRow& a : parties)
        cboAccountName->addItem(a.name, a.id);
    cboAccountName->setCurrentIndex(parties.isEmpty() ? -1 : 0);
}

std::optional<double> LoanLedgerBase::typedRate() {
    return readRateBox(txtInerestRate, QStringLiteral("Interest {%}"));
}

// Call it after the list is filled, since the debit and credit totals are summed from its rows
// while the two balances come from the walk. The four columns leave out the balance columns, for
// example 3, 4, 10 and 11 in a list without the leading date.
void LoanLedgerBase::showTotals(TypedListModel* rows, const Amount& principal, const Amount& interest,
                                const std::array<int, 4>& amountColumns) {
    txtBalance1->setText(principal.format00());
    txtBalance->setText(interest.format00());
    // The totals add up the list's amount columns.
    const std::array<QString, 4> totals =
        loanLedgerTotalTexts(rows->columnTotal(amountColumns[0]), rows->columnTotal(amountColumns[1]),
                             rows->columnTotal(amountColumns[2]), rows->columnTotal(amountColumns[3]));
    txtTotalDr1->setText(totals[0]);
    txtTotalCr1->setText(totals[1]);
    txtTotalDr->setText(totals[2]);
    txtTotalCr->setText(totals[3]);
}

void LoanLedgerBase::printLedger(const QVector<QStringList>& rows) {
    LoanLedgerPrint p;
    p.rows = rows;
    p.boxes = {txtTotalDr1->text(), txtTotalCr1->text(), txtBalance1->text(),
               txtTotalDr->text(),  txtTotalCr->text(),  txtBalance->text()};
    p.title = lblHeader->text();
    p.from = dtpFromDate->date();
    p.to = dtpToDate->date();
    // Printing is refilled before the report opens on it; if the write throws, no report is shown.
    writeLoanLedgerPrinting(p);
    ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kLoanLedgerTemplate)), 115);
}

TypedCell loanLedgerDateCell(const QDate& d) { return d.isValid() ? TypedCell(d) : TypedCell(); }

TypedCell loanLedgerAmountCell(const std::optional<Amount>& a) { return a ? TypedCell(*a) : TypedCell(); }

}  // namespace hv
