#pragma once
// The EMI receipt register "EMI RECEIPT REGISTER": the amounts quick receipts set against loan
// instalments in a period, one line per instalment settled, narrowed to the parties whose account
// name begins with a typed text, with their total and print; a double-click or Enter on a line
// reopens its receipt in the quick entry window.
#include "casebooks/RefNoRegister.h"

#include <QVector>
#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmRefNoRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmRefNoRegister(QWidget* parent = nullptr);

    // Rebuilds the list with the pickers' period and the account-name text, then the total. A
    // failing query leaves the list and the total as they were.
    void cmdOK_Click();
    // The total of the "Amount" column into txtTotalAmount.
    void TotAmt();
    // Both pickers limited to the financial year.
    void datepickaa();
    // Both pickers take the latest voucher date of any kind (today without a voucher); the typed
    // boxes show the pickers' dates.
    void maxdaterecord();
    // The lines as shown into Printing, then the report window.
    void cmdPrint_Click();
    // Reopens the receipt of the selected line; nothing for an empty list or no selection.
    void Lv1_DblClick();

    // ---- fraVoucher ----
    QFrame* fraVoucher = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label1 = nullptr;  // "From Date"
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLabel* Label2 = nullptr;  // "To Date"
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* Picture1 = nullptr;  // hidden; the list draws its own stripes

    // ---- the register ----
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the register's lines (RefNoRegisterColumn order)

    // ---- fraDr "Total Amount" ----
    QGroupBox* fraDr = nullptr;
    QLabel* Label3 = nullptr;  // "Account Name"
    QLineEdit* txtSearch5 = nullptr;
    QLabel* Label4 = nullptr;  // "Total Amount"
    QLineEdit* txtTotalAmount = nullptr;

private:
    void buildUi();
    void wire();
    // Lists the receipts' lines over the period for the account prefix, then the total; a save
    // elsewhere lists them again so (PeriodListFrame::listFilled).
    void fill(const QDate& from, const QDate& to, const QString& accountPrefix);
    PeriodListFrame* m_frame = nullptr;
    QVector<RefNoRegisterLine> m_listed;  // the listed lines, in list order (the print reads them)
};

// Opens the register (bringing it to the front when it is open), as the Display menu does.
frmRefNoRegister* ShowRefNoRegister();

}  // namespace hv
