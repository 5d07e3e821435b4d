// What the year change carries (running loans, waiting cheques, draw months) is held in the new
// year's own file: no figure of a later year changes when an earlier year's file is deleted,
// moved, damaged or left at an older schema; the opening balance editor's update brings late
// entries of the closing year, only to the accounts the two years share.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/frmDeleteCompany.h"
#include "bank/BankEntry.h"
#include "bank/BankReco.h"
#include "draws/DrawBooks.h"
#include "draws/frmWinnerEntry.h"
#include "entries/VoucherPosting.h"
#include "loans/CarriedLoans.h"
#include "loans/LoanFixture.h"
#include "loans/frmLoanLedger.h"
#include "maintenance/YearChange.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "masters/frmOpeningBalances.h"
#include "support/Clearing.h"
#include "support/KeyPress.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTemporaryDir>

namespace hv::test {
namespace {

// One year's figures of what it carries, as its services give them.
struct CarriedFigures {
    QString loan;            // Ravi's carried loan: "principal/interest from", or "none"
    QStringList loanParties; // the loan windows' parties
    QString waiting;         // the State Bank's waiting cheques in the year's first month
    double nextDrawMonth = 0;
    QString drawThreeRefusal;
    int earlierMonths = 0;
    bool operator==(const CarriedFigures&) const = default;
};
void PrintTo(const CarriedFigures& f, std::ostream* os) {
    *os << (f.loan + " | " + f.loanParties.join(",") + " | " + f.waiting + " | " + QString::number(f.nextDrawMonth) +
            " | " + f.drawThreeRefusal + " | " + QString::number(f.earlierMonths))
               .toStdString();
}

class YearCarryTest : public LoanFixture {
protected:
    void TearDown() override {
        closeOpenWindows();
        LoanFixture::TearDown();
    }
    void membership(qint64 account, double drawNo, double monthly) {
        insertRow(db(), "Ref1",
                  {{"RefID", lowerKey(db(), "Ref1", "RefID")}, {"RefNo", drawNo}, {"VchNo", drawNo}, {"VoucherID", 0},
                   {"TransactionType", "Account"}, {"OT2", "Account"}, {"Method", "New Ref"}, {"AccountID", account},
                   {"AccountName", scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {account})},
                   {"DrawNo", drawNo}, {"DrawName", "Gold"}, {"RefAmount", monthly}, {"SubType", "Active"},
                   {"AccountsGroupID", 16}, {"AccountsGroupName", "Sundry Debtors"}, {"UnderGroupID", 6},
                   {"UnderGroupName", "Current Assets"}});
    }
    void open(const QString& folder) {
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        OpenCompany(folder);
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    }
    // The folders copied into another place and removed from their own: the new folders, in order
    // (fewer when one could not be moved).
    static QStringList moveFolders(const QStringList& folders, const QString& place) {
        QStringList moved;
        for (const QString& f : folders) {
            const QString to = place + "/" + QFileInfo(f).fileName();
            if (!copyFolder(f, to) || !QDir(f).removeRecursively())
                break;
            moved << to;
        }
        return moved;
    }
    // The year after the open one, made and opened; returns its folder.
    QString nextYear() {
        const QDate start = login().FyEnd.addDays(1);
        const YearChangeResult r = ChangeFinancialYear({login().CompanyFolder, dataPath(), start, start.addYears(1).addDays(-1)});
        open(r.folder);
        return r.folder;
    }
    // The first year: Ravi's 40,000 lent at 2 % a month, a cheque of 5,000 waiting, draw months 1
    // to 3 posted; then three year changes, month 4 posted in the second year. Folders by year.
    QStringList fourYears() { return lenderYears(4); }
    // The same, count years of it.
    QStringList lenderYears(int count) {
        QStringList folders{login().CompanyFolder};
        LoanEntryForm f = entryForm("1", 40000);
        f.date = QDate(2024, 4, 10);
        saveLoanEntry(f);
        cheque(5000, QDate(2025, 3, 20), "101");
        membership(kLoanSita, 1, 1000);
        for (int m = 1; m <= 3; ++m)
            postDrawMonth(DrawMonthPost{double(m), QDate(2024, 4 + m, 1), {}});
        if (count < 2)
            return folders;
        folders << nextYear();
        postDrawMonth(DrawMonthPost{4, QDate(2025, 5, 1), {}});
        while (folders.size() < count)
            folders << nextYear();
        return folders;
    }
    // The year in folder as a year made by an earlier version of the program holds it: no carried
    // tables (left open).
    void withoutCarriedTables(const QString& folder) {
        open(folder);
        for (const char* t : {"YearCarry", "CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(t));
    }
    // The first year's file taken away, or put back.
    static void away(const QString& folder, bool away) {
        const QString file = folder + "/Brevant12.db";
        ASSERT_TRUE(away ? QFile::rename(file, file + ".away") : QFile::rename(file + ".away", file));
    }
    // What the open year holds of cheque 101: its key and clearing date, or "none".
    QString cheque101() {
        const QVariantMap r = firstRow(db(), "SELECT LineID, IFNULL(OD2, '-') AS OD2 FROM CarriedBankLine WHERE ChequeNo = '101'");
        return r.isEmpty() ? "none" : r.value("LineID").toString() + " " + r.value("OD2").toString();
    }
    QString missingFolder() { return scalar(db(), "SELECT IFNULL(MissingFolder, '-') FROM YearCarry").toString(); }
    CarriedFigures figures() {
        CarriedFigures f;
        if (const std::optional<CarriedLoan> c = carriedLoanOf(kLoanRavi))
            f.loan = c->principal.format00() + "/" + c->interest.format00() + " from " + isoDate(c->closingEnd) +
                     " at " + QString::number(c->rate);
        else
            f.loan = "none";
        for (const LoanAccountRow& p : loanParties())
            f.loanParties << p.name;
        const QDate start = login().FyStart;
        const BankRecoTotals t = bankRecoSums(kLoanBank, start, start.addMonths(1).addDays(-1));
        f.waiting = t.waitingIssued.format00() + " of " + QString::number(t.rows);
        f.nextDrawMonth = proposeDrawMonthNo();
        try {
            // Rolled back when posted: the outer transaction is never committed.
            Transaction tx(db());
            postDrawMonth(DrawMonthPost{3, start, {}});
            f.drawThreeRefusal = "posted";
        } catch (const PostingRefused& e) {
            f.drawThreeRefusal = e.message();
        }
        f.earlierMonths = int(drawMonthList().size());
        return f;
    }
    QVector<CarriedFigures> figuresOf(const QStringList& folders) {
        QVector<CarriedFigures> out;
        for (const QString& folder : folders) {
            open(folder);
            out << figures();
        }
        return out;
    }
    static bool copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            if (!QFile::copy(from + "/" + name, to + "/" + name))
                return false;
        return true;
    }
};

// Three year changes, then the first year deleted through Delete Company: the loan, the waiting
// cheque and the draw months of the second, third and fourth years stay as they were.
TEST_F(YearCarryTest, ThreeYearChangesAndTheFirstYearDeleted) {
    const QStringList folders = fourYears();
    const QVector<CarriedFigures> before = figuresOf(folders.mid(1));
    ASSERT_EQ(before.size(), 3);
    EXPECT_TRUE(before[0].loan.startsWith("40000.00/")) << before[0].loan.toStdString();
    EXPECT_EQ(before[0].loanParties, QStringList{"Ravi Kumar"});
    EXPECT_EQ(before[0].waiting, "5000.00 of 1");
    EXPECT_EQ(before[2].waiting, "5000.00 of 1");  // waiting over three year changes
    EXPECT_EQ(before[0].nextDrawMonth, 5);  // month 4 posted in the second year itself
    EXPECT_EQ(before[2].nextDrawMonth, 5);
    EXPECT_EQ(before[2].earlierMonths, 4);
    EXPECT_EQ(before[1].drawThreeRefusal, drawMonthTakenEarlierText(3, "01-04-2024 To 31-03-2025"));

    // The fourth year is open; the first is deleted, its later years named in the question.
    ASSERT_TRUE(AskAndDeleteCompany("Test Finance", folders[0], QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
    EXPECT_TRUE(std::any_of(msg->records().begin(), msg->records().end(), [](const MsgRecord& r) {
        return r.text.contains("The financial years made from it (01-04-2025 To 31-03-2026) keep their own figures.");
    })) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(figuresOf(folders.mid(1)), before);
}

// The year change reads the loans and the waiting bank lines on a second thread, into a file of
// the moment: over two changes (the second reading what the first carried) the new year holds
// row for row what the update from the previous year writes by reading the closing year itself,
// and no file of the moment is left in the years' folders.
TEST_F(YearCarryTest, WhatTheChangeCarriesIsWhatTheUpdateWritesAndNothingElseIsLeft) {
    saveLoanEntry(entryForm("1", 40000));
    for (int i = 0; i < 3; ++i)
        cheque(1000 + i, QDate(2025, 3, 20 + i), QByteArray::number(700 + i).constData());
    membership(kLoanSita, 1, 1000);
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    cheque(2500, QDate(2026, 3, 2), "801");
    const QString third = nextYear();
    const auto carried = [this] {
        QStringList out;
        for (const char* table : {"CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner"}) {
            QSqlQuery q = exec(db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            while (q.next()) {
                QStringList cells{table};
                for (int c = 0; c < q.record().count(); ++c)
                    cells << q.value(c).toString();
                out << cells.join("|");
            }
        }
        return out;
    };
    const QStringList made = carried();
    EXPECT_EQ(made.filter("CarriedBankLine|").size(), 4) << made.join("\n").toStdString();
    EXPECT_EQ(made.filter("CarriedLoan|").size(), 1);
    EXPECT_EQ(made.filter("CarriedDrawMonth|").size(), 1);
    frmOpeningBalances w;
    msg->clear();
    w.lblAutoUpdate_Click();
    const QString told = msg->lastText();
    EXPECT_TRUE(told.contains("Bank lines waiting for clearance: 0 brought or changed, 0 no longer carried."))
        << told.toStdString();
    w.cmdSave_Click();
    EXPECT_EQ(carried(), made);
    for (const QString& folder : {first, second, third})
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_TRUE(name.startsWith("Brevant12.db")) << (folder + "/" + name).toStdString();
}

// Every year's folder copied to another disk and the old ones gone: the later years open there
// with the same figures, though their previous-year links name the old places.
TEST_F(YearCarryTest, TheYearsOpenedFromAMovedFolder) {
    const QStringList folders = fourYears();
    const QVector<CarriedFigures> before = figuresOf(folders.mid(1));
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    QTemporaryDir elsewhere;
    const QStringList moved = moveFolders(folders, elsewhere.path());
    ASSERT_EQ(moved.size(), folders.size());
    EXPECT_EQ(figuresOf(moved.mid(1)), before);
}

// The years moved together to another disk: the update from the previous year finds the closing
// year beside the new one, though the previous-year link names the old place.
TEST_F(YearCarryTest, TheUpdateFindsThePreviousYearMovedBesideIt) {
    saveLoanEntry(entryForm("1", 40000));
    const QStringList folders{login().CompanyFolder, nextYear()};
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    QTemporaryDir elsewhere;
    const QStringList moved = moveFolders(folders, elsewhere.path());
    ASSERT_EQ(moved.size(), folders.size());
    open(moved[1]);
    frmOpeningBalances w;
    msg->clear();
    w.lblAutoUpdate_Click();
    EXPECT_TRUE(msg->lastText().contains("Running loans: 0 brought or changed, 0 no longer carried."))
        << msg->lastText().toStdString();
    w.cmdSave_Click();
    ASSERT_TRUE(carriedLoanOf(kLoanRavi).has_value());
    EXPECT_EQ(carriedLoanOf(kLoanRavi)->principal.format00(), "40000.00");
}

// The first year's file damaged, or left at an older schema: the second year's figures stay and
// its loan ledger and winner list open without an error.
TEST_F(YearCarryTest, ADamagedOrOlderEarlierFileChangesNothing) {
    const QStringList folders = fourYears();
    const QVector<CarriedFigures> before = figuresOf({folders[1]});
    const QString first = folders[0] + "/Brevant12.db";
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"not a database",
         [&] {
             QFile::remove(first + "-wal");
             QFile::remove(first + "-shm");
             QFile f(first);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         }},
        {"an older schema",
         [&] {
             QFile::remove(first);
             QFile::remove(first + "-wal");
             QFile::remove(first + "-shm");
             const QString conn = Db::uniqueName("OlderYear");
             {
                 QSqlDatabase old = Db::open(conn, first);
                 exec(old, "CREATE TABLE Company (CompanyName TEXT, OM1 TEXT)");
                 exec(old, "CREATE TABLE FinancialYear (StartDate TEXT, EndDate TEXT)");
                 exec(old, "INSERT INTO FinancialYear VALUES ('2024-04-01', '2025-03-31')");
                 exec(old, "CREATE TABLE Voucher (VoucherID INTEGER, TransactionType TEXT, EntryDate TEXT, VchNo REAL)");
                 exec(old, "INSERT INTO Voucher VALUES (1, 'Winner Entry', '2024-06-01', 1)");
             }
             Db::close(conn);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        EXPECT_EQ(figuresOf({folders[1]}), before);
        msg->clear();
        auto* ledger = showWindow<frmLoanLedger>("frmLoanLedger");
        ASSERT_TRUE(showActive(ledger));
        EXPECT_EQ(ledger->cboAccountName->count(), 1);
        auto* winners = showWindow<frmWinnerEntry>("frmWinnerEntry");
        ASSERT_TRUE(showActive(winners));
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        ledger->close();
        winners->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A year made by an earlier version of the program holds no carried tables: its first opening
// fills them once from the earlier file, with the clearing dates it gave its carried cheques.
TEST_F(YearCarryTest, AYearMadeBeforeTheCarriedTablesIsFilledAtItsFirstOpening) {
    const QStringList folders = fourYears();
    const QVector<CarriedFigures> before = figuresOf(folders.mid(1, 1));
    for (const char* t : {"YearCarry", "CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner"})
        exec(db(), QStringLiteral("DELETE FROM %1").arg(t));
    EXPECT_FALSE(carriedLoanOf(kLoanRavi).has_value());
    EXPECT_EQ(figuresOf(folders.mid(1, 1)), before);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM YearCarry").toInt(), 1);
}

// Late entries of the closing year reach the new year only through the opening balance editor's
// update, and only to the accounts the two years share: a customer made in the closing year after
// the change and a bank made in the new year hold the same AccountID, and neither takes the other's
// figures.
TEST_F(YearCarryTest, TheUpdateBringsLateEntriesToTheAccountsTheYearsShare) {
    LoanEntryForm f = entryForm("1", 40000);
    saveLoanEntry(f);
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    const qint64 late = scalar(db(), "SELECT MAX(AccountID) + 1 FROM Account").toLongLong();
    insertRow(db(), "Account",
              {{"AccountID", late}, {"AccountName", "HDFC Bank"}, {"AccountsGroupID", 12},
               {"AccountsGroupName", "Bank Accounts"}, {"UnderGroupID", 6}, {"UnderGroupName", "Current Assets"},
               {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    LoanReceiptForm paid = receiptForm("1", 100, true);
    paid.date = QDate(2025, 4, 15);
    saveLoanReceipt(paid);
    // The closing year after the change: a customer made under the same id and lent 5,000, and a
    // cheque of 2,000 issued.
    open(first);
    insertRow(db(), "Account",
              {{"AccountID", late}, {"AccountName", "Late Customer"}, {"AccountsGroupID", 16},
               {"AccountsGroupName", "Sundry Debtors"}, {"UnderGroupID", 6}, {"UnderGroupName", "Current Assets"},
               {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    LoanEntryForm lateLoan = entryForm("2", 5000, late);
    lateLoan.date = QDate(2025, 3, 1);
    saveLoanEntry(lateLoan);
    cheque(2000, QDate(2025, 3, 25), "555");
    open(second);
    const auto waiting = [this](qint64 bank) {
        const BankRecoTotals t = bankRecoSums(bank, QDate(2025, 4, 1), QDate(2025, 4, 30));
        return t.waitingIssued.format00() + "/" + t.waitingDeposit.format00() + " of " + QString::number(t.rows);
    };
    const auto parties = [] {
        QStringList out;
        for (const LoanAccountRow& p : loanParties())
            out << p.name;
        return out;
    };
    // Until the update nothing of the late entries is here, and the bank is no borrower.
    EXPECT_EQ(parties(), QStringList{"Ravi Kumar"});
    EXPECT_FALSE(carriedLoanOf(late).has_value());
    EXPECT_EQ(waiting(kLoanBank), "0.00/0.00 of 0");
    EXPECT_EQ(waiting(late), "0.00/0.00 of 0");
    const QString ravi = figures().loan;

    // A damaged previous file: refused, nothing changed.
    const QString firstFile = first + "/Brevant12.db";
    ASSERT_TRUE(QFile::rename(firstFile, firstFile + ".kept"));
    {
        QFile junk(firstFile);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    const QVector<QVariantMap> carriedBefore = rows(db(), "SELECT * FROM CarriedLoan ORDER BY PartyID");
    {
        frmOpeningBalances w;
        msg->clear();
        w.lblAutoUpdate_Click();
        EXPECT_TRUE(msg->lastText().startsWith("The previous financial year's company file " + firstFile +
                                               " cannot be read"))
            << msg->lastText().toStdString();
        EXPECT_TRUE(msg->lastText().endsWith("Nothing was changed.")) << msg->lastText().toStdString();
    }
    EXPECT_EQ(rows(db(), "SELECT * FROM CarriedLoan ORDER BY PartyID"), carriedBefore);
    ASSERT_TRUE(QFile::remove(firstFile));
    ASSERT_TRUE(QFile::rename(firstFile + ".kept", firstFile));

    // The update: the cheque waits in April and the bank opens 2,000 lower once saved; the late
    // customer, under the key of an account of this year with another stamp, is named, and its
    // figures reach no account here.
    frmOpeningBalances w;
    msg->clear();
    w.lblAutoUpdate_Click();
    const QString told = msg->lastText();
    EXPECT_TRUE(told.contains("Bank lines waiting for clearance: 1 brought or changed, 0 no longer carried."))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Running loans: 0 brought or changed, 0 no longer carried.")) << told.toStdString();
    EXPECT_TRUE(told.contains("Accounts that the previous year holds under the same key as another account: HDFC Bank "
                              "(the previous year's Late Customer)."))
        << told.toStdString();
    w.cmdSave_Click();
    EXPECT_EQ(waiting(kLoanBank), "2000.00/0.00 of 1");
    EXPECT_EQ(waiting(late), "0.00/0.00 of 0");
    EXPECT_EQ(parties(), QStringList{"Ravi Kumar"});
    EXPECT_EQ(figures().loan, ravi);
    EXPECT_EQ(scalar(db(), "SELECT DC || ' ' || OpBal FROM Account WHERE AccountID = ?", {kLoanBank}).toString(), "C 2000.0");
    EXPECT_EQ(scalar(db(), "SELECT OpBal FROM Account WHERE AccountID = ?", {late}).toDouble(), 0.0);
    // This year's receipt against the carried loan stays.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Loan Receipt'").toInt(), 1);
}

// The update's account of what it changed names an item whose figures changed late as brought
// again, not as no longer carried: a running loan lent more in the closing year after the change
// is still carried; a cheque cleared there after the change is the one item no longer carried.
TEST_F(YearCarryTest, TheUpdateTellsAChangedItemFromOneNoLongerCarried) {
    saveLoanEntry(entryForm("1", 40000));
    const qint64 cleared = cheque(3000, QDate(2025, 3, 20), "601");
    cheque(1000, QDate(2025, 3, 21), "602");
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    open(first);
    LoanEntryForm more = entryForm("2", 1000);
    more.date = QDate(2025, 3, 10);
    saveLoanEntry(more);
    clearBankLines(cleared, QDate(2025, 3, 28));
    open(second);
    frmOpeningBalances w;
    msg->clear();
    w.lblAutoUpdate_Click();
    const QString told = msg->lastText();
    EXPECT_TRUE(told.contains("Running loans: 1 brought or changed, 0 no longer carried.")) << told.toStdString();
    EXPECT_TRUE(told.contains("Bank lines waiting for clearance: 0 brought or changed, 1 no longer carried."))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Draw months: 0 brought or changed, 0 no longer carried.")) << told.toStdString();
    w.cmdSave_Click();
    ASSERT_TRUE(carriedLoanOf(kLoanRavi).has_value());
    EXPECT_EQ(carriedLoanOf(kLoanRavi)->principal.format00(), "41000.00");
}

// The account made last before a year change is the highest the change copies, and it keeps what
// it carries: a borrower made last before the first change keeps its running loan, a bank made last
// before the second its cheque waiting.
TEST_F(YearCarryTest, TheAccountMadeLastBeforeAChangeKeepsWhatItCarries) {
    struct Made {
        const char* name;
        int group;
        const char* groupName;
        std::function<void(qint64 account)> use;         // in the closing year
        std::function<QString(qint64 account)> carried;  // in the new year
        const char* expected;
    };
    const QDate closingDay(2025, 3, 20);
    const Made made[] = {
        {"Late Borrower", 16, "Sundry Debtors",
         [this, closingDay](qint64 a) {
             LoanEntryForm f = entryForm("1", 7000, a);
             f.date = closingDay;
             saveLoanEntry(f);
         },
         [](qint64 a) {
             QStringList parties;
             for (const LoanAccountRow& p : loanParties())
                 parties << p.name;
             const std::optional<CarriedLoan> c = carriedLoanOf(a);
             return parties.join(",") + " " + (c ? c->principal.format00() : QString("no loan"));
         },
         "Late Borrower 7000.00"},
        {"Late Bank", 12, "Bank Accounts", [this, closingDay](qint64 a) { cheque(900, closingDay.addYears(1), "321", a); },
         [](qint64 a) {
             const QDate start = login().FyStart;
             const BankRecoTotals t = bankRecoSums(a, start, start.addMonths(1).addDays(-1));
             return t.waitingIssued.format00() + " of " + QString::number(t.rows);
         },
         "900.00 of 1"},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(m.name);
        const qint64 id = scalar(db(), "SELECT MAX(AccountID) + 1 FROM Account").toLongLong();
        insertRow(db(), "Account",
                  {{"AccountID", id}, {"AccountName", m.name}, {"AccountsGroupID", m.group},
                   {"AccountsGroupName", m.groupName}, {"UnderGroupID", 6}, {"UnderGroupName", "Current Assets"},
                   {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        m.use(id);
        nextYear();
        EXPECT_EQ(m.carried(id), m.expected);
    }
}

// A company whose previous-year link names its own folder: nothing is carried twice, no next year
// counts as made already, and its year change carries its waiting cheque once.
TEST_F(YearCarryTest, APreviousYearLinkToItsOwnFolder) {
    cheque(3000, QDate(2025, 3, 20), "77");
    const QString own = login().CompanyFolder;
    exec(db(), "UPDATE Company SET OM1 = ?", {own});
    open(own);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM YearCarry").toInt(), 0);
    const auto waiting = [](const QDate& from) {
        const BankRecoTotals t = bankRecoSums(kLoanBank, from, from.addMonths(1).addDays(-1));
        return t.waitingIssued.format00() + " of " + QString::number(t.rows);
    };
    EXPECT_EQ(waiting(QDate(2025, 3, 1)), "3000.00 of 1");
    EXPECT_TRUE(existingNextYears(own, dataPath()).isEmpty());
    nextYear();
    EXPECT_EQ(waiting(QDate(2025, 4, 1)), "3000.00 of 1");
}

// A year made before the carried tables whose previous year was made before them too: at its
// first opening the earlier year that the fill needs is away, so the fill says so and is not
// marked done; once the file is back, a later opening brings the cheque waiting since then.
TEST_F(YearCarryTest, AFillThatCouldNotReadAnEarlierYearCompletesAtALaterOpening) {
    const QStringList folders = fourYears();
    for (const QString& folder : {folders[1], folders[2]}) {
        open(folder);
        for (const char* t : {"YearCarry", "CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(t));
    }
    open(folders[3]);
    const QString firstFile = folders[0] + "/Brevant12.db";
    ASSERT_TRUE(QFile::rename(firstFile, firstFile + ".away"));
    ScriptedMsg msg;
    open(folders[2]);
    EXPECT_TRUE(msg.lastText().contains("could not be brought in: the company file of the year in " + folders[0]))
        << msg.lastText().toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM YearCarry").toInt(), 0);
    open(folders[3]);
    ASSERT_TRUE(QFile::rename(firstFile + ".away", firstFile));
    msg.clear();
    open(folders[2]);
    EXPECT_TRUE(msg.texts().isEmpty()) << msg.lastText().toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM YearCarry").toInt(), 1);
    EXPECT_EQ(figures().waiting, "5000.00 of 1");
}

// The third year updated while the first year's file is away, the second year made by an earlier
// version (it holds nothing of what the first carried into it): the update keeps what the third
// year carried from the first (Ravi's loan, cheque 101 with the clearing date given here, draw
// months 1 to 3) and names the first year's folder. Once the file is back, the third year's next
// opening brings it in from there; when the second year was opened first (and so changed), the
// opening says so and the update brings it in.
enum class YcBack { ThirdYearOpened, SecondYearOpenedFirst };
class YearCarryBackTest : public YearCarryTest, public ::testing::WithParamInterface<YcBack> {};
INSTANTIATE_TEST_SUITE_P(Back, YearCarryBackTest, ::testing::Values(YcBack::ThirdYearOpened, YcBack::SecondYearOpenedFirst));

TEST_P(YearCarryBackTest, AnUpdateThatCannotReadAnEarlierYearKeepsWhatItCarriedFromIt) {
    {
        const YcBack back = GetParam();
        const QStringList folders = lenderYears(3);
        withoutCarriedTables(folders[1]);
        open(folders[2]);
        storeCarriedClearingDate(carriedRecoLineAt(
            scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = '101'").toLongLong()), QDate(), QDate(2026, 4, 6));
        const CarriedFigures before = figures();
        const QString held = cheque101();
        ASSERT_TRUE(held.endsWith(" 2026-04-06")) << held.toStdString();
        ASSERT_TRUE(before.loan.startsWith("40000.00/")) << before.loan.toStdString();
        ASSERT_EQ(before.earlierMonths, 4);

        away(folders[0], true);
        const QString told = updateAndSave(*msg);
        EXPECT_TRUE(told.contains("could not all be read: the company file of the year in " + folders[0] + " cannot be read"))
            << told.toStdString();
        EXPECT_EQ(figures(), before);
        EXPECT_EQ(cheque101(), held);
        EXPECT_EQ(missingFolder(), folders[0]);
        // Still away: the opening says so and changes nothing.
        msg->clear();
        open(folders[2]);
        EXPECT_TRUE(msg->texts().join("\n").contains("does not hold all it carries from the years before")) << msg->texts().join("\n").toStdString();
        EXPECT_EQ(figures(), before);

        away(folders[0], false);
        if (back == YcBack::SecondYearOpenedFirst) {
            open(folders[1]);  // filled from the first year, at last
            msg->clear();
            open(folders[2]);
            const QString said = msg->texts().join("\n");
            EXPECT_TRUE(said.contains("the previous year has changed since")) << said.toStdString();
            EXPECT_EQ(missingFolder(), folders[0]);
            const QString again = updateAndSave(*msg);
            EXPECT_FALSE(again.contains("could not all be read")) << again.toStdString();
        }
        msg->clear();
        open(folders[2]);
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
        EXPECT_EQ(missingFolder(), "-");
        EXPECT_EQ(figures(), before);
        EXPECT_EQ(cheque101(), held);
    }
}

// The year change from a second year made by an earlier version while the first year's file is
// away: the new year is made, the change says which year could not be read, and each opening of the
// new year says so; once the file is back, its next opening brings in Ravi's loan, cheque 101 and
// draw months 1 to 3 as a change made with the file there carries them.
TEST_F(YearCarryTest, AYearMadeWhileAnEarlierYearWasAwayTakesItsItemsAtALaterOpening) {
    const QStringList folders = lenderYears(2);
    // A third year made with every file there: what the new year should hold.
    nextYear();
    const CarriedFigures whole = figures();
    ASSERT_TRUE(whole.loan.startsWith("40000.00/")) << whole.loan.toStdString();
    ASSERT_EQ(whole.waiting, "5000.00 of 1");

    withoutCarriedTables(folders[1]);
    away(folders[0], true);
    open(folders[1]);
    ShowChangeFinancialYear("Test Finance", folders[1]);
    auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(w, nullptr);
    msg->answer(MsgResult::Yes);  // one more copy of the next year
    msg->clear();
    ASSERT_TRUE(w->cmdCreateCompany_Click());
    const QString made = dataPath() + "/Data " + w->txtCompanyID->text();
    EXPECT_TRUE(msg->texts().join("\n").contains("The new year does not hold all it carries from the years before "
                                                 "(running loans, waiting cheques, draw months and winners): the company "
                                                 "file of the year in " + folders[0] + " cannot be read."))
        << msg->texts().join("\n").toStdString();
    EXPECT_EQ(msg->lastText(), "Financial Year Changed Sucessfully");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    msg->clear();
    open(made);
    EXPECT_TRUE(msg->texts().join("\n").contains("does not hold all it carries from the years before")) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(missingFolder(), folders[0]);
    EXPECT_EQ(figures().waiting, "0.00 of 0");

    away(folders[0], false);
    msg->clear();
    open(made);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(missingFolder(), "-");
    EXPECT_EQ(figures(), whole);
}

// A fourth year made from a third that could not read the first year's file: both name the first
// year. Once the file is back, the fourth year's opening says that the third does not hold those
// items either and is to be opened first; opened, the third takes them in, and the fourth, whose
// previous year has now changed, takes them with its update.
TEST_F(YearCarryTest, AYearCarriedFromAYearNotWholeTakesItsItemsAfterIt) {
    const QStringList folders = lenderYears(3);
    withoutCarriedTables(folders[1]);
    open(folders[2]);
    away(folders[0], true);
    updateAndSave(*msg);
    ASSERT_EQ(missingFolder(), folders[0]);
    const QString fourth = nextYear();
    EXPECT_EQ(missingFolder(), folders[0]);
    EXPECT_EQ(figures().waiting, "5000.00 of 1");

    away(folders[0], false);
    msg->clear();
    open(fourth);
    const QString said = msg->texts().join("\n");
    EXPECT_TRUE(said.contains("the company file of the year in " + folders[0] + " could not be read when they were carried, "
                              "and the previous year (in " + folders[2] + ") does not hold them either. Once that file "
                              "is back, open the previous year, then update this year from it."))
        << said.toStdString();
    msg->clear();
    open(folders[2]);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(missingFolder(), "-");
    msg->clear();
    open(fourth);
    EXPECT_TRUE(msg->texts().join("\n").contains("and the previous year has changed since")) << msg->texts().join("\n").toStdString();
    updateAndSave(*msg);
    EXPECT_EQ(missingFolder(), "-");
    EXPECT_EQ(figures().waiting, "5000.00 of 1");
}

}  // namespace
}  // namespace hv::test
