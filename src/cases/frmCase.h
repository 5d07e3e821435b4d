#pragma once
// The case window "NEW CASE": one instalment loan (a case) with its customer, loan type and
// scheme fields, case number and dates, terms and schedule of dues, interest calculator,
// guarantor, photos, attachments and payout split.
//
// The caption of cmdNew is the window's mode: "&New" (idle, the header and the terms disabled),
// "&Save" (a new case or a re-loan being entered), "&Update" (a stored case being edited).
// Neighbouring windows (the case book, the case loader, the case report's re-loan) work on the
// window through the procedures below, never through its controls.
//
// Object names are the member names; the arrays carry their index: "cmdEdit_0" .. "cmdEdit_18",
// "cmdEdit_31", "txtOT1" .. "txtOT30", "lblField1" .. "lblField30".
#include "cases/CaseOpeners.h"
#include "cases/CaseWindowBase.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QPlainTextEdit;

namespace hv {

struct CaseByNumber;

struct CaseCheck;
struct CaseValues;

class frmCase : public CaseWindowBase {
    Q_OBJECT
public:
    explicit frmCase(QWidget* parent = nullptr);
    ~frmCase() override;

    // Column positions of the schedule grid Grid; the save, the delete, the print and the case
    // loader address the cells by these numbers.
    enum GridColumn { GridRefID = 0, GridNo = 1, GridAmount = 2, GridDueDate = 3, GridChqNo = 4, GridDel = 5 };
    // (The attachment grid Grid2 has the columns CaseWindowBase::Grid2Column.)

    // ---- the window (frmCase.cpp) ----
    // Clears the window for the next case and puts it into "&New".
    void CleanBox() override;
    // (GetCloseForm, Esc and Close: unload in "&New"; else hide the first shown pop-up
    // (attachments, interest, customer search, guarantor page, payout); else ask "Do You Want to
    // Cancel Entry?". cmdNew_Click: "&New" starts an entry; "&Save"/"&Update" run the save.
    // showPage: 1 case details, 2 basic info, 3 guarantor.)
    // Starts the entry of a new case as the case book's New does: the ids a loaded case left in
    // the grids are cleared, both frames enabled, caption "&Save", focus in txtDate.
    void startNewEntry() override;
    // The Click handler of the small buttons (index 0..18 and 31).
    void cmdEdit_Click(int index);

    // ---- customer, agent and paying account ----
    void LoadAllAccount1();
    // (GetPickAccName: a name matching no account is refused with a message and the focus stays
    // in the box.)
    // The ids of the save: true when the name is exactly one account (its key also into id
    // when given); otherwise the id is cleared and the name refused with a message.
    bool GetAccountID(qint64* id = nullptr);
    bool GETAccountID1(qint64* id = nullptr);
    // The paying account's key (0: none); txtAccountID1 mirrors it. The setter also writes the mirror.
    qint64 payingKey() const { return m_payingId; }
    void setPayingKey(qint64 id);
    // ---- payout lists ----
    void LoadAllBank();

    // ---- loan type and scheme fields ----
    void GETLoanMasterID();
    void GETLoanMasterAddField();
    void GetLoadTxtField();
    double LoanFieldCount = 0;  // NoOfFields of the type looked up last (0 until the first)

    // ---- dates ----
    void datepickaa();
    void datepicker();

    // ---- new keys ----
    void Getida();
    void GetRefIda();

    // ---- photos (the attachments: CaseWindowBase) ----
    // Chooses the photo of box n (1..4).
    void choosePhoto(int n);

    // ---- grid helpers (frmCase.cpp), the calls of the schedule grid ----
    // Adds an empty row (its "Del" button cell included) at the end and returns its index.
    // (GridCellText and setGridCellText: CaseWindowBase.)
    int GridAddItem() override;
    // Fits the visible columns to the grid's width.
    void GridColForceFit();

    // ---- schedule and interest calculator: frmCaseSchedule.cpp ----
    // Proposal of the first instalment (every key release in cboChargesType), followed by the
    // proposal of the later ones from it.
    void GetCalculateEMI();
    // Proposal of the later instalments, worked out again whenever a term it is made of changes
    // as the user edits it (the finance, interest and file charges, the charges type, the number of
    // instalments, the first instalment: typed, pasted or picked) and when the interest calculator
    // hands its figures over. A stored case shown keeps its amounts until a term is edited.
    void CalculateRestEMI();
    // Every key release in txtFinanceAmt: the finance amount into txtCashAmt in "&Save".
    void txtFinanceAmt_KeyUp();
    // The Click of cmdCalculate: checks, then the schedule made from the terms into the grid and
    // the case end date. A grid that already shows that schedule keeps its rows (and their
    // RefIDs); other rows are replaced after a question. A case whose receipts lock its terms is
    // not calculated again: a message says so.
    void GenerateEMIChart();
    // Locks (or frees) the terms, the schedule and the customer of a case with receipts: the
    // terms boxes read-only, Calculate, the grid and the interest button disabled, Reset hidden,
    // the customer box read-only with its search list and its new-account button shut.
    void setTermsLocked(bool locked);
    // Turns the stored case shown into a re-loan, in this order: txtReLoan "1" (the case number
    // box keeps the loaded number), dtpDate today, txtDate the picker's date, cmdNew "&Save" (the
    // save writes a new case under a new key), cmdDelete disabled, the schedule Grid emptied. The
    // terms, the schedule and the customer are unlocked, so that a new schedule can be generated.
    // When today lies outside the picker's limits (the financial year), txtDate stays empty, a
    // message (reLoanDateText) says the date must be typed and the focus goes into txtDate.
    // Everything else loaded stays; nothing is written. (CaseReLoan.cpp)
    void startReLoan(const QDate& today);
    // The re-loan of a settled case carried from the year before (its voucher stays in that
    // year): a new case for the same customer and case number, dated today, with an empty
    // schedule, as startReLoan leaves a reopened settled case. The voucher number is the renewed
    // case's, and the payout is proposed as for a new case (the finance amount in cash).
    void startCarriedReLoan(const CaseByNumber& carried, const QDate& today);
    // (termsLocked: true while they are locked.)
    // True when no receipt is set against the instalment RefID (0 for an unsaved row); false
    // after the refusal message.
    bool GetCheckRefIdEntry(qint64 RefID);
    // A click on a button cell of Grid (column 5 "Del"; the window calls it for that column
    // only, with the clicked row made current).
    void Grid_ButtonClick(int row, int column);
    // The Click of cmdReset: asks and clears the grid.
    void cmdReset_Click();
    // The Click of cmdInterest: shows fraInterest with the finance amount, focus txtInterestRate.
    void cmdInterest_Click();
    // Enter in cboYears: the interest into txtTempIntAmt, focus txtTempIntAmt.
    void CalculateCaseInterest();
    // The Click of cmdOK of fraInterest: interest and period back into the case.
    void cmdOK_Click();
    // The Click of the title line lblClose2: hides fraInterest.
    void lblClose2_Click();
    // (The window itself moves the focus on Enter in txtTempAmt, txtInterestRate, txtPeriod
    // and txtTempIntAmt, and calls CalculateCaseInterest on Enter in cboYears.)
    // ---- end of the schedule and interest calculator ----

    // ---- the save, payout lines and delete: frmCaseSave.cpp ----
    // The case as the window holds it, for the save: each box read once into v, in the order of
    // the save's tests (the head and the payouts with their accounts first, CaseSave::check).
    // The refusal of the first test that fails on the way (a box that holds no amount, count or
    // date among them); nullopt when every box was read.
    std::optional<CaseCheck> GetCaseValues(CaseValues& v) const;
    // "&Save"/"&Update" of cmdNew: the case date box (caseDateConfirmed), the tests, the ids by
    // name, the case written in one transaction, then (after the commit) the print rows, the SMS
    // when online, the confirmation, the print question and CleanBox. A refusal leaves the entry
    // as it is.
    void GetSaveCase();
    // The delete guard: true when no receipt is set off against an instalment of the case;
    // false after the refusal message.
    bool recordentry();
    // The Click of cmdDelete: guard, confirmation, the case's rows removed with the audit row
    // in one transaction, "Entry Delete", CleanBox.
    void cmdDelete_Click();
    // Shows a refused test and sends the focus to its box.
    void showCaseCheck(const CaseCheck& check);
    // True when the case date box shows the date its picker holds (a date confirmed with Enter);
    // otherwise says so and puts the focus into the box. The save takes the picker's date.
    bool caseDateConfirmed();
    // The steps that follow a committed save, each called only when set: the print rows of the
    // case (GetPrintRecord), the case SMS to the customer's mobile returning the gateway's reply
    // (empty when none; GetSendPartySMS with CaseSmsReply) and the preview of the case print
    // after "Yes" to the print question. Failures are reported on their own; the save stands.
    std::function<void()> m_afterSavePrint;
    std::function<QString(const QString& mobile)> m_afterSaveSms;
    std::function<void()> m_previewPrint;
    // ---- end of the save ----

    // ---- print and SMS: frmCasePrint.cpp ----
    // Empties `Printing` and writes one row per schedule row with the whole case as the window
    // shows it, unsaved edits included (lending/CasePrint.h). Throws CasePrintRefused for a box
    // or cell that holds no amount (`Printing` then keeps what it held), DbError otherwise; the
    // caller shows the failure.
    void GetPrintRecord();
    // The Click of cmdPrint: GetPrintRecord, then the preview of "Case.rpt" at 115 in the report
    // window. A refused amount is named in a message and its box takes the focus; any other
    // failure shows "Error n" in an information box with an empty title, and no preview.
    void cmdPrint_Click();
    // Reads the "New Case" template into CaseSmsEnabled and CaseSmsTemplate (the window's load).
    void GetSMSOptions();
    // Sends the case SMS to mobile with the window's values (lending/CaseSms.h): nothing unless
    // CaseSmsEnabled is 1, the number is not empty and the computer is online; a request made is
    // logged in `Printing1`. The reply goes into CaseSmsReply (emptied first). A request that
    // fails is reported in a message box of its own; it never throws, so the save stands.
    void GetSendPartySMS(const QString& mobile);
    std::optional<double> CaseSmsEnabled;  // send switch of the "New Case" template; none until read
    QString CaseSmsTemplate;               // its text when switched on
    QString CaseSmsReply;                  // the gateway's answer to the latest message
    // ---- end of print and SMS ----

    // ---- reopening a saved case: frmCaseLoad.cpp ----
    // Reopens in this window, for editing, the case of that VoucherID (as a list cell holds it;
    // the whole part of the number is taken): the window
    // is first returned to its blank state, then shows the stored case with its schedule (each
    // instalment's RefID in column GridRefID) and attachments, in "&Update". A case with a receipt
    // set off against it has its terms and schedule locked. A key that is no number, a
    // key of no case, or a stored case the window cannot show gives a message and leaves the
    // window as it was. True when the case was loaded.
    bool LoadNewCaseForUpdate(const QString& key);
    // The same for the callers outside the window (the case book, the reopening dispatcher): the
    // case window opens (or comes forward) only when the case can be shown. Returns the window,
    // or nullptr after the message.
    static frmCase* OpenNewCaseForUpdate(const QString& key);
    // Registers the reopening of "New Case" vouchers with the dispatcher.
    static void RegisterCaseLoaders();
    // ---- end of reopening ----

    // (The top buttons, the header's shared boxes, the terms, the schedule grid, the fields page,
    // the customer and attachment pop-ups, the interest boxes and the hidden ids are those of
    // CaseWindowBase.)

    // ---- header fraParty ----
    QLabel* lblHeader = nullptr;
    QLabel* lblBalance = nullptr;  // "Balance :" beside the customer box (not filled by the picker)
    QLabel* lblMobile = nullptr;   // "Mobile : "
    QLabel* lblCity = nullptr;     // "City : "
    QPushButton* lblGurantor = nullptr;  // the tab label of page 3
    // (cmdEdit: only 0..18 and 31 exist.)

    // ---- page 1 fraEMI: terms and schedule ----
    QToolButton* cmdPaymentOptions = nullptr;
    QLineEdit* txtCaseEndDate = nullptr;
    QLineEdit* txtFine = nullptr;
    QComboBox* cboFineType = nullptr;
    QLineEdit* txtGraceDays = nullptr;

    // ---- page 3 fraGurantor ----
    QFrame* fraGurantor = nullptr;
    QComboBox* cboRelation = nullptr;
    QLineEdit* txtGFatherName = nullptr;
    QPlainTextEdit* txtDocument = nullptr;
    QLabel* imgPhoto1 = nullptr;
    QLabel* imgPhoto2 = nullptr;
    QLabel* imgPhoto3 = nullptr;
    QLabel* imgPhoto4 = nullptr;

    // ---- pop-up fraInterest ----
    QPushButton* lblClose2 = nullptr;  // the title line "Interest Calculation ... X"

    // ---- pop-up fraPayment ----
    QFrame* fraPayment = nullptr;
    QPushButton* lblClose3 = nullptr;  // the title strip "Payment Options ... X"
    QLineEdit* txtCashAmt = nullptr;
    QLineEdit* txtCardAmt = nullptr;
    QComboBox* cboCardAccountName1 = nullptr;
    QLineEdit* txtCardTransactionNo1 = nullptr;
    QLineEdit* txtCardAmt2 = nullptr;
    QComboBox* cboCardAccountName2 = nullptr;
    QLineEdit* txtCardTransactionNo2 = nullptr;
    QLineEdit* txteWalletAmt = nullptr;
    QComboBox* cboeWalletAccountName = nullptr;
    QLineEdit* txteWalletTransactionNo = nullptr;
    QLineEdit* txtChequeAmt = nullptr;
    QComboBox* cboBankAccountName = nullptr;
    QLineEdit* txtBankTransactionNo = nullptr;
    QLineEdit* txtChequeNo = nullptr;
    QLineEdit* txtBankName = nullptr;
    DateBox* dtpChequeDate = nullptr;
    QPushButton* cmdOK1 = nullptr;

    // ---- pop-up fraAccount: customer search ----
    std::array<QLabel*, 5> lblAddress{};  // "Address     : ", "Ph No.      : ", "Mobile    :", "PAN No.  : ", "Adhaar Card No. :"

    // ---- shortcut line ----
    QFrame* fraShortcut = nullptr;
    QLabel* lblShortcut = nullptr;

    // ---- hidden working fields Frame3(2) ----
    QComboBox* cboAccountName1 = nullptr;
    QLineEdit* txtReLoan = nullptr;
    QLineEdit* txtPhoto1 = nullptr;
    QLineEdit* txtPhoto2 = nullptr;
    QLineEdit* txtPhoto3 = nullptr;
    QLineEdit* txtPhoto4 = nullptr;
    DateBox* dtpCaseEndDate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void saveEntry() override;

private:
    qint64 m_payingId = 0;
    // The builders, one per frame.
    void buildUi();
    void buildTopButtons(QVBoxLayout* root) override;
    void buildHeader(QVBoxLayout* root) override;
    void buildTermsPage(QWidget* pages) override;
    void buildGuarantorPage(QWidget* pages);
    void buildShortcutLine(QVBoxLayout* root);
    void buildInterestPopup();
    void buildPaymentPopup();
    void buildCustomerSearch();
    void buildHiddenFields();
    void buildScheduleGrid();
    void finishUi();
    void wire();
    bool keyFor(QObject* watched, int key);
    bool moveOnEnter(QObject* watched);
    void onAccountTextChanged();
    void onLoanMasterEnter();
    void onLoanMasterLeft();
    void onBrokerEnter();
    bool amountEnter(QLineEdit* box, const QString& field, QWidget* next);
    QLineEdit* photoPath(int n) const;
    QLabel* photoBox(int n) const;

    QString m_defaultsType;    // the loan type whose defaults this entry has taken
    // The cheque date follows the case's date while it holds the one last proposed.
    void proposeChequeDate(const QDate& caseDate);
    QDate m_proposedChequeDate;
};

}  // namespace hv
