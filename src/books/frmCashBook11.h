#pragma once
// The cash or bank book of one account ("CASH BOOK"): the opening balance as at the From date,
// one row per Ledger line of the period with the running balance, the closing balance and the
// column totals; a double-click reopens a row's voucher. Its Print button has no action.
#include "platform/Amount.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace hv {
class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmCashBook11 : public QWidget {
    Q_OBJECT
public:
    explicit frmCashBook11(QWidget* parent = nullptr);

    // Fills the account box with the cash and bank accounts, the first one selected.
    void LoadAllAccount();
    // Loads the book of the account in the box over the pickers' period, then the totals.
    void GetLedgerLoad();
    // The "Receipt" and "Payment" totals of the period as plain numbers.
    void TotAmt();
    // Reopens the voucher of the selected row.
    void lv1_DblClick();

    QFrame* fraDisplayLedgerInformation = nullptr;
    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtOpBal = nullptr;
    QLabel* lblDC = nullptr;
    QLineEdit* txtTotalReceipt = nullptr;
    QLineEdit* txtTotalPayment = nullptr;
    QLineEdit* txtBalance = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the rows of lv1
    QProgressBar* ProgressBar1 = nullptr;

private:
    PeriodListFrame* m_frame = nullptr;
    Amount m_receipts;  // the totals of the book listed
    Amount m_payments;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
