// Reopening a stored old case in the old case window: the stored rows back into the controls,
// the terms locked when a receipt was taken against the case, the window in "&Update", and the
// dispatcher's door for "Old Case" vouchers.
#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/QuickEntryLists.h"
#include "entries/VoucherDispatch.h"
#include "cases/CaseReopen.h"
#include "cases/frmOldCase.h"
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

}  // namespace

void frmOldCase::setOldCaseTermsLocked(bool locked) { lockTerms(locked); }

bool frmOldCase::LoadOldCaseForUpdate(const QString& key) {
    // Read and checked before the window is touched: an unknown case leaves it as it was.
    const std::optional<StoredCase> stored = readCaseToOpen(key, QStringLiteral("Old Case"), kOlRequired);
    if (!stored)
        return false;
    const QVariantMap& v = stored->voucher;
    auto col = [&v](const char* name) { return v.value(QString::fromLatin1(name)); };

    // ---- the window back to its blank state: nothing of the case shown before stays ----
    CleanBox();
    setOldCaseTermsLocked(false);
    for (QFrame* f : {fraAttachements, fraInterest, fraAccount})
        if (f)
            f->hide();
    setCustomerKey(0);
    setShownCaseKey(0);
    // The kind is the case's own: showStoredCase sets it below.
    for (QLineEdit* e : {txtvchno, txtAccountID1, txtLoanMasterID, txtRefID, txtRestEMI, txtNarration,
                         txtLedgerFolioNo, txtTempAmt, txtInterestRate, txtPeriod, txtTempIntAmt})
        e->clear();
    const int noAgent = cboBrokerName->findText(QuickEntryLists::noAgentText());
    cboBrokerName->setCurrentIndex(noAgent >= 0 ? noAgent : (cboBrokerName->count() > 0 ? 0 : -1));
    cboLoanMaster->setCurrentIndex(-1);
    LoanTypeFieldCount = 0;
    for (int n = 1; n <= 30; ++n) {
        txtOT[size_t(n)]->clear();
        lblField[size_t(n)]->clear();
        lblField[size_t(n)]->hide();
        txtOT[size_t(n)]->hide();
    }
    lblPartyGSTNo[0]->setText(QStringLiteral("City : "));
    lblPartyBal->setText(QStringLiteral("Balance :"));
    lblPartyPANNo->setText(QStringLiteral("Mobile : "));

    // ---- the case: what both case windows show, then this window's own boxes ----
    showStoredCase(*stored);
    const QDate start = dateFromIso(col("StartOn"));
    if (start.isValid())
        dtpStartOn->setDate(start);
    txtStartOnDate->setText(start.isValid() ? formatDate(start) : QString());
    txtDocument->setText(storedText(col("Documents")));
    txtLedgerFolioNo->setText(storedText(col("TagNo")));
    txtReceiptAmt->setText(storedNumberText(col("CommittedAmt")));
    txtBalanceAmt->setText(storedNumberText(col("NetCommittedAmt")));

    // ---- the schedule: each instalment keeps its RefID in the hidden column ----
    showStoredSchedule(*stored, QStringLiteral("ON1"), [this](int r, const QVariantMap& ref) {
        setGridCellText(r, GridAdjAmt, Amount::fromStored(ref.value(QStringLiteral("ON2"))).format00());
        setGridCellText(r, GridBalAmt, Amount::fromStored(ref.value(QStringLiteral("ON3"))).format00());
        setGridCellText(r, GridDel, QString());
    });

    // ---- the receipt lock ----
    setOldCaseTermsLocked(stored->hasReceipts);

    // ---- update mode ----
    enterUpdateMode();

    // ---- the loan type's ids, captions and fields ----
    GETLoanMasterID();
    GETLoanMasterAddField();
    GetLoadTxtField();

    txtDate->setFocus();
    return true;
}

frmOldCase* frmOldCase::OpenOldCaseForUpdate(const QString& key) {
    return openStoredCase<frmOldCase>(QStringLiteral("frmOldCase"), key, QStringLiteral("Old Case"), kOlRequired,
                                      &frmOldCase::LoadOldCaseForUpdate);
}

void frmOldCase::RegisterOldCaseLoaders() {
    registerVoucherLoader(QStringLiteral("Old Case"), std::nullopt, [](qint64 voucherId, const VoucherKind&) {
        OpenOldCaseForUpdate(QString::number(voucherId));
    });
}

}  // namespace hv
