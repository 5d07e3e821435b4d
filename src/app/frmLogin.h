#pragma once
// Login to the open company: user name and password; on success the Login row is written, the
// login state filled and the program told (AppEvents::loggedIn), and the window closes.
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace hv {

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Shows the open company's name.
    void Refresh();
    // Checks the user; true when logged in.
    bool cmdLogin_Click();
    // The user's name into txtUserName and the focus into txtPassword (a company just opened for
    // that user).
    void presetUser(const QString& userName);

    QLabel* lblCompanyName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdLogin = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Adds panels of later parts of the program below the buttons (the referral panel); set by
    // the main window before a login window is made. userNameBox: the window's txtUserName, for
    // a panel that hands the focus back to it.
    using PanelMaker = std::function<void(frmLogin* window, QVBoxLayout* layout, QLineEdit* userNameBox)>;
    static void setPanelMaker(PanelMaker maker);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cancel();
};

}  // namespace hv
