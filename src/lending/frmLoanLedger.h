#pragma once
// The loan ledger "LOAN LEDGER" of one party's running-balance loans over a period: the
// principal movements with the running principal on the left half of the list, the interest
// charged between principal movements and the interest received with the running interest on
// the right half, the totals and balances of both halves under them, and the print. It only
// reads; the walk lives in lending/LoanWalk.
#include "reports/PeriodListFrame.h"

#include <QWidget>

#include <array>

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

class frmLoanLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmLoanLedger(QWidget* parent = nullptr);

    // Refills the party box with the accounts that are the party of a loan entry.
    void LoadAllAccount();
    // The rate of the chosen party's first loan into txtInerestRate and lblInterestRate.
    void GetInterestRate();
    // The From date becomes the chosen party's first loan date.
    void GetStartDate();
    // The walk of the chosen party over the pickers' period into the list, the balances and the
    // totals.
    void Lv2Load();
    // The list into Printing and the report window.
    void cmdPrint_Click();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLabel* lblInterestRate = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtTotalDr1 = nullptr;
    QLineEdit* txtTotalCr1 = nullptr;
    QLineEdit* txtBalance1 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    QFrame* fraHidden = nullptr;
    QLineEdit* txtInerestRate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 partyId() const;
    PeriodListFrame* m_frame = nullptr;
};

// Makes the amount columns of a loan ledger's list (the left half's debit, credit and balance,
// then the right half's) wide enough for the largest amount, the list as wide as its columns, and
// lays the six total boxes under those columns.
void fitLoanLedgerList(PeriodListFrame* frame, const std::array<int, 6>& amountColumns);
// The shape both loan ledgers stand on: the header and buttons, the loan half and the interest
// half of the list (after a hidden date column when leadingDate), the six totals and the period
// whose latest voucher date goes to the To date only.
PeriodListShape loanLedgerShape(bool leadingDate, const char* listName, const char* closeName, YearRule rule);

}  // namespace hv
