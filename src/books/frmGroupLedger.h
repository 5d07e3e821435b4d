#pragma once
// The group ledger ("GROUP LEDGER"): the ledgers of the accounts of one group over a period, one
// after another in one list (heading, opening balance, entries with the running balance, totals),
// and their print.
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

class frmGroupLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmGroupLedger(QWidget* parent = nullptr);

    void LoadAccountsGroup();  // the groups by name, the first chosen
    void Lv1Load();            // OK: the ledgers of the chosen group's accounts
    void cmdPrint_Click();     // prints the opening and entry rows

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
    QCheckBox* chkLastYear = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The ledgers of the group's accounts over the period, as asked; a save elsewhere of a line of
    // one of them reads them again so (PeriodListFrame::listFilled). Throws DbError.
    void fill(qint64 groupId, const QDate& from, const QDate& to);
    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
