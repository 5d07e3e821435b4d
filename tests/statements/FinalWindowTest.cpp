// The three final-accounts windows offscreen: their opening state, OK, the totals, the typed dates,
// the drill-down keys, the print into `Printing` and the balance sheet's workbook.
#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "books/frmLogBook.h"
#include "masters/frmAccounts.h"
#include "masters/frmAccountsGroupDetails.h"
#include "platform/XlsxReader.h"
#include "reports/frmPrint1.h"
#include "statements/FinalFixture.h"
#include "statements/frmBalanceSheet.h"
#include "statements/frmProfitLoss.h"
#include "statements/frmTradingAccount.h"
#include "support/TreeColumn.h"
#include "support/OpenpyxlSheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace hv;
using namespace hv::test;

namespace {

class FinalWindowTest : public FinalTest {
protected:
    void SetUp() override {
        FinalTest::SetUp();
        options("Manual", "", "Manual");
        acc(1, "Owner", 1, 30000, "C");
        acc(2, "Cash", 11, 30000, "D");
        acc(3, "Ravi", 16);
        acc(4, "Purchases", 22);
        acc(5, "Sales", 23);
        acc(6, "Rent", 25);
        entry(1, QDate(2024, 5, 1), 4, 2, 6000);
        entry(2, QDate(2024, 6, 1), 3, 5, 9000);
        entry(3, QDate(2024, 11, 20), 6, 2, 1000);
    }
    void TearDown() override {
        for (const char* name : {"frmTradingAccount", "frmProfitLoss", "frmBalanceSheet", "frmAccountsGroupDetails",
                                 "frmLogBook", "frmPrint1", "frmAccounts"})
            delete findWindow(QString::fromLatin1(name));
        FinalTest::TearDown();
    }
    template <class W>
    W* open(const char* name) {
        auto* w = showWindow<W>(QString::fromLatin1(name));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static QStringList column(QTreeView* list, int col) { return treeColumn(list, col); }
    // Selects the row of that caption (blanks before it ignored) and presses a key on the list.
    static void keyOn(QTreeView* list, const QString& name, Qt::Key key) {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 1).data().toString().trimmed() == name) {
                list->setFocus();
                list->setCurrentIndex(list->model()->index(r, 1));
                QTest::keyClick(list, key);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

TEST_F(FinalWindowTest, TradingAccountOpensOnTheYearAndRunsOnOK) {
    auto* w = open<frmTradingAccount>("frmTradingAccount");
    EXPECT_EQ(w->windowTitle(), "TRADING ACCOUNT");
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(w->txtToDate->text(), "20-11-2024");
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
    EXPECT_TRUE(w->Lv1->isColumnHidden(0));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(column(w->Lv1, 1), (QStringList{"Opening Stock", "Purchases", "Gross Profit for the Period"}));
    EXPECT_EQ(column(w->Lv1, 2), (QStringList{"0.00", "6,000.00", "3,000.00"}));
    EXPECT_EQ(column(w->lv2, 1), (QStringList{"Sales", "Closing Stock"}));
    EXPECT_EQ(w->txtTotalDr->text(), "9,000.00");
    EXPECT_EQ(w->txtTotalCr->text(), "9,000.00");
    // Enter on an account row opens its ledger; on a computed row nothing.
    keyOn(w->Lv1, "Opening Stock", Qt::Key_Return);
    EXPECT_EQ(findWindow("frmLogBook"), nullptr);
    keyOn(w->Lv1, "Purchases", Qt::Key_Return);
    auto* log = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->cboAccountName->currentText(), "Purchases");
    EXPECT_TRUE(msg->texts().isEmpty());
}

TEST_F(FinalWindowTest, PrintPairsTheCreditSideWithTheDebitSide) {
    exec(db(), "UPDATE Company SET TINNo = 'TIN-9'");
    auto* w = open<frmProfitLoss>("frmProfitLoss");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    // Debit: Rent, Net Profit; credit: Gross Profit.
    ASSERT_EQ(column(w->Lv1, 1), (QStringList{"Rent", "Net Profit for the Period"}));
    ASSERT_EQ(column(w->lv2, 1), (QStringList{"Gross Profit for the Period"}));
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("t1").toString(), "Gross Profit for the Period");
    EXPECT_EQ(rows[0].value("t3").toString(), "3,000.00");
    EXPECT_EQ(rows[0].value("t4").toString(), "Rent");
    EXPECT_EQ(rows[0].value("t5").toString(), "1,000.00");
    EXPECT_TRUE(rows[1].value("t1").isNull());  // the credit side has no second row
    EXPECT_EQ(rows[1].value("t4").toString(), "Net Profit for the Period");
    for (const QVariantMap& r : rows) {
        EXPECT_EQ(r.value("t6").toString(), w->txtTotalCr->text());
        EXPECT_EQ(r.value("t7").toString(), w->txtTotalDr->text());
        EXPECT_EQ(r.value("t16").toString(), "PROFIT & LOSS AS ON :- 20-11-2024");
        EXPECT_EQ(r.value("c7").toString(), "TIN-9");
        EXPECT_TRUE(r.value("t2").isNull());
        EXPECT_TRUE(r.value("n1").isNull());
    }
    auto* preview = openWindow<frmPrint1>("frmPrint1");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->lblRPTFileName->text().endsWith("ProfitLoss.rpt"));
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// Each statement prints under its own title and template.
TEST_F(FinalWindowTest, EachStatementPrintsUnderItsOwnTitle) {
    struct Case {
        const char* window;
        const char* title;
        const char* templateName;
    };
    for (const Case& c : {Case{"frmBalanceSheet", "BALANCE SHEET AS ON :- 20-11-2024", "BalanceSheet.rpt"},
                          Case{"frmTradingAccount", "TRADING ACCOUNT AS ON :- 20-11-2024", "TradingAccount.rpt"},
                          Case{"frmProfitLoss", "PROFIT & LOSS AS ON :- 20-11-2024", "ProfitLoss.rpt"}}) {
        SCOPED_TRACE(c.window);
        QWidget* w = QString(c.window) == "frmBalanceSheet" ? static_cast<QWidget*>(open<frmBalanceSheet>(c.window))
                     : QString(c.window) == "frmTradingAccount"
                         ? static_cast<QWidget*>(open<frmTradingAccount>(c.window))
                         : static_cast<QWidget*>(open<frmProfitLoss>(c.window));
        QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
        const QVector<QVariantMap> rows = ReadPrintingRows();
        ASSERT_FALSE(rows.isEmpty());
        for (const QVariantMap& r : rows)
            EXPECT_EQ(r.value("t16").toString().toStdString(), c.title);
        auto* preview = openWindow<frmPrint1>("frmPrint1");
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->lblRPTFileName->text().endsWith(c.templateName));
        delete preview;
        delete w;
    }
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

TEST_F(FinalWindowTest, ProfitLossTypedDatesKeepATypedYear) {
    auto* w = open<frmProfitLoss>("frmProfitLoss");
    w->txtFromDate->setFocus();
    QTest::keyClicks(w->txtFromDate, "ab10-01-2025");  // letters never reach the box
    EXPECT_EQ(w->txtFromDate->text(), "10-01-2025");
    QTest::keyClick(w->txtFromDate, Qt::Key_Return);
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2025, 1, 10));
    EXPECT_TRUE(w->txtToDate->hasFocus());
    w->txtToDate->selectAll();
    QTest::keyClicks(w->txtToDate, "--");
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 11, 20));
}

// A heading's drill-down lists what the heading counted: creditors filed one and three levels
// below Sundry Creditors stand under its heading and in its group details, with its total.
TEST_F(FinalWindowTest, DrillDownOnAHeadingListsTheGroupsBelowIt) {
    group(60, "Suppliers", 17);
    group(61, "Mills", 60);
    group(62, "Rice Mills", 61);
    acc(7, "Mill", 62, 13500, "C");
    acc(8, "Sita", 60, 7100, "C");
    acc(9, "Bank", 12, 20600, "D");
    auto* w = open<frmBalanceSheet>("frmBalanceSheet");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const int heading = column(w->LV1, 1).indexOf("Sundry Creditors");
    ASSERT_GE(heading, 0) << column(w->LV1, 1).join("|").toStdString();
    EXPECT_EQ(column(w->LV1, 3).at(heading), "20600.00");
    keyOn(w->LV1, "Sundry Creditors", Qt::Key_Return);
    auto* g = openWindow<frmAccountsGroupDetails>("frmAccountsGroupDetails");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->txtAccountsGroupID->text(), "17");
    EXPECT_EQ(column(g->lv1, 1), (QStringList{"Mill", "Sita"}));
    EXPECT_EQ(g->txtTotalCr->text(), "20600.00");
    EXPECT_EQ(g->txtBalance->text(), "20600.00 Cr.");
}

// A heading's drill-down lists only what the sheet counted under it: the debtors below Current
// Assets stand in their own section, not in the Current Assets details, and the debtors' heading
// and the advances from customers split the debtors by the side of each balance, as the sheet does.
TEST_F(FinalWindowTest, DrillDownOnASectionHeadingListsOnlyWhatTheSheetCountedThere) {
    group(63, "Clients", 16);
    group(64, "Town", 63);
    acc(10, "Ram", 64, 5000, "D");
    acc(11, "Shyam", 64, 700, "C");
    auto* w = open<frmBalanceSheet>("frmBalanceSheet");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const struct {
        QTreeView* list;
        const char* heading;
        QStringList accounts;
        const char* balance;
    } cases[] = {
        {w->lv2, "Current Assets", {"Cash"}, "23000.00 Dr."},
        {w->lv2, "Sundry Debtors", {"Ram", "Ravi"}, "14000.00 Dr."},
        {w->LV1, "Advance From Customers", {"Shyam"}, "700.00 Cr."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const int row = column(c.list, 1).indexOf(c.heading);
        ASSERT_GE(row, 0) << column(c.list, 1).join("|").toStdString();
        const QString shown = column(c.list, 3).at(row);
        keyOn(c.list, c.heading, Qt::Key_Return);
        auto* g = openWindow<frmAccountsGroupDetails>("frmAccountsGroupDetails");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(column(g->lv1, 1), c.accounts);
        EXPECT_EQ(g->txtBalance->text(), c.balance);
        EXPECT_TRUE(QString(c.balance).startsWith(shown)) << shown.toStdString();
        // a refill as on another day keeps to the heading's accounts
        QTest::mouseClick(g->cmdOK, Qt::LeftButton);
        EXPECT_EQ(column(g->lv1, 1), c.accounts);
        delete g;
    }
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

TEST_F(FinalWindowTest, BalanceSheetBuildsFinalLayoutAndDrillsDown) {
    auto* w = open<frmBalanceSheet>("frmBalanceSheet");
    EXPECT_TRUE(w->chkExpand->isChecked());
    EXPECT_FALSE(w->chkExpand->isEnabled());
    EXPECT_FALSE(w->chkFinalBalanceSheet->isChecked());
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_TRUE(w->LV1->isColumnHidden(0));
    EXPECT_TRUE(w->LV1->isColumnHidden(4));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    // Gross 6000 - 9000 = -3000, net -3000 + 1000 = -2000.
    EXPECT_EQ(column(w->LV1, 1), (QStringList{"Capital Account", "     Owner", "Advance From Customers",
                                              "Net Profit for the Period"}));
    EXPECT_EQ(column(w->LV1, 3), (QStringList{"30000.00", "", "0.00", "2000.00"}));
    EXPECT_EQ(w->txtLiabilitiesTotal->text(), "32000.00");
    EXPECT_EQ(w->txtAssetsTotal->text(), "32000.00");
    EXPECT_EQ(w->txtNetProfit->text(), "-2000");
    // The final layout carries the result into the capital.
    w->chkFinalBalanceSheet->setChecked(true);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(column(w->LV1, 1), (QStringList{"Capital Account", "     Owner", "Advance From Customers"}));
    EXPECT_EQ(column(w->LV1, 2), (QStringList{"", "32000.00", ""}));
    EXPECT_EQ(w->txtLiabilitiesTotal->text(), "32000.00");

    // The keyboard reaches the lists from the buttons.
    w->cmdClose->setFocus();
    QTest::keyClick(w->cmdClose, Qt::Key_Tab);
    EXPECT_TRUE(w->LV1->hasFocus());
    // Computed rows open nothing and say nothing.
    keyOn(w->LV1, "Advance From Customers", Qt::Key_F1);
    EXPECT_EQ(findWindow("frmAccounts"), nullptr);
    // Right arrow goes to the assets, Left back.
    keyOn(w->LV1, "Owner", Qt::Key_Right);
    EXPECT_TRUE(w->lv2->hasFocus());
    QTest::keyClick(w->lv2, Qt::Key_Left);
    EXPECT_TRUE(w->LV1->hasFocus());
    // Enter on the debtors' heading opens the group as on the sheet's To date.
    keyOn(w->lv2, "Sundry Debtors", Qt::Key_Return);
    auto* g = openWindow<frmAccountsGroupDetails>("frmAccountsGroupDetails");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->txtAccountsGroupID->text(), "16");
    EXPECT_EQ(g->dtpToDate->date(), QDate(2024, 11, 20));
    EXPECT_EQ(g->lv1->model()->rowCount(), 1);
    // Enter on an account row opens its ledger; F1 the account master.
    keyOn(w->lv2, "Ravi", Qt::Key_Return);
    auto* log = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->cboAccountName->currentText(), "Ravi");
    // A double-click on another account row: the same log book now shows that account.
    const QModelIndex cash = w->lv2->model()->index(column(w->lv2, 1).indexOf("     Cash"), 1);
    ASSERT_TRUE(cash.isValid());
    w->lv2->setCurrentIndex(cash);
    emit w->lv2->doubleClicked(cash);
    EXPECT_EQ(openWindow<frmLogBook>("frmLogBook"), log);
    EXPECT_EQ(log->cboAccountName->currentText(), "Cash");
    keyOn(w->LV1, "Owner", Qt::Key_F1);
    EXPECT_NE(openWindow<frmAccounts>("frmAccounts"), nullptr);
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// The workbook holds the two lists side by side as the screen shows them, every amount a number a
// spreadsheet sums shown in two decimals, and under the longer list both totals the window shows:
// 32,000.00 each (hand-counted: capital 30,000 and the net profit 9,000 - 6,000 - 1,000 = 2,000;
// cash 30,000 - 6,000 - 1,000 = 23,000 and Ravi's 9,000).
TEST_F(FinalWindowTest, BalanceSheetWorkbookAndPrintCopyTheLists) {
    auto* w = open<frmBalanceSheet>("frmBalanceSheet");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->txtLiabilitiesTotal->text(), "32000.00");
    ASSERT_EQ(w->txtAssetsTotal->text(), "32000.00");
    const QString path = w->ExportToExcel();
    ASSERT_FALSE(path.isEmpty());
    const XlsxSheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.cell(1, 1).toText(), "Name");
    EXPECT_TRUE(sheet.cell(1, 2).isEmpty());
    EXPECT_EQ(sheet.cell(1, 3).toText(), "Amount");
    EXPECT_EQ(sheet.cell(1, 4).toText(), "Name");
    EXPECT_EQ(sheet.cell(1, 6).toText(), "Amount");
    const int liabilities = w->LV1->model()->rowCount(), assets = w->lv2->model()->rowCount();
    ASSERT_EQ(liabilities, 4);
    ASSERT_EQ(assets, 5);
    EXPECT_EQ(sheet.cell(2, 1).toText(), "Capital Account");
    EXPECT_EQ(sheet.cell(2, 3).number, 30000.0);
    EXPECT_EQ(sheet.cell(3, 1).toText(), "     Owner");
    EXPECT_EQ(sheet.cell(3, 2).number, 30000.0);
    EXPECT_TRUE(sheet.cell(6, 1).isEmpty());  // the liabilities end at their fourth row
    EXPECT_EQ(sheet.cell(6, 4).toText(), "     Ravi");
    EXPECT_EQ(sheet.cell(6, 5).number, 9000.0);
    // The totals in the row under the longer list.
    EXPECT_EQ(sheet.cell(7, 1).toText(), "Total Liabilities");
    EXPECT_EQ(sheet.cell(7, 3).number, 32000.0);
    EXPECT_EQ(sheet.cell(7, 4).toText(), "Total Assets");
    EXPECT_EQ(sheet.cell(7, 6).number, 32000.0);
    EXPECT_EQ(sheet.usedRows(), 7);
    // Every amount is a number shown "0.00", as an independent reader reads it; a heading's own
    // column stays empty. The user is told where the workbook went.
    const QJsonArray read = openpyxlRows(path);
    for (const auto& [row, col] : std::initializer_list<std::pair<int, int>>{{2, 3}, {3, 2}, {6, 5}, {7, 3}, {7, 6}}) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(row).arg(col).toStdString());
        EXPECT_EQ(sheetCell(read, row, col).at(0).toString(), "n");
        EXPECT_EQ(sheetCell(read, row, col).at(2).toString(), "0.00");
    }
    EXPECT_EQ(sheetCell(read, 2, 2).at(0).toString(), "");
    double sum = 0;
    for (int row = 2; row <= 6; ++row)
        sum += sheetCell(read, row, 6).at(1).toDouble();
    EXPECT_EQ(sum, 32000.0) << "the assets' amounts sum to their total";
    EXPECT_EQ(msg->lastText(), exportedFileText(path));

    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1].value("t4").toString(), "     Owner");
    EXPECT_EQ(rows[1].value("t8").toString(), "30000.00");
    EXPECT_EQ(rows[1].value("t5").toString(), "");
    EXPECT_TRUE(rows[4].value("t4").isNull());  // the liabilities end at their fourth row
    EXPECT_EQ(rows[4].value("t1").toString(), "     Ravi");
    EXPECT_EQ(rows[4].value("t2").toString(), "9000.00");
    EXPECT_EQ(rows[4].value("t16").toString(), "BALANCE SHEET AS ON :- 20-11-2024");
    EXPECT_EQ(rows[4].value("t6").toString(), "32000.00");
}

}  // namespace

namespace {

TEST_F(FinalWindowTest, TradingAccountNamesABatchItCouldNotPrice) {
    options("", "Average Purchase Price", "Automatic");
    insertRow(db(), "Batch", {{"BatchID", 7}, {"ItemName", "Soap"}, {"OpStockQty", 5}, {"OpStockValue", 500.0}});
    insertRow(db(), "Batch", {{"BatchID", 8}, {"ItemName", "Oil"}, {"OpStockQty", 10}, {"OpStockValue", 1000.0},
                              {"ConversionFactor", 1}});
    auto* w = open<frmTradingAccount>("frmTradingAccount");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    // The statement stands with the other batch valued, and the batch left out is named.
    EXPECT_EQ(column(w->lv2, 1).last(), "Closing Stock");
    EXPECT_EQ(column(w->lv2, 2).last(), "1,000.00");
    EXPECT_EQ(msg->texts(), QStringList{"Batch 7 (Soap) has no conversion factor and was left out."});
}

}  // namespace
