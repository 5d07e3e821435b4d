#pragma once
// Login to the open company: user name and password; on success the Login row is written, the
// login state filled and the program told (AppEvents::loggedIn), and the window closes.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Shows the open company's name.
    void Refresh();
    // Checks the user; true when logged in.
    bool cmdLogin_Click();

    QLabel* lblCompanyName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdLogin = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cancel();
};

}  // namespace hv
