#include "platform/Settings.h"

#include "platform/Home.h"

#include <QFile>

namespace hv {

namespace {
constexpr QFileDevice::Permissions kSettingsOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The settings file is readable and writable by its owner alone: it is made so before QSettings
// first writes it, and an older file open to others is closed to them. QSettings replaces the
// file keeping the permissions it had.
void settingsKeepOwnerOnly(const QString& file) {
    if (!QFile::exists(file)) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSettingsOwnerOnly))
            return;
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::permissions(file) & others)
        QFile::setPermissions(file, kSettingsOwnerOnly);
}
}  // namespace

std::unique_ptr<QSettings> openSettings() {
    const QString file = Home::path(QStringLiteral("Halvane.ini"));
    settingsKeepOwnerOnly(file);
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QVariant settingDefault(const QString& key) {
    static const QSettings defaults(QStringLiteral(":/Settings/Defaults.ini"), QSettings::IniFormat);
    return defaults.value(key);
}

QVariant settingValue(const QString& key) {
    return openSettings()->value(key, settingDefault(key));
}

}  // namespace hv
