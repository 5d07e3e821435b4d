#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "maintenance/YearChange.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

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
    const Expect accounts[] = {
        {101, 200, "C", -200}, {102, 300, "D", 0 /* kept as copied */}, {103, 100, "C", -100}, {104, 0, "C", 0}, {105, 40, "D", 0}};
    for (const Expect& e : accounts) {
        const QVariantMap a = firstRow(n, "SELECT OpBal, DC, OpBal1, Amount1, MyOpBal FROM Account WHERE AccountID = ?", {e.id});
        EXPECT_EQ(Amount::fromStored(a.value("OpBal")), rs(e.opBal)) << e.id;
        EXPECT_EQ(a.value("DC").toString(), e.dc) << e.id;
        if (e.id != 102 && e.id != 105) {
            EXPECT_EQ(Amount::fromStored(a.value("OpBal1")), rs(e.signed_)) << e.id;
        }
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
    const QList<qint64> uncarried = uncarriedGroupIds();
    int compared = 0;
    for (const QVariantMap& c : closing) {
        if (uncarried.contains(c.value("AccountsGroupID").toLongLong()))
            continue;
        const QVariant opening = scalar(n, "SELECT OpBal1 FROM Account WHERE AccountID = ?", {c.value("AccountID")});
        EXPECT_EQ(Amount::fromStored(opening), Amount::fromStored(c.value("closing"))) << c.value("AccountID").toInt();
        ++compared;
    }
    EXPECT_GE(compared, 4);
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
    // A master table the closing year lacks: the change fails after the list row would be due.
    exec(db(), "DROP TABLE Design");
    EXPECT_ANY_THROW(ChangeFinancialYear(request));
    nothingLeft();
}

// The child process of the kill test: starts a year change and stops inside it, in the middle
// of the carry-forward, until it is killed. Registered only in the child the parent test starts.
class YearChangeKilled : public ::testing::Test {
public:
    void TestBody() override {
        const QString home = qEnvironmentVariable("HV_YEAR_KILL_HOME");
        Home::setDir(home);
        OpenSharedDatabases();
        YearChangeObserver obs;
        obs.status = [&](const QString& s) {
            if (s.startsWith("Account Update : ")) {
                QFile marker(home + "/midway");
                marker.open(QIODevice::WriteOnly);
                marker.close();
                for (;;)
                    QThread::sleep(1);
            }
        };
        ChangeFinancialYear({qEnvironmentVariable("HV_YEAR_KILL_OLD"), dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)},
                            obs);
    }
};

[[maybe_unused]] const bool ycChildRegistered =
    qEnvironmentVariableIsSet("HV_YEAR_KILL_HOME") &&
    (::testing::RegisterTest("YearChangeKilled", "ChildStopsMidway", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new YearChangeKilled; }),
     true);

TEST_F(YearChangeTest, KillMidwayLeavesTheOldStateWhole) {
    const QByteArray before = yearFileHash(oldFile);
    const int listed = scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HV_YEAR_KILL_HOME", home->path());
    env.insert("HV_YEAR_KILL_OLD", oldFolder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=YearChangeKilled.ChildStopsMidway"});
    ASSERT_TRUE(child.waitForStarted());
    const QString marker = home->path() + "/midway";
    for (int i = 0; i < 1200 && !QFileInfo::exists(marker) && child.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(marker)) << "the child never reached the carry-forward";
    child.kill();
    child.waitForFinished();

    // No half-made year: nothing listed, nothing found by the scan, the closing year whole.
    EXPECT_EQ(scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt(), listed);
    EXPECT_EQ(ScanCompanies(dataPathText()).size(), 1);
    EXPECT_EQ(yearFileHash(oldFile), before);

    // The next change clears what the killed one left and completes.
    const YearChangeResult r = ChangeFinancialYear(request);
    EXPECT_EQ(r.companyId, companyId + 1);
    EXPECT_EQ(ScanCompanies(dataPathText()).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(r.folder + "/" + kYearBuildingFile));
}

}  // namespace
