#pragma once
// The draw receipt window "DRAW RECEIIPT": money a member of the draw scheme pays in, into a cash
// or bank account, spread over the member's active draw numbers and posted as one "Draw Receipt"
// voucher. The mode, shown by cmdSave's caption: "&Save" a new receipt, "&Update" a reopened one.
// Enter leads through date, cash or bank account, receipt number, member, amount (which opens the
// spread over the draws), remarks and Save.
#include "app/EntryMode.h"
#include "draws/DrawReceipt.h"
#include "entries/VoucherRecords.h"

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

class BalanceLabel;
class DateBox;
class TypedListModel;

class frmDrawReceipt : public QWidget {
    Q_OBJECT
public:
    explicit frmDrawReceipt(QWidget* parent = nullptr);
    ~frmDrawReceipt() override;

    // ---- opening, dates and number ----
    void GetEntrySetting();
    void GetVchNo();
    // A new receipt whose number box is empty gets the next number (at opening, after a save or
    // a delete).
    void offerNumber();
    // True when the number in txtVchNo may be used; otherwise the message and false.
    bool alreadyrecno();
    // Enter in the typed date box (as the key does).
    bool confirmTypedDate();

    // ---- member, cash or bank account, agent, remarks ----
    void LvLoadAccount();
    void GetPickAccName();
    // lblBalance: the member's balance as on the receipt's date; it follows the member, the date and
    // every save by itself.
    void GetPartyBalance();
    void GetAccountID();
    void GETAccount1ID();
    // Routes the accounts made with F3 back into the boxes they were asked from.
    void routeNewAccounts();
    void LoadCashBankAccount();
    void LoadAllBroker();
    void LoadAllRemarks();
    void confirmCashAccount();  // Enter in cboAccountName1
    void confirmAmount();       // Enter in txtAmount

    // ---- the spread and the save ----
    void LvLoadRef();
    void GridTotAmt();
    void editShare();    // Enter in LvRef
    void commitShare();  // Enter in txtAdjAmt
    void cmdSave_Click();
    void Clean();

    // ---- the day list, reopening, navigation and deletion ----
    void Lv1Load();
    void TotAmt();
    // Fills the window with the stored draw receipt of that key, its agent and its spread
    // included, and puts it in update mode; a key naming no draw receipt changes nothing.
    void LoadDrawReceiptForUpdate(qint64 voucherId);
    // Registers the loader with the reopening dispatcher.
    static void RegisterDrawReceiptLoader();
    void cmdDelete_Click();
    void deleteSelectedRow();  // the Delete key in Lv1
    void cmdFirst_Click();
    void cmdLast_Click();
    void cmdNext_Click();
    void cmdEdit_Click(int index);

    // ---- printing ----
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdPrint1_Click();

    // fraVoucher
    QFrame* fraVoucher = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLabel* lblMode = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QLabel* lblBalance1 = nullptr;
    QPushButton* cmdclose = nullptr;
    // fraDr
    QFrame* fraDr = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLineEdit* txtAmount = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblDrawNos = nullptr;
    QFrame* fraBroker = nullptr;
    QComboBox* cboBrokerName = nullptr;
    QFrame* fraCheque = nullptr;
    QLineEdit* txtChequeNo = nullptr;
    QLineEdit* txtChequeDt = nullptr;
    QComboBox* cboBankName = nullptr;
    // The day list: VoucherID (with the tick), Rec. No., Account, Ch No., Ch Dt., Bank, Amount,
    // Remarks, ID (the member's key); a row's first cell carries the stamp a delete checks.
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QFrame* fraAccount = nullptr;
    // The member search: AccountID, AccountName, Draw No., Group Name, Address, City.
    QTreeView* LvAccount = nullptr;
    TypedListModel* LvAccountRows = nullptr;
    QGroupBox* fraRef = nullptr;
    // The spread: AccountID, Draw No., Name, Amount, Adj. Amt., Bal. Amt.
    QTreeView* LvRef = nullptr;
    TypedListModel* LvRefRows = nullptr;
    QLineEdit* txtAdjAmt = nullptr;
    QLabel* lblRefBillAmt = nullptr;
    QLabel* lblRefRectAmt = nullptr;
    QLabel* lblRefBalAmt = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdCloseRef = nullptr;
    QFrame* FraShortcut = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QFrame* fraNavigation = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QVector<QPushButton*> cmdEdit;  // indexes 0 to 5
    // fraPrint
    QFrame* fraPrint = nullptr;
    QLabel* Label23 = nullptr;
    QRadioButton* optCheque = nullptr;
    QRadioButton* optVoucher = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint1 = nullptr;
    QPushButton* Image5 = nullptr;
    // Frame2: the hidden fields; the keys show what the window holds in m_memberId, m_cashId and
    // m_cashGroupId
    QFrame* Frame2 = nullptr;
    QLineEdit* txtTranType = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtUnderGroupID1 = nullptr;
    QLineEdit* txtRefID = nullptr;
    QLineEdit* txtIndex = nullptr;

    // The spread as LvRef shows it.
    const QVector<DrawShare>& shares() const { return m_shares; }
    // The member chosen (0 while none is), the cash or bank account and its group.
    qint64 memberId() const { return m_memberId; }
    qint64 cashAccountId() const { return m_cashId; }
    qint64 cashGroupId() const { return m_cashGroupId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    void buildUi();
    void wire();
    bool keyFor(QObject* watched, QKeyEvent* e);
    void showOverList(QWidget* frame);
    void setDayListLayout(bool cash);
    void showShareRow(int row);
    void setMember(qint64 id);
    // The kind of voucher the window holds, into m_kind and txtTranType.
    void setKind(const QString& kind);
    void setCashAccount(qint64 id, qint64 groupId);
    void showShares();
    void showShareRows();
    void showRefusedShare(int row);
    VoucherStamp dayRowStamp(int row) const;
    void leaveUpdateMode();
    void updateDeleteEnabled();
    void moveToDate(const QDate& date);
    bool fillPrinting();
    QString m_agentSwitch;     // Options: the agent box in use ("Y")
    QString m_saveFocus;       // Options: "Y" sends the focus to the date after a save
    VoucherStamp m_loaded;     // "&Update": the receipt as loaded
    QString m_kind;            // the kind of voucher the window holds ("Draw Receipt"); txtTranType shows it
    QVector<DrawShare> m_shares;
    qint64 m_spreadMember = 0;
    qint64 m_memberId = 0;
    BalanceLabel* m_balance = nullptr;  // lblBalance, of m_memberId
    qint64 m_cashId = 0;
    qint64 m_cashGroupId = 0;
    Amount m_spreadFor;
    int m_handRow = -1;  // the row of the spread whose share was last typed by hand
};

}  // namespace hv
