#pragma once
// The quick entry registers: one window lists the quick payments, the quick receipts or the draw
// receipts of a period (which, the window holds and its header shows), narrowed by six prefix searches, with the totals
// of the amount, penalty and cash columns, the print through the report window, F9 between the
// quick and the simple headers, and a double-click (or Enter) that reopens a voucher in its entry
// window. Once listed, a voucher of the listed kind (or one listed) saved, changed or removed
// anywhere lists the vouchers again as they were asked.
#include "entries/QuickRegister.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmQuickPaymentRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmQuickPaymentRegister(QWidget* parent = nullptr);

    // Lists the vouchers of the register's kind in the pickers' period with the searches, then the
    // totals. A failing query shows its error and leaves the list and the totals as they were.
    void cmdOK_Click();
    // The sums of the three amount columns into their boxes.
    void TotAmt();
    // The listed rows into Printing, then the report window.
    void cmdPrint_Click();
    // Reopens the voucher of the current row; nothing without a row.
    void Lv1_DblClick();
    // F9: the quick register to its simple form and back (the draw receipts have none).
    void toggleHeader();
    // One of the three registers (index into quickRegisterKinds()) in its quick form, shown in the
    // caption and the header; any other index changes nothing.
    void setRegister(int kind);

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtSearch = nullptr;    // Payment Mode
    QLineEdit* txtSearch1 = nullptr;   // Party Name
    QLineEdit* txtSearch9 = nullptr;   // A/c Group
    QLineEdit* txtSearch4 = nullptr;   // Slip No.
    QLineEdit* txtSearch8 = nullptr;   // Remarks
    QLineEdit* txtSearch10 = nullptr;  // Agent Name
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QLineEdit* txtTotalDiscountAmt = nullptr;
    QLineEdit* txtTotalPaymentAmt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the vouchers of `kind` over the period with the searches, then the totals; a save
    // elsewhere lists them again so (PeriodListFrame::listFilled).
    void fill(const QString& kind, const QDate& from, const QDate& to, const QuickRegisterSearch& search);
    // The header of the register held, in its quick or simple form.
    QString header() const;
    // The kind the register lists: none in the simple form.
    QString listedKind() const;
    PeriodListFrame* m_frame = nullptr;
    // The register held (index into quickRegisterKinds()) and whether F9 has put it in its simple
    // form; set by setRegister and toggleHeader only, shown by lblHeader.
    int m_register = 0;
    bool m_simple = false;
};

// Opens the register (bringing an open one forward with its rows) as the kind's menu item does:
// caption and header of the kind (index into quickRegisterKinds()); the list is not loaded.
frmQuickPaymentRegister* ShowQuickPaymentRegister(int kind);

}  // namespace hv
