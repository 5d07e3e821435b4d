#pragma once
// The bank reconciliation "BANK RECONCILIATION": one bank account's ledger lines of a period with
// their cheques and clearing dates, the deposit and withdrawal totals, the statement of what still
// waits for clearance, clearing dates typed into the list, and the print through the report window.
// It reads the books and writes nothing to them.
#include "entries/BankReco.h"
#include "app/TypedListModel.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;

class frmBankReconciliation : public QWidget {
    Q_OBJECT
public:
    explicit frmBankReconciliation(QWidget* parent = nullptr);

    // Lists the chosen bank's lines of the pickers' period, then the totals. A failing query shows
    // its error and leaves the list and the totals as they were.
    void cmdOK_Click();
    // The six boxes from the list as loaded (a clearing date typed since counts as none).
    void TotSum();
    // The bank box: the accounts of the bank group by name, the first chosen.
    void LoadCashBankAccount();
    // The list as shown, typed clearing dates included, into Printing, then the report window.
    void cmdPrint_Click();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdclose = nullptr;
    QTreeView* Grid = nullptr;
    TypedListModel* GridRows = nullptr;
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QLineEdit* txtX1 = nullptr;
    QLineEdit* txtX2 = nullptr;
    QLineEdit* txtX3 = nullptr;
    QLineEdit* txtX4 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PeriodListFrame* m_frame = nullptr;
    // The totals of the lines as loaded: a typed clearing date does not move them.
    BankRecoTotals m_totals;
};

// Opens the reconciliation (bringing an open one forward unchanged).
frmBankReconciliation* ShowBankReconciliation();

}  // namespace hv
