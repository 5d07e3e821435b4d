/*
 * Shows three company settings and writes them back when Apply is pressed. The constructor builds
 * the widgets and ends by loading them from companyOptions(); later changes stay in the widgets
 * until Apply gathers them into a fresh CompanyOptions and passes it to storeOptionsWindowFields.
 * The draw switch can hold a stored value that a tick box cannot express, so that value travels
 * beside the box in m_storedDraw between load and Apply.
 */
#include "masters/frmOptions.h"

#include "app/CompanyOptions.h"
#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
}  // namespace

frmOptions::frmOptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("OPTIONS"));

    lblHeader = new QLabel(QStringLiteral("OPTIONS"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);

    txtBillFooter4 = new QLineEdit(this);
    txtBillFooter4->setObjectName(QStringLiteral("txtBillFooter4"));
    chkDraw = new QCheckBox(QStringLiteral("Enable Monthly Draw System"), this);
    chkDraw->setObjectName(QStringLiteral("chkDraw"));
    chkAgentinQuickReceipt = new QCheckBox(QStringLiteral("Require Agent Name in Quick Receipt"), this);
    chkAgentinQuickReceipt->setObjectName(QStringLiteral("chkAgentinQuickReceipt"));
    cmdApply = new QPushButton(QStringLiteral("Appl&y"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Write Print Name as"), this), 0, 0);
    g->addWidget(txtBillFooter4, 0, 1);
    g->addWidget(chkDraw, 1, 0, 1, 2);
    g->addWidget(chkAgentinQuickReceipt, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdApply);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(g);
    main->addStretch(1);
    main->addLayout(buttons);

    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);
    // A click moves the draw box on to ticked or clear; the third state only shows a stored value.
    connect(chkDraw, &QCheckBox::clicked, this, [this] { chkDraw->setTristate(false); });
    WindowKeys::install(this);

    // Runs last because it writes into the widgets created above.
    GetOptions();
}

void frmOptions::GetOptions() {
    const CompanyOptions& o = companyOptions();
    txtBillFooter4->setText(o.printNameCaption);
    double draw = o.drawScheme.isNull() ? 0.0 : o.drawScheme.toDouble();
    // Cleared on every load, so that Apply cannot write back a value kept from an earlier load.
    m_storedDraw = QVariant();
    chkDraw->setTristate(false);
    if (draw == 1) {
        chkDraw->setCheckState(Qt::Checked);
    } else if (draw == 0) {
        chkDraw->setCheckState(Qt::Unchecked);
    } else {
        // A value this window does not write (2, for instance) shows half-ticked and is kept.
        m_storedDraw = o.drawScheme;
        chkDraw->setTristate(true);
        chkDraw->setCheckState(Qt::PartiallyChecked);
    }
    chkAgentinQuickReceipt->setChecked(o.agentInQuickEntry == QLatin1String("Y"));
}

void frmOptions::cmdApply_Click() {
    // Only the three fields this window edits are filled in; the others stay at their defaults.
    CompanyOptions o;
    o.printNameCaption = txtBillFooter4->text();
    // A box still half-ticked has not been clicked since the load, so a stored 2 goes back as 2.
    // One click on it gives a plain tick, and then 1 is stored.
    if (chkDraw->checkState() == Qt::PartiallyChecked)
        o.drawScheme = m_storedDraw;
    else
        o.drawScheme = chkDraw->isChecked() ? 1 : 0;
    o.agentInQuickEntry = chkAgentinQuickReceipt->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    try {
        storeOptionsWindowFields(o);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Options Updated"));
}

}  // namespace hv
