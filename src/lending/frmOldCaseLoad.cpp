// Reopening a stored old case in the old case window: the stored rows back into the controls,
// the terms locked when a receipt was taken against the case, the window in "&Update", and the
// dispatcher's door for "Old Case" vouchers.
#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/QuickEntryLists.h"
#include "entries/VoucherDispatch.h"
#include "lending/CaseReopen.h"
#include "lending/frmOldCase.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace hv {

namespace {

// The columns a reopened old case must hold: the window cannot show the case without them.
const QStringList kOlRequired = {"VoucherID",    "TransactionType", "VchNo",    "PartyID",  "PartyName",
                                 "LoanMasterID", "LoanMasterName",  "EntryDate"};

std::optional<StoredCase> olReadForReopen(const QString& key) {
    return readCaseForReopen(key, QStringLiteral("Old Case"), kOlRequired);
}

}  // namespace

void frmOldCase::setOldCaseTermsLocked(bool locked) {
    m_oldTermsLocked = locked;
    cmdCalculate->setEnabled(!locked);
    Grid->setEnabled(!locked);
    for (QLineEdit* e : {txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFirstEMI, txtRestEMI, txtStartOnDate,
                         txtDays})
        e->setReadOnly(locked);
    if (cmdInterest)
        cmdInterest->setEnabled(!locked);
    cmdReset->setVisible(!locked);
    // The receipts belong to the customer the instalments are stored with: the customer stays too
    // (the save refuses a move of such instalments in any case).
    txtAccount->setReadOnly(locked);
    cmdEdit[0]->setEnabled(!locked);
    if (locked)
        fraAccount->hide();
}

bool frmOldCase::LoadOldCaseForUpdate(const QString& key) {
    // Read and checked before the window is touched: an unknown case leaves it as it was.
    const std::optional<StoredCase> stored = olReadForReopen(key);
    if (!stored)
        return false;
    const QVariantMap& v = stored->voucher;
    m_loaded = stored->stamp;
    auto col = [&v](const char* name) { return v.value(QString::fromLatin1(name)); };

    // ---- the window back to its blank state: nothing of the case shown before stays ----
    CleanBox();
    setOldCaseTermsLocked(false);
    for (QFrame* f : {fraAttachements, fraInterest, fraAccount})
        if (f)
            f->hide();
    for (QLineEdit* e : {txtVoucherID, txtTranType, txtvchno, txtAccountID, txtAccountID1, txtLoanMasterID, txtRefID,
                         txtRestEMI, txtNarration, txtLedgerFolioNo, txtTempAmt, txtInterestRate, txtPeriod,
                         txtTempIntAmt})
        e->clear();
    const int noAgent = cboBrokerName->findText(QuickEntryLists::noAgentText());
    cboBrokerName->setCurrentIndex(noAgent >= 0 ? noAgent : (cboBrokerName->count() > 0 ? 0 : -1));
    cboLoanMaster->setCurrentIndex(-1);
    LoanTypeFieldCount.clear();
    for (int n = 1; n <= 30; ++n) {
        txtOT[size_t(n)]->clear();
        lblField[size_t(n)]->clear();
        lblField[size_t(n)]->hide();
        txtOT[size_t(n)]->hide();
    }
    lblPartyGSTNo[0]->setText(QStringLiteral("City : "));
    lblPartyBal->setText(QStringLiteral("Balance :"));
    lblPartyPANNo->setText(QStringLiteral("Mobile : "));

    // ---- the case ----
    txtVoucherID->setText(QString::number(col("VoucherID").toLongLong()));
    txtTranType->setText(col("TransactionType").toString());
    txtvchno->setText(storedNumberText(col("VchNo")));
    txtPurchaseBillNo->setText(storedText(col("PurchaseBillNo")));
    dtpDate->setDate(dateFromIso(col("EntryDate")));
    txtDate->setText(formatDate(dtpDate->date()));
    // The customer's name refills the picker's list, as when typed; the list stays closed.
    txtAccount->setText(col("PartyName").toString());
    fraAccount->hide();
    // The customer's id belongs to the name shown.
    txtAccountID->setText(storedNumberText(col("PartyID")));
    txtLoanMasterID->setText(storedNumberText(col("LoanMasterID")));
    showInCombo(cboLoanMaster, col("LoanMasterName").toString(), true);
    txtFinanceAmt->setText(storedNumberText(col("FinanceAmt")));
    txtInterestAmt->setText(storedNumberText(col("InterestAmt")));
    txtNoOfInstallment->setText(storedNumberText(col("NoOfInstallments")));
    txtFirstEMI->setText(storedNumberText(col("FirstEMIAmt")));
    txtRestEMI->setText(storedNumberText(col("RestEMIAmt")));
    const QDate start = dateFromIso(col("StartOn"));
    if (start.isValid())
        dtpStartOn->setDate(start);
    txtStartOnDate->setText(start.isValid() ? formatDate(start) : QString());
    txtDays->setText(storedNumberText(col("Frequency")));
    showInCombo(cboFrequency, col("FrequencyType").toString(), false);
    txtGName->setText(storedText(col("GuarantorName")));
    txtGAddress->setText(storedText(col("GuarantorAddress")));
    txtGPhone->setText(storedText(col("GuarantorPhone")));
    txtDocument->setText(storedText(col("Documents")));
    showInCombo(cboYears, col("Status").toString(), false);
    txtTempAmt->setText(storedNumberText(col("ON1")));
    txtInterestRate->setText(storedNumberText(col("ON2")));
    txtPeriod->setText(storedNumberText(col("ON3")));
    txtTempIntAmt->setText(storedNumberText(col("ON4")));
    txtFileCharge->setText(storedNumberText(col("Charges")));
    // The agent's current name; a case without one (or whose agent is gone) shows no agent.
    const qint64 broker = qint64(col("BrokerID").toDouble());
    if (broker != 0 && stored->accountNames.contains(broker))
        showInCombo(cboBrokerName, stored->accountNames.value(broker), true);
    if (storedIsSet(col("InvoiceTypeName")))
        showInCombo(cboChargesType, col("InvoiceTypeName").toString(), false);
    txtLedgerFolioNo->setText(storedText(col("TagNo")));
    txtReceiptAmt->setText(storedNumberText(col("CommittedAmt")));
    txtBalanceAmt->setText(storedNumberText(col("NetCommittedAmt")));
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->setText(storedText(v.value(QStringLiteral("OT%1").arg(n))));

    // ---- the schedule: each instalment keeps its RefID in the hidden column ----
    Grid->setUpdatesEnabled(false);
    Grid->setRowCount(0);
    for (const QVariantMap& ref : stored->schedule) {
        const int r = GridAddItem();
        setGridCellText(r, GridRefID, QString::number(qint64(ref.value(QStringLiteral("RefID")).toDouble())));
        setGridCellText(r, GridNo, storedNumberText(ref.value(QStringLiteral("RefNo"))));
        setGridCellText(r, GridAmount, format00(ref.value(QStringLiteral("ON1")).toDouble()));
        setGridCellText(r, GridDueDate, formatDate(dateFromIso(ref.value(QStringLiteral("DueDate")))));
        setGridCellText(r, GridChqNo, storedText(ref.value(QStringLiteral("OT4"))));
        setGridCellText(r, GridAdjAmt, format00(ref.value(QStringLiteral("ON2")).toDouble()));
        setGridCellText(r, GridBalAmt, format00(ref.value(QStringLiteral("ON3")).toDouble()));
        setGridCellText(r, GridDel, QString());
    }
    Grid->setUpdatesEnabled(true);

    // ---- the receipt lock ----
    setOldCaseTermsLocked(stored->hasReceipts);

    // ---- update mode ----
    fraParty->setEnabled(true);
    fraEMI->setEnabled(true);
    cmdNew->setText(kUpdateCaption);
    cmdDelete->setEnabled(true);

    // ---- the loan type's ids, captions and fields ----
    GETLoanMasterID();
    GETLoanMasterAddField();
    GetLoadTxtField();

    txtDate->setFocus();
    return true;
}

frmOldCase* frmOldCase::OpenOldCaseForUpdate(const QString& key) {
    // The window opens only for a case it can show.
    if (!olReadForReopen(key))
        return nullptr;
    auto* w = showWindow<frmOldCase>(QStringLiteral("frmOldCase"));
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    return w->LoadOldCaseForUpdate(key) ? w : nullptr;
}

void frmOldCase::RegisterOldCaseLoaders() {
    registerVoucherLoader(QStringLiteral("Old Case"), std::nullopt, [](qint64 voucherId, const VoucherKind&) {
        OpenOldCaseForUpdate(QString::number(voucherId));
    });
}

}  // namespace hv
