// The plan master and fixed plan windows driven as a user drives them: typed boxes, Enter, the
// buttons, the day list's ticks and the messages.
#include "app/CompanyOptions.h"
#include "app/EntryGuard.h"
#include "plans/PlanInterestFixture.h"
#include "plans/PlanVoucher.h"
#include "plans/frmFixedPlan.h"
#include "plans/frmPlanMaster.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace hv::test {
namespace {

class PlanWindowTest : public PlanInterestTest {
protected:
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void enter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    }
    static qint64 count(const char* sql) { return scalar(companyDb(), sql).toLongLong(); }
    qint64 gold6() {
        std::array<Amount, 12> p{};
        p[0] = Amount::fromStored(100);
        return savePlanMaster(PlanMasterInput{"Gold", kPiPosting, 6, p});
    }
};

TEST_F(PlanWindowTest, PlanMasterSavesClearsAndRefuses) {
    exec(db(), "DELETE FROM LoanMaster");
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 1}, {"LoanMasterName", "GOLD"}});
    frmPlanMaster w;
    ASSERT_TRUE(showActive(&w));
    // Only the accounts of the groups 25 and 23 are offered as posting accounts.
    EXPECT_GE(w.cboAccountName->findText("Plan Collection"), 0);
    EXPECT_EQ(w.cboAccountName->findText("Ravi Kumar"), -1);
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("Plan Income"));

    w.cmdSave->click();
    EXPECT_EQ(msg->lastText(), kPlanNameMissing);

    type(w.txtPlanName, "gold");
    w.cmdSave->click();
    ASSERT_FALSE(msg->records().empty());
    EXPECT_EQ(msg->records().back().text, kPlanNameTaken);
    EXPECT_EQ(msg->records().back().title, kPlanNameTakenTitle);

    type(w.txtPlanName, "Silver");
    // A frequency that gives no month is told, kept and nothing is written.
    for (const char* months : {"", "abc2", "0", "-3", "0.5"}) {
        SCOPED_TRACE(months);
        type(w.txtFrequency, months);
        msg->clear();
        w.cmdSave->click();
        EXPECT_EQ(msg->lastText(), kPlanFrequencyMissing);
        EXPECT_EQ(w.txtFrequency->text(), QString::fromLatin1(months));
        EXPECT_EQ(QApplication::focusWidget(), w.txtFrequency);
        EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster"), 1);
    }
    type(w.txtFrequency, "12 months");
    type(w.txtON[0], "500");
    type(w.txtON[1], "1,5");
    w.cmdSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster"), 1);  // "1,5" is no amount
    type(w.txtON[1], "1,500");
    msg->clear();
    w.cmdSave->click();
    EXPECT_EQ(msg->lastText(), kPlanMasterAdded);
    const QVariantMap row = firstRow(db(), "SELECT * FROM LoanMaster WHERE LoanMasterName = 'Silver'");
    EXPECT_EQ(row["LoanMasterID"].toInt(), 2);
    EXPECT_EQ(row["NoOfFields"].toDouble(), 12);
    EXPECT_EQ(row["ON1"].toDouble(), 500);
    EXPECT_EQ(row["ON2"].toDouble(), 1500);
    EXPECT_EQ(row["ON12"].toDouble(), 0);  // an empty month is no profit
    EXPECT_EQ(row["AccountID"].toLongLong(), kPiIncome);
    EXPECT_TRUE(w.txtPlanName->text().isEmpty());
    EXPECT_TRUE(w.txtFrequency->text().isEmpty());
    EXPECT_TRUE(w.txtON[0]->text().isEmpty());
    EXPECT_EQ(w.cboAccountName->currentText(), "Plan Income");
    w.cmdSave->click();
    EXPECT_EQ(msg->lastText(), kPlanNameMissing);

    // Enter walks the boxes to the Save button.
    enter(w.txtON[11]);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdSave);
}

TEST_F(PlanWindowTest, OpensOnTheLastPlanVoucherDate) {
    const qint64 gold = gold6();
    for (const QDate& d : {QDate(2024, 4, 3), QDate(2024, 4, 5)})
        savePlanVoucher(PlanVoucherInput{d, "1", gold, kPiParty, Amount::fromStored(6000), Amount::fromStored(1000), ""});
    voucher(7000, "Journal", QDate(2024, 6, 1));
    exec(db(), "UPDATE Options SET OT15 = 'Show Last Voucher Date'");
    refreshCompanyOptions();
    frmFixedPlan w;
    EXPECT_EQ(w.txtDate->text(), "05-04-2024");
    EXPECT_EQ(w.Lv1Rows->rowCount(), 0);  // the day list waits for a confirmed date

    exec(db(), "UPDATE Options SET OT15 = ''");
    refreshCompanyOptions();
    frmFixedPlan empty;
    EXPECT_EQ(empty.txtDate->text(), "");
}

TEST_F(PlanWindowTest, ProposesTheInstalmentFromThePlansMonths) {
    gold6();
    frmFixedPlan w;
    ASSERT_TRUE(showActive(&w));
    type(w.txtFixedAmt, "6000");
    enter(w.txtFixedAmt);
    EXPECT_EQ(w.txtAmount->text(), "500");  // no plan looked up yet: twelve months
    EXPECT_EQ(QApplication::focusWidget(), w.txtAmount);

    w.cboLoanMaster->setFocus();
    w.txtFixedAmt->setFocus();  // leaving the plan list looks the plan up
    EXPECT_EQ(w.txtFrequency->text(), "6");
    EXPECT_EQ(w.txtMonth[0]->text(), "100");
    EXPECT_EQ(w.txtMonth[2]->text(), "0");
    enter(w.txtFixedAmt);
    EXPECT_EQ(w.txtAmount->text(), "1000");

    type(w.txtFixedAmt, "10000");
    w.txtFrequency->setText("12");
    enter(w.txtFixedAmt);
    EXPECT_EQ(w.txtAmount->text(), "833.33");
    w.txtFrequency->setText("0");
    enter(w.txtFixedAmt);
    EXPECT_EQ(w.txtAmount->text(), "");

    // The profit panel: Enter through the months, the last one moves on to the remarks.
    w.cmdProfit->click();
    EXPECT_TRUE(w.fraProfit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.txtMonth[0]);
    enter(w.txtMonth[11]);
    EXPECT_FALSE(w.fraProfit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.cboShortNarration);
}

TEST_F(PlanWindowTest, SavesListsAndDeletesThePlanVouchers) {
    const qint64 gold = gold6();
    frmFixedPlan w;
    ASSERT_TRUE(showActive(&w));
    type(w.txtDate, "5.4");
    enter(w.txtDate);
    EXPECT_EQ(w.txtDate->text(), "05-04-2024");
    EXPECT_EQ(w.lblDay->text(), "(Fri)");
    EXPECT_EQ(QApplication::focusWidget(), w.txtVchNo);
    EXPECT_EQ(w.txtVchNo->text(), "1");
    EXPECT_EQ(w.txtTotalAmount->text(), "0");

    w.cboLoanMaster->setCurrentIndex(w.cboLoanMaster->findData(gold));
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("D'Souza"));
    type(w.txtFixedAmt, "6000");
    type(w.txtAmount, "1000");
    w.cboShortNarration->setCurrentText("First");
    w.cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Plan Saved Sucessfully");
    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE TransactionType = 'Plan'");
    EXPECT_EQ(v["PartyName"].toString(), "D'Souza");
    EXPECT_EQ(v["LongNarration"].toString(), "First");
    // Six instalments, each with its counter-line, and the month's profit with its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 6 * 2 + 2);
    EXPECT_TRUE(w.txtAmount->text().isEmpty());
    EXPECT_TRUE(w.txtFixedAmt->text().isEmpty());
    // The day's list shows it at once, with its instalment in the total.
    ASSERT_EQ(w.Lv1Rows->rowCount(), 1);
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmFixedPlan::FpAmount), "1000.00");
    EXPECT_EQ(w.txtTotalAmount->text(), "1000");

    w.cmdSave->click();  // the amount went with the save
    EXPECT_EQ(msg->lastText(), kPlanAmountZero);
    type(w.txtAmount, "-500");
    w.cmdSave->click();
    EXPECT_EQ(msg->lastText(), kPlanAmountZero);
    type(w.txtVchNo, "2");
    type(w.txtFixedAmt, "3000");
    type(w.txtAmount, "500");
    w.cmdSave->click();
    type(w.txtVchNo, "3");
    type(w.txtFixedAmt, "600");
    type(w.txtAmount, "100");
    w.cmdSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 3);

    enter(w.txtDate);
    ASSERT_EQ(w.Lv1Rows->rowCount(), 3);
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmFixedPlan::FpAmount), "1000.00");
    EXPECT_EQ(w.txtTotalAmount->text(), "1600");

    // The first row ticked and not the last: no voucher is held, so nothing goes.
    msg->clear();
    w.Lv1Rows->setData(w.Lv1Rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    w.cmdDelete->click();
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 3);
    EXPECT_FALSE(w.Lv1Rows->isTicked(0));  // the reload clears the ticks

    // The last row ticked: the ticked rows go without a question.
    w.Lv1Rows->setData(w.Lv1Rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    w.Lv1Rows->setData(w.Lv1Rows->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList{kPlanDeleted});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 14);
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmFixedPlan::FpVchNo), "2");
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.Lv1Rows->rowCount(), 1);
}

TEST_F(PlanWindowTest, ReopenedVoucherIsHeldForTheSingleDeletion) {
    frmFixedPlan::RegisterPlanLoader();
    const qint64 gold = gold6();
    const qint64 a = savePlanVoucher(PlanVoucherInput{QDate(2024, 4, 9), "1", gold, kPiParty,
                                                      Amount::fromStored(600), Amount::fromStored(100), ""});
    const qint64 b = savePlanVoucher(PlanVoucherInput{QDate(2024, 4, 9), "2", gold, kPiParty2,
                                                      Amount::fromStored(600), Amount::fromStored(100), ""});
    LoadVoucherForUpdate(a);
    auto* w = qobject_cast<frmFixedPlan*>(findWindow("frmFixedPlan"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtDate->text(), "09-04-2024");
    EXPECT_EQ(w->txtVoucherID->text(), QString::number(a));
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    // The held voucher's row is the current one.
    ASSERT_GE(currentTypedRow(w->Lv1), 0);
    EXPECT_EQ(w->Lv1Rows->cellInteger(currentTypedRow(w->Lv1), frmFixedPlan::FpVoucherId), a);

    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(msg->records().back().title, "Confirm Delete");
    EXPECT_EQ(msg->records().back().text,
              "Entries : Plan\rDate 09-04-2024\r\rAre you sure to Delete this entry?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), kPlanDeleted);
    EXPECT_EQ(scalar(companyDb(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {a}).toInt(), 0);
    EXPECT_EQ(scalar(companyDb(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {b}).toInt(), 1);
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    delete w;
}

TEST_F(PlanWindowTest, EscWithAnEntryAsksBeforeClosing) {
    auto* w = new frmFixedPlan;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmFixedPlan> alive(w);
    ASSERT_TRUE(showActive(w));
    type(w->txtFixedAmt, "6000");
    msg->answer(MsgResult::No);
    QTest::keyClick(w->txtFixedAmt, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), EntryGuard::questionText());
    ASSERT_TRUE(alive);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtFixedAmt->text(), "6000");
    msg->answer(MsgResult::Yes);
    QTest::keyClick(w->txtFixedAmt, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace hv::test
