// A generated company (the bench generator's small size) with lines of part of a paisa added and
// lines written, changed and removed while the triggers were off, as an outside tool would: after
// the upkeep every kept figure equals the lines counted one by one, and the balance sheet as on
// ten days lists every account at the balance summed directly from its lines, which is also
// ledger-cli's.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "book/BigCompany.h"
#include "book/LedgerJournal.h"
#include "data/Schema.h"
#include "masters/Balances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "statements/FinalAccounts.h"
#include "support/Fixture.h"
#include "support/KeptSums.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

class GeneratedKeptSumsTest : public HomeTest {};

TEST_F(GeneratedKeptSumsTest, EveryKeptFigureAndTheBalanceSheetAgreeWithTheLines) {
    if (QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty())
        GTEST_FAIL() << "ledger (ledger-cli) is not installed: scripts/setup installs it";
    // The bench's small size cut to about a quarter (every kind of entry still made), so that the
    // test stays quick under the sanitizers.
    BigCompanySize size = BigCompanySize::small();
    size.companies = 1;
    size.accounts = 150;
    size.cases = 80;
    size.receipts = 400;
    size.payments = 40;
    size.journals = 20;
    size.contras = 10;
    size.drawMembers = 20;
    size.drawReceiptsMonthly = 6;
    size.bankEntries = 14;
    size.loans = 3;
    const BigCompanyInfo info = generateBigCompany(home->path() + "/book", size);
    OpenSharedDatabases();
    OpenCompany(info.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kBigCompanyUser), QString::fromUtf8(kBigCompanyPassword)));
    const QString conn = QString::fromUtf8(CompanyDb);
    const QSqlDatabase db = companyDb();
    ASSERT_EQ(keptSumsAgainstRows(conn).mid(0, 10), QStringList());

    // Pairs of lines that balance, of amounts SQL's round(x * 100) reads otherwise than the
    // program, on accounts and days picked at random; some of them in the second book.
    const QVector<QVariantMap> accounts = rows(conn, "SELECT AccountID, AccountName, AccountsGroupID FROM Account "
                                                     "ORDER BY AccountID");
    ASSERT_GT(accounts.size(), 100);
    QRandomGenerator rng(72);
    const double odd[] = {1.005, 0.285, 2.675, 1234.565, 0.015, 99.995, 10.005, 0.005};
    qint64 voucher = 9100000;
    const auto pair = [&](int n) {
        for (int i = 0; i < n; ++i, ++voucher) {
            const QVariantMap& d = accounts.at(int(rng.bounded(quint32(accounts.size()))));
            const QVariantMap& c = accounts.at(int(rng.bounded(quint32(accounts.size()))));
            const double amount = odd[rng.bounded(quint32(std::size(odd)))] + double(rng.bounded(3)) * 100;
            const QString date = isoDate(info.yearStart.addDays(int(rng.bounded(365))));
            const int book = rng.bounded(10) == 0 ? 1 : 0;
            for (const auto& [a, debit] : {std::pair{d, true}, std::pair{c, false}})
                exec(conn,
                     "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, AccountsGroupID, "
                     "Amount, DC, Amount1, ON5) VALUES (?, 'Journal', ?, ?, ?, ?, ?, ?, ?, ?)",
                     {voucher, date, a.value("AccountID"), a.value("AccountName"), a.value("AccountsGroupID"), amount,
                      debit ? "D" : "C", debit ? amount : -amount, book});
        }
    };
    pair(30);

    // An outside tool takes the triggers off, writes, changes and removes lines, and sets items
    // off against dues; then the program opens the file.
    const QStringList triggers = [&] {
        QStringList out;
        for (const QVariantMap& r : rows(conn, "SELECT name FROM sqlite_master WHERE type = 'trigger'"))
            out << r.value("name").toString();
        return out;
    }();
    ASSERT_GE(triggers.size(), 15);
    for (const QString& t : triggers)
        exec(conn, QString("DROP TRIGGER %1").arg(t));
    pair(30);
    exec(conn, "UPDATE Ledger SET Amount = Amount + 0.005, Amount1 = Amount1 + (CASE WHEN DC = 'D' THEN 0.005 ELSE "
               "-0.005 END) WHERE VoucherID IN (SELECT VoucherID FROM Ledger WHERE VoucherID < 9100000 "
               "GROUP BY VoucherID HAVING COUNT(*) = 2 ORDER BY VoucherID LIMIT 40)");
    exec(conn, "UPDATE Ledger SET EntryDate = date(EntryDate, '+40 days') WHERE VoucherID IN (SELECT VoucherID FROM "
               "Ledger WHERE EntryDate < ? GROUP BY VoucherID ORDER BY VoucherID DESC LIMIT 30)",
         {isoDate(info.yearEnd.addDays(-60))});
    exec(conn, "DELETE FROM Ledger WHERE VoucherID IN (SELECT VoucherID FROM Ledger GROUP BY VoucherID "
               "ORDER BY VoucherID LIMIT 25 OFFSET 100)");
    exec(conn, "INSERT INTO Ref (RefID, RefNo, VoucherID, AccountID, Method, RefAmount, DueDate) SELECT RefID, RefNo, "
               "9200000, AccountID, 'Adjustment', 0.285, DueDate FROM Ref WHERE Method = 'New Ref' LIMIT 30");
    ASSERT_NE(keptSumsAgainstRows(conn), QStringList());
    schema::UpdateDatabaseSchema(db);
    EXPECT_EQ(keptSumsAgainstRows(conn).mid(0, 10), QStringList());

    // Every account's main-book balance as on a day, summed from its opening and its lines one by
    // one, each signed by its own side.
    struct Line {
        QDate date;
        qint64 paise;
    };
    QHash<qint64, qint64> opening;
    QHash<qint64, QVector<Line>> lines;
    for (QSqlQuery q = exec(conn, "SELECT AccountID, OpBal, DC FROM Account"); q.next();)
        opening[q.value(0).toLongLong()] =
            (q.value(2).toString() == "D" ? 1 : -1) * Amount::fromStored(q.value(1)).paise();
    for (QSqlQuery q = exec(conn, "SELECT AccountID, EntryDate, Amount, DC FROM Ledger WHERE COALESCE(ON5, 0) = 0");
         q.next();)
        lines[q.value(0).toLongLong()].append(
            {dateFromIso(q.value(1)), (q.value(3).toString() == "D" ? 1 : -1) * Amount::fromStored(q.value(2)).paise()});
    const QString journal = home->path() + "/kept.ledger";
    writeLedgerJournal(journal);

    const QDate y = info.yearStart;
    const QDate days[] = {y,
                          y.addDays(8),
                          QDate(y.year(), 6, 15),
                          QDate(y.year(), 6, 30),
                          QDate(y.year(), 9, 3),
                          QDate(y.year(), 11, 28),
                          QDate(y.year(), 12, 31),
                          QDate(y.year() + 1, 1, 1),
                          QDate(y.year() + 1, 2, 14),
                          info.yearEnd};
    for (const QDate& day : days) {
        SCOPED_TRACE(isoDate(day).toStdString());
        const std::optional<BalanceSheet> sheet = LoadBalanceSheet(y, day, false, StockOptions::ofCompany());
        ASSERT_TRUE(sheet.has_value());
        // The figures the sheet counted as on the day.
        const std::optional<QHash<qint64, double>> counted = MasterBalancesAsOn(day);
        ASSERT_TRUE(counted.has_value());
        const QMap<qint64, qint64> peer = ledgerCliBalances(journal, day);
        QStringList differing;
        int nonZero = 0;
        for (QSqlQuery q = exec(conn, "SELECT AccountID FROM Account"); q.next();) {
            const qint64 id = q.value(0).toLongLong();
            qint64 direct = opening.value(id);
            for (const Line& l : lines.value(id))
                if (l.date <= day)
                    direct += l.paise;
            const qint64 listed = Amount::fromStored(counted->value(id)).paise();
            nonZero += direct != 0;
            if (listed != direct || peer.value(id, 0) != direct)
                differing << QString("A%1: sheet %2, lines %3, ledger-cli %4").arg(id).arg(listed).arg(direct).arg(peer.value(id, 0));
        }
        EXPECT_EQ(differing.mid(0, 10), QStringList());
        EXPECT_GT(nonZero, 20);
    }
}

}  // namespace
}  // namespace hv::test
