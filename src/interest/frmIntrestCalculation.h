#pragma once
// The window "INTEREST CALCULATION" of cumulative interest: its account, rates, interest period
// and dates can be filled in and its typed dates complete, but it calculates, prints and posts
// nothing.
#include "interest/InterestWindowFrame.h"

class QTreeView;

namespace hv {

class frmIntrestCalculation : public InterestWindow {
    Q_OBJECT
public:
    explicit frmIntrestCalculation(QWidget* parent = nullptr);

    // The account, period, buttons and post label are InterestWindow's.
    QLabel* lblHeader = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtInterestRate1 = nullptr;
    QComboBox* cboPeriod = nullptr;
    QTreeView* lv1 = nullptr;
    QLineEdit* txtIntrestReceivable = nullptr;
    QLineEdit* txtIntrestPayble = nullptr;
};

}  // namespace hv
