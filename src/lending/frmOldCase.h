#pragma once
// The old case window "OLD CASE": one loan that was already running before the company's books
// began in the system. It takes the case head (date, case number, customer, loan type, narration),
// the terms, the amount already received and the balance still due, the folio, agent, guarantor
// and documents, the schedule of dues with the received amount spread over it oldest first, and
// the custom fields of the loan type. The save posts only the balance still due.
//
// The caption of cmdNew is the window's mode: "&New" (idle, fraParty and fraEMI disabled),
// "&Save" (a new old case being entered), "&Update" (a stored old case being edited).
//
// Object names are the member names; the arrays carry their index: "cmdEdit_0", "cmdEdit_1",
// "cmdEdit_4", "cmdEdit_5", "cmdEdit_6", "cmdEdit_31", "txtOT1" .. "txtOT30",
// "lblField1" .. "lblField30"; the hidden work frame Frame3(2) is "Frame3_2".
#include "entries/VoucherRecords.h"

#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace hv {

class DateBox;

class frmOldCase : public QWidget {
    Q_OBJECT
public:
    explicit frmOldCase(QWidget* parent = nullptr);
    ~frmOldCase() override;

    // Column positions of the schedule grid Grid; the save and the loader address cells by them.
    enum GridColumn {
        GridRefID = 0,
        GridNo = 1,
        GridAmount = 2,
        GridDueDate = 3,
        GridChqNo = 4,
        GridAdjAmt = 5,
        GridBalAmt = 6,
        GridDel = 7,
    };

    // ---- the window (frmOldCase.cpp) ----
    // Resets the window to "&New" (keeps the case date, narration, folio, loan type, agent,
    // frequency and charges type; clears the hidden ids so no stale account is posted to).
    void CleanBox();
    // Esc and Close: closes in "&New"; else hides the first shown pop-up (attachments, interest,
    // customer list); else asks "Do You Want to Cancel Entry?".
    void GetCloseForm();
    // The Click of cmdNew: "&New" switches to "&Save"; "&Save"/"&Update" run the save.
    void cmdNew_Click();
    // The book's New: enables both frames, "&Save", focus in txtDate. The fields stay; the ids a
    // reopened case left behind (its VoucherID and the RefIDs of the grid) are cleared.
    void startNewEntry();
    // Selects a tab as a click on its label does: 1 case details, 2 basic info.
    void showPage(int page);
    // The Click of the small buttons cmdEdit(0, 1, 4, 5, 6, 31).
    void cmdEdit_Click(int index);
    // The Click of cmdAttach: shows fraAttachements.
    void cmdAttach_Click();

    // ---- dates and case number (frmOldCase.cpp) ----
    void datepickaa();
    void datepicker();
    // Proposes the next VchNo of "Old Case" into txtvchno and txtPurchaseBillNo ("&Save" only).
    void GetVchNo();

    // ---- customer and agent (frmOldCase.cpp) ----
    void LvLoadAccount();
    void LoadAllBroker();
    // Takes the account whose whole name is in txtAccount (any group). True when found.
    bool GetPickAccName();
    // Picks the current row of LvAccount into txtAccount and its detail labels.
    void pickListedAccount();

    // ---- loan type and custom fields (frmOldCase.cpp) ----
    void LoadLoanMaster();
    void GETLoanMasterID();
    void GETLoanMasterAddField();
    void GetLoadTxtField();
    QString LoanTypeFieldCount;  // NoOfFields of the loan type looked up last

    // ---- schedule and receipt spread: frmOldCaseSchedule.cpp ----
    // E = T / N into txtFirstEMI (key release in cboChargesType).
    void GetCalculateEMI();
    // Key release in txtReceiptAmt: B = T - R; in txtBalanceAmt: R = T - B.
    void txtReceiptAmt_KeyUp();
    void txtBalanceAmt_KeyUp();
    // The Click of cmdCalculate: the four checks, then the rows into an empty grid and the spread.
    void GenerateOldCaseEMIChart();
    // Spreads R over the grid's rows, oldest first (columns 5 and 6).
    void GetRectAmtCalculate();
    // The Click of cmdReset: "Are you sure to clear this list", then empties the grid.
    void cmdReset_Click();
    // Grid helpers.
    int GridAddItem();
    QString GridCellText(int row, int column) const;
    void setGridCellText(int row, int column, const QString& text);
    // ---- end of the schedule ----

    // ---- save and delete: frmOldCaseSave.cpp ----
    // "&Save"/"&Update" of cmdNew: the ids resolved, the case written in one transaction,
    // "OLD Case has been Saved", CleanBox. A refusal leaves the entry as it is.
    void GetSaveRecord();
    // The Click of cmdDelete: refused for a case with receipts; else the question, the case's
    // rows removed with the audit row in one transaction, "Entry Delete", CleanBox.
    void cmdDelete_Click();
    // ---- end of save and delete ----

    // ---- reopening an old case: frmOldCaseLoad.cpp ----
    // Fills the window with the stored old case of that key (as a list cell holds it) and puts it in
    // "&Update". The case is read and checked first: an unknown key, or a case the window cannot
    // show, gives a message and leaves the window as it was. A case shown before is cleared
    // first, its lock, agent, ids and field captions included. A case with a receipt against it
    // (an "Adjustment" row with its key in ON6) has its terms and schedule locked. False when
    // nothing was loaded.
    bool LoadOldCaseForUpdate(const QString& key);
    // The book's and the dispatcher's door: opens the window only for a case it can show, then
    // loads it. nullptr when nothing was loaded.
    static frmOldCase* OpenOldCaseForUpdate(const QString& key);
    // Registers the loader with the reopening dispatcher for "Old Case".
    static void RegisterOldCaseLoaders();
    // Locks (or frees) the terms, the schedule and the customer of a case with receipts.
    void setOldCaseTermsLocked(bool locked);
    // True while they are locked.
    bool oldCaseTermsLocked() const { return m_oldTermsLocked; }
    // ---- end of reopening ----

    // ---- top buttons ----
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdAttach = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- fraParty: case head ----
    QFrame* fraParty = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* txtPurchaseBillNo = nullptr;
    QLineEdit* txtAccount = nullptr;
    std::array<QLabel*, 1> lblPartyGSTNo{};  // lblPartyGSTNo(0), caption "City : "
    QLabel* lblPartyBal = nullptr;            // "Balance :"
    QLabel* lblPartyPANNo = nullptr;          // "Mobile : "
    QComboBox* cboLoanMaster = nullptr;
    QLineEdit* txtNarration = nullptr;
    QPushButton* lblCaseDetail = nullptr;  // "&1. Case Details"
    QPushButton* lblBasicInfo = nullptr;   // "&2 Basic Info"
    // The small buttons; only 0, 1, 4, 5, 6 and 31 exist.
    std::array<QToolButton*, 32> cmdEdit{};

    // ---- fraEMI: terms, receipt, schedule ----
    QFrame* fraEMI = nullptr;
    QLineEdit* txtFinanceAmt = nullptr;
    QLineEdit* txtInterestAmt = nullptr;
    QLineEdit* txtNoOfInstallment = nullptr;
    QLineEdit* txtFileCharge = nullptr;
    QComboBox* cboChargesType = nullptr;
    QLineEdit* txtFirstEMI = nullptr;
    QLineEdit* txtStartOnDate = nullptr;
    QLineEdit* txtDays = nullptr;
    QComboBox* cboFrequency = nullptr;
    QLineEdit* txtReceiptAmt = nullptr;
    QLineEdit* txtBalanceAmt = nullptr;
    QLineEdit* txtLedgerFolioNo = nullptr;
    QComboBox* cboBrokerName = nullptr;
    QLineEdit* txtGName = nullptr;
    QLineEdit* txtGAddress = nullptr;
    QLineEdit* txtGPhone = nullptr;
    QLineEdit* txtDocument = nullptr;
    QPushButton* cmdCalculate = nullptr;  // "&Calculate"
    QPushButton* cmdReset = nullptr;      // the label "Reset"
    QTableWidget* Grid = nullptr;

    // ---- fraBasic: custom fields (index 1..30) ----
    QFrame* fraBasic = nullptr;
    std::array<QLabel*, 31> lblField{};
    std::array<QLineEdit*, 31> txtOT{};

    // ---- fraAccount: customer list ----
    QFrame* fraAccount = nullptr;
    QTreeWidget* LvAccount = nullptr;

    // ---- fraAttachements (inert) ----
    QFrame* fraAttachements = nullptr;
    QTableWidget* Grid2 = nullptr;

    // ---- Frame3(2): hidden work area ----
    QFrame* Frame3_2 = nullptr;
    QLineEdit* txtTranType = nullptr;  // "Old Case"
    QLineEdit* txtvchno = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtLoanMasterID = nullptr;
    QLineEdit* txtRefID = nullptr;
    QLineEdit* txtRestEMI = nullptr;
    DateBox* dtpStartOn = nullptr;
    DateBox* dtpEMIDueDate = nullptr;
    // The interest pop-up that never shows; the loader still fills it.
    QFrame* fraInterest = nullptr;
    QToolButton* cmdInterest = nullptr;
    QLineEdit* txtTempAmt = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtPeriod = nullptr;
    QComboBox* cboYears = nullptr;
    QLineEdit* txtTempIntAmt = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void wire();
    bool keyFor(QObject* watched, int key);
    void onDateLeft();
    void onAccountTextChanged();
    void onAccountEnter();
    void onLoanMasterEnter();
    void applyTabColors(int page);
    void showAccountWindow(const QString& group, const QString& tag);
    VoucherStamp m_loaded;  // the reopened case an Update or Delete acts on

    bool m_oldTermsLocked = false;  // setOldCaseTermsLocked
};

// Opens the old case window (creating it when needed), as the old case book's New does.
frmOldCase* ShowOldCase();

}  // namespace hv
