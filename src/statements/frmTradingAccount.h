#pragma once
// "TRADING ACCOUNT": the trading account of the period: the opening stock and the debit-side
// accounts in Lv1, the credit-side accounts and the closing stock in lv2, the gross profit or loss
// that balances them, and both totals. It writes nothing.
#include "statements/FinalAccountsFrame.h"

namespace hv {

class frmTradingAccount : public FinalAccountsFrame {
    Q_OBJECT
public:
    explicit frmTradingAccount(QWidget* parent = nullptr);

    QTreeView* Lv1 = nullptr;
    QTreeView* lv2 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;

protected:
    bool build(const QDate& from, const QDate& to, FinalSides& out) override;
};

}  // namespace hv
