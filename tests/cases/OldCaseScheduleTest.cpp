// The old case schedule: the instalment amount, the received and balance amounts from each
// other, the due dates by day and by month (a day cut short by a short month stays short), the
// number of rows a count makes, the spread of the amount received, and the window's checks.
#include "cases/OldCaseSchedule.h"
#include "cases/OldCaseTestUtil.h"

namespace hv::test {
namespace {

// ---- the data work ----

TEST(OldCaseScheduleRules, InstalmentAmountByChargesType) {
    // The charges type decides whether the file charge joins the instalment base. Adjustment
    // divides 10000 + 2000 + 500 = 12500 by 12, which rounds to 1041.67. Paid and Pending leave
    // the 500 out and divide 12000 by 12.
    struct Row {
        const char* type;
        const char* expected;
    } const cases[] = {{"Adjustment", "1041.67"}, {"Paid", "1000.00"}, {"Pending", "1000.00"}};
    for (const Row& c : cases)
        EXPECT_EQ(oldCaseEmi(OldCaseSave::total(Amount::fromStored(10000), Amount::fromStored(2000),
                                                Amount::fromStored(500), c.type),
                             12),
                  QString(c.expected))
            << c.type;
    // A count of zero or less has no instalment amount. The result is then empty, which a caller
    // must tell apart from an amount of 0.00.
    EXPECT_EQ(oldCaseEmi(Amount::fromPaise(1200000), 0), std::nullopt);
    EXPECT_EQ(oldCaseEmi(Amount::fromPaise(1200000), -3), std::nullopt);
}

// Each date is stepped from the one before it, not from the start, so a day lost to a short month
// never comes back: 30-01 gives 28-02 and then 28-03. The expected first date also fits a step
// back followed by a step forward: 31-05-2024 less a month is 30-04, and a month on is 30-05, so
// even row one loses its day. A step of 0 moves nothing and repeats the start date.
TEST(OldCaseScheduleRules, DueDatesByDayAndMonth) {
    struct Row {
        QDate start;
        qint64 k;
        StepUnit unit;
        qint64 n;
        QStringList expected;
    } const cases[] = {
        {QDate(2025, 1, 30), 1, StepUnit::Day, 3, {"30-01-2025", "31-01-2025", "01-02-2025"}},
        {QDate(2024, 4, 15), 3, StepUnit::Month, 4, {"15-04-2024", "15-07-2024", "15-10-2024", "15-01-2025"}},
        {QDate(2025, 1, 30), 1, StepUnit::Month, 3, {"30-01-2025", "28-02-2025", "28-03-2025"}},
        {QDate(2024, 1, 31), 1, StepUnit::Month, 4, {"31-01-2024", "29-02-2024", "29-03-2024", "29-04-2024"}},
        {QDate(2024, 5, 31), 1, StepUnit::Month, 2, {"30-05-2024", "30-06-2024"}},
        {QDate(2024, 5, 31), 0, StepUnit::Month, 2, {"31-05-2024", "31-05-2024"}},
        {QDate(2024, 5, 31), 0, StepUnit::Day, 2, {"31-05-2024", "31-05-2024"}},
    };
    for (const Row& c : cases) {
        QStringList got;
        for (const QDate& d : oldCaseDueDates(c.start, c.k, c.unit, c.n))
            got << formatDate(d);
        EXPECT_EQ(got, c.expected) << formatDate(c.start).toStdString() << " k=" << c.k;
    }
}

TEST(OldCaseScheduleRules, RowCountFollowsTheRowTest) {
    // A row is made for each whole number up to the count, and the first is made whatever the
    // count is. So 2.5 stops after row 2, while 0.5 and -3 still give one row. The 40000 case
    // shows that a large count is not capped.
    const std::pair<double, qint64> cases[] = {{2.5, 2}, {0.5, 1}, {-3, 1}, {1, 1}, {12, 12}, {40000, 40000}};
    for (const auto& [n, rows] : cases)
        EXPECT_EQ(oldCaseRowCount(n), rows) << n;
}

// Each row takes at most its own instalment from what is left, except the last, which takes all of
// the rest. With 3400 over three rows of 1000 the last row takes 1400 and its balance falls to
// -400. A negative receipt lands whole on the first row, so -200 raises that balance to 1200. In
// every row adjusted plus balance equals the instalment.
TEST(OldCaseScheduleRules, SpreadOldestFirstExcessOnTheLastRow) {
    struct Row {
        QVector<double> emi;
        double received;
        QVector<double> adj, bal;
    } const cases[] = {
        {{1000, 1000, 1000, 1000}, 2500, {1000, 1000, 500, 0}, {0, 0, 500, 1000}},
        {{1000, 1000, 1000}, 3400, {1000, 1000, 1400}, {0, 0, -400}},
        {{1000, 1000, 1000}, 1000, {1000, 0, 0}, {0, 1000, 1000}},
        {{1000, 1000, 1000}, 0, {0, 0, 0}, {1000, 1000, 1000}},
        {{1000, 1000, 1000}, -200, {-200, 0, 0}, {1200, 1000, 1000}},
        {{1041.67, 1041.67}, 1500.1, {1041.67, 458.43}, {0, 583.24}},
    };
    for (const Row& c : cases) {
        // Both sides of the comparison are turned into Amount, so paise cases such as 1500.1 -
        // 1041.67 = 458.43 are not compared as raw doubles.
        QVector<Amount> emi;
        for (double e : c.emi)
            emi.append(Amount::fromStored(e));
        const QVector<OldCaseSpread> s = oldCaseSpread(emi, Amount::fromStored(c.received));
        // The sizes must agree before the loop below indexes the expected lists by the result's
        // rows.
        ASSERT_EQ(s.size(), c.emi.size());
        for (int i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s.at(i).adjusted, Amount::fromStored(c.adj.at(i))) << "R=" << c.received << " row " << i;
            EXPECT_EQ(s.at(i).balance, Amount::fromStored(c.bal.at(i))) << "R=" << c.received << " row " << i;
        }
    }
}

// ---- the window ----

class OldCaseScheduleWindowTest : public OldCaseTest {};

TEST_F(OldCaseScheduleWindowTest, ChargesTypeKeyRecomputesTheInstalmentAmountTheMouseDoesNot) {
    frmOldCase* w = openOld();
    w->txtFinanceAmt->setText("10000");
    w->txtInterestAmt->setText("2000");
    w->txtFileCharge->setText("500");
    w->txtNoOfInstallment->setText("12");
    w->cboChargesType->setCurrentIndex(w->cboChargesType->findText("Adjustment"));
    EXPECT_EQ(w->txtFirstEMI->text(), "");  // a change by the mouse computes nothing
    w->cboChargesType->setFocus();
    // Shift changes no selection in the list, so the amount can only come from the key release
    // itself. Any handler added for index changes would already fail the empty check above.
    QTest::keyRelease(w->cboChargesType, Qt::Key_Shift);
    EXPECT_EQ(w->txtFirstEMI->text(), "1041.67");
    // The new index alone leaves 1041.67 standing. The next key release replaces it with 12000 /
    // 12 = 1000.00, the file charge now being left out.
    w->cboChargesType->setCurrentIndex(w->cboChargesType->findText("Pending"));
    QTest::keyRelease(w->cboChargesType, Qt::Key_Shift);
    EXPECT_EQ(w->txtFirstEMI->text(), "1000.00");
}

TEST_F(OldCaseScheduleWindowTest, ReceivedAndBalanceFollowEachOther) {
    frmOldCase* w = openOld();
    w->txtFinanceAmt->setText("10000");
    w->txtInterestAmt->setText("2000");
    // Finance and interest make a total of 12000, and each box is that total less the other: 12000
    // - 4500 = 7500, then 12000 - 7000 = 5000.
    type(w->txtReceiptAmt, "4500");
    EXPECT_EQ(w->txtBalanceAmt->text(), "7500.00");
    type(w->txtBalanceAmt, "7000");
    EXPECT_EQ(w->txtReceiptAmt->text(), "5000.00");
    // Letters in the received box compute nothing and lose nothing.
    type(w->txtReceiptAmt, "abc");
    // The balance still reads as it was typed, without decimals, which shows that the box was not
    // rewritten at all.
    EXPECT_EQ(w->txtBalanceAmt->text(), "7000");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(OldCaseScheduleWindowTest, CalculateBuildsTheRowsAndSpreadsTheReceipt) {
    frmOldCase* w = openOld();
    w->txtFinanceAmt->setText("4000");
    w->txtNoOfInstallment->setText("4");
    w->txtFirstEMI->setText("1000");
    // The picker and the text box are set to the same day, since the test sets the fields directly
    // and does not go through the typed date path that keeps the two together.
    w->dtpStartOn->setDate(QDate(2025, 1, 30));
    w->txtStartOnDate->setText("30-01-2025");
    w->txtDays->setText("1");
    w->cboFrequency->setCurrentIndex(w->cboFrequency->findText("Month"));
    w->txtReceiptAmt->setText("2500");
    w->cmdCalculate->click();
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridNo), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAmount), QStringList({"1000.00", "1000.00", "1000.00", "1000.00"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridDueDate),
              QStringList({"30-01-2025", "28-02-2025", "28-03-2025", "28-04-2025"}));
    // The two spread columns show whole amounts without decimals, unlike the instalment column.
    // These are text comparisons, so a change of number format in either column breaks them.
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAdjAmt), QStringList({"1000", "1000", "500", "0"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridBalAmt), QStringList({"0", "0", "500", "1000"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridRefID), QStringList({"", "", "", ""}));

    // A second Calculate with the same rows keeps them (and what they hold) without a question,
    // and spreads the amount received as it now reads; Reset and Yes empty the grid.
    w->setGridCellText(1, frmOldCase::GridChqNo, "CHQ-2");
    // The cheque text above serves as a marker, because rows built anew would lose it. With the
    // receipt at 0 the spread must also wipe the earlier 1000, 1000, 500, 0 and not add to it.
    w->txtReceiptAmt->setText("0");
    msg->clear();
    w->cmdCalculate->click();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->GridCellText(1, frmOldCase::GridChqNo), "CHQ-2");
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAdjAmt), QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridBalAmt), QStringList({"1000", "1000", "1000", "1000"}));
    // The answer is set before the click because the question is asked and answered inside it.
    // After No all four rows must still be there.
    msg->answer(MsgResult::No);
    w->cmdReset->click();
    EXPECT_EQ(w->Grid->rowCount(), 4);
    EXPECT_EQ(msg->lastText(), "Are you sure to clear this list");
    EXPECT_EQ(msg->records().back().title, "Reset list");
    msg->answer(MsgResult::Yes);
    w->cmdReset->click();
    EXPECT_EQ(w->Grid->rowCount(), 0);
}

// Each row spoils one field and fills the other three properly, so the message and the focus point
// to that field alone. Blank and zero counts share a message, while text that is not a number,
// such as x3 or an amount with an apostrophe, gets a different one.
TEST_F(OldCaseScheduleWindowTest, ChecksComeInOrderAndLeaveTheGridAlone) {
    struct Row {
        const char* n;
        const char* start;
        const char* emi;
        const char* finance;
        const char* message;
        const char* focus;
    } const cases[] = {
        {"0", "01-05-2024", "1000", "3000", "Enter No. of Installments", "txtNoOfInstallment"},
        {"", "01-05-2024", "1000", "3000", "Enter No. of Installments", "txtNoOfInstallment"},
        {"3", "", "1000", "3000", "Enter Start On Date", "txtStartOnDate"},
        {"3", "01-05-2024", "0", "3000", "Enter First Installment Amt.", "txtFirstEMI"},
        {"3", "01-05-2024", "1000", "", "Enter Finance Amt.  Can't leave blank section", "txtFinanceAmt"},
        {"x3", "01-05-2024", "1000", "3000", "No. of Inst.", "txtNoOfInstallment"},
        {"3", "01-05-2024", "'1000", "3000", "Installment Amt", "txtFirstEMI"},
    };
    frmOldCase* w = openOld();
    for (const Row& c : cases) {
        // The messages are cleared and all four fields set again on each pass, so one case's fault
        // cannot carry over into the next.
        msg->clear();
        w->txtNoOfInstallment->setText(c.n);
        w->txtStartOnDate->setText(c.start);
        w->txtFirstEMI->setText(c.emi);
        w->txtFinanceAmt->setText(c.finance);
        w->cmdCalculate->click();
        // Exactly one message means that the first failed check ends the calculation. Without that
        // stop, later checks could add messages or move the focus again.
        ASSERT_EQ(msg->records().size(), 1u) << c.message;
        // Only the beginning of the message is compared, so the table may hold a shortened text.
        EXPECT_TRUE(msg->lastText().startsWith(c.message)) << msg->lastText().toStdString();
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.focus);
        EXPECT_EQ(w->Grid->rowCount(), 0);
    }
}

// The window must follow the same rules as the plain functions: 2.5 gives two rows, and an empty
// day step counts as 0, so both rows fall on the start date.
TEST_F(OldCaseScheduleWindowTest, FractionalCountAndZeroStep) {
    frmOldCase* w = openOld();
    w->txtFinanceAmt->setText("3000");
    w->txtNoOfInstallment->setText("2.5");
    w->txtFirstEMI->setText("1000");
    w->dtpStartOn->setDate(QDate(2024, 5, 31));
    w->txtStartOnDate->setText("31-05-2024");
    w->txtDays->setText("");
    w->cboFrequency->setCurrentIndex(w->cboFrequency->findText("Day"));
    w->cmdCalculate->click();
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridDueDate), QStringList({"31-05-2024", "31-05-2024"}));
}

}  // namespace
}  // namespace hv::test
