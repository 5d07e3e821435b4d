// The save and the delete of the old case window: the window's values handed to OldCaseSave,
// then the confirmation and the reset.
#include "cases/frmOldCase.h"

#include "app/Captions.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "cases/CaseSchedule.h"
#include "cases/OldCaseSave.h"
#include "entries/VoucherPosting.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace hv {

namespace {

// The old case's boxes, each read once: an amount by the amount rule, a refusal naming the box
// shown as the save shows its refusals.
class OcsReader {
public:
    bool ok = true;

    Amount amount(const QString& text, const QString& caption) {
        const std::optional<Amount> v = ok ? Amount::fromTyped(text) : std::nullopt;
        if (!v)
            refuse(amountRefusal(caption, text));
        return v.value_or(Amount());
    }
    // An amount where only 0 and more make sense (interest, charges, instalments).
    Amount notNegative(const QString& text, const QString& caption) {
        const Amount a = amount(text, caption);
        if (ok && a.sign() < 0)
            refuse(negativeAmountRefusal(caption, text));
        return a;
    }
    // A rate by the rate rule (0 to 100).
    double rate(const QString& text, const QString& caption) {
        const std::optional<double> v = ok ? readRate(text) : std::nullopt;
        if (!v)
            refuse(rateRefusal(caption, text));
        return v.value_or(0);
    }
    // A count or period in the same written form, of any decimals, as the number it shows.
    double number(const QString& text, const QString& caption) { return asTyped(readTypedNumber(text), text, caption); }
    // An amount stored as a number (the interest calculator's), by the amount rule.
    double money(const QString& text, const QString& caption) { return asTyped(readAmount(text), text, caption); }
    double asTyped(std::optional<double> v, const QString& text, const QString& caption) {
        if (ok && !v)
            refuse(amountRefusal(caption, text));
        return ok ? v.value_or(0) : 0;
    }
    void refuse(const QString& text) {
        if (ok)
            Msg::exclamation(text, QStringLiteral(""));
        ok = false;
    }
};

}  // namespace

void frmOldCase::GetSaveRecord() {
    if (!requireRight(RightsArea::CaseEntry, inUpdateMode() ? Right::Modify : Right::Add))
        return;
    if (txtAccount->text().isEmpty()) {
        Msg::box(OldCaseSave::noCustomerText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        return;
    }
    // A new case takes the number its box proposes when the box was left empty.
    if (!caseNumberForSave(caseMode() == CaseMode::NewCase))
        return;
    // The loan type's id and posting account as the list names it now.
    GETLoanMasterID();

    OldCaseValues v;
    OcsReader read;
    v.update = inUpdateMode();
    v.voucherId = shownCaseKey();
    v.loaded = m_loaded;
    v.vchNo = Val(txtvchno->text());  // as typed after F3: the number it begins with
    v.caseNo = txtPurchaseBillNo->text();
    v.entryDate = dtpDate->date();
    v.customer = AccountPick{customerKey(), txtAccount->text()};
    v.loanType = cboLoanMaster->currentText();
    v.agent = cboBrokerName->currentText();
    v.finance = read.amount(txtFinanceAmt->text(), QStringLiteral("Finance Amount"));
    if (read.ok && v.finance.sign() < 0)
        read.refuse(negativeFinanceText(txtFinanceAmt->text()));
    v.interest = read.notNegative(txtInterestAmt->text(), QStringLiteral("Interrest Amt"));
    v.installments = read.number(txtNoOfInstallment->text(), QStringLiteral("No. of Inst."));
    v.fileCharge = read.notNegative(txtFileCharge->text(), QStringLiteral("File Charges"));
    v.chargesType = cboChargesType->currentText();
    v.firstEmi = read.notNegative(txtFirstEMI->text(), QStringLiteral("Installment Amt"));
    v.startOn = dtpStartOn->date();
    v.days = read.number(txtDays->text(), QStringLiteral("Frequency"));
    v.frequencyType = cboFrequency->currentText();
    v.receipt = read.notNegative(txtReceiptAmt->text(), QStringLiteral("Receipt Amt"));
    v.folio = txtLedgerFolioNo->text();
    v.gName = txtGName->text();
    v.gAddress = txtGAddress->text();
    v.gPhone = txtGPhone->text();
    v.documents = txtDocument->text();
    v.tempAmt = read.money(txtTempAmt->text(), QStringLiteral("Finance Amt"));
    v.interestRate = read.rate(txtInterestRate->text(), QStringLiteral("Interest @"));
    v.period = read.number(txtPeriod->text(), QStringLiteral("Period"));
    v.yearsUnit = cboYears->currentText();
    v.tempIntAmt = read.money(txtTempIntAmt->text(), QStringLiteral("Interest Amt"));
    for (int n = 1; n <= 30; ++n)
        v.fields[size_t(n - 1)] = txtOT[size_t(n)]->text();
    for (int r = 0; r < Grid->rowCount() && read.ok; ++r) {
        OldCaseInstalment row;
        row.refId = gridRefId(r);
        row.no = Val(GridCellText(r, GridNo));  // the number the cell begins with
        row.amount = read.notNegative(GridCellText(r, GridAmount), QStringLiteral("EMI Amount"));
        row.due = typedCellDate(GridCellText(r, GridDueDate));
        if (read.ok && !row.due.isValid())
            read.refuse(QStringLiteral("Due Dt.: \"%1\" is not a date.").arg(GridCellText(r, GridDueDate)));
        row.chqNo = GridCellText(r, GridChqNo);
        v.instalments.append(row);
    }
    if (!read.ok)
        return;
    try {
        // A cleared line changed is asked about outside the save's transaction.
        const OldCaseSaved saved = VoucherPosting::answeringClearing([&v] { return OldCaseSave::save(v); });
        setShownCaseKey(saved.voucherId);
    } catch (const PostingRefused& e) {
        Msg::exclamation(e.message(), QStringLiteral(""));
        return;
    }
    Msg::box(OldCaseSave::savedText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    CleanBox();
}

void frmOldCase::cmdDelete_Click() { deleteShownCase(&OldCaseSave::remove); }

}  // namespace hv
