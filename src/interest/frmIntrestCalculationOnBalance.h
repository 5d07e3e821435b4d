#pragma once
// The window "INTEREST CALCULATION" on a running balance: one row for the account's opening
// balance and one for each date on which it has lines in the period, each with the balance after
// that date, the days to the next date the ledger holds any line, and the interest on the balance
// at the debit or the credit rate; the receivable and payable totals. It only reads.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class InterestWindowFrame;
class TypedListModel;

class frmIntrestCalculationOnBalance : public QWidget {
    Q_OBJECT
public:
    explicit frmIntrestCalculationOnBalance(QWidget* parent = nullptr);

    void LoadAllAccount();
    void cmdOK_Click();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtInterestRateDR = nullptr;
    QLineEdit* txtInterestRateCR = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdclose = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QLineEdit* txtIntrestReceivable = nullptr;
    QLineEdit* txtIntrestPayble = nullptr;
    QLabel* lblPost = nullptr;

private:
    InterestWindowFrame* m_frame = nullptr;
};

}  // namespace hv
