#pragma once
// The users window "User's Information": lists the users of the open company, adds a user with a
// position, changes and deletes users. What the logged-in user may do follows the "User" rights
// row of his position.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
namespace hv {
class TypedListModel;
}

class frmUsers : public QWidget {
    Q_OBJECT
public:
    explicit frmUsers(QWidget* parent = nullptr);

    // ---- procedures ----
    void ida();                    // the next UserID as the user's key (mirrored in txtUserID)
    void LoadAllPosition();        // fills the position box
    void Lv1Load();                // fills the list from the search text
    void GetUserPositionAdd();     // New button and "Set New Password" by rights
    void GetUserPositionModify();  // Update and Delete buttons by rights

    // ---- controls ----
    QLabel* lblHeader = nullptr;
    QGroupBox* fraUserList = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeView* LV1 = nullptr;
    hv::TypedListModel* LV1Rows = nullptr;
    QLabel* lblCount = nullptr;

    QGroupBox* fraUser = nullptr;
    QLineEdit* txtUserName = nullptr;
    QComboBox* cboPosition = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblShow = nullptr;  // sets a new password for the loaded user
    QLineEdit* txtUserID = nullptr;

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdAdd_Click();
    void cmdDelete_Click();
    void LV1_DblClick(int row);
    void lblShow_Click();
    void setPosition(const QString& position);
    // What cmdAdd does next; its caption shows it: Idle "&New" (opens the frame for a new user),
    // New "&Save" (adds the typed user), Update "&Update" (changes the loaded user).
    enum class UserMode { Idle, New, Update };
    // Sets the mode together with cmdAdd's caption.
    void setMode(UserMode mode);
    UserMode m_mode = UserMode::Idle;
    QString m_loadedName;  // the user loaded for update or delete
    qint64 m_userId = 0;  // the user loaded for update or delete, 0 for none
    // Holds the user's key and mirrors it in txtUserID.
    void setUserId(qint64 id);
};
