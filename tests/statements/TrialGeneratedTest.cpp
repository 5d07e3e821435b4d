// The trial balance of a generated lending book: its sides meet, and each account's figure is the
// account's balance as ledger-cli computes it from the lines (each signed from its own side and
// amount), as on the first day, days inside the year and the year end.
#include "book/GeneratedBook.h"
#include "book/LedgerJournal.h"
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

    const QString journal = home->path() + "/trial.ledger";
    writeLedgerJournal(journal, true);

    // The first day, a month end, days early, in the middle and late in a month, the year end.
    for (const QDate& asOn : {QDate(2024, 4, 1), QDate(2024, 9, 30), QDate(2024, 10, 9), QDate(2024, 11, 15),
                              QDate(2024, 12, 24), QDate(2025, 3, 31)}) {
        SCOPED_TRACE(asOn.toString(Qt::ISODate).toStdString());
        const QMap<qint64, qint64> peer = ledgerCliBalances(journal, asOn);
        const TrialView v = LoadClosingTrialAlphabetic(asOn, {}, true);
        EXPECT_EQ(v.difference, "");
        EXPECT_EQ(v.totalDr(), v.totalCr());
        int listed = 0;
        for (const TrialRow& r : v.rows) {
            ASSERT_TRUE(r.key.has_value()) << r.head.toStdString();
            const Amount shown = r.debit ? *r.debit : -r.credit.value_or(Amount());
            EXPECT_EQ(shown, Amount::fromPaise(peer.value(*r.key, 0))) << r.head.toStdString();
            ++listed;
        }
        // On the first day only the openings and that day's lines stand.
        EXPECT_GT(listed, asOn == QDate(2024, 4, 1) ? 3 : 10);
        // Every account with a balance is listed (ledger-cli lists only those).
        EXPECT_EQ(listed, peer.size());
    }
}

}  // namespace
}  // namespace hv::test
