// A new case typed by keyboard alone along the Enter path, up to a generated schedule.
#include "cases/CaseWindowTestUtil.h"

namespace hv::test {
namespace {

class CaseEnterPathTest : public CaseWindowTest {
protected:
    QWidget* focused() const { return QApplication::focusWidget(); }
    std::string focusName() const {
        return focused() ? focused()->objectName().toStdString() + " (" + focused()->metaObject()->className() + ")"
                         : std::string("no focus");
    }
    // The window's activation and the focus that goes with it reach the window through the event
    // queue, after the call that asked for them (showing the window, activating it, a list
    // closing): on a busy machine they arrive later, and the offscreen platform may leave no
    // window active once a list has closed. Each step therefore settles that state first (with
    // no list open, the window is given its activation back as a desktop gives it to the only
    // window, and the focus it holds is waited for) and the checks wait for the focus they
    // expect, instead of taking the state of the moment for the final one.
    bool ready() const {
        return QApplication::activePopupWidget() != nullptr || (QApplication::activeWindow() == win.data() && focused());
    }
    bool settle() {
        if (!QApplication::activePopupWidget() && QApplication::activeWindow() != win.data())
            backToWindow(win, lastField);
        return QTest::qWaitFor([&] { return ready(); });
    }
    bool focusSettlesOn(QWidget* w) {
        settle();
        return QTest::qWaitFor([&] { return ready() && focused() == w; });
    }
    bool listOpensOrFocusSettlesOn(QWidget* w) {
        settle();
        return QTest::qWaitFor([&] { return ready() && focusIn(w); });
    }
    // A key into the open list, else into the field with the focus; its release goes where the
    // focus is by then, as on a desktop.
    void key(Qt::Key k) {
        ASSERT_TRUE(settle()) << "no focus for key " << k;
        QWidget* target = keyTarget(focused());
        QTest::keyPress(target, k);
        QApplication::processEvents();
        QWidget* now = focused() ? focused() : win.data();
        QTest::keyRelease(keyTarget(now), k);
        QApplication::processEvents();
        settle();
        if (focused() && focused()->window() == win.data())  // a list's own view is not a field
            lastField = focused();
    }
    void typeText(const QString& text) {
        ASSERT_TRUE(settle()) << "no focus for typing " << text.toStdString();
        QTest::keyClicks(focused(), text);
        QApplication::processEvents();
    }
    QPointer<QWidget> lastField;
};

TEST_F(CaseEnterPathTest, KeyboardAloneGeneratesATwelveMonthSchedule) {
    frmCase* w = open();
    lastField = w->txtDate;
    ASSERT_TRUE(focusSettlesOn(w->txtDate)) << focusName();

    typeText("5-4");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtPurchaseBillNo)) << focusName();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "1");
    EXPECT_EQ(w->txtStartOnDate->text(), "05-04-2024");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtAccount)) << focusName();
    typeText("ravi kumar");
    key(Qt::Key_Return);
    EXPECT_EQ(w->txtAccountID->text(), "4001");

    // The loan type's list drops down: the third name; one Enter picks it, applies it and
    // moves on.
    ASSERT_TRUE(listOpensOrFocusSettlesOn(w->cboLoanMaster)) << focusName();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(w->cboLoanMaster->currentText(), "Monthly Loan");
    ASSERT_TRUE(focusSettlesOn(w->cboBrokerName)) << focusName();
    EXPECT_EQ(w->txtFinanceAmt->text(), "50000");
    EXPECT_EQ(shownFields(w), 5);
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtFinanceAmt)) << focusName();

    // The finance amount with its grouping commas, then the interest calculator.
    typeText("60,000");
    EXPECT_EQ(w->txtCashAmt->text(), "60000");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cmdInterest)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(w->fraInterest->isVisible());
    EXPECT_EQ(w->txtTempAmt->text(), "60000");
    ASSERT_TRUE(focusSettlesOn(w->txtInterestRate)) << focusName();
    typeText("2");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtPeriod)) << focusName();
    typeText("12");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cboYears)) << focusName();
    key(Qt::Key_Return);
    EXPECT_EQ(w->txtTempIntAmt->text(), "14400.00");
    ASSERT_TRUE(focusSettlesOn(w->txtTempIntAmt)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cmdOK)) << focusName();
    key(Qt::Key_Return);
    EXPECT_FALSE(w->fraInterest->isVisible());
    EXPECT_EQ(w->txtInterestAmt->text(), "14400");
    EXPECT_EQ(w->txtNoOfInstallment->text(), "12");
    ASSERT_TRUE(focusSettlesOn(w->txtInterestAmt)) << focusName();

    // The terms: the proposals follow the keys released in their trigger fields.
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtNoOfInstallment)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtFileCharge)) << focusName();
    typeText("500");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cboChargesType)) << focusName();
    EXPECT_EQ(w->txtFirstEMI->text(), "6200.00");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtFirstEMI)) << focusName();
    EXPECT_EQ(w->txtRestEMI->text(), "6200.00");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtRestEMI)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtStartOnDate)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtDays)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cboFrequency)) << focusName();
    key(Qt::Key_Up);  // "Month"
    EXPECT_EQ(w->cboFrequency->currentText(), "Month");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtFine)) << focusName();
    // The fine is a rate a day, read as the save reads it: a third decimal is no refusal here.
    QTest::keyClicks(w->txtFine, "0.125");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cboFineType)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtGraceDays)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->cmdCalculate)) << focusName();
    key(Qt::Key_Return);

    ASSERT_EQ(w->Grid->rowCount(), 12);
    QStringList numbers, dues;
    for (int i = 0; i < 12; ++i) {
        numbers << QString::number(i + 1);
        dues << formatDate(QDate(2024, 4, 5).addMonths(i));
    }
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridNo), numbers);
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridDueDate), dues);
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridAmount), QStringList(12, "6200.00"));
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList(12, ""));
    EXPECT_EQ(w->txtCaseEndDate->text(), "05-03-2025");
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// The loan type's list drops open once the customer is picked; a click into Finance Amount
// closes it and puts the focus there, so the amount typed next is the case's finance amount and
// the loan type stays as it was.
TEST_F(CaseEnterPathTest, AClickIntoFinanceAmountWhileTheLoanTypeListIsOpenTakesTheAmount) {
    frmCase* w = open();
    lastField = w->txtDate;
    ASSERT_TRUE(focusSettlesOn(w->txtDate)) << focusName();
    typeText("5-4");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtPurchaseBillNo)) << focusName();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusSettlesOn(w->txtAccount)) << focusName();
    typeText("ravi kumar");
    key(Qt::Key_Return);
    ASSERT_TRUE(listOpensOrFocusSettlesOn(w->cboLoanMaster)) << focusName();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the loan type's list drops open";
    const QString loanType = w->cboLoanMaster->currentText();

    QTest::mouseClick(w->txtFinanceAmt, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    lastField = w->txtFinanceAmt;
    ASSERT_TRUE(focusSettlesOn(w->txtFinanceAmt)) << focusName();
    w->txtFinanceAmt->selectAll();
    QTest::keyClicks(keyTarget(focused()), "60,000");
    QApplication::processEvents();
    EXPECT_EQ(w->txtFinanceAmt->text(), "60,000");
    EXPECT_EQ(w->txtCashAmt->text(), "60000");
    EXPECT_EQ(w->cboLoanMaster->currentText(), loanType);
    EXPECT_EQ(w->txtAccountID->text(), "4001");
}

}  // namespace
}  // namespace hv::test
