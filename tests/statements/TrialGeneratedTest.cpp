// The trial balance of a generated lending book: its sides meet, and each account's figure is the
// account's balance as the balance routine gives it, as on the year end and on days inside the year.
#include "book/GeneratedBook.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "statements/TrialBalance.h"
#include "support/Fixture.h"

namespace hv::test {
namespace {

class TrialGeneratedTest : public CompanyTest {};

TEST_F(TrialGeneratedTest, SidesMeetAndEachAccountEqualsItsBalance) {
    BookSize size;
    size.customers = 12;
    size.cases = 30;
    size.receipts = 90;
    size.seed = 5;
    generateLendingBook(size);
    // Openings that balance each other.
    exec(db(), "UPDATE Account SET OpBal = 2500.5, DC = 'D', OpBal1 = 2500.5 WHERE AccountID = 700001");
    exec(db(), "UPDATE Account SET OpBal = 2500.5, DC = 'C', OpBal1 = -2500.5 WHERE AccountID = 700002");
    // and a credit opening that meets the generated bank's debit opening.
    const double bankOpening = scalar(db(), "SELECT IFNULL(SUM(OpBal1), 0) FROM Account WHERE AccountName = 'Generated Bank'").toDouble();
    exec(db(), "UPDATE Account SET OpBal = ?, DC = 'C', OpBal1 = ? WHERE AccountID = 700003", {bankOpening, -bankOpening});

    // The year end, a month end, and days early and late in a month.
    for (const QDate& asOn : {QDate(2025, 3, 31), QDate(2024, 9, 30), QDate(2024, 10, 9), QDate(2024, 12, 24)}) {
        SCOPED_TRACE(asOn.toString(Qt::ISODate).toStdString());
        const TrialView v = LoadClosingTrialAlphabetic(asOn, {}, true);
        EXPECT_EQ(v.difference, "");
        EXPECT_EQ(v.totalDr(), v.totalCr());
        int listed = 0;
        for (const TrialRow& r : v.rows) {
            const std::optional<Amount> balance = GetBalanceAsOn(r.key.value_or(0), asOn);
            ASSERT_TRUE(balance.has_value()) << r.head.toStdString();
            const Amount shown = r.debit ? *r.debit : -r.credit.value_or(Amount());
            EXPECT_EQ(shown, *balance) << r.head.toStdString();
            ++listed;
        }
        EXPECT_GT(listed, 10);
        // Every account with a balance is listed.
        const int withBalance = int(rows(db(), "SELECT AccountID FROM Account").size());
        int nonZero = 0;
        for (const QVariantMap& a : rows(db(), "SELECT AccountID FROM Account"))
            nonZero += !GetBalanceAsOn(a.value("AccountID").toLongLong(), asOn)->isZero();
        EXPECT_EQ(listed, nonZero) << withBalance;
    }
}

}  // namespace
}  // namespace hv::test
