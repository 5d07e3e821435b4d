#pragma once
// What the two loan ledgers share: the frame they stand on (header, buttons, the loan half and the
// interest half of the list, the six totals, the period), the party box above the period, the
// rate box the walk reads, the balances and totals under the list, the print and the opening of
// the window. Each ledger reads and walks its own rows and keeps its own list and close button.
#include "app/TypedListModel.h"
#include "reports/PeriodListFrame.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class DateBox;

// Makes the amount columns of a loan ledger's list (the left half's debit, credit and balance,
// then the right half's) wide enough for the largest amount, the list as wide as its columns, and
// lays the six total boxes under those columns.
void fitLoanLedgerList(PeriodListFrame* frame, const std::array<int, 6>& amountColumns);
// The shape both loan ledgers stand on: the header and buttons, the loan half and the interest
// half of the list (after a hidden date column when leadingDate), the six totals and the period
// whose latest voucher date goes to the To date only.
PeriodListShape loanLedgerShape(bool leadingDate, const char* listName, const char* closeName, YearRule rule);
// A ledger cell of a date or an amount; empty for an invalid date or no amount.
TypedCell loanLedgerDateCell(const QDate& d);
TypedCell loanLedgerAmountCell(const std::optional<Amount>& a);

class LoanLedgerBase : public QWidget {
    Q_OBJECT
public:
    explicit LoanLedgerBase(QWidget* parent = nullptr);

    // Refills the party box with the accounts that are the party of a loan entry.
    void LoadAllAccount();
    // The list into Printing and the report window.
    virtual void cmdPrint_Click() = 0;

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QLineEdit* txtTotalDr1 = nullptr;
    QLineEdit* txtTotalCr1 = nullptr;
    QLineEdit* txtBalance1 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    QLineEdit* txtInerestRate = nullptr;  // the rate the walk reads, never shown

protected:
    // Lays the window on a frame of that shape, takes the frame's shared parts and fits the list's
    // amount columns (see fitLoanLedgerList).
    void buildFrame(const PeriodListShape& shape, const std::array<int, 6>& amountColumns);
    // The party box (its caption and the window's own controls go in the grid partyGrid makes).
    void buildPartyBox();
    // The grid above the period: "Account Name" over the party box in column 0; the window adds
    // its own controls from column 1 on.
    QGridLayout* partyGrid();
    // The end of the opening: the print button, the keys, the place, the party list, the period's
    // dates and the focus on the party box.
    void finishOpening();

    // The rate typed in txtInerestRate; none (after the message) when it is not a rate.
    std::optional<double> typedRate();
    // The walk's balances and the totals of the list's debit and credit columns (left half, then
    // right half) into the six boxes.
    void showTotals(TypedListModel* rows, const Amount& principal, const Amount& interest,
                    const std::array<int, 4>& amountColumns);
    // The rows, the six boxes, the header and the period into Printing, then the report window.
    void printLedger(const QVector<QStringList>& rows);

    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
