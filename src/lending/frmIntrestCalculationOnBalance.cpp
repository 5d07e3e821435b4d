/*
 * Collects an account, a debit side rate, a credit side rate and a period, hands them to
 * balanceInterest and shows the returned rows and two totals. The widgets for the period, buttons,
 * list and totals come from a PeriodListFrame and are reached through pointers set in the
 * constructor. The constructor also loads the accounts, with the id as item data, and cmdOK_Click
 * reads that id back. Each calculation that succeeds replaces the whole list.
 */
#include "lending/frmIntrestCalculationOnBalance.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "lending/InterestCalc.h"
#include "lending/frmSimpleInterest.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/TypedListModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmIntrestCalculationOnBalance::frmIntrestCalculationOnBalance(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("INTEREST CALCULATION"));
    PeriodListShape shape;
    shape.header = QStringLiteral("INTEREST CALCULATION  ON BALANCE");
    shape.headerName = "lblHeader";
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.buttons = {{"&OK", "cmdOK"}, {"&Print", "cmdPrint"}, {"&Close", "cmdclose", true}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "lv1";
    // The column order must match the cell order that cmdOK_Click writes: date, balance, days,
    // receivable, payable.
    shape.columns = {{"Date", 1400, Qt::AlignLeft, CellKind::Date},
                     {"Balance", 2200, Qt::AlignRight},
                     {"Days", 900, Qt::AlignHCenter, CellKind::Integer},
                     {"Int. Receivable", 2000, Qt::AlignRight},
                     {"Int. Payble", 2000, Qt::AlignRight}};
    shape.totals = {{"Interest Receivable", "txtIntrestReceivable"}, {"Interest Payble", "txtIntrestPayble"}};
    shape.dates.onEmpty = OnEmpty::Keep;
    m_frame = new PeriodListFrame(this, shape);
    lblHeader = m_frame->header;
    txtFromDate = m_frame->fromBox;
    dtpFromDate = m_frame->fromPicker;
    txtToDate = m_frame->toBox;
    dtpToDate = m_frame->toPicker;
    cmdOK = m_frame->button("cmdOK");
    cmdPrint = m_frame->button("cmdPrint");
    cmdclose = m_frame->button("cmdclose");
    lv1 = m_frame->list;
    lv1Rows = m_frame->model;
    txtIntrestReceivable = m_frame->total("txtIntrestReceivable");
    txtIntrestPayble = m_frame->total("txtIntrestPayble");

    // The account and the two rates come before the period.
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtInterestRateDR = named(new QLineEdit(this), "txtInterestRateDR");
    txtInterestRateCR = named(new QLineEdit(this), "txtInterestRateCR");
    auto* own = new QWidget(this);
    auto* grid = new QGridLayout(own);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Account Name"), own), 0, 0);
    // The box was created as a child of the window; adding it to this grid moves it under the
    // strip widget. The same holds for the two rate boxes.
    grid->addWidget(cboAccountName, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Dr. Side Interest %"), own), 0, 1);
    grid->addWidget(txtInterestRateDR, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cr. Side Interest %"), own), 0, 2);
    grid->addWidget(txtInterestRateCR, 1, 2);
    // Column 3 holds no field, so it takes the spare width and the three fields stay on the left.
    grid->setColumnStretch(3, 1);
    m_frame->root->insertWidget(1, own);
    lblPost = named(new QLabel(QStringLiteral("Post Interest Journal Entry To Accounts"), this), "lblPost");
    m_frame->root->addWidget(lblPost);

    m_frame->setTabOrder();
    QWidget::setTabOrder(cboAccountName, txtInterestRateDR);
    QWidget::setTabOrder(txtInterestRateDR, txtInterestRateCR);
    QWidget::setTabOrder(txtInterestRateCR, txtFromDate);
    // The casts give the braced list one element type; a mix of QComboBox and QLineEdit pointers
    // would not compile here.
    for (QWidget* w : {static_cast<QWidget*>(cboAccountName), static_cast<QWidget*>(txtInterestRateDR),
                       static_cast<QWidget*>(txtInterestRateCR)})
        w->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    WindowKeys::install(this);

    move(0, 0);
    runShowingErrors([this] { LoadAllAccount(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    cboAccountName->setFocus();
}

bool frmIntrestCalculationOnBalance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter walks from the account to the debit rate, the credit rate and the From date.
            // Another watched widget gives null, and the key goes on to the base class. The casts
            // are needed because the branches would otherwise have unrelated pointer types.
            QWidget* next = watched == cboAccountName      ? static_cast<QWidget*>(txtInterestRateDR)
                            : watched == txtInterestRateDR ? static_cast<QWidget*>(txtInterestRateCR)
                            : watched == txtInterestRateCR ? static_cast<QWidget*>(txtFromDate)
                                                           : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmIntrestCalculationOnBalance::LoadAllAccount() {
    cboAccountName->clear();
    // The id goes in as item data, so two accounts with the same name stay apart.
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// Both rates are read before anything is cleared, so a rate box that gives no value ends the click
// with the former list and totals still on screen.
void frmIntrestCalculationOnBalance::cmdOK_Click() {
    const std::optional<double> dr = readNumberBox(txtInterestRateDR, QStringLiteral("Dr. Side Interest %"));
    if (!dr)
        return;
    const std::optional<double> cr = readNumberBox(txtInterestRateCR, QStringLiteral("Cr. Side Interest %"));
    if (!cr)
        return;
    lv1Rows->clear();
    // The index is -1 when no account is selected, and then there is no id to calculate for.
    if (cboAccountName->currentIndex() < 0) {
        txtIntrestReceivable->setText(QStringLiteral("0"));
        txtIntrestPayble->setText(QStringLiteral("0"));
        return;
    }
    try {
        const BalanceInterest b = balanceInterest(cboAccountName->currentData().toLongLong(), dtpFromDate->date(),
                                                  dtpToDate->date(), *dr, *cr);
        QVector<TypedRow> rows;
        rows.reserve(b.rows.size());
        // Rows are gathered in a local vector and handed over in one call. If balanceInterest
        // throws, this is not reached and the list stays empty, as cleared above.
        for (const BalanceInterestRow& r : b.rows)
            rows << TypedRow{{r.date, r.balance, r.days, r.receivable, r.payable}};
        lv1Rows->setRows(std::move(rows));
        txtIntrestReceivable->setText(b.receivable);
        txtIntrestPayble->setText(b.payable);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
