// A generated company (the bench generator's small size) through a year change and then postings
// in the new year: every account's opening is the closing ledger-cli computes from the closing
// year's rows, and every kept balance of the new year is what ledger-cli computes from the new
// year's rows (never from the kept sums), at the first posting and after 200 more.
#include "data/ResultAccount.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "book/BigCompany.h"
#include "book/LedgerJournal.h"
#include "entries/VoucherPosting.h"
#include "maintenance/YearChange.h"
#include "masters/CarryForward.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

class NewYearLedgerPeerTest : public HomeTest {
protected:
    // Every account whose kept balance is not ledger-cli's, as "A<id>: kept / peer" lines.
    QStringList keptAgainstPeer(const QString& journal) {
        writeLedgerJournal(journal);
        const QMap<qint64, qint64> peer = ledgerCliBalances(journal);
        QStringList out;
        for (const QVariantMap& a : rows(CompanyDb, "SELECT AccountID, Amount1, OpBal1, LedgerPaise FROM Account")) {
            const qint64 id = a.value("AccountID").toLongLong();
            const qint64 kept = toPaise(a.value("Amount1").toDouble());
            const qint64 summed = toPaise(a.value("OpBal1").toDouble()) + a.value("LedgerPaise").toLongLong();
            if (kept != peer.value(id, 0) || summed != peer.value(id, 0))
                out << QString("A%1: kept %2, opening and kept sum %3, ledger-cli %4")
                           .arg(id)
                           .arg(kept)
                           .arg(summed)
                           .arg(peer.value(id, 0));
        }
        return out;
    }
};

TEST_F(NewYearLedgerPeerTest, KeptBalancesOfTheNewYearAreOpeningPlusItsOwnLines) {
    if (QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty())
        GTEST_FAIL() << "ledger (ledger-cli) is not installed: scripts/setup installs it";
    BigCompanySize size = BigCompanySize::small();
    size.companies = 1;
    const BigCompanyInfo info = generateBigCompany(home->path() + "/book", size);
    OpenSharedDatabases();
    OpenCompany(info.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kBigCompanyUser), QString::fromUtf8(kBigCompanyPassword)));
    const QString conn = QString::fromUtf8(CompanyDb);

    // Stored amounts whose paise do not come out of a double exactly (0.29 * 100 is 28.999...,
    // 1.005 * 100 is 100.4999...; a stored 1.005 reads as 1.01), on customers of the closing year.
    const QVector<QVariantMap> customers =
        rows(conn, "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = 16 ORDER BY AccountID LIMIT 12");
    ASSERT_EQ(customers.size(), 12);
    qint64 voucher = 9000000;
    for (int i = 0; i + 2 < customers.size(); i += 3) {
        const struct {
            QVariant id;
            double amount;
            double signedAmount;
        } lines[] = {{customers[i].value("AccountID"), 0.29, 0.29},
                     {customers[i + 1].value("AccountID"), 1.005, 1.005},
                     {customers[i + 2].value("AccountID"), 0.07, 0.07},
                     {1, 1.37, -1.37}};
        for (const auto& l : lines)
            exec(conn, "INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1) "
                       "VALUES (?, '2025-03-30', 'Journal', ?, ?, ?, ?)",
                 {voucher, l.id, l.amount, l.signedAmount > 0 ? "D" : "C", l.signedAmount});
        ++voucher;
    }
    // The closing of every account, by ledger-cli from the closing year's rows.
    const QMap<qint64, qint64> closing = [&] {
        writeLedgerJournal(home->path() + "/closing.ledger");
        return ledgerCliBalances(home->path() + "/closing.ledger");
    }();
    QSet<qint64> secondBook;  // the carry counts those lines too, ledger-cli does not
    for (const QVariantMap& r : rows(conn, "SELECT DISTINCT AccountID FROM Ledger WHERE COALESCE(ON5, 0) <> 0"))
        secondBook.insert(r.value("AccountID").toLongLong());

    const YearChangeResult r = ChangeFinancialYear({info.folder, dataPath(), info.yearStart.addYears(1), info.yearEnd.addYears(1)});
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    OpenCompany(r.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kBigCompanyUser), QString::fromUtf8(kBigCompanyPassword)));

    // Each carried balance to the paisa; the year's net result, what the profit-and-loss accounts
    // close at together, on top of the closing of the account of the results brought forward.
    int carried = 0;
    qint64 result = 0;
    bool resultByPeer = true;  // no profit-and-loss account holds a second-book line
    const GroupTree groups = GroupTree::load();
    for (const QVariantMap& a : rows(conn, "SELECT AccountID, AccountsGroupID, OpBal1 FROM Account")) {
        const qint64 id = a.value("AccountID").toLongLong();
        if (IsProfitAndLossGroup(groups, a.value("AccountsGroupID").toLongLong())) {
            EXPECT_EQ(toPaise(a.value("OpBal1").toDouble()), 0) << "account " << id;  // opens at nothing
            result += closing.value(id, 0);
            resultByPeer = resultByPeer && !secondBook.contains(id);
            continue;
        }
        if (secondBook.contains(id) || id == kResultAccountId)
            continue;
        EXPECT_EQ(toPaise(a.value("OpBal1").toDouble()), closing.value(id, 0)) << "account " << id;
        ++carried;
    }
    EXPECT_GT(carried, 300);
    ASSERT_TRUE(resultByPeer);
    EXPECT_NE(result, 0);
    EXPECT_EQ(toPaise(scalar(conn, "SELECT OpBal1 FROM Account WHERE AccountID = ?", {kResultAccountId}).toDouble()),
              closing.value(kResultAccountId, 0) + result);
    for (const QVariantMap& c : customers)
        EXPECT_NE(closing.value(c.value("AccountID").toLongLong(), 0), 0);

    // The new year's postings: journals between accounts picked at random, of amounts to the paisa.
    const QVector<QVariantMap> accounts = rows(conn, "SELECT AccountID, AccountName FROM Account ORDER BY AccountID");
    QRandomGenerator rng(59);
    int vchNo = 0;
    auto post = [&] {
        const QVariantMap& d = accounts.at(int(rng.bounded(quint32(accounts.size()))));
        QVariantMap c = accounts.at(int(rng.bounded(quint32(accounts.size()))));
        if (c.value("AccountID") == d.value("AccountID"))
            c = accounts.at(0).value("AccountID") == d.value("AccountID") ? accounts.at(1) : accounts.at(0);
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = ++vchNo;
        h.entryDate = info.yearStart.addYears(1).addDays(int(rng.bounded(300)));
        h.userId = 2;
        h.userName = kBigCompanyUser;
        const Amount amount = Amount::fromPaise(1 + qint64(rng.bounded(5000000)));
        VoucherPosting::save(h, {VoucherLine{d.value("AccountID").toLongLong(), d.value("AccountName").toString(), true, amount, "n"},
                                 VoucherLine{c.value("AccountID").toLongLong(), c.value("AccountName").toString(), false, amount, "n"}});
    };
    post();
    EXPECT_EQ(keptAgainstPeer(home->path() + "/first.ledger").mid(0, 10), QStringList());
    for (int i = 0; i < 200; ++i)
        post();
    EXPECT_EQ(keptAgainstPeer(home->path() + "/later.ledger").mid(0, 10), QStringList());
    EXPECT_EQ(scalar(conn, "SELECT COUNT(*) FROM Voucher").toInt(), 201);
}

}  // namespace
}  // namespace hv::test
