#pragma once
// Company selection ("SELECT COMPANY"): every company database under the data path with its
// financial year; Enter or a double-click opens one and the login follows; F8 on a company
// clicked starts its next financial year; Close and Esc end the program. Company creation and
// deletion are reached from here. Beside the list its keys are shown.
#include "app/CompanyOpeners.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;
struct CompanyListEntry;

class frmCompanyList : public QWidget {
    Q_OBJECT
public:
    explicit frmCompanyList(QWidget* parent = nullptr);

    // Columns of Lv1.
    enum Column { ColName = 0, ColId = 1, ColPath = 2, ColYear = 3 };

    // Clears the list and lists every company database under txtPath and its subfolders,
    // sorted in the kept order.
    void GetLoadAllCompany();
    // GetLoadAllCompany, then the focus into Lv1 (the list shown again after a year change).
    void reloadAndFocusList();
    // Opens the company of the current row and shows the login.
    void OpenSelectedCompany();
    // Close and Esc: writes the log-out time of a company still logged into, then ends the program.
    void LeaveProgram();
    // F8 in the list: the new financial year of the company clicked (its folder in txtSearch).
    void ChangeFinancialYearOfSelected();
    // What F8 opens with the selected company's name and folder (registered by the main window).
    static void setChangeYearOpener(std::function<void(const QString& name, const QString& folder)> opener);

    QLineEdit* txtPath = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // Lv1's rows
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdCreateCompany = nullptr;
    QPushButton* cmdDeleteCompany = nullptr;
    QPushButton* cmdClose = nullptr;
    // The list's keys in a line under it, as the main window's side bar shows its shortcuts:
    // "Enter - Open Company", "F8 - Change Financial Year", "Esc - Close", each doing its key's
    // work when clicked.
    QFrame* fraKeys = nullptr;
    QLabel* lblKeys = nullptr;  // "Shortcut Keys"
    QList<QLabel*> lblShortcut;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void applySortOrder();
    bool m_loading = false;
};

// A company list (company selection and deletion) on lv: its model (owned by lv), headings,
// widths and stripes. The year column shows "dd-MM-yyyy To dd-MM-yyyy" and sorts by the start.
TypedListModel* SetCompanyListColumns(QTreeView* lv);
// The rows of such a list, one a company, in the order given.
void FillCompanyList(TypedListModel* rows, const QVector<CompanyListEntry>& companies);
// The text a company list shows in a cell.
QString CompanyListText(const TypedListModel* rows, int row, int column);
// The row of the company in folder; -1 when it is not listed.
int CompanyListRowOf(const TypedListModel* rows, const QString& folder);
// The width a window needs to show such a list with every column whole (with the margins given).
int CompanyListWindowWidth(const QTreeView* lv, int margins);

}  // namespace hv
