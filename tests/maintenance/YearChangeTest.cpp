#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "data/ResultAccount.h"
#include "data/Schema.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "maintenance/YearChange.h"
#include "masters/GroupTree.h"
#include "statements/StatementGroups.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace hv;
using namespace hv::test;

namespace {

Amount rs(double v) { return Amount::fromStored(v); }

QByteArray yearFileHash(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(CarryForwardRules, ClosingBalanceBecomesOpening) {
    struct Case {
        double opBal;
        const char* dc;
        double debits, credits;
        double expectOpBal;
        const char* expectDc;
        double expectSigned;
    };
    const Case cases[] = {
        {500, "D", 200, 900, 200, "C", -200},  // turns to a credit
        {0, "", 0, 0, 0, "C", 0},              // nothing: a zero credit
        {100, "", 0, 0, 100, "C", -100},       // an empty side is a credit
        {100, "d", 0, 0, 100, "C", -100},      // only "D" is a debit
        {500, "D", 250.5, 0, 750.5, "D", 750.5},
        {0.1, "C", 0.2, 0, 0.1, "D", 0.1},     // exact on paise
    };
    for (const Case& c : cases) {
        const OpeningColumns o = openingColumns(closingBalance(rs(c.opBal), c.dc, rs(c.debits), rs(c.credits)));
        EXPECT_EQ(o.OpBal, rs(c.expectOpBal)) << c.opBal << c.dc;
        EXPECT_EQ(o.DC, QString::fromUtf8(c.expectDc)) << c.opBal << c.dc;
        EXPECT_EQ(o.OpBal1, rs(c.expectSigned));
        EXPECT_EQ(o.Amount1, rs(c.expectSigned));
    }
}

TEST(CarryForwardRules, OpenItemsCarriedByWhatIsPending) {
    struct Case {
        double amount;
        const char* dc;
        double adjusted;
        bool carried;
        double expectAmount;
        const char* expectDc;
    };
    const Case cases[] = {
        {1000, "D", 400 - 0, true, 600, "D"},
        {1000, "D", 1000, false, 0, ""},
        {1000, "D", 1200, true, 200, "C"},
        {1000, "C", 300, true, 700, "C"},
        {100.004, "D", 100, false, 0, ""},  // settled to the paisa
        {100, "D", 99.5, true, 0.5, "D"},
        {1000, "", 1000.001, false, 0, ""},
        {1000, "", 0, true, 1000, "C"},
    };
    for (const Case& c : cases) {
        const auto got = carriedItem({rs(c.amount), c.dc, rs(c.adjusted)});
        ASSERT_EQ(got.has_value(), c.carried) << c.amount << " " << c.adjusted;
        if (got) {
            EXPECT_EQ(got->refAmount, rs(c.expectAmount));
            EXPECT_EQ(got->dc, QString::fromUtf8(c.expectDc));
        }
    }
}

TEST(CarryForwardRules, AdjustmentsOfThreeThirdsSettle) {
    // 333.33 + 333.33 + 333.34 summed as doubles is not exactly 1000.
    const double sum = 333.33 + 333.33 + 333.34;
    EXPECT_FALSE(carriedItem({rs(1000), "D", rs(sum)}).has_value());
}

TEST(CarryForwardRules, ProposedDatesAndRefusals) {
    EXPECT_EQ(proposedNewYearDate(QDate(2024, 4, 1)), QDate(2025, 4, 1));
    EXPECT_EQ(proposedNewYearDate(QDate(2024, 2, 29)), QDate(2025, 2, 28));
    const ClosingYear closing{QString(), QStringLiteral("X"), QDate(2024, 4, 1), QDate(2025, 3, 31)};
    struct Case {
        QDate start, end;
        bool refused;
    };
    const Case cases[] = {
        {QDate(2025, 4, 1), QDate(2026, 3, 31), false},
        {QDate(2025, 4, 1), QDate(2025, 4, 1), true},   // ends where it starts
        {QDate(2026, 3, 31), QDate(2025, 4, 1), true},  // ends before it starts
        {QDate(2025, 3, 31), QDate(2026, 3, 31), true}, // overlaps the closing year
        {QDate(2024, 10, 1), QDate(2025, 9, 30), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!newYearDatesRefusal(closing, c.start, c.end).isEmpty(), c.refused) << c.start.toString().toStdString();
}

// A closing year with accounts, lines and open items.
class YearChangeTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        oldFolder = login().CompanyFolder;
        oldFile = oldFolder + "/Brevant12.db";
        QSqlDatabase d = db();
        auto account = [&](int id, const char* name, int group, QVariant opBal, const char* dc) {
            exec(d, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, MyOpBal, DC1) VALUES (?,?,?,?,?,77,'D')",
                 {id, name, group, opBal, dc});
        };
        account(101, "Ravi Kumar", 16, 500, "D");
        account(102, "Office Rent", 25, 300, "D");
        account(103, "Old Party", 16, 100, "");
        account(104, "Quiet Party", 17, QVariant(), "");
        account(105, "Suspense", 8, 40, "D");
        auto line = [&](int voucher, int account, double amount, const char* dc, int on5, const char* date) {
            exec(d, "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5, EntryDate) VALUES (?,?,?,?,?,?)",
                 {voucher, account, amount, dc, on5, date});
        };
        line(1, 101, 200, "D", 0, "2024-05-01");
        line(2, 101, 900, "C", 1, "2025-03-31");  // second book counts too
        line(3, 102, 50, "D", 0, "2024-06-01");
        exec(d, "INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (1, '2024-05-01', 'Receipt')");
        auto ref = [&](int refId, int account, const char* method, double amount, const char* dc, QVariant entry = "2024-06-01") {
            exec(d, "INSERT INTO Ref (RefID, RefNo, VoucherID, AccountID, AccountName, Method, RefAmount, DC, DueDate, EntryDate, OT1,"
                    " TransactionType, AccountsGroupID, AccountsGroupName) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,16,'Sundry Debtors')",
                 {refId, refId * 10, 50 + refId, account, "P" + QString::number(account), method, amount, dc, "2024-07-01",
                  entry, "C-" + QString::number(refId), "New Case"});
        };
        ref(5, 101, "New Ref", 1000, "D");
        ref(5, 101, "Adjustment", 400, "C");
        ref(5, 101, "Adjustment", 50, "D");  // own side: not counted
        ref(6, 101, "New Ref", 1000, "D");
        ref(6, 101, "Adjustment", 1000, "C");  // settled
        ref(7, 103, "New Ref", 1000, "D", QVariant());
        ref(7, 103, "Adjustment", 1200, "C");
        ref(3, 104, "New Ref", 1000, "C");
        ref(3, 104, "Adjustment", 300, "D");
        request = {oldFolder, dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)};
    }

    QString oldFolder, oldFile;
    YearChangeRequest request;
};

// The references' indexes and triggers are taken off while the items go in: the new year has
// every index and trigger a new company has, as the schema writes them, and they work.
TEST_F(YearChangeTest, TheNewYearHasEveryIndexAndTriggerOfANewCompany) {
    const YearChangeResult r = ChangeFinancialYear(request);
    const QString objects = "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') ORDER BY name";
    QSqlDatabase fresh = Db::open("FreshCompany", home->path() + "/fresh.db");
    schema::createCompanyDatabase(fresh);
    const auto expected = rows(fresh, objects);
    fresh = QSqlDatabase();
    Db::close("FreshCompany");
    QSqlDatabase n = Db::open("NewYearObjects", r.folder + "/Brevant12.db");
    EXPECT_EQ(rows(n, objects), expected);
    EXPECT_EQ(scalar(n, "PRAGMA integrity_check").toString(), "ok");
    // A receipt set against a carried item reaches its kept sums through the trigger put back.
    exec(n, "INSERT INTO Ref (RefID, AccountID, Method, RefAmount, DC) VALUES (-1, 101, 'Adjustment', 250, 'C')");
    EXPECT_EQ(scalar(n, "SELECT ReceivedPaise FROM RefDueSums WHERE RefID = -1").toLongLong(), 25000);
    n = QSqlDatabase();
    Db::close("NewYearObjects");
}

// The change reads the later half of the closing year's references on a second connection: an
// item and its set-offs on either side of the halfway row, keys of text among them, carry as one
// pass over the table carries them, each item with its own account's name.
TEST_F(YearChangeTest, ItemsAndSetOffsOnEitherSideOfTheHalfwayRowCarryAsOnePass) {
    exec(db(), "DELETE FROM Ref");
    const auto ref = [&](qint64 row, QVariant refId, int account, const char* method, double amount, const char* dc) {
        exec(db(), "INSERT INTO Ref (rowid, RefID, VoucherID, AccountID, AccountName, Method, RefAmount, DC, TransactionType) "
                   "VALUES (?,?,?,?,?,?,?,?,'Bill')",
             {row, refId, 60, account, "P" + QString::number(account), method, amount, dc});
    };
    ref(10, 1, 101, "New Ref", 1000, "D");
    ref(11, "K", 101, "Adjustment", 300, "C");  // set against an item of the later half
    ref(12, "M", 103, "New Ref", 700, "C");
    ref(5000, "K", 101, "New Ref", 500, "D");
    ref(5001, 1, 101, "Adjustment", 400, "C");  // set against an item of the first half
    ref(5002, "M", 103, "Adjustment", 0.1, "D");
    ref(5003, "M", 103, "Adjustment", 0.2, "D");
    ref(5004, 2, 104, "New Ref", 90, "D");
    QStringList told;
    const YearChangeResult r =
        ChangeFinancialYear(request, {[&](const QString& s) {
                                          if (s.startsWith("Bill By Bill"))
                                              told << s;
                                      },
                                      {}});
    EXPECT_EQ(told, (QStringList{"Bill By Bill Account Update : P101", "Bill By Bill Account Update : P103",
                                 "Bill By Bill Account Update : P104"}));
    QSqlDatabase n = Db::open("NewYearHalves", r.folder + "/Brevant12.db", true);
    QStringList carried;
    for (const QVariantMap& row : rows(n, "SELECT AccountID, AccountName, RefAmount, DC FROM Ref WHERE VoucherID = 0 ORDER BY rowid"))
        carried << QStringLiteral("%1 %2 %3 %4")
                       .arg(row.value("AccountID").toLongLong())
                       .arg(row.value("AccountName").toString(), Amount::fromStored(row.value("RefAmount")).format00(),
                            row.value("DC").toString());
    n = QSqlDatabase();
    Db::close("NewYearHalves");
    EXPECT_EQ(carried, (QStringList{"101 P101 600.00 D", "101 P101 200.00 D", "103 P103 699.70 C", "104 P104 90.00 D"}));
}

TEST_F(YearChangeTest, NewYearCarriesBalancesItemsAndMasters) {
    const QByteArray before = yearFileHash(oldFile);
    const QVariantMap oldListRow = firstRow(CompanyListDb, "SELECT * FROM Company WHERE CompanyID = ?", {companyId});
    QStringList statuses;
    QVector<QPair<int, int>> progress;
    YearChangeObserver obs{[&](const QString& s) { statuses << s; }, [&](int v, int m) { progress.append({v, m}); }};
    const YearChangeResult r = ChangeFinancialYear(request, obs);

    EXPECT_EQ(r.companyId, companyId + 1);
    EXPECT_EQ(r.folder, dataPath() + "/Data " + QString::number(companyId + 1));
    EXPECT_TRUE(statuses.contains("Switching to New Financial Year"));
    EXPECT_TRUE(statuses.contains("Account Update : Ravi Kumar"));
    EXPECT_TRUE(statuses.contains("Bill By Bill Account Update : P101"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), qMakePair(0, 0));  // the bar is hidden at the end

    // The closing year is untouched: file, row, folder.
    EXPECT_EQ(yearFileHash(oldFile), before);
    EXPECT_EQ(firstRow(CompanyListDb, "SELECT * FROM Company WHERE CompanyID = ?", {companyId}), oldListRow);

    const QVariantMap row = firstRow(CompanyListDb, "SELECT * FROM Company WHERE CompanyID = ?", {r.companyId});
    EXPECT_EQ(row.value("path").toString(), r.folder);
    EXPECT_EQ(row.value("StartDate").toString(), "01-04-2025");
    EXPECT_EQ(row.value("EndDate").toString(), "31-03-2026");
    EXPECT_EQ(row.value("CompanyName").toString(), "Test Finance");
    EXPECT_EQ(row.value("address2").toString(), QString());
    EXPECT_FALSE(row.value("address2").isNull());

    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    EXPECT_EQ(scalar(n, "SELECT OM1 FROM Company").toString(), oldFolder);
    EXPECT_EQ(scalar(n, "SELECT StartDate || ' ' || EndDate FROM FinancialYear").toString(), "2025-04-01 2026-03-31");
    for (const char* t : {"Voucher", "Ledger", "Login", "TimeLine", "Reminder", "Barcode"})
        EXPECT_EQ(scalar(n, QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(scalar(n, "SELECT UserName FROM Users WHERE UserID = 2").toString(), kUser);

    struct Expect {
        int id;
        double opBal;
        const char* dc;
        double signed_;
    };
    // An expense account opens at nothing; the suspense account at its closing balance.
    const Expect accounts[] = {
        {101, 200, "C", -200}, {102, 0, "C", 0}, {103, 100, "C", -100}, {104, 0, "C", 0}, {105, 40, "D", 40}};
    for (const Expect& e : accounts) {
        const QVariantMap a = firstRow(n, "SELECT OpBal, DC, OpBal1, Amount1, MyOpBal FROM Account WHERE AccountID = ?", {e.id});
        EXPECT_EQ(Amount::fromStored(a.value("OpBal")), rs(e.opBal)) << e.id;
        EXPECT_EQ(a.value("DC").toString(), e.dc) << e.id;
        EXPECT_EQ(Amount::fromStored(a.value("OpBal1")), rs(e.signed_)) << e.id;
        EXPECT_EQ(Amount::fromStored(a.value("Amount1")), rs(e.signed_)) << e.id;
        EXPECT_EQ(a.value("MyOpBal").toDouble(), 77) << e.id;  // the second book's opening is copied
    }

    // Open items: keys below every key, in account and item order; settled ones left behind.
    const auto items = rows(n, "SELECT RefID, AccountID, RefAmount, DC, VoucherID, VchNo, OT1, EntryDate, DueDate, AccountsGroupID "
                               "FROM Ref WHERE Method = 'New Ref' ORDER BY RefID DESC");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].value("RefID").toInt(), -1);
    EXPECT_EQ(items[0].value("AccountID").toInt(), 101);
    EXPECT_EQ(items[0].value("RefAmount").toDouble(), 600);
    EXPECT_EQ(items[0].value("DC").toString(), "D");
    EXPECT_EQ(items[0].value("VoucherID").toInt(), 0);
    EXPECT_EQ(items[0].value("OT1").toString(), "C-5");
    EXPECT_EQ(items[0].value("DueDate").toString(), "2024-07-01");
    EXPECT_EQ(items[0].value("AccountsGroupID").toInt(), 16);
    EXPECT_EQ(items[1].value("RefID").toInt(), -2);
    EXPECT_EQ(items[1].value("AccountID").toInt(), 103);
    EXPECT_EQ(items[1].value("RefAmount").toDouble(), 200);
    EXPECT_EQ(items[1].value("DC").toString(), "C");
    EXPECT_TRUE(items[1].value("EntryDate").isNull());  // no date to carry
    EXPECT_EQ(items[2].value("AccountID").toInt(), 104);
    EXPECT_EQ(items[2].value("RefAmount").toDouble(), 700);
    EXPECT_EQ(items[2].value("DC").toString(), "C");
    EXPECT_EQ(scalar(n, "SELECT count(*) FROM Ref WHERE Method = 'Adjustment'").toInt(), 0);
    // They are written in that order too: the file keeps them from the highest key down.
    EXPECT_EQ(scalar(n, "SELECT group_concat(CAST(RefID AS INTEGER), ',') FROM (SELECT RefID FROM Ref ORDER BY rowid)").toString(),
              "-1,-2,-3");
    // The new year's kept received sums: each carried item open, nothing received against it.
    const auto kept = rows(n, "SELECT k.RefID, k.Paise, k.ReceivedPaise, k.DueDate FROM RefDueSums k "
                              "JOIN Ref r ON r.rowid = k.RefRow AND r.RefID = k.RefID ORDER BY k.RefID DESC");
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].value("RefID").toInt(), -1);
    EXPECT_EQ(kept[0].value("Paise").toLongLong(), 60000);
    EXPECT_EQ(kept[0].value("DueDate").toString(), "2024-07-01");
    EXPECT_EQ(kept[2].value("Paise").toLongLong(), 70000);
    for (const QVariantMap& k : kept)
        EXPECT_EQ(k.value("ReceivedPaise").toLongLong(), 0) << k.value("RefID").toInt();
    n = QSqlDatabase();
    Db::close("NewYearCheck");

    // Both years are listed.
    const auto listed = ScanCompanies(dataPathText());
    EXPECT_EQ(listed.size(), 2);
}

TEST_F(YearChangeTest, OpeningOfEveryCarriedAccountIsTheClosingOfTheOldYear) {
    const YearChangeResult r = ChangeFinancialYear(request);
    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    const auto closing = rows(db(), "SELECT a.AccountID, a.AccountsGroupID,"
                                    " (CASE WHEN a.DC = 'D' COLLATE BINARY THEN 1 ELSE -1 END) * COALESCE(a.OpBal, 0)"
                                    " + COALESCE((SELECT SUM(CASE WHEN l.DC = 'D' COLLATE BINARY THEN l.Amount ELSE -l.Amount END)"
                                    "   FROM Ledger l WHERE l.AccountID = a.AccountID), 0) AS closing FROM Account a");
    const GroupTree groups = GroupTree::load(db());
    int compared = 0;
    // The profit-and-loss accounts' closings together: the year's net result (the office rent's 350 Dr).
    Amount result;
    for (const QVariantMap& c : closing)
        if (IsProfitAndLossGroup(groups, c.value("AccountsGroupID").toLongLong()))
            result += Amount::fromStored(c.value("closing"));
    EXPECT_EQ(result, rs(350));
    for (const QVariantMap& c : closing) {
        const QVariant opening = scalar(n, "SELECT OpBal1 FROM Account WHERE AccountID = ?", {c.value("AccountID")});
        const bool profitAndLoss = IsProfitAndLossGroup(groups, c.value("AccountsGroupID").toLongLong());
        const Amount carried = profitAndLoss ? Amount() : Amount::fromStored(c.value("closing"));
        // The results brought forward take the year's on top of their own closing.
        EXPECT_EQ(Amount::fromStored(opening), c.value("AccountID").toLongLong() == kResultAccountId ? carried + result : carried)
            << c.value("AccountID").toInt();
        ++compared;
    }
    EXPECT_GE(compared, 5);
    n = QSqlDatabase();
    Db::close("NewYearCheck");
}

// An account of Profit & Loss itself or of a group made directly under it stands in the profit
// and loss account of the closing year: it opens the new year at nothing, as the expense and
// income accounts do. A group made under a balance-sheet group carries its balance.
TEST_F(YearChangeTest, AccountsUnderProfitAndLossItselfOpenAtNothing) {
    QSqlDatabase d = db();
    exec(d, "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES "
            "(300, 'Partners Remuneration', 9), (301, 'Staff Deposits', 3)");
    const auto account = [&](int id, const char* name, int group, double debits, double credits) {
        exec(d, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (?,?,?,0,'D')",
             {id, name, group});
        exec(d, "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5, EntryDate) VALUES (9,?,?,'D',0,'2024-08-01')",
             {id, debits});
        exec(d, "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5, EntryDate) VALUES (9,?,?,'C',0,'2024-08-02')",
             {id, credits});
    };
    account(110, "Partner Salary", 300, 1250, 0);
    account(111, "Profit Adjustment", 9, 0, 400);
    account(112, "Staff Deposit", 301, 0, 700);
    const StatementGroups places = StatementGroups::load();
    EXPECT_EQ(places.head(300), StatementHead::ProfitLoss);
    EXPECT_EQ(places.head(9), StatementHead::ProfitLoss);
    EXPECT_EQ(places.head(301), StatementHead::BalanceSheet);

    const YearChangeResult r = ChangeFinancialYear(request);
    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    const auto openingOf = [&](int id) { return rs(scalar(n, "SELECT OpBal1 FROM Account WHERE AccountID = ?", {id}).toDouble()); };
    EXPECT_EQ(openingOf(110), Amount());
    EXPECT_EQ(openingOf(111), Amount());
    EXPECT_EQ(openingOf(112), rs(-700));
    EXPECT_EQ(openingOf(102), Amount());  // Indirect Expenses
    n = QSqlDatabase();
    Db::close("NewYearCheck");
}

// The rows of the fixed profit-and-loss groups gone from the group list (a damaged or trimmed
// file): their accounts still open at nothing. An account of another missing group carries its
// balance, as the balance sheet lists it under "Not classified".
TEST_F(YearChangeTest, AccountsOfMissingProfitAndLossGroupsOpenAtNothing) {
    QSqlDatabase d = db();
    exec(d, "DELETE FROM AccountsGroup WHERE AccountsGroupID IN (22, 23, 26, 27)");
    struct Case {
        int id, group;
        double signedAmount;
        Amount opening;
    };
    const Case cases[] = {
        {120, 22, 800, Amount()},   {121, 23, -9000, Amount()}, {122, 26, -350, Amount()},
        {123, 27, -125.5, Amount()}, {124, 777, 60, rs(60)},
    };
    for (const Case& c : cases) {
        exec(d, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (?,?,?,0,'D')",
             {c.id, "Account " + QString::number(c.id), c.group});
        exec(d, "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5, EntryDate) VALUES (9,?,?,?,0,'2024-08-01')",
             {c.id, std::abs(c.signedAmount), c.signedAmount > 0 ? "D" : "C"});
    }
    const YearChangeResult r = ChangeFinancialYear(request);
    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    for (const Case& c : cases)
        EXPECT_EQ(rs(scalar(n, "SELECT OpBal1 FROM Account WHERE AccountID = ?", {c.id}).toDouble()), c.opening)
            << c.group;
    n = QSqlDatabase();
    Db::close("NewYearCheck");
}

TEST_F(YearChangeTest, DrawDuesCarryWhatDrawReceiptsLeftWithTheirDrawNumber) {
    QSqlDatabase d = db();
    const auto drawRow = [&](int refId, int account, const char* kind, const char* method, double amount,
                             const char* dc, double drawNo, const char* date) {
        exec(d, "INSERT INTO Ref (RefID, RefNo, VoucherID, AccountID, AccountName, Method, RefAmount, DC, EntryDate,"
                " TransactionType, DrawNo, DrawName) VALUES (?,?,?,?,?,?,?,?,?,?,?,'Gold')",
             {refId, drawNo, 80 + refId, account, "P" + QString::number(account), method, amount, dc, date, kind, drawNo});
    };
    // Ravi: three months of 2000 on draw 7, 5000 paid by draw receipts: the last month keeps 1000.
    drawRow(21, 101, "Journal", "New Ref", 2000, "D", 7, "2024-05-01");
    drawRow(22, 101, "Journal", "New Ref", 2000, "D", 7, "2024-06-01");
    drawRow(23, 101, "Journal", "New Ref", 2000, "D", 7, "2024-07-01");
    drawRow(24, 101, "Draw Receipt", "Adjustment", 3000, "C", 7, "2024-06-10");
    drawRow(25, 101, "Draw Receipt", "Adjustment", 2000, "C", 7, "2024-07-10");
    // Old Party: two months of 500 on draw 8, paid in full by one receipt: nothing carried.
    drawRow(26, 103, "Journal", "New Ref", 500, "D", 8, "2024-05-01");
    drawRow(27, 103, "Journal", "New Ref", 500, "D", 8, "2024-06-01");
    drawRow(28, 103, "Draw Receipt", "Adjustment", 1000, "C", 8, "2024-06-02");

    const YearChangeResult r = ChangeFinancialYear(request, {});
    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    const auto draws = rows(n, "SELECT AccountID, RefAmount, DC, DrawNo, DrawName, EntryDate FROM Ref "
                               "WHERE Method = 'New Ref' AND IFNULL(DrawNo, 0) <> 0 ORDER BY RefID DESC");
    ASSERT_EQ(draws.size(), 1);
    EXPECT_EQ(draws[0].value("AccountID").toInt(), 101);
    EXPECT_EQ(draws[0].value("RefAmount").toDouble(), 1000);
    EXPECT_EQ(draws[0].value("DC").toString(), "D");
    EXPECT_EQ(draws[0].value("DrawNo").toDouble(), 7);
    EXPECT_EQ(draws[0].value("DrawName").toString(), "Gold");
    EXPECT_EQ(draws[0].value("EntryDate").toString(), "2024-07-01");
    // The other items are carried as before.
    EXPECT_EQ(scalar(n, "SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref'").toInt(), 4);
    n = QSqlDatabase();
    Db::close("NewYearCheck");
}

// A carried item keeps the day of its stored due and entry dates: a day as it is, the day of a
// date-time, and any text that is no real day unchanged.
TEST_F(YearChangeTest, CarriedItemsKeepTheDayOfTheirStoredDates) {
    struct Case {
        const char* stored;
        const char* carried;
    };
    const Case cases[] = {
        {"2024-07-01", "2024-07-01"},
        {"2024-07-01 10:30:00", "2024-07-01"},
        {" 2024-07-01", "2024-07-01"},
        {"2024-02-29", "2024-02-29"},
        {"2023-02-29", "2023-02-29"},  // no such day: kept as stored
        {"2024-13-01", "2024-13-01"},
        {"0000-01-01", "0000-01-01"},
        {"0999-01-05", "0999-01-05"},
        {"01-07-2024", "01-07-2024"},
        {"2024/07/01", "2024/07/01"},
        {"2024-07-1x", "2024-07-1x"},
        {"later", "later"},
    };
    QSqlDatabase d = db();
    int refId = 40;
    for (const Case& c : cases) {
        ++refId;
        exec(d, "INSERT INTO Ref (RefID, AccountID, AccountName, Method, RefAmount, DC, DueDate, EntryDate, OT1)"
                " VALUES (?, 101, 'P101', 'New Ref', 10, 'D', ?, ?, ?)",
             {refId, c.stored, c.stored, "D-" + QString::number(refId)});
    }
    const YearChangeResult r = ChangeFinancialYear(request, {});
    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    refId = 40;
    for (const Case& c : cases) {
        ++refId;
        const QVariantMap row = firstRow(n, "SELECT DueDate, EntryDate, typeof(DueDate) AS kind FROM Ref WHERE OT1 = ?",
                                         {"D-" + QString::number(refId)});
        EXPECT_EQ(row.value("DueDate").toString(), c.carried) << c.stored;
        EXPECT_EQ(row.value("EntryDate").toString(), c.carried) << c.stored;
        EXPECT_EQ(row.value("kind").toString(), "text") << c.stored;
    }
    n = QSqlDatabase();
    Db::close("NewYearCheck");
}

TEST_F(YearChangeTest, NewIdSkipsFoldersWhereTheFolderIsMade) {
    exec(CompanyListDb, "INSERT INTO Company (CompanyID, CompanyName) VALUES (7, 'Other')");
    QDir(dataPath()).mkdir("Data 8");
    QDir(dataPath()).mkdir("Data 9");
    EXPECT_EQ(nextYearCompanyId(dataPath()), 10);
    // Another data path: its own folders count, not those of the home's Data folder.
    const QString other = home->path() + "/Elsewhere";
    QDir().mkpath(other + "/Data 8");
    EXPECT_EQ(nextYearCompanyId(other), 9);
    request.dataPath = other;
    const YearChangeResult r = ChangeFinancialYear(request);
    EXPECT_EQ(r.folder, other + "/Data 9");
    EXPECT_TRUE(QFileInfo(other + "/Data 9/Brevant12.db").isFile());
}

TEST_F(YearChangeTest, RefusedOrFailedChangeLeavesNothing) {
    const int listed = scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt();
    const QStringList folders = QDir(dataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    auto nothingLeft = [&] {
        EXPECT_EQ(scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt(), listed);
        EXPECT_EQ(QDir(dataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
    };
    // Dates that overlap the closing year.
    YearChangeRequest bad = request;
    bad.start = QDate(2025, 1, 1);
    try {
        ChangeFinancialYear(bad);
        ADD_FAILURE() << "overlapping year taken";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "The new financial year must start after the closing year ends (31-03-2025).");
    }
    nothingLeft();
    // A data path that does not exist.
    bad = request;
    bad.dataPath = home->path() + "/missing";
    EXPECT_THROW(ChangeFinancialYear(bad), std::runtime_error);
    nothingLeft();
    // A closing year whose record of the lines carried into it is gone: the second thread, which
    // reads them, fails the change.
    exec(db(), "INSERT INTO YearCarry (FromFolder, FromStart, FromEnd, HighestAccountID) VALUES ('x', '2023-04-01', "
               "'2024-03-31', 0)");
    exec(db(), "ALTER TABLE CarriedBankLine RENAME TO CarriedBankLineGone");
    EXPECT_ANY_THROW(ChangeFinancialYear(request));
    nothingLeft();
    exec(db(), "ALTER TABLE CarriedBankLineGone RENAME TO CarriedBankLine");
    exec(db(), "DELETE FROM YearCarry");
    // A master table the closing year lacks: the change fails after the list row would be due.
    exec(db(), "DROP TABLE Design");
    EXPECT_ANY_THROW(ChangeFinancialYear(request));
    nothingLeft();
}

TEST_F(YearChangeTest, BalancesAreCarriedToThePaisaByRoundingEachStoredAmount) {
    // Stored amounts whose paise do not come out exactly from a double: 0.29 * 100 is
    // 28.999..., 1.005 * 100 is 100.4999... A stored 1.005 is read as 1.01, as everywhere else.
    struct Case {
        int id;
        QVariant opBal;
        const char* dc;
        QVector<QPair<double, const char*>> lines;
        qint64 expectPaise;  // signed, debit positive
    };
    const Case cases[] = {
        {201, 0.07, "D", {{0.29, "D"}, {0.29, "D"}, {0.29, "D"}}, 94},
        {202, QVariant(), "", {{1.005, "D"}}, 101},
        {203, 1.005, "C", {{0.07, "D"}}, -94},
        {204, 0, "D", {{0.29, "C"}, {0.29, "C"}, {0.29, "C"}, {0.29, "C"}, {0.29, "C"}, {0.07, "C"}}, -152},
    };
    int voucher = 500;
    for (const Case& c : cases) {
        exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (?, ?, 16, ?, ?)",
             {c.id, "Paise " + QString::number(c.id), c.opBal, c.dc});
        for (const auto& [amount, dc] : c.lines)
            exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, EntryDate) VALUES (?, ?, ?, ?, '2024-09-01')",
                 {voucher++, c.id, amount, dc});
    }
    const YearChangeResult r = ChangeFinancialYear(request);
    QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
    for (const Case& c : cases) {
        const QVariantMap a = firstRow(n, "SELECT OpBal, DC, OpBal1, Amount1 FROM Account WHERE AccountID = ?", {c.id});
        EXPECT_EQ(Amount::fromStored(a.value("OpBal1")).paise(), c.expectPaise) << c.id;
        EXPECT_EQ(Amount::fromStored(a.value("Amount1")).paise(), c.expectPaise) << c.id;
        EXPECT_EQ(Amount::fromStored(a.value("OpBal")).paise(), std::abs(c.expectPaise)) << c.id;
        EXPECT_EQ(a.value("DC").toString(), c.expectPaise > 0 ? "D" : "C") << c.id;
    }
    n = QSqlDatabase();
    Db::close("NewYearCheck");
}

// The new year's kept sums count its own lines only: the closing year's, which the carried
// opening holds already, are not counted a second time.
TEST_F(YearChangeTest, KeptBalancesOfTheNewYearCountOnlyItsOwnLines) {
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1, Amount1, LedgerPaise)"
               " VALUES (301, 'Big Party', 16, 152651.45, 'D', 152651.45, 152651.45, 0)");
    auto journal = [](int no, const QDate& day, qint64 debitId, const char* debitName, qint64 creditId,
                      const char* creditName, double amount) {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = no;
        h.entryDate = day;
        h.userId = 2;
        h.userName = kUser;
        const Amount a = Amount::fromStored(amount);
        VoucherPosting::save(h, {VoucherLine{debitId, debitName, true, a, "j"}, VoucherLine{creditId, creditName, false, a, "j"}});
    };
    journal(1, QDate(2024, 6, 1), 301, "Big Party", 1, "Cash", 1000);
    journal(2, QDate(2024, 7, 1), 1, "Cash", 301, "Big Party", 250.5);
    ASSERT_NE(scalar(db(), "SELECT LedgerPaise FROM Account WHERE AccountID = 301").toLongLong(), 0);
    const YearChangeResult r = ChangeFinancialYear(request);

    {
        QSqlDatabase n = Db::open("NewYearCheck", r.folder + "/Brevant12.db", true);
        EXPECT_EQ(scalar(n, "SELECT COUNT(*) FROM Account WHERE COALESCE(LedgerPaise, 0) <> 0").toInt(), 0);
        EXPECT_EQ(scalar(n, "SELECT COUNT(*) FROM Account WHERE CAST(round(COALESCE(Amount1, 0) * 100) AS INTEGER) "
                            "<> CAST(round(COALESCE(OpBal1, 0) * 100) AS INTEGER)")
                      .toInt(),
                  0);
        EXPECT_EQ(scalar(n, "SELECT COUNT(*) FROM LedgerMonthSums").toInt(), 0);
        EXPECT_EQ(scalar(n, "SELECT COUNT(*) FROM LedgerTrialSums").toInt(), 0);
        EXPECT_EQ(scalar(n, "SELECT COUNT(*) FROM RefDueSums").toInt(),
                  scalar(n, "SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref'").toInt());
        n = QSqlDatabase();
        Db::close("NewYearCheck");
    }

    // The new year opened, and one journal crediting the party 10.
    OpenCompany(r.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    journal(1, QDate(2025, 4, 10), 1, "Cash", 301, "Big Party", 10);
    const Amount opening = Amount::fromStored(152651.45 + 1000 - 250.5);
    EXPECT_EQ(Amount::fromStored(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = 301")),
              opening - Amount::fromStored(10));
    EXPECT_EQ(scalar(db(), "SELECT LedgerPaise FROM Account WHERE AccountID = 301").toLongLong(), -1000);
}

// A new year made by a year change that copied the closing year's kept sums is mended by the
// upkeep the first time the program opens it.
TEST_F(YearChangeTest, TheUpkeepMendsKeptSumsCopiedFromTheClosingYear) {
    const YearChangeResult r = ChangeFinancialYear(request);
    const QString file = r.folder + "/Brevant12.db";
    {
        // As the faulty change left it: the closing year's sums and balance of an uncarried
        // account, the sum of a carried one, and a line of the new year counted on top.
        QSqlDatabase n = Db::open("NewYearFault", file);
        exec(n, "UPDATE Account SET LedgerPaise = 70000 WHERE AccountID = 101");
        exec(n, "UPDATE Account SET LedgerPaise = 5000, Amount1 = 350 WHERE AccountID = 102");
        exec(n, "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, Amount1, EntryDate) VALUES (1, 101, 10, 'C', -10, '2025-04-10')");
        exec(n, "UPDATE Account SET Amount1 = 500 WHERE AccountID = 101");
        exec(n, "UPDATE Account SET LedgerPaise = NULL, Amount1 = 9 WHERE AccountID = 103");  // not known yet
        exec(n, "PRAGMA user_version = 12345");
        n = QSqlDatabase();
        Db::close("NewYearFault");
    }
    OpenCompany(r.folder);
    const auto kept = [&](int id) { return firstRow(db(), "SELECT LedgerPaise, Amount1, OpBal1 FROM Account WHERE AccountID = ?", {id}); };
    EXPECT_EQ(kept(101).value("LedgerPaise").toLongLong(), -1000);
    EXPECT_EQ(Amount::fromStored(kept(101).value("Amount1")), Amount::fromStored(-210));
    EXPECT_EQ(kept(102).value("LedgerPaise").toLongLong(), 0);
    EXPECT_EQ(Amount::fromStored(kept(102).value("Amount1")), Amount::fromStored(kept(102).value("OpBal1")));
    // A sum not known yet is counted (the new year has no line of 103), and the cached balance
    // is the closing balance again.
    EXPECT_EQ(kept(103).value("LedgerPaise").toLongLong(), 0);
    EXPECT_EQ(Amount::fromStored(kept(103).value("Amount1")), Amount::fromStored(kept(103).value("OpBal1")));
    // Once: a sum set wrong after the upkeep stamped the file is not counted again at each opening.
    exec(db(), "UPDATE Account SET LedgerPaise = 1 WHERE AccountID = 102");
    OpenCompany(r.folder);
    EXPECT_EQ(kept(102).value("LedgerPaise").toLongLong(), 1);
}

// The child of the kill test: runs one year change and ends the process at the step named in
// HALVANE_YEAR_KILL_AT ("carrying": inside the carry-forward, else a step of the change's hook).
QByteArray ycKillAt;
void ycOnStep(const char* step) {
    if (ycKillAt == step)
        _exit(3);
}

class YearChangeKillChild : public ::testing::Test {
public:
    void TestBody() override {
        Home::setDir(qEnvironmentVariable("HALVANE_HOME"));
        OpenSharedDatabases();
        ycKillAt = qEnvironmentVariable("HALVANE_YEAR_KILL_AT").toUtf8();
        setYearChangeStepHook(ycOnStep);
        YearChangeObserver obs;
        obs.status = [](const QString& s) {
            if (ycKillAt == "carrying" && s.startsWith("Account Update : "))
                _exit(3);
        };
        ChangeFinancialYear({qEnvironmentVariable("HALVANE_YEAR_KILL"), dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)}, obs);
        setYearChangeStepHook(nullptr);
    }
};

// The child's test exists only in the child, so that a normal run never sees it.
[[maybe_unused]] const bool ycChildRegistered =
    qEnvironmentVariableIsSet("HALVANE_YEAR_KILL") &&
    (::testing::RegisterTest("YearChangeKillChild", "RunsOneChange", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new YearChangeKillChild; }),
     true);

TEST_F(YearChangeTest, KilledAtAnyStepTheNewYearIsWholeOrAbsentAfterTheNextStart) {
    // The closing year's file alone holds its books (a child that ends last with the file open
    // may fold the log into it, which changes no row but would change the bytes).
    exec(db(), "PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray before = yearFileHash(oldFile);
    const QString oldDir = QFileInfo(oldFolder).fileName();
    struct Point {
        const char* at;
        bool present;  // the new year, listed and in place, after the next start
    };
    const Point points[] = {{"carrying", false}, {"built", false}, {"listed", true}, {"moved", true}};
    for (const Point& p : points) {
        SCOPED_TRACE(p.at);
        // What an earlier point made goes.
        exec(CompanyListDb, "DELETE FROM Company WHERE CompanyID <> ?", {companyId});
        for (const QString& d : QDir(dataPath()).entryList({"Data *"}, QDir::Dirs | QDir::NoDotAndDotDot))
            if (d != oldDir)
                QDir(dataPath() + "/" + d).removeRecursively();
        // The id the child's change takes (each point's is a new one: an id is never given twice).
        const QString folder = dataPath() + "/Data " + QString::number(nextYearCompanyId(dataPath()));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALVANE_HOME", home->path());
        env.insert("HALVANE_YEAR_KILL", oldFolder);
        env.insert("HALVANE_YEAR_KILL_AT", p.at);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=YearChangeKillChild.RunsOneChange"});
        ASSERT_TRUE(child.waitForFinished(120000));
        ASSERT_EQ(child.exitCode(), 3) << "the child was not killed:\n" << child.readAll().toStdString();
        EXPECT_EQ(yearFileHash(oldFile), before);
        // Before the next start: never a new year on the disk that the list does not hold.
        const int rows = scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt();
        const bool placed = QFileInfo::exists(folder + "/Brevant12.db");
        EXPECT_TRUE(!placed || rows == 2);

        // The next start settles what the kill left.
        OpenSharedDatabases();
        EXPECT_EQ(scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt(), p.present ? 2 : 1);
        const auto listed = ScanCompanies(dataPathText());
        ASSERT_EQ(listed.size(), p.present ? 2 : 1);
        EXPECT_EQ(QFileInfo::exists(folder), p.present);
        if (p.present) {
            EXPECT_FALSE(QFileInfo::exists(folder + "/" + kYearBuildingFile));
            const QVariantMap row = firstRow(CompanyListDb, "SELECT CompanyID, path FROM Company WHERE CompanyID <> ?", {companyId});
            EXPECT_EQ(row.value("path").toString(), folder);
            QSqlDatabase n = Db::open("NewYearCheck", folder + "/Brevant12.db", true);
            EXPECT_EQ(scalar(n, "PRAGMA integrity_check").toString(), "ok");
            EXPECT_EQ(Amount::fromStored(scalar(n, "SELECT OpBal1 FROM Account WHERE AccountID = 101")), rs(-200));
            n = QSqlDatabase();
            Db::close("NewYearCheck");
        }
    }
    // A change after a kill completes.
    exec(CompanyListDb, "DELETE FROM Company WHERE CompanyID <> ?", {companyId});
    for (const QString& d : QDir(dataPath()).entryList({"Data *"}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (d != oldDir)
            QDir(dataPath() + "/" + d).removeRecursively();
    const YearChangeResult r = ChangeFinancialYear(request);
    EXPECT_EQ(ScanCompanies(dataPathText()).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(r.folder + "/" + kYearBuildingFile));
}

TEST_F(YearChangeTest, ABuildStillLockedByItsBuilderIsLeftAlone) {
    const QString folder = dataPath() + "/Data 40";
    QDir().mkpath(folder);
    const QString file = folder + "/" + kYearBuildingFile;
    {
        const CompanyBuildLock held(file);
        SettleCompanyBuilds(dataPath());
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_THROW(CompanyBuildLock{file}, std::runtime_error);
    }
    // Its builder gone, with no row: removed.
    SettleCompanyBuilds(dataPath());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
