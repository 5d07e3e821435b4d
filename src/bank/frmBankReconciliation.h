#pragma once
// The bank reconciliation "BANK RECONCILIATION": one bank account's ledger lines of a period with
// their cheques and clearing dates, the deposit and withdrawal totals, the statement of what still
// waits for clearance, clearing dates typed into the list, and the print through the report window.
// A clearing date typed into the list is stored on its own line (each bank line of a voucher keeps
// its own); the lines the closing year left waiting are listed first and cleared in this year's own
// file (bank/BankReco.h). The window follows account saves: a bank renamed shows its new name.
// It is the Bank Entry row's: its View opens the window, a clearing date needs its Modify (the
// date is a change to the bank's line, whatever voucher holds it) and the print its Print.
#include "bank/BankReco.h"
#include "app/TypedListModel.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class ListFollow;
class PeriodListFrame;

class frmBankReconciliation : public QWidget {
    Q_OBJECT
public:
    explicit frmBankReconciliation(QWidget* parent = nullptr);

    // Lists the chosen bank's lines of the pickers' period, then the totals. A failing query shows
    // its error and leaves the list and the totals as they were. A voucher with a line of the bank
    // saved elsewhere lists them again for that bank and period (app/ListFollow).
    void cmdOK_Click();
    // The six boxes from the statement's sums.
    void TotSum();
    // Stores a clearing date typed into a row (an invalid date clears it) and updates the list and
    // the statement; gives the refusal to show (a user without Modify of Bank Entry is refused
    // every change), or an empty text. A line changed or gone since the list was loaded (another
    // window saved its voucher again, or the year's update changed it) is refused with
    // clearDateChangedText, and once that is told the list is read again, the row showing the same
    // line (its voucher or carried key, cheque, side and amount) current, nothing stored.
    QString storeClearDate(int row, const QDate& date);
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
    // Lists the bank's lines of the period and the statement; false, with the error shown and the
    // list as it was, when they cannot be read.
    bool readList(qint64 bank, const QDate& from, const QDate& to);
    // After a refusal was told: when it was of a line changed since the list was loaded (m_changed),
    // the list read again, the row showing that line current, and true; false for any other.
    bool readAgainAfterChange();
    // The row of the list read again that shows the line a row of the list before showed (the same
    // part, voucher or carried key, cheque, side and amount), reading on as far as its date; -1
    // when none.
    int rowShowing(const TypedRow& was);

    PeriodListFrame* m_frame = nullptr;
    // The statement of the lines listed, and the bank and period they were listed for.
    BankRecoTotals m_totals;
    qint64 m_bank = 0;
    QDate m_from, m_to;
    // The row of the line refused as changed, until the list is read again for it.
    std::optional<TypedRow> m_changed;
    ListFollow* m_follow = nullptr;
};

// Opens the reconciliation (bringing an open one forward unchanged).
frmBankReconciliation* ShowBankReconciliation();

}  // namespace hv
