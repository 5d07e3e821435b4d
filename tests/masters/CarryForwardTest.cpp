#include "data/ResultAccount.h"
#include "masters/CarryForward.h"
#include "masters/GroupTree.h"
#include "masters/frmOpeningBalances.h"
#include "support/Fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

void putAccount(qint64 id, const QString& name, qint64 group, const QVariant& opBal, const QVariant& dc) {
    insertRow(CompanyDb, "Account",
              {{"AccountID", id},
               {"AccountName", name},
               {"AccountsGroupID", group},
               {"AccountsGroupName", QStringLiteral("Group %1").arg(group)},
               {"OpBal", opBal},
               {"DC", dc},
               {"OpBal1", dc.toString() == "D" ? opBal.toDouble() : -opBal.toDouble()}});
}

void putLedger(qint64 account, const QString& dc, double amount, int book = 0, const QString& date = "2023-06-01") {
    insertRow(CompanyDb, "Ledger",
              {{"VoucherID", 1},
               {"TranType", "Journal"},
               {"EntryDate", date},
               {"AccountID", account},
               {"Amount", amount},
               {"DC", dc},
               {"Amount1", dc == "D" ? amount : -amount},
               {"ON5", book}});
}

using Cells = std::pair<QString, QString>;

Cells cellsOf(const QTableWidget* g, qint64 id) {
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, frmOpeningBalances::ColAccountID)->text() == QString::number(id))
            return {g->item(r, frmOpeningBalances::ColDr)->text(), g->item(r, frmOpeningBalances::ColCr)->text()};
    return {"<none>", "<none>"};
}

QVector<Cells> allCells(const QTableWidget* g) {
    QVector<Cells> out;
    for (int r = 0; r < g->rowCount(); ++r)
        out.push_back({g->item(r, frmOpeningBalances::ColDr)->text(), g->item(r, frmOpeningBalances::ColCr)->text()});
    return out;
}

QVariantMap opening(qint64 id) {
    return firstRow(CompanyDb, "SELECT OpBal, DC, OpBal1 FROM Account WHERE AccountID=?", {id});
}

}  // namespace

// This year's company ("Test Finance", 2024-25) with last year's company (2023-24) as its
// previous year.
class CarryForwardTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        currentFolder = login().CompanyFolder;

        CompanyDetails last = sampleCompany();
        last.StartDate = QDate(2023, 4, 1);
        last.EndDate = QDate(2024, 3, 31);
        CreateCompany(last, kUser, kPassword);  // the previous year is now the open company
        previousFolder = login().CompanyFolder;
        exec(CompanyDb, "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) "
                        "VALUES (200, 'Office Expenses', 25)");
        putAccount(100, "Ramesh", 16, 1000.0, "D");  // 1000 Dr + 500 Dr - 2000 Cr = 500 Cr
        putLedger(100, "D", 500);
        putLedger(100, "C", 2000);
        putAccount(101, "Office Rent", 25, 0.0, "D");  // an expense account: stays out
        putLedger(101, "D", 800);
        putAccount(102, "Stationery", 200, 0.0, "D");  // a group under 25: carried
        putLedger(102, "D", 400);
        putAccount(103, "Suresh", 99, 300.0, QVariant());  // no side: -300, then a second-book debit
        putLedger(103, "D", 1000, 1);
        putAccount(105, "Settled", 16, 200.0, "D");
        putLedger(105, "C", 200);
        putAccount(106, "Sales", 23, 0.0, "D");
        putLedger(106, "C", 9000);

        OpenCompany(currentFolder);
        exec(CompanyDb, "UPDATE Company SET OM1=?", {previousFolder});
        OpenCompany(currentFolder);
        ASSERT_TRUE(Login(kUser, kPassword));
        ASSERT_EQ(login().PreviousYearFolder, previousFolder);
        putAccount(100, "Ramesh", 16, 0.0, "D");
        putAccount(101, "Office Rent", 25, 123.0, "D");
        putAccount(102, "Stationery", 200, 0.0, "D");
        putAccount(103, "Suresh", 99, 0.0, "D");
        putAccount(104, "New Party", 16, 50.0, "C");  // new this year
        putAccount(105, "Settled", 16, 75.0, "D");
        putAccount(106, "Sales", 23, 0.0, "D");
        msg->clear();
    }

    QString currentFolder;
    QString previousFolder;
};

TEST_F(CarryForwardTest, ClosingBalancesBecomeOpeningsOnlyAfterSave) {
    frmOpeningBalances w;
    ASSERT_TRUE(w.lblAutoUpdate->isVisibleTo(&w));
    EXPECT_EQ(w.lblAutoUpdate->text(), "Click here to Automatically Update From Previous Year Closing Balances");
    EXPECT_EQ(w.lblLastDBPath->text(), previousFolder);

    QTest::mouseClick(w.lblAutoUpdate, Qt::LeftButton);

    ASSERT_EQ(msg->records().size(), 2u);
    const MsgRecord& question = msg->records()[0];
    EXPECT_EQ(question.title, "Are you sure to pick Last Year Closing Balance....?");
    EXPECT_EQ(question.text, "Are you sure to pick Opening Balances from last year's Closing\rBalances\r"
                             "It may take several minutes to complete\rDO NOT STOP THIS PROCESS ONCE IT STARTS\r"
                             "Don't Click Anywhere on the screen or Close Button\r\rAre you  sure to Continue.....?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    const MsgRecord& done = msg->records()[1];
    EXPECT_TRUE(done.text.startsWith("Opening Balances has been sucessfully picked from Last year's Closing Balances\r"))
        << done.text.toStdString();
    EXPECT_EQ(done.title, "Opening Balnces changed");
    EXPECT_EQ(done.icon, MsgIcon::Information);

    EXPECT_EQ(cellsOf(w.Grid, 100), Cells("0.00", "500.00"));  // the debtor's credit closing balance
    EXPECT_EQ(cellsOf(w.Grid, 101), Cells("0.00", "0.00"));    // an expense account opens at nothing
    EXPECT_EQ(cellsOf(w.Grid, 102), Cells("0.00", "0.00"));    // so does one of a group under expenses
    EXPECT_EQ(cellsOf(w.Grid, 103), Cells("700.00", "0.00"));  // second-book rows count
    EXPECT_EQ(cellsOf(w.Grid, 104), Cells("0.00", "50.00"));   // no previous-year row
    EXPECT_EQ(cellsOf(w.Grid, 105), Cells("0.00", "0.00"));    // settled last year
    EXPECT_EQ(cellsOf(w.Grid, 106), Cells("0.00", "0.00"));    // sales: nothing
    // The previous year's net profit, 9,000 - 800 - 400, is brought forward into Profit & Loss A/c.
    EXPECT_EQ(cellsOf(w.Grid, kResultAccountId), Cells("0.00", "7800.00"));
    EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));
    EXPECT_EQ(w.txtDr->text(), "700.00");
    EXPECT_EQ(w.txtCr->text(), "8350.00");

    // Nothing reached Account yet.
    EXPECT_DOUBLE_EQ(opening(100)["OpBal"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(opening(105)["OpBal"].toDouble(), 75.0);
    // The previous year's file was read on a connection of its own, closed again.
    for (const QString& c : QSqlDatabase::connectionNames())
        EXPECT_NE(Db::fileOf(c), PreviousYearDatabaseFile(previousFolder)) << c.toStdString();

    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    struct Expect {
        qint64 id;
        double opBal;
        const char* dc;
        double opBal1;
    };
    // Stationery opened at nothing already: it is not written again (its side of nothing stays).
    for (const Expect& e : {Expect{100, 500, "C", -500}, Expect{101, 0, "C", 0}, Expect{102, 0, "D", 0},
                            Expect{103, 700, "D", 700}, Expect{104, 50, "C", -50}, Expect{105, 0, "C", 0},
                            Expect{kResultAccountId, 7800, "C", -7800}}) {
        QVariantMap a = opening(e.id);
        EXPECT_DOUBLE_EQ(a["OpBal"].toDouble(), e.opBal) << e.id;
        EXPECT_EQ(a["DC"].toString(), e.dc) << e.id;
        EXPECT_DOUBLE_EQ(a["OpBal1"].toDouble(), e.opBal1) << e.id;
    }
    // The previous year's database is unchanged.
    const QString conn = Db::uniqueName("CheckPrevious");
    {
        QSqlDatabase prev = Db::open(conn, PreviousYearDatabaseFile(previousFolder), true);
        EXPECT_DOUBLE_EQ(scalar(prev, "SELECT OpBal FROM Account WHERE AccountID=100").toDouble(), 1000.0);
    }
    Db::close(conn);
}

TEST_F(CarryForwardTest, AnsweringNoChangesNothing) {
    frmOpeningBalances w;
    const QVector<Cells> before = allCells(w.Grid);
    const QString dr = w.txtDr->text(), cr = w.txtCr->text();
    msg->answer(MsgResult::No);
    w.lblAutoUpdate_Click();
    ASSERT_EQ(msg->records().size(), 1u);  // the question only
    EXPECT_EQ(allCells(w.Grid), before);
    EXPECT_EQ(w.txtDr->text(), dr);
    EXPECT_EQ(w.txtCr->text(), cr);
    EXPECT_EQ(opening(100)["DC"].toString(), "D");
    EXPECT_DOUBLE_EQ(opening(105)["OpBal"].toDouble(), 75.0);
}

// A grid narrowed by its filters shows the update of its rows; Save writes the update of every
// account, those the filters leave out too, and the update says so.
TEST_F(CarryForwardTest, TheAccountsTheFiltersLeaveOutTakeTheUpdateToo) {
    frmOpeningBalances w;
    w.txtSearch->setText("Ram");
    ASSERT_EQ(w.Grid->rowCount(), 1);
    w.lblAutoUpdate_Click();
    EXPECT_EQ(cellsOf(w.Grid, 100), Cells("0.00", "500.00"));
    EXPECT_TRUE(msg->lastText().contains("Opening balances changed of accounts the list does not show (its filters leave "
                                         "them out): 3 (Save keeps them too)."))
        << msg->lastText().toStdString();
    w.cmdSave_Click();
    EXPECT_EQ(opening(100)["DC"].toString(), "C");
    EXPECT_DOUBLE_EQ(opening(103)["OpBal1"].toDouble(), 700.0);  // Suresh, not listed
    EXPECT_DOUBLE_EQ(opening(105)["OpBal"].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(opening(101)["OpBal"].toDouble(), 0.0);
}

TEST_F(CarryForwardTest, MissingPreviousYearFileLeavesTheGridAlone) {
    QDir(previousFolder).removeRecursively();
    frmOpeningBalances w;
    const QVector<Cells> before = allCells(w.Grid);
    w.lblAutoUpdate_Click();
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->lastText(), "The previous financial year's company file is not in " + previousFolder +
                                   ". Nothing was changed.");
    EXPECT_FALSE(msg->lastText().startsWith("Opening Balances has been sucessfully picked"));
    EXPECT_EQ(allCells(w.Grid), before);
    EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));
}

// Last year's accounts of Profit & Loss itself and of a group made directly under it stood in its
// profit and loss account: the update picks nothing for them, as for the expense accounts.
TEST_F(CarryForwardTest, AccountsUnderProfitAndLossItselfArePickedAtNothing) {
    const QString conn = Db::uniqueName("EditPrevious");
    {
        QSqlDatabase prev = Db::open(conn, PreviousYearDatabaseFile(previousFolder));
        exec(prev, "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) "
                   "VALUES (300, 'Partners Remuneration', 9), (301, 'Staff Deposits', 3)");
        for (const auto& [id, group, dc, amount] : {std::tuple{110, 300, "D", 1250.0}, std::tuple{111, 9, "C", 400.0},
                                                    std::tuple{112, 301, "C", 700.0}}) {
            exec(prev, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (?,?,?,0,'D')",
                 {id, QStringLiteral("Account %1").arg(id), group});
            exec(prev, "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, Amount, DC, ON5) "
                       "VALUES (1, 'Journal', '2023-06-01', ?, ?, ?, 0)",
                 {id, amount, dc});
        }
    }
    Db::close(conn);
    putAccount(110, "Account 110", 300, 0.0, "D");
    putAccount(111, "Account 111", 9, 0.0, "D");
    putAccount(112, "Account 112", 301, 0.0, "D");

    frmOpeningBalances w;
    w.lblAutoUpdate_Click();
    EXPECT_TRUE(msg->lastText().startsWith("Opening Balances has been sucessfully picked from Last year's Closing Balances\r"))
        << msg->lastText().toStdString();
    EXPECT_EQ(cellsOf(w.Grid, 110), Cells("0.00", "0.00"));
    EXPECT_EQ(cellsOf(w.Grid, 111), Cells("0.00", "0.00"));
    EXPECT_EQ(cellsOf(w.Grid, 112), Cells("0.00", "700.00"));
}

TEST(CarryForwardCells, ClosingBalanceSides) {
    EXPECT_EQ(CarriedCellTexts(Amount::fromStored(1234.5)), std::make_pair(QString("1234.50"), QString("0.00")));
    EXPECT_EQ(CarriedCellTexts(Amount::fromStored(-0.125)), std::make_pair(QString("0.00"), QString("0.13")));
    EXPECT_EQ(CarriedCellTexts(Amount()), std::make_pair(QString("0.00"), QString("0.00")));
}

// Whether an account of a group opens the next year at nothing, by the group's whole chain.
TEST(CarryForwardGroups, ProfitAndLossByTheWholeChain) {
    const auto node = [](const char* name, qint64 parent, bool primary = false) {
        return GroupTree::Node{QString::fromUtf8(name), parent, primary};
    };
    const GroupTree groups(QHash<qint64, GroupTree::Node>{
        {9, node("Profit & Loss", 0, true)},        {22, node("Purchase Accounts", 9)},
        {23, node("Sales Accounts", 9)},            {24, node("Direct Expenses", 9)},
        {25, node("Indirect Expenses", 9)},         {26, node("Direct Incomes", 9)},
        {27, node("Indirect Incomes", 9)},          {8, node("Suspense Account", 0, true)},
        {51, node("Branch / Divisions", 0, true)},  {2, node("Current Assets", 0, true)},
        {16, node("Sundry Debtors", 2)},            {99, node("CUSTOMERS", 16)},
        {200, node("Office Expenses", 25)},         {201, node("Stationery", 200)},
        {202, node("Local Purchase", 22)},          {203, node("Purchase Grade X", 202)},
        {204, node("Grade X Small", 203)},          {205, node("North Debtors", 99)},
        {206, node("Loop A", 207)},                 {207, node("Loop B", 206)},
        {210, node("Lost Parent", 999)},           {211, node("Partners Remuneration", 9)},
        {15, node("Stock-in-hand", 2)},            {31, node("Closing Stock", 2)}});
    struct Case {
        qint64 group;
        bool profitAndLoss;
    };
    const Case cases[] = {
        {22, true},  {23, true},  {24, true},  {25, true},  {26, true},  {27, true},
        {200, true},   // one level under Indirect Expenses
        {201, true},   // two levels
        {202, true},  {203, true}, {204, true},  // one to three levels under Purchase Accounts
        {9, true},     // Profit & Loss itself: its accounts stand in the profit and loss account
        {211, true},   // a group made directly under it
        {15, false},  {31, false},  // the stock groups: the stock rows of the balance sheet
        {8, false},   {51, false}, {2, false},  {16, false}, {99, false}, {205, false},
        {206, false},  // a loop that meets no profit-and-loss group
        {210, false},  // a missing parent
        {777, false},  // a missing group
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsProfitAndLossGroup(groups, c.group), c.profitAndLoss) << c.group;
    // A chain that passed through an expense group before it looped or lost its way.
    const GroupTree broken(QHash<qint64, GroupTree::Node>{{25, node("Indirect Expenses", 300)},
                                                          {300, node("Loop Back", 25)},
                                                          {301, node("Office Expenses", 25)},
                                                          {24, node("Direct Expenses", 998)},
                                                          {302, node("Wages", 24)}});
    EXPECT_TRUE(IsProfitAndLossGroup(broken, 301));
    EXPECT_TRUE(IsProfitAndLossGroup(broken, 302));
    EXPECT_FALSE(IsProfitAndLossGroup(broken, 300 + 99));
    EXPECT_EQ(NextYearOpening(Amount::fromPaise(-12345), false), Amount::fromPaise(-12345));
    EXPECT_EQ(NextYearOpening(Amount::fromPaise(-12345), true), Amount());
}
