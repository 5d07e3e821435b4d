// The save and the delete of the old case window: the window's values handed to OldCaseSave,
// then the confirmation and the reset.
#include "lending/frmOldCase.h"

#include "app/Captions.h"
#include "app/TypedDate.h"
#include "lending/OldCaseSave.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace hv {

// Every early return skips CleanBox, so the entered case stays in the window and can be corrected
// and saved again. The window hands over mostly raw text: apart from the customer id, the amounts,
// counts and rates go to OldCaseSave::save as typed.
void frmOldCase::GetSaveRecord() {
    if (txtAccount->text().isEmpty()) {
        Msg::box(OldCaseSave::noCustomerText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        return;
    }
    // The loan type's id and posting account as the list names it now.
    GETLoanMasterID();

    OldCaseValues v;
    // The button's caption is the mode flag: only the exact text of kUpdateCaption makes this an
    // update, so a change to the caption elsewhere changes what save is told.
    v.update = cmdNew->text() == kUpdateCaption;
    v.voucherIdText = txtVoucherID->text();
    v.loaded = m_loaded;
    v.vchNo = txtvchno->text();
    v.caseNo = txtPurchaseBillNo->text();
    v.entryDate = dtpDate->date();
    v.customer = AccountPick{qint64(Val(txtAccountID->text())), txtAccount->text()};
    v.loanType = cboLoanMaster->currentText();
    v.agent = cboBrokerName->currentText();
    v.finance = txtFinanceAmt->text();
    v.interest = txtInterestAmt->text();
    v.installments = txtNoOfInstallment->text();
    v.fileCharge = txtFileCharge->text();
    v.chargesType = cboChargesType->currentText();
    v.firstEmi = txtFirstEMI->text();
    v.startOn = dtpStartOn->date();
    v.days = txtDays->text();
    v.frequencyType = cboFrequency->currentText();
    v.receipt = txtReceiptAmt->text();
    v.folio = txtLedgerFolioNo->text();
    v.gName = txtGName->text();
    v.gAddress = txtGAddress->text();
    v.gPhone = txtGPhone->text();
    v.documents = txtDocument->text();
    v.tempAmt = txtTempAmt->text();
    v.interestRate = txtInterestRate->text();
    v.period = txtPeriod->text();
    v.yearsUnit = cboYears->currentText();
    v.tempIntAmt = txtTempIntAmt->text();
    // The boxes count from 1 and the fields from 0: txtOT[1] goes to fields[0] and txtOT[30] to
    // fields[29].
    for (int n = 1; n <= 30; ++n)
        v.fields[size_t(n - 1)] = txtOT[size_t(n)]->text();
    // Instalments are appended in grid order, one per row; an empty grid hands over an empty list.
    for (int r = 0; r < Grid->rowCount(); ++r)
        v.instalments.append(OldCaseInstalment{GridCellText(r, GridRefID), GridCellText(r, GridNo),
                                               GridCellText(r, GridAmount), GridCellText(r, GridDueDate),
                                               GridCellText(r, GridChqNo)});
    try {
        const OldCaseSaved saved = OldCaseSave::save(v);
        txtVoucherID->setText(QString::number(saved.voucherId));
    } catch (const PostingRefused& e) {
        Msg::exclamation(e.message(), QStringLiteral(""));
        return;
    }
    Msg::box(OldCaseSave::savedText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    CleanBox();
}

// Deletes in three steps that must keep their order: the receipts check, the question, the
// removal. A case that cannot go is turned down before the user is asked anything.
void frmOldCase::cmdDelete_Click() {
    // A case with receipts set off against its instalments stays: the receipts would point to
    // instalments that no longer exist.
    QVector<qint64> gridRefIds;
    // The ids are collected once and serve both the check below and the removal, so both look at
    // the same instalments.
    for (int r = 0; r < Grid->rowCount(); ++r)
        gridRefIds.append(qint64(Val(GridCellText(r, GridRefID))));
    if (CaseSave::hasReceipts(qint64(Val(txtVoucherID->text())), gridRefIds)) {
        Msg::box(CaseSave::inUseText(), MsgButtons::Ok, MsgIcon::Critical, CaseSave::inUseTitle());
        return;
    }
    // Any answer other than Yes ends here with nothing changed.
    if (Msg::box(OldCaseSave::deleteQuestion(txtPurchaseBillNo->text(), dtpDate->date(), txtAccount->text()),
                 MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("")) != MsgResult::Yes)
        return;
    CaseDeleteValues d;
    d.voucherIdText = txtVoucherID->text();
    d.loaded = m_loaded;
    d.vchNo = txtvchno->text();
    d.entryDate = dtpDate->date();
    d.customerName = txtAccount->text();
    d.finance = txtFinanceAmt->text();
    d.interest = txtInterestAmt->text();
    d.installments = txtNoOfInstallment->text();
    d.firstEmi = txtFirstEMI->text();
    d.gridRefIds = gridRefIds;
    try {
        // The removal can still refuse after the check above has passed, so its refusal is handled
        // separately.
        OldCaseSave::remove(d);
    } catch (const PostingRefused& e) {
        // Both kinds of refusal arrive as PostingRefused and are told apart by their text alone.
        // This branch works only as long as the exception carries exactly the text of
        // CaseSave::inUseText().
        if (e.message() == CaseSave::inUseText())
            Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Critical, CaseSave::inUseTitle());
        else
            Msg::exclamation(e.message(), QStringLiteral(""));
        return;
    }
    Msg::box(OldCaseSave::deletedText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    CleanBox();
}

}  // namespace hv
