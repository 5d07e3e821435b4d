// Outside programs: started detached from the configured folder; only the processes this
// program started are ended by name.
#include "platform/Home.h"
#include "platform/Process.h"
#include "support/ScriptedMsg.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <signal.h>

using namespace hv;

namespace {

// Reads the state letter from the process's stat line, as in "42 (sleep) S 1". The name in
// brackets may itself hold blanks or brackets, so the last ')' is sought and the state stands two
// places after it. A zombie (Z) has ended and just waits to be reaped, so it counts as not alive;
// so does a pid with no stat file.
bool alive(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

// Waits for a state that follows asynchronously (a signal delivered, a process reaped); the bound
// is generous, for a loaded machine, and never a measure of speed.
template <typename Pred>
bool becomes(Pred pred) {
    QDeadlineTimer patience(120000);
    while (!pred() && !patience.hasExpired())
        QThread::msleep(10);
    // Asked once more after the loop, so a state reached during the last sleep still counts. The
    // predicate therefore runs at least twice and must be harmless to repeat.
    return pred();
}

bool ended(qint64 pid) {
    return becomes([pid] { return !alive(pid); });
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Home::setDir(m_home.path());
        // The folder has to exist first, as opening a file for writing creates no directories.
        QDir().mkpath(m_home.path() + QStringLiteral("/tools"));
        setOutsideProgramsDir(m_home.path() + QStringLiteral("/tools"));
        writeScript(QStringLiteral("tools/DLL Performance.exe"));
        writeScript(QStringLiteral("tools/Other.exe"));
    }
    // Runs after a failed assertion too, so no started script sleeps on past its test.
    void TearDown() override {
        KillProcessByName(QStringLiteral("DLL Performance.exe"));
        KillProcessByName(QStringLiteral("Other.exe"));
        Home::setDir(QString());
    }
    void writeScript(const QString& rel) {
        const QString path = m_home.path() + QLatin1Char('/') + rel;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // With exec the shell becomes the sleep, so the pid that was started is the one to signal
        // and no child is left behind.
        f.write("#!/bin/sh\nexec sleep 30\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir m_home;
    test::ScriptedMsg msg;
};

TEST_F(ProcessTest, ProgramsAreFoundInTheConfiguredFolder) {
    // A backslash in the configured name becomes a slash below the folder; an absolute path is
    // kept as it is, and with no folder set the name is looked up in the home folder.
    EXPECT_EQ(outsideProgramPath(QStringLiteral("wa\\wa.exe")), m_home.path() + QStringLiteral("/tools/wa/wa.exe"));
    EXPECT_EQ(outsideProgramPath(QStringLiteral("/opt/x/SendSMS.exe")), QStringLiteral("/opt/x/SendSMS.exe"));
    setOutsideProgramsDir(QString());
    EXPECT_EQ(outsideProgramPath(QStringLiteral("SendSMS.exe")), Home::path(QStringLiteral("SendSMS.exe")));
}

TEST_F(ProcessTest, AMissingProgramGivesAClearMessage) {
    EXPECT_FALSE(StartOutsideProgram(QStringLiteral("SendSMS.exe")));
    ASSERT_EQ(msg.records().size(), 1u);
    EXPECT_TRUE(msg.lastText().contains(QStringLiteral("SendSMS.exe")));
    EXPECT_TRUE(msg.lastText().contains(QStringLiteral("not found")));
}

TEST_F(ProcessTest, KillEndsOnlyStartedProcessesOfThatName) {
    ASSERT_TRUE(StartOutsideProgram(QStringLiteral("DLL Performance.exe")));
    ASSERT_TRUE(StartOutsideProgram(QStringLiteral("Other.exe")));
    EXPECT_EQ(runningStartedProcesses(QStringLiteral("DLL Performance.exe")), 1);
    EXPECT_TRUE(msg.records().empty());

    // the same program started by someone else
    qint64 foreign = 0;
    // Started through QProcess directly, so the program has no record of it although the file is
    // the very same.
    ASSERT_TRUE(QProcess::startDetached(m_home.path() + QStringLiteral("/tools/DLL Performance.exe"), {},
                                        QString(), &foreign));

    // The name matches whatever its case, and the result is 1 although two processes run this
    // file.
    EXPECT_EQ(KillProcessByName(QStringLiteral("dll performance.EXE")), 1);
    EXPECT_EQ(runningStartedProcesses(QStringLiteral("Other.exe")), 1);
    EXPECT_TRUE(becomes([] { return runningStartedProcesses(QStringLiteral("DLL Performance.exe")) == 0; }));
    EXPECT_TRUE(alive(foreign));
    EXPECT_EQ(KillProcessByName(QStringLiteral("Nothing.exe")), 0);

    ::kill(pid_t(foreign), SIGTERM);  // the test's own process
    EXPECT_TRUE(ended(foreign));
}

}  // namespace
