#pragma once
// The window "INTEREST CALCULATION" on a running balance: one row for the account's opening
// balance and one for each date on which it has lines in the period, each with the balance after
// that date, the days to the next date the ledger holds any line, and the interest on the balance
// at the debit or the credit rate; the receivable and payable totals. It only reads.
#include "interest/InterestWindowFrame.h"

class QTreeView;

namespace hv {

class TypedListModel;

class frmIntrestCalculationOnBalance : public InterestWindow {
    Q_OBJECT
public:
    explicit frmIntrestCalculationOnBalance(QWidget* parent = nullptr);

    void cmdOK_Click();

    // The account, period, buttons and post label are InterestWindow's.
    QLabel* lblHeader = nullptr;
    QLineEdit* txtInterestRateDR = nullptr;
    QLineEdit* txtInterestRateCR = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QLineEdit* txtIntrestReceivable = nullptr;
    QLineEdit* txtIntrestPayble = nullptr;
};

}  // namespace hv
