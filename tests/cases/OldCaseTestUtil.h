#pragma once
// The old case window over the company of the case window tests, with a posting account behind
// every loan type, and the reads the old case tests check it by.
#include "cases/CaseWindowTestUtil.h"
#include "cases/OldCaseSave.h"
#include "cases/frmOldCase.h"

namespace hv::test {

inline constexpr qint64 ocLoanAccount = 4040;

class OldCaseTest : public CaseWindowTest {
protected:
    void SetUp() override {
        CaseWindowTest::SetUp();
        account(ocLoanAccount, "Loan Account", 6, "Current Assets");
        exec(db(), "UPDATE LoanMaster SET AccountID = ?", {ocLoanAccount});
    }
    void TearDown() override {
        if (owin)
            delete owin.data();
        CaseWindowTest::TearDown();
    }

    // The window created and shown in "&New", as it loads.
    frmOldCase* loadOld() {
        owin = new frmOldCase();
        owin->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_TRUE(showActive(owin));
        return owin.data();
    }
    // The window as the old case book's New leaves it: "&Save", focus in the date box.
    frmOldCase* openOld() {
        frmOldCase* w = loadOld();
        w->startNewEntry();
        QApplication::processEvents();
        return w;
    }

    // Old case 7 of Ravi Kumar: 12000 lent at 3000 interest, 5 monthly instalments of 3000 from
    // 15-05-2024, 4500 received before the books began; the schedule built.
    void fillOld(frmOldCase* w) {
        w->dtpDate->setDate(QDate(2024, 4, 10));
        w->txtDate->setText("10-04-2024");
        w->txtvchno->setText("7");
        w->txtPurchaseBillNo->setText("7");
        w->txtAccount->setText("Ravi Kumar");
        w->setCustomerKey(cwRavi);
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
        w->txtFinanceAmt->setText("12000");
        w->txtInterestAmt->setText("3000");
        w->txtNoOfInstallment->setText("5");
        w->txtFileCharge->setText("");
        w->cboChargesType->setCurrentIndex(0);
        w->txtFirstEMI->setText("3000.00");
        w->dtpStartOn->setDate(QDate(2024, 5, 15));
        w->txtStartOnDate->setText("15-05-2024");
        w->txtDays->setText("1");
        w->cboFrequency->setCurrentIndex(w->cboFrequency->findText("Month"));
        w->txtReceiptAmt->setText("4500");
        w->txtBalanceAmt->setText("10500.00");
        w->txtLedgerFolioNo->setText("F-12");
        w->txtGName->setText("Hari");
        w->Grid->setRowCount(0);
        const size_t shown = msg->records().size();
        w->GenerateOldCaseEMIChart();
        ASSERT_EQ(w->Grid->rowCount(), 5);
        ASSERT_EQ(msg->records().size(), shown) << msg->texts().join('|').toStdString();
    }

    int count(const QString& table) const {
        return scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // The single old case stored.
    qint64 onlyOldCase() const {
        const QVector<QVariantMap> r = rows(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'Old Case'");
        EXPECT_EQ(r.size(), 1);
        return r.isEmpty() ? 0 : r.first().value("VoucherID").toLongLong();
    }
    static int shownOldFields(const frmOldCase* w) {
        int n = 0;
        for (int i = 1; i <= 30; ++i)
            if (!w->txtOT[size_t(i)]->isHidden())
                ++n;
        return n;
    }

    QPointer<frmOldCase> owin;
};

}  // namespace hv::test
