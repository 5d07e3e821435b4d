#include "app/Startup.h"
#include "app/WindowKeys.h"
#include "maintenance/YearCarry.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvane"));
    QApplication::setApplicationVersion(QStringLiteral(HALVANE_VERSION));
    // Numbers and dates go through the program's own routines; the locale keeps Qt's own texts
    // in English whatever the system says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    hv::installApplicationKeys();
    hv::installYearCarry();

    hv::MDIForm1 main;
    // The main window comes up when the splash moves on to company selection; company
    // selection's Close ends the program.
    hv::connectProgramEvents(main);

    // The shared databases, the splash, then company selection.
    if (!hv::RunStartUp())
        return 1;
    return app.exec();
}
