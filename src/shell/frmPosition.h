#pragma once
// The rights editor "POSITION": creates a user with a password and a profile of rights, reloads
// a stored user for change and deletes a user. A user saved here is his own position.
#include "app/EntryMode.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
namespace hv {
class TypedListModel;
}

class frmPosition : public QWidget {
    Q_OBJECT
public:
    explicit frmPosition(QWidget* parent = nullptr);

    // ---- procedures ----
    void Getida();    // the next UserID as the user's key (mirrored in txtUserID)
    void Lvwload();   // fills the list of users
    void CleanBox();  // empties the name and password boxes

    // ---- controls ----
    QLabel* lblHeader = nullptr;  // "USER PROFILE"
    QPushButton* cmdList = nullptr;
    QPushButton* cmdUsers = nullptr;  // opens the users window
    QPushButton* cmdClose = nullptr;

    QGroupBox* fraPositionInformation = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdSave = nullptr;

    QGroupBox* fraRights = nullptr;
    QCheckBox *chkLoanAdd = nullptr, *chkLoanModify = nullptr, *chkLoanDelete = nullptr, *chkLoanView = nullptr,
              *chkLoanPrint = nullptr;
    QCheckBox *chkAdmissionAdd = nullptr, *chkAdmissionModify = nullptr, *chkAdmissionDelete = nullptr,
              *chkAdmissionView = nullptr, *chkAdmissionPrint = nullptr;
    QCheckBox *chkUserAdd = nullptr, *chkUserModify = nullptr, *chkUserDelete = nullptr, *chkUserView = nullptr,
              *chkUserPrint = nullptr;  // chkUserPrint lives in the hidden frame
    QCheckBox *chkReceiptAdd = nullptr, *chkReceiptModify = nullptr, *chkReceiptDelete = nullptr,
              *chkReceiptView = nullptr, *chkReceiptPrint = nullptr;
    QCheckBox *chkPaymentAdd = nullptr, *chkPaymentModify = nullptr, *chkPaymentDelete = nullptr,
              *chkPaymentView = nullptr, *chkPaymentPrint = nullptr;
    QCheckBox *chkJournalAdd = nullptr, *chkJournalModify = nullptr, *chkJournalDelete = nullptr,
              *chkJournalView = nullptr, *chkJournalPrint = nullptr;
    QCheckBox *chkBankAdd = nullptr, *chkBankModify = nullptr, *chkBankDelete = nullptr, *chkBankView = nullptr,
              *chkBankPrint = nullptr;
    QCheckBox *chkGenAdd = nullptr, *chkGenModify = nullptr, *chkGenDelete = nullptr, *chkGenView = nullptr,
              *chkGenPrint = nullptr;
    QCheckBox *chkAccountsAdd = nullptr, *chkAccountsModify = nullptr, *chkAccountsDelete = nullptr,
              *chkAccountsView = nullptr;
    QCheckBox *chkMasterMenu = nullptr, *chkEntriesMenu = nullptr, *chkReportsMenu = nullptr,
              *chkFinancialReports = nullptr;
    // The Utilities menu and the Utilities windows that write company-wide settings ("Utilities
    // Menu"); ticked when a user stored without that row is loaded, as he holds that right.
    QCheckBox* chkUtilitiesMenu = nullptr;
    QPushButton* cmdDelete = nullptr;

    QFrame* fraHidden = nullptr;
    QLineEdit* txtUserID = nullptr;

    QGroupBox* fraList = nullptr;  // "Display Section"
    QTreeView* lv1 = nullptr;
    hv::TypedListModel* lv1Rows = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    hv::EntryMode m_mode = hv::EntryMode::New;  // the Save button's caption shows it
    // The check boxes of one rights row: Add, Modify, Delete, View, Print (null where the row has none).
    struct RightsBoxes {
        QString entry;
        QCheckBox* boxes[5];
    };
    QVector<RightsBoxes> rightsRows() const;

    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdList_Click();
    void lv1_DblClick(int row);
    void placeList();
    QString m_loadedName;  // the user loaded for update or delete
    qint64 m_userId = 0;  // the user loaded for update or delete, 0 for none
    // Holds the user's key and mirrors it in txtUserID.
    void setUserId(qint64 id);
};
