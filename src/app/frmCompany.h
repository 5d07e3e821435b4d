#pragma once
// The open company's details (its own Company row, copied into the company list). The e-mail
// password is kept in the desktop keyring, never in the database.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmCompany : public QWidget {
    Q_OBJECT
public:
    explicit frmCompany(QWidget* parent = nullptr);

    // Fills the boxes from the open company.
    void LoadCompany();
    // Saves the boxes; true when saved.
    bool cmdSave_Click();

    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtStateName = nullptr;
    QLineEdit* txtStateCode = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtEmailPassword = nullptr;
    QLineEdit* txtWebsite = nullptr;
    QLineEdit* txtGSTNo = nullptr;
    QLineEdit* txtPAN = nullptr;
    QLineEdit* txtTINNo = nullptr;
    QLineEdit* txtCountryCode = nullptr;
    QLineEdit* txtStockist = nullptr;
    QLabel* lblFinancialYear = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace hv
