// One stored amount, one figure: a line of 1.005 (which SQL's round(x * 100) reads as 100 paise)
// and one of 0.285 (read as 28) count as the program shows them (1.01, 0.29) in the day book's
// totals, the account cash book's totals, the balance as on a day, the cached balance the balance
// sheet lists, and the trial balance, whether a figure comes from the kept sums or from the lines.
#include "books/AccountCashBook.h"
#include "books/BooksFixture.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "masters/Balances.h"
#include "statements/FinalAccounts.h"
#include "statements/TrialBalance.h"

using namespace hv;
using namespace hv::test;

namespace {

class OneRoundingTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        cashOpening(1500, "D");
        ledger(9600, "Receipt", QDate(2024, 6, 10), kBkCash, "Cash", 1.005, "D");
        ledger(9600, "Receipt", QDate(2024, 6, 10), kBkPartyA, "Party A", 1.005, "C");
        ledger(9601, "Receipt", QDate(2024, 6, 11), kBkCash, "Cash", 0.285, "D");
        ledger(9601, "Receipt", QDate(2024, 6, 11), kBkPartyB, "Party B", 0.285, "C");
    }
    // 1,500.00 + 1.01 + 0.29
    const Amount cash = Amount::fromPaise(150130);
};

}  // namespace

TEST_F(OneRoundingTest, TheDayBooksKeptTotalsAreItsRowsSummed) {
    const QDate from(2024, 6, 1), to(2024, 6, 30);
    const DayBookTotals listed = dayBookTotals(LoadDayBook(from, to, {}));
    EXPECT_EQ(listed.debit, Amount::fromPaise(130));
    for (const DayBookFilter& filter : {DayBookFilter{}, DayBookFilter{QString(), QStringLiteral("Rec"), QString()}}) {
        const DayBookReader reader(from, to, filter);
        EXPECT_EQ(reader.totals().debit, listed.debit);
        EXPECT_EQ(reader.totals().credit, listed.credit);
    }
}

TEST_F(OneRoundingTest, TheCashBookOfAPeriodOfPartPaiseSumsAsItsRows) {
    AccountBookReader book(kBkCash, QDate(2024, 6, 1), QDate(2024, 6, 30));
    book.readMore(-1);
    ASSERT_EQ(book.rows().size(), 2);
    EXPECT_EQ(book.receipts(), book.rows()[0].amount + book.rows()[1].amount);
    EXPECT_EQ(book.receipts(), Amount::fromPaise(130));
    EXPECT_EQ(book.closing(), cash);
    EXPECT_EQ(book.rows().back().balance, cash);
}

TEST_F(OneRoundingTest, EveryBalanceOfTheCashReadsTheSame) {
    EXPECT_EQ(GetBalanceAsOn(kBkCash, QDate(2024, 6, 30)), cash);
    EXPECT_EQ(GetOpeningBalance(kBkCash, Book::Main, QDate(2024, 7, 1)), cash);
    ASSERT_TRUE(UpdateMasterBalance(kBkCash));
    EXPECT_EQ(Amount::fromStored(scalar(companyDb(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kBkCash})), cash);
    // As on a day early in its month, from the kept month sums less the lines after the day.
    const std::optional<QHash<qint64, double>> midMonth = MasterBalancesAsOn(QDate(2024, 6, 10));
    ASSERT_TRUE(midMonth);
    EXPECT_EQ(Amount::fromStored(midMonth->value(kBkCash)), Amount::fromPaise(150101));

    // The balance sheet lists the cash at its balance as on the To date.
    const std::optional<BalanceSheet> sheet =
        LoadBalanceSheet(QDate(2024, 4, 1), QDate(2025, 3, 31), false, StockOptions::ofCompany());
    ASSERT_TRUE(sheet.has_value());
    bool listed = false;
    for (const FinalRow& r : sheet->assets)
        if (r.key == kBkCash && r.kind == "Account") {
            listed = true;
            EXPECT_EQ(r.own, "1501.30");
        }
    EXPECT_TRUE(listed);

    // The trial balance, as on the day and by groups over the year (from the kept month sums).
    bool inTrial = false;
    for (const TrialRow& r : LoadClosingTrialAlphabetic(QDate(2025, 3, 31), {}, true).rows)
        if (r.key == kBkCash && r.head == "Cash") {
            inTrial = true;
            EXPECT_EQ(r.debit, cash);
        }
    EXPECT_TRUE(inTrial);
    bool inGroups = false;
    for (const TrialRow& r : LoadClosingTrialGroup(QDate(2024, 4, 1), QDate(2025, 3, 31)).rows)
        if (r.key == kBkCash && r.kind == "Account") {
            inGroups = true;
            EXPECT_EQ(r.debit, cash);
        }
    EXPECT_TRUE(inGroups);
}
