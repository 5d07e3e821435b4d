#include "support/Fixture.h"

#include "platform/Home.h"
#include "shell/UsersService.h"

namespace hv::test {

TempHome::TempHome() {
    Home::setDir(m_dir.path());
    SetFastPasswordHashing(true);
    OpenSharedDatabases();
}

TempHome::~TempHome() {
    CloseAllDatabases();
    Home::setDir(QString());
}

CompanyDetails sampleCompany() {
    CompanyDetails d;
    d.CompanyName = QStringLiteral("Test Finance");
    d.address = QStringLiteral("12 Main Road");
    d.city = QStringLiteral("Pune");
    d.mobile = QStringLiteral("9800000000");
    d.SubName = QStringLiteral("27");
    d.EnableSED = QStringLiteral("Maharashtra");
    d.StartDate = QDate(2024, 4, 1);
    d.EndDate = QDate(2025, 3, 31);
    return d;
}

void HomeTest::SetUp() {
    home = std::make_unique<TempHome>();
    msg = std::make_unique<ScriptedMsg>();
}

void HomeTest::TearDown() {
    // The rights of a user logged in by the test do not reach the next test.
    login().Rights = UserRights();
    msg.reset();
    home.reset();
}

void CompanyTest::SetUp() {
    HomeTest::SetUp();
    companyId = CreateCompany(sampleCompany(), QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    msg->clear();
}

QString sourcePath(const QString& relative) {
    const QString root = qEnvironmentVariable("HALVANE_SOURCE_DIR");
    return root + QLatin1Char('/') + relative;
}

void LoginWithout(std::initializer_list<std::pair<RightsArea, Right>> refused) {
    QVector<RightsRow> rows;
    for (const QString& entry : RightsEntries()) {
        RightsRow r{entry, "Y", "Y", "Y", "Y", "Y"};
        QString* columns[kRightCount] = {&r.Add1, &r.Modify1, &r.Delete1, &r.View1, &r.Print1};
        for (const auto& [area, right] : refused)
            if (rightsEntry(area) == entry)
                *columns[int(right)] = QStringLiteral("N");
        rows << r;
    }
    users::SaveProfile(0, QString::fromUtf8(kClerk), QStringLiteral("clerk1"), rows);
    ASSERT_TRUE(Login(QString::fromUtf8(kClerk), QStringLiteral("clerk1")));
}

}  // namespace hv::test
