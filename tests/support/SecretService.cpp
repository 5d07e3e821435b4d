/*
 * Brings up a private D-Bus session bus with an unlocked gnome-keyring-daemon on it, and reads
 * secrets back through secret-tool. The order is fixed: bus, its address in the environment,
 * daemon, then a wait for the daemon's name. A step that fails ends the start with a text saying
 * why, and that first result is kept for the whole program, so a failed start is not retried.
 */
#include "support/SecretService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <sys/types.h>

namespace hv::test {

namespace {

pid_t g_secretBusPid = 0;

void secretServiceStop() {
    // kill with pid 0 would signal the whole process group, so nothing is sent until a bus was
    // forked.
    if (g_secretBusPid > 0)
        ::kill(g_secretBusPid, SIGTERM);
}

QString secretServiceStart() {
    // Static because the daemon's keyrings live here long after this function returns.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/halvane-keyring-XXXXXX"));
    if (!dir.isValid())
        return QStringLiteral("no temporary folder for the keyring");
    const QString run = dir.filePath(QStringLiteral("run"));
    const QString data = dir.filePath(QStringLiteral("data"));
    if (!QDir().mkpath(run) || !QDir().mkpath(data) ||
        !QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QStringLiteral("cannot make the keyring folders");

    // The bus runs as this program's child, and ends with it even when the program is killed;
    // the keyring daemon ends with the bus it serves.
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("no pipe for dbus-daemon");
    const pid_t pid = ::fork();
    if (pid < 0)
        return QStringLiteral("cannot start dbus-daemon");
    // The child's standard output becomes the pipe, where --print-address=1 writes. _exit skips
    // the exit handlers inherited from the parent.
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    g_secretBusPid = pid;
    // Registered after dir was built, so at exit it runs first: the bus is signalled before the
    // folder is removed.
    std::atexit(secretServiceStop);
    QByteArray address;
    // The address ends at a newline. A failed exec closes the pipe instead, leaving c something
    // else; the 30 seconds start anew for each byte.
    char c = 0;
    pollfd wait{out[0], POLLIN, 0};
    while (::poll(&wait, 1, 30000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
        address += c;
    ::close(out[0]);
    if (c != '\n' || address.isEmpty())
        return QStringLiteral("dbus-daemon did not start (scripts/setup installs it)");
    // Must come before the environment is copied below, or the daemon would join another bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("HOME"), dir.path());
    QProcess keyring;
    keyring.setProcessEnvironment(env);
    // an unlocked login keyring with a password, so that nothing is ever asked for
    keyring.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!keyring.waitForStarted(30000))
        return QStringLiteral("gnome-keyring-daemon did not start (scripts/setup installs gnome-keyring): ") +
               keyring.errorString();
    // The password goes in through standard input, and closing the channel marks its end.
    keyring.write("test keyring");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(30000) || keyring.exitCode() != 0)
        return QStringLiteral("gnome-keyring-daemon failed: ") + QString::fromUtf8(keyring.readAllStandardError());

    // The daemon takes the service's name on the bus a moment after it returns. A call made before
    // that would have the bus start a second keyring, a locked one that asks for its password.
    const QString service = QStringLiteral("org.freedesktop.secrets");
    bool named = false;
    {
        // A separately named connection leaves Qt's shared session bus connection unopened; the
        // inner scope drops this handle before the disconnect.
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("halvane-keyring-wait"));
        const QDeadlineTimer patience(30000);
        while (bus.isConnected() && !(named = bus.interface()->isServiceRegistered(service)) && !patience.hasExpired())
            QThread::msleep(10);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("halvane-keyring-wait"));
    if (!named)
        return QStringLiteral("gnome-keyring-daemon did not take its name on the bus");
    return QString();
}

}  // namespace

QString startPrivateSecretService() {
    static const QString error = secretServiceStart();
    return error;
}

QString secretToolLookup(const QString& key, bool* found) {
    QProcess p;
    p.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("Halvane"),
                                            QStringLiteral("user"), key});
    *found = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // A tool that cannot start, a timeout and a non-zero exit all give false and a null string.
    return *found ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

}  // namespace hv::test
