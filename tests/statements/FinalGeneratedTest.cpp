// The final accounts of a generated lending book with some trading and stock: for every stock
// method the balance sheet's sides meet, and its net result is the profit and loss account's.
#include "app/CompanyOptions.h"
#include "book/GeneratedBook.h"
#include "platform/Db.h"
#include "statements/FinalAccounts.h"
#include "support/Fixture.h"

namespace hv::test {
namespace {

class FinalGeneratedTest : public CompanyTest {
protected:
    // A two-line entry posted straight into the books (both lines carry their accounts' groups).
    void entry(qint64 voucherId, const QDate& date, qint64 debit, qint64 credit, double amount) {
        insertRow(db(), "Voucher", {{"VoucherID", voucherId}, {"TransactionType", "Journal"}, {"EntryDate", isoDate(date)}});
        for (auto [id, signedAmount] : {std::pair{debit, amount}, std::pair{credit, -amount}}) {
            const QVariantMap a = firstRow(db(), "SELECT * FROM Account WHERE AccountID = ?", {id});
            insertRow(db(), "Ledger",
                      {{"VoucherID", voucherId}, {"TranType", "Journal"}, {"EntryDate", isoDate(date)}, {"AccountID", id},
                       {"AccountName", a.value("AccountName")}, {"Amount", qAbs(signedAmount)},
                       {"DC", signedAmount > 0 ? "D" : "C"}, {"Amount1", signedAmount},
                       {"AccountsGroupID", a.value("AccountsGroupID")}, {"AccountsGroupName", a.value("AccountsGroupName")},
                       {"UnderGroupID", a.value("UnderGroupID")}, {"UnderGroupName", a.value("UnderGroupName")},
                       {"ON5", 0}});
        }
    }
    void tradingAccount(qint64 id, const char* name, qint64 group, double opBal1 = 0) {
        insertRow(db(), "Account",
                  {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group}, {"UnderGroupID", group == 15 ? 0 : 9},
                   {"OpBal", qAbs(opBal1)}, {"DC", opBal1 >= 0 ? "D" : "C"}, {"OpBal1", opBal1}});
    }
};

TEST_F(FinalGeneratedTest, SheetMeetsAndCarriesTheProfitAndLossNetForEveryStockMethod) {
    BookSize size;
    size.customers = 10;
    size.cases = 20;
    size.receipts = 60;
    size.seed = 11;
    generateLendingBook(size);
    const QVariantMap year = firstRow(db(), "SELECT StartDate, EndDate FROM FinancialYear");
    const QDate from = QDate::fromString(year.value("StartDate").toString(), Qt::ISODate);
    const QDate to = QDate::fromString(year.value("EndDate").toString(), Qt::ISODate);

    // Trading: purchases and sales through cash, and the stock held in a stock account whose
    // opening is also the items' opening value.
    tradingAccount(800001, "Generated Purchases", 22);
    tradingAccount(800002, "Generated Sales", 23);
    tradingAccount(800003, "Generated Stock", 15, 4321.5);
    entry(900001, from.addDays(20), 800001, 1, 15000.25);
    entry(900002, from.addDays(40), 1, 800002, 21999.75);
    insertRow(db(), "Items", {{"ItemID", 1}, {"ItemName", "Rice"}, {"OpStockQty", 100}, {"OpStockValue", 4321.5}});
    insertRow(db(), "Batch", {{"BatchID", 1}, {"ItemName", "Rice"}, {"OpStock", 100}, {"OpStockQty", 100},
                              {"OpStockValue", 4321.5}, {"ConversionFactor", 1}});
    insertRow(db(), "Inventory", {{"ItemID", 1}, {"BatchID", 1}, {"EntryDate", isoDate(from.addDays(20))},
                                  {"TransactionType", "Purchase"}, {"Qty", 300}, {"TaxableAmt", 15000.25},
                                  {"MarketFeesRate", 300}, {"RDFRate", 300}, {"RDFValue", 300}});
    insertRow(db(), "Inventory", {{"ItemID", 1}, {"BatchID", 1}, {"EntryDate", isoDate(from.addDays(40))},
                                  {"TransactionType", "Sale"}, {"TaxableAmt", 21999.75}, {"RDFRate", -330},
                                  {"RDFValue", -330}});
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 3456.78}});
    insertRow(db(), "TradingSettings", {{"TitleID", "1"}, {"TitleName", "Rice"}, {"Side", "Left"}, {"GPRatio", 12.5},
                                        {"AccountID", "800001"}, {"AccountName", "Generated Purchases"}});
    insertRow(db(), "TradingSettings", {{"TitleID", "1"}, {"TitleName", "Rice"}, {"Side", "Right"},
                                        {"AccountID", "800002"}, {"AccountName", "Generated Sales"}});

    struct Method {
        const char* closing;
        const char* valuation;
        bool shared;  // the profit and loss account values the stock the same way
    };
    const Method methods[] = {
        {"Manual", "", true},
        {"GP Ratio Wise", "", true},
        {"Automatic", "Average Purchase Price", true},
        {"Automatic", "Opening + Net + Purchase Price", true},
        {"Automatic", "Opening + Average + SelfVal", false},
        {"Automatic", "", false},
        {"None", "", false},
    };
    for (const char* source : {"Manual", "Items Opening Value"})
        for (const Method& m : methods) {
            SCOPED_TRACE(std::string(source) + " / " + m.closing + " / " + m.valuation);
            const StockOptions options{QString::fromLatin1(source), QString::fromLatin1(m.valuation),
                                       QString::fromLatin1(m.closing)};
            for (bool final : {false, true}) {
                const std::optional<BalanceSheet> sheet = LoadBalanceSheet(from, to, final, options);
                ASSERT_TRUE(sheet.has_value());
                EXPECT_EQ(sheet->liabilitiesTotal, sheet->assetsTotal) << (final ? "final" : "");
                if (m.shared) {
                    const ProfitLossAccount pl = LoadProfitLoss(from, to, options);
                    EXPECT_EQ(sheet->netResult, pl.net);
                    EXPECT_EQ(pl.leftTotal, pl.rightTotal);
                }
            }
        }
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

}  // namespace
}  // namespace hv::test
