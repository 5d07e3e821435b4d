#pragma once
// The bank entry window "BANK ENTRY": the seven kinds of bank entry (cheques issued and received,
// drafts, cash deposited and withdrawn, bank expenses, online transfers) keyed one after another
// for a date and a bank, with the day's entries of that bank and kind listed below, the balances of
// the bank and the party, reopening and deleting, and the voucher and cheque print of ticked rows.
#include "app/EntryMode.h"
#include "entries/VoucherRecords.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeView;

namespace hv {

class BalanceLabel;
class TypedListModel;

class DateBox;

class frmBankEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmBankEntry(QWidget* parent = nullptr);

    // The kind: the stored name of the kind box's text, shown in txtTranType; the cheque and expense
    // fields for the kind (expenses of a kind without them are cleared), then the list's columns.
    void GetTranType();
    void GetFrameEntryWise();
    // The lists: banks (groups 12, 28, 20), parties for the kind (cash for deposits and
    // withdrawals, every other account otherwise), the kind's standard narrations.
    void LoadCashBankAccount();
    void LoadAllAccount();
    void LoadAllRemarks();
    // The keys of the accounts the two boxes show, mirrored into txtAccountID1 and txtAccountID.
    void GETAccount1ID();
    void GetAccountID();
    // The issued-cheque test of Enter in the cheque number box: true when the entry may go on.
    bool already();
    // Empties the fields of one entry.
    void Clean();
    // The day list of the bank, kind and date, and its columns for the kind.
    void Lvwload();
    void LoadLvwColoumHeader();
    // The balances of the bank and of the party into lblBalance1 and lblBalance, as on the entry's
    // date; each label follows its box's account, the date and every save by itself.
    void GetPartyBalance1();
    void GetPartyBalance();

    void cmdSave_Click();
    void cmdDelete_Click();
    // Print fills Printing from the ticked rows and opens or closes the print panel; Preview fills
    // it again from the rows ticked now and shows the voucher or the cheque template.
    void cmdPrint_Click();
    void cmdPreview_Click();
    // Fills the window with the stored bank entry and puts it in "&Update" mode; false (with a
    // message, the window as it was) when the entry cannot be opened.
    bool loadForUpdate(qint64 voucherId);

    // ---- entry area ----
    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLabel* lblMode = nullptr;
    QComboBox* cboAccountName1 = nullptr;
    QLabel* lblBalance1 = nullptr;
    QComboBox* cboEntryType = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLabel* lblBalance = nullptr;
    std::array<QToolButton*, 4> cmdEdit{};
    QLineEdit* txtAmount = nullptr;
    QFrame* fraExpenses = nullptr;
    QLineEdit* txtDiscountAmount = nullptr;
    QLineEdit* txtPaymentAmount = nullptr;
    QFrame* fraCheque = nullptr;
    QComboBox* txtChequeNo = nullptr;
    QLineEdit* txtChequeDt = nullptr;
    DateBox* dtpChequeDt = nullptr;
    QComboBox* cboShortNarration = nullptr;
    QLabel* lblTabSetting = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the day list, DayColumn order; a tick marks a row to print

    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- print panel ----
    QFrame* fraPrint = nullptr;
    QRadioButton* optVoucher = nullptr;
    QRadioButton* optCheques = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdClose1 = nullptr;
    QComboBox* cboPrint = nullptr;
    QPushButton* cmdPrint1 = nullptr;

    // ---- tab settings ----
    QGroupBox* fraSettings = nullptr;
    std::array<QCheckBox*, 8> chkTab{};
    QPushButton* cmdApply = nullptr;

    QFrame* FraShortcut = nullptr;

    // ---- working boxes, never shown ----
    QFrame* Frame2 = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtTranType = nullptr;
    QLineEdit* txtVchNo = nullptr;

    // Columns of the day list.
    enum DayColumn { ColId = 0, ColParty, ColChqNo, ColChqDt, ColAmount, ColExp, ColTotal, ColRemarks, ColCount };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stored kinds a print of the window is governed by.
    QStringList printedKinds() const;
    EntryMode m_mode = EntryMode::New;  // the Save button's caption shows it
    // The stored name of the kind ("Chq Issd", ...), as the day list, the rights and the save
    // read it; txtTranType only shows it.
    QString m_kind;
    void showKind(const QString& stored);
    // The keys of the accounts in the two boxes (0: none), mirrored in txtAccountID1 and txtAccountID.
    qint64 m_bankId = 0;
    qint64 m_partyId = 0;
    // The bank the party list was last filled without; none before the list is first filled.
    std::optional<qint64> m_partiesWithout;
    BalanceLabel* m_bankBalance = nullptr;   // lblBalance1
    BalanceLabel* m_partyBalance = nullptr;  // lblBalance
    // A name typed into an account box becomes the listed account it names; a name that names
    // none is said and stays as typed. False after the message.
    bool takeTypedAccount(QComboBox* box);
    bool m_takingName = false;  // the message of a refused name is up
    // The banks, the one named `keep` chosen (letter case aside), else the first.
    void fillBanks(const QString& keep);
    void buildUi();
    void wire();
    void onKindChanged();
    void updateTotals();
    void onAmountEnter();
    void stepDate(int days);
    void showDay();
    void escape();
    void openAccountWindow(const QString& tag, bool bankGroup);
    void editAccount(QComboBox* box);
    void openNarrationWindow();
    bool fillPrinting();
    QString entrySnapshot() const;
    void markEntryClean();

    VoucherStamp m_loaded;   // the reopened entry an Update or Delete acts on
    QString m_cleanEntry;
    bool m_saving = false;   // a save under way: a second press does nothing
};

// Shows the one bank entry window, creating it when it is not open, and brings it to the front;
// nullptr when the user may not view bank entries (the refusal has been shown).
frmBankEntry* ShowBankEntry();
// Reopens the bank entry of that key (as a list cell holds it) in the bank entry window.
void LoadBankEntryForUpdate(const QString& key);
void LoadBankEntryForUpdate(qint64 voucherId);
// Registers LoadBankEntryForUpdate with the reopening dispatcher for the seven bank kinds.
void RegisterBankEntryLoaders();

}  // namespace hv
