#pragma once
// The referral panel of the login window: "Refer a Friend (Win Extended AMC Validity)" shows five
// boxes whose details go to the maker's web service with the open company's contact.
#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

namespace hv {

class fraReferPanel : public QWidget {
    Q_OBJECT
public:
    // userNameBox: the login window's user-name box, which takes the focus after a referral.
    fraReferPanel(QWidget* parent, QLineEdit* userNameBox);

    void cmdRefer_Click();
    void cmdSubmit_Click();

    QPushButton* cmdRefer = nullptr;
    QFrame* fraRefer = nullptr;
    QLineEdit* txtReferMobile = nullptr;
    QLineEdit* txtReferCity = nullptr;
    QLineEdit* txtReferName = nullptr;
    QLineEdit* txtReferBusiness = nullptr;
    QLineEdit* txtByNumber = nullptr;
    QPushButton* cmdSubmit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWindow();
    QLineEdit* m_userName = nullptr;
};

}  // namespace hv
