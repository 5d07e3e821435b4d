#pragma once
// A case ready to save, over the company of the case window tests, and the reads the save's tests
// check it by.
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/CaseSave.h"
#include "cases/CaseSchedule.h"
#include "cases/CaseWindowTestUtil.h"

#include <QTime>
#include <functional>

namespace hv::test {

// An amount of the tests' values, as a box showing it would be read.
inline Amount rupees(double value) { return Amount::fromStored(value); }

// A quick receipt in cash of amount from the party (against one case when caseId is set), spread
// over the oldest pending instalments as the quick entry window spreads it, with its penalty; its
// VoucherID.
inline qint64 quickReceiptOf(qint64 party, const QString& name, const QDate& date, double amount,
                             const QString& vchNo, qint64 caseId = 0, double penalty = 0) {
    QVector<PendingRef> pending = QuickEntry::LvLoadRef(party, caseId);
    QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(amount));
    QuickVoucher r;
    r.kind = QString::fromUtf8(kQuickReceipt);
    r.vchNo = vchNo;
    r.entryDate = date;
    r.paymentMode = {1, "Cash"};
    r.party = {party, name};
    r.amount = Amount::fromStored(amount);
    r.penalty = Amount::fromStored(penalty);
    r.refs = pending;
    return QuickPosting::GetSaveRecord(r).voucherId;
}

class CaseSaveTest : public CaseWindowTest {
protected:
    // `count` memberships of the "Gold" draw, alternating between Sita Devi and Ravi Kumar, draw
    // numbers from 1 and monthly dues of 500, 510, 520 and so on.
    void addGoldMemberships(int count) {
        for (int i = 0; i < count; ++i)
            insertRow(db(), "Ref1",
                      {{"RefID", -1 - i}, {"RefNo", i + 1}, {"VchNo", i + 1}, {"VoucherID", 0},
                       {"TransactionType", "Account"}, {"OT2", "Account"}, {"Method", "New Ref"},
                       {"AccountID", i % 2 ? cwRavi : cwSita}, {"AccountName", i % 2 ? "Ravi Kumar" : "Sita Devi"},
                       {"DrawNo", i + 1}, {"DrawName", "Gold"}, {"RefAmount", 500 + 10 * i}, {"SubType", "Active"},
                       {"AccountsGroupID", 99}, {"AccountsGroupName", "CUSTOMERS"}, {"UnderGroupID", 16},
                       {"UnderGroupName", "Sundry Debtors"}});
    }

    // Case 23 of Ravi Kumar: 50000 lent at 6000 interest, 500 file charges still pending, 12
    // monthly instalments from 01-05-2024 (11 of 4666.67 and the last of 4666.63), paid out in
    // cash; every payout list names an account.
    static CaseValues goodCase() {
        CaseValues v;
        v.vchNo = 23;
        v.caseNo = "23";
        v.entryDate = QDate(2024, 4, 10);
        v.customer = {0, "Ravi Kumar"};
        v.paying = {0, "Cash"};
        v.loanType = "Monthly Loan";
        v.agent = "--Select Agent--";
        v.finance = rupees(50000);
        v.interest = rupees(6000);
        v.installments = 12;
        v.fileCharge = rupees(500);
        v.chargesType = "Pending";
        v.firstEmi = rupees(4666.67);
        v.restEmi = rupees(4666.67);
        v.startOn = QDate(2024, 5, 1);
        v.caseEnd = QDate(2025, 4, 1);
        v.days = 1;
        v.frequencyType = "Month";
        v.fine = 2;
        v.fineType = "Day";
        v.graceDays = 0;
        v.yearsUnit = "Months";
        v.cash = rupees(50000);
        v.cardAccount1 = "State Bank";
        v.cardAccount2 = "State Bank";
        v.eWalletAccount = "PayWallet";
        v.bankAccount = "State Bank";
        v.chequeDate = QDate(2024, 4, 5);
        for (int i = 0; i < 12; ++i)
            v.instalments.append(CaseInstalment{0, double(i + 1), rupees(i == 11 ? 4666.63 : 4666.67),
                                                QDate(2024, 5, 1).addMonths(i), ""});
        return v;
    }

    // Case 23 of Ravi Kumar typed into the window: 50000 at 6000 interest, 500 file charges paid,
    // 12 monthly instalments from 01-05-2024, all paid out in cash; the schedule generated.
    void fillCase(frmCase* w) {
        const size_t shown = msg->records().size();
        w->dtpDate->setDate(QDate(2024, 4, 10));
        w->txtDate->setText("10-04-2024");
        w->txtvchno->setText("23");
        w->txtPurchaseBillNo->setText("23");
        w->txtAccount->setText("Ravi Kumar");
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
        w->txtFinanceAmt->setText("50000");
        w->txtInterestAmt->setText("6000");
        w->txtNoOfInstallment->setText("12");
        w->txtFileCharge->setText("500");
        w->cboChargesType->setCurrentIndex(w->cboChargesType->findText("Paid"));
        w->txtFirstEMI->setText("4666.67");
        w->txtRestEMI->setText("4666.67");
        w->dtpStartOn->setDate(QDate(2024, 5, 1));
        w->txtStartOnDate->setText("01-05-2024");
        w->txtDays->setText("1");
        w->cboFrequency->setCurrentIndex(w->cboFrequency->findText("Month"));
        w->txtGName->setText("Hari");
        w->txtCashAmt->setText("50000");
        w->Grid->setRowCount(0);
        w->GenerateEMIChart();
        ASSERT_EQ(w->Grid->rowCount(), 12);
        ASSERT_EQ(msg->records().size(), shown) << msg->texts().join('|').toStdString();
    }

    // The last instalment takes what is left of the case total, as Calculate makes it: the
    // schedule adds up to the total again after a test changed the terms.
    static void fitSchedule(CaseValues& v) {
        Amount rest = caseTotal(v.finance, v.interest, v.fileCharge, v.chargesType);
        for (int i = 0; i + 1 < v.instalments.size(); ++i)
            rest -= v.instalments.at(i).amount;
        v.instalments.last().amount = rest;
    }

    // The case as the loader reopens a stored one: its key and the RefIDs of its instalments.
    static CaseValues reopened(CaseValues v, const CaseSaved& stored) {
        v.update = true;
        v.voucherId = stored.voucherId;
        v.loaded = VoucherPosting::stampOf(stored.voucherId);
        for (int i = 0; i < v.instalments.size() && i < stored.refIds.size(); ++i)
            v.instalments[i].refId = stored.refIds.at(i);
        return v;
    }

    int count(const QString& table) const {
        return scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    QVector<QVariantMap> ledger(qint64 voucherId) const {
        return rows(db(), "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {voucherId});
    }
    // The voucher's debits equal its credits, to the paisa.
    bool balanced(qint64 voucherId) const {
        qint64 sum = 0;
        for (const QVariantMap& l : ledger(voucherId))
            sum += toPaise(l.value("Amount1").toDouble());
        return sum == 0;
    }
    // Every stored voucher balances.
    bool trialHolds() const {
        bool ok = true;
        for (const QVariantMap& r : rows(db(), "SELECT DISTINCT VoucherID FROM Ledger"))
            if (!balanced(r.value("VoucherID").toLongLong())) {
                ADD_FAILURE() << "voucher " << r.value("VoucherID").toLongLong() << " does not balance";
                ok = false;
            }
        return ok;
    }
};

}  // namespace hv::test
