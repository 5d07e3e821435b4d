#pragma once
// Company creation: the company's details, its first financial year and its first user
// ("SUPER USER"). The new company is opened and the login follows.
#include "app/CompanyDetailBoxes.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace hv {

class frmCreateCompany : public QWidget, public CompanyDetailBoxes {
    Q_OBJECT
public:
    explicit frmCreateCompany(QWidget* parent = nullptr);

    // Checks the boxes and creates the company; true when it was created.
    bool cmdNew_Click();

    // the company detail boxes: CompanyDetailBoxes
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
