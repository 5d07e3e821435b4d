#pragma once
// The all ledger ("ALL LEDGER"): the ledgers of every account active in a period (or of one
// account), one after another in one list (heading, opening balance, entries with the running
// balance, totals), and their print.
#include <QDate>
#include <QWidget>

class QCheckBox;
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

class frmAllLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmAllLedger(QWidget* parent = nullptr);

    void LoadAllAccount();  // "------ All Account ------" and every account by name
    void cmdOK_Click();     // the ledgers of the accounts chosen
    void cmdPrint_Click();     // prints the opening and entry rows

    QFrame* Frame3 = nullptr;
    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtp1 = nullptr;
    DateBox* dtp2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* lvw1 = nullptr;
    TypedListModel* lvw1Rows = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
