#pragma once
// The bank entry register "BANK ENTRY REGISTER": the bank entries of a period for all banks or one
// bank and all kinds or one kind, with the totals of their amounts, expenses and net amounts, the
// print through the report window, and a double-click (or Enter) that reopens an entry in the bank
// entry window.
#include <QDate>
#include <QWidget>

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

class frmBankEntryRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmBankEntryRegister(QWidget* parent = nullptr);

    // Lists the entries of the pickers' period with the bank and kind filters, then the totals. A
    // failing query shows its error and leaves the list and the totals as they were.
    void cmdOK_Click();
    // The sums of the Amount, Exp. and Net Amt. columns into txtV1, txtV2 and txtV3.
    void TotalAmt();
    // The bank box: "---All Bank---" and the accounts of the bank group; the first is chosen.
    void LoadAllBank();
    // The listed rows into Printing, then the report window.
    void cmdPrint_Click();
    // Reopens the entry of the current row in the bank entry window; nothing without a row.
    void Lv1_DblClick();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QFrame* fraFilter = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QComboBox* cboEntryType = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QLineEdit* txtV3 = nullptr;

private:
    // Lists the entries of the bank and kind over the period, then the totals; a save elsewhere
    // lists them again so (PeriodListFrame::listFilled).
    void fill(const QDate& from, const QDate& to, const QString& bank, const QString& kindChoice);
    PeriodListFrame* m_frame = nullptr;
};

// Opens the register (bringing an open one forward unchanged), as the Display menu does.
frmBankEntryRegister* ShowBankEntryRegister();

}  // namespace hv
