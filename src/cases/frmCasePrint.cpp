// The print of the case window (the rows of "Case.rpt" and its preview) and the case SMS.
#include "app/LoginState.h"
#include "platform/Clock.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "cases/CasePrint.h"
#include "cases/CaseSms.h"
#include "cases/frmCase.h"
#include "entries/VoucherRights.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace hv {

namespace {

// Gives 0 for an exception that is not a DbError, so the box in cmdPrint_Click then reads "Error
// 0" followed by the what() text.
int fcpNumber(const std::exception& e) {
    const auto* dbe = dynamic_cast<const DbError*>(&e);
    return dbe ? dbe->number() : 0;
}

QString fcpDescription(const std::exception& e) {
    const auto* dbe = dynamic_cast<const DbError*>(&e);
    return dbe ? dbe->message() : QString::fromUtf8(e.what());
}

}  // namespace

// Amounts and counts are handed over as the raw text of their boxes; nothing is parsed here. A
// refusal therefore comes out of CasePrint::fill and passes through to the caller, who needs its
// object name and row to find the box.
void frmCase::GetPrintRecord() {
    CasePrintCase c;
    c.vchNo = txtvchno->text();
    c.caseNo = txtPurchaseBillNo->text();
    // Taken from the picker, not from the text in txtDate: a date typed but not yet confirmed is
    // not the one printed.
    c.caseDate = dtpDate->date();
    c.payingAccount = cboAccountName1->currentText();
    c.customer = txtAccount->text();
    c.customerId = customerKey();
    c.userName = login().CurrentUserName;
    c.loanType = cboLoanMaster->currentText();
    c.finance = txtFinanceAmt->text();
    c.interest = txtInterestAmt->text();
    c.count = txtNoOfInstallment->text();
    c.first = txtFirstEMI->text();
    c.rest = txtRestEMI->text();
    c.startOn = dtpStartOn->date();
    c.endDate = dtpCaseEndDate->date();
    c.step = txtDays->text();
    c.graceDays = txtGraceDays->text();
    c.frequency = cboFrequency->currentText();
    c.guarantor = txtGName->text();
    c.guarantorAddress = txtGAddress->text();
    c.guarantorPhone = txtGPhone->text();
    c.documents = txtDocument->toPlainText();
    c.periodUnit = cboYears->currentText();
    c.fileCharge = txtFileCharge->text();
    c.agent = cboBrokerName->currentText();
    c.chargesType = cboChargesType->currentText();
    c.fine = txtFine->text();
    c.fineType = cboFineType->currentText();
    c.calcAmount = txtTempAmt->text();
    c.calcRate = txtInterestRate->text();
    c.calcPeriod = txtPeriod->text();
    c.calcInterest = txtTempIntAmt->text();
    // The box array is counted from 1, so txtOT1 lands at fields[0] and txtOT16 at fields[15];
    // boxes 17 to 30 are not passed on.
    for (int n = 1; n <= 16; ++n)
        c.fields << txtOT[size_t(n)]->text();

    QVector<CasePrintInstalment> instalments;
    // No row is skipped, even an empty one, so an instalment's position in the list equals its
    // grid row. cmdPrint_Click uses the refused row number directly as a grid row.
    for (int row = 0; row < Grid->rowCount(); ++row)
        instalments << CasePrintInstalment{gridRefId(row), GridCellText(row, GridNo),
                                           GridCellText(row, GridAmount), GridCellText(row, GridDueDate),
                                           GridCellText(row, GridChqNo)};
    CasePrint::fill(c, instalments);
}

void frmCase::cmdPrint_Click() {
    // Tested before GetPrintRecord, so a user without the right leaves the rows of `Printing`
    // untouched.
    if (!requirePrintRight({caseKind()}))
        return;
    try {
        // The rows must be written before the preview opens; an exception here skips the preview.
        GetPrintRecord();
        ShowReportPreview(CasePrint::templatePath(), CasePrint::kZoom);
    } catch (const CasePrintRefused& e) {
        Msg::exclamation(e.message());
        if (e.objectName() == QLatin1String("Grid")) {
            // The page comes first because a widget on a hidden page cannot take the focus.
            showPage(1);
            Grid->setFocus();
            Grid->setCurrentCell(e.row(), GridAmount);
        } else if (auto* box = findChild<QLineEdit*>(e.objectName())) {
            // The calculator's boxes sit in the pop-up fraInterest, the other ones on page 1;
            // whichever holds the box is shown before the focus moves. If no line edit has that
            // name, the message alone appears.
            if (fraInterest->isAncestorOf(box))
                fraInterest->show();
            else
                showPage(1);
            box->setFocus();
            box->selectAll();
        }
    } catch (const std::exception& e) {
        Msg::box(QStringLiteral("Error %1\r %2").arg(fcpNumber(e)).arg(fcpDescription(e)), MsgButtons::Ok,
                 MsgIcon::Information, QStringLiteral(""));
    }
}

void frmCase::GetSMSOptions() {
    const CaseSmsOptions t = CaseSms::readTemplate();
    CaseSmsEnabled = t.enabled;
    CaseSmsTemplate = t.text;
}

void frmCase::GetSendPartySMS(const QString& mobile) {
    // Emptied ahead of the try block, so that a failure while the values are gathered cannot leave
    // the previous message's reply behind.
    CaseSmsReply.clear();
    try {
        const LoginState& ls = login();
        CaseSmsValues v;
        v.caseDate = dtpDate->date();
        v.vchNo = txtvchno->text();
        v.finance = txtFinanceAmt->text();
        v.partyName = txtAccount->text();
        v.relation = cboRelation->currentText();
        v.loanType = cboLoanMaster->currentText();
        v.interest = txtInterestAmt->text();
        v.count = txtNoOfInstallment->text();
        v.first = txtFirstEMI->text();
        v.rest = txtRestEMI->text();
        v.startOn = dtpStartOn->date();
        v.frequency = cboFrequency->currentText();
        v.graceDays = txtGraceDays->text();
        v.guarantor = txtGName->text();
        v.guarantorAddress = txtGAddress->text();
        v.guarantorPhone = txtGPhone->text();
        v.documents = txtDocument->toPlainText();
        v.fileCharges = txtFileCharge->text();
        v.salesman = cboBrokerName->currentText();
        v.fine = txtFine->text();
        // The rate comes from the interest calculator's box, so it is empty when that box was not
        // filled for this case.
        v.rate = txtInterestRate->text();
        v.companyName = ls.CurrentCompanyName;
        v.userName = ls.CurrentUserName;
        v.today = clockToday();
        const CaseSmsOutcome out = CaseSms::send(CaseSmsEnabled, CaseSmsTemplate, mobile, v,
                                                 {ls.SmsGatewayBase, ls.SmsMobileKey, ls.SmsTextKey});
        CaseSmsReply = out.reply;
        // A failure that send reports through its result is shown to the user; one that is thrown
        // ends in the catch below without a message.
        if (out.failed)
            Msg::exclamation(out.failure);
    } catch (...) {
        // The case is stored before the message is sent: nothing here may undo or stop the save.
    }
}

}  // namespace hv
