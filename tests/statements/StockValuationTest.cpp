// The stock valuation of the final accounts: which method each statement runs for the options,
// the four valuations over typed records, and the opening stock, manual stock and the two default
// computations over a company's stock tables.
#include "statements/StockValuation.h"
#include "statements/TrialFixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Pins the closing stock figures on three levels: option texts are turned into a method for a
// statement, the valuation functions run on records typed into the tests, and whole runs read a
// company's stock tables. The first two levels need no database; the table tests share a fixture
// that empties the stock tables and seeds groups, accounts and items, so their expected sums start
// from its openings of 500 and 750.50. Most tests loop over a table of cases and name the failing
// one through SCOPED_TRACE. Expected rupees pass through one helper, so they compare as exact
// Amounts rather than doubles.
Amount svRs(double rupees) { return Amount::fromStored(rupees); }

// The closing text is matched first and the valuation text matters only under "Automatic":
// "Manual" with "Average Purchase Price" still gives Manual on the three statements.
TEST(StockMethodChoice, EachStatementRunsTheMethodOfItsTable) {
    struct Case {
        const char* closing;
        const char* valuation;
        StockMethod trading, profitLoss, sheet;
    };
    using M = StockMethod;
    // Under "Automatic" a valuation text that is not recognised, be it empty or in other letter
    // case, falls back to the default of the trading or the profit and loss account. The balance
    // sheet has no such default and gets None, as it does for "Opening + Average + SelfVal".
    const Case cases[] = {
        {"Automatic", "Opening + Average + SelfVal", M::OpeningAverageSelf, M::OpeningAverageSelf, M::None},
        {"Automatic", "Average Purchase Price", M::AveragePurchase, M::AveragePurchase, M::AveragePurchase},
        {"Automatic", "Opening + Net + Purchase Price", M::OpeningNetPurchase, M::OpeningNetPurchase, M::OpeningNetPurchase},
        {"Automatic", "", M::TradingDefault, M::ProfitLossDefault, M::None},
        {"Automatic", "average purchase price", M::TradingDefault, M::ProfitLossDefault, M::None},
        {"Manual", "Average Purchase Price", M::Manual, M::Manual, M::Manual},
        {"GP Ratio Wise", "", M::GpRatio, M::GpRatio, M::GpRatio},
        {"manual", "", M::None, M::None, M::None},  // letter case counts
        {"", "", M::None, M::None, M::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.closing) + " / " + c.valuation);
        // StockOptions takes the opening source, then the valuation, then the closing, so the two
        // texts go in the reverse of their order in Case.
        const StockOptions o{QString(), QString::fromLatin1(c.valuation), QString::fromLatin1(c.closing)};
        EXPECT_EQ(chooseStockMethod(o, StockHost::Trading), c.trading);
        EXPECT_EQ(chooseStockMethod(o, StockHost::ProfitLoss), c.profitLoss);
        EXPECT_EQ(chooseStockMethod(o, StockHost::BalanceSheet), c.sheet);
    }
}

// The quantity is opening times factor plus net movement. The rate is purchases less returns over
// the quantity bought, or the opening value over the converted opening quantity when nothing was
// bought.
TEST(StockAveragePurchase, BatchValuesFollowTheRateAndQuantityRules) {
    struct Case {
        const char* what;
        StockAverageBatch batch;
        double expected;
    };
    // The numbers after the name are opening quantity, opening value, factor, net movement,
    // quantity bought, purchase value and returned value. Batch A is 10 - 4 = 6 at 1000 / 10 =
    // 100, so 600; batch B is 26 at (2200 - 200) / 20 = 100; batch C is 5 x 12 = 60 at 600 / 60 =
    // 10; batch E is 2 at 333.33, not 2000 / 3 = 666.67.
    const Case cases[] = {
        {"opening rate when nothing was bought", {1, "A", 10, 1000, 1, -4, 0, 0, 0}, 600.00},
        {"purchase rate net of returns", {2, "B", 10, 1000, 1, 16, 20, 2200, 200}, 2600.00},
        {"opening quantity and rate through the factor", {3, "C", 5, 600, 12, 0, 0, 0, 0}, 600.00},
        {"no factor: opening quantity drops out, rate from purchases", {4, "D", 5, 0, 0, 3, 3, 1000, 0}, 999.99},
        {"rate taken to two decimals before the product", {5, "E", 0, 0, 1, 2, 3, 1000, 0}, 666.66},
        {"negative closing quantity lowers the total", {6, "F", 1, 100, 1, -3, 0, 0, 0}, -200.00},
        {"neither bought nor opening: nothing", {7, "G", 0, 0, 0, 5, 0, 0, 0}, 0.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(valueAveragePurchase({c.batch}), svRs(c.expected));
    }
}

// Batch 9 has an opening of 5 worth 500 but a factor of 0 and no purchases, so neither source
// gives a rate. It must not stop the run: it adds nothing and is reported through the optional
// list, while batch 10 gives 10 at 100.
TEST(StockAveragePurchase, BatchWithoutFactorOrPurchaseIsLeftOutAndNamed) {
    QStringList skipped;
    const Amount total = valueAveragePurchase({{9, "Soap", 5, 500, 0, 0, 0, 0, 0}, {10, "Oil", 10, 1000, 1, 0, 0, 0, 0}},
                                              &skipped);
    EXPECT_EQ(total, svRs(1000));  // the other batch is still valued
    ASSERT_EQ(skipped.size(), 1);
    // Only the batch number and name are checked, so the rest of the message can be reworded
    // without breaking the test.
    EXPECT_TRUE(skipped.first().contains("Batch 9 (Soap)"));
}

// Here the rate comes from purchases alone, with no fallback to an opening rate, and is cut to two
// decimals before it is multiplied by opening plus net movement.
TEST(StockOpeningNetPurchase, RateOfEveryPurchaseLine) {
    struct Case {
        const char* what;
        StockNetBatch batch;
        double expected;
    };
    // The numbers after the batch number are opening, net movement, purchase value and quantity
    // bought. The last case is 10 - 14 = -4 at 200 / 20 = 10, so -40: a negative quantity is
    // carried into the value, not held at zero.
    const Case cases[] = {
        {"rate 33.3333 taken as 33.33", {1, 3, 0, 100, 3}, 99.99},
        {"opening without purchases is worth nothing", {2, 50, 0, 0, 0}, 0},
        {"purchase value without a quantity is worth nothing", {3, 50, 0, 500, 0}, 0},
        {"net movement below the opening lowers the quantity", {4, 10, -14, 200, 20}, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(valueOpeningNetPurchase({c.batch}), svRs(c.expected));
    }
}

// Both the quantity and the rate are rounded to whole numbers before they are multiplied, with a
// half going to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
TEST(StockOpeningAverageSelf, WholeNumbersHalvesToEven) {
    struct Case {
        const char* what;
        StockSelfItem item;
        double expected;
    };
    // The flag tells a missing opening quantity from a stored 0, and the two differ: with value 40
    // and a movement of 3, the missing one gives a rate of 40 for one unit and 3 x 40 = 120, the
    // stored 0 gives nothing. In the fourth case the opening rate 100 / 4 = 25 is used, not 1000 /
    // 2 = 500.
    const Case cases[] = {
        {"quantity 2.5 counts 2", {1, 2.5, false, 0, 0, 1, 10}, 20},
        {"quantity 3.5 counts 4", {2, 3.5, false, 0, 0, 1, 10}, 40},
        {"purchase rate 10.5 counts 10", {3, 2, false, 0, 0, 2, 21}, 20},
        {"own opening rate wins over purchases", {4, 4, false, 100, 0, 2, 1000}, 100},
        {"missing opening quantity: rate per one unit", {5, 0, true, 40, 3, 0, 0}, 120},
        {"opening value with quantity 0 adds nothing", {6, 0, false, 40, 3, 0, 0}, 0},
        {"no opening value and nothing bought", {7, 5, false, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(valueOpeningAverageSelf({c.item}), svRs(c.expected));
    }
    // Beyond 32 bits the total is still exact.
    EXPECT_EQ(valueOpeningAverageSelf({{8, 3000000, false, 0, 0, 1, 3000}, {9, 3000000, false, 0, 0, 1, 3000}}),
              svRs(18000000000.0));
}

// Closing is purchases less the cost of sales, where the cost is sales reduced by the ratio in
// percent: 2000 - 1600 x 0.80 = 720.
TEST(StockGpRatio, TitlesCloseAtPurchasesLessCostOfSales) {
    struct Case {
        const char* what;
        StockGpTitle title;
        double expected;
    };
    // Sales balances are typed negative because credits are stored so. Purchase balances count by
    // size, and several accounts under one title are added up, as 300 + 200 = 500 shows.
    const Case cases[] = {
        {"purchases 2000, sales 1600, ratio 20", {"1", "T", 20, {svRs(2000)}, {svRs(-1600)}}, 720},
        {"the note's example: 1000, 1200, 25", {"1", "T", 25, {svRs(1000)}, {svRs(-1200)}}, 100},
        {"sales only close at minus the sales", {"2", "S", 0, {}, {svRs(-900)}}, -900},
        {"a credit purchase balance counts like a debit", {"3", "P", 0, {svRs(-500)}, {}}, 500},
        {"purchases only", {"4", "Q", 10, {svRs(300), svRs(200)}, {}}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(valueGpRatio({c.title}), svRs(c.expected));
    }
}

// Keeps one small company whose openings the tests below use in their sums: 300 + 200 = 500 from
// the stock accounts and 700 + 50.50 = 750.50 from the items.
class StockTablesTest : public TrialTest {
protected:
    void SetUp() override {
        TrialTest::SetUp();
        // The stock tables are emptied first, since rows left by the base fixture would add to the
        // sums.
        for (const char* t : {"Items", "Batch", "Inventory", "ClosingStock", "TradingSettings"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Groups 15 and 31 hold the stock accounts. Group 99 sits below 15 to show that the manual
        // opening takes accounts directly in those groups, not those of subgroups.
        group(6, "Current Assets");
        group(9, "Profit & Loss");  // the trading groups reach it
        group(15, "Stock-in-hand", 6);
        group(31, "Closing Stock", 6);
        group(99, "Godown", 15);
        group(22, "Purchase Accounts", 9);
        group(23, "Sales Accounts", 9);
        account(1, "Stock A", 15, 300.0);
        account(2, "Stock B", 31, 200.0);
        account(3, "Godown Stock", 99, 5000.0);  // under 15: not counted
        account(4, "Purchases", 22, 0.0);
        account(5, "Sales", 23, 0.0);
        insertRow(db(), "Items", {{"ItemID", 1}, {"OpStockValue", 700.0}});
        insertRow(db(), "Items", {{"ItemID", 2}, {"OpStockValue", 50.5}});
    }
    // The row names no item or batch, so it serves the totals by kind of transaction and not the
    // valuations by batch.
    void inventory(const char* kind, double taxable, const QDate& date = QDate(2024, 6, 1)) {
        insertRow(db(), "Inventory",
                  {{"TransactionType", kind}, {"TaxableAmt", taxable}, {"EntryDate", isoDate(date)}});
    }
    const QDate from{2024, 4, 1}, to{2025, 3, 31};
};

// The source text is matched with its letter case; an unknown or empty one gives a zero amount,
// not an error.
TEST_F(StockTablesTest, OpeningStockBySource) {
    EXPECT_EQ(openingStock("Items Opening Value"), svRs(750.5));
    EXPECT_EQ(openingStock("Manual"), svRs(500));
    EXPECT_EQ(openingStock(""), Amount());
    EXPECT_EQ(openingStock("manual"), Amount());
}

// The two returns, 99 and 88, are there to be ignored; netting them off would shift both results.
TEST_F(StockTablesTest, DefaultsCountPurchasesAndSalesOnly) {
    inventory("Purchase", 1000.5);
    inventory("Sale", 400.0, QDate(2023, 1, 1));  // every date counts
    inventory("Purchase Return", 99.0);
    inventory("Sale Return", 88.0);
    // Trading: the opening by its source (the items unless "Manual") + purchases - sales.
    EXPECT_EQ(tradingDefaultClosingStock("Manual"), svRs(500 + 1000.5 - 400));
    EXPECT_EQ(tradingDefaultClosingStock(""), svRs(750.5 + 1000.5 - 400));
    // Profit and loss: whole rupees, halves to even: 1000.5 -> 1000.
    EXPECT_EQ(profitLossDefaultGross(), svRs(1000 - 400));
    // Purchases and sales are rounded separately before the subtraction: 1000 - 412 = 588, while
    // rounding the difference 1000.5 - 411.5 would give 589.
    inventory("Sale", 11.5);  // sales 411.5 -> 412
    EXPECT_EQ(profitLossDefaultGross(), svRs(1000 - 412));
}

// The second ClosingStock row has no value and must count as nothing, leaving the manual closing
// at 400.25.
TEST_F(StockTablesTest, RunsPerStatement) {
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 400.25}});
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", QVariant()}});
    line(1, QDate(2024, 5, 1), 4, 3000.0);
    line(1, QDate(2024, 5, 1), 5, -5000.0);
    const StockOptions manual{"Manual", "", "Manual"};
    const StockRun trading = runStockValuation(StockHost::Trading, manual, from, to);
    EXPECT_TRUE(trading.valued);
    EXPECT_EQ(trading.opening, svRs(500));
    EXPECT_EQ(trading.closing, svRs(400.25));
    EXPECT_FALSE(trading.hasGross);
    // The profit and loss and the balance sheet: trading groups + opening - closing.
    for (StockHost host : {StockHost::ProfitLoss, StockHost::BalanceSheet}) {
        const StockRun r = runStockValuation(host, manual, from, to);
        EXPECT_TRUE(r.hasGross);
        EXPECT_EQ(r.gross, svRs(3000 - 5000 + 500 - 400.25));
        // Both statements get the gross figure, 3000 - 5000 + 500 - 400.25 = -1900.25, but the
        // flag for a row of its own is set for the profit and loss account alone.
        EXPECT_EQ(r.grossRow, host == StockHost::ProfitLoss);
    }
    // No method: no stock and, in the profit and loss account, no gross result.
    const StockOptions none{"Manual", "", "manual"};
    EXPECT_FALSE(runStockValuation(StockHost::ProfitLoss, none, from, to).hasGross);
    const StockRun sheet = runStockValuation(StockHost::BalanceSheet, none, from, to);
    EXPECT_EQ(sheet.closing, Amount());
    // The balance sheet still works out its gross without a method, with the closing stock taken
    // as zero: -1500.
    EXPECT_EQ(sheet.gross, svRs(3000 - 5000 + 500));
}

// The same rows give different figures by method: one stops at the period and nets returns off the
// purchase value, the other reads all dates and leaves the returned 200 out of its rate.
TEST_F(StockTablesTest, BatchMethodsReadThePeriodAndEveryLine) {
    insertRow(db(), "Batch", {{"BatchID", 1}, {"ItemName", "Soap"}, {"OpStock", 10}, {"OpStockQty", 10},
                              {"OpStockValue", 1000.0}, {"ConversionFactor", 1}});
    // For the batch methods MarketFeesRate holds the quantity bought, RDFRate the signed movement
    // and TaxableAmt the value. The return therefore moves -4 with a bought quantity of 0.
    const auto stockLine = [this](const QDate& d, const char* kind, double qty, double value, double moved) {
        insertRow(db(), "Inventory", {{"BatchID", 1}, {"EntryDate", isoDate(d)}, {"TransactionType", kind},
                                      {"MarketFeesRate", qty}, {"TaxableAmt", value}, {"RDFRate", moved}});
    };
    stockLine(QDate(2024, 5, 1), "Purchase", 20, 2200, 20);
    stockLine(QDate(2024, 6, 1), "Purchase Return", 0, 200, -4);
    stockLine(QDate(2025, 6, 1), "Purchase", 10, 1000, 10);  // after the period
    // Average purchase price over the period: qty 10 + 16, rate (2200 - 200) / 20.
    EXPECT_EQ(runStockValuation(StockHost::Trading, {"", "Average Purchase Price", "Automatic"}, from, to).closing,
              svRs(2600));
    // Opening + net + purchase: every line: qty 10 + 26, rate 3200 / 30 = 106.67.
    EXPECT_EQ(runStockValuation(StockHost::Trading, {"", "Opening + Net + Purchase Price", "Automatic"}, from, to).closing,
              svRs(36 * 106.67));
}

TEST_F(StockTablesTest, GpRatioRefreshesTheTitleAccounts) {
    line(1, QDate(2024, 5, 1), 4, 2000.0);
    line(1, QDate(2024, 5, 1), 5, -1600.0);
    // The valuation has to recompute these balances from the ledger; working from 12345 would miss
    // the 720 expected below.
    exec(db(), "UPDATE Account SET Amount1 = 12345");  // stale cached balances
    insertRow(db(), "TradingSettings", {{"TitleID", "1"}, {"TitleName", "Goods"}, {"Side", "Left"}, {"GPRatio", 20},
                                        {"AccountID", "4"}, {"AccountName", "Purchases"}});
    // The two sides carry different ratios on purpose. The result 720 uses the 20 of the Left row;
    // the 90 here would give 2000 - 160 = 1840.
    insertRow(db(), "TradingSettings", {{"TitleID", "1"}, {"TitleName", "Goods"}, {"Side", "Right"}, {"GPRatio", 90},
                                        {"AccountID", "5"}, {"AccountName", "Sales"}});
    EXPECT_EQ(runStockValuation(StockHost::BalanceSheet, {"", "", "GP Ratio Wise"}, from, to).closing, svRs(720));
    // The refreshed balance is also written back to the account, not just used for the valuation.
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = 5").toDouble(), -1600.0);
}

}  // namespace
