#include "lending/CaseReLoan.h"

#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "lending/frmCase.h"
#include "platform/Format.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace hv {

void turnCaseIntoReLoan(frmCase* w, const QDate& today) {
    w->txtReLoan->setText(QStringLiteral("1"));
    w->dtpDate->setDate(today);
    w->txtDate->setText(formatDate(w->dtpDate->date()));
    w->cmdNew->setText(kSaveCaption);
    w->cmdDelete->setEnabled(false);
    w->Grid->setRowCount(0);
    // The loader locks the terms of a case with receipts, and a settled case has them: the
    // re-loan is a new case whose schedule is generated afresh.
    w->cmdCalculate->setEnabled(true);
    w->Grid->setEnabled(true);
    for (QLineEdit* e : {w->txtFinanceAmt, w->txtInterestAmt, w->txtNoOfInstallment, w->txtFirstEMI, w->txtRestEMI,
                         w->txtStartOnDate, w->txtDays})
        e->setReadOnly(false);
    w->cmdInterest->setEnabled(true);
    w->cmdReset->setVisible(true);
}

frmCase* reopenCaseFromReport(qint64 voucherId, bool settled) {
    login().OpenRecordID = QString::number(voucherId);
    LoadVoucherForUpdate();
    // Only a window that now shows this very case in update mode is turned into a re-loan.
    frmCase* w = openWindow<frmCase>(QStringLiteral("frmCase"));
    if (!w || w->cmdNew->text() != kUpdateCaption || qint64(Val(w->txtVoucherID->text())) != voucherId)
        return nullptr;
    if (settled)
        turnCaseIntoReLoan(w);
    return w;
}

}  // namespace hv
