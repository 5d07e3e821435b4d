#pragma once
// Company deletion: the companies under the data path; the chosen one, after a confirmation,
// loses its company-list row and its folder. The open company cannot be deleted.
#include "app/frmCompanyList.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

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
    // Deletes the company of the current row after the confirmation; true when deleted.
    bool cmdDelete_Click();

    QTreeWidget* Lv1 = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Asks "Are you sure ..." and deletes the company in folder; refreshes the open company lists.
// Refusals and failures are shown. True when the company was deleted.
bool AskAndDeleteCompany(const QString& name, const QString& folder);

}  // namespace hv
