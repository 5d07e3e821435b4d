// The log book's handy ledger, bill-wise log and party overview: their frames' controls and the
// loaders and print behind their view buttons, OK and Print.
#include "books/frmLogBook.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "books/BillWiseLog.h"
#include "books/BookList.h"
#include "books/HandyLedger.h"
#include "books/PartyOverview.h"
#include "masters/Balances.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// Builds the controls of three views and fills them from loader results.
// setUpHandyBillWiseNutshell has to run first, because it makes the models, boxes and options that
// the loads use. A load looks up the account, freezes the request with asked() and hands it to a
// fill method, which sets rows and boxes and then registers itself with follow(). The handy ledger
// and the bill-wise log keep typed rows behind the shown text, and their totals or print take
// those rows back from the model.
const TypedColumn kLbvHandyColumns[] = {
    {"Date", 1800, Qt::AlignLeft},    {"Type", 2500, Qt::AlignLeft},    {"Debit", 2500, Qt::AlignRight},
    {"Credit", 2500, Qt::AlignRight}, {"Balance", 2500, Qt::AlignRight},
};
// RefID and Voucher ID have width 0, so their places stay in the row without being shown. lbvModel
// leaves such columns out of its widening, which would otherwise open them.
const TypedColumn kLbvBillWiseColumns[] = {
    {"RefID", 0, Qt::AlignLeft},           {"Date", 1300, Qt::AlignLeft},
    {"Type", 2000, Qt::AlignLeft},         {"EMl No.", 1000, Qt::AlignLeft},
    {"Voucher ID", 0, Qt::AlignCenter},    {"Remarks /Chlns", 1400, Qt::AlignLeft},
    {"Total Amt.", 1400, Qt::AlignRight},  {"Adj. Amt.", 1400, Qt::AlignRight},
    {"Pending Amt.", 1400, Qt::AlignRight}, {"Due Date", 1300, Qt::AlignLeft},
    {"Days", 800, Qt::AlignCenter},
};
const TypedColumn kLbvSalesColumns[] = {{"Sale Details", 1800, Qt::AlignLeft}, {"Value", 1100, Qt::AlignRight}};
const TypedColumn kLbvItemColumns[] = {
    {"Items Sold", 1300, Qt::AlignLeft}, {"Qty", 600, Qt::AlignRight}, {"Amt", 1000, Qt::AlignRight}};
const TypedColumn kLbvTaxColumns[] = {{"Particulars", 1600, Qt::AlignLeft}, {"Value", 1000, Qt::AlignRight}};
const TypedColumn kLbvContactColumns[] = {{"", 2900, Qt::AlignLeft}};

// A list over its columns; a column is widened where its header would not fit.
template <std::size_t N>
TypedListModel* lbvModel(QTreeView* view, const TypedColumn (&columns)[N]) {
    auto* m = new TypedListModel(QVector<TypedColumn>(std::begin(columns), std::end(columns)), view);
    setupBookList(view, m);
    const QFontMetrics fm(view->header()->font());
    // A column of 60 pixels whose header needs 58 becomes 68 wide, while one of 90 stays at 90.
    for (int i = 0; i < int(N); ++i)
        if (columns[i].twips > 0)
            view->setColumnWidth(i, std::max(view->columnWidth(i),
                                             fm.horizontalAdvance(QString::fromUtf8(columns[i].header)) + 10));
    return m;
}

// The party overview's lists: wide enough for their columns, the first column taking what
// room is left.
void lbvFitOverviewList(QTreeView* view) {
    // The widths are summed before the first column is set to stretch, since from then on its
    // width follows the view. Columns of 120 and 75 pixels, a frame of 1 and a scroll bar of 16
    // give a minimum of 195 + 2 + 16 = 213.
    int width = 0;
    for (int i = 0; i < view->model()->columnCount(); ++i)
        width += view->columnWidth(i);
    view->setMinimumWidth(width + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width());
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QLineEdit* lbvBox(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setFixedWidth(pxFromTwips(1500));
    return t;
}

// A caption over a box.
QVBoxLayout* lbvCaptioned(QWidget* parent, const char* caption, QWidget* w) {
    // The layout is returned without a parent, so the caller has to add it to another layout,
    // which then owns it.
    auto* cell = new QVBoxLayout;
    cell->setSpacing(1);
    cell->addWidget(new QLabel(QString::fromUtf8(caption), parent));
    cell->addWidget(w);
    return cell;
}

QVector<QStringList> lbvOneColumn(const QStringList& lines) {
    QVector<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString& l : lines)
        rows << QStringList{l};
    return rows;
}

}  // namespace

void frmLogBook::setUpHandyBillWiseNutshell() {
    // handy ledger
    lv3Rows = lbvModel(lv3, kLbvHandyColumns);

    // bill-wise log: the filters over the list, the totals and the balance line under it
    lv15Rows = lbvModel(lv15, kLbvBillWiseColumns);
    // Radio buttons with the same parent exclude one another by default, so these three need no
    // button group but have to stay children of one frame.
    optShowAll = new QRadioButton(QStringLiteral("Sho&w All"), fraBillWiseLog);
    optPending = new QRadioButton(QStringLiteral("P&ending Only"), fraBillWiseLog);
    optClear = new QRadioButton(QStringLiteral("Clear O&nly"), fraBillWiseLog);
    chkDueBills = new QCheckBox(QStringLiteral("Due Bills "), fraBillWiseLog);
    chkUndueBills = new QCheckBox(QStringLiteral("Undue Bills "), fraBillWiseLog);
    optShowAll->setObjectName(QStringLiteral("optShowAll"));
    optPending->setObjectName(QStringLiteral("optPending"));
    optClear->setObjectName(QStringLiteral("optClear"));
    chkDueBills->setObjectName(QStringLiteral("chkDueBills"));
    chkUndueBills->setObjectName(QStringLiteral("chkUndueBills"));
    optShowAll->setChecked(true);
    chkDueBills->setChecked(true);
    chkUndueBills->setChecked(true);
    auto* filters = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{optShowAll, optPending, optClear, chkDueBills, chkUndueBills})
        filters->addWidget(w);
    filters->addStretch();
    if (auto* outer = qobject_cast<QVBoxLayout*>(fraBillWiseLog->layout()))
        outer->insertLayout(0, filters);

    txtTotalDr15 = lbvBox(fraBillWise, "txtTotalDr15");
    txtTotalCr15 = lbvBox(fraBillWise, "txtTotalCr15");
    txtBalance15 = lbvBox(fraBillWise, "txtBalance15");
    lblBalance15 = new QLabel(fraBillWise);
    lblBalance15->setObjectName(QStringLiteral("lblBalance15"));
    {
        QFont f = lblBalance15->font();
        f.setBold(true);
        lblBalance15->setFont(f);
    }
    auto* under = new QHBoxLayout;
    under->addWidget(lblBalance15, 0, Qt::AlignBottom);
    under->addStretch();
    under->addLayout(lbvCaptioned(fraBillWise, "Total Dr.", txtTotalDr15));
    under->addLayout(lbvCaptioned(fraBillWise, "Total Cr.", txtTotalCr15));
    under->addLayout(lbvCaptioned(fraBillWise, "Balance", txtBalance15));
    if (auto* inner = qobject_cast<QVBoxLayout*>(fraBillWise->layout())) {
        // The first item gets the spare height, so the totals row added after it keeps to its own
        // height.
        inner->setStretch(0, 1);
        inner->addLayout(under);
    }

    // party overview: four lists side by side under their labels, the contact list the full
    // height of the frame; the other lists of the frame are not used
    for (QTreeView* l : nutshellLists) {
        // The lists are recognised by object name. All four names have to turn up, since lbvModel
        // uses each view straight away. The other lists are hidden, not deleted, and stay in
        // nutshellLists.
        const QString n = l->objectName();
        if (n == QLatin1String("lv8"))
            lv8 = l;
        else if (n == QLatin1String("lv9"))
            lv9 = l;
        else if (n == QLatin1String("lv10"))
            lv10 = l;
        else if (n == QLatin1String("lv14"))
            lv14 = l;
        else
            l->setVisible(false);
    }
    lv8Rows = lbvModel(lv8, kLbvSalesColumns);
    lv9Rows = lbvModel(lv9, kLbvItemColumns);
    lv10Rows = lbvModel(lv10, kLbvTaxColumns);
    lv14Rows = lbvModel(lv14, kLbvContactColumns);
    for (QTreeView* l : {lv8, lv9, lv10, lv14})
        lbvFitOverviewList(l);
    // A widget takes no second layout while it has one, so the old one goes first. Deleting a
    // layout leaves the widgets it arranged alive, and they are placed again below.
    delete fraNutshell->layout();
    auto* grid = new QGridLayout(fraNutshell);
    const QList<QPair<const char*, QTreeView*>> lists = {{"Sales Overview", lv8},
                                                         {"Item Wise Sales", lv9},
                                                         {"Tax  Details", lv10},
                                                         {"Contact Info && Reminders", lv14}};
    int column = 0;
    for (const auto& [caption, list] : lists) {
        // A label without a buddy shows ampersands as written, so the doubled one in the last
        // caption is reduced to a single one.
        auto* label = new QLabel(QString::fromUtf8(caption).replace(QStringLiteral("&&"), QStringLiteral("&")), fraNutshell);
        grid->addWidget(label, 0, column);
        // The contact list spans rows 1 and 2 while the others take row 1 alone. Both rows stretch
        // equally, so the shorter lists get about half the height.
        grid->addWidget(list, 1, column, list == lv14 ? 2 : 1, 1);
        ++column;
    }
    // isHidden picks out the lists hidden above. isVisible would not do, since it is also false
    // for lists whose window is not on screen yet.
    for (QTreeView* l : nutshellLists)
        if (l->isHidden())
            grid->addWidget(l, 3, 0);  // kept out of sight
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
}

void frmLogBook::GetHandyLedger() {
    // Serves both ways of failing. The follow is stopped along with the emptying, or a later save
    // for the account loaded before could fill the list again.
    auto clearBoxes = [this] {
        lv3Rows->clear();
        stopFollowing(lv3Rows);
        for (QLineEdit* t : {txtOpBal3, txtTotalDr3, txtTotalCr3, txtBalance3})
            t->clear();
    };
    try {
        if (!accountForLoad(lv3Rows)) {
            clearBoxes();
            return;
        }
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
        // asked() has to come after accountForLoad, since it takes the account key that the lookup
        // stores.
        fillHandyLedger(asked());
    } catch (const std::exception& e) {
        clearBoxes();
        ProgressBar1->setVisible(false);
        Msg::error(e);
        return;
    }
    ProgressBar1->setVisible(false);
}

void frmLogBook::fillHandyLedger(const Asked& a) {
    HandyLedgerView v = loadHandyLedger(a.accountId, a.from, a.to);
    // The model keeps the typed rows and gets a cell's text through the lambda, by row and column.
    // TotAmt3 reads these rows back, so they have to be set before it is called.
    lv3Rows->setTextSource(std::make_shared<TextRowsOf<HandyLedgerRow>>(
        std::move(v.rows), [](const HandyLedgerRow& r, int c) { return r.text(c); }));
    txtOpBal3->setText(v.opening);
    txtBalance3->setText(v.closing());
    TotAmt3();
    // Each repeat runs the whole method on the copied request and so registers itself anew with
    // the same account and period.
    follow(lv3Rows, fraHandyLedger, a, [this, a] { fillHandyLedger(a); }, {{lv3}});
}

void frmLogBook::TotAmt3() {
    // The cast gives null when the model holds no source or rows of another kind; the totals are
    // then those of an empty list.
    const auto rows = std::dynamic_pointer_cast<TextRowsOf<HandyLedgerRow>>(lv3Rows->textSource());
    const HandyLedgerTotals t = handyLedgerTotals(rows ? rows->rows() : QVector<HandyLedgerRow>());
    txtTotalDr3->setText(t.debitText());
    txtTotalCr3->setText(t.creditText());
}

void frmLogBook::GetLoadBillWise() {
    try {
        if (!accountForLoad(lv15Rows)) {
            for (QLineEdit* t : {txtTotalDr15, txtTotalCr15, txtBalance15})
                t->clear();
            lblBalance15->clear();
            return;
        }
        BillWiseFilter filter;
        // Show all is what remains when neither of the other two options is chosen; the due and
        // undue boxes are passed on independently of it.
        filter.pending = optPending->isChecked() ? BillWisePending::PendingOnly
                         : optClear->isChecked() ? BillWisePending::ClearOnly
                                                 : BillWisePending::ShowAll;
        filter.dueBills = chkDueBills->isChecked();
        filter.undueBills = chkUndueBills->isChecked();
        fillBillWise(asked(), filter);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLogBook::fillBillWise(const Asked& a, const BillWiseFilter& filter) {
    // The bills are looked up by account name and To date, while the balance caption below goes by
    // the account key. a.from has no part in this view.
    BillWiseView v = loadBillWiseLog(a.accountName, a.to, filter);
    lv15Rows->setTextSource(std::make_shared<TextRowsOf<BillWiseRow>>(
        std::move(v.rows), [](const BillWiseRow& r, int c) { return r.text(c); }));
    txtTotalDr15->setText(v.totals.amount.plain());
    txtTotalCr15->setText(v.totals.adjusted.plain());
    txtBalance15->setText(v.totals.pending.plain());
    lblBalance15->setText(billWiseBalanceCaption(GetBalanceAsOn(a.accountId, a.to)));
    // The filter is copied with the request, so a repeat after a save uses the options of the load
    // even if the user has since chosen others.
    follow(lv15Rows, fraBillWiseLog, a, [this, a, filter] { fillBillWise(a, filter); }, {{lv15}});
}

void frmLogBook::GetPrintBillWiseLog() {
    const auto bills = std::dynamic_pointer_cast<TextRowsOf<BillWiseRow>>(lv15Rows->textSource());
    // The totals are worked out again from the rows the model holds, whereas the balance line is
    // taken from its label as shown. With no typed rows in the model the report gets an empty
    // list.
    const QVector<BillWiseRow> rows = bills ? bills->rows() : QVector<BillWiseRow>();
    WriteBillWisePrinting(rows, BillWisePrintBoxes{lblBalance15->text(), billWiseTotals(rows)},
                          LogBookPrintHeader{cboAccountName->currentText(), dtpFromDate->date(), dtpToDate->date()});
    ShowReportPreview(ReportTemplatePath(QString::fromUtf8(BillWiseTemplate)), 115);
}

void frmLogBook::GetNutShell() {
    try {
        // An unknown name does not end this load: the overview is still read with the request as
        // asked. fillNutShell registers a follow either way, so it is stopped afterwards when no
        // account was found; stopping it before the fill would have no effect.
        const bool found = GetAccountID();
        fillNutShell(asked());
        if (!found)
            stopFollowing(lv14Rows);
    } catch (const std::exception& e) {
        // Four lists are emptied but one follow is stopped, as the follow of the whole view is
        // kept under lv14Rows.
        for (TypedListModel* m : {lv14Rows, lv8Rows, lv9Rows, lv10Rows})
            m->clear();
        stopFollowing(lv14Rows);
        Msg::error(e);
    }
}

void frmLogBook::fillNutShell(const Asked& a) {
    PartyOverview o = loadPartyOverview(a.accountName, a.from, a.to);
    lv14Rows->setTextRows(lbvOneColumn(o.contact));
    lv8Rows->setTextRows(std::move(o.sales));
    lv9Rows->setTextRows(std::move(o.items));
    lv10Rows->setTextRows(std::move(o.taxes));
    follow(lv14Rows, fraNutshell, a, [this, a] { fillNutShell(a); }, {{lv8}, {lv9}, {lv10}});
}

}  // namespace hv
