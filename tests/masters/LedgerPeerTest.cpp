// Every account's balance as the balance routines give it equals what ledger-cli, the outside
// plain-text ledger program, computes from the same postings.
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "book/GeneratedBook.h"
#include "book/LedgerJournal.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace hv::test {
namespace {

class LedgerPeerTest : public CompanyTest {};

TEST_F(LedgerPeerTest, EveryAccountsBalanceEqualsLedgerCli) {
    if (QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty())
        GTEST_FAIL() << "ledger (ledger-cli) is not installed: scripts/setup installs it";
    BookSize size;
    size.customers = 15;
    size.cases = 40;
    size.receipts = 120;
    size.seed = 11;
    size.bankEntries = 35;  // every bank kind, charges of drafts and transfers included
    generateLendingBook(size);
    // Openings on either side, and a line of the second book that no balance counts.
    const QString conn = QString::fromUtf8(CompanyDb);
    exec(conn, "UPDATE Account SET OpBal = 2500.5, DC = 'D', OpBal1 = 2500.5 WHERE AccountID = 700001");
    exec(conn, "UPDATE Account SET OpBal = 1000, DC = 'C', OpBal1 = -1000 WHERE AccountID = 700002");
    exec(conn, "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5) "
               "VALUES (999999, '2024-06-01', 700003, 77, 'D', 77, 1)");

    const std::optional<QHash<qint64, double>> balances = MasterBalancesAsOn(QDate(2025, 3, 31));
    ASSERT_TRUE(balances);
    QTemporaryDir dir;
    const QString journal = dir.path() + "/books.ledger";
    ASSERT_GT(writeLedgerJournal(journal), 300);
    const QMap<qint64, qint64> peer = ledgerCliBalances(journal);

    qint64 nonZero = 0;
    for (const QVariantMap& a : rows(conn, "SELECT AccountID FROM Account ORDER BY AccountID")) {
        const qint64 id = a.value("AccountID").toLongLong();
        const qint64 ours = toPaise(balances->value(id));
        EXPECT_EQ(ours, peer.value(id, 0)) << "account " << id;
        nonZero += ours != 0;
    }
    EXPECT_GT(nonZero, 15);
    // The one-account routine agrees as well, the opening included.
    EXPECT_EQ(GetBalanceAsOn(700001, QDate(2025, 3, 31))->paise(), peer.value(700001));
}

}  // namespace
}  // namespace hv::test
