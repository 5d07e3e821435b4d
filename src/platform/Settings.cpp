#include "platform/Settings.h"

#include "platform/Home.h"

namespace hv {

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(Home::path(QStringLiteral("Halvane.ini")), QSettings::IniFormat);
}

QVariant settingDefault(const QString& key) {
    static const QSettings defaults(QStringLiteral(":/Settings/Defaults.ini"), QSettings::IniFormat);
    return defaults.value(key);
}

QVariant settingValue(const QString& key) {
    return openSettings()->value(key, settingDefault(key));
}

}  // namespace hv
