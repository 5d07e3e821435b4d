#pragma once
// The over-all balance report ("Over-All Balance Report"): the parties of the sundry debtors and
// creditors with their draw numbers, the count of their draw memberships and the debit, credit
// and balance of their ledger lines up to a date, with totals and an Excel workbook.
#include "books/Outstanding.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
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

class frmOverAllBalanceReport : public QWidget {
    Q_OBJECT
public:
    explicit frmOverAllBalanceReport(QWidget* parent = nullptr);

    void Lv1Load();          // OK; a voucher saved elsewhere reads the list again as asked
    QString cmdPrint_Click();// the workbook; returns its path (empty when none was written)
    void cmdSMS_Click();     // shows or hides the SMS panel (it sends nothing)

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkZeroBalance = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSMS = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QLineEdit* txtDebit = nullptr;
    QLineEdit* txtCredit = nullptr;
    QLineEdit* txtBalance = nullptr;
    QFrame* fraSMS = nullptr;

private:
    // The parties as on the day, as asked; a failing read shows its error and leaves the list.
    void fill(const QDate& asOn, const QString& pick, const QString& text, bool zeroBalance);
    PeriodListFrame* m_frame = nullptr;
    QVector<OverAllBalanceRow> m_rows;
};

}  // namespace hv
