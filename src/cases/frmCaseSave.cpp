// The case window's save, payout lines and delete: the window side of CaseSave.
#include "app/Captions.h"
#include "app/Rights.h"
#include "app/SmsGateway.h"
#include "app/TypedDate.h"
#include "cases/CaseSave.h"
#include "cases/CaseSchedule.h"
#include "cases/frmCase.h"
#include "entries/VoucherPosting.h"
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

QString fcsCell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* it = grid->item(row, column);
    return it ? it->text() : QString();
}

// The case's boxes, each read once, in the order of the save's tests: the first refusal is kept
// and every box after it reads as 0.
class FcsReader {
public:
    std::optional<CaseCheck> refusal;

    void test(std::optional<CaseCheck> c) {
        if (!refusal && c)
            refusal = std::move(c);
    }
    // An amount by the amount rule.
    Amount amount(const QString& text, const QString& caption, CaseField focus, bool payment = false) {
        if (refusal)
            return Amount();
        const std::optional<Amount> a = Amount::fromTyped(text);
        if (!a)
            refusal = CaseSave::amountCheck(caption, text, focus, payment);
        return a.value_or(Amount());
    }
    // An amount where only 0 and more make sense (interest, charges, instalments, payouts).
    Amount notNegative(const QString& text, const QString& caption, CaseField focus, bool payment = false) {
        const Amount a = amount(text, caption, focus, payment);
        if (!refusal && a.sign() < 0)
            refusal = CaseCheck{negativeAmountRefusal(caption, text), QString(), MsgIcon::Exclamation, focus, payment};
        return a;
    }
    // A rate by the rate rule (0 to 100).
    double rate(const QString& text, const QString& caption, CaseField focus) {
        if (refusal)
            return 0;
        const std::optional<double> v = readRate(text);
        if (!v)
            refusal = CaseCheck{rateRefusal(caption, text), QString(), MsgIcon::Exclamation, focus};
        return v.value_or(0);
    }
    // A number that is no money (a rate, a period, a count of days) in the same written form, of
    // any decimals.
    double number(const QString& text, const QString& caption, CaseField focus) {
        return asTyped(readTypedNumber(text), text, caption, focus);
    }
    // An amount stored as a number (the interest calculator's), by the amount rule.
    double money(const QString& text, const QString& caption, CaseField focus) {
        return asTyped(readAmount(text), text, caption, focus);
    }
    double asTyped(std::optional<double> v, const QString& text, const QString& caption, CaseField focus) {
        if (refusal)
            return 0;
        if (!v)
            refusal = CaseSave::amountCheck(caption, text, focus);
        return v.value_or(0);
    }
    // A whole count from 0.
    int count(const QString& text, const QString& caption, CaseField focus) {
        if (refusal)
            return 0;
        const std::optional<int> v = readCount(text);
        if (!v)
            refusal = CaseSave::countCheck(caption, text, focus);
        return v.value_or(0);
    }
};

}  // namespace

std::optional<CaseCheck> frmCase::GetCaseValues(CaseValues& v) const {
    FcsReader read;
    v.update = inUpdateMode();
    v.loaded = m_loaded;
    v.tranType = caseKind();
    // The voucher number as typed after F3 (the number it begins with).
    v.vchNo = Val(txtvchno->text());
    v.caseNo = txtPurchaseBillNo->text();
    v.entryDate = dtpDate->date();
    v.customer = AccountPick{customerKey(), txtAccount->text()};
    v.paying = AccountPick{payingKey(), cboAccountName1->currentText()};
    v.loanType = cboLoanMaster->currentText();
    v.agent = cboBrokerName->currentText();
    v.chargesType = cboChargesType->currentText();
    v.startOn = dtpStartOn->date();
    v.caseEnd = dtpCaseEndDate->date();
    v.frequencyType = cboFrequency->currentText();
    v.fineType = cboFineType->currentText();
    v.yearsUnit = cboYears->currentText();
    v.relation = cboRelation->currentText();
    v.gName = txtGName->text();
    v.gFatherName = txtGFatherName->text();
    v.gAddress = txtGAddress->text();
    v.gPhone = txtGPhone->text();
    v.documents = txtDocument->toPlainText();
    for (int i = 1; i <= 30; ++i)
        v.schemeFields[size_t(i - 1)] = txtOT[size_t(i)]->text();
    v.photos = {txtPhoto1->text(), txtPhoto2->text(), txtPhoto3->text(), txtPhoto4->text()};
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
    // The attachments as the list holds them, whatever the caption of cmdAttach says.
    for (int r = 0; r < Grid2->rowCount(); ++r)
        v.attachments.append(CaseAttachment{r, fcsCell(Grid2, r, AttTitle), fcsCell(Grid2, r, AttPath)});

    // The head: a customer, a schedule, a loan type.
    read.test(CaseSave::checkHead(v.customer.name, Grid->rowCount() > 0, v.loanType));
    // Each payout beside the cash with the account it is paid from.
    v.card1 = read.notNegative(txtCardAmt->text(), QStringLiteral("Card Amt. 1"), CaseField::CardAmt, true);
    read.test(CaseSave::checkPayoutAccount(v.card1, v.cardAccount1, CaseField::CardAmt));
    v.card2 = read.notNegative(txtCardAmt2->text(), QStringLiteral("Card Amt. 2"), CaseField::CardAmt2, true);
    read.test(CaseSave::checkPayoutAccount(v.card2, v.cardAccount2, CaseField::CardAmt2));
    v.eWallet = read.notNegative(txteWalletAmt->text(), QStringLiteral("eWallet Amt"), CaseField::eWalletAmt, true);
    read.test(CaseSave::checkPayoutAccount(v.eWallet, v.eWalletAccount, CaseField::eWalletAccount));
    v.cheque = read.notNegative(txtChequeAmt->text(), QStringLiteral("Cheque Amt"), CaseField::ChequeAmt, true);
    read.test(CaseSave::checkPayoutAccount(v.cheque, v.bankAccount, CaseField::BankAccount));
    // The case to replace must be named by its key.
    v.voucherId = shownCaseKey();
    if (v.update && v.voucherId == 0)
        read.test(CaseSave::noKeyCheck(txtVoucherID->text()));
    // The terms, the interest calculator and the cash.
    v.finance = read.amount(txtFinanceAmt->text(), QStringLiteral("Finance Amount"), CaseField::FinanceAmt);
    v.interest = read.notNegative(txtInterestAmt->text(), QStringLiteral("Interrest Amount"), CaseField::InterestAmt);
    v.installments =
        read.count(txtNoOfInstallment->text(), QStringLiteral("No. of Installments"), CaseField::NoOfInstallment);
    v.fileCharge = read.notNegative(txtFileCharge->text(), QStringLiteral("File Charges"), CaseField::FileCharge);
    v.firstEmi = read.notNegative(txtFirstEMI->text(), QStringLiteral("1st Installment Amt"), CaseField::FirstEMI);
    v.restEmi = read.notNegative(txtRestEMI->text(), QStringLiteral("Rest Installment Amt"), CaseField::RestEMI);
    v.days = read.count(txtDays->text(), QStringLiteral("Frequency"), CaseField::Days);
    v.fine = read.number(txtFine->text(), QStringLiteral("Fine"), CaseField::Fine);
    v.graceDays = read.number(txtGraceDays->text(), QStringLiteral("Spcefic Installment Date / Reminder"),
                              CaseField::GraceDays);
    v.tempAmt = read.money(txtTempAmt->text(), QStringLiteral("Finance Amt"), CaseField::TempAmt);
    v.interestRate = read.rate(txtInterestRate->text(), QStringLiteral("Interest @"), CaseField::InterestRate);
    v.period = read.number(txtPeriod->text(), QStringLiteral("Period"), CaseField::Period);
    v.tempIntAmt = read.money(txtTempIntAmt->text(), QStringLiteral("Interest Amt"), CaseField::TempIntAmt);
    v.cash = read.amount(txtCashAmt->text(), QStringLiteral("Cash Amt."), CaseField::CashAmt, true);
    if (v.finance.sign() < 0)
        read.test(CaseSave::negativeFinanceCheck(txtFinanceAmt->text()));
    if (v.cash.sign() < 0)
        read.test(CaseCheck{negativeAmountRefusal(QStringLiteral("Cash Amt."), txtCashAmt->text()), QString(),
                            MsgIcon::Exclamation, CaseField::CashAmt, true});
    // Every instalment row: its amount and due date.
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const QString no = fcsCell(Grid, r, GridNo);
        const QString due = fcsCell(Grid, r, GridDueDate);
        CaseInstalment row;
        row.refId = gridRefId(r);
        row.no = Val(no);  // the number the cell begins with
        row.amount = read.notNegative(fcsCell(Grid, r, GridAmount),
                                 QStringLiteral("Installment Amount of Installment No. %1").arg(no), CaseField::Grid);
        row.due = typedCellDate(due);
        if (!row.due.isValid())
            read.test(CaseSave::dueDateCheck(no, due));
        row.chqNo = fcsCell(Grid, r, GridChqNo);
        v.instalments.append(row);
    }
    return read.refusal;
}

void frmCase::showCaseCheck(const CaseCheck& check) {
    Msg::box(check.text, MsgButtons::Ok, check.icon, check.title);
    if (check.showPayment) {
        fraPayment->show();
        fraPayment->raise();
    }
    QWidget* to = nullptr;
    switch (check.focus) {
    case CaseField::None: break;
    case CaseField::CaseNo: to = txtPurchaseBillNo; break;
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
    if (fraEMI->isAncestorOf(to))
        showPage(1);
    to->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(to))
        box->selectAll();
}

bool frmCase::caseDateConfirmed() {
    if (txtDate->text().trimmed() == formatDate(dtpDate->date()))
        return true;
    Msg::box(QStringLiteral("Enter the case date: type it into the Date box (dd-MM-yyyy) and press Enter."),
             MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral(""));
    txtDate->setFocus();
    return false;
}

void frmCase::GetSaveCase() {
    if (!requireRight(RightsArea::CaseEntry, inUpdateMode() ? Right::Modify : Right::Add))
        return;
    CaseSaved saved;
    try {
        if (!caseDateConfirmed())
            return;
        // A new case takes the number its box proposes when the box was left empty; a re-loan
        // keeps the number it was given.
        if (!caseNumberForSave(caseMode() == CaseMode::NewCase && txtReLoan->text() != QLatin1String("1")))
            return;
        CaseValues v;
        std::optional<CaseCheck> c = GetCaseValues(v);
        if (!c)
            c = CaseSave::check(v);
        if (c) {
            showCaseCheck(*c);
            return;
        }
        // The ids by name; each refuses a name that is not exactly one account.
        if (!GETAccountID1(&v.paying.id))
            return;
        GETLoanMasterID();
        if (!GetAccountID(&v.customer.id)) {
            txtAccount->setFocus();
            return;
        }
        // A cleared payout line changed is asked about outside the save's transaction.
        saved = VoucherPosting::answeringClearing([&v] { return CaseSave::save(v); });
    } catch (const CaseRefused& r) {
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
    setShownCaseKey(saved.voucherId);
    for (int r = 0; r < Grid->rowCount() && r < saved.refIds.size(); ++r)
        setGridCellText(r, GridRefID, QString::number(saved.refIds.at(r)));
    cmdAttach->setText(QStringLiteral("Attach"));

    // What follows cannot undo the save: each step reports its own failure.
    if (m_afterSavePrint) {
        try {
            m_afterSavePrint();
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    }
    QString reply;
    if (m_afterSaveSms) {
        try {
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
    // A user without the Print right is not offered the print.
    const bool print = canKind(caseKind(), Right::Print) &&
                       Msg::box(QStringLiteral("Do You want to Print"), MsgButtons::YesNo, MsgIcon::Question,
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

bool frmCase::recordentry() { return caseFreeOfReceipts(); }

void frmCase::cmdDelete_Click() { deleteShownCase(&CaseSave::remove); }

}  // namespace hv
