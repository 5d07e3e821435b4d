#include "support/SecretService.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <sys/types.h>

namespace hv::test {

namespace {

pid_t g_secretBusPid = 0;

void secretServiceStop() {
    // the keyring daemon ends with the bus it serves
    if (g_secretBusPid > 0)
        ::kill(g_secretBusPid, SIGTERM);
}

QString secretServiceStart() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/halvane-keyring-XXXXXX"));
    if (!dir.isValid())
        return QStringLiteral("no temporary folder for the keyring");
    const QString run = dir.filePath(QStringLiteral("run"));
    const QString data = dir.filePath(QStringLiteral("data"));
    if (!QDir().mkpath(run) || !QDir().mkpath(data) ||
        !QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QStringLiteral("cannot make the keyring folders");

    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--fork"),
                                              QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!bus.waitForFinished(30000) || bus.exitStatus() != QProcess::NormalExit || bus.exitCode() != 0)
        return QStringLiteral("dbus-daemon did not start (scripts/setup installs it): ") + bus.errorString() +
               QString::fromUtf8(bus.readAllStandardError());
    const QStringList lines = QString::fromUtf8(bus.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return QStringLiteral("dbus-daemon gave no address and process id");
    g_secretBusPid = pid_t(lines.at(1).trimmed().toLongLong());
    if (g_secretBusPid <= 0)
        return QStringLiteral("dbus-daemon gave no process id");
    std::atexit(secretServiceStop);
    qputenv("DBUS_SESSION_BUS_ADDRESS", lines.at(0).trimmed().toUtf8());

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
    keyring.write("test keyring");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(30000) || keyring.exitCode() != 0)
        return QStringLiteral("gnome-keyring-daemon failed: ") + QString::fromUtf8(keyring.readAllStandardError());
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
    return *found ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

}  // namespace hv::test
