#pragma once
// The window "ACCOUNT GROUP": the chart of account groups. Creates, changes and deletes groups;
// a changed group rewrites the parent columns of its accounts. Opened from the Masters menu, or
// from the account master with the context tag "ACCOUNT", which hands the saved group's name
// back to the account master when this window closes. Saving asks the Accounts Master right of
// the kind (Add for a new group, Modify for a change), deleting its Delete, by either road.
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace hv {

class TypedListModel;

class frmAccountsGroup : public QWidget {
    Q_OBJECT
public:
    explicit frmAccountsGroup(QWidget* parent = nullptr);

    // The opener's context tag ("ACCOUNT" from the account master; empty from the menu).
    void setEntryFocus(const QString& tag);

    void ida();
    void UnderGroupLOad();
    void loaderGroup();
    // The in-use check before a delete: true when the group may be deleted.
    bool recordentry();
    // Loads the group of a row of L1 for editing (the list's double-click).
    void loadRow(int row);

    void cmdAdd_Click();
    void cmdDelete_Click();

    QLabel* lblHeader = nullptr;
    QFrame* fraInformation = nullptr;
    QLineEdit* txtAccountsGroupName = nullptr;
    QCheckBox* chkPrimaryGroup = nullptr;
    QComboBox* cboUnderGroup = nullptr;
    QRadioButton* OpAnnexure = nullptr;
    QRadioButton* OpDetailed = nullptr;
    QTableView* L1 = nullptr;
    TypedListModel* L1Rows = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtAccountsGroupID = nullptr;  // hidden
    QLineEdit* txtEntryFocus = nullptr;       // hidden

    // The name of the group saved most recently in this window.
    QString SavedGroupName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the window is doing; cmdAdd's caption shows it: Idle "&Add", New "&Save" (a new group
    // being keyed), Update "&Update" (the loaded group being edited).
    enum class GroupMode { Idle, New, Update };
    // Sets the mode together with cmdAdd's caption.
    void setMode(GroupMode mode);
    GroupMode m_mode = GroupMode::Idle;
    void primaryToggled(bool ticked);
    // No group is loaded any more: Delete has nothing to act on.
    void forgetLoadedGroup();
    // Shows a group's key in the hidden txtAccountsGroupID (0 empties it).
    void showGroupId(qint64 id);
    // The group loaded by a double-click and still on screen (the one Update replaces and Delete removes),
    // 0 for none.
    qint64 m_loadedId = 0;
    QString m_loadedName;
};

}  // namespace hv
