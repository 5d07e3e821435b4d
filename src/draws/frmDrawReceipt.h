#pragma once
// The draw receipt window "DRAW RECEIIPT": money a member of the draw scheme pays in, into a cash
// or bank account, spread over the member's active draw numbers and posted as one "Draw Receipt"
// voucher. The caption of cmdSave is the mode: "&Save" a new receipt, "&Update" a reopened one.
// Enter leads through date, cash or bank account, receipt number, member, amount (which opens the
// spread over the draws), remarks and Save.
#include "draws/DrawReceipt.h"
#include "entries/VoucherRecords.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace hv {

class DateBox;

class frmDrawReceipt : public QWidget {
    Q_OBJECT
public:
    explicit frmDrawReceipt(QWidget* parent = nullptr);
    ~frmDrawReceipt() override;

    // ---- opening, dates and number ----
    void GetEntrySetting();
    void GetVchNo();
    // True when the number in txtVchNo may be used; otherwise the message and false.
    bool alreadyrecno();
    // Enter in the typed date box (as the key does).
    bool confirmTypedDate();

    // ---- member, cash or bank account, agent, remarks ----
    void LvLoadAccount();
    void GetPickAccName();
    void GetPartyBalance();
    void GetAccountID();
    void GETAccount1ID();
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

    // ---- the day list ----
    void Lv1Load();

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
    QTreeWidget* Lv1 = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QFrame* fraAccount = nullptr;
    QTreeWidget* LvAccount = nullptr;
    QGroupBox* fraRef = nullptr;
    QTreeWidget* LvRef = nullptr;
    QLineEdit* txtAdjAmt = nullptr;
    QLabel* lblRefBillAmt = nullptr;
    QLabel* lblRefRectAmt = nullptr;
    QLabel* lblRefBalAmt = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdCloseRef = nullptr;
    QFrame* FraShortcut = nullptr;
    QFrame* fraPrint = nullptr;
    // Frame2: the hidden fields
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void wire();
    bool keyFor(QObject* watched, QKeyEvent* e);
    void showOverList(QWidget* frame);
    void setDayListLayout(bool cash);
    void showShareRow(int row);
    QString m_agentSwitch;     // Options: the agent box in use ("Y")
    QString m_saveFocus;       // Options: "Y" sends the focus to the date after a save
    VoucherStamp m_loaded;     // "&Update": the receipt as loaded
    QVector<DrawShare> m_shares;
    qint64 m_spreadMember = 0;
    Amount m_spreadFor;
};

}  // namespace hv
