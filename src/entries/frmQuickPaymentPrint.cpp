// The print panel of the quick entry window: receipts, payment vouchers and cheques of the entries
// ticked in the day list.
#include "app/LoginState.h"
#include "app/Rights.h"
#include "entries/VoucherRights.h"
#include "app/TypedDate.h"
#include "entries/QuickPrint.h"
#include "entries/frmQuickPayment.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/ReportOutput.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QFrame>
#include <QComboBox>
#include <QTreeView>

#include <algorithm>

namespace hv {

namespace {

// `Printing` from the ticks of the day list as they are now; a failure shows the standard box.
bool qppFill(frmQuickPayment* w) {
    try {
        QuickPrint::fill(QuickPrint::linesOf(w->Lv1Rows),
                         {w->entryKind(), w->dtpDate->date(), w->cboAccountName1->currentText(),
                          login().CurrentUserName});
        return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

// The Print right of the row governing the window's kind; refused, the print panel closes.
bool qppMayPrint(frmQuickPayment* w) {
    if (requirePrintRight({w->entryKind()}))
        return true;
    w->fraPrint->hide();
    return false;
}

QString qppTemplate(const frmQuickPayment* w) { return QuickPrint::templatePath(!w->optVoucher->isChecked()); }

int qppNumber(const std::exception& e) {
    const auto* dbe = dynamic_cast<const DbError*>(&e);
    return dbe ? dbe->number() : 0;
}

QString qppDescription(const std::exception& e) {
    const auto* dbe = dynamic_cast<const DbError*>(&e);
    return dbe ? dbe->message() : QString::fromUtf8(e.what());
}

// Lays the panel over the day list, in its visible part and ending where the list ends, so that
// the window's buttons below stay in view.
void qppPlace(frmQuickPayment* w) {
    QFrame* f = w->fraPrint;
    f->adjustSize();
    f->resize(std::max(f->width(), 320), f->height());
    const QRect list = w->Lv1->geometry();
    const int x = list.left() + std::max(0, std::min(list.width() - f->width(), 360));
    const int y = std::max(0, list.top() + list.height() - f->height());
    f->move(x, y);
    f->raise();
}

}  // namespace

void frmQuickPayment::cmdPrint_Click() {
    if (fraPrint->isVisible()) {
        fraPrint->hide();
        return;
    }
    if (!qppMayPrint(this))
        return;
    try {
        GETAccount1ID();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    const bool cheque = QuickPrint::offersCheque(entryKind(), m_modeGroupId);
    optCheque->setVisible(cheque);
    fraPrint->show();
    qppPlace(this);
    QRadioButton* chosen = cheque ? optCheque : optVoucher;
    chosen->setChecked(true);
    chosen->setFocus();
    qppFill(this);
}

void frmQuickPayment::cmdPreview_Click() {
    // The rows are written again, so the preview shows the ticked entries even when another
    // report has used `Printing` since the panel opened.
    if (!qppMayPrint(this))
        return;
    if (!qppFill(this))
        return;
    try {
        ShowReportPreview(qppTemplate(this), 110);
    } catch (const std::exception& e) {
        Msg::infoNo(qppNumber(e), qppDescription(e));
    }
}

void frmQuickPayment::cmdPrint1_Click() {
    // The printer gets what the preview shows: the ticked entries with the chosen template.
    if (!qppMayPrint(this))
        return;
    if (!qppFill(this))
        return;
    try {
        PrintReportDirect(qppTemplate(this));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
