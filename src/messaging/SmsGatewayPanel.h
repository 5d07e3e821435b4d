#pragma once
// The SMS gateway settings: the panel of the SMS templates window that shows and stores the
// provider's request in three parts, the owner's mobile and the daily-summary switch (frame
// "fraSMSAPI", with its help frame "fraHelp").
#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

struct GatewaySettings;

class SmsGatewayPanel : public QFrame {
    Q_OBJECT
public:
    // The panel and its help frame are created hidden; the help frame is a child of helpParent
    // (the hosting window), so that it can show while the panel is hidden.
    SmsGatewayPanel(QWidget* parent, QWidget* helpParent);

    // Fills the boxes from Options (the schedule box is not filled).
    void GetSMSSetting();
    // Stores the boxes into Options and confirms; a failure goes to the error box.
    void cmdOK1_Click();
    // "Configure SMS API": shows the panel when hidden, hides it when shown.
    void toggle();

    QFrame* fraHelp = nullptr;
    QLineEdit* txtSMSAPI = nullptr;
    QLineEdit* txtPart2 = nullptr;
    QLineEdit* txtPart3 = nullptr;
    QLineEdit* txtOwnerMobile = nullptr;
    QCheckBox* chkSendOwner = nullptr;
    QLineEdit* txtSchedulePart = nullptr;
    QLabel* lblSecretNote = nullptr;  // the password is kept in the keyring and shows as its mark
    QPushButton* cmdOK1 = nullptr;
    QPushButton* lblhelp = nullptr;  // the link labels of the panel and its help
    QPushButton* lblClose1 = nullptr;
    QPushButton* lblClose2 = nullptr;

private:
    void buildHelp(QWidget* helpParent);
    // The three parts into their boxes, each secret as its mark.
    void showParts(const GatewaySettings& s);
};

}  // namespace hv
