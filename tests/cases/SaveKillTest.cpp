// A save killed inside its transaction leaves the books exactly as before it or exactly as after
// it. A child process (this test program, started with HALVANE_KILL_CHILD naming the company
// folder) opens the company as the program does, sets a hook on the database that ends the
// process at the chosen row written (or inside the commit), and runs one save: a case of many
// instalments, an update of a case, a receipt spread over many instalments, a long journal. The
// parent opens the company again, as after a crash, and compares every row with the two states.
// The same for a bank entry, a month's draw posted over many memberships, a loan receipt and a
// series of expense vouchers.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "data/Schema.h"
#include "draws/DrawBooks.h"
#include "bank/BankEntry.h"
#include "entries/ExpenseSeries.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseSaveTestUtil.h"
#include "loans/LoanPosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

namespace hv::test {
namespace {

constexpr char skChildTest[] = "SaveKillChild.RunsOneSave";
constexpr char skRowsMark[] = "SAVE-KILL-ROWS ";
// Generous bound for the child to start and end (a loaded machine, a sanitizer build); never a
// measure of speed.
constexpr int skPatienceMs = 120000;
constexpr int skInstalments = 24;

sqlite3* skHandle(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// The child's kill point: the row written at which it ends (0: none), or the commit.
int skRowsSeen = 0;
int skKillAtRow = 0;
bool skKillInCommit = false;
void skOnRow(void*, int, const char*, const char*, sqlite3_int64) {
    if (++skRowsSeen == skKillAtRow)
        _exit(3);
}
int skOnCommit(void*) {
    if (skKillInCommit)
        _exit(3);
    return 0;
}

// The case every save works on: 24 monthly instalments of Ravi Kumar.
CaseValues skCase(const CaseValues& base) {
    CaseValues v = base;
    v.finance = rupees(48000);
    v.interest = Amount();
    v.installments = skInstalments;
    v.firstEmi = v.restEmi = rupees(2000);
    v.cash = rupees(48000);
    v.instalments.clear();
    for (int i = 0; i < skInstalments; ++i)
        v.instalments.append(CaseInstalment{0, double(i + 1), rupees(2000), QDate(2024, 5, 1).addMonths(i), ""});
    return v;
}

// The saves, as the child runs them on the company the parent prepared.
void skRunSave(const QString& which, const CaseValues& base) {
    const QSqlDatabase db = companyDb();
    const qint64 stored =
        scalar(db, "SELECT MIN(VoucherID) FROM Voucher WHERE TransactionType = 'New Case'").toLongLong();
    if (which == "case-save") {
        CaseValues v = skCase(base);
        v.vchNo = 31;
        v.caseNo = "31";
        CaseSave::save(v);
    } else if (which == "case-update") {
        CaseValues v = skCase(base);
        v.update = true;
        v.voucherId = stored;
        v.loaded = VoucherPosting::stampOf(stored);
        const QVector<QVariantMap> refs =
            rows(db, "SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' ORDER BY RefNo", {stored});
        for (int i = 0; i < v.instalments.size() && i < refs.size(); ++i)
            v.instalments[i].refId = refs.at(i).value("RefID").toLongLong();
        v.gName = "Gopal";
        CaseSave::save(v);
    } else if (which == "receipt-spread") {
        QuickVoucher e;
        e.kind = "Quick Receipt";
        e.vchNo = "40";
        e.entryDate = QDate(2024, 9, 1);
        e.paymentMode = AccountPick{1, "Cash"};
        e.party = AccountPick{cwRavi, "Ravi Kumar"};
        e.amount = Amount::fromStored(47000);
        e.refs = QuickEntry::LvLoadRef(cwRavi, stored);
        QuickEntry::GetRectAmtCalculate(e.refs, e.amount);
        QuickPosting::GetSaveRecord(e);
    } else if (which == "journal-long") {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = 50;
        h.entryDate = QDate(2024, 10, 1);
        h.userId = 1;
        h.userName = "ADMIN";
        QVector<VoucherLine> lines;
        for (int i = 0; i < 40; ++i)
            lines.append(VoucherLine{i % 2 ? cwRavi : cwSita, i % 2 ? "Ravi Kumar" : "Sita Devi", true, Amount::fromStored(10.0 + i), "L"});
        lines.append(VoucherLine{1, "Cash", false, Amount::fromStored(400 + 780), "all"});
        VoucherPosting::save(h, lines);
    } else if (which == "bank-entry") {
        BankEntryInput e;
        e.kindText = "Draft Issued";
        e.entryDate = QDate(2024, 9, 2);
        e.bank = AccountPick{cwBank, "State Bank"};
        e.party = AccountPick{cwSita, "Sita Devi"};
        e.amount = Amount::fromStored(12500);
        e.expenses = Amount::fromStored(45);
        e.chequeNo = "778812";
        e.narration = "draft";
        e.userId = 1;
        e.userName = "ADMIN";
        BankPosting::save(e);
    } else if (which == "draw-post") {
        DrawMonthPost post;
        post.monthNo = 1;
        post.date = QDate(2024, 6, 1);
        postDrawMonth(post);
    } else if (which == "loan-receipt") {
        LoanReceiptForm f;
        f.vchNoText = "1";
        f.date = QDate(2024, 9, 3);
        f.cash = AccountPick{1, "Cash"};
        f.party = AccountPick{cwRavi, "Ravi Kumar"};
        f.amount = Amount::fromStored(3000);
        f.remarks = "part";
        f.userId = 1;
        f.userName = "ADMIN";
        saveLoanReceipt(f);
    } else if (which == "expense-series") {
        ExpenseSeriesInput in;
        in.yearStart = QDate(2024, 4, 1);
        in.endDate = QDate(2024, 7, 31);
        in.dayGap = 4;
        in.minimum = Amount::fromStored(100);
        in.maximum = Amount::fromStored(900);
        in.narration = "tea";
        double r = 0.1;
        const QVector<ExpenseSeriesRow> series = generateExpenseSeries(in, [&r] { return r = r > 0.8 ? 0.05 : r + 0.13; });
        saveExpenseSeries(series, ExpenseSeriesPosting{AccountPick{7, "Bank Charges"}, true, 1, "ADMIN"});
    } else {
        throw std::runtime_error("no such save");
    }
}

// The child: runs only when started by the parent.
class SaveKillChild : public CaseSaveTest {
public:
    void SetUp() override {}
    void TearDown() override {}
    void TestBody() override {
        ScriptedMsg script;
        SetFastPasswordHashing(true);
        OpenSharedDatabases();
        OpenCompany(qEnvironmentVariable("HALVANE_KILL_CHILD"));
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
        sqlite3* h = skHandle(companyDb());
        ASSERT_NE(h, nullptr);
        const QString at = qEnvironmentVariable("HALVANE_KILL_AT");
        skKillInCommit = at == "commit";
        skKillAtRow = skKillInCommit ? 0 : at.toInt();
        sqlite3_update_hook(h, skOnRow, nullptr);
        sqlite3_commit_hook(h, skOnCommit, nullptr);
        skRunSave(qEnvironmentVariable("HALVANE_KILL_SAVE"), goodCase());
        sqlite3_update_hook(h, nullptr, nullptr);
        sqlite3_commit_hook(h, nullptr, nullptr);
        std::printf("%s%d\n", skRowsMark, skRowsSeen);
        std::fflush(stdout);
    }
};

[[maybe_unused]] const bool skChildRegistered =
    qEnvironmentVariableIsSet("HALVANE_KILL_CHILD") &&
    (::testing::RegisterTest("SaveKillChild", "RunsOneSave", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new SaveKillChild; }),
     true);

class SaveKillTest : public CaseSaveTest {
protected:
    // Every row the saves write or read, in a text that compares whole states (the activity
    // rows without their time of day).
    QStringList state() const {
        QStringList out;
        for (const char* table : {"Voucher", "Ledger", "Ref", "Ref1", "KeyMark", "Barcode"})
            for (const QVariantMap& r : rows(db(), QString("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
                QStringList cells;
                for (auto it = r.begin(); it != r.end(); ++it)
                    cells << it.key() + "=" + it.value().toString();
                out << QString(table) + ": " + cells.join('|');
            }
        for (const QVariantMap& r : rows(db(), "SELECT AccountID, Amount1, LedgerPaise FROM Account ORDER BY AccountID"))
            out << "Account: " + r.value("AccountID").toString() + "|" + r.value("Amount1").toString() + "|" +
                       r.value("LedgerPaise").toString();
        for (const QVariantMap& r :
             rows(db(), "SELECT VoucherID, TransactionType, ActionTaken, Description FROM TimeLine ORDER BY rowid"))
            out << "TimeLine: " + r.value("VoucherID").toString() + "|" + r.value("TransactionType").toString() + "|" +
                       r.value("ActionTaken").toString() + "|" + r.value("Description").toString();
        return out;
    }

    // The company every save works on: a stored case of 24 instalments, which the update
    // replaces and the receipt spreads over, and thirty draw memberships, which the month's
    // posting gives a due row each.
    void prepareBooks() {
        CaseSave::save(skCase(goodCase()));
        for (int i = 0; i < 30; ++i)
            insertRow(db(), "Ref1",
                      {{"RefID", -1 - i}, {"RefNo", i + 1}, {"VchNo", i + 1}, {"VoucherID", 0}, {"TransactionType", "Account"},
                       {"OT2", "Account"}, {"Method", "New Ref"}, {"AccountID", i % 2 ? cwRavi : cwSita},
                       {"AccountName", i % 2 ? "Ravi Kumar" : "Sita Devi"}, {"DrawNo", i + 1}, {"DrawName", "Gold"},
                       {"RefAmount", 1000 + i}, {"SubType", "Active"}, {"AccountsGroupID", 99},
                       {"AccountsGroupName", "CUSTOMERS"}, {"UnderGroupID", 16}, {"UnderGroupName", "Sundry Debtors"}});
    }

    QString folder;  // the company's folder, kept before the company is closed
    QString companyFile() const { return folder + "/" + QString::fromUtf8(schema::CompanyFile); }

    // Runs the save in a child killed at `at` ("0": not killed); returns the rows it wrote when it
    // ran to its end, -1 when it was killed.
    int runChild(const QString& save, const QString& at) {
        Db::close(QString::fromUtf8(CompanyDb));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALVANE_HOME", home->path());
        env.insert("HALVANE_KILL_CHILD", folder);
        env.insert("HALVANE_KILL_SAVE", save);
        env.insert("HALVANE_KILL_AT", at);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1").arg(QString::fromUtf8(skChildTest))});
        EXPECT_TRUE(child.waitForFinished(skPatienceMs));
        const QByteArray out = child.readAll();
        OpenCompany(folder);
        const int mark = out.indexOf(skRowsMark);
        if (child.exitCode() == 3)
            return -1;
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_GE(mark, 0) << out.toStdString();
        if (mark < 0)
            return 0;
        const int from = mark + int(qstrlen(skRowsMark));
        return out.mid(from, out.indexOf('\n', from) - from).trimmed().toInt();
    }
    void copyFile(const QString& from, const QString& to) {
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to));
    }
};

// Every save, in this process: the rows it writes go in one transaction, committed once after its
// last row. That alone makes a kill anywhere leave the books as before or as after; the child kills
// below show it for a few of the saves on a real process end.
int skInRows = 0, skInCommits = 0, skInRowsAfterCommit = 0;
void skInOnRow(void*, int, const char*, const char*, sqlite3_int64) {
    ++skInRows;
    if (skInCommits > 0)
        ++skInRowsAfterCommit;
}
int skInOnCommit(void*) {
    ++skInCommits;
    return 0;
}

class SaveOneCommit : public SaveKillTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveOneCommit, EverySaveWritesItsRowsInOneCommit) {
    const QString save = QString::fromLatin1(GetParam());
    prepareBooks();
    sqlite3* h = skHandle(companyDb());
    ASSERT_NE(h, nullptr);
    skInRows = skInCommits = skInRowsAfterCommit = 0;
    sqlite3_update_hook(h, skInOnRow, nullptr);
    sqlite3_commit_hook(h, skInOnCommit, nullptr);
    skRunSave(save, goodCase());
    sqlite3_update_hook(h, nullptr, nullptr);
    sqlite3_commit_hook(h, nullptr, nullptr);
    EXPECT_GE(skInRows, 3) << "the save wrote too little to tell";
    EXPECT_EQ(skInCommits, 1);
    EXPECT_EQ(skInRowsAfterCommit, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveOneCommit,
                         ::testing::Values("case-save", "case-update", "receipt-spread", "journal-long", "bank-entry",
                                           "draw-post", "loan-receipt", "expense-series"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             QString name = QString::fromLatin1(i.param);
                             name.remove('-');
                             return name.toStdString();
                         });

class SaveKillEach : public SaveKillTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveKillEach, KilledAtAnyRowOrInItsCommitTheBooksStandAsBeforeOrAsAfter) {
    const QString save = QString::fromLatin1(GetParam());
    prepareBooks();
    folder = login().CompanyFolder;
    const QString file = companyFile();
    const QString saved = home->path() + "/before.db";
    Db::close(QString::fromUtf8(CompanyDb));
    copyFile(file, saved);
    OpenCompany(folder);
    const QStringList before = state();

    const int written = runChild(save, "0");
    ASSERT_GE(written, 3) << "the save wrote too little to be cut";
    const QStringList after = state();
    ASSERT_NE(after, before);

    // A row before the last, the last row and the commit: each child started costs a second or
    // more of a sanitizer build, so the row before the last is drawn from a seeded stream (the
    // first row included) rather than every one tried; HALVANE_KILL_SEED=<seed> replays a draw.
    const QByteArray given = qgetenv("HALVANE_KILL_SEED");
    quint64 seed = 20261214ull;
    for (const QChar c : save)
        seed = seed * 31 + c.unicode();
    if (!given.isEmpty())
        seed = given.toULongLong();
    std::mt19937_64 draw(seed);
    const int early = int(std::uniform_int_distribution<int>(1, written - 1)(draw));
    SCOPED_TRACE(QString("seed %1 (HALVANE_KILL_SEED=%1 replays it)").arg(seed).toStdString());
    const QStringList points{QString::number(early), QString::number(written), "commit"};
    for (const QString& at : points) {
        SCOPED_TRACE(("killed at " + at).toStdString());
        Db::close(QString::fromUtf8(CompanyDb));
        copyFile(saved, file);
        for (const char* side : {"-wal", "-shm"})
            QFile::remove(file + side);
        OpenCompany(folder);
        ASSERT_EQ(state(), before);
        EXPECT_EQ(runChild(save, at), -1) << "the child was not killed";
        const QStringList got = state();
        EXPECT_TRUE(got == before || got == after)
            << "neither before nor after; first rows that differ from before:\n"
            << [&] {
                   QStringList diff;
                   for (const QString& row : got)
                       if (!before.contains(row) && diff.size() < 5)
                           diff << row;
                   return diff.join('\n').toStdString();
               }();
        // A kill inside the commit may land on either side; a kill at a row never commits.
        if (at != "commit") {
            EXPECT_EQ(got, before);
        }
    }
}

// A few saves of different shapes killed for real: a case, a receipt spread over many dues, and
// the month's draw posting.
INSTANTIATE_TEST_SUITE_P(Saves, SaveKillEach, ::testing::Values("case-save", "receipt-spread", "draw-post"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             QString name = QString::fromLatin1(i.param);
                             name.remove('-');
                             return name.toStdString();
                         });

}  // namespace
}  // namespace hv::test
