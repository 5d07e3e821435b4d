#include "platform/Home.h"

#include <QDir>
#include <QStandardPaths>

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

QString desktop() {
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !d.isEmpty() && QFileInfo(d).isDir() ? d : QString();
}

QString desktopOrHome() {
    const QString d = desktop();
    return d.isEmpty() ? QDir::homePath() : d;
}

}  // namespace hv::Home
