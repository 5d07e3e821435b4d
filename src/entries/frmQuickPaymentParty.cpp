// The quick entry window's party: the pick list, the name typed and the balances shown.
#include "entries/frmQuickPayment.h"
#include "entries/QuickEntry.h"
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

// ---- party ----

void frmQuickPayment::LvLoadAccount() {
    // The result is declared outside the try, so a failed search returns with the rows listed
    // before still in place.
    QVector<QuickPartyRow> found;
    try {
        found = QuickEntryLists::searchParties(txtAccountName->text());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> listed;
    listed.reserve(found.size());
    // The first two cells must keep the order of QpPartyColumn: onPartyListEnter reads the key
    // from cell 0 and the name from cell 1.
    for (const QuickPartyRow& r : found)
        listed << TypedRow{{qint64(r.accountId), r.accountName, r.printName, r.groupName, r.city, r.area, r.amount1,
                            r.address, r.address2, r.phone, r.mobile, r.gstNo, r.panNo, r.adharCard, r.stateCode,
                            r.amount1}};
    LvAccountRows->setRows(std::move(listed));
    // A row is made current at once, so that Enter on a partly typed name has a highlighted party
    // to take.
    if (LvAccountRows->rowCount() > 0)
        LvAccount->setCurrentIndex(LvAccountRows->index(0, QpPartyName));
}

// Takes the typed name only when it matches exactly one account. Otherwise the focus returns to
// the name box and the ids held stay untouched, unlike GetAccountID, which clears them. A failing
// look-up throws to the caller.
bool frmQuickPayment::GetPickAccName() {
    const QuickNameLookup l = QuickEntryLists::findAccount(txtAccountName->text());
    if (l.match != NameMatch::One) {
        txtAccountName->setFocus();
        return false;
    }
    // The text goes in before the id: its change runs onPartyTextChanged, which may call
    // clearParty and would wipe an id set earlier.
    txtAccountName->setText(l.account.accountName);
    setPartyId(l.account.accountId);
    m_resolvedParty = l.account.accountName;
    settleCaseParty(l.account.accountId, l.account.accountName);
    txtAmount->setFocus();
    fraAccount->hide();
    return true;
}

// The stricter look-up, run by Enter in the amount box and by the save. It keeps its result in
// m_partyLookup, from which the callers word their refusal, and a name that is not exactly one
// account leaves no party behind.
bool frmQuickPayment::GetAccountID() {
    m_partyLookup = QuickEntryLists::findAccount(txtAccountName->text());
    const QuickNameLookup& l = m_partyLookup;
    if (l.match != NameMatch::One) {
        clearParty();
        return false;
    }
    // Remembered before the box is rewritten, so onPartyTextChanged finds the new text equal to
    // the resolved name and keeps the party and its pending list.
    m_resolvedParty = l.account.accountName;
    if (txtAccountName->text() != l.account.accountName)
        txtAccountName->setText(l.account.accountName);
    setPartyId(l.account.accountId);
    m_partyMobile = l.account.mobile;
    // Held as Y or N; onAmountEnter and cmdSave_Click test for Y before they list instalments.
    m_partyHasRefs = QuickEntry::partyHasRefs(l.account.accountId) ? QStringLiteral("Y") : QStringLiteral("N");
    // A bank mode opens the cheque frame and takes the focus there. A caller that goes on, as
    // onAmountEnter does, moves the focus again afterwards.
    if (QuickEntry::isBankGroup(m_modeGroupId)) {
        fraCheque->show();
        txtChequeNo->setFocus();
    } else {
        txtAmount->setFocus();
    }
    return true;
}

void frmQuickPayment::clearParty() {
    setPartyId(0);
    m_resolvedParty.clear();
    m_partyMobile.clear();
    m_partyHasRefs = QStringLiteral("N");
    // The pending list is the party's: it goes with it.
    dropPendingList();
}

// Both the instalments and the rows are tested because they can differ: the save may renew m_refs
// without filling the list. With both empty nothing is redrawn, so typing a name costs no new
// totals.
void frmQuickPayment::dropPendingList() {
    if (!m_refs.isEmpty() || LvRefRows->rowCount() > 0) {
        m_refs.clear();
        LvRefRows->clear();
        txtAdjAmt->hide();
        GridTotAmt();
    }
}

void frmQuickPayment::onPartyTextChanged() {
    // The ids belong to the name they were looked up with: a different name drops them.
    const QString text = txtAccountName->text();
    // With "Mohan Stores" resolved, typing "mohan stores" keeps the id, while "Mohan Store" drops
    // it. An empty resolved name means there is no party to drop.
    if (!m_resolvedParty.isEmpty() && text.compare(m_resolvedParty, Qt::CaseInsensitive) != 0)
        clearParty();
    followCaseParty();
    LvLoadAccount();
}

// ---- the case the Case No. box holds ----

void frmQuickPayment::followCaseParty() {
    // Only the voucher id follows the text; m_case itself is kept. Typing another name sets the id
    // to 0, and typing the case's party again brings it back without a new look-up.
    if (m_case && txtAccountName->text().compare(m_case->partyName, Qt::CaseInsensitive) == 0)
        setCaseVoucherId(m_case->voucherId, m_case->carriedCaseNo);
    else
        setCaseVoucherId(0);
}

// The key decides when the case has one: a case of party 42 is not account 57's, even under the
// same name. With key 0, "ASHA" matches "Asha".
bool frmQuickPayment::isCaseParty(qint64 accountId, const QString& name) const {
    if (!m_case)
        return false;
    // A case written without its customer's key is known by the name alone.
    if (m_case->partyId != 0)
        return m_case->partyId == accountId;
    return name.compare(m_case->partyName, Qt::CaseInsensitive) == 0;
}

// Called once a name has been resolved to an account: the case stays if it is that account's and
// is dropped otherwise. An account id of 0 proves nothing, so the case is left alone.
void frmQuickPayment::settleCaseParty(qint64 accountId, const QString& name) {
    if (!m_case || accountId == 0)
        return;
    if (!isCaseParty(accountId, name)) {
        dropCase();
        return;
    }
    // The case's party under the name it has now (renamed since the look-up).
    m_case->partyName = name;
    followCaseParty();
}

// Settles the case for a name that was typed but not confirmed. A name matching none or several
// accounts leaves the case as it is, since it does not yet show another party.
void frmQuickPayment::settleTypedParty() {
    // The save moves the focus as it reads the names: it checks the number itself, taking nothing away.
    const QString text = txtAccountName->text();
    if (m_saving || !m_case || text.isEmpty() || text.compare(m_case->partyName, Qt::CaseInsensitive) == 0)
        return;
    try {
        const QuickNameLookup l = QuickEntryLists::findAccount(text);
        if (l.match == NameMatch::One)
            settleCaseParty(l.account.accountId, l.account.accountName);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The box is emptied along with the case, because the save reads the case number from the box and
// would otherwise carry another party's number.
void frmQuickPayment::dropCase() {
    m_case.reset();
    txtCaseNo->clear();
    setCaseVoucherId(0);
}

void frmQuickPayment::GetPartyBalance() {
    if (m_partyBalanceLabel)
        m_partyBalanceLabel->refresh();
}

void frmQuickPayment::onPartyEnter() {
    try {
        if (highlightedPick(txtAccountName->text(), LvAccount) >= 0) {
            onPartyListEnter();  // a partly typed name takes the row the list highlights
        } else if (!txtAccountName->text().isEmpty()) {
            // The result is not tested: on a failed match the focus is already back in the name
            // box, and the balance is refreshed either way.
            GetPickAccName();
            GetPartyBalance();
        }
        // Reached after any of the branches above, even when no party was found.
        if (m_agentSwitch == QLatin1String("Y"))
            fraBroker->show();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmQuickPayment::onPartyListEnter() {
    const int row = currentTypedRow(LvAccount);
    if (row < 0 || row >= LvAccountRows->rowCount())
        return;
    // Setting the name reloads the list: take the row's values first.
    const qint64 id = LvAccountRows->cellInteger(row, QpPartyId);
    const QString name = LvAccountRows->cellText(row, QpPartyName);
    try {
        // The name is set before the id for the same reason as in GetPickAccName. That method then
        // looks the name up again and, on a single match, puts the found account's id over the
        // row's.
        txtAccountName->setText(name);
        setPartyId(id);
        fraAccount->hide();
        GetPickAccName();
        GetPartyBalance();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
