/*
 * Works out the opening stock, the closing stock and the gross result for the statements.
 * runStockValuation() picks a method from the company's options and the asking statement, then
 * either hands loaded rows to a value function or takes a sum straight from the database. The
 * value functions work on the rows they are given and touch no database, while the loaders and
 * sums do the reading. The closing stock has to be known before the gross result, which takes it
 * off.
 */
#include "statements/StockValuation.h"

#include "app/CompanyOptions.h"
#include "data/AccountGroups.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "statements/StatementGroups.h"

#include <QSqlQuery>
#include <cmath>

namespace hv {

namespace {

// A stored number, Null as 0.
double stockNum(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// A sum in paise, Null as 0.
Amount stockSum(const QString& sql, const QVariantList& params = {}) {
    // The query must already give paise, not rupees: 12345 becomes 123.45.
    return Amount::fromPaise(scalar(companyDb(), sql, params).toLongLong());
}

// A quantity or rate taken to two decimals, halves away from zero (the "0.00" step).
double stock2(double v) {
    return roundHalfAway(v, 2);
}

// A number taken to a whole number, halves to the even neighbour.
qint64 stockWhole(double v) {
    // So 2.5 gives 2 and 3.5 gives 4, unlike stock2(), which takes halves away from zero.
    return qint64(roundHalfEven(v, 0));
}

// The sum of a column's stored amounts, each taken to paise as the program reads it.
QString stockPaiseOf(const char* column) {
    // Converting before summing keeps binary fractions from piling up over many rows. The column
    // goes into the SQL as text, so it has to be a name written in the code.
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(storedPaiseCall(QLatin1String(column)));
}

}  // namespace

StockOptions StockOptions::ofCompany() {
    const CompanyOptions& o = companyOptions();
    return {o.openingStockSource, o.itemValuationMethod, o.closingStockMethod};
}

// The item valuation counts only under "Automatic". The texts must match exactly: an unknown
// closing method gives None, while an unknown item valuation falls to the default of the trading
// or the profit and loss account.
StockMethod chooseStockMethod(const StockOptions& options, StockHost host) {
    const QString& m = options.closingMethod;
    if (m == QLatin1String("Manual"))
        return StockMethod::Manual;
    if (m == QLatin1String("GP Ratio Wise"))
        return StockMethod::GpRatio;
    if (m != QLatin1String("Automatic"))
        return StockMethod::None;
    const QString& v = options.itemValuation;
    if (v == QLatin1String("Average Purchase Price"))
        return StockMethod::AveragePurchase;
    if (v == QLatin1String("Opening + Net + Purchase Price"))
        return StockMethod::OpeningNetPurchase;
    // This stands after the two batch methods, which the balance sheet shares, and before the
    // item-wise one, which it does not.
    if (host == StockHost::BalanceSheet)
        return StockMethod::None;  // the balance sheet has no item-wise or default valuation
    if (v == QLatin1String("Opening + Average + SelfVal"))
        return StockMethod::OpeningAverageSelf;
    return host == StockHost::Trading ? StockMethod::TradingDefault : StockMethod::ProfitLossDefault;
}

// True for the methods that value batch or item rows; the manual, GP ratio and default methods
// give false.
bool stockRowIndian(StockMethod method) {
    return method == StockMethod::AveragePurchase || method == StockMethod::OpeningNetPurchase ||
           method == StockMethod::OpeningAverageSelf;
}

// With opening quantity 10, factor 2 and saleQty -5, the quantity is 15. Purchases of 500 less
// returns of 100 over a purchaseQty of 20 give a rate of 20.00, so the batch is worth 300.00.
// saleQty is added, so it lowers the stock only where its sum is negative.
Amount valueAveragePurchase(const QVector<StockAverageBatch>& batches, QStringList* skipped) {
    Amount total;
    for (const StockAverageBatch& b : batches) {
        const double factor = b.conversionFactor;
        const double quantity = stock2(b.opStockQty * factor + b.saleQty);
        double rate = 0;
        // The purchase rate goes before the opening rate. A batch with purchases is not left out
        // for a zero factor; its opening quantity then simply counts as 0. With neither purchases
        // nor opening stock the rate stays 0 and the batch adds nothing.
        if (b.purchaseQty != 0) {
            rate = stock2((b.purchaseValue - b.returnValue) / b.purchaseQty);
        } else if (b.opStockQty != 0) {
            if (factor == 0) {
                // No factor to bring the opening rate to the stock lines' unit: the batch has no
                // rate, and the rest of the stock is valued all the same.
                if (skipped)
                    skipped->append(QStringLiteral("Batch %1 (%2) has no conversion factor and was left out.")
                                        .arg(b.batchId)
                                        .arg(b.itemName));
                continue;
            }
            // The factor brings the opening rate to the unit of the quantity above: 1200 for 10 at
            // factor 12 gives 10.00, and the 120 units are worth 1200 again.
            rate = stock2(b.opStockValue / b.opStockQty / factor);
        }
        // Each batch is rounded to paise before it is added, so the total equals the sum of the
        // batch values.
        total += Amount::rounded(rate * quantity, PaiseRounding::HalfAway);
    }
    return total;
}

// Here returns are not taken off and no conversion factor applies. Opening stock 12 and saleQty -2
// give 10; purchases of 100 for 3 give a rate of 33.33, so the value is 333.30. A batch without
// purchases gets rate 0, so its opening stock counts for nothing.
Amount valueOpeningNetPurchase(const QVector<StockNetBatch>& batches) {
    Amount total;
    for (const StockNetBatch& b : batches) {
        const double quantity = b.opStock + b.saleQty;
        const double rate = (b.purchaseValue == 0 || b.purchaseQty == 0) ? 0.0 : stock2(b.purchaseValue / b.purchaseQty);
        total += Amount::rounded(quantity * rate, PaiseRounding::HalfAway);
    }
    return total;
}

// Works in whole rupees: the quantity and each item's value are rounded to whole numbers, halves
// to even.
Amount valueOpeningAverageSelf(const QVector<StockSelfItem>& items) {
    qint64 total = 0;
    for (const StockSelfItem& it : items) {
        const qint64 quantity = stockWhole(it.opStockQty + it.saleQty);
        qint64 value = 0;
        // Without an opening value the purchase rate is used, itself made whole first: 100 for 8
        // is 12.5 and becomes 12, so a quantity of 10 is worth 120.
        if (it.opStockValue == 0) {
            const qint64 purchaseRate = it.purchaseQty != 0 ? stockWhole(it.purchaseValue / it.purchaseQty) : 0;
            value = stockWhole(double(quantity) * double(purchaseRate));
        } else {
            // A Null opening quantity divides by 1, so an opening value of 500 becomes the rate
            // and a saleQty of 3 gives 1500. A stored 0 leaves the item's value at 0 instead of
            // dividing by it.
            const double opQty = it.opStockQtyMissing ? 1.0 : it.opStockQty;
            if (opQty != 0)
                value = stockWhole(double(quantity) * (it.opStockValue / opQty));
        }
        total += value;
    }
    // The total is in whole rupees, hence the step to paise.
    return Amount::fromPaise(total * 100);
}

// The closing stock of a title is its purchases plus the profit on sales, less the sales.
// Purchases of 1000, sales of 800 and a ratio of 10 give 80 + 1000 - 800 = 280. Absolute values
// are used, so the sign of a stored balance has no effect; the result is negative when sales
// outrun purchases and profit.
Amount valueGpRatio(const QVector<StockGpTitle>& titles) {
    Amount total;
    for (const StockGpTitle& t : titles) {
        Amount purchases, sales;
        for (Amount a : t.purchases)
            purchases += a.abs();
        for (Amount a : t.sales)
            sales += a.abs();
        const Amount profit = Amount::times(sales, t.ratio / 100.0, PaiseRounding::HalfAway);
        total += profit + purchases - sales;
    }
    return total;
}

// The left join keeps batches without lines in the period; their Null sums are read as 0. The two
// quantity sums take lines of every transaction type, while the two value sums take purchases and
// purchase returns separately.
QVector<StockAverageBatch> loadAverageBatches(const QDate& from, const QDate& to) {
    // One statement: each batch with its four sums over the period's lines.
    const QString sql = QStringLiteral(
        "SELECT B.BatchID, B.ItemName, B.OpStockQty, B.OpStockValue, B.ConversionFactor, S.SaleQty, S.PrchQty, "
        "S.PrchValue, S.PrchRetValue FROM Batch B LEFT JOIN (SELECT BatchID, SUM(RDFRate) AS SaleQty, "
        "SUM(MarketFeesRate) AS PrchQty, SUM(CASE WHEN TransactionType = 'Purchase' THEN TaxableAmt END) AS PrchValue, "
        "SUM(CASE WHEN TransactionType = 'Purchase Return' THEN TaxableAmt END) AS PrchRetValue FROM Inventory "
        "WHERE EntryDate >= ? AND EntryDate <= ? GROUP BY BatchID) S ON S.BatchID = B.BatchID ORDER BY B.ItemName, B.BatchID");
    QVector<StockAverageBatch> out;
    QSqlQuery q = exec(companyDb(), sql, {isoDate(from), isoDate(to)});
    while (q.next()) {
        StockAverageBatch b;
        b.batchId = q.value(0).toLongLong();
        b.itemName = q.value(1).toString();
        b.opStockQty = stockNum(q.value(2));
        b.opStockValue = stockNum(q.value(3));
        b.conversionFactor = stockNum(q.value(4));
        b.saleQty = stockNum(q.value(5));
        b.purchaseQty = stockNum(q.value(6));
        b.purchaseValue = stockNum(q.value(7));
        b.returnValue = stockNum(q.value(8));
        out.push_back(b);
    }
    return out;
}

// Takes no period: all Inventory lines count, whatever dates the statement is for. Its purchase
// quantity covers 'Purchase' lines alone, unlike the one in loadAverageBatches().
QVector<StockNetBatch> loadNetBatches() {
    const QString sql = QStringLiteral(
        "SELECT B.BatchID, B.OpStock, S.SaleQty, S.PrchValue, S.PrchQty FROM Batch B LEFT JOIN (SELECT BatchID, "
        "SUM(RDFRate) AS SaleQty, SUM(CASE WHEN TransactionType = 'Purchase' THEN TaxableAmt END) AS PrchValue, "
        "SUM(CASE WHEN TransactionType = 'Purchase' THEN MarketFeesRate END) AS PrchQty FROM Inventory GROUP BY BatchID) S "
        "ON S.BatchID = B.BatchID ORDER BY B.BatchID");
    QVector<StockNetBatch> out;
    QSqlQuery q = exec(companyDb(), sql);
    // The values are filled in by position, so the SELECT order must stay that of the fields of
    // StockNetBatch, with the purchase value before the purchase quantity.
    while (q.next())
        out.push_back({q.value(0).toLongLong(), stockNum(q.value(1)), stockNum(q.value(2)), stockNum(q.value(3)),
                       stockNum(q.value(4))});
    return out;
}

QVector<StockSelfItem> loadSelfItems(const QDate& from, const QDate& to) {
    const QString sql = QStringLiteral(
        "SELECT I.ItemID, I.OpStockQty, I.OpStockValue, S.SaleQty, S.PrchQty, S.PrchValue FROM Items I LEFT JOIN "
        "(SELECT ItemID, SUM(RDFValue) AS SaleQty, SUM(CASE WHEN TransactionType = 'Purchase' THEN Qty END) AS PrchQty, "
        "SUM(CASE WHEN TransactionType = 'Purchase' THEN TaxableAmt END) AS PrchValue FROM Inventory "
        "WHERE EntryDate >= ? AND EntryDate <= ? GROUP BY ItemID) S ON S.ItemID = I.ItemID ORDER BY I.ItemID");
    QVector<StockSelfItem> out;
    QSqlQuery q = exec(companyDb(), sql, {isoDate(from), isoDate(to)});
    while (q.next()) {
        StockSelfItem it;
        it.itemId = q.value(0).toLongLong();
        // Noted before stockNum() turns Null into 0, because valueOpeningAverageSelf() treats a
        // missing quantity and a stored 0 differently.
        it.opStockQtyMissing = q.value(1).isNull();
        it.opStockQty = stockNum(q.value(1));
        it.opStockValue = stockNum(q.value(2));
        it.saleQty = stockNum(q.value(3));
        it.purchaseQty = stockNum(q.value(4));
        it.purchaseValue = stockNum(q.value(5));
        out.push_back(it);
    }
    return out;
}

QVector<StockGpTitle> loadGpTitles() {
    const QSqlDatabase db = companyDb();
    QVector<StockGpTitle> out;
    const QVector<QVariantMap> titles =
        rows(db, QStringLiteral("SELECT TitleID, TitleName FROM TradingSettings GROUP BY TitleID, TitleName "
                                "ORDER BY TitleID, TitleName"));
    for (const QVariantMap& t : titles) {
        StockGpTitle title;
        title.titleId = t.value(QStringLiteral("TitleID")).toString();
        title.titleName = t.value(QStringLiteral("TitleName")).toString();
        // A title's rows are found by its id alone, so one id under two names counts twice.
        for (const char* side : {"Left", "Right"}) {
            // IS also matches a Null TitleID, which "=" would never find.
            const QVector<QVariantMap> lines =
                rows(db, QStringLiteral("SELECT AccountID, GPRatio FROM TradingSettings WHERE TitleID IS ? AND Side = ? "
                                        "ORDER BY AccountName"),
                     {t.value(QStringLiteral("TitleID")), QString::fromLatin1(side)});
            const bool purchases = side[0] == 'L';
            for (const QVariantMap& l : lines) {
                const qint64 id = l.value(QStringLiteral("AccountID")).toLongLong();
                // The balance is refreshed before Amount1 is read below; the other order would
                // pick up the figure from before the refresh.
                RefreshMasterBalance(id);
                // The ratio comes from the left-hand rows alone. Where they differ, the last one
                // by account name stands.
                if (purchases)
                    title.ratio = stockNum(l.value(QStringLiteral("GPRatio")));
                const Amount balance = Amount::fromStored(
                    scalar(db, QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = ?"), {id}));
                (purchases ? title.purchases : title.sales).push_back(balance);
            }
        }
        out.push_back(title);
    }
    return out;
}

Amount openingStock(const QString& source) {
    if (source == QLatin1String("Items Opening Value"))
        return stockSum(QStringLiteral("SELECT %1 FROM Items").arg(stockPaiseOf("OpStockValue")));
    if (source == QLatin1String("Manual"))
        return stockSum(QStringLiteral("SELECT %1 FROM Account WHERE AccountsGroupID IN (%2)")
                            .arg(stockPaiseOf("OpBal1"),
                                 groupList({AccountGroup::StockInHand, AccountGroup::ClosingStock})));
    // Any other source means an opening stock of 0.
    return {};
}

// The whole table is summed, with no condition on a date.
Amount manualClosingStock() {
    return stockSum(QStringLiteral("SELECT %1 FROM ClosingStock").arg(stockPaiseOf("ClosingStockValue")));
}

namespace {
Amount stockInventorySum(const char* kind) {
    return stockSum(QStringLiteral("SELECT %1 FROM Inventory WHERE TransactionType = ?").arg(stockPaiseOf("TaxableAmt")),
                    {QString::fromLatin1(kind)});
}
}  // namespace

// Opening 100, purchases 500 and sales 450 give 150; returns are not counted and the sums cover
// all dates. Any source but "Manual" uses the items' opening values here, even one for which
// openingStock() gives 0.
Amount tradingDefaultClosingStock(const QString& source) {
    const Amount opening = source == QLatin1String("Manual") ? openingStock(source)
                                                               : openingStock(QStringLiteral("Items Opening Value"));
    return opening + stockInventorySum("Purchase") - stockInventorySum("Sale");
}

// Purchases less sales over all dates: sums of 1000.50 and 400.50 become 1000 and 400, so the
// result is 600.
Amount profitLossDefaultGross() {
    const QSqlDatabase db = companyDb();
    const auto whole = [&db](const char* kind) {
        // The stored REALs summed as read and taken to whole rupees once.
        const double sum = stockNum(scalar(db, QStringLiteral("SELECT SUM(TaxableAmt) FROM Inventory WHERE TransactionType = ?"),
                                           {QString::fromLatin1(kind)}));
        return stockWhole(sum);
    };
    return Amount::fromPaise((whole("Purchase") - whole("Sale")) * 100);
}

Amount tradingGroupsBalance(const QDate& from, const QDate& to, const StatementGroups* groups) {
    // The groups are loaded only when the caller passes none. The loaded object needs a name of
    // its own because the reference below has to outlive this line.
    const StatementGroups read = groups ? StatementGroups() : StatementGroups::load();
    const StatementGroups& tree = groups ? *groups : read;
    // Account by account (each account's lines through its own index), so that the whole book is
    // not read.
    QVariantList params;
    const QString condition = tree.condition(QStringLiteral("A.AccountsGroupID"),
                                             {StatementHead::TradingDebit, StatementHead::TradingCredit}, params);
    // Marks bind by position, and the two dates stand in the SELECT part, ahead of the group marks
    // in WHERE. Prepending To and then From gives the order from, to, groups.
    params.prepend(isoDate(to));
    params.prepend(isoDate(from));
    // The opening balance is added in full whatever the From date is. The inner sum gives 0 for an
    // account without lines, so its opening balance still counts; the outer one gives 0 when no
    // account matches.
    return stockSum(QStringLiteral("SELECT COALESCE(SUM(%3 + "
                                   "(SELECT %1 FROM Ledger L WHERE L.AccountID = A.AccountID AND L.EntryDate >= ? "
                                   "AND L.EntryDate <= ?)), 0) FROM Account A WHERE %2")
                        .arg(stockPaiseOf("L.Amount1"), condition, storedPaiseCall(QStringLiteral("A.OpBal1"))),
                    params);
}

// The opening stock is set for every host and method. A run with valued false has a closing stock
// of 0 because no method applied, which callers can tell from a stock valued at 0.
StockRun runStockValuation(StockHost host, const StockOptions& options, const QDate& from, const QDate& to,
                           const StatementGroups* groups) {
    StockRun run;
    run.method = chooseStockMethod(options, host);
    run.opening = openingStock(options.openingSource);
    switch (run.method) {
    case StockMethod::None:
        break;
    case StockMethod::TradingDefault:
        run.closing = tradingDefaultClosingStock(options.openingSource);
        run.valued = true;
        break;
    // This method gives the gross result directly and leaves before the common step below, which
    // would overwrite it. valued and grossRow are not set here.
    case StockMethod::ProfitLossDefault:
        run.hasGross = true;
        run.gross = profitLossDefaultGross();
        return run;
    case StockMethod::Manual:
        run.closing = manualClosingStock();
        run.valued = true;
        break;
    case StockMethod::GpRatio:
        run.closing = valueGpRatio(loadGpTitles());
        run.valued = true;
        break;
    case StockMethod::AveragePurchase:
        run.closing = valueAveragePurchase(loadAverageBatches(from, to), &run.warnings);
        run.valued = true;
        break;
    case StockMethod::OpeningNetPurchase:
        run.closing = valueOpeningNetPurchase(loadNetBatches());
        run.valued = true;
        break;
    case StockMethod::OpeningAverageSelf:
        run.closing = valueOpeningAverageSelf(loadSelfItems(from, to));
        run.valued = true;
        break;
    }
    // The trading account gets the stock figures without a gross result. The balance sheet goes on
    // even when no method applied, with a closing stock of 0.
    if (host == StockHost::Trading)
        return run;
    // The gross result of the trading accounts over the period, after the stock.
    if (host == StockHost::ProfitLoss && !run.valued)
        return run;  // no method: no gross result (0)
    run.hasGross = true;
    // Opening stock counts like a purchase and closing stock like a sale, the same way round as in
    // profitLossDefaultGross(). A groups' balance of -500 with opening 100 and closing 150 gives
    // -550.
    run.gross = tradingGroupsBalance(from, to, groups) + run.opening - run.closing;
    run.grossRow = host == StockHost::ProfitLoss;
    return run;
}

}  // namespace hv
