// The trading account, the profit and loss account and the balance sheet as the windows show them:
// their rows, amount forms, totals and the results that make the sides meet.
#include "masters/Balances.h"
#include "statements/FinalFixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

Amount faRs(double rupees) { return Amount::fromStored(rupees); }

class TradingProfitLossTest : public FinalTest {
protected:
    void SetUp() override {
        FinalTest::SetUp();
        options("Manual", "", "Manual");
        group(40, "Export Sales", 23);
        group(41, "Overseas", 40);  // two levels below 23: on the credit side by its chain
        acc(1, "Cash", 11, 100000.0);
        acc(2, "Opening Stock A/c", 15, 1000.0);
        acc(10, "Purchases", 22);
        acc(11, "Freight", 24);
        acc(12, "Sales", 23);
        acc(13, "Commission", 26);
        acc(14, "Export Sales A/c", 40);
        acc(15, "Deep Sales", 41);
        acc(16, "Discount Purchase", 22);
        acc(17, "Idle Purchase", 22);
        acc(20, "Rent", 25);
        acc(21, "Salary", 25);
        acc(22, "Interest Received", 27);
        acc(23, "Odd Income", 25);
    }
};

TEST_F(TradingProfitLossTest, TradingAccountSidesStockGrossAndTotals) {
    entry(1, QDate(2024, 5, 1), 10, 1, 5000);
    entry(2, QDate(2024, 5, 2), 11, 1, 500);
    entry(3, QDate(2024, 5, 3), 1, 12, 8000);
    entry(4, QDate(2024, 5, 4), 1, 13, 300);
    entry(5, QDate(2024, 5, 5), 1, 14, 1234567);
    entry(6, QDate(2024, 5, 6), 1, 15, 999);     // group two levels down: by its chain, a sales account
    entry(7, QDate(2024, 5, 7), 1, 16, 1500);    // a debit-side account in credit
    entry(8, QDate(2025, 4, 2), 10, 1, 777);     // after the period
    const TradingAccount t = LoadTradingAccount(yearStart, yearEnd, StockOptions::ofCompany());
    EXPECT_EQ(shown(t.left), (QStringList{"Opening Stock=1000.00", "Discount Purchase=-1,500.00", "Freight=500.00",
                                          "Purchases=5,000.00", "Gross Profit for the Period=12,38,866.00"}));
    EXPECT_EQ(shown(t.right), (QStringList{"Commission=300.00", "Deep Sales=999.00", "Export Sales A/c=1,234,567.00",
                                           "Sales=8,000.00", "Closing Stock=0.00"}));
    EXPECT_EQ(t.leftTotal, "12,43,866.00");
    EXPECT_EQ(t.rightTotal, "12,43,866.00");
    EXPECT_EQ(t.left.first().key, 0);
    EXPECT_EQ(t.left.at(1).key, 16);
}

TEST_F(TradingProfitLossTest, TradingAccountTakesOnlyThePeriodAndItsOpenings) {
    exec(db(), "UPDATE Account SET OpBal = 200, DC = 'D', OpBal1 = 200 WHERE AccountID = 10");
    entry(1, QDate(2024, 4, 10), 10, 1, 300);  // before From
    entry(2, QDate(2024, 9, 1), 1, 12, 900);
    options("Manual", "", "Nothing");          // no method: no closing stock row
    const TradingAccount t = LoadTradingAccount(QDate(2024, 6, 1), yearEnd, StockOptions::ofCompany());
    EXPECT_EQ(shown(t.left), (QStringList{"Opening Stock=1000.00", "Purchases=200.00"}));
    EXPECT_EQ(shown(t.right), (QStringList{"Sales=900.00", "Gross Loss for the Period=300.00"}));
}

TEST_F(TradingProfitLossTest, ProfitAndLossGrossAccountsAndNet) {
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 2000.0}});
    entry(1, QDate(2024, 5, 1), 1, 12, 10000);
    entry(2, QDate(2024, 5, 2), 10, 1, 6000);
    entry(3, QDate(2025, 3, 31), 20, 1, 1500);
    entry(4, QDate(2024, 6, 1), 21, 1, 800);
    entry(5, QDate(2024, 6, 2), 1, 22, 300);
    entry(6, QDate(2024, 6, 3), 1, 23, 100);   // an expense account in credit: on the credit side
    const ProfitLossAccount p = LoadProfitLoss(yearStart, yearEnd, StockOptions::ofCompany());
    EXPECT_EQ(shown(p.left), (QStringList{"Rent=1,500.00", "Salary=800.00", "Net Profit for the Period=3,100.00"}));
    EXPECT_EQ(shown(p.right), (QStringList{"Gross Profit for the Period=5,000.00", "Interest Received=300.00",
                                           "Odd Income=100.00"}));
    EXPECT_EQ(p.leftTotal, "5,400.00");
    EXPECT_EQ(p.rightTotal, "5,400.00");
    EXPECT_EQ(p.net, faRs(-3100));
    // The gross result takes trading lines of every date; the accounts only the period's.
    const ProfitLossAccount part = LoadProfitLoss(yearStart, QDate(2025, 3, 30), StockOptions::ofCompany());
    EXPECT_EQ(part.right.first().amount, "5,000.00");
    EXPECT_EQ(part.net, faRs(-3100 - 1500));
}

// An account filed straight under Profit & Loss counts in the net result and stands on the list,
// so that the two sides meet.
TEST_F(TradingProfitLossTest, ProfitAndLossListsEveryAccountItsNetCounts) {
    acc(24, "General Charges", 9);
    entry(1, QDate(2024, 6, 1), 20, 1, 500);
    entry(2, QDate(2024, 6, 2), 24, 1, 100);
    // Gross: the opening stock 1000 with no closing stock; net 1000 + 500 + 100.
    const ProfitLossAccount p = LoadProfitLoss(yearStart, yearEnd, StockOptions::ofCompany());
    EXPECT_EQ(shown(p.left),
              (QStringList{"Gross Loss for the Period=1,000.00", "General Charges=100.00", "Rent=500.00"}));
    EXPECT_EQ(shown(p.right), (QStringList{"Net Loss for the Period=1,600.00"}));
    EXPECT_EQ(p.leftTotal, "1,600.00");
    EXPECT_EQ(p.rightTotal, "1,600.00");
    EXPECT_EQ(p.net, faRs(1600));
}

TEST_F(TradingProfitLossTest, EmptyCompanyShowsZeroGrossAndNetLoss) {
    exec(db(), "DELETE FROM Account WHERE AccountID = 2");
    const ProfitLossAccount p = LoadProfitLoss(yearStart, yearEnd, StockOptions::ofCompany());
    EXPECT_TRUE(p.left.isEmpty());
    EXPECT_EQ(shown(p.right), (QStringList{"Gross Profit for the Period=0.00", "Net Loss for the Period=0.00"}));
    EXPECT_EQ(p.leftTotal, "0");
    EXPECT_EQ(p.rightTotal, "0.00");
}

TEST_F(TradingProfitLossTest, DefaultComputationPostsNoGrossRowButCountsIt) {
    options("Manual", "", "Automatic");
    insertRow(db(), "Inventory", {{"TransactionType", "Purchase"}, {"TaxableAmt", 10.5}});
    insertRow(db(), "Inventory", {{"TransactionType", "Sale"}, {"TaxableAmt", 11.5}});
    entry(1, QDate(2024, 6, 1), 20, 1, 100);
    const ProfitLossAccount p = LoadProfitLoss(yearStart, yearEnd, StockOptions::ofCompany());
    // Gross result 10 - 12 = -2: the net loss is 100 - 2.
    EXPECT_EQ(shown(p.left), (QStringList{"Rent=100.00"}));
    EXPECT_EQ(shown(p.right), (QStringList{"Net Loss for the Period=98.00"}));
}

// ---- the balance sheet from its accounts ----

SheetAccount sa(qint64 id, const char* name, qint64 group, qint64 under, double stored) {
    return {id, QString::fromLatin1(name), group, under, QString(), Amount::fromStored(stored),
            stored > 0 ? 1 : (stored < 0 ? -1 : 0)};
}

SheetInputs sheetGroups() {
    SheetInputs in;
    const struct {
        qint64 id;
        const char* name;
        qint64 under;
    } groups[] = {{1, "Capital Account", 0},   {3, "Current Liabilities", 0}, {4, "Fixed Assets", 0},
                  {5, "Investments", 0},       {6, "Current Assets", 0},      {9, "Profit & Loss", 0},
                  {11, "Cash-in-hand", 6},     {12, "Bank Accounts", 6},      {15, "Stock-in-hand", 6},
                  {16, "Sundry Debtors", 6},   {17, "Sundry Creditors", 3},   {25, "Indirect Expenses", 9}};
    for (const auto& g : groups)
        in.groups.insert(g.id, {QString::fromLatin1(g.name), QStringLiteral("Detailed"), g.under});
    return in;
}

TEST(BalanceSheetSections, FinalLayoutSharesTheNetResultOverTheCapitalAccounts) {
    SheetInputs in = sheetGroups();
    in.accounts = {sa(1, "Partner A", 1, 1, -60000), sa(2, "Partner B", 1, 1, -40000), sa(3, "Bank", 12, 6, 101000)};
    in.netResult = faRs(-1000);
    in.final = true;
    const BalanceSheet s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.liabilities).mid(0, 3),
              (QStringList{"Capital Account=101000.00", "     Partner A/60500.00", "     Partner B/40500.00"}));
    EXPECT_FALSE(names(s.liabilities).contains(FinalNetProfit));
    EXPECT_EQ(s.liabilitiesTotal, s.assetsTotal);
    EXPECT_EQ(s.netProfitText, "-1000");
    // Unticked: the capital as it stands and the profit as a row of its own; the same difference.
    in.final = false;
    const BalanceSheet u = BuildBalanceSheet(in);
    EXPECT_EQ(shown(u.liabilities),
              (QStringList{"Capital Account=100000.00", "     Partner A/60000.00", "     Partner B/40000.00",
                           "Advance From Customers=0.00", "Net Profit for the Period=1000.00"}));
    EXPECT_EQ(u.liabilitiesTotal, u.assetsTotal);
}

// The results brought forward from the years before stand in Capital Account beside the partners:
// in the final layout the year's result is shared by the partners alone.
TEST(BalanceSheetSections, FinalLayoutGivesTheResultsBroughtForwardNoShare) {
    SheetInputs in = sheetGroups();
    SheetAccount broughtForward = sa(2, "Profit & Loss A/c", 1, 1, -500);
    broughtForward.resultAccount = true;
    in.accounts = {sa(1, "Partner A", 1, 1, -60000), broughtForward, sa(3, "Bank", 12, 6, 61500)};
    in.netResult = faRs(-1000);
    in.final = true;
    const BalanceSheet s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.liabilities).mid(0, 3),
              (QStringList{"Capital Account=61500.00", "     Partner A/61000.00", "     Profit & Loss A/c/500.00"}));
    EXPECT_EQ(s.liabilitiesTotal, s.assetsTotal);
}

TEST(BalanceSheetSections, ShareLeavesItsPaiseOnTheLastAccountAndNeedsAnAccount) {
    SheetInputs in = sheetGroups();
    in.accounts = {sa(1, "A", 1, 1, -100), sa(2, "B", 1, 1, -100), sa(3, "C", 1, 1, -100), sa(4, "Zero", 1, 1, 0)};
    in.netResult = faRs(-100);
    in.final = true;
    EXPECT_EQ(shown(BuildBalanceSheet(in).liabilities).mid(0, 5),
              (QStringList{"Capital Account=400.00", "     A/133.33", "     B/133.33", "     C/133.34", "     Zero/0.00"}));
    // No capital account with a balance: the whole result stands on the heading.
    in.accounts = {sa(4, "Zero", 1, 1, 0)};
    EXPECT_EQ(shown(BuildBalanceSheet(in).liabilities).mid(0, 2), (QStringList{"Capital Account=100.00", "     Zero/0.00"}));
}

TEST(BalanceSheetSections, PartiesSplitBySignAndAnnexure) {
    SheetInputs in = sheetGroups();
    in.accounts = {sa(1, "Debtor Dr", 16, 16, 700), sa(2, "Debtor Cr", 16, 16, -200), sa(3, "Creditor Dr", 17, 17, 50),
                   sa(4, "Tiny", 16, 16, 0.004)};
    BalanceSheet s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.assets), (QStringList{"Fixed Assets=0.00", "Sundry Debtors=700.00", "     Debtor Dr/700.00",
                                            "Advance to Suplliers=50.00", "     Creditor Dr/50.00"}));
    // No creditor in credit: no creditors' heading.
    EXPECT_EQ(shown(s.liabilities),
              (QStringList{"Capital Account=0.00", "Advance From Customers=200.00", "     Debtor Cr/200.00"}));
    // Annexure on the debtors: one line in place of the accounts, on both debtor sections.
    in.groups[16].layout = QStringLiteral("Annexure");
    s = BuildBalanceSheet(in);
    EXPECT_EQ(names(s.assets).mid(1, 2), (QStringList{"Sundry Debtors", FinalAnnexure}));
    EXPECT_EQ(names(s.liabilities).mid(1, 2), (QStringList{"Advance From Customers", FinalAnnexure}));
    // No supplier in debit: no "Advance to Suplliers" heading.
    in.accounts.removeAt(2);
    EXPECT_FALSE(names(BuildBalanceSheet(in).assets).contains(FinalAdvanceToSuppliers));
}

TEST(BalanceSheetSections, EveryAccountStandsInOneSection) {
    SheetInputs in = sheetGroups();
    in.groups.insert(40, {"Plant", "Detailed", 4});
    // In the order of their names, as the sheet reads them.
    in.accounts = {sa(5, "Bonds", 5, 5, 0),
                   sa(8, "Cash", 11, 6, 0),            // a group whose accounts net to 0: heading 0.00
                   sa(3, "Dust", 4, 4, 0.001),         // listed at 0.00
                   sa(1, "Machine", 40, 4, 1000),      // a subgroup of fixed assets: counted once
                   sa(2, "Old Van", 4, 4, -300),       // a credit fixed asset lowers the heading
                   sa(7, "Rent", 25, 9, 80),           // profit and loss: only through the net result
                   sa(4, "Shares", 5, 5, -250),        // an other group in credit: liabilities
                   sa(6, "Stock", 15, 0, 900)};        // stock: only through the closing stock
    in.closingStock = faRs(-40);
    in.openingDebit = faRs(1500);
    in.openingCredit = faRs(1000);
    const BalanceSheet s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.assets), (QStringList{"Fixed Assets=700.00", "     Dust/0.00", "     Machine/1000.00",
                                            "     Old Van/-300.00", "Current Assets=0.00", "Sundry Debtors=0.00"}));
    EXPECT_EQ(shown(s.liabilities),
              (QStringList{"Capital Account=0.00", "Investments=250.00", "     Shares/250.00", "Advance From Customers=0.00",
                           "Closing Stock=40.00", "Diiffercence In Op. Bal=500.00"}));
    EXPECT_EQ(s.liabilitiesTotal, "790.00");
    EXPECT_EQ(s.assetsTotal, "700.00");
}

// An account whose group reaches no primary group stands under "Not classified" on the side of
// its balance, so that a book whose balances meet gives a sheet whose sides meet.
TEST(BalanceSheetSections, AccountsOutsideEveryPrimaryGroupStandOnTheSideOfTheirBalance) {
    SheetInputs in = sheetGroups();
    in.groups.insert(60, {"Imported", "ANNEXURE", 0, false});  // made under no group, and no primary group
    in.groups.insert(61, {"Loop A", "Detailed", 62});          // parents that come back
    in.groups.insert(62, {"Loop B", "Detailed", 61});
    in.groups.insert(63, {"Orphan", "Detailed", 70});          // its parent is gone
    // In the order of their names, as the sheet reads them.
    in.accounts = {sa(2, "Cash", 11, 6, 500),
                   sa(7, "Gone", 77, 6, -60),            // its own group is missing
                   sa(4, "Imported Cr", 60, 60, -40),    // its group ends at a group marked "N"
                   sa(3, "Imported Dr", 60, 0, 300),     // no primary group stored
                   sa(5, "Looping", 61, 62, 200),
                   sa(6, "Orphaned", 63, 63, 90),
                   sa(1, "Owner", 1, 1, -1000),
                   sa(8, "Stray Capital", 1, 3, 10),     // a stored parent of another group: its group's chain decides
                   sa(9, "Zero", 60, 0, 0)};             // nothing to show
    const BalanceSheet s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.liabilities),
              (QStringList{"Capital Account=990.00", "     Owner/1000.00", "     Stray Capital/-10.00",
                           "Advance From Customers=0.00", "Not classified=100.00", "     Gone/60.00",
                           "     Imported Cr/40.00"}));
    EXPECT_EQ(shown(s.assets),
              (QStringList{"Fixed Assets=0.00", "Current Assets=500.00", "     Cash/500.00", "Sundry Debtors=0.00",
                           "Not classified=590.00", "     Imported Dr/300.00", "     Looping/200.00",
                           "     Orphaned/90.00"}));
    EXPECT_EQ(s.liabilitiesTotal, "1090.00");
    EXPECT_EQ(s.assetsTotal, "1090.00");
    // The heading opens no group: it stands for no group.
    const FinalRow& heading = s.assets.at(4);
    EXPECT_TRUE(heading.heading);
    EXPECT_EQ(heading.key, 0);
    EXPECT_TRUE(heading.kind.isEmpty());
}

TEST(BalanceSheetSections, NetResultRowsAndEmptySides) {
    SheetInputs in;
    EXPECT_EQ(BuildBalanceSheet(in).liabilitiesTotal, "0");
    EXPECT_EQ(BuildBalanceSheet(in).assetsTotal, "0");
    EXPECT_EQ(BuildBalanceSheet(in).netProfitText, "0");
    in.netResult = faRs(1000);
    BalanceSheet s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.assets), (QStringList{"Net Loss for the Period=1000.00"}));
    EXPECT_EQ(s.netProfitText, "1000");
    in.netResult = faRs(-2500.5);
    s = BuildBalanceSheet(in);
    EXPECT_EQ(shown(s.liabilities), (QStringList{"Net Profit for the Period=2500.50"}));
    EXPECT_EQ(s.netProfitText, "-2500.5");
    in.netResult = faRs(-1234567.5);
    EXPECT_EQ(BuildBalanceSheet(in).liabilitiesTotal, "1234567.50");
}

// ---- the balance sheet of a company ----

class BalanceSheetTest : public FinalTest {};

TEST_F(BalanceSheetTest, BalancedBookMeetsOnBothSides) {
    options("Manual", "", "Manual");
    acc(1, "Owner", 1, 50000, "C");
    acc(2, "Cash", 11, 45000, "D");
    acc(3, "Stock A/c", 15, 5000, "D");
    acc(4, "Ravi", 16);
    acc(5, "Supplier", 17);
    acc(6, "Furniture", 4);
    acc(7, "Sales", 23);
    acc(8, "Purchases", 22);
    acc(9, "Rent", 25);
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 3000.0}});
    entry(1, QDate(2024, 5, 1), 8, 5, 8000);
    entry(2, QDate(2024, 6, 1), 4, 7, 12000);
    entry(3, QDate(2024, 7, 1), 6, 2, 7000);
    entry(4, QDate(2024, 8, 1), 9, 2, 1000);
    entry(5, QDate(2024, 9, 1), 2, 4, 4000);
    const std::optional<BalanceSheet> s = LoadBalanceSheet(yearStart, yearEnd, false, StockOptions::ofCompany());
    ASSERT_TRUE(s.has_value());
    // Gross: 8000 - 12000 + 5000 - 3000 = -2000; net: 1000 - 2000 = -1000.
    EXPECT_EQ(s->netProfitText, "-1000");
    EXPECT_EQ(shown(s->liabilities),
              (QStringList{"Capital Account=50000.00", "     Owner/50000.00", "Sundry Creditors=8000.00",
                           "     Supplier/8000.00", "Advance From Customers=0.00", "Net Profit for the Period=1000.00"}));
    EXPECT_EQ(shown(s->assets), (QStringList{"Fixed Assets=7000.00", "     Furniture/7000.00", "Current Assets=41000.00",
                                             "     Cash/41000.00", "Sundry Debtors=8000.00", "     Ravi/8000.00",
                                             "Closing Stock=3000.00"}));
    EXPECT_EQ(s->liabilitiesTotal, "59000.00");
    EXPECT_EQ(s->assetsTotal, "59000.00");
    // An earlier To date lists that day's figures and leaves the cached balances as they were.
    const QVariant cached = scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = 2");
    const auto june = LoadBalanceSheet(yearStart, QDate(2024, 6, 30), false, StockOptions::ofCompany());
    ASSERT_TRUE(june.has_value());
    EXPECT_TRUE(shown(june->assets).contains("     Cash/45000.00")) << shown(june->assets).join("|").toStdString();
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = 2"), cached);
    // Twice the same build: the same sheet.
    const auto again = LoadBalanceSheet(yearStart, yearEnd, false, StockOptions::ofCompany());
    EXPECT_EQ(shown(again->assets), shown(s->assets));
}

// The stock accounts stand in no section of the sheet, their stock rows stand for them: also when
// the rows of their groups (Stock-in-hand, Closing Stock) are gone from the group list. They are
// no accounts outside every primary group.
TEST_F(BalanceSheetTest, StockAccountsOfGroupsGoneStandInNoSection) {
    options("Manual", "", "Manual");
    acc(1, "Owner", 1, 7000, "C");
    acc(2, "Cash", 11, 1000, "D");
    acc(3, "Stock A/c", 15, 5000, "D");
    acc(4, "Stock Reserve", 31, 1000, "D");
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 3000.0}});
    exec(db(), "DELETE FROM AccountsGroup WHERE AccountsGroupID IN (15, 31)");

    const std::optional<BalanceSheet> s = LoadBalanceSheet(yearStart, yearEnd, false, StockOptions::ofCompany());
    ASSERT_TRUE(s.has_value());
    // Opening stock 5000 + 1000, closing stock 3000: a loss of 3000.
    EXPECT_EQ(s->netProfitText, "3000");
    EXPECT_EQ(shown(s->liabilities),
              (QStringList{"Capital Account=7000.00", "     Owner/7000.00", "Advance From Customers=0.00"}));
    EXPECT_EQ(shown(s->assets), (QStringList{"Fixed Assets=0.00", "Current Assets=1000.00", "     Cash/1000.00",
                                             "Sundry Debtors=0.00", "Closing Stock=3000.00",
                                             "Net Loss for the Period=3000.00"}));
    EXPECT_EQ(s->liabilitiesTotal, "7000.00");
    EXPECT_EQ(s->assetsTotal, "7000.00");
}

// A company holding accounts outside every primary group (a group made by an import under no
// group, groups whose parents come back, a group that is gone): the sheet lists each of them, and
// its two sides equal each other and the trial balance's totals.
TEST_F(BalanceSheetTest, AccountsOutsideEveryPrimaryGroupTallyWithTheTrialBalance) {
    options("Manual", "", "Manual");
    group(60, "Imported Group");
    exec(db(), "UPDATE AccountsGroup SET PrimaryGroup = 'N', UnderGroup = 'N.A.' WHERE AccountsGroupID = 60");
    group(61, "Loop A", 62);
    group(62, "Loop B", 61);
    acc(1, "Owner", 1, 1000, "C");
    acc(2, "Cash", 11, 950, "D");
    acc(3, "Imported", 60, 100, "D");
    exec(db(), "UPDATE Account SET UnderGroupID = 0, UnderGroupName = 'N.A.' WHERE AccountID = 3");
    acc(4, "Looping", 61, 50, "C");
    acc(5, "Stray", 555);  // its group is not in the books
    entry(1, QDate(2024, 5, 1), 3, 2, 200);
    entry(2, QDate(2024, 6, 1), 2, 5, 25);

    const std::optional<BalanceSheet> s = LoadBalanceSheet(yearStart, yearEnd, false, StockOptions::ofCompany());
    ASSERT_TRUE(s.has_value());
    // Cash 950 - 200 + 25 = 775; Imported 100 + 200 = 300; Looping 50 and Stray 25 in credit.
    EXPECT_EQ(shown(s->liabilities),
              (QStringList{"Capital Account=1000.00", "     Owner/1000.00", "Advance From Customers=0.00",
                           "Not classified=75.00", "     Looping/50.00", "     Stray/25.00"}));
    EXPECT_EQ(shown(s->assets), (QStringList{"Fixed Assets=0.00", "Current Assets=775.00", "     Cash/775.00",
                                             "Sundry Debtors=0.00", "Not classified=300.00", "     Imported/300.00"}));
    EXPECT_EQ(s->liabilitiesTotal, "1075.00");
    EXPECT_EQ(s->assetsTotal, "1075.00");

    const TrialView trial = LoadClosingTrialAlphabetic(yearEnd, {}, true);
    EXPECT_TRUE(trial.difference.isEmpty());
    EXPECT_EQ(trial.totals.debit.format00(), s->assetsTotal);
    EXPECT_EQ(trial.totals.credit.format00(), s->liabilitiesTotal);
    // The trial balance by groups lists every account too: the one of no stored group last.
    const TrialView grouped = LoadClosingTrialGroup(yearStart, yearEnd);
    EXPECT_TRUE(grouped.difference.isEmpty()) << grouped.difference.toStdString();
    EXPECT_EQ(grouped.totals.debit.format00(), s->assetsTotal);
    EXPECT_EQ(grouped.totals.credit.format00(), s->liabilitiesTotal);
    EXPECT_EQ(heads(grouped).mid(heads(grouped).size() - 3),
              (QStringList{"Not classified", "Stray", TrialGroupTotalCaption()}));
    EXPECT_EQ(cr(grouped.rows.last()), "25.00");
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

}  // namespace
