#include "platform/Settings.h"

#include "platform/Home.h"

namespace hv {

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(Home::path(QStringLiteral("Halvane.ini")), QSettings::IniFormat);
}

}  // namespace hv
