// The case window's save, payout lines and delete: the window side of CaseSave.
#include "app/Captions.h"
#include "app/SmsGateway.h"
#include "app/TypedDate.h"
#include "lending/CaseSave.h"
#include "lending/frmCase.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace hv {

namespace {

// A table cell that was never given an item yields a null pointer; it is read as empty text, so
// callers can walk whole rows without testing each cell.
QString fcsCell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* it = grid->item(row, column);
    return it ? it->text() : QString();
}

}  // namespace

// Copies the window into one plain value, so that checking and saving work without touching
// widgets. Most fields go over as raw text, and nothing is validated here. GetSaveCase calls it
// twice, and each call reads the boxes afresh.
CaseValues frmCase::GetCaseValues() const {
    CaseValues v;
    // The caption of cmdNew decides between updating and adding. Whoever changes that caption also
    // changes what the next save does.
    v.update = cmdNew->text() == kUpdateCaption;
    v.voucherIdText = txtVoucherID->text();
    v.loaded = m_loaded;
    v.tranType = txtTranType->text();
    v.vchNo = txtvchno->text();
    v.caseNo = txtPurchaseBillNo->text();
    v.entryDate = dtpDate->date();
    // Each pick joins the id kept in its own box with the name on display. The two can differ
    // after the name is edited, until the id is looked up again.
    v.customer = AccountPick{qint64(Val(txtAccountID->text())), txtAccount->text()};
    v.paying = AccountPick{qint64(Val(txtAccountID1->text())), cboAccountName1->currentText()};
    v.loanType = cboLoanMaster->currentText();
    v.agent = cboBrokerName->currentText();

    v.finance = txtFinanceAmt->text();
    v.interest = txtInterestAmt->text();
    v.installments = txtNoOfInstallment->text();
    v.fileCharge = txtFileCharge->text();
    v.chargesType = cboChargesType->currentText();
    v.firstEmi = txtFirstEMI->text();
    v.restEmi = txtRestEMI->text();
    v.startOn = dtpStartOn->date();
    v.caseEnd = dtpCaseEndDate->date();
    v.days = txtDays->text();
    v.frequencyType = cboFrequency->currentText();
    v.fine = txtFine->text();
    v.fineType = cboFineType->currentText();
    v.graceDays = txtGraceDays->text();

    v.tempAmt = txtTempAmt->text();
    v.interestRate = txtInterestRate->text();
    v.period = txtPeriod->text();
    v.yearsUnit = cboYears->currentText();
    v.tempIntAmt = txtTempIntAmt->text();

    v.relation = cboRelation->currentText();
    v.gName = txtGName->text();
    v.gFatherName = txtGFatherName->text();
    v.gAddress = txtGAddress->text();
    v.gPhone = txtGPhone->text();
    v.documents = txtDocument->toPlainText();
    // The boxes are counted from 1 and the stored fields from 0: txtOT[1] goes to schemeFields[0]
    // and txtOT[30] to schemeFields[29].
    for (int i = 1; i <= 30; ++i)
        v.schemeFields[size_t(i - 1)] = txtOT[size_t(i)]->text();
    v.photos = {txtPhoto1->text(), txtPhoto2->text(), txtPhoto3->text(), txtPhoto4->text()};

    v.cashAmt = txtCashAmt->text();
    v.cardAmt = txtCardAmt->text();
    v.cardAmt2 = txtCardAmt2->text();
    v.eWalletAmt = txteWalletAmt->text();
    v.chequeAmt = txtChequeAmt->text();
    v.cardAccount1 = cboCardAccountName1->currentText();
    v.cardAccount2 = cboCardAccountName2->currentText();
    v.eWalletAccount = cboeWalletAccountName->currentText();
    v.bankAccount = cboBankAccountName->currentText();
    v.cardRef1 = txtCardTransactionNo1->text();
    v.cardRef2 = txtCardTransactionNo2->text();
    v.eWalletRef = txteWalletTransactionNo->text();
    v.bankRef = txtBankTransactionNo->text();
    v.chequeNo = txtChequeNo->text();
    v.bankName = txtBankName->text();
    v.chequeDate = dtpChequeDate->date();

    // Every grid row becomes one instalment, blank cells included, in grid order. GetSaveCase
    // later writes the returned keys back by row number, so no row may be skipped here.
    for (int r = 0; r < Grid->rowCount(); ++r)
        v.instalments.append(CaseInstalment{fcsCell(Grid, r, GridRefID), fcsCell(Grid, r, GridNo),
                                            fcsCell(Grid, r, GridAmount), fcsCell(Grid, r, GridDueDate),
                                            fcsCell(Grid, r, GridChqNo)});
    // The attachments as the list holds them, whatever the caption of cmdAttach says.
    for (int r = 0; r < Grid2->rowCount(); ++r)
        v.attachments.append(CaseAttachment{r, fcsCell(Grid2, r, AttTitle), fcsCell(Grid2, r, AttPath)});
    return v;
}

// Shows a refusal and leads the user to the field it concerns. The message comes first and the
// focus last, so that the focus is set once the message box has been closed.
void frmCase::showCaseCheck(const CaseCheck& check) {
    Msg::box(check.text, MsgButtons::Ok, check.icon, check.title);
    // The payment panel is opened and raised before the focus moves, because a field in a hidden
    // panel could not take the focus yet.
    if (check.showPayment) {
        fraPayment->show();
        fraPayment->raise();
    }
    QWidget* to = nullptr;
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // to a new CaseField without a widget. None leaves the pointer null and the focus where it is.
    switch (check.focus) {
    case CaseField::None: break;
    case CaseField::Account: to = txtAccount; break;
    case CaseField::LoanMaster: to = cboLoanMaster; break;
    case CaseField::FinanceAmt: to = txtFinanceAmt; break;
    case CaseField::InterestAmt: to = txtInterestAmt; break;
    case CaseField::NoOfInstallment: to = txtNoOfInstallment; break;
    case CaseField::FileCharge: to = txtFileCharge; break;
    case CaseField::FirstEMI: to = txtFirstEMI; break;
    case CaseField::RestEMI: to = txtRestEMI; break;
    case CaseField::Days: to = txtDays; break;
    case CaseField::Fine: to = txtFine; break;
    case CaseField::GraceDays: to = txtGraceDays; break;
    case CaseField::TempAmt: to = txtTempAmt; break;
    case CaseField::InterestRate: to = txtInterestRate; break;
    case CaseField::Period: to = txtPeriod; break;
    case CaseField::TempIntAmt: to = txtTempIntAmt; break;
    case CaseField::CashAmt: to = txtCashAmt; break;
    case CaseField::CardAmt: to = txtCardAmt; break;
    case CaseField::CardAmt2: to = txtCardAmt2; break;
    case CaseField::eWalletAmt: to = txteWalletAmt; break;
    case CaseField::ChequeAmt: to = txtChequeAmt; break;
    case CaseField::CardAccount1: to = cboCardAccountName1; break;
    case CaseField::CardAccount2: to = cboCardAccountName2; break;
    case CaseField::eWalletAccount: to = cboeWalletAccountName; break;
    case CaseField::BankAccount: to = cboBankAccountName; break;
    case CaseField::Grid: to = Grid; break;
    }
    if (!to)
        return;
    // A box of a page or pop-up that is not in front is brought forward first.
    if (fraInterest->isAncestorOf(to))
        fraInterest->show();
    // Fields inside fraEMI lie on a page that may be behind another, so page 1 is selected before
    // the focus is set.
    if (fraEMI->isAncestorOf(to))
        showPage(1);
    to->setFocus(Qt::OtherFocusReason);
    // Only line edits get their text selected, so that typing replaces the refused value. Combo
    // boxes and the grid just take the focus.
    if (auto* box = qobject_cast<QLineEdit*>(to))
        box->selectAll();
}

// Saves in two stages. Up to the call of CaseSave::save, each refusal or error is shown and ends
// the method with the input still in the window. After it the case is stored, so later failures
// are only reported and the method goes on to its end.
void frmCase::GetSaveCase() {
    CaseSaved saved;
    try {
        // An empty result means that the input passed. This check runs before the account lookups,
        // so a plain input mistake is reported first.
        if (std::optional<CaseCheck> c = CaseSave::check(GetCaseValues())) {
            showCaseCheck(*c);
            return;
        }
        // The ids by name; each refuses a name that is not exactly one account.
        if (!GETAccountID1())
            return;
        // No result is tested here, unlike the two account lookups around it, so this step does
        // not stop the save by itself.
        GETLoanMasterID();
        if (!GetAccountID()) {
            txtAccount->setFocus();
            return;
        }
        // The window is read again because the lookups above work on the ids; the values taken for
        // the check could still carry the earlier ones.
        saved = CaseSave::save(GetCaseValues());
    } catch (const CaseRefused& r) {
        // A refusal raised during the save carries the same kind of check as the one before it, so
        // it gets the same message and focus handling.
        showCaseCheck(r.check());
        return;
    } catch (const PostingRefused& r) {
        Msg::box(r.message(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral(""));
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }

    // The case is stored. The window shows it with its key and the keys of its instalments.
    txtVoucherID->setText(QString::number(saved.voucherId));
    // The keys are matched to the rows by position, and the loop stops at the shorter side: with
    // 12 rows and 10 keys, the last two rows keep their cells.
    for (int r = 0; r < Grid->rowCount() && r < saved.refIds.size(); ++r)
        setGridCellText(r, GridRefID, QString::number(saved.refIds.at(r)));
    cmdAttach->setText(QStringLiteral("&Attach"));

    // What follows cannot undo the save: each step reports its own failure.
    if (m_afterSavePrint) {
        // The hook may be unset. It runs here while the window still shows the saved case, before
        // CleanBox.
        try {
            m_afterSavePrint();
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    }
    QString reply;
    if (m_afterSaveSms) {
        try {
            // The number is looked up only when there is a connection, and the hook is called only
            // when a number is found. In all other cases reply stays empty and the closing message
            // has no second line.
            if (internetConnected())
                if (const std::optional<QString> mobile = CaseSave::customerMobile(saved.customerId))
                    reply = m_afterSaveSms(*mobile);
        } catch (const std::exception& e) {
            Msg::box(QStringLiteral("The case has been saved, but the SMS to the customer could not be sent:\n") +
                         QString::fromUtf8(e.what()),
                     MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral(""));
        }
    }
    Msg::box(reply.isEmpty() ? QStringLiteral("New Case has been Saved")
                             : QStringLiteral("New Case has been Saved") + QChar(13) + reply,
             MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    // The question is asked before CleanBox, but the preview runs after it, so the answer has to
    // be kept in a variable.
    const bool print = Msg::box(QStringLiteral("Do You want to Print"), MsgButtons::YesNo, MsgIcon::Question,
                                QStringLiteral("Print")) == MsgResult::Yes;
    CleanBox();
    if (print && m_previewPrint) {
        try {
            m_previewPrint();
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    }
}

// Returns true when no receipts are found for the case or its instalments, so the entry may be
// deleted. Otherwise it shows the in-use message itself, and the caller only has to stop.
bool frmCase::recordentry() {
    QVector<qint64> refIds;
    for (int r = 0; r < Grid->rowCount(); ++r)
        refIds.append(qint64(Val(GridCellText(r, GridRefID))));
    if (!CaseSave::hasReceipts(qint64(Val(txtVoucherID->text())), refIds))
        return true;
    Msg::box(CaseSave::inUseText(), MsgButtons::Ok, MsgIcon::Critical, CaseSave::inUseTitle());
    return false;
}

// Deletes in a fixed order: receipts are checked first, so the user is not asked to confirm
// something that would be refused, then the question is put, and only after a Yes are the values
// collected and removed.
void frmCase::cmdDelete_Click() {
    try {
        if (!recordentry())
            return;
        const QString prompt = QStringLiteral("Are You Sure To Delete Voucher\r\nCase No. = ") +
                               txtPurchaseBillNo->text() + QStringLiteral(" Dated: ") + formatDate(dtpDate->date()) +
                               QStringLiteral("\r\n Party Name : ") + txtAccount->text() +
                               QStringLiteral("\r\nDeleting this voucher will erase all information about this voucher");
        if (Msg::box(prompt, MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("")) != MsgResult::Yes)
            return;
        CaseDeleteValues d;
        d.voucherIdText = txtVoucherID->text();
        d.loaded = m_loaded;
        d.tranType = txtTranType->text();
        d.vchNo = txtvchno->text();
        d.entryDate = dtpDate->date();
        d.customerName = txtAccount->text();
        d.finance = txtFinanceAmt->text();
        d.interest = txtInterestAmt->text();
        d.installments = txtNoOfInstallment->text();
        d.firstEmi = txtFirstEMI->text();
        for (int r = 0; r < Grid->rowCount(); ++r)
            d.gridRefIds.append(qint64(Val(GridCellText(r, GridRefID))));
        // This inner try handles refusals only; any other exception passes on to the outer
        // handler. CaseSave::remove can still refuse after recordentry has agreed.
        try {
            CaseSave::remove(d);
        } catch (const PostingRefused& r) {
            // The in-use refusal is recognised by its text alone, so the message thrown must be
            // exactly inUseText(). A different wording would fall to the general branch, with
            // another icon and no title.
            if (r.message() == CaseSave::inUseText())
                Msg::box(r.message(), MsgButtons::Ok, MsgIcon::Critical, CaseSave::inUseTitle());
            else
                Msg::box(r.message(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral(""));
            // After a refusal the window keeps its contents; CleanBox is reached only when the
            // removal succeeded.
            return;
        }
        Msg::box(QStringLiteral("Entry Delete"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        CleanBox();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
