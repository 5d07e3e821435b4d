#pragma once
// The cash or bank book window ("CASH BOOK"): for one cash or bank account, a two-sided block
// for every day it has lines, and its print.
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

class QDate;

namespace hv {
class ListFollow;
class TypedListModel;
class DateBox;

class frmCashBook : public QWidget {
    Q_OBJECT
public:
    explicit frmCashBook(QWidget* parent = nullptr);

    // Fills the account box, the first account selected.
    void LoadAllAccount();
    // Builds the book of the chosen account over the pickers' period; a voucher of that account
    // saved elsewhere builds it again as it was asked (app/ListFollow).
    void cmdOK_Click();
    // Prints the list as shown.
    void cmdPrint_Click();

    QFrame* Frame7 = nullptr;
    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    DateBox* dtpFromDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the rows of Lv1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(qint64 accountId, const QDate& from, const QDate& to);
    ListFollow* m_follow = nullptr;
};

}  // namespace hv
