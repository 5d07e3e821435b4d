#pragma once
// Company deletion: the companies under the data path; the chosen one, given the name and
// password of one of its SUPER USERs and after a confirmation, loses its company-list row and its
// folder. The open company cannot be deleted.
#include "app/frmCompanyList.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class frmDeleteCompany : public QWidget {
    Q_OBJECT
public:
    explicit frmDeleteCompany(QWidget* parent = nullptr);

    // Columns of Lv1, as in company selection.
    using Column = frmCompanyList::Column;
    using enum frmCompanyList::Column;

    // Lists the companies found under the data path.
    void LoadCompanies();
    // Makes the row of the company in folder the current one and asks for the super user.
    void SelectCompany(const QString& folder);
    // Deletes the company of the current row after the confirmation; true when deleted.
    bool cmdDelete_Click();

    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // Lv1's rows
    QLineEdit* txtUserName = nullptr;  // a SUPER USER of the company to delete
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Checks the folder and the SUPER USER's name and password, asks "Are you sure ..." and deletes
// the company in folder; refreshes the open company lists. Refusals and failures are shown.
// True when the company was deleted.
bool AskAndDeleteCompany(const QString& name, const QString& folder, const QString& userName,
                         const QString& password);

}  // namespace hv
