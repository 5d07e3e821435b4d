#pragma once
// Program-wide notifications between the start-up windows, the main window and the windows
// that change what the main window shows (login, close company, colour theme).
#include <QObject>
#include <QString>

namespace hv {

class AppEvents : public QObject {
    Q_OBJECT
public:
    static AppEvents& instance();

Q_SIGNALS:
    // A company database became the current one (before login).
    void companyOpened();
    // A user logged in: the main window sets its caption, enables its menus and applies rights.
    void loggedIn();
    // The company was closed (Close Company): the main window returns to the no-company state.
    void companyClosed();
    // The side-bar colours were changed and saved.
    void sideBarThemeChanged();
    // Something asks for company selection to be shown.
    void showCompanySelection();
    // Company selection asks to end the program.
    void quitRequested();
    // A backup of the books in that company folder was made (recordCompanyBackup).
    void backupMade(const QString& companyFolder);
};

}  // namespace hv
