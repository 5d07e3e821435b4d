// The period methods of the closing stock count the stock lines dated on the From and the To
// date, and none of the day before or the day after.
#include "statements/StockValuation.h"
#include "statements/TrialFixture.h"

namespace hv::test {
namespace {

class StockPeriodBoundaryTest : public TrialTest {
protected:
    void SetUp() override {
        TrialTest::SetUp();
        for (const char* t : {"Items", "Batch", "Inventory", "ClosingStock", "TradingSettings"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    // Purchases of qty at value on the four days around the period: the day before From (big, so
    // that counting it shows), From, To and the day after To (big again).
    template <typename Line>
    void purchasesAroundThePeriod(Line line) {
        line(from.addDays(-1), 100, 100000);
        line(from, 10, 1500);
        line(to, 10, 1300);
        line(to.addDays(1), 100, 100000);
    }
    const QDate from{2024, 6, 1}, to{2024, 9, 30};
};

TEST_F(StockPeriodBoundaryTest, AveragePurchasePriceCountsBothEndsOfThePeriod) {
    insertRow(db(), "Batch", {{"BatchID", 1}, {"ItemName", "Soap"}, {"OpStock", 10}, {"OpStockQty", 10},
                              {"OpStockValue", 1000.0}, {"ConversionFactor", 1}});
    purchasesAroundThePeriod([this](const QDate& d, double qty, double value) {
        insertRow(db(), "Inventory", {{"BatchID", 1}, {"EntryDate", isoDate(d)}, {"TransactionType", "Purchase"},
                                      {"MarketFeesRate", qty}, {"TaxableAmt", value}, {"RDFRate", qty}});
    });
    // qty 10 + 10 + 10 at (1500 + 1300) / 20 = 140; without the From line 20 at 130, without the
    // To line 20 at 150.
    const StockRun r = runStockValuation(StockHost::Trading, {"", "Average Purchase Price", "Automatic"}, from, to);
    EXPECT_EQ(r.closing, Amount::fromStored(4200.0));
}

TEST_F(StockPeriodBoundaryTest, OpeningAverageSelfCountsBothEndsOfThePeriod) {
    insertRow(db(), "Items", {{"ItemID", 1}, {"OpStockQty", 10}, {"OpStockValue", 0.0}});
    purchasesAroundThePeriod([this](const QDate& d, double qty, double value) {
        insertRow(db(), "Inventory", {{"ItemID", 1}, {"EntryDate", isoDate(d)}, {"TransactionType", "Purchase"},
                                      {"Qty", qty}, {"TaxableAmt", value}, {"RDFValue", qty}});
    });
    const StockRun r =
        runStockValuation(StockHost::Trading, {"", "Opening + Average + SelfVal", "Automatic"}, from, to);
    EXPECT_EQ(r.method, StockMethod::OpeningAverageSelf);
    EXPECT_EQ(r.closing, Amount::fromStored(4200.0));
}

}  // namespace
}  // namespace hv::test
