#pragma once
// The loan entry window: a running-balance loan given to a party, paid out of a cash or bank
// account at a rate in per cent per month. Beside the entry fields it lists the loans of the day
// paid out of the chosen account, moves between the days that hold loans and reopens a listed
// loan for change or delete. The posting and the reads live in lending/LoanPosting.
#include "app/EntryMode.h"
#include "entries/VoucherRecords.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace hv {

class TypedListModel;

class DateBox;

class frmLoanEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmLoanEntry(QWidget* parent = nullptr);

    // Procedures of the window.
    void LoadCashBankAccount();
    void GETAccount1ID();
    void LvLoadAccount();
    void GetPickAccName();
    void GetAccountID();
    void GetPartyBalance();
    void GetPartyBalance1();
    void GetVchNo();
    bool alreadyrecno();
    void Lv1Load();
    void TotAmt();
    void Clean();
    // Fills the window with the stored loan entry of that key in update mode; false (after the
    // message) when it cannot be read.
    bool loadEntry(qint64 voucherId);

    // Reopens a stored loan entry in the window, opening it when it is not open.
    static void LoadLoanEntryForUpdate(qint64 voucherId);
    static void RegisterLoanEntryLoader();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QPushButton* cmdEdit0 = nullptr;
    QPushButton* cmdEdit1 = nullptr;
    QLabel* lblBalance1 = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLabel* lblBalance = nullptr;
    QFrame* fraAccount = nullptr;
    QTreeView* LvAccount = nullptr;
    TypedListModel* LvAccountRows = nullptr;
    QLineEdit* txtInerestRate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the day's entries; a tick marks one to delete
    QLineEdit* txtTotalAmount = nullptr;
    QGroupBox* fraInformation = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QGroupBox* fraPrint = nullptr;
    QRadioButton* optVoucher = nullptr;
    QRadioButton* optCheque = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint1 = nullptr;
    QPushButton* Image5 = nullptr;
    QFrame* fraCheque = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtTranType = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    void buildUi();
    void escape();
    void cmdSave_Click();
    void cmdDelete_Click();
    void deleteHighlighted();
    void cmdFirst_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void moveToDate(const QDate& date);
    void cmdEdit_Click(int index);
    void cmdPreview_Click();
    void cmdPrint1_Click();
    bool fillPrintRow();
    void pickListed(int row);
    void dateAccepted();
    QString entrySnapshot() const;
    void markEntryClean();
    qint64 cashId() const;
    bool updateMode() const;

    VoucherStamp m_loaded;  // the entry loaded for update; voucherId 0 in "&Save" mode
    qint64 m_partyId = 0;   // the party the name box names; 0 once its text changes
    QString m_cleanEntry;
    bool m_settingName = false;
};

}  // namespace hv
