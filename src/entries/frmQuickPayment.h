#pragma once
// The quick entry window "QUICK PAYMENT": the day's receipts from parties and payments to parties,
// one voucher after another, for four kinds ("Quick Payment", "Quick Receipt"; "Simple Payment" and
// "Simple Receipt" only by reopening). The window holds the kind itself; the hidden txtTranType
// shows it and lblHeader its upper case. A receipt against a party with pending instalments is
// spread over them in the pop-up frame fraRef before it is saved.
#include "entries/QuickEntry.h"
#include "entries/QuickEntryLists.h"
#include "entries/QuickSms.h"
#include "entries/QuickStore.h"

#include <QString>
#include <QVector>
#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeView;

namespace hv {

class BalanceLabel;
class DateBox;
class TypedListModel;

class frmQuickPayment : public QWidget {
    Q_OBJECT
public:
    explicit frmQuickPayment(QWidget* parent = nullptr);

    // Takes the kind, shows it in txtTranType and its upper case in lblHeader and the window caption
    // (a reopened receipt is captioned as one); then reads the numbering mode of that kind.
    void setKind(const QString& kind);
    // The kind of the entry as it is saved, listed, numbered, rights-checked and named in the
    // messages; empty before a kind is taken.
    QString entryKind() const { return m_kind.value_or(QString()); }
    // The menu's choice of kind: another kind than the one held starts a clean entry in
    // "&Save" mode, asking first when an unsaved entry would be lost; false when the user keeps
    // it (the kind then stays). A window that held another kind lists the day's entries of the
    // new kind at once.
    bool switchKind(const QString& kind);

    // Load steps and settings.
    void GetEntrySetting();
    // Numbering (the mode of the window's kind; the simple kinds keep the mode they had).
    void GetVchNumber();
    void GetVchNo();
    // A new entry of a kind whose number box is empty gets the next number (at opening, after a
    // save or a delete), whatever box has the focus.
    void offerNumber();
    bool alreadyrecno();
    QString numberingMode() const { return m_numberingMode; }

    // Pickers and captions.
    void LoadCashBankAccount();
    bool GETAccount1ID();
    void LvLoadAccount();
    bool GetPickAccName();
    bool GetAccountID();
    // The balances of the party and of the payment mode as on the entry's date; each label follows
    // its account, the date and every save by itself.
    void GetPartyBalance();
    void GetPartyBalance1();
    void LoadAllBroker();
    void LoadAllRemarks();

    // Pending instalments.
    void GETCaseNoRecord();
    void LvLoadRef();
    void GetRectAmtCalculate();
    void GridTotAmt();
    void cmdContinue_Click();
    // LvRef filled from the rows held, with their amounts.
    void fillRefList();
    // After a save refused for its pending list: the list read again and spread afresh (it no
    // longer matched what is stored), or shown as it stands to be put right (its amounts do not
    // add up to the amount).
    void showPendingListAgain();
    void showSpreadAgain();

    // Save: the posting and its activity row in one transaction, then the party SMS, the
    // confirmation and the clearing for the next entry.
    void cmdSave_Click();
    void Clean();
    // The SMS templates: whether any event of the window is switched on (read at load), and the
    // template of the entry's own event (on Enter in the payment mode and at each save).
    void GetSMSEntryOptions();
    void GetSMSOptions();
    bool smsSwitch() const { return m_smsSwitch; }
    const QuickSmsTemplate& smsTemplate() const { return m_smsTemplate; }
    // The day list of the date, kind and payment mode, and its totals.
    void Lvwload();
    // Lvwload again, keeping the ticks and the current entry where they are still listed and the
    // scroll position: run when a voucher the list shows changed.
    void reloadDayListKeepingPlace();
    void TotAmt();
    // Browsing, reopening and deleting from the day list.
    void browse(QuickStore::Browse step);
    void openSelectedRow();
    void deleteSelectedRow();
    void cmdDelete_Click();
    // Fills the window with the stored quick voucher and puts it in "&Update" mode. On failure
    // the window is left empty with Save disabled and false comes back.
    bool loadForUpdate(qint64 voucherId);

    // Switches read at load and values of the entry.
    QString agentSwitch() const { return m_agentSwitch; }
    QString saveFocusSwitch() const { return m_saveFocusSwitch; }
    QString partyMobile() const { return m_partyMobile; }
    QString partyHasRefs() const { return m_partyHasRefs; }
    QString saveAction() const { return m_saveAction; }
    // The pending list as LvRef shows it.
    const QVector<PendingRef>& pendingRows() const { return m_refs; }

    // ---- header frame ----
    QFrame* fraVoucher = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLabel* lblMode = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QLabel* lblBalance1 = nullptr;
    std::array<QToolButton*, 6> cmdEdit{};
    QToolButton* cmdclose = nullptr;
    QLabel* lblTabSetting = nullptr;

    // ---- entry frame ----
    QFrame* fraDr = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* txtCaseNo = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblAmount = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* txtDiscountAmount = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QFrame* fraBroker = nullptr;
    QComboBox* cboBrokerName = nullptr;
    QFrame* fraCheque = nullptr;
    QComboBox* cboBankName = nullptr;
    QLineEdit* txtChequeNo = nullptr;
    QLineEdit* txtChequeDt = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QLineEdit* txtTotalDiscountAmt = nullptr;
    QLineEdit* txtTotalPaymentAmt = nullptr;
    QPushButton* cmdSave = nullptr;

    // ---- window buttons ----
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdAttach = nullptr;
    QFrame* fraNavigation = nullptr;
    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrev = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;

    // ---- party search ----
    QFrame* fraAccount = nullptr;
    QTreeView* LvAccount = nullptr;
    TypedListModel* LvAccountRows = nullptr;
    std::array<QLabel*, 7> lblAddress{};

    // ---- pending instalments ----
    QFrame* fraRef = nullptr;
    QTreeView* LvRef = nullptr;
    TypedListModel* LvRefRows = nullptr;
    QLineEdit* txtAdjAmt = nullptr;
    QLabel* lblRefBillAmt = nullptr;
    QLabel* lblRefRectAmt = nullptr;
    QLabel* lblRefBalAmt = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdCloseRef = nullptr;

    // ---- print panel ----
    // cmdPrint opens the panel and fills `Printing` with the entries ticked in Lv1 (it closes an
    // open panel); Preview and Print fill it again from the ticks of that moment and show or print
    // the chosen template ("Tran.rpt", or "Cheque.rpt" for a bank payment).
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdPrint1_Click();
    QFrame* fraPrint = nullptr;
    QLabel* Label23 = nullptr;
    QRadioButton* optVoucher = nullptr;
    QRadioButton* optCheque = nullptr;
    QPushButton* cmdPrint1 = nullptr;
    QPushButton* cmdPreview = nullptr;
    QToolButton* Image5 = nullptr;

    // ---- tab settings ----
    QFrame* fraSettings = nullptr;
    std::array<QCheckBox*, 8> chkTab{};
    QPushButton* cmdApply = nullptr;

    // ---- shortcut line ----
    QFrame* FraShortcut = nullptr;
    QLabel* Label20 = nullptr;

    // ---- working boxes, never shown ----
    QFrame* Frame2 = nullptr;
    QLineEdit* txtTranType = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtUnderGroupID1 = nullptr;
    QLineEdit* txtPaymentAmount = nullptr;
    QLineEdit* txtCaseVoucherID = nullptr;
    QLineEdit* txtIndex = nullptr;
    QLineEdit* txtTagID = nullptr;
    QLineEdit* txtReceiptNo = nullptr;

    // Column positions of LvRef.
    enum RefColumn { RefColID = 0, RefColNo = 1, RefColEmi = 2, RefColDate = 3, RefColEntry = 4, RefColPending = 5,
                     RefColAdj = 6, RefColBal = 7 };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void setDayListColumns(bool cash);
    void onDateEntered();
    void onPaymentModeEnter();
    void onVchNoEnter();
    void onCaseNoEnter();
    void onPartyEnter();
    void onPartyListEnter();
    void onPartyTextChanged();
    void onAmountEnter();
    void onDiscountEnter();
    void onRefListEnter();
    void onAdjAmtEnter();
    void showRefRow(int index);
    void updatePaymentAmount();
    void routeNewAccounts();
    void openAccountWindow(const QString& tag, bool cashGroup);
    void editAccount(const QString& name);
    void openNarrationWindow();
    void escape();
    void applyTabSettings();
    void clearParty();
    void failedLoad();
    void sendPartySms(const QuickAmounts& typed);
    // The keys of the entry, held as numbers and shown in the working boxes.
    void setPaymentMode(qint64 accountId, qint64 groupId);
    void setPartyId(qint64 accountId);
    // The case the pending list is limited to: its voucher, or (voucher 0) the number of a case
    // carried from the year before; 0 and no number: none. A list read under another case goes.
    void setCaseVoucherId(qint64 voucherId, const QString& carriedCaseNo = QString());
    // The case the Case No. box holds (found by its look-up, or the reopened entry's, until the box
    // is emptied) limits the pending list while the party box names that case's party; any other
    // text (a name being typed again, an emptied box) lists the party's items at large until the
    // box names it again.
    void followCaseParty();
    bool isCaseParty(qint64 accountId, const QString& name) const;
    // The party box settled on a party (picked, Enter in it or in the amount, or left naming one
    // account): another party than the case's ends the case, and the Case No. box is emptied.
    void settleCaseParty(qint64 accountId, const QString& name);
    void settleTypedParty();
    void dropCase();
    void dropPendingList();
    void setRefIndex(int index);
    bool keyFor(QObject* watched, int key);
    // Whether the entry in the window is a new one or a stored one reopened for update; the Save
    // button's caption shows it.
    enum class EntryMode { New, Update };
    void setEntryMode(EntryMode mode);
    // The kind's header: its upper case, or the window's own "QUICK PAYMENT" before a kind is
    // taken (the standard narrations and the SMS event follow it).
    QString kindHeader() const;

    // The kind the entry is of: set by setKind only (the menu's choice or a reopened voucher, as
    // stored); txtTranType and lblHeader only show it. None until the first kind is taken.
    std::optional<QString> m_kind;
    QString m_agentSwitch;
    QString m_saveFocusSwitch;
    QString m_numberingMode;
    QString m_partyMobile;
    BalanceLabel* m_partyBalanceLabel = nullptr;  // lblBalance, of m_partyId
    BalanceLabel* m_modeBalanceLabel = nullptr;   // lblBalance1, of m_modeId
    QString m_partyHasRefs;
    QString m_resolvedParty;  // the stored name the party id in txtAccountID belongs to
    std::optional<QuickCase> m_case;  // the case the Case No. box holds; none: no case
    QString m_carriedCaseNo;  // the carried case the pending list is limited to, when m_caseVoucherId is 0
    QString m_saveAction;
    qint64 m_modeId = 0;         // the payment mode's account (txtAccountID1), 0 when not found
    qint64 m_modeGroupId = 0;    // its group (txtUnderGroupID1)
    qint64 m_partyId = 0;        // the party's account (txtAccountID), 0 when not found
    qint64 m_caseVoucherId = 0;  // the case the pending list is limited to (txtCaseVoucherID), 0: none
    int m_refIndex = -1;         // the pending row being edited (txtIndex, 1-based there)
    QuickNameLookup m_modeLookup;   // the last look-up of the payment mode's name
    QuickNameLookup m_partyLookup;  // the last look-up of the party's name
    QVector<PendingRef> m_refs;
    bool m_dayListChosen = false;
    bool m_dayListShown = false;         // Lvwload has listed the day at least once
    bool m_dayListReloadQueued = false;  // a reload for a changed voucher is on its way
    // The day list follows the date and the payment mode the window holds, however they were
    // chosen (typed, the picker's calendar or arrows, the mode's list by key or mouse, a reopened
    // entry), as the mode's balance beside it does: once the choice's events are handled, the list
    // is read again unless it shows that day, kind and mode already; a mode changed lays the list
    // out for itself first, as Enter in the mode's list does.
    void followDayChoice();
    void listChosenDay();
    struct DayListed {
        QDate date;
        QString kind;
        QString mode;
        bool operator==(const DayListed&) const = default;
    };
    DayListed m_dayListed;            // the day, kind and mode Lvwload last listed
    bool m_dayChoiceQueued = false;   // a reading for a date or mode chosen is on its way
    bool m_modeChanged = false;       // the mode changed since the list was laid out for one
    bool m_modeErrorShown = false;  // the numbering mode's read failed and was reported
    bool m_smsSwitch = false;       // some event of the window sends
    QuickSmsTemplate m_smsTemplate; // the template of the entry's event, as last read
    VoucherStamp m_loaded;          // the reopened entry an Update or Delete acts on
    EntryMode m_entryMode = EntryMode::New;
    // The entry as typed, to tell an unsaved entry from the one last saved, loaded or cleared.
    QString entrySnapshot() const;
    void markEntryClean();
    QString m_cleanEntry;
    bool m_saving = false;          // a save is under way: a second press waits for none
};

// Opens the one quick entry window (creating it when needed) as kind ("Quick Payment" or
// "Quick Receipt"), writes the kind, the header and the caption and brings it to the front;
// nullptr when the user may not view entries of the kind (the refusal has been shown).
frmQuickPayment* ShowQuickEntry(const QString& kind);

// Reopens the quick voucher of that key in the quick entry window. The key is given as a list
// cell holds it; one that holds no number brings the window up with "No entry to open.". Without
// the View right of the voucher's kind the refusal is shown and nothing opens.
void LoadQuickEntryForUpdate(const QString& key);
void LoadQuickEntryForUpdate(qint64 voucherId);
// Registers LoadQuickEntryForUpdate with the reopening dispatcher for the four quick kinds.
void RegisterQuickEntryLoaders();

}  // namespace hv
