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
#include "cases/CaseOpeners.h"
#include "cases/CaseWindowBase.h"

#include <QString>
#include <array>


namespace hv {


class frmOldCase : public CaseWindowBase {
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
    void CleanBox() override;
    // (GetCloseForm, Esc and Close: closes in "&New"; else hides the first shown pop-up
    // (attachments, interest, customer list); else asks "Do You Want to Cancel Entry?".
    // cmdNew_Click: "&New" switches to "&Save"; "&Save"/"&Update" run the save. showPage: 1 case
    // details, 2 basic info. cmdAttach_Click shows fraAttachements. GetVchNo proposes the next
    // VchNo of "Old Case".)
    // The book's New: enables both frames, "&Save", focus in txtDate. The fields stay; the ids a
    // reopened case left behind (its VoucherID and the RefIDs of the grid) are cleared.
    void startNewEntry() override;
    // The Click of the small buttons cmdEdit(0, 1, 4, 5, 6, 31).
    void cmdEdit_Click(int index);

    // ---- dates (frmOldCase.cpp) ----
    void datepickaa();
    void datepicker();

    // ---- customer (frmOldCase.cpp) ----
    // (GetPickAccName takes the account of any group; a name of no account is refused without
    // a message.)
    // Picks the current row of LvAccount into txtAccount and its detail labels.
    void pickListedAccount() { pickListedCustomer(); }

    // ---- loan type and custom fields (frmOldCase.cpp) ----
    void GETLoanMasterID();
    void GETLoanMasterAddField();
    void GetLoadTxtField();
    double LoanTypeFieldCount = 0;  // NoOfFields of the loan type looked up last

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
    // Grid helpers (GridCellText and setGridCellText: CaseWindowBase).
    int GridAddItem() override;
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
    bool oldCaseTermsLocked() const { return termsLocked(); }
    // ---- end of reopening ----

    // (The top buttons, the head's shared boxes, the terms, the schedule grid, the fields page, the
    // customer list, the attachments panel, the interest boxes that never show and the hidden ids
    // are those of CaseWindowBase.)

    // ---- fraParty: case head ----
    std::array<QLabel*, 1> lblPartyGSTNo{};  // lblPartyGSTNo(0), caption "City : "
    QLabel* lblPartyBal = nullptr;            // "Balance :"
    QLabel* lblPartyPANNo = nullptr;          // "Mobile : "
    QLineEdit* txtNarration = nullptr;
    // (cmdEdit: only 0, 1, 4, 5, 6 and 31 exist.)

    // ---- fraEMI: terms, receipt, schedule ----
    QLineEdit* txtReceiptAmt = nullptr;
    QLineEdit* txtBalanceAmt = nullptr;
    QLineEdit* txtLedgerFolioNo = nullptr;
    QLineEdit* txtDocument = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void saveEntry() override;
    void showListedCustomer(int row) override;

private:
    // The builders, one per frame.
    void buildUi();
    void buildTopButtons(QVBoxLayout* root) override;
    void buildHeader(QVBoxLayout* root) override;
    void buildTermsPage(QWidget* pages) override;
    void buildHiddenFields();
    void buildScheduleGrid();
    void finishUi();
    void wire();
    bool keyFor(QObject* watched, int key);
    void onAccountTextChanged();
    void onAccountEnter();
    void onLoanMasterEnter();
};

}  // namespace hv
