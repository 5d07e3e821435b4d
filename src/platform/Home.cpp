/*
 * Settles one folder for the program's files afresh on each call, from the override, the
 * environment, Qt's application data location or a fixed path under the user's home, in that
 * order.
 */
#include "platform/Home.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv::Home {

namespace {
QString& overridden() {
    static QString d;
    return d;
}
}  // namespace

QString dir() {
    QString d = overridden();
    if (d.isEmpty())
        d = qEnvironmentVariable("HALVANE_HOME");
    if (d.isEmpty())
        d = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (d.isEmpty())
        d = QDir::homePath() + QStringLiteral("/.local/share/Halvane");
    QDir().mkpath(d);
    return QDir::cleanPath(d);
}

QString path(const QString& relative) { return dir() + QLatin1Char('/') + relative; }

void setDir(const QString& d) { overridden() = d; }

bool createOwnerOnly(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open applies only to a file it creates, so fchmod is what narrows one that
    // already existed.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

}  // namespace hv::Home
