#pragma once
// Company creation: the company's details, its first financial year and its first user
// ("SUPER USER"). The new company is opened and the login follows.
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace hv {

struct CompanyDetails;

class frmCreateCompany : public QWidget {
    Q_OBJECT
public:
    explicit frmCreateCompany(QWidget* parent = nullptr);

    // Checks the boxes and creates the company; true when it was created.
    bool cmdNew_Click();

    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebsite = nullptr;
    QLineEdit* txtGSTNo = nullptr;
    QLineEdit* txtPAN = nullptr;
    QLineEdit* txtStateName = nullptr;
    QLineEdit* txtStateCode = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtCountryCode = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The current financial year: 1 April to 31 March, containing today.
QDate currentFyStart(const QDate& today);

}  // namespace hv
