/*
 * Shows the numbering mode of the selected voucher type and stores another one for it. The list
 * row drives both directions: it is turned into a column name, through which the mode is read into
 * the text box or written from the combo box. Reading follows the selection through GetVchNumber.
 * Writing needs three steps: select a type, press Change to open the mode box, then press OK.
 * Reading and writing use separate column lookups, so a type can have a mode that is shown but
 * cannot be changed here.
 */
#include "masters/frmVoucherNumbering.h"

#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "data/VoucherNumber.h"
#include "masters/Numbering.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
// Shown in the mode box for a voucher type the table keeps no mode for.
const QString kNoNumberingSetting = QStringLiteral("No setting for this Voucher Type");
}  // namespace

frmVoucherNumbering::frmVoucherNumbering(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVoucherNumbering"));
    setWindowTitle(QStringLiteral("VOUCHER NUMBERING"));

    lblHeader = new QLabel(QStringLiteral("VOUCHER NUMBERING"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);

    lstVoucherType = new QListWidget(this);
    lstVoucherType->setObjectName(QStringLiteral("lstVoucherType"));
    // The row number is later passed on as the type's position, so the list has to keep this
    // order; sorting it would pair types with the wrong columns.
    lstVoucherType->addItems(NumberingVoucherTypes());
    txtVoucherNumbering = new QLineEdit(this);
    txtVoucherNumbering->setObjectName(QStringLiteral("txtVoucherNumbering"));
    cboVoucherNumbering = new QComboBox(this);
    cboVoucherNumbering->setObjectName(QStringLiteral("cboVoucherNumbering"));
    cboVoucherNumbering->addItems(VoucherNumberingModes());
    // Filling an empty combo box selects its first entry. Resetting to -1 lets cmdOK_Click tell
    // that no mode has been chosen yet.
    cboVoucherNumbering->setCurrentIndex(-1);
    cboVoucherNumbering->setEnabled(false);
    cmdChange = new QPushButton(QStringLiteral("Change"), this);
    cmdChange->setObjectName(QStringLiteral("cmdChange"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Nothing is defined for this button yet: it stays in its place without an action.
    cmdRefreshNumbering = new QPushButton(QStringLiteral("Refresh All Voucher Numberings"), this);
    cmdRefreshNumbering->setObjectName(QStringLiteral("cmdRefreshNumbering"));
    cmdRefreshNumbering->setEnabled(false);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Voucher Type"), this), 0, 0);
    g->addWidget(lstVoucherType, 1, 0, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Voucher Numbering"), this), 0, 1);
    g->addWidget(txtVoucherNumbering, 1, 1);
    auto* change = new QHBoxLayout;
    change->addWidget(cboVoucherNumbering, 1);
    change->addWidget(cmdChange);
    g->addLayout(change, 2, 1);
    g->addWidget(cmdRefreshNumbering, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(g, 1);
    main->addLayout(buttons);

    lstVoucherType->installEventFilter(this);
    // A click on the row that is already current does not raise currentRowChanged, so clicks are
    // connected too. A click on another row reads the mode twice, which does no harm as nothing is
    // written.
    connect(lstVoucherType, &QListWidget::itemClicked, this, [this] { GetVchNumber(); });
    connect(lstVoucherType, &QListWidget::currentRowChanged, this, [this] { GetVchNumber(); });
    // Opens the mode box and starts it at the first mode, so from then on OK has a word to store
    // even if the user picks nothing else.
    connect(cmdChange, &QPushButton::clicked, this, [this] {
        cboVoucherNumbering->setEnabled(true);
        cboVoucherNumbering->setCurrentIndex(0);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmVoucherNumbering::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);
}

// Runs on clicks, row changes, focus and key releases, so it has to stay free of writes. With no
// row selected it leaves the text box alone.
void frmVoucherNumbering::GetVchNumber() {
    const int row = lstVoucherType->currentRow();
    if (row < 0)
        return;
    QString column = NumberingColumnForPosition(row);
    if (column.isEmpty()) {
        // No previous type's mode is left in the box for a type that has none.
        txtVoucherNumbering->clear();
        txtVoucherNumbering->setPlaceholderText(kNoNumberingSetting);
        return;
    }
    // Taken away before reading, because otherwise an empty stored mode would show the text meant
    // for types without a setting.
    txtVoucherNumbering->setPlaceholderText(QString());
    try {
        txtVoucherNumbering->setText(ReadNumberingMode(companyDb(), column));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Checks the row, then the column, then the chosen mode, and stores only when all three are there.
// The mode comes from the combo box; text typed into txtVoucherNumbering is not used.
void frmVoucherNumbering::cmdOK_Click() {
    const int row = lstVoucherType->currentRow();
    if (row < 0) {
        Msg::info(QStringLiteral("Choose a Voucher Type first."));
        return;
    }
    QString column = NumberingWritableColumn(row);
    if (column.isEmpty()) {
        const QString type = lstVoucherType->item(row)->text();
        // No writable column can mean two things. If the read lookup finds no column either, the
        // type has no setting; otherwise it has one that is only shown, and the message says so.
        if (NumberingColumnForPosition(row).isEmpty())
            Msg::info(QStringLiteral("There is no Voucher Numbering setting for %1, so nothing was stored.").arg(type));
        else
            Msg::info(QStringLiteral("The Voucher Numbering of %1 can't be changed here, so nothing was stored.").arg(type));
        return;
    }
    if (cboVoucherNumbering->currentIndex() < 0) {
        // Without a chosen word OK would blank the stored mode.
        Msg::info(QStringLiteral("Press Change and choose a numbering mode first."));
        return;
    }
    try {
        SetNumberingMode(companyDb(), column, cboVoucherNumbering->currentText());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Voucher Numbering Changes Sucessfully"));
}

bool frmVoucherNumbering::eventFilter(QObject* watched, QEvent* event) {
    // FocusIn shows the current row's mode again when the user returns to the list. The event is
    // only observed and still goes to the base class, so the list handles its keys as usual.
    if (watched == lstVoucherType && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease))
        GetVchNumber();
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
