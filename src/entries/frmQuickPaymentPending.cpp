// The quick entry window's amount and penalty, and the pending instalments a receipt is spread over.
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

namespace {

// Builds the whole row from one instalment. A missing number or an invalid date becomes an empty
// cell. The cell order must match the RefCol constants by which the other methods find their
// columns, and the balance is worked out here, so a changed set-off needs the row built again.
TypedRow qpRefRow(const PendingRef& r) {
    const TypedCell number = r.refNo ? TypedCell(*r.refNo) : TypedCell();
    const TypedCell due = r.shownDate().isValid() ? TypedCell(r.shownDate()) : TypedCell();
    return TypedRow{{r.refId, number, r.emiText(), due, r.entry, r.pending, r.adjusted, r.balance()}};
}

}  // namespace

// ---- amount, penalty and the pending instalments ----

void frmQuickPayment::updatePaymentAmount() {
    // The texts go in as typed, without qpAmountBox, so nothing is refused from here. The save
    // reads the two boxes themselves, not this result.
    txtPaymentAmount->setText(QuickEntry::paymentAmountText(txtAmount->text(), txtDiscountAmount->text()));
}

// Enter in the amount box checks the amount, resolves the party, settles the case and then opens
// the pending list or moves on to the penalty. A zero passes here; cmdSave_Click refuses it.
void frmQuickPayment::onAmountEnter() {
    const std::optional<Amount> amount = qpAmountBox(txtAmount, QStringLiteral("Total Amount"));
    if (!amount)
        return;
    // A negative amount is refused here already: no pending list is spread with it.
    if (amount->sign() < 0) {
        Msg::exclamation(QuickEntry::negativeAmountText());
        txtAmount->setFocus();
        txtAmount->selectAll();
        return;
    }
    try {
        if (!GetAccountID()) {
            Msg::exclamation(
                QuickEntryLists::nameRefusal(m_partyLookup, txtAccountName->text(), QStringLiteral("Account Name")));
            txtAccountName->setFocus();
            return;
        }
        // The case must be settled before the list is loaded, because LvLoadRef passes on the
        // case's voucher id and carried number, which may belong to another party.
        settleCaseParty(m_partyId, txtAccountName->text());
        const QString kind = entryKind();
        // The flag was set just now by GetAccountID. If nothing turns out to be pending, LvLoadRef
        // hides the frame again and sends the focus to the penalty.
        if (m_partyHasRefs == QLatin1String("Y") && QuickEntry::opensPendingList(kind)) {
            fraRef->show();
            growFrameToFit(this);
            LvLoadRef();
        } else {
            txtDiscountAmount->setFocus();
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Only a text that is no amount stops here; a negative penalty is refused by the save.
void frmQuickPayment::onDiscountEnter() {
    if (!qpAmountBox(txtDiscountAmount, QStringLiteral("Plenty")))
        return;
    if (fraBroker->isVisible())
        cboBrokerName->setFocus();
    else
        cboShortNarration->setFocus();
}

// The index is checked against the rows and the instalments separately, since m_refs can be
// renewed without the list being refilled.
void frmQuickPayment::showRefRow(int index) {
    if (index < 0 || index >= LvRefRows->rowCount() || index >= m_refs.size())
        return;
    LvRefRows->setRow(index, qpRefRow(m_refs.at(index)));
}

void frmQuickPayment::LvLoadRef() {
    try {
        // A new entry passes voucher id 0, whatever m_loaded still holds; reopened voucher 812
        // passes 812. If the load throws, m_refs, the rows and the totals stay as they were.
        m_refs = QuickEntry::LvLoadRef(m_partyId, m_caseVoucherId,
                                       m_entryMode == EntryMode::Update ? m_loaded.voucherId : 0, m_carriedCaseNo);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The edit box lies over a row of the old list, so it goes before the rows change.
    txtAdjAmt->hide();
    fillRefList();
    if (m_refs.isEmpty()) {
        fraRef->hide();
        txtDiscountAmount->setFocus();
    } else {
        LvRef->setCurrentIndex(LvRefRows->index(0, RefColEmi));
        // The amount is spread after the rows are filled, so each row is then shown a second time
        // with its set-off.
        GetRectAmtCalculate();
        cmdContinue->setFocus();
    }
    GridTotAmt();
}

// The rows keep the order of m_refs: onRefListEnter uses a row number directly as an index into
// it.
void frmQuickPayment::fillRefList() {
    QVector<TypedRow> listed;
    listed.reserve(m_refs.size());
    for (const PendingRef& r : m_refs)
        listed << qpRefRow(r);
    LvRefRows->setRows(std::move(listed));
}

void frmQuickPayment::GetRectAmtCalculate() {
    // A text that cannot be read counts as zero here instead of raising a message; onAmountEnter
    // has already refused it at the box.
    QuickEntry::GetRectAmtCalculate(m_refs, Amount::fromTyped(txtAmount->text()).value_or(Amount()));
    for (int i = 0; i < m_refs.size(); ++i)
        showRefRow(i);
}

// The labels do not follow m_refs by themselves, so this runs after the set-offs have changed.
void frmQuickPayment::GridTotAmt() {
    const RefTotals t = QuickEntry::GridTotAmt(m_refs);
    lblRefBillAmt->setText(t.billText());
    lblRefRectAmt->setText(t.adjustedText());
    lblRefBalAmt->setText(t.balanceText());
}

// The amount is read anew, as it may have been changed since the spread. A refusal leaves the
// frame open for correction.
void frmQuickPayment::cmdContinue_Click() {
    const std::optional<Amount> amount = qpAmountBox(txtAmount, QStringLiteral("Total Amount"));
    if (!amount)
        return;
    if (const std::optional<QString> refusal = QuickEntry::continueRefusal(m_refs, *amount)) {
        Msg::info(*refusal, QuickEntry::continueTitle());
        return;
    }
    // The focus moves first: hiding a frame that holds it would let Qt choose the next widget.
    txtDiscountAmount->setFocus();
    fraRef->hide();
}

// Used when the save reports that the pending list has changed. Set-offs typed by hand are lost,
// because LvLoadRef replaces the instalments; showSpreadAgain keeps them.
void frmQuickPayment::showPendingListAgain() {
    // What is pending now, spread with the amount afresh; the frame closes when nothing is.
    fraRef->show();
    growFrameToFit(this);
    LvLoadRef();
}

void frmQuickPayment::showSpreadAgain() {
    // The list as the save held it (a reopened entry may have been spread anew), with its
    // amounts, to be put right and continued.
    txtAdjAmt->hide();
    // Needed although nothing is loaded here: the save can renew m_refs without touching the rows.
    fillRefList();
    GridTotAmt();
    fraRef->show();
    growFrameToFit(this);
    if (LvRefRows->rowCount() > 0)
        LvRef->setCurrentIndex(LvRefRows->index(0, RefColEmi));
    cmdContinue->setFocus();
}

void frmQuickPayment::onRefListEnter() {
    const int index = currentTypedRow(LvRef);
    if (index < 0 || index >= LvRefRows->rowCount())
        return;
    // The row is remembered because onAdjAmtEnter stores into m_refIndex, not into whichever row
    // is current by then.
    setRefIndex(index);
    // Row and column positions are both in viewport coordinates and follow scrolling. A column at
    // 300, 90 wide, and a row at 44, 22 high, put the box at 300, 44 with size 90 by 22.
    const QRect r = LvRef->visualRect(LvRefRows->index(index, RefColAdj));
    txtAdjAmt->setGeometry(LvRef->header()->sectionViewportPosition(RefColAdj), r.top(), LvRef->columnWidth(RefColAdj),
                           r.height());
    txtAdjAmt->setText(LvRefRows->cellText(index, RefColAdj));
    txtAdjAmt->show();
    txtAdjAmt->setFocus();
    SelectAllText(txtAdjAmt);
}

void frmQuickPayment::onAdjAmtEnter() {
    const int index = m_refIndex;
    if (index < 0 || index >= m_refs.size())
        return;
    // A set-off is 0 or more: a negative one is refused, the row keeping its value.
    const std::optional<Amount> adjusted = readNonNegativeAmountBox(txtAdjAmt, QStringLiteral("Adj. Amt."));
    // The box stays open on a refusal, so the value can be corrected in place.
    if (!adjusted)
        return;
    QuickEntry::setAdjusted(m_refs, index, *adjusted);
    showRefRow(index);
    txtAdjAmt->hide();
    // Of three instalments, Enter on index 1 moves to index 2, and Enter on index 2 goes to
    // Continue. The list gets the focus, not the edit box, which onRefListEnter opens.
    if (index + 1 < m_refs.size()) {
        LvRef->setCurrentIndex(LvRefRows->index(index + 1, RefColEmi));
        setRefIndex(index + 1);
        LvRef->setFocus();
    } else {
        cmdContinue->setFocus();
    }
    GridTotAmt();
}

}  // namespace hv
