#pragma once
// The open company's details (its own Company row, copied into the company list). The e-mail
// password is kept in the desktop keyring, never in the database.
#include "app/CompanyDetailBoxes.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmCompany : public QWidget, public CompanyDetailBoxes {
    Q_OBJECT
public:
    explicit frmCompany(QWidget* parent = nullptr);

    // Fills the boxes from the open company.
    void LoadCompany();
    // Saves the boxes; true when saved.
    bool cmdSave_Click();

    // the company detail boxes: CompanyDetailBoxes
    QLineEdit* txtEmailPassword = nullptr;
    QLineEdit* txtTINNo = nullptr;
    QLineEdit* txtStockist = nullptr;
    QLabel* lblFinancialYear = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace hv
