#pragma once
// The per-loan ledger "LOAN LEDGER": one running-balance loan of a party (chosen in the loan box
// after Enter in the party box) with the vouchers tied to it, up to the To date: the principal on
// the left half of the list with each interest period on the row that opens it, the interest
// received after the principal on the right half, both halves totalled, and the print. It only
// reads; the ledger lives in lending/LoanLedger.
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmLoanLedger11 : public QWidget {
    Q_OBJECT
public:
    explicit frmLoanLedger11(QWidget* parent = nullptr);

    // Refills the party box with the accounts that are the party of a loan entry.
    void LoadAllAccount();
    // Refills the loan box with the loans of the chosen party, "N.A." last.
    void LoadAllLoanEntries();
    // The chosen loan's key, amount and rate into the holder boxes; "N.A." leaves them as they are.
    void GetAccountID();
    // The ledger of the loan in the holder boxes up to the To picker's date.
    void cmdOK_Click();
    // The list into Printing and the report window.
    void cmdPrint_Click();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QComboBox* cboRefNo = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdclose = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QLineEdit* txtTotalDr1 = nullptr;
    QLineEdit* txtTotalCr1 = nullptr;
    QLineEdit* txtBalance1 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    // The chosen loan, never shown.
    QFrame* Frame1 = nullptr;
    QLineEdit* txtRefID = nullptr;
    QLineEdit* txtLoanAmt = nullptr;
    QLineEdit* txtInerestRate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
