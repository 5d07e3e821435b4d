#pragma once
// "Reset Financial Year": changes the dates of the open company's financial year in place.
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;

namespace hv {

class frmResetFinancialYear : public QWidget {
    Q_OBJECT
public:
    explicit frmResetFinancialYear(QWidget* parent = nullptr);
    // The pickers take the year's dates, with no limits.
    void datepickaa();
    // Asks, then writes the two dates. True when they were written.
    bool cmdCreateCompany_Click();

    QLabel* Label4 = nullptr;
    QDateEdit* dtpStartDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QPushButton* cmdCreateCompany = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_companyFile;  // the database whose dates the window shows
};

}  // namespace hv
