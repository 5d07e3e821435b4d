#include "platform/Process.h"

#include "platform/Home.h"
#include "platform/Msg.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <mutex>
#include <vector>

#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace hv {

namespace {
struct Started {
    qint64 pid;
    QString name;         // executable file name
    QByteArray startTime; // the process's start time, so that a reused process id is never taken for it
};

std::mutex g_processMutex;
std::vector<Started>& started() {
    static std::vector<Started> list;
    return list;
}

// The state letter and start time of a process from /proc; false when there is no such process.
bool readStat(qint64 pid, char* state, QByteArray* startTime) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    const int close = line.lastIndexOf(')');  // the command name may hold blanks and brackets
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // fields[0] is the state (field 3 of the line), fields[19] the start time (field 22)
    if (fields.size() < 20 || fields[0].isEmpty())
        return false;
    *state = fields[0][0];
    *startTime = fields[19];
    return true;
}

bool stillRunning(const Started& s) {
    char state = 0;
    QByteArray startTime;
    if (!readStat(s.pid, &state, &startTime))
        return false;
    return startTime == s.startTime && state != 'Z' && state != 'X';
}

// Sends SIGTERM to a started process. The process is first pinned by a pidfd and checked again,
// so the signal cannot reach another process that took over a freed id.
bool terminate(const Started& s) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(s.pid), 0));
    if (fd >= 0) {
        bool ok = stillRunning(s) && ::syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0;
        ::close(fd);
        return ok;
    }
    if (errno != ENOSYS)
        return false;
#endif
    return stillRunning(s) && ::kill(pid_t(s.pid), SIGTERM) == 0;
}

void forgetEnded() {
    auto& list = started();
    std::erase_if(list, [](const Started& s) { return !stillRunning(s); });
}
}  // namespace

QString outsideProgramsDir() {
    QString dir = openSettings()->value(QStringLiteral("Paths/OutsidePrograms")).toString();
    return dir.isEmpty() ? Home::dir() : QDir::cleanPath(dir);
}

void setOutsideProgramsDir(const QString& dir) {
    openSettings()->setValue(QStringLiteral("Paths/OutsidePrograms"), dir);
}

QString outsideProgramPath(const QString& program) {
    QString p = program;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));  // names written with Windows separators
    if (QDir::isAbsolutePath(p))
        return QDir::cleanPath(p);
    return QDir::cleanPath(outsideProgramsDir() + QLatin1Char('/') + p);
}

bool StartOutsideProgram(const QString& program, const QStringList& arguments, const QString& workingDir) {
    const QString path = outsideProgramPath(program);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        Msg::exclamation(QStringLiteral("The program \"%1\" was not found.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    qint64 pid = 0;
    const QString dir = workingDir.isEmpty() ? info.absolutePath() : workingDir;
    if (!QProcess::startDetached(path, arguments, dir, &pid) || pid <= 0) {
        Msg::exclamation(QStringLiteral("The program \"%1\" could not be started.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    char state = 0;
    QByteArray startTime;
    if (readStat(pid, &state, &startTime)) {
        std::lock_guard<std::mutex> lock(g_processMutex);
        forgetEnded();
        started().push_back({pid, info.fileName(), startTime});
    }
    return true;
}

int KillProcessByName(const QString& imageName) {
    std::lock_guard<std::mutex> lock(g_processMutex);
    forgetEnded();
    int ended = 0;
    for (const Started& s : started()) {
        if (s.name.compare(imageName, Qt::CaseInsensitive) != 0)
            continue;
        if (terminate(s))
            ++ended;
    }
    return ended;
}

int runningStartedProcesses(const QString& imageName) {
    std::lock_guard<std::mutex> lock(g_processMutex);
    forgetEnded();
    int n = 0;
    for (const Started& s : started())
        if (s.name.compare(imageName, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

}  // namespace hv
