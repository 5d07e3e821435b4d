#pragma once
// "Change Financial Year": starts the following year of the company clicked in company selection
// (F8 there) as a new company database beside the closing one.
#include <QDate>
#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace hv {

class frmChangeFinancialYear : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeFinancialYear(QWidget* parent = nullptr);

    // Fills the boxes from the closing year's database in folder (name as company selection lists
    // it): its year, and the new dates proposed one calendar year later. False (with the error
    // box) when that database cannot be read.
    bool LoadCompany(const QString& companyName, const QString& folder);
    // The data path (company list's Path row).
    void GetPathLoad();
    // The new company id proposed.
    void ida();
    // The year change. True when the new year was made (the window then closes). Every question
    // comes before the run starts: another copy of a next year made already (default No), then
    // every open window holding an unsaved entry (closed on Yes; a No keeps it and starts nothing).
    bool cmdCreateCompany_Click();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtFY = nullptr;
    QDateEdit* dtpStartDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QPushButton* cmdCreateCompany = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblMessage = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* fra = nullptr;
    QLineEdit* txtPath = nullptr;
    QLineEdit* txtCompanyID = nullptr;
    QLineEdit* txtRefID = nullptr;

private:
    QDate m_closingEnd;
    bool m_running = false;
};

// Opens the window for the company in folder (company selection's F8).
void ShowChangeFinancialYear(const QString& companyName, const QString& folder);

}  // namespace hv
