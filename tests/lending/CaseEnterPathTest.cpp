// A new case typed by keyboard alone along the Enter path, up to a generated schedule.
#include "lending/CaseWindowTestUtil.h"

namespace hv::test {
namespace {

class CaseEnterPathTest : public CaseWindowTest {
protected:
    QWidget* focused() const { return QApplication::focusWidget(); }
    // A key into the open list, else into the field with the focus; its release goes where the
    // focus is by then, as on a desktop, and a closed list gives the window back its focus.
    void key(Qt::Key k) {
        QWidget* target = keyTarget(focused() ? focused() : win.data());
        const bool popup = QApplication::activePopupWidget() != nullptr;
        QTest::keyPress(target, k);
        QApplication::processEvents();
        QWidget* now = focused() ? focused() : win.data();
        QTest::keyRelease(keyTarget(now), k);
        QApplication::processEvents();
        if (popup && !QApplication::activePopupWidget() && focused() == nullptr)
            backToWindow(win, lastField);
        if (focused())
            lastField = focused();
    }
    void typeText(const QString& text) {
        QTest::keyClicks(focused(), text);
        QApplication::processEvents();
    }
    QPointer<QWidget> lastField;
};

TEST_F(CaseEnterPathTest, KeyboardAloneGeneratesATwelveMonthSchedule) {
    frmCase* w = open();
    lastField = w->txtDate;
    ASSERT_TRUE(w->txtDate->hasFocus());

    typeText("5-4");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtPurchaseBillNo);
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "1");
    EXPECT_EQ(w->txtStartOnDate->text(), "05-04-2024");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtAccount);
    typeText("ravi kumar");
    key(Qt::Key_Return);
    EXPECT_EQ(w->txtAccountID->text(), "4001");

    // The loan type's list drops down: the third name; one Enter picks it, applies it and
    // moves on.
    ASSERT_TRUE(focusIn(w->cboLoanMaster));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(w->cboLoanMaster->currentText(), "Monthly Loan");
    ASSERT_EQ(focused(), w->cboBrokerName);
    EXPECT_EQ(w->txtFinanceAmt->text(), "50000");
    EXPECT_EQ(shownFields(w), 5);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtFinanceAmt);

    // The finance amount with its grouping commas, then the interest calculator.
    typeText("60,000");
    EXPECT_EQ(w->txtCashAmt->text(), "60000");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cmdInterest);
    key(Qt::Key_Return);
    ASSERT_TRUE(w->fraInterest->isVisible());
    EXPECT_EQ(w->txtTempAmt->text(), "60000");
    ASSERT_EQ(focused(), w->txtInterestRate);
    typeText("2");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtPeriod);
    typeText("12");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cboYears);
    key(Qt::Key_Return);
    EXPECT_EQ(w->txtTempIntAmt->text(), "14400.00");
    ASSERT_EQ(focused(), w->txtTempIntAmt);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cmdOK);
    key(Qt::Key_Return);
    EXPECT_FALSE(w->fraInterest->isVisible());
    EXPECT_EQ(w->txtInterestAmt->text(), "14400");
    EXPECT_EQ(w->txtNoOfInstallment->text(), "12");
    ASSERT_EQ(focused(), w->txtInterestAmt);

    // The terms: the proposals follow the keys released in their trigger fields.
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtNoOfInstallment);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtFileCharge);
    typeText("500");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cboChargesType);
    EXPECT_EQ(w->txtFirstEMI->text(), "6200.00");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtFirstEMI);
    EXPECT_EQ(w->txtRestEMI->text(), "6200.00");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtRestEMI);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtStartOnDate);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtDays);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cboFrequency);
    key(Qt::Key_Up);  // "Month"
    EXPECT_EQ(w->cboFrequency->currentText(), "Month");
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtFine);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cboFineType);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->txtGraceDays);
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), w->cmdCalculate);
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

}  // namespace
}  // namespace hv::test
