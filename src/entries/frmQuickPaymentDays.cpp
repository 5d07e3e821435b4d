// The quick entry window's day list: loading, totals, browsing the dates and deleting from it.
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

// A day-list row keeps the kind and edit stamp its voucher had when the list was read: a delete
// from the list acts only on the voucher as it was shown.
constexpr int kQpStampRole = Qt::UserRole + 1;
constexpr int kQpKindRole = Qt::UserRole + 2;

VoucherStamp qpListStamp(const TypedListModel* list, int row) {
    const TypedRow& r = list->row(row);
    return VoucherStamp{list->cellInteger(row, QuickDayVoucherId), r.roles.value(kQpKindRole).toString(),
                        r.roles.value(kQpStampRole).toLongLong()};
}

}  // namespace

void frmQuickPayment::Lvwload() {
    QVector<QuickDayRow> found;
    try {
        found = QuickEntryLists::dayList(dtpDate->date(), entryKind(), cboAccountName1->currentText());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QVector<TypedRow> listed;
    listed.reserve(found.size());
    for (const QuickDayRow& r : found) {
        TypedRow row{{r.voucherId, r.recNo, r.caseNo, r.party, r.chequeNo, r.chequeDate, r.bank, r.amount, r.penalty,
                      r.total, r.remarks, r.partyId}};
        row.roles.insert(kQpStampRole, r.stamp.stamp);
        row.roles.insert(kQpKindRole, r.stamp.kind);
        listed << std::move(row);
    }
    Lv1Rows->setRows(std::move(listed));
    TotAmt();
    m_dayListShown = true;
    m_dayListed = {dtpDate->date(), entryKind(), cboAccountName1->currentText()};
}

void frmQuickPayment::followDayChoice() {
    // A window that holds no kind yet (loading, or left empty by a failed reopening) lists nothing.
    if (!m_kind || m_dayChoiceQueued)
        return;
    m_dayChoiceQueued = true;
    // Queued: a typed date's Enter, a browse step or a save lists the day itself first, and a
    // reopened entry changes its date, kind and mode before the list is read once for all three.
    QMetaObject::invokeMethod(this, [this] { listChosenDay(); }, Qt::QueuedConnection);
}

void frmQuickPayment::listChosenDay() {
    m_dayChoiceQueued = false;
    if (m_modeChanged) {
        m_modeChanged = false;
        m_dayListChosen = true;
        setDayListColumns(groupIsWithin(m_modeGroupId, {AccountGroup::CashInHand}));
    } else if (m_dayListShown &&
               m_dayListed == DayListed{dtpDate->date(), entryKind(), cboAccountName1->currentText()}) {
        return;
    }
    Lvwload();
}

void frmQuickPayment::reloadDayListKeepingPlace() {
    m_dayListReloadQueued = false;
    const int currentRow = currentTypedRow(Lv1);
    const qint64 currentId = currentRow >= 0 ? Lv1Rows->cellInteger(currentRow, QuickDayVoucherId) : 0;
    QSet<qint64> ticked;
    for (int i : Lv1Rows->tickedRows())
        ticked.insert(Lv1Rows->cellInteger(i, QuickDayVoucherId));
    const int scroll = Lv1->verticalScrollBar()->value();

    Lvwload();

    int again = -1;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
        const qint64 id = Lv1Rows->cellInteger(i, QuickDayVoucherId);
        if (ticked.contains(id))
            Lv1Rows->setTicked(i, true);
        if (currentId != 0 && id == currentId)
            again = i;
    }
    // A removed current entry gives its place to the entry now standing there.
    if (again < 0 && currentRow >= 0 && Lv1Rows->rowCount() > 0)
        again = qMin(currentRow, Lv1Rows->rowCount() - 1);
    if (again >= 0)
        Lv1->setCurrentIndex(Lv1Rows->index(again, QuickDayVoucherId));
    Lv1->doItemsLayout();  // the scroll range of the new rows, before the old position is set
    Lv1->verticalScrollBar()->setValue(scroll);
}

void frmQuickPayment::TotAmt() {
    const QpDayTotals t = qpDayTotals(Lv1Rows);
    // "##0.00#": two decimals (a third would only show below the paisa); "0" for an empty list.
    const bool empty = Lv1Rows->rowCount() == 0;
    auto fmt = [empty](Amount a) { return empty ? QStringLiteral("0") : a.format00(); };
    txtTotalAmount->setText(fmt(t.amount));
    txtTotalDiscountAmt->setText(fmt(t.penalty));
    txtTotalPaymentAmt->setText(fmt(t.total));
}

// ---- browsing, reopening and deleting ----

void frmQuickPayment::browse(QuickStore::Browse step) {
    // Moves only when a voucher date of the kind is found and the picker takes it; never a message.
    try {
        const std::optional<QDate> found = QuickStore::browseDate(entryKind(), step, dtpDate->date());
        if (!found)
            return;
        dtpDate->setDate(*found);
        txtDate->setText(formatDate(dtpDate->date()));
        txtDate->setFocus();
    } catch (const std::exception&) {
        return;
    }
    Lvwload();
}

void frmQuickPayment::openSelectedRow() {
    if (Lv1Rows->rowCount() == 0)
        return;
    const int row = qMax(currentTypedRow(Lv1), 0);
    LoadQuickEntryForUpdate(Lv1Rows->cellInteger(row, QuickDayVoucherId));
}

void frmQuickPayment::deleteSelectedRow() {
    if (Lv1Rows->rowCount() == 0)
        return;
    const int row = qMax(currentTypedRow(Lv1), 0);
    const VoucherStamp shown = qpListStamp(Lv1Rows, row);
    if (!requireVoucherRight({shown.voucherId}, Right::Delete))
        return;
    const QString question = QStringLiteral("Are you sure to delete this entry\r\nEntry No.: ") +
                             Lv1Rows->cellText(row, QuickDayRecNo) + QStringLiteral("\r\nName : ") +
                             Lv1Rows->cellText(row, QuickDayAccount);
    if (!Msg::yesNo(question, QStringLiteral("Confirm Delete"), MsgIcon::None))
        return;
    try {
        QuickStore::deleteVouchers({shown});
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        Lvwload();
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Entry has been deleted sucessfully"));
    Lvwload();
}

void frmQuickPayment::cmdDelete_Click() {
    const QString kind = entryKind();
    QVector<VoucherStamp> ticked;
    for (int i : Lv1Rows->tickedRows())
        ticked << qpListStamp(Lv1Rows, i);
    try {
        if (ticked.isEmpty()) {
            // Only an entry reopened in the window is deleted without ticks: after a save the key
            // left in the window belongs to an entry no longer on the screen.
            if (m_entryMode != EntryMode::Update || m_loaded.voucherId <= 0) {
                Msg::info(QStringLiteral("Tick the entries to delete in the list, or open an entry from the list "
                                         "to delete it."));
            } else if (requireVoucherRight({m_loaded.voucherId}, Right::Delete)) {
                const QString question = QStringLiteral("Are you sure to delete this entry\r\nEntry No.: ") +
                                         txtVchNo->text() + QStringLiteral("\r\nName : ") + txtAccountName->text();
                if (Msg::yesNo(question, QStringLiteral("Confirm Delete"), MsgIcon::None)) {
                    QuickStore::deleteVouchers({m_loaded});
                    Msg::info(kind + QStringLiteral(" Delete Sucessfully"));
                    Clean();
                    setEntryMode(EntryMode::New);
                    offerNumber();
                    dtpDate->setFocus();
                }
            }
        } else if (requireVoucherRight(
                       [&ticked] {
                           QVector<qint64> ids;
                           for (const VoucherStamp& v : ticked)
                               ids << v.voucherId;
                           return ids;
                       }(),
                       Right::Delete)) {
            const QString question = QStringLiteral("You have selected to delete ") + QString::number(ticked.size()) +
                                     QStringLiteral(" entries of ") + kind +
                                     QStringLiteral("\r\n\r\nAre you sure to Delete these entries?");
            if (Msg::yesNo(question, QStringLiteral("Confirm Delete"), MsgIcon::Question)) {
                QuickStore::deleteVouchers(ticked);
                Msg::info(kind + QStringLiteral(" Delete Sucessfully"));
                setEntryMode(EntryMode::New);
                offerNumber();
            }
        }
    } catch (const PostingRefused& e) {
        // An entry changed or deleted elsewhere since it was shown: nothing was deleted, and the
        // list is read again as it now stands.
        Msg::info(e.message());
        Lvwload();
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Lvwload();
}

}  // namespace hv
