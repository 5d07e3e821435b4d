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

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

frmIntrestCalculationOnBalance::frmIntrestCalculationOnBalance(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("INTEREST CALCULATION"));
    auto* root = new QVBoxLayout(this);
    lblHeader = named(new QLabel(QStringLiteral("INTEREST CALCULATION  ON BALANCE"), this), "lblHeader");
    setHeaderFont(lblHeader);
    root->addWidget(lblHeader);
    auto* grid = new QGridLayout;
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtInterestRateDR = named(new QLineEdit(this), "txtInterestRateDR");
    txtInterestRateCR = named(new QLineEdit(this), "txtInterestRateCR");
    QLabel *fromCaption = nullptr, *toCaption = nullptr;
    std::tie(fromCaption, txtFromDate, dtpFromDate, toCaption, txtToDate, dtpToDate) =
        makePeriodBoxes(this, QStringLiteral("From Date"), nullptr, QStringLiteral("To Date"), nullptr);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdclose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdclose");
    grid->addWidget(new QLabel(QStringLiteral("Account Name"), this), 0, 0);
    grid->addWidget(cboAccountName, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Dr. Side Interest %"), this), 0, 1);
    grid->addWidget(txtInterestRateDR, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cr. Side Interest %"), this), 0, 2);
    grid->addWidget(txtInterestRateCR, 1, 2);
    grid->addWidget(fromCaption, 0, 3);
    auto* fromCell = new QHBoxLayout;
    fromCell->addWidget(txtFromDate);
    fromCell->addWidget(dtpFromDate);
    grid->addLayout(fromCell, 1, 3);
    grid->addWidget(toCaption, 0, 4);
    auto* toCell = new QHBoxLayout;
    toCell->addWidget(txtToDate);
    toCell->addWidget(dtpToDate);
    grid->addLayout(toCell, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdclose);
    grid->addLayout(buttons, 1, 5);
    root->addLayout(grid);

    lv1 = named(new QTreeWidget(this), "lv1");
    setUpListColumns(lv1, {{"Date", 1400, Qt::AlignLeft},
                           {"Balance", 2200, Qt::AlignRight},
                           {"Days", 900, Qt::AlignHCenter},
                           {"Int. Receivable", 2000, Qt::AlignRight},
                           {"Int. Payble", 2000, Qt::AlignRight}});
    root->addWidget(lv1, 1);
    auto* totals = new QHBoxLayout;
    lblPost = named(new QLabel(QStringLiteral("Post Interest Journal Entry To Accounts"), this), "lblPost");
    txtIntrestReceivable = named(new QLineEdit(this), "txtIntrestReceivable");
    txtIntrestPayble = named(new QLineEdit(this), "txtIntrestPayble");
    for (QLineEdit* e : {txtIntrestReceivable, txtIntrestPayble}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    fitLargestAmount({txtIntrestReceivable, txtIntrestPayble});
    totals->addWidget(lblPost);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Interest Receivable"), this));
    totals->addWidget(txtIntrestReceivable);
    totals->addWidget(new QLabel(QStringLiteral("Interest Payble"), this));
    totals->addWidget(txtIntrestPayble);
    root->addLayout(totals);

    const QList<QWidget*> order{cboAccountName, txtInterestRateDR, txtInterestRateCR, txtFromDate,
                                txtToDate,      cmdOK,             cmdPrint,          cmdclose, lv1};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(this);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate, YearRule::FromBox);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK, YearRule::ToBox);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    move(0, 0);
    PaintListViewStripes(lv1);
    runShowingErrors([this] { LoadAllAccount(); });
    datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}},
                  OnEmpty::Keep);
}

bool frmIntrestCalculationOnBalance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txtFromDate || watched == txtToDate)) {
        SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

void frmIntrestCalculationOnBalance::cmdOK_Click() {
    const std::optional<double> dr = readNumberBox(txtInterestRateDR, QStringLiteral("Dr. Side Interest %"));
    if (!dr)
        return;
    const std::optional<double> cr = readNumberBox(txtInterestRateCR, QStringLiteral("Cr. Side Interest %"));
    if (!cr)
        return;
    lv1->clear();
    if (cboAccountName->currentIndex() < 0) {
        txtIntrestReceivable->setText(QStringLiteral("0"));
        txtIntrestPayble->setText(QStringLiteral("0"));
        return;
    }
    try {
        const BalanceInterest b = balanceInterest(cboAccountName->currentData().toLongLong(), dtpFromDate->date(),
                                                  dtpToDate->date(), *dr, *cr);
        QList<QTreeWidgetItem*> items;
        for (const BalanceInterestRow& r : b.rows) {
            auto* it = new QTreeWidgetItem(
                {formatDate(r.date), r.balance, QString::number(r.days), r.receivable, r.payable});
            it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            it->setTextAlignment(2, Qt::AlignCenter);
            it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            it->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            items << it;
        }
        lv1->addTopLevelItems(items);
        txtIntrestReceivable->setText(b.receivable);
        txtIntrestPayble->setText(b.payable);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
