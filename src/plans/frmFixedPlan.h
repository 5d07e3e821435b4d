#pragma once
// The fixed plan entry window "FIXED PLAN": books one party into one plan for a date (the plan's
// fixed amount, the monthly instalment it proposes, the plan's month-wise profits in a pop-up
// panel, a remark) and posts it as one "Plan" voucher; below, the plan vouchers of the day with
// their total, which it deletes. A posted plan voucher is never edited: it is deleted and entered
// again.
#include "app/EntryMode.h"

#include <QDate>
#include <QVector>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class TypedListModel;
struct PlanDayRow;
struct VoucherStamp;

class frmFixedPlan : public QWidget {
    Q_OBJECT
public:
    // The columns of Lv1.
    enum FpColumn { FpVoucherId = 0, FpVchNo, FpParty, FpFixedAmt, FpAmount, FpRemarks };

    explicit frmFixedPlan(QWidget* parent = nullptr);
    ~frmFixedPlan() override;

    void LoadLoanMaster();
    void LoadAllAccount();
    void GETLoanMasterID();
    void GetAccountID();
    void GetVchNo();
    void Clean();
    void Lv1Load();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdProfit_Click();
    // Opens the window on a stored plan voucher: its day's list, the voucher held for the single
    // deletion and its row selected.
    static frmFixedPlan* OpenPlanVoucher(qint64 voucherId);
    static void RegisterPlanLoader();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QComboBox* cboLoanMaster = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFixedAmt = nullptr;
    QLineEdit* txtAmount = nullptr;
    QPushButton* cmdProfit = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdDelete = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the day's plan vouchers (FpColumn order), each with its tick
    QLineEdit* txtTotalAmount = nullptr;
    QFrame* fraProfit = nullptr;
    QLineEdit* txtMonth[12] = {};  // txt1st ... txt12th
    QFrame* fraNavigation = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblBalance1 = nullptr;
    QLabel* lblDetails = nullptr;
    // The hidden fields.
    QFrame* Frame2 = nullptr;
    QLineEdit* txtTranType = nullptr;
    QLineEdit* txtFrequency = nullptr;
    QLineEdit* txtLoanMasterID = nullptr;
    QLineEdit* txtLoanMasterAccountID = nullptr;
    QLineEdit* txtLoanMasterAccountName = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtReceiptNo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    QVector<PlanDayRow> m_rows;  // Lv1's rows as loaded, in list order
    QString m_kind;  // the kind of voucher the window holds ("Plan"); txtTranType shows it
    qint64 m_heldVoucherId = 0;  // the voucher txtVoucherID shows (0: none)
    qint64 m_heldStamp = 0;  // the edit stamp of the voucher txtVoucherID holds
    // OpenPlanVoucher's showing: the voucher's day (nothing more when the picker refuses it), its
    // list, the voucher held and its row selected.
    void showPlanVoucher(qint64 voucherId, const QDate& entryDate, qint64 editStamp);
};

}  // namespace hv
