// The amount trace (the lines between two amounts, their kinds and totals) and the automatic
// expense vouchers (the dated series, its amounts and its posting as one transaction).
#include "app/EntryGuard.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/ExpenseSeries.h"
#include "entries/TraceAmount.h"
#include "entries/frmAutoExpVoucher.h"
#include "entries/frmTraceAmountInLedger.h"
#include "platform/Db.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"
#include "support/ScriptedMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The tests work at two levels: on the functions that search, generate and post, and on the two
// windows that call them. Trace tests put ledger lines straight into the table and search them by
// amount. Expense tests generate a series with a fixed number in place of the random one, so that
// dates and amounts can be foretold, then save it and count what reached Voucher and Ledger.
// Window tests set the boxes, call the click handlers or send keys, and read the messages from a
// ScriptedMsg, which has to exist before the step that raises one.
class TraceExpenseTest : public CompanyTest {
protected:
    // Windows are closed first, and the deletions this posts are then carried out by hand, as no
    // event loop runs between tests to do it. Both come before the base teardown, so that no
    // window outlives what the base fixture set up.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    // Writes a single ledger row with no voucher head and no opposite line, so a trace test can
    // place one amount on one side without having to balance it.
    void line(qint64 voucher, const char* date, const char* type, const char* account, double amount, const char* dc) {
        insertRow(db(), "Ledger", {{"VoucherID", voucher}, {"EntryDate", date}, {"TranType", type},
                                   {"AccountName", account}, {"Amount", amount}, {"DC", dc}, {"OM6", "note"}});
    }
    // The series is posted to an existing account, and the expense window offers the accounts of
    // the expense group, so tests that save or use the window call this before they do so.
    void expenseAccounts() {
        for (auto [id, name] : {std::pair<qint64, const char*>{4101, "Staff Tea"}, {4102, "Office Rent"}})
            insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", 25},
                                        {"AccountsGroupName", "Indirect Expenses"}, {"UnderGroupID", 4},
                                        {"UnderGroupName", "Expenses"}});
    }
    // A valid input for any gap of 1 or more: the 365 days from 1 April 2024 to 31 March 2025,
    // amounts from 100 to 200. Fields not set here, such as the factor, keep their defaults, and
    // tests change single fields to reach a refusal.
    static ExpenseSeriesInput year(qint64 gap) {
        ExpenseSeriesInput in;
        in.yearStart = QDate(2024, 4, 1);
        in.endDate = QDate(2025, 3, 31);
        in.dayGap = gap;
        in.minimum = Amount::fromStored(100);
        in.maximum = Amount::fromStored(200);
        in.narration = "Tea";
        return in;
    }
    qint64 count(const char* sql) { return scalar(db(), sql).toLongLong(); }
};

// ---- trace ----

TEST_F(TraceExpenseTest, TraceRefusesMissingAndReversedAmounts) {
    struct Case {
        double from, to;
        const char* text;
        const char* title;
    };
    // Zero stands for a box left blank. The From amount is looked at first, so with both blank the
    // message is about From; the order of the two amounts matters once both are there.
    for (const Case& c : {Case{0, 500, "Fill Up Amount", "Don't Blank From Amount"},
                          Case{0, 0, "Fill Up Amount", "Don't Blank From Amount"},
                          Case{500, 0, "Fill Up To Amount", "Don't Blank To Amount"},
                          Case{1000, 500, "Please Enter Min. Value In From Amount No.", "Enter Min. From Amount"}}) {
        const auto r = traceRefusal(Amount::fromStored(c.from), Amount::fromStored(c.to));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->title, c.title);
    }
    // Equal amounts are a valid range: this is how one exact amount is searched for.
    EXPECT_FALSE(traceRefusal(Amount::fromStored(500), Amount::fromStored(500)).has_value());
}

TEST_F(TraceExpenseTest, TraceListsTheLinesBetweenTheAmounts) {
    // The lines go in out of order, voucher 3 first and its debit before its credit, so the
    // expected order can only come from loadTrace. 200.01 and 99.99 lie one hundredth outside the
    // range and must not be found.
    line(3, "2024-05-02", "Quick Receipt", "Cash", 150.5, "D");
    line(3, "2024-05-02", "Quick Receipt", "Ravi", 150.5, "C");
    line(2, "2024-05-02", "Contra", "Bank", 150.5, "D");
    line(1, "2024-05-01", "Sale Return", "Ravi", 100, "C");
    line(4, "2024-05-03", "Journal", "Rent", 200, "D");
    line(5, "2024-05-03", "Journal", "Rent", 200.01, "D");
    line(6, "2024-05-03", "Journal", "Rent", 99.99, "D");
    // 100 to 200: both ends in; ordered by date, voucher and side.
    const QVector<TypedRow> rows = loadTrace(Amount::fromStored(100), Amount::fromStored(200));
    QStringList got;
    // Each row becomes "voucher type debit|credit". The side a line is not on formats as empty
    // text, not as 0.00, so an amount in the wrong column shows up in the comparison.
    for (const TypedRow& r : rows)
        got << QStringLiteral("%1 %2 %3|%4").arg(formatCell(r.cells[TrId], CellKind::Integer),
                                                 formatCell(r.cells[TrType], CellKind::Text),
                                                 formatCell(r.cells[TrDebit], CellKind::Amount00),
                                                 formatCell(r.cells[TrCredit], CellKind::Amount00));
    EXPECT_EQ(got, (QStringList{"1 Sale Rtn |100.00", "2 Contra 150.50|", "3 Q.Rect |150.50", "3 Q.Rect 150.50|",
                                "4 Journal 200.00|"}));
    // Debits are 150.50 + 150.50 + 200.00 = 501.00 and credits 100.00 + 150.50 = 250.50. They need
    // not agree, as the search picks single lines and not whole vouchers.
    const TraceTotals t = traceTotals(rows);
    EXPECT_EQ(t.debit, "501.00");
    EXPECT_EQ(t.credit, "250.50");
    // With no lines found the totals read "0". With lines found but none on a side, that side
    // reads "0.00", as the window test below expects.
    const TraceTotals none = traceTotals(loadTrace(Amount::fromStored(5000), Amount::fromStored(6000)));
    EXPECT_EQ(none.debit, "0");
    EXPECT_EQ(none.credit, "0");
    // Some stored types have a short form for the list; one without, such as "Payment", comes back
    // unchanged.
    for (const auto& [stored, shown] : {std::pair<const char*, const char*>{"Purchase Return", "Prch Rtn"},
                                        {"Quick Payment", "Q.Pmnt"}, {"Payment", "Payment"}})
        EXPECT_EQ(traceTypeText(stored), shown);
}

TEST_F(TraceExpenseTest, TraceWindowSearchesAndRefuses) {
    // Both lines are debits, so the totals checked further down are 301.00 and 0.00.
    line(3, "2024-05-02", "Quick Receipt", "Cash", 150.5, "D");
    line(4, "2024-05-02", "Journal", "Cash", 150.5, "D");
    ScriptedMsg msg;
    QPointer<frmTraceAmountInLedger> w = ShowTraceAmountInLedger();
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->windowTitle(), "TRACE LEDGER");
    // A letter does not get into an amount box.
    w->txtFromBill->setFocus();
    QTest::keyClicks(w->txtFromBill, "a1");
    EXPECT_EQ(w->txtFromBill->text(), "1");
    w->txtFromBill->clear();
    w->cmdOK_Click();
    // The count is asserted before the first record is read, since indexing an empty list would
    // crash the test instead of failing it.
    ASSERT_EQ(msg.records().size(), 1u);
    EXPECT_EQ(msg.records()[0].text, "Fill Up Amount");
    EXPECT_EQ(msg.records()[0].title, "Don't Blank From Amount");
    // "1,5" is no amount: refused with a message, the list unchanged.
    w->txtFromBill->setText("1,5");
    // setText does not pass through key presses, so the key filter tried above never sees the
    // comma and the search has to refuse the text itself.
    w->txtToBill->setText("200");
    w->cmdOK_Click();
    EXPECT_EQ(msg.records().size(), 2u);
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    w->txtFromBill->setText("150.5");
    pressKey(w->txtFromBill, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtToBill);
    w->txtToBill->setText("150.5");
    pressKey(w->txtToBill, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    w->cmdOK_Click();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    EXPECT_EQ(w->txtTotalDr->text(), "301.00");
    EXPECT_EQ(w->txtTotalCr->text(), "0.00");
    EXPECT_EQ(w->Lv1Rows->cellText(0, TrType), "Q.Rect");
    EXPECT_EQ(w->Lv1Rows->cellText(1, TrType), "Journal");
    // In a window wider than its columns, the found lines' columns take the room.
    const int designedType = w->Lv1->columnWidth(TrType);
    // The list is searched again after the window has grown by 300 pixels, and the column is
    // compared with its width from before, so the test does not depend on an exact width.
    w->resize(w->width() + 300, w->height());
    QApplication::processEvents();
    w->cmdOK_Click();
    EXPECT_GT(w->Lv1->columnWidth(TrType), designedType);
    // A refused search keeps the list.
    w->txtToBill->setText("100");
    // From still holds 150.5, so a To of 100 makes the range reversed.
    w->cmdOK_Click();
    EXPECT_EQ(msg.lastText(), "Please Enter Min. Value In From Amount No.");
    EXPECT_EQ(w->Lv1Rows->rowCount(), 2);
}

// ---- expense series ----

TEST_F(TraceExpenseTest, SeriesDatesOverTheYear) {
    struct Case {
        qint64 gap;
        int rows;
        QDate first, last;
    };
    // The first row falls on the last day of the first gap, and a row follows at each further gap:
    // with 7, the first is 7 April and the last 51 * 7 = 357 days later, 30 March. The number of
    // rows is 365 divided by the gap, rounded down: 365 / 7 gives 52. With a gap of 1 each day
    // gets a row, Sundays included.
    for (const Case& c : {Case{1, 365, {2024, 4, 1}, {2025, 3, 31}}, Case{2, 182, {2024, 4, 2}, {2025, 3, 30}},
                          Case{3, 121, {2024, 4, 3}, {2025, 3, 29}}, Case{7, 52, {2024, 4, 7}, {2025, 3, 30}}}) {
        SCOPED_TRACE(c.gap);
        const QVector<ExpenseSeriesRow> rows = generateExpenseSeries(year(c.gap), [] { return 0.5; });
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.first().date, c.first);
        EXPECT_EQ(rows.last().date, c.last);
        EXPECT_EQ(rows.first().serial, 1);
        EXPECT_EQ(rows.last().serial, c.rows);
    }
    // An end date before the first row's date still gives one row.
    ExpenseSeriesInput early = year(5);
    // With a gap of 5 the first row is due on 5 April, four days past this end date, and it is
    // made all the same. A caller therefore gets at least one row here, not an empty series.
    early.endDate = QDate(2024, 4, 1);
    EXPECT_EQ(generateExpenseSeries(early, [] { return 0.0; }).size(), 1);
}

TEST_F(TraceExpenseTest, SeriesAmountsBetweenTheBounds) {
    struct Case {
        double min, max, factor, r;
        const char* amount;
    };
    // The amounts fit the whole part of min + (max - min + factor) * r, where r is below 1. With
    // factor 1, 100 + 101 * 0.999999 is just under 201 and gives 200, so the upper bound can be
    // reached; with factor 0, 100 + 100 * 0.999999 stays under 200 and gives 199. For 0 to 50 and
    // r = 0.5, 25.5 gives 25.
    for (const Case& c : {Case{500, 500, 1, 0.999999, "500.00"}, Case{500, 500, 1, 0, "500.00"},
                          Case{100, 200, 1, 0, "100.00"}, Case{100, 200, 1, 0.999999, "200.00"},
                          Case{100, 200, 0, 0.999999, "199.00"}, Case{0, 50, 1, 0.5, "25.00"},
                          Case{-10, 10, 1, 0, "-10.00"}}) {
        ExpenseSeriesInput in = year(30);
        in.minimum = Amount::fromStored(c.min);
        in.maximum = Amount::fromStored(c.max);
        in.factor = c.factor;
        const double r = c.r;
        // The number source returns the same value on each call, so each row of the series must
        // carry the same amount.
        for (const ExpenseSeriesRow& row : generateExpenseSeries(in, [r] { return r; }))
            EXPECT_EQ(row.amount.format00(), c.amount) << c.min << ".." << c.max << " factor " << c.factor;
    }
}

TEST_F(TraceExpenseTest, SeriesRefusesAGapBelowOneAndReversedBounds) {
    // The bounds are valid while the gap is tested, and the gap is put right before the bounds are
    // reversed to 300 and 200, so each refusal has one possible cause. No value means that the
    // input is accepted.
    ExpenseSeriesInput in = year(0);
    EXPECT_EQ(expenseSeriesRefusal(in), QString(kExpenseGapText));
    in.dayGap = -3;
    EXPECT_EQ(expenseSeriesRefusal(in), QString(kExpenseGapText));
    in.dayGap = 2;
    EXPECT_FALSE(expenseSeriesRefusal(in).has_value());
    in.minimum = Amount::fromStored(300);
    EXPECT_EQ(expenseSeriesRefusal(in), QString(kExpenseMinMaxText));
}

TEST_F(TraceExpenseTest, SaveWritesOneJournalPerRowNumberedAfterTheStoredOnes) {
    expenseAccounts();
    QVector<ExpenseSeriesRow> rows = generateExpenseSeries(year(2), [] { return 0.25; });
    ASSERT_EQ(rows.size(), 182);
    // The expense account, then true for the debit side, then the user's key and name that go on
    // the rows.
    ExpenseSeriesPosting p{{4101, "Staff Tea"}, true, 1, "ADMIN"};
    EXPECT_EQ(saveExpenseSeries(rows, p), 182);
    EXPECT_EQ(expenseSavedText(182), "182 Enties Saved");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Journal'"), 182);
    // Two lines a voucher, the expense and the cash opposite it: 182 * 2 = 364.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 364);
    EXPECT_EQ(count("SELECT MIN(VchNo) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT MAX(VchNo) FROM Voucher"), 182);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT VoucherID) FROM Voucher"), 182);
    const QVariantMap expense = firstRow(db(), "SELECT * FROM Ledger WHERE AccountID = 4101 ORDER BY rowid LIMIT 1");
    EXPECT_EQ(expense.value("DC").toString(), "D");
    // With the number fixed at 0.25, 100 + 101 * 0.25 = 125.25 gives 125. Amount1 carries the sign
    // of the side, plus on the debit and minus on the cash line.
    EXPECT_DOUBLE_EQ(expense.value("Amount1").toDouble(), 125.0);
    EXPECT_EQ(expense.value("OT5").toString(), "Cash");
    EXPECT_EQ(expense.value("OM6").toString(), "Tea");
    EXPECT_EQ(expense.value("ShortNarration").toString(), "Tea");
    EXPECT_EQ(expense.value("UserName").toString(), "ADMIN");
    EXPECT_EQ(expense.value("AccountsGroupID").toInt(), 25);
    const QVariantMap cash = firstRow(db(), "SELECT * FROM Ledger WHERE AccountID = 1 ORDER BY rowid LIMIT 1");
    EXPECT_EQ(cash.value("DC").toString(), "C");
    EXPECT_DOUBLE_EQ(cash.value("Amount1").toDouble(), -125.0);
    EXPECT_EQ(cash.value("OT5").toString(), "Staff Tea");
    // The narration goes on the ledger lines alone; the voucher's own stays empty.
    EXPECT_EQ(firstRow(db(), "SELECT LongNarration FROM Voucher LIMIT 1").value("LongNarration").toString(), "");

    // A second series, side "C", with a row removed: numbered after the stored journals, gaps kept.
    rows = generateExpenseSeries(year(100), [] { return 0.0; });
    // A gap of 100 gives 9 July, 17 October and 25 January; the next date would pass 31 March.
    // Removing the middle row leaves serials 1 and 3.
    ASSERT_EQ(rows.size(), 3);
    rows.remove(1);
    p.debit = false;
    EXPECT_EQ(saveExpenseSeries(rows, p), 2);
    // The function needs its namespace here because the local series of the same name hides it.
    const QVector<QVariantMap> second = hv::rows(db(), "SELECT VchNo FROM Voucher WHERE VchNo > 182 ORDER BY VchNo");
    ASSERT_EQ(second.size(), 2);
    // The number is the highest stored one plus the row's serial: 182 + 1 and 182 + 3. Removed
    // rows thus leave a gap, and the numbers stay in step with the serials.
    EXPECT_EQ(second[0].value("VchNo").toInt(), 183);
    EXPECT_EQ(second[1].value("VchNo").toInt(), 185);
    // With the side turned round, the expense account is credited and its signed amount is
    // negative.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE AccountID = 4101 AND DC = 'C' AND Amount1 < 0"), 2);
}

TEST_F(TraceExpenseTest, SaveIsAllOrNothing) {
    expenseAccounts();
    const QVector<ExpenseSeriesRow> rows = generateExpenseSeries(year(7), [] { return 0.5; });
    // No row, and an account that is no account: refused, nothing written.
    EXPECT_THROW(saveExpenseSeries({}, {{4101, "Staff Tea"}, true, 1, "ADMIN"}), PostingRefused);
    EXPECT_THROW(saveExpenseSeries(rows, {{9999, "Gone"}, true, 1, "ADMIN"}), PostingRefused);
    // Counted before the trigger exists, so that the two refusals are shown to write nothing on
    // their own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    // A failure on the tenth voucher leaves none of the series.
    exec(db(), "CREATE TRIGGER brkTenth BEFORE INSERT ON Ledger WHEN NEW.EntryDate = '2024-06-09' "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_ANY_THROW(saveExpenseSeries(rows, {{4101, "Staff Tea"}, true, 1, "ADMIN"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
}

TEST_F(TraceExpenseTest, ExpenseWindowDefaultsGenerateRemoveAndSave) {
    expenseAccounts();
    ScriptedMsg msg;
    QPointer<frmAutoExpVoucher> w = ShowAutoExpVoucher();
    // The window has to be the active one, or the focus checks below mean nothing.
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->windowTitle(), "AUTO EXP. VOUCHER");
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(w->txtToDate->text(), "31-03-2025");
    EXPECT_EQ(w->cboDC->currentText(), "D");
    EXPECT_EQ(w->txtFactor->text(), "1");
    EXPECT_EQ(w->txtMinDay->text(), "1");
    EXPECT_EQ(w->txtMaxDay->text(), "2");
    EXPECT_EQ(w->cboTranType->currentText(), "Journal");
    // The expense group's accounts by name (the template's bank charges among them).
    EXPECT_EQ(w->cboAccountName->currentText(), "Bank Charges");
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("Office Rent"));

    // Saving an empty list.
    w->cmdSave_Click();
    EXPECT_EQ(msg.lastText(), "No Item to Save");

    // Bad input is refused with a message and generates nothing.
    w->txtMinAmt->setText("1,5");
    w->txtMaxAmt->setText("200");
    w->cmdGenerate_Click();
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    w->txtMinAmt->setText("300");
    w->cmdGenerate_Click();
    EXPECT_EQ(msg.lastText(), kExpenseMinMaxText);
    w->txtMinAmt->setText("100");
    // The box named for the most days supplies the gap: 0 here brings the gap message, and 7 below
    // gives rows seven days apart.
    w->txtMaxDay->setText("0");
    w->cmdGenerate_Click();
    EXPECT_EQ(msg.lastText(), kExpenseGapText);
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);

    // A typed date keeps its day and month and takes the year.
    w->txtToDate->setFocus();
    // The year is the one that puts the day inside the financial year: 15 February goes to 2025,
    // and 30 April to 2024. A dot is taken as a separator too, and the box is rewritten with
    // dashes.
    w->txtToDate->setText("15.02");
    pressKey(w->txtToDate, Qt::Key_Return);
    EXPECT_EQ(w->txtToDate->text(), "15-02-2025");
    EXPECT_EQ(QApplication::focusWidget(), w->cboDC);
    w->txtToDate->setText("30-04");
    pressKey(w->txtToDate, Qt::Key_Return);
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 4, 30));

    // 30 days with a gap of 7: four rows and the three total rows.
    w->txtMaxDay->setText("7");
    w->txtNarration->setText("Rent");
    w->cmdGenerate_Click();
    // The dates are 7, 14, 21 and 28 April. The total rows live in the same list as the entries,
    // so the row count is not the number of vouchers to be saved.
    ASSERT_EQ(w->Lv1Rows->rowCount(), 7);
    EXPECT_EQ(w->Lv1Rows->cellText(0, 2), "07-04-2024");
    EXPECT_EQ(w->Lv1Rows->cellText(3, 2), "28-04-2024");
    EXPECT_EQ(w->Lv1Rows->cellText(4, 3), QString(49, '-'));
    EXPECT_EQ(w->Lv1Rows->cellText(5, 3), "     Total : ");

    // The 0 key takes the second row out; the others keep their numbers.
    w->Lv1->setFocus();
    // The key acts on the current row of the list, so both the focus and the current index are set
    // first.
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(1, 1));
    pressKey(w->Lv1, Qt::Key_0);
    ASSERT_EQ(w->Lv1Rows->rowCount(), 6);
    EXPECT_EQ(w->Lv1Rows->cellText(1, 1), "3");

    // The list holds six rows, but three vouchers are saved: the total rows are passed over.
    w->cmdSave_Click();
    EXPECT_EQ(msg.lastText(), "3 Enties Saved");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE AccountID = 4102 AND DC = 'D'"), 3);
    // Clean: the list and the amount bounds go, the rest stays.
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtMinAmt->text(), "");
    EXPECT_EQ(w->txtMaxAmt->text(), "");
    EXPECT_EQ(w->txtNarration->text(), "Rent");
    EXPECT_EQ(w->txtMaxDay->text(), "7");
}

TEST_F(TraceExpenseTest, ExpenseWindowEnterChainAndRights) {
    expenseAccounts();
    QPointer<frmAutoExpVoucher> w = ShowAutoExpVoucher();
    ASSERT_TRUE(showActive(w));
    w->cboDC->setFocus();
    const QList<QWidget*> chain{w->txtTotalAmt, w->txtMinAmt, w->txtMaxAmt, w->txtFactor, w->txtMinDay,
                                w->txtMaxDay,   w->chkAllowSunday, w->txtNarration, w->cmdGenerate};
    // The key goes to whichever widget has the focus, as it would for a user, so one wrong step
    // also puts the later ones out; the first name reported is the one to look at.
    for (QWidget* next : chain) {
        pressKey(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // A user without the right to add journals saves nothing.
    LoginWithout({{RightsArea::Journal, Right::Add}});
    ScriptedMsg msg;
    w->txtMinAmt->setText("10");
    w->txtMaxAmt->setText("20");
    w->cmdGenerate_Click();
    w->cmdSave_Click();
    EXPECT_EQ(msg.lastText(), noRightText(RightsArea::Journal, Right::Add));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    // The refused save leaves the series in the list, so the user does not lose it.
    EXPECT_GT(w->Lv1Rows->rowCount(), 0);
}

TEST_F(TraceExpenseTest, ExpenseWindowRefusesNegativeAndLettersAndAsksBeforeDroppingASeries) {
    expenseAccounts();
    ScriptedMsg msg;
    QPointer<frmAutoExpVoucher> w = ShowAutoExpVoucher();
    ASSERT_TRUE(showActive(w));
    w->txtMaxAmt->setText("200");
    // The texts are built by the same functions that word the refusals, from the box's caption and
    // the typed text, so a reworded message does not break the test.
    const struct {
        QLineEdit* box;
        const char* typed;
        QString text;
    } cases[] = {
        {w->txtMinAmt, "-50", negativeAmountRefusal("Minimum Amount", "-50")},
        {w->txtTotalAmt, "abc", amountRefusal("Total Amount", "abc")},
        {w->txtTotalAmt, "-1", negativeAmountRefusal("Total Amount", "-1")},
    };
    for (const auto& c : cases) {
        // Both boxes get good values before the bad one goes in, so nothing is left over from the
        // case before. A minimum of -50 is still below the maximum of 200, so it must be refused
        // for its sign; the series function itself takes a negative lower bound.
        w->txtMinAmt->setText("10");
        w->txtTotalAmt->setText("1000");
        c.box->setText(c.typed);
        msg.clear();
        w->cmdGenerate_Click();
        EXPECT_EQ(msg.lastText(), c.text) << c.typed;
        // The focus goes to the refused box, so the user can correct it at once.
        EXPECT_EQ(QApplication::focusWidget(), c.box) << c.typed;
        EXPECT_EQ(w->Lv1Rows->rowCount(), 0) << c.typed;
    }
    // A generated series is an entry: Esc asks, No keeps it, Yes lets it go unsaved.
    w->txtMinAmt->setText("10");
    w->txtTotalAmt->setText("1000");
    w->cmdGenerate_Click();
    ASSERT_GT(w->Lv1Rows->rowCount(), 0);
    msg.clear();
    // The answer is set before the key is pressed, because the question is asked and answered
    // while the key is being handled.
    msg.answer(MsgResult::No);
    pressKey(w->Lv1, Qt::Key_Escape);
    EXPECT_EQ(msg.lastText(), EntryGuard::questionText());
    // The pointer turns null if the window has been deleted, so it is asserted before the window
    // is used.
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    msg.answer(MsgResult::Yes);
    pressKey(w->Lv1, Qt::Key_Escape);
    // The deletion a closing window posts is carried out by hand here. The check after it accepts
    // either a deleted window or one that is just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
}

}  // namespace
