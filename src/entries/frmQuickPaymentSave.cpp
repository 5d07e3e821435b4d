// The quick entry window's save, its SMS, the clean entry, and the reopening of a stored entry.
#include "entries/frmQuickPayment.h"
#include "entries/frmQuickPaymentParts.h"
#include "platform/Clock.h"

#include "app/Captions.h"
#include "app/DataEvents.h"
#include "app/CompanyOptions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "entries/QuickEntryLists.h"
#include "entries/QuickPosting.h"
#include "entries/QuickPrint.h"
#include "entries/QuickSms.h"
#include "entries/QuickStore.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "masters/AccountLoader.h"
#include "masters/BalanceLabel.h"
#include "masters/HandBack.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

// ---- save ----

void frmQuickPayment::cmdSave_Click() {
    // A press that arrives while a save is under way (a message box of it open) is not a second save.
    if (m_saving)
        return;
    m_saving = true;
    const struct SavingDone {
        bool& flag;
        ~SavingDone() { flag = false; }
    } savingDone{m_saving};
    // A window brought up by a reopen that found nothing holds no kind until the menu gives it
    // one: a voucher of no kind would be listed nowhere.
    if (entryKind().isEmpty()) {
        Msg::exclamation(QStringLiteral("Choose the kind of entry from the menu first."));
        return;
    }
    const qint64 replaced = m_entryMode == EntryMode::Update ? m_loaded.voucherId : 0;
    if (!requireSaveRight(entryKind(), replaced))
        return;
    // A receipt always carries a number: an emptied box takes the next one.
    if (txtVchNo->text().trimmed().isEmpty())
        GetVchNo();
    if (!receiptNoBoxAccepted(txtVchNo))
        return;
    // The amount: refused when it is no amount, zero or negative (a negative receipt would set
    // nothing off and a negative payment would stand on its side with a minus); a negative
    // penalty would leave the voucher unbalanced and is refused too.
    const std::optional<Amount> amount = qpAmountBox(txtAmount, QStringLiteral("Total Amount"));
    if (!amount)
        return;
    if (amount->isZero()) {
        Msg::info(QuickEntry::zeroAmountText());
        txtAmount->setFocus();
        return;
    }
    if (amount->sign() < 0) {
        Msg::exclamation(QuickEntry::negativeAmountText());
        txtAmount->setFocus();
        txtAmount->selectAll();
        return;
    }
    const std::optional<Amount> penalty = qpAmountBox(txtDiscountAmount, QStringLiteral("Plenty"));
    if (!penalty)
        return;
    if (penalty->sign() < 0) {
        Msg::exclamation(QuickEntry::negativePenaltyText());
        txtDiscountAmount->setFocus();
        return;
    }
    // The two boxes as read once: everything below takes these.
    const QuickAmounts typed{*amount, *penalty};
    try {
        // Each name must be exactly one account; nothing is posted to an id left from before.
        if (!GETAccount1ID()) {
            Msg::exclamation(
                QuickEntryLists::nameRefusal(m_modeLookup, cboAccountName1->currentText(), QStringLiteral("Payment Mode")));
            cboAccountName1->setFocus();
            return;
        }
        if (!GetAccountID()) {
            Msg::exclamation(
                QuickEntryLists::nameRefusal(m_partyLookup, txtAccountName->text(), QStringLiteral("Account Name")));
            txtAccountName->setFocus();
            return;
        }

        QuickVoucher v;
        v.kind = entryKind();
        v.voucherId = m_entryMode == EntryMode::Update ? m_loaded.voucherId : 0;
        v.loaded = m_loaded;
        v.vchNo = txtVchNo->text();
        v.entryDate = dtpDate->date();
        v.paymentMode = AccountPick{m_modeId, cboAccountName1->currentText()};
        v.party = AccountPick{m_partyId, txtAccountName->text()};
        v.agentSwitch = m_agentSwitch == QLatin1String("Y");
        v.agent = cboBrokerName->currentText();
        v.amount = typed.amount;
        v.penalty = typed.penalty;
        v.narration = cboShortNarration->currentText();
        v.chequeNo = txtChequeNo->text();
        v.chequeDate = txtChequeDt->text();
        v.bankName = cboBankName->currentText();
        v.caseNo = txtCaseNo->text();
        // The mobile app's receipt number, as an import or the reopened entry left it in its box.
        v.tagId = Val(txtTagID->text());
        // A reopened entry whose amount was changed without listing the instalments again is
        // spread anew, so that its set-off rows carry the amount it is saved with (of any kind:
        // the save refuses a set-off that does not add up to the amount).
        if (v.voucherId != 0 && !m_refs.isEmpty() && QuickEntry::GridTotAmt(m_refs).adjusted != typed.amount) {
            m_refs = QuickEntry::LvLoadRef(m_partyId, m_caseVoucherId, v.voucherId, m_carriedCaseNo);
            QuickEntry::GetRectAmtCalculate(m_refs, typed.amount);
        }
        // A receipt whose pending list was never listed (the amount box left by Tab, a click or
        // Alt+S instead of Enter) is listed and spread here as Enter in the amount box does, so
        // that however it is saved it is set against what it pays.
        if (m_partyHasRefs == QLatin1String("Y") && m_refs.isEmpty() && QuickEntry::opensPendingList(v.kind)) {
            m_refs = QuickEntry::LvLoadRef(m_partyId, m_caseVoucherId, v.voucherId, m_carriedCaseNo);
            QuickEntry::GetRectAmtCalculate(m_refs, typed.amount);
        }
        if (m_partyHasRefs == QLatin1String("Y"))
            v.refs = m_refs;
        // The number the entry carries must be the case it pays; the entry stays as typed.
        if (const std::optional<QString> refusal =
                QuickEntry::caseNoRefusal(v.caseNo, m_partyId, txtAccountName->text(), v.refs)) {
            Msg::exclamation(*refusal);
            txtCaseNo->setFocus();
            return;
        }

        QuickActivity activity;
        activity.entryDate = v.entryDate;
        activity.kind = v.kind;
        activity.partyName = txtAccountName->text();
        activity.amount = typed.amount;
        activity.penalty = typed.penalty;
        activity.vchNo = v.vchNo;
        // The voucher and its activity row are stored together, before anything is sent.
        const QuickPosted posted = QuickStore::saveWithActivity(v, activity);
        txtVoucherID->setText(QString::number(posted.voucherId));
        m_saveAction = posted.saveAction;
        if (posted.bankMode)
            fraCheque->hide();
    } catch (const PendingListChanged& r) {
        Msg::exclamation(r.message());
        showPendingListAgain();
        return;
    } catch (const SpreadRefused& r) {
        Msg::info(r.message(), QuickEntry::continueTitle());
        showSpreadAgain();
        return;
    } catch (const PostingRefused& r) {
        Msg::exclamation(r.message());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }

    // The entry is stored: from here on nothing posts it again. The party SMS reads the boxes
    // that still hold the entry; a failed request is reported on its own and the window goes on.
    sendPartySms(typed);

    Msg::info(entryKind() + QStringLiteral(" Saved Sucessfully"), QStringLiteral(""));
    Clean();
    if (m_entryMode == EntryMode::Update) {
        setEntryMode(EntryMode::New);
        cmdDelete->setEnabled(false);
    }
    offerNumber();
    if (m_saveFocusSwitch == QLatin1String("Y"))
        txtDate->setFocus();
    else
        txtVchNo->setFocus();
    Lvwload();
}

void frmQuickPayment::sendPartySms(const QuickAmounts& typed) {
    QuickSmsValues values;
    values.date = dtpDate->date();
    values.paymentMode = cboAccountName1->currentText();
    values.receiptNo = txtVchNo->text();
    values.partyName = txtAccountName->text();
    values.dayTotal = qpDayTotals(Lv1Rows).amount;
    values.penalty = typed.penalty;
    values.amount = typed.amount;
    values.remarks = cboShortNarration->currentText();
    values.chequeNo = txtChequeNo->text();
    values.chequeDate = txtChequeDt->text();
    values.bankName = cboBankName->currentText();
    values.partyBalance = m_partyBalanceLabel->shown();  // as lblBalance shows it
    values.companyName = login().CurrentCompanyName;
    values.today = clockToday();
    QuickSmsOutcome outcome;
    try {
        // The switch and text of this entry's own event.
        GetSMSOptions();
        outcome = QuickSms::send(m_smsTemplate, m_partyMobile, values);
    } catch (const std::exception& e) {
        outcome.state = QuickSmsOutcome::Failed;
        outcome.failure = QuickSms::failureText(QString::fromUtf8(e.what()), QString());
    }
    if (outcome.state == QuickSmsOutcome::Failed)
        Msg::exclamation(outcome.failure);
}

void frmQuickPayment::GetSMSEntryOptions() {
    try {
        m_smsSwitch = QuickSms::anyEventOn();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmQuickPayment::GetSMSOptions() {
    m_smsTemplate = QuickSms::templateOf(QuickSms::eventFor(kindHeader(), m_modeGroupId));
}

void frmQuickPayment::Clean() {
    txtReceiptNo->clear();
    txtVchNo->clear();
    txtAccountName->clear();
    txtAmount->clear();
    txtDiscountAmount->clear();
    txtPaymentAmount->clear();
    txtCaseNo->clear();
    cboShortNarration->setCurrentIndex(-1);
    cboShortNarration->setEditText(QString());
    cboBankName->setEditText(QString());
    txtChequeDt->clear();
    txtChequeNo->clear();
    LvRefRows->clear();
    m_refs.clear();
    txtAdjAmt->hide();
    // The ids go with their names, and the case with the entry it was looked up for.
    clearParty();
    m_case.reset();
    setCaseVoucherId(0);
    markEntryClean();
}

// ---- reopening ----

bool frmQuickPayment::loadForUpdate(qint64 voucherId) {
    std::optional<QuickStored> stored;
    try {
        stored = QuickStore::load(voucherId);
    } catch (const std::exception& e) {
        Msg::error(e);
        failedLoad();
        return false;
    }
    if (!stored) {
        Msg::exclamation(QStringLiteral("Entry %1 is not stored (it may have been deleted): nothing to open.")
                             .arg(voucherId));
        failedLoad();
        return false;
    }
    const QuickStored& v = *stored;
    if (!v.entryDate.isValid()) {
        Msg::exclamation(QStringLiteral("Entry %1 has no valid date: it cannot be opened.").arg(voucherId));
        failedLoad();
        return false;
    }
    if (!dtpDate->setDate(v.entryDate)) {
        Msg::exclamation(QStringLiteral("Entry %1 is dated %2, outside this year's dates: it cannot be opened here.")
                             .arg(voucherId)
                             .arg(formatDate(v.entryDate)));
        failedLoad();
        return false;
    }

    setEntryMode(EntryMode::Update);
    cmdSave->setEnabled(true);
    cmdDelete->setEnabled(true);
    Clean();
    txtVoucherID->setText(QString::number(v.voucherId));
    m_loaded = v.stamp;
    setKind(v.kind);
    txtVchNo->setText(v.vchNo);
    txtCaseNo->setText(v.caseNo);
    txtDate->setText(formatDate(dtpDate->date()));
    txtDiscountAmount->setText(v.penalty ? v.penalty->plain() : QString());
    txtAmount->setText(v.amount ? v.amount->plain() : QString());
    setPaymentMode(v.paymentModeId, m_modeGroupId);
    int mode = cboAccountName1->findText(v.paymentMode, Qt::MatchFixedString);
    if (mode < 0 && !v.paymentMode.isEmpty()) {
        cboAccountName1->addItem(v.paymentMode);
        mode = cboAccountName1->count() - 1;
    }
    cboAccountName1->setCurrentIndex(mode);
    // The name first (its change drops ids and a pending list of another party), then its ids.
    txtAccountName->setText(v.partyName);
    setPartyId(v.partyId);
    m_resolvedParty = v.partyName;
    txtPaymentAmount->setText(v.paymentAmount ? v.paymentAmount->plain() : QString());
    cboShortNarration->setEditText(v.narration);
    txtChequeNo->setText(v.chequeNo);
    txtChequeDt->setText(v.chequeDate);
    cboBankName->setEditText(v.bankName);

    // What the stored voucher carries beyond its boxes: the agent, the app's tag and the
    // instalments it settled, so that saving it again keeps them.
    int agent = v.agentName.isEmpty() ? 0 : cboBrokerName->findText(v.agentName, Qt::MatchFixedString);
    if (agent < 0) {
        cboBrokerName->addItem(v.agentName);
        agent = cboBrokerName->count() - 1;
    }
    cboBrokerName->setCurrentIndex(agent);
    txtTagID->setText(v.tagId ? plainNumber(*v.tagId) : QString());
    m_case = v.caseOfNo;
    followCaseParty();
    m_refs = v.refs;
    m_partyHasRefs = m_refs.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    fillRefList();
    GridTotAmt();
    fraAccount->hide();

    // The day list shows the reopened entry's day, kind and mode (its date and mode are followed
    // already; a kind alone changed is not).
    followDayChoice();
    try {
        GETAccount1ID();
    } catch (const std::exception& e) {
        Msg::error(e);
        markEntryClean();
        return true;
    }
    markEntryClean();
    txtDate->setFocus();
    return true;
}

void frmQuickPayment::failedLoad() {
    // Nothing of the entry that failed to open stays, and nothing can be saved over another key.
    Clean();
    txtVoucherID->clear();
    setPaymentMode(0, 0);
    txtTagID->clear();
    setEntryMode(EntryMode::New);
    cmdSave->setEnabled(false);
    cmdDelete->setEnabled(false);
}

}  // namespace hv
