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
    w.cboAccountName->setFocus();
    w.cboAccountName->hidePopup();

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
    EXPECT_EQ(w.cboAccountName->currentIndex(), -1);  // the next plan's posting account is chosen anew
    w.cmdSave->click();
    EXPECT_EQ(msg->lastText(), kPlanNameMissing);

    // Enter walks the boxes to the Save button.
    enter(w.txtON[11]);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdSave);
}

// A clerk who types a plan and saves without touching Posting: nothing is proposed, so the save is
// refused and nothing is written (the first account by name, Bank Charges, is an expense that
// would take every instalment's credit). The note under Posting says what the chosen account
// receives. Counted by hand with Plan Income chosen: 10,000.00 over 12 months from 05-04-2024 is
// 833.33 a month (the 12th takes the 0.04 the division dropped); by 31-03-2025 eleven instalments
// have fallen due, 11 x 833.33 = 9,166.63 Cr, less the first month's profit of 50.00 Dr: Plan
// Income 9,116.63 Cr as on that day, and Bank Charges nothing.
TEST_F(PlanWindowTest, PlanMasterProposesNoPostingAccountAndSaysWhatItReceives) {
    constexpr qint64 kBankCharges = 9110;
    insertRow(db(), "Account",
              {{"AccountID", kBankCharges}, {"AccountName", "Bank Charges"}, {"AccountsGroupID", 25},
               {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    frmPlanMaster w;
    ASSERT_TRUE(showActive(&w));
    ASSERT_EQ(w.cboAccountName->itemText(0), "Bank Charges");
    EXPECT_EQ(w.cboAccountName->currentIndex(), -1);
    EXPECT_EQ(w.cboAccountName->currentText(), "");
    EXPECT_EQ(w.lblPostingHint->text(), planPostingHint(nullptr));

    // Name, Enter, Enter past Posting, the months, the first month's profit, Save.
    type(w.txtPlanName, "Gold 12");
    enter(w.txtPlanName);
    if (QApplication::activePopupWidget())
        w.cboAccountName->hidePopup();
    enter(w.cboAccountName);
    EXPECT_EQ(QApplication::focusWidget(), w.txtFrequency);
    type(w.txtFrequency, "12");
    type(w.txtON[0], "50");
    msg->clear();
    w.cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{kPlanPostingMissing});
    EXPECT_EQ(QApplication::focusWidget(), w.cboAccountName);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster WHERE OT1 = 'Plan'"), 0);
    EXPECT_EQ(w.txtPlanName->text(), "Gold 12");  // what was typed stays

    // Chosen: the note says what the account receives and where it stands.
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("Plan Income"));
    EXPECT_EQ(w.lblPostingHint->text(),
              "Each instalment of a plan voucher is credited to \"Plan Income\" (Sales Accounts) as it falls due, "
              "and each month's profit debited: it counts in this year's profit.");
    msg->clear();
    w.cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{kPlanMasterAdded});
    const QVariantMap plan = firstRow(db(), "SELECT * FROM LoanMaster WHERE OT1 = 'Plan'");
    EXPECT_EQ(plan["AccountID"].toLongLong(), kPiIncome);
    // The next plan proposes none again.
    EXPECT_EQ(w.cboAccountName->currentIndex(), -1);
    EXPECT_EQ(w.lblPostingHint->text(), planPostingHint(nullptr));

    // The plan booked for a party through the plan window, at the instalment it proposes.
    frmFixedPlan f;
    ASSERT_TRUE(showActive(&f));
    type(f.txtDate, "5.4");
    enter(f.txtDate);
    f.cboLoanMaster->setCurrentIndex(f.cboLoanMaster->findText("Gold 12"));
    f.cboLoanMaster->setFocus();
    f.cboAccountName->setCurrentIndex(f.cboAccountName->findText("Ravi Kumar"));
    f.cboAccountName->setFocus();
    type(f.txtFixedAmt, "10000");
    enter(f.txtFixedAmt);
    EXPECT_EQ(f.txtAmount->text(), "833.33");
    msg->clear();
    f.cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Plan Saved Sucessfully"});
    const auto balanceOn = [](qint64 account, const char* day) {
        return Amount::fromStored(scalar(companyDb(),
                                         "SELECT IFNULL(SUM(Amount1), 0) FROM Ledger WHERE AccountID = ? AND "
                                         "EntryDate <= ?",
                                         {account, QString::fromLatin1(day)}));
    };
    EXPECT_EQ(balanceOn(kPiIncome, "2025-03-31"), Amount::fromPaise(-911663));
    EXPECT_EQ(balanceOn(kBankCharges, "2025-03-31"), Amount());
    EXPECT_EQ(balanceOn(kPiIncome, "2025-04-30"), Amount::fromPaise(-995000));  // 10,000.00 - 50.00 in all
}

// Fre. is a number of months: a part of a month is refused in the master with its reason, and
// what the plan window proposes for a plan of whole months saves. A plan an earlier version
// stored with 2.5 months makes 2 instalments: the window proposes 10,000 / 2 = 5,000.00 (not
// 10,000 / 2.5 = 4,000.00, which made 8,000.00 against 10,000.00), and that saves.
TEST_F(PlanWindowTest, PlanMasterTakesWholeMonthsAndWhatThePlanWindowProposesSaves) {
    frmPlanMaster w;
    ASSERT_TRUE(showActive(&w));
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("Plan Collection"));
    type(w.txtPlanName, "Half");
    for (const char* months : {"2.5", "12.25"}) {
        SCOPED_TRACE(months);
        type(w.txtFrequency, months);
        msg->clear();
        w.cmdSave->click();
        EXPECT_EQ(msg->texts(), QStringList{planFrequencyNotWholeText(QString::fromLatin1(months).toDouble())});
        EXPECT_EQ(QApplication::focusWidget(), w.txtFrequency);
        EXPECT_EQ(w.txtFrequency->text(), QString::fromLatin1(months));
        EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster WHERE OT1 = 'Plan'"), 0);
    }
    EXPECT_EQ(planFrequencyNotWholeText(2.5),
              "Fre. 2.5 is no whole number of months: a plan makes one instalment a month, so it would make 2. "
              "Enter the months as a whole number; nothing was saved.");
    // Whole months save.
    type(w.txtFrequency, "3");
    msg->clear();
    w.cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{kPlanMasterAdded});
    // The plan an earlier version stored.
    insertRow(db(), "LoanMaster",
              {{"LoanMasterID", 50}, {"LoanMasterName", "Old Half"}, {"OT1", "Plan"}, {"NoOfFields", 2.5},
               {"AccountID", kPiPosting}, {"AccountName", "Plan Collection"}});

    struct Case {
        const char* plan;
        const char* proposed;
        int instalments;
        qint64 lastPaise;  // the last instalment takes what the division dropped
    };
    frmFixedPlan f;
    ASSERT_TRUE(showActive(&f));
    type(f.txtDate, "5.4");
    enter(f.txtDate);
    int vchNo = 0;
    for (const Case& c : {Case{"Half", "3333.33", 3, 333334}, Case{"Old Half", "5000", 2, 500000}}) {
        SCOPED_TRACE(c.plan);
        f.cboLoanMaster->setCurrentIndex(f.cboLoanMaster->findText(QString::fromLatin1(c.plan)));
        f.cboLoanMaster->setFocus();
        f.cboAccountName->setCurrentIndex(f.cboAccountName->findText("Sita Devi"));
        f.cboAccountName->setFocus();
        type(f.txtVchNo, QString::number(++vchNo));
        type(f.txtFixedAmt, "10000");
        enter(f.txtFixedAmt);
        EXPECT_EQ(f.txtAmount->text(), QString::fromLatin1(c.proposed));
        msg->clear();
        f.cmdSave->click();
        EXPECT_EQ(msg->texts(), QStringList{"Plan Saved Sucessfully"});
        const qint64 voucher = scalar(companyDb(), "SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Plan'")
                                   .toLongLong();
        EXPECT_EQ(scalar(companyDb(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND DC = 'D'", {voucher}).toInt(),
                  c.instalments);
        EXPECT_EQ(Amount::fromStored(scalar(companyDb(),
                                            "SELECT Amount FROM Ledger WHERE VoucherID = ? AND DC = 'D' "
                                            "ORDER BY EntryDate DESC LIMIT 1",
                                            {voucher})),
                  Amount::fromPaise(c.lastPaise));
        EXPECT_EQ(Amount::fromStored(scalar(companyDb(), "SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {voucher})),
                  Amount());
        EXPECT_EQ(Amount::fromStored(scalar(companyDb(),
                                            "SELECT SUM(Amount) FROM Ledger WHERE VoucherID = ? AND DC = 'C'",
                                            {voucher})),
                  Amount::fromPaise(1000000));
    }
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
