#pragma once
// "MOBILE APP": links the open company to the mobile companion service (step 1), chooses what
// the app shows (2) and when to synchronise (3), and starts a synchronisation (4).
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmMobileApp : public QWidget {
    Q_OBJECT
public:
    explicit frmMobileApp(QWidget* parent = nullptr);

    void GetOptions();
    void cmdSendRequest_Click();
    void GetDataSynch();

    QLabel* lblClose1 = nullptr;
    QLineEdit* txtOrganizationID = nullptr;
    QLabel* lblSee1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblSee = nullptr;
    QPushButton* cmdSendRequest = nullptr;
    QLabel* lblRecheckStatus = nullptr;
    QCheckBox* chkLedger = nullptr;
    QCheckBox* chkStock = nullptr;
    QCheckBox* chkReminder = nullptr;
    QCheckBox* chkUserActivity = nullptr;
    QCheckBox* chkCompanyOpen = nullptr;
    QCheckBox* chkCompanyClose = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblPlainHttp = nullptr;  // the red warning while plain HTTP is allowed
    QPushButton* cmdSynchronize = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleMask(QLineEdit* box, QLabel* label);
};

}  // namespace hv
