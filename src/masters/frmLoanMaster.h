#pragma once
// The loan-type window "LOAN MASTER": creates, lists, reopens, updates and deletes loan types
// with their posting account, six defaults of a new case and 30 custom case fields.
#include "masters/LoanMaster.h"

#include <QVector>
#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;

class frmLoanMaster : public QWidget {
    Q_OBJECT
public:
    explicit frmLoanMaster(QWidget* parent = nullptr);
    ~frmLoanMaster() override;

    // The caller's context tag (txtEntryFocus): closing under "NEWCASE" runs that hand-back route.
    void setEntryFocus(const QString& tag);

    // Refills the posting-account list (LoanPostingAccounts) with none chosen: the clerk chooses.
    void LoadAllAccount();
    // Refills the list of loan types and plans.
    void Lv1Load();
    // Shows field rows 1 to n (n = the count in cboNoofField) and hides the others.
    void GetLoadTxtField();
    // Sets every kind list to its first entry.
    void GetLoadcboIndex();
    // Resets the window after a save, an update or a delete.
    void Clean();
    // The duplicate-name test of a save: true to go on.
    bool already();
    // The in-use test of a delete: true to go on.
    bool recordentry();
    // Fills the window from a stored row (none: keeps what it shows) and puts it in update mode.
    void LoadForUpdate(const LoanType* row);

    // Controls (field arrays run from 1 to 30; element 0 is not used). Object names of the array
    // elements carry their index: "txtOT1" .. "txtOT30", "cboTP1", "lblField1".
    QLabel* lblHeader = nullptr;
    QGroupBox* fraSaleTypeInformation = nullptr;
    QGroupBox* fraCreateAccount = nullptr;
    QGroupBox* fraList = nullptr;
    QLineEdit* txtLoanMasterName = nullptr;
    QComboBox* cboAccountName = nullptr;  // item data: the account's key
    // What the chosen posting account receives (loanPostingHint).
    QLabel* lblPostingHint = nullptr;
    QComboBox* cboNoofField = nullptr;
    QLineEdit* txtFinanceAmt = nullptr;
    QLineEdit* txtInterestAmt = nullptr;
    QLineEdit* txtNoOfInstallment = nullptr;
    QLineEdit* txtFileCharges = nullptr;
    QLineEdit* txtPerDayAmt = nullptr;
    QLineEdit* txtFine = nullptr;
    std::array<QLabel*, 31> lblField{};
    std::array<QLineEdit*, 31> txtOT{};
    std::array<QComboBox*, 31> cboTP{};
    QLineEdit* txtLoanMasterID = nullptr;
    // The caller's tag; closing under "NEWCASE" runs the HandBack route ("frmLoanMaster", "NEWCASE").
    QLineEdit* txtEntryFocus = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLabel* lblList = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the window is doing; cmdNew's caption shows it: Idle "&New", New "&Save" (a new loan
    // type being keyed), Update "&Update" (the loaded loan type being edited).
    enum class LoanMasterMode { Idle, New, Update };
    // Sets the mode together with cmdNew's caption.
    void setMode(LoanMasterMode mode);
    LoanMasterMode m_mode = LoanMasterMode::Idle;
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdList_Click();
    void Lv1_DblClick(int row);
    bool save();
    QString m_loadedName;  // the loan type loaded for update or delete
    qint64 m_loanMasterId = 0;  // the loan type loaded or last saved, 0 for none
    QVector<LoanPostingAccount> m_postingAccounts;  // the entries of cboAccountName, in its order
    // Holds the loan type's key and mirrors it in txtLoanMasterID.
    void setLoanMasterId(qint64 id);
    // Shows under the posting account what the chosen one receives.
    void showPostingHint();
};

// Puts one stored loan type into the loan-type window (opening it when it is not open) in update
// mode. The mode "Voucher" finds it by `name` (letter case ignored), any other mode by `key` (the
// LoanMasterID).
frmLoanMaster* LoadLoanMasterForUpdate(const QString& mode, qint64 key, const QString& name);
// The same for a caller that holds the key as text (empty for mode "Voucher"): the number the
// text begins with.
frmLoanMaster* LoadLoanMasterForUpdate(const QString& mode, const QString& key, const QString& name);

}  // namespace hv
