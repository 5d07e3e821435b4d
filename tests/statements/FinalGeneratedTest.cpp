// The final accounts of a generated lending book with some trading and stock: for every stock
// method the balance sheet's sides meet, and its net result is the profit and loss account's; its
// accounts and group totals, and the profit and loss account's, are ledger-cli's sums of the lines
// on days all through the year.
#include "app/CompanyOptions.h"
#include "book/GeneratedBook.h"
#include "book/LedgerJournal.h"
#include "platform/Db.h"
#include "statements/FinalAccounts.h"
#include "statements/FinalFixture.h"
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
    // A generated book of the size's customers, cases and receipts; from and to its financial year.
    void generate(int customers, int cases, int receipts, quint32 seed) {
        BookSize size;
        size.customers = customers;
        size.cases = cases;
        size.receipts = receipts;
        size.seed = seed;
        generateLendingBook(size);
        const QVariantMap year = firstRow(db(), "SELECT StartDate, EndDate FROM FinancialYear");
        from = QDate::fromString(year.value("StartDate").toString(), Qt::ISODate);
        to = QDate::fromString(year.value("EndDate").toString(), Qt::ISODate);
    }
    QDate from, to;
};

TEST_F(FinalGeneratedTest, SheetMeetsAndCarriesTheProfitAndLossNetForEveryStockMethod) {
    generate(10, 20, 60, 11);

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

    // Against ledger-cli, from journals of the lines signed from their own side and amount: the
    // sheet's main-book balances, the profit and loss account's lines of every book.
    const QString mainBook = home->path() + "/main.ledger", everyBook = home->path() + "/every.ledger";
    writeLedgerJournal(mainBook);
    writeLedgerJournal(everyBook, true);
    const StockOptions manual{QStringLiteral("Manual"), QString(), QStringLiteral("Manual")};
    const QVector<qint64> plAccounts = [&] {
        QVector<qint64> out;
        for (const QVariantMap& a : rows(db(), "SELECT AccountID FROM Account WHERE UnderGroupID = 9 AND "
                                               "COALESCE(AccountsGroupID, 0) NOT IN (22, 23, 24, 26)"))
            out << a.value("AccountID").toLongLong();
        return out;
    }();
    ASSERT_GT(plAccounts.size(), 1);
    // The first day, a mid-month day, a month end, the last day.
    for (const QDate& asOn : {from, QDate(2024, 7, 15), QDate(2024, 11, 30), to}) {
        SCOPED_TRACE(asOn.toString(Qt::ISODate).toStdString());
        const QMap<qint64, qint64> sheetPeer = ledgerCliBalances(mainBook, asOn);
        const QMap<qint64, qint64> plPeer = ledgerCliBalances(everyBook, asOn);

        const std::optional<BalanceSheet> sheet = LoadBalanceSheet(from, asOn, false, manual);
        ASSERT_TRUE(sheet.has_value());
        int groupsChecked = 0;
        for (const bool liabilities : {true, false}) {
            const QVector<FinalRow>& side = liabilities ? sheet->liabilities : sheet->assets;
            const auto shownOf = [&](qint64 paise) { return Amount::fromPaise(liabilities ? -paise : paise); };
            for (int i = 0; i < side.size(); ++i) {
                if (!side[i].heading)
                    continue;
                // A group heading is the sum of its accounts listed below it, each ledger-cli's balance.
                qint64 sum = 0;
                bool listed = true;
                for (int j = i + 1; j < side.size() && !side[j].heading; ++j) {
                    if (side[j].kind != "Account") {
                        if (side[j].key == 0 && side[j].own.isEmpty() && !side[j].value)
                            listed = false;  // an annexure stands for the accounts
                        break;
                    }
                    const qint64 peer = sheetPeer.value(side[j].key, 0);
                    EXPECT_EQ(side[j].own, shownOf(peer).format00()) << side[j].name.toStdString();
                    sum += peer;
                }
                if (listed) {
                    EXPECT_EQ(side[i].value, shownOf(sum)) << side[i].name.toStdString();
                    ++groupsChecked;
                }
            }
        }
        EXPECT_GT(groupsChecked, 2);

        // The profit and loss account: each account is ledger-cli's balance of its lines (the
        // openings and the period's), on its side, and their sum is the net less the gross result.
        const ProfitLossAccount pl = LoadProfitLoss(from, asOn, manual);
        qint64 plSum = 0;
        for (const qint64 id : plAccounts)
            plSum += plPeer.value(id, 0);
        Amount listedSum;
        for (const auto* side : {&pl.left, &pl.right})
            for (const FinalRow& r : *side) {
                if (r.key == 0)
                    continue;
                const Amount peer = Amount::fromPaise(plPeer.value(r.key, 0));
                EXPECT_EQ(*r.value, side == &pl.left ? peer : -peer) << r.name.toStdString();
                listedSum += side == &pl.left ? *r.value : -*r.value;
            }
        EXPECT_EQ(listedSum, Amount::fromPaise(plSum));
        EXPECT_EQ(pl.net - pl.stock.gross, Amount::fromPaise(plSum));
        EXPECT_EQ(sheet->netResult, pl.net);
    }
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// A small book whose statements are worked by hand, with amounts whose paise matter.
class FinalSmallBookTest : public FinalTest {};

TEST_F(FinalSmallBookTest, ProfitAndLossAndSheetAreTheFiguresWorkedByHand) {
    options("Manual", "", "Manual");
    acc(1, "Owner", 1, 100000, "C");
    acc(2, "Cash", 11, 90000, "D");
    acc(3, "Stock A/c", 15, 10000, "D");
    acc(4, "Ravi", 16);
    acc(5, "Supplier", 17);
    acc(6, "Furniture", 4);
    acc(7, "Sales", 23);
    acc(8, "Purchases", 22);
    acc(9, "Rent", 25);
    acc(10, "Interest Received", 27);
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 7500.65}});
    entry(1, QDate(2024, 4, 15), 8, 5, 20000.25);  // goods bought on credit
    entry(2, QDate(2024, 5, 10), 4, 7, 26500.40);  // sold to Ravi
    entry(3, QDate(2024, 6, 1), 4, 2, 5000);       // lent to Ravi
    entry(4, QDate(2024, 9, 30), 4, 10, 300.35);   // interest charged to Ravi
    entry(5, QDate(2024, 10, 1), 2, 4, 4000.10);   // received from Ravi
    entry(6, QDate(2024, 12, 31), 9, 2, 1200.50);
    entry(7, QDate(2025, 1, 15), 6, 2, 3000);
    entry(8, QDate(2025, 3, 31), 5, 2, 15000);     // the supplier paid in part
    entry(9, QDate(2025, 4, 1), 9, 2, 999);        // after the year: on no statement
    const StockOptions options = StockOptions::ofCompany();

    // Gross: purchases 20000.25 + opening stock 10000 - sales 26500.40 - closing stock 7500.65
    // = -4000.80 (a profit). Net: rent 1200.50 - interest 300.35 - 4000.80 = -3100.65.
    const ProfitLossAccount p = LoadProfitLoss(yearStart, yearEnd, options);
    EXPECT_EQ(shown(p.left), (QStringList{"Rent=1,200.50", "Net Profit for the Period=3,100.65"}));
    EXPECT_EQ(shown(p.right), (QStringList{"Gross Profit for the Period=4,000.80", "Interest Received=300.35"}));
    EXPECT_EQ(p.leftTotal, "4,301.15");  // 1200.50 + 3100.65
    EXPECT_EQ(p.rightTotal, "4,301.15"); // 4000.80 + 300.35
    EXPECT_EQ(p.net, Amount::fromStored(-3100.65));
    // To 30-09 the rent is not in yet: -300.35 - 4000.80 = -4301.15.
    const ProfitLossAccount half = LoadProfitLoss(yearStart, QDate(2024, 9, 30), options);
    EXPECT_EQ(shown(half.left), (QStringList{"Net Profit for the Period=4,301.15"}));
    EXPECT_EQ(half.net, Amount::fromStored(-4301.15));

    // Owner 100000 in credit; the supplier 20000.25 - 15000 = 5000.25 in credit; cash 90000 - 5000
    // + 4000.10 - 1200.50 - 3000 - 15000 = 69799.60; Ravi 26500.40 + 5000 + 300.35 - 4000.10 =
    // 27800.65; furniture 3000. Liabilities 100000 + 5000.25 + 3100.65 = 108100.90; assets 3000
    // + 69799.60 + 27800.65 + closing stock 7500.65 = 108100.90.
    const std::optional<BalanceSheet> s = LoadBalanceSheet(yearStart, yearEnd, false, options);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(shown(s->liabilities),
              (QStringList{"Capital Account=100000.00", "     Owner/100000.00", "Sundry Creditors=5000.25",
                           "     Supplier/5000.25", "Advance From Customers=0.00", "Net Profit for the Period=3100.65"}));
    EXPECT_EQ(shown(s->assets), (QStringList{"Fixed Assets=3000.00", "     Furniture/3000.00", "Current Assets=69799.60",
                                             "     Cash/69799.60", "Sundry Debtors=27800.65", "     Ravi/27800.65",
                                             "Closing Stock=7500.65"}));
    EXPECT_EQ(s->liabilitiesTotal, "108100.90");
    EXPECT_EQ(s->assetsTotal, "108100.90");
    EXPECT_EQ(s->netProfitText, "-3100.65");
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// The test's own reading of the group tree: each group's chain up to its top, and where an
// account of the group stands (independent of the statements' code).
struct FgPlace {
    enum Kind { Loose, Stock, Trading, ProfitLoss, Sheet } kind = Loose;
    qint64 section = 0;  // Sheet: 16, 17 or the top primary group
};
FgPlace fgPlace(const QHash<qint64, QVariantMap>& groups, qint64 id) {
    if (id == 15 || id == 31)
        return {FgPlace::Stock, 0};
    QList<qint64> chain;
    for (qint64 g = id;;) {
        if (!groups.contains(g) || chain.contains(g))
            return {};
        chain << g;
        const qint64 parent = groups.value(g).value("UnderGroupID").toLongLong();
        if (parent == 0)
            break;
        g = parent;
    }
    if (groups.value(chain.last()).value("PrimaryGroup").toString() == "N")
        return {};
    if (chain.last() == 9) {
        for (qint64 g : chain)
            if (g == 22 || g == 23 || g == 24 || g == 26)
                return {FgPlace::Trading, 0};
        return {FgPlace::ProfitLoss, 0};
    }
    for (qint64 g : chain)
        if (g == 16 || g == 17)
            return {FgPlace::Sheet, g};
    return {FgPlace::Sheet, chain.last()};
}

// The balance sheet and the profit and loss account as on days all through the year (month ends,
// days early and late in a month, the first day) equal the test's own count of the lines by each
// account's group chain, with lines of the second book and of the kinds the trial balance leaves
// out among them, and groups two and three levels below an expense, a debtors' and a creditors'
// group.
TEST_F(FinalGeneratedTest, StatementsAsOnAnyDayEqualADirectSumOfTheLines) {
    generate(12, 30, 120, 23);
    tradingAccount(800001, "Generated Expense", 25);
    // Groups at depth: under Indirect Expenses, under CUSTOMERS (itself under Sundry Debtors), two
    // below Sundry Creditors; one account in each, posted to below.
    for (auto [id, name, under] : {std::tuple<qint64, const char*, qint64>{70, "Office Expenses", 25},
                                   {71, "Office Sundries", 70}, {72, "North Debtors", 99},
                                   {73, "Mill Suppliers", 17}, {74, "Grain Mills", 73}})
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", id}, {"AccountsGroupName", name}, {"UnderGroupID", under},
                                          {"PrimaryGroup", "N"}, {"OT1", "Detailed"}});
    for (auto [id, name, group, under] : {std::tuple<qint64, const char*, qint64, qint64>{800002, "Tea", 71, 70},
                                          {800003, "North Party", 72, 99}, {800004, "Grain Mill", 74, 73}})
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group},
                                    {"UnderGroupID", under}, {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}});
    // An expense paid every ten days, a second-book line and a line of a kind the trial balance
    // leaves out among them, and a payment with no date.
    qint64 vch = 910000;
    for (QDate d = from.addDays(3); d <= to; d = d.addDays(10))
        entry(++vch, d, 800001, 1, 100.37 + d.day());
    exec(db(), "UPDATE Ledger SET ON5 = 1 WHERE VoucherID % 7 = 0 AND VoucherID > 910000");
    exec(db(), "UPDATE Ledger SET TranType = 'Simple Payment' WHERE VoucherID % 5 = 0 AND VoucherID > 910000");
    entry(++vch, from.addDays(50), 800001, 1, 7.5);
    exec(db(), "UPDATE Ledger SET EntryDate = NULL WHERE VoucherID = ?", {vch});
    for (QDate d = from.addDays(5); d <= to; d = d.addDays(45)) {
        entry(++vch, d, 800002, 1, 12.25 + d.month());
        entry(++vch, d, 800003, 1, 310.5);
        entry(++vch, d.addDays(2), 1, 800003, 100.25);
        entry(++vch, d, 1, 800004, 77.75);
    }
    ASSERT_GT(scalar(db(), "SELECT COUNT(DISTINCT substr(EntryDate, 1, 7)) FROM Ledger").toInt(), 11);

    const StockOptions options{QStringLiteral("Manual"), QString(), QStringLiteral("Manual")};
    insertRow(db(), "ClosingStock", {{"ClosingStockValue", 1234.56}});
    QHash<qint64, QVariantMap> groups;
    for (const QVariantMap& g : rows(db(), "SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, PrimaryGroup, OT1 "
                                           "FROM AccountsGroup"))
        groups.insert(g.value("AccountsGroupID").toLongLong(), g);
    const auto groupName = [&](qint64 id) { return groups.value(id).value("AccountsGroupName").toString(); };
    const auto paise = [](const QVariant& v) { return Amount::fromPaise(v.toLongLong()); };
    // Every account's group and its signed opening (OpBal1) in paise.
    struct FgAccount {
        qint64 id;
        QString name;
        FgPlace place;
        Amount opening1;
    };
    QVector<FgAccount> accounts;
    for (const QVariantMap& a : rows(db(), "SELECT AccountID, AccountName, AccountsGroupID, "
                                           "CAST(round(COALESCE(OpBal1, 0) * 100) AS INTEGER) AS O FROM Account"))
        accounts.push_back({a.value("AccountID").toLongLong(), a.value("AccountName").toString(),
                            fgPlace(groups, a.value("AccountsGroupID").toLongLong()), paise(a.value("O"))});
    // The stock: the stock accounts' openings; the closing stock as entered.
    Amount openingStock;
    for (const FgAccount& a : accounts)
        if (a.place.kind == FgPlace::Stock)
            openingStock += a.opening1;
    const Amount closingStock = Amount::fromStored(1234.56);
    // The trading result: the trading accounts' openings and every line, whatever its date or book.
    Amount trading;
    for (const FgAccount& a : accounts)
        if (a.place.kind == FgPlace::Trading)
            trading += a.opening1 + paise(scalar(db(), "SELECT COALESCE(SUM(CAST(round(Amount1 * 100) AS INTEGER)), 0) "
                                                       "FROM Ledger WHERE AccountID = ?", {a.id}));
    const Amount gross = trading + openingStock - closingStock;
    const QVariantMap opening = firstRow(db(), "SELECT SUM(CASE WHEN DC = 'D' THEN CAST(round(OpBal * 100) AS INTEGER) "
                                               "ELSE 0 END) AS d, SUM(CASE WHEN DC = 'C' THEN CAST(round(OpBal * 100) "
                                               "AS INTEGER) ELSE 0 END) AS c FROM Account");
    const Amount openingDifference = paise(opening.value("d")) - paise(opening.value("c"));

    int plRows = 0;
    bool deepListed = false;
    for (const QDate& asOn : {QDate(2024, 4, 1), QDate(2024, 5, 15), QDate(2024, 6, 30), QDate(2024, 8, 3),
                              QDate(2024, 9, 30), QDate(2024, 11, 20), QDate(2024, 12, 31), QDate(2025, 1, 28),
                              QDate(2025, 2, 14), QDate(2025, 3, 31)}) {
        SCOPED_TRACE(asOn.toString(Qt::ISODate).toStdString());
        // Each account's main-book balance up to the day, and its period figure of every book.
        QHash<qint64, Amount> balance, period;
        for (const QVariantMap& a : rows(db(),
                 "SELECT A.AccountID, "
                 "CASE WHEN A.DC = 'D' THEN 1 ELSE -1 END * CAST(round(COALESCE(A.OpBal, 0) * 100) AS INTEGER) + "
                 "(SELECT COALESCE(SUM(CAST(round(L.Amount1 * 100) AS INTEGER)), 0) FROM Ledger L WHERE "
                 "L.AccountID = A.AccountID AND (L.ON5 = 0 OR L.ON5 IS NULL) AND (L.EntryDate <= ? OR L.EntryDate IS NULL)) AS B, "
                 "CAST(round(COALESCE(A.OpBal1, 0) * 100) AS INTEGER) + (SELECT COALESCE(SUM(CAST(round(L.Amount1 * 100) "
                 "AS INTEGER)), 0) FROM Ledger L WHERE L.AccountID = A.AccountID AND L.EntryDate >= ? AND L.EntryDate <= ?) AS P "
                 "FROM Account A", {isoDate(asOn), isoDate(from), isoDate(asOn)})) {
            balance.insert(a.value("AccountID").toLongLong(), paise(a.value("B")));
            period.insert(a.value("AccountID").toLongLong(), paise(a.value("P")));
        }
        Amount plBalance;
        for (const FgAccount& a : accounts)
            if (a.place.kind == FgPlace::ProfitLoss)
                plBalance += period.value(a.id);
        const Amount net = plBalance + gross;

        // The sections by the chains: heading -> its amount and its accounts (shown amount).
        // The capital, fixed assets and debtors' headings and the advances from customers stand
        // even when nothing is under them.
        QMap<QString, Amount> headings{{groupName(1), Amount()}, {groupName(4), Amount()}, {groupName(16), Amount()},
                                       {QString(FinalAdvanceFromCustomers), Amount()}};
        QMap<qint64, std::pair<QString, Amount>> listed;  // account -> heading and shown amount
        Amount liabilities, assets;
        QMap<qint64, Amount> others;  // other primary groups' totals
        for (const FgAccount& a : accounts) {
            const Amount b = balance.value(a.id);
            if (a.place.kind == FgPlace::Loose && !b.isZero()) {
                listed.insert(a.id, {FinalNotClassified, b.abs()});
                (b.sign() < 0 ? liabilities : assets) += b.abs();
            }
            if (a.place.kind != FgPlace::Sheet)
                continue;
            const qint64 sec = a.place.section;
            if (sec == 1 || sec == 3) {
                headings[groupName(sec)] -= b;
                liabilities -= b;
                if (!b.isZero() || sec == 1)
                    listed.insert(a.id, {groupName(sec), -b});
            } else if (sec == 4) {
                headings[groupName(sec)] += b;
                assets += b;
                if (!b.isZero())
                    listed.insert(a.id, {groupName(sec), b});
            } else if (sec == 16 || sec == 17) {
                if (b.isZero())
                    continue;
                const bool debit = b.sign() > 0;
                const QString heading = sec == 16 ? (debit ? groupName(16) : QString(FinalAdvanceFromCustomers))
                                                  : (debit ? QString(FinalAdvanceToSuppliers) : groupName(17));
                headings[heading] += b.abs();
                listed.insert(a.id, {heading, b.abs()});
                (debit ? assets : liabilities) += b.abs();
            } else {
                others[sec] += b;
            }
        }
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            headings[groupName(it.key())] += it.value().abs();
            (it.value().sign() < 0 ? liabilities : assets) += it.value().abs();
            for (const FgAccount& a : accounts)
                if (a.place.kind == FgPlace::Sheet && a.place.section == it.key() && !balance.value(a.id).isZero())
                    listed.insert(a.id, {groupName(it.key()),
                                         it.value().sign() < 0 ? -balance.value(a.id) : balance.value(a.id)});
        }
        (closingStock.sign() < 0 ? liabilities : assets) += closingStock.abs();
        (net.sign() < 0 ? liabilities : assets) += net.abs();
        (openingDifference.sign() > 0 ? liabilities : assets) += openingDifference.abs();

        const std::optional<BalanceSheet> sheet = LoadBalanceSheet(from, asOn, false, options);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(sheet->netResult, net);
        EXPECT_EQ(sheet->liabilitiesTotal, liabilities.format00());
        EXPECT_EQ(sheet->assetsTotal, assets.format00());
        // Every account row stands under the heading its chain gives, with its amount; every
        // heading's amount is the count's.
        QMap<qint64, std::pair<QString, Amount>> seen;
        for (const auto* side : {&sheet->liabilities, &sheet->assets}) {
            QString heading;
            for (const FinalRow& r : *side) {
                if (r.heading) {
                    heading = r.name;
                    if (heading != QLatin1String(FinalNotClassified)) {
                        EXPECT_EQ(r.value, headings.value(heading)) << heading.toStdString();
                    }
                    EXPECT_TRUE(heading == QLatin1String(FinalNotClassified) || headings.contains(heading))
                        << heading.toStdString();
                } else if (r.kind == QLatin1String("Account")) {
                    seen.insert(r.key, {heading, Amount::fromStored(r.own.toDouble())});
                }
            }
        }
        EXPECT_EQ(seen, listed);
        for (const char* name : {"Office Expenses", "Office Sundries", "North Debtors", "Mill Suppliers", "Grain Mills",
                                 "CUSTOMERS", "Indirect Expenses"})
            EXPECT_FALSE(headings.contains(QString::fromLatin1(name))) << name;

        // The profit and loss account: its accounts are those the chains place there, each its
        // period figure on its side.
        const ProfitLossAccount pl = LoadProfitLoss(from, asOn, options);
        EXPECT_EQ(pl.net, net);
        QMap<qint64, Amount> plListed, plExpected;
        for (const FgAccount& a : accounts)
            if (a.place.kind == FgPlace::ProfitLoss && !period.value(a.id).isZero())
                plExpected.insert(a.id, period.value(a.id));
        for (const auto* side : {&pl.left, &pl.right})
            for (const FinalRow& r : *side)
                if (r.key != 0) {
                    ++plRows;
                    plListed.insert(r.key, side == &pl.left ? *r.value : -*r.value);
                }
        EXPECT_EQ(plListed, plExpected);
        deepListed = deepListed || plListed.contains(800002);
    }
    EXPECT_GT(plRows, 20);
    EXPECT_TRUE(deepListed);  // the account three levels below Profit & Loss
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

}  // namespace
}  // namespace hv::test
