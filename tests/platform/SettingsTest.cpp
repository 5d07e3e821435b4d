#include "platform/Home.h"
#include "platform/Settings.h"
#include "support/Fixture.h"

#include <QFile>

#include <sys/stat.h>

using namespace hv;
using namespace hv::test;

namespace {

class SettingsTest : public HomeTest {
protected:
    static QString settingsFile() { return Home::path(QStringLiteral("Halvane.ini")); }
    // The permission bits of the file as the system keeps them.
    static unsigned settingsMode() {
        struct stat st {};
        if (::stat(QFile::encodeName(settingsFile()).constData(), &st) != 0)
            return 0;
        return unsigned(st.st_mode & 07777);
    }
};

}  // namespace

TEST_F(SettingsTest, TheSettingsFileIsReadableByItsOwnerOnly) {
    // a new file, whatever the process's umask
    const mode_t umaskWas = ::umask(0);
    {
        auto s = openSettings();
        s->setValue(QStringLiteral("Mail/Server"), QStringLiteral("mail.example.in"));
    }
    EXPECT_EQ(settingsMode(), 0600u);
    // written again (QSettings replaces the file)
    {
        auto s = openSettings();
        s->setValue(QStringLiteral("Mail/Port"), 587);
    }
    EXPECT_EQ(settingsMode(), 0600u);
    ::umask(umaskWas);

    // a file an older version left open to others is closed to them, its settings kept
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(settingsMode(), 0644u);
    EXPECT_EQ(settingValue(QStringLiteral("Mail/Server")).toString(), "mail.example.in");
    EXPECT_EQ(settingsMode(), 0600u);
    EXPECT_EQ(settingValue(QStringLiteral("Mail/Port")).toInt(), 587);
}
