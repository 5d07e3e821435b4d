#pragma once
// "GROUP WISE": the accounts of one group with their closing balances as on a date, split into
// a debit and a credit column, with the totals and the net balance; printed through the report
// window. Opened by the balance sheet and the grouped trial balance, which write the group into
// txtAccountsGroupID / txtAccountsGroupName / lblHeader, set dtpToDate and call Lv1Load.
#include "masters/GroupDetails.h"

#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;

class frmAccountsGroupDetails : public QWidget {
    Q_OBJECT
public:
    explicit frmAccountsGroupDetails(QWidget* parent = nullptr);

    // Shows the group's accounts as on asOn: its key in the hidden box, its name in the hidden
    // name box and the header, the date in dtpToDate, then Lv1Load.
    // `scope` says which of its accounts (GroupDetailScope), kept for every refill.
    void showGroup(qint64 groupId, const QString& name, const QDate& asOn, const GroupDetailScope& scope = {});
    // The same, then the focus into lv1 (a drill-down from another window).
    void showGroupFocused(qint64 groupId, const QString& name, const QDate& asOn, const GroupDetailScope& scope = {});
    // Refills lv1 for the group shown as on dtpToDate, then the totals.
    void Lv1Load();
    // Recomputes txtTotalDr, txtTotalCr and txtBalance from the rows of lv1.
    void TotalSum();
    // The accounts lv1 lists, in its order.
    const QVector<GroupDetailRow>& listedRows() const { return m_rows; }
    // Limits dtpToDate to the financial year.
    void datepickaa();
    // Sets dtpToDate to the date of the latest voucher (today when there is none).
    void maxdaterecord();

    // Fills `Printing` from the list and shows "Trial Balance.rpt" in the report window.
    void cmdPrint_Click();
    // Enter or a double-click on a listed account: hands the account to the ledger window.
    void lv1_DrillDown();

    // The ledger window that takes the drill-down; the window that shows account ledgers
    // registers it. Without one the drill-down does nothing.
    using LedgerOpener = std::function<void(const GroupDetailsLedgerRequest&)>;
    static void setLedgerOpener(LedgerOpener opener);

    QLineEdit* txtAccountsGroupID = nullptr;  // shows the key of the group held in m_groupId
    QLineEdit* txtAccountsGroupName = nullptr;
    QLabel* lblHeader = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVector<GroupDetailRow> m_rows;
    qint64 m_groupId = 0;  // the group shown (showGroup)
    GroupDetailScope m_scope;  // which of its accounts (showGroup)
};

}  // namespace hv
