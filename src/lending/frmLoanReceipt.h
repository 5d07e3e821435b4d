#pragma once
// The loan receipt window: money a party pays back on its running-balance loans, as principal
// ("Loan") or as interest ("Interest"), into a cash or bank account. Beside the entry fields it
// lists the receipts of the working date with their total; a listed receipt reopens for change
// or delete. The posting and the reads live in lending/LoanPosting.
#include "app/EntryMode.h"
#include "entries/VoucherRecords.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace hv {

class TypedListModel;

class DateBox;

class frmLoanReceipt : public QWidget {
    Q_OBJECT
public:
    explicit frmLoanReceipt(QWidget* parent = nullptr);

    void LoadAllAccount1();
    void LoadAllAccount();
    void GetAccountID();
    void GETAccount1ID();
    void GetVchNo();
    void Lv1Load();
    void Clean();
    // Fills the window with the stored receipt of that key in update mode; false (after the
    // message) when it cannot be read.
    bool loadReceipt(qint64 voucherId);

    // Reopens a stored loan receipt in the window, opening it when it is not open.
    static void LoadLoanReceiptForUpdate(qint64 voucherId);
    static void RegisterLoanReceiptLoader();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtAmount = nullptr;
    QRadioButton* optLoanAmt = nullptr;
    QRadioButton* optIntAmt = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the day's receipts; a tick marks one to delete
    QLineEdit* txtTotalAmount = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    QFrame* fraHidden = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtTranType = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    void buildUi();
    void cmdSave_Click();
    void cmdDelete_Click();
    void dateAccepted();
    QString entrySnapshot() const;
    void markEntryClean();
    bool updateMode() const;

    VoucherStamp m_loaded;
    QString m_cleanEntry;
    // The keys of the accounts chosen in the two boxes (0: none), mirrored in txtAccountID1 and
    // txtAccountID.
    qint64 m_cashId = 0;
    qint64 m_partyId = 0;
};

}  // namespace hv
