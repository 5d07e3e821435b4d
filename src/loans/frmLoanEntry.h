#pragma once
// The loan entry window: a running-balance loan given to a party, paid out of a cash or bank
// account at a rate in per cent per month. Beside the entry fields it lists the loans of the day
// paid out of the chosen account, moves between the days that hold loans and reopens a listed
// loan for change or delete. The posting and the reads live in lending/LoanPosting.
#include "loans/LoanWindowBase.h"

#include <QString>

class QFrame;
class QGroupBox;
class QRadioButton;

namespace hv {

class BalanceLabel;

class frmLoanEntry : public LoanWindowBase {
    Q_OBJECT
public:
    explicit frmLoanEntry(QWidget* parent = nullptr);

    // Procedures of the window.
    void LoadCashBankAccount();
    void GETAccount1ID();
    void LvLoadAccount();
    void GetPickAccName();
    void GetAccountID();
    // The balances of the party and of the cash or bank account as on the entry's date; each label
    // follows its account, the date and every save by itself.
    void GetPartyBalance();
    void GetPartyBalance1();
    bool alreadyrecno();
    void Lv1Load() override;
    void TotAmt();
    void Clean() override;
    // Registers the reopening of stored loan entries in the window, opening it when it is not open.
    static void RegisterLoanEntryLoader();

    // The shared controls (date, number, cash account, amount, remarks, the day list, Save, Delete,
    // Close and the holder boxes) are LoanWindowBase's.
    QPushButton* cmdEdit0 = nullptr;
    QPushButton* cmdEdit1 = nullptr;
    QLabel* lblBalance1 = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLabel* lblBalance = nullptr;
    QFrame* fraAccount = nullptr;
    QTreeView* LvAccount = nullptr;
    TypedListModel* LvAccountRows = nullptr;
    QLineEdit* txtInerestRate = nullptr;
    QPushButton* cmdPrint = nullptr;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the window with the stored loan entry of that key in update mode; false (after the
    // message) when it cannot be read.
    bool loadEntry(qint64 voucherId);
    void buildUi();
    void escape();
    void cmdSave_Click();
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
    QString entrySnapshot() const override;
    void showLoadedRest(const StoredLoanVoucher& v) override;

    qint64 m_partyId = 0;  // the party the name box names; 0 once its text changes
    BalanceLabel* m_partyBalance = nullptr;  // lblBalance
    BalanceLabel* m_cashBalance = nullptr;   // lblBalance1
    bool m_settingName = false;
};

}  // namespace hv
