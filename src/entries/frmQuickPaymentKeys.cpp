// The quick entry window's keys: each box's Enter, arrows and function keys, and its focus rules.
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

#include <QApplication>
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

// ---- keys ----

bool frmQuickPayment::keyFor(QObject* watched, int key) {
    // Key_Return is the main Enter key and Key_Enter the keypad's; both must count, or entry from
    // the number pad would stall. Each branch returns true for a key it has dealt with, which
    // keeps that key from the widget itself.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtDate && key == Qt::Key_Up) {
        // Up puts the picker's date back in the text box, so text typed but not yet taken by
        // dtpDate is dropped. The day label is rebuilt from the same date, for example "(Mon)" for
        // a Monday in an English locale.
        txtDate->setText(formatDate(dtpDate->date()));
        lblDay->setText(QLatin1Char('(') + QLocale().dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                        QLatin1Char(')'));
        return true;
    }
    // Only Enter and F3 are taken from this combo box. Its other keys match no later test and
    // reach the final false, so typing and the arrows keep working in it.
    if (watched == cboAccountName1) {
        if (enter) {
            onPaymentModeEnter();
            return true;
        }
        if (key == Qt::Key_F3) {
            openAccountWindow(QStringLiteral("QUICKENTRYCASH"), true);
            return true;
        }
    }
    if (watched == txtVchNo && enter) {
        onVchNoEnter();
        return true;
    }
    if (watched == txtCaseNo && enter) {
        onCaseNoEnter();
        return true;
    }
    if (watched == txtAccountName) {
        if (enter) {
            onPartyEnter();
            return true;
        }
        if (key == Qt::Key_Down) {
            LvAccount->setFocus();
            // A row that is already current is kept when the focus moves into the list; the first
            // row is chosen only when there is none, and an empty list is left without one.
            if (currentTypedRow(LvAccount) < 0 && LvAccountRows->rowCount() > 0)
                LvAccount->setCurrentIndex(LvAccountRows->index(0, QpPartyName));
            return true;
        }
        if (key == Qt::Key_F1) {
            // F1 is used up even when the box is empty; there is just no account to edit then.
            if (!txtAccountName->text().isEmpty())
                editAccount(txtAccountName->text());
            return true;
        }
        if (key == Qt::Key_F3) {
            openAccountWindow(QStringLiteral("QUICKENTRYACCOUNT"), false);
            return true;
        }
    }
    if (watched == LvAccount && enter) {
        onPartyListEnter();
        return true;
    }
    if (watched == txtAmount && enter) {
        onAmountEnter();
        return true;
    }
    if (watched == txtDiscountAmount && enter) {
        onDiscountEnter();
        return true;
    }
    if (watched == cboBrokerName) {
        if (enter) {
            // The frame is hidden before the focus is set, so that any focus move Qt makes on
            // hiding it is overridden by the explicit one.
            fraBroker->hide();
            cboShortNarration->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            openAccountWindow(QStringLiteral("QUICKENTRYBROKER"), false);
            return true;
        }
    }
    if (watched == cboShortNarration) {
        if (enter) {
            // Enter only brings the focus to the Save button; nothing is saved until the button
            // itself is pressed.
            cmdSave->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            openNarrationWindow();
            return true;
        }
    }
    // Enter leads through the cheque boxes in a fixed order: number, date, bank, then the frame
    // closes and the amount gets the focus. Nothing typed is checked on this path.
    if (watched == txtChequeNo && enter) {
        txtChequeDt->setFocus();
        return true;
    }
    if (watched == txtChequeDt && enter) {
        cboBankName->setFocus();
        return true;
    }
    if (watched == cboBankName && enter) {
        fraCheque->hide();
        txtAmount->setFocus();
        return true;
    }
    // The Delete key works on the list's current row and disregards the ticks, whereas
    // cmdDelete_Click takes the ticked rows first.
    if (watched == Lv1 && key == Qt::Key_Delete) {
        deleteSelectedRow();
        return true;
    }
    if (watched == LvRef && enter) {
        onRefListEnter();
        return true;
    }
    if (watched == txtAdjAmt && enter) {
        onAdjAmtEnter();
        return true;
    }
    return false;
}

bool frmQuickPayment::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations are left to shortcuts and the widgets. The keypad modifier is
        // not tested for, so the keypad's Enter still gets through to keyFor.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        if (keyFor(watched, k->key()))
            return true;
        break;
    }
    case QEvent::FocusIn: {
        // The reason separates a real arrival in the box from a popup closing or the window
        // becoming active again; in those two cases no number is proposed. A reopened entry is in
        // Update mode and keeps its own number.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtVchNo) {
            // A refused number stays for the user to mend: the proposal does not cover it.
            if (m_entryMode == EntryMode::New && reason != Qt::PopupFocusReason &&
                reason != Qt::ActiveWindowFocusReason && !QuickEntry::receiptNoRefusal(txtVchNo->text()))
                GetVchNo();
            SelectAllText(txtVchNo);
        } else if (watched == txtAccountName) {
            fraAccount->show();
            fraRef->hide();
            // Called after both frames have been switched, so that the window is fitted to what is
            // now visible.
            growFrameToFit(this);
            setBackColor(txtAccountName, oleColor(kWhite));
            SelectAllText(txtAccountName);
        } else if (watched == cboShortNarration) {
            // The narrations are loaded only while the box is empty, so returning to one already
            // filled in does not reload them.
            if (cboShortNarration->currentText().isEmpty())
                LoadAllRemarks();
        } else if (watched == txtAdjAmt) {
            SelectAllText(txtAdjAmt);
        }
        break;
    }
    case QEvent::FocusOut: {
        // By the time FocusOut arrives, QApplication::focusWidget() already names the widget
        // gaining the focus, which is how a move into fraAccount is told from really leaving the
        // party box. Popups and switching windows do not count as leaving either.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtVchNo) {
            setBackColor(txtVchNo, oleColor(kRestColor));
        } else if (watched == cboAccountName1 && reason != Qt::PopupFocusReason &&
                   !(cboAccountName1->view() && cboAccountName1->view()->isVisible())) {
            // Opening the combo's own list also takes the focus from it, so the balance is read
            // only once the box is left with its list closed.
            GetPartyBalance1();
        } else if (watched == dtpDate) {
            txtDate->setText(formatDate(dtpDate->date()));
        } else if (watched == txtAccountName && reason != Qt::PopupFocusReason &&
                   reason != Qt::ActiveWindowFocusReason && !fraAccount->isAncestorOf(QApplication::focusWidget())) {
            // Left naming another party than the case's (not for its own pick list).
            settleTypedParty();
        }
        break;
    }
    default:
        break;
    }
    // Focus events always get this far, even after the work above, because the widget must still
    // handle them itself to draw its cursor and frame.
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
