#include "cases/CaseReLoan.h"

#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/CaseByNumber.h"
#include "entries/VoucherDispatch.h"
#include "cases/CaseOpeners.h"
#include "cases/CaseReopen.h"
#include "cases/frmCase.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace hv {

QString reLoanDateText(const QDate& today, const QDate& yearStart, const QDate& yearEnd) {
    return QStringLiteral("Today (%1) lies outside the financial year (%2 to %3): the re-loan cannot be dated "
                          "today.\r\nType the date of the re-loan into the Date box and press Enter.")
        .arg(formatDate(today), formatDate(yearStart), formatDate(yearEnd));
}

void frmCase::startReLoan(const QDate& today) {
    txtReLoan->setText(QStringLiteral("1"));
    // The picker refuses a date outside the financial year and keeps the settled case's: the box
    // then stays empty, so that the re-loan is never dated with that date unseen.
    const bool dated = dtpDate->setDate(today);
    txtDate->setText(dated ? formatDate(dtpDate->date()) : QString());
    setCaseMode(CaseMode::NewCase);
    cmdDelete->setEnabled(false);
    Grid->setRowCount(0);
    // The loader locks the terms and the customer of a case with receipts, and a settled case has
    // them: the re-loan is a new case whose schedule is generated afresh.
    setTermsLocked(false);
    if (!dated) {
        Msg::box(reLoanDateText(today, dtpDate->minimumDate(), dtpDate->maximumDate()), MsgButtons::Ok,
                 MsgIcon::Exclamation, QStringLiteral(""));
        txtDate->setFocus();
    }
}

void frmCase::startCarriedReLoan(const CaseByNumber& carried, const QDate& today) {
    startNewEntry();
    // The terms of the case as its voucher held them in the year it was made, as the re-loan of a
    // case of this year shows its own; the schedule is generated afresh.
    const QVariantMap row = carriedCaseVoucher(carried);
    if (!row.isEmpty()) {
        StoredCase stored;
        stored.voucher = row;
        showStoredCase(stored);
        setShownCaseKey(0);
        txtFine->setText(storedNumberText(row.value(QStringLiteral("Surcharge"))));
        Grid->setRowCount(0);
        // The payout as a new case proposes it: the finance amount paid out in cash.
        txtFinanceAmt_KeyUp();
    }
    txtReLoan->setText(QStringLiteral("1"));
    // A re-loan keeps the voucher number of the case it renews, as the re-loan of a case of this
    // year does: a number drawn afresh would lift the next case's proposal above the case numbers.
    const double renewed = row.value(QStringLiteral("VchNo")).toDouble();
    if (renewed > 0)
        txtvchno->setText(plainNumber(renewed));
    else if (const double caseNo = toNumber(carried.caseNo).value_or(0); caseNo > 0)
        txtvchno->setText(plainNumber(caseNo));
    else
        GetVchNo();
    txtPurchaseBillNo->setText(carried.caseNo);
    txtAccount->setText(carried.partyName);
    setCustomerKey(carried.partyId);
    const bool dated = dtpDate->setDate(today);
    txtDate->setText(dated ? formatDate(dtpDate->date()) : QString());
    if (!dated) {
        Msg::box(reLoanDateText(today, dtpDate->minimumDate(), dtpDate->maximumDate()), MsgButtons::Ok,
                 MsgIcon::Exclamation, QStringLiteral(""));
        txtDate->setFocus();
    }
}

frmCase* reopenCaseFromReport(qint64 voucherId, bool settled) {
    if (voucherId < 0) {
        const std::optional<CaseByNumber> carried = carriedCaseAtRow(-voucherId);
        if (!carried)
            return nullptr;
        if (!settled) {
            Msg::box(carriedCaseOpensInItsYearText(carried->caseNo), MsgButtons::Ok, MsgIcon::Information,
                     QStringLiteral(""));
            return nullptr;
        }
        frmCase* w = ShowNewCase();
        if (w)
            w->startCarriedReLoan(*carried, clockToday());
        return w;
    }
    LoadVoucherForUpdate(voucherId);
    // Only a window that now shows this very case in update mode is turned into a re-loan.
    frmCase* w = openWindow<frmCase>(QStringLiteral("frmCase"));
    if (!w || !w->inUpdateMode() || w->shownCaseKey() != voucherId)
        return nullptr;
    if (settled)
        w->startReLoan(clockToday());
    return w;
}

}  // namespace hv
