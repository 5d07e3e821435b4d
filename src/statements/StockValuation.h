#pragma once
// The opening and closing stock of the final accounts, valued once for the trading account, the
// profit and loss account and the balance sheet. The company's options choose the method; what
// each statement does with the result (a "Closing Stock" row, a gross row) is the statement's own
// business, and only the differences between the three statements are passed in here.
//
// The stock tables (Items, Batch, Inventory, ClosingStock, TradingSettings) come with the company
// and are only read, except that the gross-profit-ratio method refreshes the cached balance
// (Account.Amount1) of every account its titles name. A sum over no rows counts as 0.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

class StatementGroups;

// The statement the stock is valued for.
enum class StockHost { Trading, ProfitLoss, BalanceSheet };

// The valuation run for a statement.
enum class StockMethod {
    None,                // no method: no stock row, a closing stock of 0
    TradingDefault,      // opening + all purchases - all sales of Inventory (trading account)
    ProfitLossDefault,   // gross result = purchases - sales of Inventory, whole rupees (profit and loss)
    Manual,              // the sum of ClosingStock
    GpRatio,             // the titles of TradingSettings at their gross-profit ratios
    AveragePurchase,     // batch by batch at the period's average purchase price
    OpeningNetPurchase,  // batch by batch, every stock line, at the batch's purchase price
    OpeningAverageSelf,  // item by item over the period, own opening rate or purchase rate
};

// The company's three stock options, compared exactly (letter case included).
struct StockOptions {
    QString openingSource;   // "Items Opening Value", "Manual"; anything else: no opening stock
    QString itemValuation;   // the automatic method, read under "Automatic" only
    QString closingMethod;   // "Automatic", "Manual", "GP Ratio Wise"; anything else: no method
    // The open company's options.
    static StockOptions ofCompany();
};

StockMethod chooseStockMethod(const StockOptions& options, StockHost host);

// True when the trading account shows the method's closing stock with Indian grouping (the
// batch and item methods); the others show it "0.00".
bool stockRowIndian(StockMethod method);

// ---- the methods over typed records (no database) ----
//
// The values in these records are sums of stored REALs as read, not taken to paise: each one
// enters a rate (value / quantity) that is rounded at its own step, and the product is rounded
// once at the end, so a value stays a double until then.

// A batch as the average-purchase-price method reads it: its opening quantity, value and
// conversion factor, and its sums over the period's stock lines.
struct StockAverageBatch {
    qint64 batchId = 0;
    QString itemName;
    double opStockQty = 0;
    double opStockValue = 0;
    double conversionFactor = 0;
    double saleQty = 0;       // Sum(RDFRate): the signed quantity moved
    double purchaseQty = 0;   // Sum(MarketFeesRate)
    double purchaseValue = 0; // Sum(TaxableAmt) of "Purchase"
    double returnValue = 0;   // Sum(TaxableAmt) of "Purchase Return"
};
// The closing stock of the batches. A batch with an opening quantity, nothing bought in the period
// and no conversion factor has no rate: it is left out and named in *skipped.
Amount valueAveragePurchase(const QVector<StockAverageBatch>& batches, QStringList* skipped = nullptr);

// A batch as the opening-plus-net-purchase method reads it (every stock line, whatever its date).
struct StockNetBatch {
    qint64 batchId = 0;
    double opStock = 0;
    double saleQty = 0;        // Sum(RDFRate) of all its lines
    double purchaseValue = 0;  // Sum(TaxableAmt) of its "Purchase" lines
    double purchaseQty = 0;    // Sum(MarketFeesRate) of its "Purchase" lines
};
Amount valueOpeningNetPurchase(const QVector<StockNetBatch>& batches);

// An item as the opening-plus-own-rate method reads it, over the period.
struct StockSelfItem {
    qint64 itemId = 0;
    double opStockQty = 0;
    bool opStockQtyMissing = false;  // no opening quantity stored: the own rate counts it as 1
    double opStockValue = 0;
    double saleQty = 0;        // Sum(RDFValue)
    double purchaseQty = 0;    // Sum(Qty) of "Purchase"
    double purchaseValue = 0;  // Sum(TaxableAmt) of "Purchase"
};
// Whole rupees: quantities, rates and values are taken to whole numbers, halves to the even
// neighbour.
Amount valueOpeningAverageSelf(const QVector<StockSelfItem>& items);

// A title of TradingSettings: its ratio (from its last purchase row by account name) and the
// balances of its purchase and sales accounts.
struct StockGpTitle {
    QString titleId;
    QString titleName;
    double ratio = 0;
    QVector<Amount> purchases;
    QVector<Amount> sales;
};
// Per title: purchases - sales + ratio x sales / 100, where a credit balance counts like a debit.
Amount valueGpRatio(const QVector<StockGpTitle>& titles);

// ---- reading the stock tables (each throws DbError) ----

QVector<StockAverageBatch> loadAverageBatches(const QDate& from, const QDate& to);
QVector<StockNetBatch> loadNetBatches();
QVector<StockSelfItem> loadSelfItems(const QDate& from, const QDate& to);
// Refreshes the cached balance of every title account first.
QVector<StockGpTitle> loadGpTitles();

// The opening stock by its source.
Amount openingStock(const QString& source);
// Sum(ClosingStock.ClosingStockValue).
Amount manualClosingStock();
// The trading account's default: the opening by its source ("Manual": the stock accounts, anything
// else: the items) + Sum of "Purchase" - Sum of "Sale" over all Inventory lines.
Amount tradingDefaultClosingStock(const QString& source);
// The profit and loss account's default gross result: purchases - sales over all Inventory
// lines, each taken to whole rupees (halves to the even neighbour) first.
Amount profitLossDefaultGross();
// The trading accounts (those whose group's chain reaches Profit & Loss through 22, 23, 24 or 26,
// at any depth: see StatementGroups.h): their opening balances and every ledger line, whatever its
// date, kind or book. Without `groups` the group tree is read.
Amount tradingGroupsBalance(const StatementGroups* groups = nullptr);

// One valuation for a statement.
struct StockRun {
    StockMethod method = StockMethod::None;
    bool valued = false;       // a method ran and set the closing stock
    Amount opening;            // the opening stock by its source
    Amount closing;            // the closing stock (0 when no method ran)
    bool hasGross = false;     // the profit and loss and the balance sheet: the gross result is set
    Amount gross;              // debit-positive: a gross loss is positive
    bool grossRow = false;     // the profit and loss account posts the gross row
    QStringList warnings;      // batches left out of the valuation
};

// Values the stock for the statement over the period; `groups` is the statement's group tree
// (read here when needed and not given). Throws DbError.
StockRun runStockValuation(StockHost host, const StockOptions& options, const QDate& from, const QDate& to,
                           const StatementGroups* groups = nullptr);

}  // namespace hv
