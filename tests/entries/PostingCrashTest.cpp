// A posting writer killed at any moment leaves the books whole. A child process (this same test
// program, started with HALVANE_CRASH_CHILD naming the company folder) opens the company as the
// program does and posts, replaces and deletes vouchers without end, logging each change before
// it starts and again once it is committed. Hooks on its database kill it (SIGKILL, from inside)
// at a point the parent chose from the seed: at a given row written, inside a given commit, or
// just after a given commit and before its acknowledgement. The company is opened again as after
// a crash, and every stored voucher is checked against the log.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <signal.h>
#include <sqlite3.h>

using namespace hv;
using namespace hv::test;

namespace {

struct CrashAccount {
    qint64 id;
    const char* name;
    int group;
    const char* groupName;
    double opBal1;
};
constexpr CrashAccount kCrashAccounts[] = {{7001, "Rent", 30, "EXPENSES", 0},
                                           {7002, "Power", 30, "EXPENSES", 10},
                                           {7003, "Cash", 40, "CASH-IN-HAND", 1000},
                                           {7004, "Bank", 41, "BANK", 0}};
const char* const kCrashKinds[] = {"Payment", "Receipt", "Contra", "Journal"};

constexpr int kCrashRuns = 20;
constexpr char kCrashReady[] = "POSTING-CRASH-CHILD WRITING";
constexpr char kCrashChildTest[] = "PostingCrashChild.WritesUntilKilled";
// Generous bound for the child to start or die (a loaded machine, a sanitizer build); never a
// measure of speed.
constexpr int kCrashPatienceMs = 120000;

// One voucher as the log writes it and the check reads it back: "kind|VchNo|narration|" and its
// lines "account:D|C:paise" in the order they are stored. Narrations are letters only, so the
// text has no spaces.
struct CrashLine {
    qint64 account;
    QString dc;
    qint64 paise;
};
QString crashSignature(const QString& kind, qint64 vchNo, const QString& narration, const QVector<CrashLine>& lines) {
    QStringList parts;
    for (const CrashLine& l : lines)
        parts << QStringLiteral("%1:%2:%3").arg(l.account).arg(l.dc).arg(l.paise);
    return QStringLiteral("%1|%2|%3|%4").arg(kind).arg(vchNo).arg(narration, parts.join(QLatin1Char(',')));
}

// Where the writer is killed: at the n-th row it writes (update hook), inside its n-th commit
// (commit hook: the transaction is not yet stored), or just after its n-th commit (WAL hook: stored,
// not yet acknowledged in the log).
enum class CrashKill { AtRow, InCommit, AfterCommit };
const char* const kCrashKillNames[] = {"row", "in-commit", "after-commit"};

CrashKill crashKillKind = CrashKill::AtRow;
int crashKillAt = 0;
int crashRowsSeen = 0;
int crashCommitsSeen = 0;
void crashOnRow(void*, int, const char*, const char*, sqlite3_int64) {
    if (crashKillKind == CrashKill::AtRow && ++crashRowsSeen == crashKillAt)
        ::raise(SIGKILL);
}
int crashOnCommit(void*) {
    if (crashKillKind == CrashKill::InCommit && ++crashCommitsSeen == crashKillAt)
        ::raise(SIGKILL);
    return 0;
}
int crashOnWal(void*, sqlite3* h, const char* name, int pages) {
    if (crashKillKind == CrashKill::AfterCommit && ++crashCommitsSeen == crashKillAt)
        ::raise(SIGKILL);
    // Setting this hook replaces the automatic checkpoint; do what it does.
    if (pages >= 1000)
        sqlite3_wal_checkpoint(h, name);
    return SQLITE_OK;
}

sqlite3* crashHandle(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// Every stored voucher by key, as crashSignature writes it.
QMap<qint64, QString> crashStoredVouchers(const QSqlDatabase& db) {
    QMap<qint64, QString> out;
    for (const QVariantMap& h : rows(db, QStringLiteral("SELECT VoucherID, TransactionType, VchNo, LongNarration "
                                                        "FROM Voucher ORDER BY VoucherID"))) {
        const qint64 id = h.value(QStringLiteral("VoucherID")).toLongLong();
        QVector<CrashLine> lines;
        for (const QVariantMap& r :
             rows(db, QStringLiteral("SELECT AccountID, DC, Amount FROM Ledger WHERE VoucherID = ? ORDER BY rowid"),
                  {id}))
            lines.push_back({r.value(QStringLiteral("AccountID")).toLongLong(),
                             r.value(QStringLiteral("DC")).toString(),
                             toPaise(r.value(QStringLiteral("Amount")).toDouble())});
        out.insert(id, crashSignature(h.value(QStringLiteral("TransactionType")).toString(),
                                      qint64(h.value(QStringLiteral("VchNo")).toDouble()),
                                      h.value(QStringLiteral("LongNarration")).toString(), lines));
    }
    return out;
}

// The writer's side: runs only in the child, until it is killed.
class PostingCrashChild : public ::testing::Test {
public:
    void TestBody() override {
        ScriptedMsg msg;
        SetFastPasswordHashing(true);
        OpenSharedDatabases();
        OpenCompany(qEnvironmentVariable("HALVANE_CRASH_CHILD"));
        ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
        msg.clear();  // what opening showed is not the writer's
        QFile log(qEnvironmentVariable("HALVANE_CRASH_LOG"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            << log.fileName().toStdString();
        std::mt19937_64 rng(qEnvironmentVariable("HALVANE_CRASH_SEED").toULongLong());
        const auto pick = [&rng](qint64 low, qint64 high) {
            return std::uniform_int_distribution<qint64>(low, high)(rng);
        };
        const auto note = [&log](const QString& line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            if (log.write(bytes) != bytes.size())
                throw std::runtime_error("the crash log could not be written");
        };

        QVector<qint64> ids;
        QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT VoucherID FROM Voucher"));
        while (q.next())
            ids.push_back(q.value(0).toLongLong());

        // The kill point the parent chose: "<kind> <n>".
        const QStringList kill = qEnvironmentVariable("HALVANE_CRASH_KILL").split(QLatin1Char(' '));
        ASSERT_EQ(kill.size(), 2);
        const auto kind = std::find_if(std::begin(kCrashKillNames), std::end(kCrashKillNames),
                                       [&](const char* name) { return kill.at(0) == QLatin1String(name); });
        ASSERT_NE(kind, std::end(kCrashKillNames));
        crashKillKind = CrashKill(kind - std::begin(kCrashKillNames));
        crashKillAt = kill.at(1).toInt();
        ASSERT_GT(crashKillAt, 0);
        sqlite3* h = crashHandle(companyDb());
        ASSERT_NE(h, nullptr);
        sqlite3_update_hook(h, crashOnRow, nullptr);
        sqlite3_commit_hook(h, crashOnCommit, nullptr);
        sqlite3_wal_hook(h, crashOnWal, nullptr);

        std::printf("%s\n", kCrashReady);
        std::fflush(stdout);
        for (;;) {
            const qint64 roll = pick(0, 99);
            if (!ids.isEmpty() && roll < 10) {
                const int at = int(pick(0, ids.size() - 1));
                const qint64 id = ids.at(at);
                note(QStringLiteral("B X %1").arg(id));
                const VoucherStamp stored = VoucherPosting::stampOf(id);
                if (stored.voucherId == 0)
                    FAIL() << "voucher " << id << " was not there to delete";
                VoucherPosting::remove(stored);
                ids.remove(at);
                note(QStringLiteral("C %1").arg(id));
            } else {
                // 2 to 6 lines: some debits, then credits that share their total, in a random order.
                const int count = int(pick(2, 6));
                const int debits = int(pick(1, count - 1));
                QVector<CrashLine> lines;
                qint64 total = 0;
                for (int i = 0; i < debits; ++i) {
                    const qint64 paise = pick(100, 10'000'000);
                    total += paise;
                    lines.push_back({kCrashAccounts[pick(0, 3)].id, QStringLiteral("D"), paise});
                }
                qint64 left = total;
                const int credits = count - debits;
                for (int i = 0; i < credits; ++i) {
                    const qint64 paise = i == credits - 1 ? left : pick(1, left - (credits - 1 - i));
                    left -= paise;
                    lines.push_back({kCrashAccounts[pick(0, 3)].id, QStringLiteral("C"), paise});
                }
                std::shuffle(lines.begin(), lines.end(), rng);

                VoucherHead head;
                head.transactionType = QString::fromUtf8(kCrashKinds[pick(0, 3)]);
                head.vchNo = double(pick(1, 99999));
                head.entryDate = QDate(2024, 4, 1).addDays(pick(0, 364));
                head.longNarration = QString(int(pick(1, 250)), QChar(char16_t(u'A' + pick(0, 25))));
                head.userId = login().CurrentUserID;
                head.userName = login().CurrentUserName;
                QVector<VoucherLine> posted;
                for (const CrashLine& l : lines) {
                    const CrashAccount& a = *std::find_if(std::begin(kCrashAccounts), std::end(kCrashAccounts),
                                                          [&](const CrashAccount& c) { return c.id == l.account; });
                    posted.push_back({a.id, QString::fromUtf8(a.name), l.dc == QLatin1String("D"),
                                      Amount::fromPaise(l.paise), QString(int(pick(0, 40)), QLatin1Char('n'))});
                }
                const QString signature =
                    crashSignature(head.transactionType, qint64(head.vchNo), *head.longNarration, lines);
                const bool replace = !ids.isEmpty() && roll < 40;
                if (replace) {
                    head.voucherId = ids.at(int(pick(0, ids.size() - 1)));
                    head.loaded = VoucherPosting::stampOf(head.voucherId);
                    note(QStringLiteral("B R %1 %2").arg(head.voucherId).arg(signature));
                } else {
                    // a new voucher takes the next key never issued; the acknowledgement must name it
                    note(QStringLiteral("B N %1 %2").arg(VoucherPosting::nextVoucherId()).arg(signature));
                }
                const qint64 id = VoucherPosting::save(head, posted);
                if (!replace)
                    ids.push_back(id);
                note(QStringLiteral("C %1").arg(id));
            }
            if (!msg.records().empty())
                FAIL() << "the writer showed a message: " << msg.lastText().toStdString();
            // Now and then the write-ahead log is copied into the file, as the automatic checkpoint does after
            // enough writes, so that kills land in a checkpoint too.
            if (pick(0, 7) == 0)
                exec(companyDb(), QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        }
    }
};

// The child's test exists only in the child, so that a normal run never sees it.
[[maybe_unused]] const bool kCrashChildRegistered =
    qEnvironmentVariableIsSet("HALVANE_CRASH_CHILD") &&
    (::testing::RegisterTest("PostingCrashChild", "WritesUntilKilled", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new PostingCrashChild; }),
     true);

// What the books must hold after a kill, from the state before the child started and its log.
struct CrashReplay {
    QMap<qint64, QString> expected;   // after every acknowledged change
    qint64 inFlightId = 0;            // the key of the change begun and not acknowledged; 0 when none
    std::optional<QString> inFlight;  // what that key holds if the change was committed; nullopt: a delete
    int acknowledged = 0;
    qint64 highestIssued = 0;  // the largest new key the log announced
    QString error;  // the log broke its own rules
};

CrashReplay crashReplay(const QMap<qint64, QString>& before, const QByteArray& log) {
    CrashReplay r;
    r.expected = before;
    r.highestIssued = before.isEmpty() ? 0 : before.lastKey();
    QList<QByteArray> lines = log.split('\n');
    lines.removeLast();  // the text after the last newline: empty, or a line cut short by the kill
    bool pending = false;
    for (const QByteArray& raw : lines) {
        const QStringList f = QString::fromUtf8(raw).split(QLatin1Char(' '));
        if (f.size() >= 2 && f.at(0) == QLatin1String("C")) {
            if (!pending || f.at(1).toLongLong() != r.inFlightId) {
                r.error = QStringLiteral("acknowledged a change not begun: ") + QString::fromUtf8(raw);
                return r;
            }
            if (r.inFlight)
                r.expected.insert(r.inFlightId, *r.inFlight);
            else
                r.expected.remove(r.inFlightId);
            ++r.acknowledged;
            pending = false;
            r.inFlightId = 0;
            r.inFlight.reset();
        } else if (!pending && f.size() == 4 && f.at(0) == QLatin1String("B") && f.at(1) == QLatin1String("N")) {
            // a new key: above every key stored, and never one given before
            r.inFlightId = f.at(2).toLongLong();
            if (r.inFlightId <= r.highestIssued) {
                r.error = QStringLiteral("a key given twice: ") + QString::fromUtf8(raw);
                return r;
            }
            r.highestIssued = r.inFlightId;
            r.inFlight = f.at(3);
            pending = true;
        } else if (!pending && f.size() == 4 && f.at(0) == QLatin1String("B") && f.at(1) == QLatin1String("R")) {
            r.inFlightId = f.at(2).toLongLong();
            r.inFlight = f.at(3);
            pending = true;
        } else if (!pending && f.size() == 3 && f.at(0) == QLatin1String("B") && f.at(1) == QLatin1String("X")) {
            r.inFlightId = f.at(2).toLongLong();
            r.inFlight.reset();
            pending = true;
        } else {
            r.error = QStringLiteral("unreadable line: ") + QString::fromUtf8(raw);
            return r;
        }
    }
    return r;
}

class PostingCrashTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        for (const CrashAccount& a : kCrashAccounts)
            insertRow(db(), "Account",
                      {{"AccountID", a.id},
                       {"AccountName", a.name},
                       {"AccountsGroupID", a.group},
                       {"AccountsGroupName", a.groupName},
                       {"UnderGroupID", a.group + 100},
                       {"UnderGroupName", QString(a.groupName) + " PARENT"},
                       {"OpBal1", a.opBal1},
                       {"Amount1", a.opBal1}});
    }

    // The file is sound and every voucher whole: its head with at least two lines, no line without
    // its head, debits equal to credits on paise, and the cached balances agree with the lines.
    void expectWholeBooks() {
        const QSqlDatabase d = db();
        QStringList integrity;
        QSqlQuery q = exec(d, QStringLiteral("PRAGMA integrity_check"));
        while (q.next())
            integrity << q.value(0).toString();
        EXPECT_EQ(integrity, QStringList{QStringLiteral("ok")}) << integrity.join('\n').toStdString();
        EXPECT_EQ(scalar(d, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

        for (const QVariantMap& v : rows(d, QStringLiteral("SELECT v.VoucherID, COUNT(l.VoucherID) AS n FROM Voucher v "
                                                           "LEFT JOIN Ledger l ON l.VoucherID = v.VoucherID "
                                                           "GROUP BY v.VoucherID HAVING COUNT(l.VoucherID) < 2")))
            ADD_FAILURE() << "voucher " << v.value("VoucherID").toLongLong() << " has " << v.value("n").toInt()
                          << " line(s)";
        for (const QVariantMap& v : rows(d, QStringLiteral("SELECT DISTINCT VoucherID FROM Ledger WHERE VoucherID "
                                                           "NOT IN (SELECT VoucherID FROM Voucher)")))
            ADD_FAILURE() << "ledger lines of voucher " << v.value("VoucherID").toLongLong() << " have no head";

        QMap<qint64, qint64> debit, credit, signedSum;
        for (const QVariantMap& r : rows(d, QStringLiteral("SELECT VoucherID, DC, Amount, Amount1 FROM Ledger"))) {
            const qint64 id = r.value("VoucherID").toLongLong();
            (r.value("DC").toString() == "D" ? debit : credit)[id] += toPaise(r.value("Amount").toDouble());
            signedSum[id] += toPaise(r.value("Amount1").toDouble());
        }
        for (auto it = signedSum.cbegin(); it != signedSum.cend(); ++it) {
            EXPECT_EQ(debit.value(it.key()), credit.value(it.key())) << "voucher " << it.key();
            EXPECT_EQ(it.value(), 0) << "voucher " << it.key();
        }

        for (const CrashAccount& a : kCrashAccounts) {
            const qint64 lines = toPaise(
                scalar(d, QStringLiteral("SELECT TOTAL(Amount1) FROM Ledger WHERE AccountID = ?"), {a.id}).toDouble());
            const qint64 cached = toPaise(
                scalar(d, QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = ?"), {a.id}).toDouble());
            EXPECT_EQ(cached, toPaise(a.opBal1) + lines) << a.name;
        }
    }
};

TEST_F(PostingCrashTest, WriterKilledAtChosenPointsLeavesEveryVoucherWhole) {
    const QString folder = login().CompanyFolder;
    const QString logPath = home->path() + QStringLiteral("/posting-crash.log");
    const quint64 seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937_64 rng(seed);

    QMap<qint64, QString> stored = crashStoredVouchers(db());
    int acknowledged = 0;
    for (int run = 0; run < kCrashRuns; ++run) {
        // The kinds in turn; where within the writing, from the seed. A change writes a handful of
        // rows (head, lines, balances, activity), so these reach from the first change to some tens.
        const CrashKill kind = CrashKill(run % 3);
        const int at = std::uniform_int_distribution<int>(1, kind == CrashKill::AtRow ? 400 : 40)(rng);
        const QString kill = QStringLiteral("%1 %2").arg(QString::fromUtf8(kCrashKillNames[int(kind)])).arg(at);
        SCOPED_TRACE(testing::Message() << "run " << run << ", killed at " << kill.toStdString());
        // The company is closed while the child writes, so that opening it afterwards recovers
        // the file as the program does after a crash.
        Db::close(QString::fromUtf8(CompanyDb));
        QFile::remove(logPath);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALVANE_HOME", home->path());
        env.insert("HALVANE_CRASH_CHILD", folder);
        env.insert("HALVANE_CRASH_LOG", logPath);
        env.insert("HALVANE_CRASH_SEED", QString::number(seed + quint64(run)));
        env.insert("HALVANE_CRASH_KILL", kill);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1").arg(QString::fromUtf8(kCrashChildTest))});
        ASSERT_TRUE(child.waitForStarted(kCrashPatienceMs)) << child.errorString().toStdString();
        QByteArray out;
        while (!out.contains(kCrashReady) && child.waitForReadyRead(kCrashPatienceMs))
            out += child.readAll();
        if (!out.contains(kCrashReady)) {
            child.kill();
            child.waitForFinished(kCrashPatienceMs);
            FAIL() << "the writer did not start writing:\n" << (out + child.readAll()).toStdString();
        }

        // The writer kills itself at the chosen point.
        if (!child.waitForFinished(kCrashPatienceMs)) {
            child.kill();
            child.waitForFinished(kCrashPatienceMs);
            FAIL() << "the writer never reached its kill point:\n" << (out + child.readAll()).toStdString();
        }
        out += child.readAll();
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the writer stopped before it was killed:\n"
                                                           << out.toStdString();

        QFile logFile(logPath);
        ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << "the writer wrote no log";
        const CrashReplay replay = crashReplay(stored, logFile.readAll());
        ASSERT_TRUE(replay.error.isEmpty()) << replay.error.toStdString();
        acknowledged += replay.acknowledged;
        // Every kill point lies within a change: begun in the log, not acknowledged.
        ASSERT_NE(replay.inFlightId, 0) << "no change was under way at the kill";

        ASSERT_NO_THROW(OpenCompany(folder));
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        expectWholeBooks();

        // Every acknowledged change is there and nothing else; the change under way at the kill
        // is there whole or not at all: not at all when killed at a row, whole when killed after
        // its commit, either when killed inside the commit.
        stored = crashStoredVouchers(db());
        QSet<qint64> keys(stored.keyBegin(), stored.keyEnd());
        for (auto it = replay.expected.keyBegin(); it != replay.expected.keyEnd(); ++it)
            keys.insert(*it);
        keys.insert(replay.inFlightId);  // a new voucher under way is in neither when it is missing
        for (qint64 id : keys) {
            const std::optional<QString> got =
                stored.contains(id) ? std::optional<QString>(stored.value(id)) : std::nullopt;
            const std::optional<QString> before =
                replay.expected.contains(id) ? std::optional<QString>(replay.expected.value(id)) : std::nullopt;
            bool fits = got == before;
            if (id == replay.inFlightId && kind == CrashKill::AfterCommit)
                fits = got == replay.inFlight;
            else if (id == replay.inFlightId && kind == CrashKill::InCommit)
                fits = fits || got == replay.inFlight;
            if (fits)
                continue;
            ADD_FAILURE() << "voucher " << id << " holds " << got.value_or("nothing").toStdString() << "\nexpected "
                          << before.value_or("nothing").toStdString()
                          << (id == replay.inFlightId
                                  ? "\n(before the change under way; after it: " +
                                        replay.inFlight.value_or("nothing").toStdString() + ")"
                                  : std::string());
        }
        if (HasFailure())
            return;
    }
    // Not vacuous: the child got vouchers written.
    EXPECT_GT(acknowledged, 0);
    EXPECT_FALSE(stored.isEmpty());
    RecordProperty("acknowledged_changes", acknowledged);
}

}  // namespace
