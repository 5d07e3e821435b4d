#pragma once
// The per-loan ledger "LOAN LEDGER": one running-balance loan of a party (chosen in the loan box
// after Enter in the party box) with the vouchers tied to it, up to the To date: the principal on
// the left half of the list with each interest period on the row that opens it, the interest
// received after the principal on the right half, both halves totalled, and the print. It only
// reads; the ledger lives in lending/LoanLedger.
#include "loans/LoanLedgerBase.h"

class QFrame;
class QTreeView;

namespace hv {

class frmLoanLedger11 : public LoanLedgerBase {
    Q_OBJECT
public:
    explicit frmLoanLedger11(QWidget* parent = nullptr);

    // Refills the loan box with the loans of the chosen party, "N.A." last.
    void LoadAllLoanEntries();
    // The chosen loan's key, amount and rate into the holder boxes; "N.A." leaves them as they are.
    void GetAccountID();
    // The ledger of the loan in the holder boxes up to the To picker's date.
    void cmdOK_Click();
    void cmdPrint_Click() override;

    // The party box, the period, OK, Print, the totals and the rate box are LoanLedgerBase's.
    QComboBox* cboRefNo = nullptr;
    QPushButton* cmdclose = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    // The chosen loan (with txtInerestRate), never shown.
    QFrame* Frame1 = nullptr;
    QLineEdit* txtRefID = nullptr;
    QLineEdit* txtLoanAmt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
