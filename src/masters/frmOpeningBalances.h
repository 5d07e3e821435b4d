#pragma once
// The opening-balance editor: every account's opening balance in one grid, narrowed by three
// prefix filters, with debit and credit totals, saved back to Account in one go; it can fill its
// grid from the previous year's closing balances. It is the Accounts Master row's: its View opens
// the window, and Save and the update from the previous year need its Modify.
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace hv {

struct PreviousYearUpdate;

class frmOpeningBalances : public QWidget {
    Q_OBJECT
public:
    explicit frmOpeningBalances(QWidget* parent = nullptr);
    ~frmOpeningBalances() override;

    // Grid columns.
    enum Column { ColName = 0, ColAccountID = 1, ColGroup = 2, ColCity = 3, ColMobile = 4, ColDr = 5, ColCr = 6 };

    // Refills the grid from Account under the current filters, then recomputes the totals. An
    // update from the previous year not saved yet is dropped with the openings it put in the grid.
    void Lvwload();
    // Recomputes txtDr and txtCr from the grid.
    void TotAmt();

    QFrame* fraParty = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QComboBox* cboSearch2 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblHeader = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblLastDBPath = nullptr;
    QFrame* fraTotals = nullptr;
    QLineEdit* txtDr = nullptr;
    QLineEdit* txtCr = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblAutoUpdate = nullptr;

    // The save button's work: the grid's rows, and with them what an update from the previous year
    // shown in the grid carries, in one transaction.
    void cmdSave_Click();
    // The carry-forward of the previous year's closing balances into the grid. Nothing is written
    // until Save; closing the window, or a reload of the grid, drops it.
    void lblAutoUpdate_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showGridSelection(bool shown);
    void onCellChanged(int row, int column);
    QWidget* m_gridViewport = nullptr;
    bool m_filling = false;  // the grid is being filled by the program, not edited by the user
    std::unique_ptr<PreviousYearUpdate> m_update;  // an update from the previous year shown and not saved
};

}  // namespace hv
