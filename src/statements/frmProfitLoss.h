#pragma once
// "PROFIT && LOSS": the profit and loss account of the period: the gross result of trading after
// the stock, the income and expense accounts each on the side of its balance, and the net profit
// or loss that balances them, with both totals. It writes nothing.
#include "statements/FinalAccountsFrame.h"

namespace hv {

class frmProfitLoss : public FinalAccountsFrame {
    Q_OBJECT
public:
    explicit frmProfitLoss(QWidget* parent = nullptr);

    QTreeView* Lv1 = nullptr;
    QTreeView* lv2 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;

protected:
    bool build(const QDate& from, const QDate& to, FinalSides& out) override;
};

}  // namespace hv
