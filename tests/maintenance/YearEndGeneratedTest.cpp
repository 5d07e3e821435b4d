// The year's end on a generated company: cases, receipts, bank entries and a draw month with its
// receipts; the year closed and the next one opened; a backup of the closing year restored.
#include "app/LoginState.h"
#include "book/GeneratedBook.h"
#include "book/LedgerJournal.h"
#include "data/ResultAccount.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "maintenance/Backup.h"
#include "maintenance/YearChange.h"
#include "masters/CarryForward.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Per account: the signed closing balance of a year's database (opening plus every line, both
// books), in paise, of the balance-sheet accounts; with result, the closings of the
// profit-and-loss accounts together there: the year's net result, which the new year brings
// forward into Profit & Loss A/c.
QMap<qint64, qint64> yeClosing(const QSqlDatabase& d, qint64* result = nullptr) {
    QMap<qint64, qint64> out;
    const GroupTree groups = GroupTree::load(d);
    for (const QVariantMap& r :
         rows(d, "SELECT a.AccountID, a.AccountsGroupID, "
                 "CAST(round(((CASE WHEN a.DC = 'D' COLLATE BINARY THEN 1 ELSE -1 END) * COALESCE(a.OpBal, 0) "
                 "+ COALESCE((SELECT SUM(CASE WHEN l.DC = 'D' COLLATE BINARY THEN l.Amount ELSE -l.Amount END) "
                 "FROM Ledger l WHERE l.AccountID = a.AccountID), 0)) * 100) AS INTEGER) AS paise FROM Account a")) {
        if (!IsProfitAndLossGroup(groups, r.value("AccountsGroupID").toLongLong()))
            out.insert(r.value("AccountID").toLongLong(), r.value("paise").toLongLong());
        else if (result)
            *result += r.value("paise").toLongLong();
    }
    return out;
}

// Per account: what is still pending of its open items ("New Ref" less what the other side set
// off), in paise, counting only items with something pending.
QMap<qint64, QList<qint64>> yePending(const QSqlDatabase& d) {
    QMap<qint64, QList<qint64>> out;
    for (const QVariantMap& r :
         rows(d, "SELECT n.AccountID, CAST(round((n.RefAmount - COALESCE((SELECT SUM(a.RefAmount) FROM Ref a WHERE "
                 "a.RefID = n.RefID AND a.Method = 'Adjustment' AND a.DC <> n.DC), 0)) * 100) AS INTEGER) AS p "
                 "FROM Ref n WHERE n.Method = 'New Ref' ORDER BY n.AccountID, p"))
        if (r.value("p").toLongLong() != 0)
            out[r.value("AccountID").toLongLong()] << std::abs(r.value("p").toLongLong());
    for (auto& l : out)
        std::sort(l.begin(), l.end());
    return out;
}

QMap<QString, qint64> yeRowCounts(const QSqlDatabase& d) {
    QMap<QString, qint64> out;
    for (const QVariantMap& t : rows(d, "SELECT name FROM sqlite_master WHERE type = 'table'"))
        out.insert(t.value("name").toString(),
                   scalar(d, QString("SELECT count(*) FROM %1").arg(ident(t.value("name").toString()))).toLongLong());
    return out;
}

class YearEndGeneratedTest : public CompanyTest {};

TEST_F(YearEndGeneratedTest, TheNewYearOpensWithTheOldYearsClosingAndABackupRestoresTheSameBooks) {
    BookSize size;
    size.customers = 10;
    size.cases = 24;
    size.receipts = 70;
    const GeneratedBook book = generateLendingBook(size);
    ASSERT_EQ(book.cases.size(), 24);
    // A draw month over the first customers' memberships, and a receipt against it.
    const QVector<QVariantMap> members = rows(db(), "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN "
                                                    "(16, 99) ORDER BY AccountID LIMIT 4");
    ASSERT_EQ(members.size(), 4);
    for (int i = 0; i < members.size(); ++i)
        insertRow(db(), "Ref1",
                  {{"RefID", -1 - i}, {"RefNo", i + 1}, {"VchNo", i + 1}, {"VoucherID", 0}, {"TransactionType", "Account"},
                   {"OT2", "Account"}, {"Method", "New Ref"}, {"AccountID", members[i].value("AccountID")},
                   {"AccountName", members[i].value("AccountName")}, {"DrawNo", i + 1}, {"DrawName", "Gold"},
                   {"RefAmount", 750}, {"SubType", "Active"}});
    DrawMonthPost post;
    post.monthNo = 1;
    post.date = QDate(2025, 1, 5);
    postDrawMonth(post);

    const QString oldFolder = login().CompanyFolder;
    const QString oldFile = oldFolder + "/Brevant12.db";
    qint64 result = 0;
    const QMap<qint64, qint64> closing = yeClosing(db(), &result);
    ASSERT_NE(result, 0);
    const QMap<qint64, QList<qint64>> pending = yePending(db());
    ASSERT_FALSE(pending.isEmpty());
    // The same closing by ledger-cli as on the year's last day, from the lines of both books each
    // signed from its own side and amount (it lists only accounts with a balance).
    const QString journal = home->path() + "/closing.ledger";
    writeLedgerJournal(journal, true);
    QMap<qint64, qint64> peerClosing;
    {
        const QMap<qint64, qint64> peer = ledgerCliBalances(journal, size.yearStart.addYears(1).addDays(-1));
        for (auto it = peer.cbegin(); it != peer.cend(); ++it)
            if (closing.contains(it.key()))
                peerClosing.insert(it.key(), it.value());
    }
    const auto withBalance = [](const QMap<qint64, qint64>& m) {
        QMap<qint64, qint64> out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            if (it.value() != 0)
                out.insert(it.key(), it.value());
        return out;
    };
    ASSERT_GT(peerClosing.size(), 10);
    EXPECT_EQ(withBalance(closing), peerClosing);
    // The draw dues are open items of their members like the instalments.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE DrawNo IS NOT NULL AND Method = 'New Ref'").toInt(), 4);

    const YearChangeResult r =
        ChangeFinancialYear({oldFolder, dataPath(), size.yearStart.addYears(1), size.yearStart.addYears(2).addDays(-1)});
    {
        QSqlDatabase n = Db::open("YearEndNew", r.folder + "/Brevant12.db", true);
        // The new year's opening trial balance is the old year's closing, account by account.
        // A profit-and-loss account opens at nothing.
        const GroupTree groups = GroupTree::load(n);
        QMap<qint64, qint64> opening;
        for (const QVariantMap& a : rows(n, "SELECT AccountID, CAST(round(COALESCE(OpBal1, 0) * 100) AS INTEGER) AS p, "
                                            "AccountsGroupID FROM Account")) {
            if (!IsProfitAndLossGroup(groups, a.value("AccountsGroupID").toLongLong()))
                opening.insert(a.value("AccountID").toLongLong(), a.value("p").toLongLong());
            else
                EXPECT_EQ(a.value("p").toLongLong(), 0) << a.value("AccountID").toLongLong();
        }
        // The results brought forward open at their closing plus the year's net result.
        QMap<qint64, qint64> expected = closing, peerExpected = peerClosing;
        expected[kResultAccountId] += result;
        peerExpected[kResultAccountId] += result;
        EXPECT_EQ(opening, expected);
        EXPECT_EQ(withBalance(opening), withBalance(peerExpected));
        // Every open instalment and draw due is carried with what is pending, and nothing else.
        QMap<qint64, QList<qint64>> carried;
        for (const QVariantMap& i : rows(n, "SELECT AccountID, CAST(round(RefAmount * 100) AS INTEGER) AS p FROM Ref "
                                            "WHERE Method = 'New Ref'"))
            carried[i.value("AccountID").toLongLong()] << i.value("p").toLongLong();
        for (auto& l : carried)
            std::sort(l.begin(), l.end());
        EXPECT_EQ(carried, pending);
        EXPECT_EQ(scalar(n, "PRAGMA integrity_check").toString(), "ok");
        n = QSqlDatabase();
        Db::close("YearEndNew");
    }

    // A backup of the closing year restored elsewhere is the same database.
    const QString archive = home->path() + "/year.zip";
    WriteBackupArchive(oldFile, archive, "Year.db");
    const QString target = home->path() + "/Restored";
    QDir().mkpath(target);
    SnapshotDatabase(oldFile, target + "/Brevant12.db");
    exec(db(), "UPDATE Account SET Amount1 = Amount1 WHERE AccountID = 1");  // the source moves on meanwhile
    {
        QSqlDatabase t = Db::open("YearEndTarget", target + "/Brevant12.db");
        exec(t, "DELETE FROM Ledger WHERE rowid IN (SELECT rowid FROM Ledger LIMIT 5)");  // the target differs
        t = QSqlDatabase();
        Db::close("YearEndTarget");
    }
    RestoreBackupArchive(archive, target);
    QSqlDatabase restored = Db::open("YearEndRestored", target + "/Brevant12.db", true);
    EXPECT_EQ(scalar(restored, "PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(yeRowCounts(restored), yeRowCounts(db()));
    EXPECT_EQ(yeClosing(restored), closing);
    EXPECT_EQ(yePending(restored), pending);
    restored = QSqlDatabase();
    Db::close("YearEndRestored");
}

}  // namespace
