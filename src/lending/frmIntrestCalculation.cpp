#include "lending/frmIntrestCalculation.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"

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

frmIntrestCalculation::frmIntrestCalculation(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("INTEREST CALCULATION"));
    auto* root = new QVBoxLayout(this);
    lblHeader = named(new QLabel(QStringLiteral("CUMMULATIVE INTEREST"), this), "lblHeader");
    setHeaderFont(lblHeader);
    root->addWidget(lblHeader);
    auto* grid = new QGridLayout;
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtInterestRate = named(new QLineEdit(this), "txtInterestRate");
    txtInterestRate1 = named(new QLineEdit(this), "txtInterestRate1");
    cboPeriod = named(new QComboBox(this), "cboPeriod");
    cboPeriod->addItems({QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Half Yearly"),
                         QStringLiteral("Yearly")});
    cboPeriod->setCurrentIndex(0);
    QLabel *fromCaption = nullptr, *toCaption = nullptr;
    std::tie(fromCaption, txtFromDate, dtpFromDate, toCaption, txtToDate, dtpToDate) =
        makePeriodBoxes(this, QStringLiteral("From Date"), nullptr, QStringLiteral("To Date"), nullptr);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdclose = named(new QPushButton(QStringLiteral("X"), this), "cmdclose");
    const QList<QPair<QString, QWidget*>> fields = {{"Account Name", cboAccountName},
                                                    {"Dr. Interest % (p.a.)", txtInterestRate},
                                                    {"Cr. Interest % (p.a.)", txtInterestRate1},
                                                    {"Interest Period", cboPeriod}};
    int col = 0;
    for (const auto& [caption, w] : fields) {
        grid->addWidget(new QLabel(caption, this), 0, col);
        grid->addWidget(w, 1, col);
        ++col;
    }
    grid->addWidget(fromCaption, 2, 0);
    auto* fromCell = new QHBoxLayout;
    fromCell->addWidget(txtFromDate);
    fromCell->addWidget(dtpFromDate);
    grid->addLayout(fromCell, 3, 0);
    grid->addWidget(toCaption, 2, 1);
    auto* toCell = new QHBoxLayout;
    toCell->addWidget(txtToDate);
    toCell->addWidget(dtpToDate);
    grid->addLayout(toCell, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdclose);
    grid->addLayout(buttons, 3, 2, 1, 2);
    root->addLayout(grid);
    lv1 = named(new QTreeWidget(this), "lv1");
    setUpListColumns(lv1, {{"Balance", 2000, Qt::AlignLeft},
                           {"From", 1300, Qt::AlignHCenter},
                           {"To", 1300, Qt::AlignHCenter},
                           {"Days", 900, Qt::AlignHCenter},
                           {"Interest", 1600, Qt::AlignRight},
                           {"Net Amount", 2000, Qt::AlignRight}});
    root->addWidget(lv1, 1);
    auto* totals = new QHBoxLayout;
    lblPost = named(new QLabel(QStringLiteral("Post Interest Journal Entry To Accounts"), this), "lblPost");
    txtIntrestReceivable = named(new QLineEdit(this), "txtIntrestReceivable");
    txtIntrestPayble = named(new QLineEdit(this), "txtIntrestPayble");
    for (QLineEdit* e : {txtIntrestReceivable, txtIntrestPayble}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    totals->addWidget(lblPost);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Interest Receivable"), this));
    totals->addWidget(txtIntrestReceivable);
    totals->addWidget(new QLabel(QStringLiteral("Interest Payble"), this));
    totals->addWidget(txtIntrestPayble);
    root->addLayout(totals);

    const QList<QWidget*> order{cboAccountName, txtInterestRate, txtInterestRate1, cboPeriod, txtFromDate, txtToDate,
                                cmdOK,          cmdPrint,        cmdclose};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : {static_cast<QWidget*>(cboAccountName), static_cast<QWidget*>(txtFromDate),
                       static_cast<QWidget*>(txtToDate)})
        w->installEventFilter(this);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate, YearRule::FromBox);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK, YearRule::ToBox);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    move(0, 0);
    PaintListViewStripes(lv1);
    runShowingErrors([this] { LoadAllAccount(); });
    datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}},
                  OnEmpty::Keep);
}

bool frmIntrestCalculation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txtFromDate || watched == txtToDate)) {
        SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress && watched == cboAccountName) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtInterestRate->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmIntrestCalculation::LoadAllAccount() {
    cboAccountName->clear();
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

}  // namespace hv
