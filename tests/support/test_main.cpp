// Test program entry: one QApplication (offscreen) for every test of the program.
#include "app/WindowKeys.h"
#include "maintenance/YearCarry.h"
#include "platform/Clock.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {
// ctest runs each program in a few shards (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX). The shard's tests
// are chosen before this runs; the variables are then removed, so that a test which starts its own
// program as a child to run one named test does not have that test sharded away.
class ForgetShard : public ::testing::Environment {
public:
    void SetUp() override {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
        qunsetenv("GTEST_SHARD_STATUS_FILE");
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HALVANE_SOURCE_DIR"))
        qputenv("HALVANE_SOURCE_DIR", HALVANE_SOURCE_DIR);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvane"));
    hv::installApplicationKeys();  // as the program does
    hv::installYearCarry();
    hv::setClockToday(hv::test::testToday());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ForgetShard);
    return RUN_ALL_TESTS();
}
