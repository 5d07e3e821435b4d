/*
 * Builds an interest calculation window and fills its account box. The period boxes, buttons, list
 * and totals come from a PeriodListFrame described by a shape, and the window keeps pointers to
 * the frame's widgets under its own names. A strip with the account, two rates and the interest
 * period is then set into the frame's layout. The tab order and the Enter key are wired before the
 * accounts are loaded, and each account's id travels as item data behind its name.
 */
#include "lending/frmIntrestCalculation.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "reports/PeriodListFrame.h"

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

frmIntrestCalculation::frmIntrestCalculation(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("INTEREST CALCULATION"));
    PeriodListShape shape;
    shape.header = QStringLiteral("CUMMULATIVE INTEREST");
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    // The names given here are the keys that button() is asked for below, so a name changed in one
    // place must change in the other.
    shape.buttons = {{"&OK", "cmdOK"}, {"&Print", "cmdPrint"}, {"X", "cmdclose", true}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "lv1";
    shape.columns = {{"Balance", 2000, Qt::AlignLeft},    {"From", 1300, Qt::AlignHCenter},
                     {"To", 1300, Qt::AlignHCenter},      {"Days", 900, Qt::AlignHCenter},
                     {"Interest", 1600, Qt::AlignRight},  {"Net Amount", 2000, Qt::AlignRight}};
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
    txtIntrestReceivable = m_frame->total("txtIntrestReceivable");
    txtIntrestPayble = m_frame->total("txtIntrestPayble");
    for (QLineEdit* e : {txtIntrestReceivable, txtIntrestPayble})
        e->setEnabled(false);

    auto* own = new QWidget(this);
    auto* grid = new QGridLayout(own);
    grid->setContentsMargins(0, 0, 0, 0);
    cboAccountName = named(new QComboBox(own), "cboAccountName");
    // 3600 twips are 2.5 inches, or 240 pixels at 96 dots per inch.
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtInterestRate = named(new QLineEdit(own), "txtInterestRate");
    txtInterestRate1 = named(new QLineEdit(own), "txtInterestRate1");
    cboPeriod = named(new QComboBox(own), "cboPeriod");
    cboPeriod->addItems({QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Half Yearly"),
                         QStringLiteral("Yearly")});
    cboPeriod->setCurrentIndex(0);
    const QList<QPair<QString, QWidget*>> fields = {{"Account Name", cboAccountName},
                                                    {"Dr. Interest % (p.a.)", txtInterestRate},
                                                    {"Cr. Interest % (p.a.)", txtInterestRate1},
                                                    {"Interest Period", cboPeriod}};
    int col = 0;
    for (const auto& [caption, w] : fields) {
        grid->addWidget(new QLabel(caption, own), 0, col);
        grid->addWidget(w, 1, col);
        ++col;
    }
    // After the loop col is 4, the first column with no field. Giving it the stretch keeps the
    // four fields packed to the left.
    grid->setColumnStretch(col, 1);
    m_frame->root->insertWidget(1, own);
    lblPost = named(new QLabel(QStringLiteral("Post Interest Journal Entry To Accounts"), this), "lblPost");
    m_frame->root->addWidget(lblPost);

    m_frame->setTabOrder();
    const QList<QWidget*> order{cboAccountName, txtInterestRate, txtInterestRate1, cboPeriod, txtFromDate};
    // Five widgets give four links, the last one leading from the period box to the From date.
    // Testing i + 1 keeps order[i + 1] in range.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    cboAccountName->installEventFilter(this);
    WindowKeys::install(this);

    move(0, 0);
    runShowingErrors([this] { LoadAllAccount(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    cboAccountName->setFocus();
}

bool frmIntrestCalculation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == cboAccountName) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the keypad one. Returning true uses the key up, so the
        // combo box does not see it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtInterestRate->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Clears first and then reads, so a read that throws leaves the box empty. With no accounts
// nothing is selected.
void frmIntrestCalculation::LoadAllAccount() {
    cboAccountName->clear();
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

}  // namespace hv
