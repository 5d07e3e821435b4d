// Test program entry: one QApplication (offscreen) for every test of the program.
#include "app/WindowKeys.h"
#include "platform/Clock.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("HALVANE_SOURCE_DIR"))
        qputenv("HALVANE_SOURCE_DIR", HALVANE_SOURCE_DIR);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvane"));
    hv::installApplicationKeys();  // as the program does
    hv::setClockToday(hv::test::testToday());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
