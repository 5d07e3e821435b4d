#pragma once
// The account master "CREATE ACCOUNT": one ledger account with its party details, group and
// parent group, opening balance, additional fields, draw memberships and attachments.
// The window holds its mode, shown by the Save button's caption: "&Save" (new account), "&Update"
// (a stored account, see LoadAccountForUpdate), "&New" (just saved). A caller that opens the window for pick-or-create hands it its context tag
// (ShowAccountForCaller in AccountLoader.h), kept in the hidden txtEntryFocus; closing the window
// hands the saved name back (HandBack.h).
#include "masters/HandBack.h"
#include "platform/Amount.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeView;

namespace hv {

class TypedListModel;

struct StoredAccount;

class frmAccounts : public QWidget {
    Q_OBJECT
public:
    explicit frmAccounts(QWidget* parent = nullptr);

    // The caller's context tag (pick-or-create).
    void setEntryFocus(const QString& tag);
    // Presets the new account's group for a caller: chosen in the group list (no group chosen when
    // the list has no such name), or only typed into the group box, the list's choice unchanged.
    void chooseGroup(const QString& name);
    void typeGroup(const QString& name);
    // How the saved name goes back for a tag; nullopt for a tag without a hand-back.
    static std::optional<HandBackWrite> handBackWriteOf(const QString& tag);

    // Procedures of the window.
    void LoadAccountsGroup();
    void LoadAllBroker();
    void GetFeatureOptions();
    void LoadNoOfAdditionalField();
    void LblColour();
    void Grid2Load();
    void GetGroupSection();
    void GETGroupID();
    void GETGroupTag();
    bool already();
    void Clean();
    bool AlreadyDrawNo(double drawNo);
    void GetAddItems();
    void TotAmt();
    // Fills the window with a stored account (the reopen loader); `byNameTag` is the tag box's
    // default when the stored Tag is empty.
    void fillStored(const StoredAccount& account, const QString& tagDefault);

    // Buttons and panels.
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdAttach_Click();
    void cmdRef_Click();
    void cmdContinue_Click();
    void cmdEdit_Click(int index);
    void Grid2CellButtonClick(int row, int column);
    void lv1DoubleClick(int row);
    void imgPhoto_Click();
    void imgRemovePicture_Click();

    // The file dialog and the desktop opener; tests replace them.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    static void setFileChooser(FileChooser chooser);
    using FileOpener = std::function<bool(const QString& path)>;
    static void setFileOpener(FileOpener opener);

    // Header strip and buttons
    QLabel* lblHeader = nullptr;
    QPushButton* cmdAttach = nullptr;
    QPushButton* cmdlist = nullptr;
    QPushButton* cmdclose = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    std::array<QPushButton*, 7> cmdEdit{};  // 0 group master, 1 (no action), 5 add a line, 6 close attachments

    // Main section
    QFrame* fraCreateAccount = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLabel* lblPrintName = nullptr;
    QLineEdit* txtPrintName = nullptr;
    QLabel* lblDawNo = nullptr;
    QLineEdit* txtDrawNo = nullptr;
    QPushButton* cmdRef = nullptr;
    QLabel* lblInstallAmt = nullptr;
    QLineEdit* txtInstallmentAmt = nullptr;
    QComboBox* cboAccountsGroupName = nullptr;
    QLineEdit* txtOPBal = nullptr;
    QComboBox* cboDC = nullptr;
    QLabel* lblBroker = nullptr;
    QLabel* imgPhoto = nullptr;
    QLabel* imgRemovePicture = nullptr;
    QLabel* ImgSample = nullptr;

    // GST section
    QLineEdit* txtGSTNo = nullptr;
    QLineEdit* txtAdharCardNo = nullptr;
    QFrame* Frame4 = nullptr;
    QLabel* labgstno = nullptr;
    QFrame* frmadhar = nullptr;
    QLabel* labadharcount = nullptr;

    // Other information
    QFrame* fraOtherInformation = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QComboBox* txtcity = nullptr;
    QComboBox* cboArea = nullptr;
    QLineEdit* txtPincode = nullptr;
    QComboBox* cboState = nullptr;
    QLineEdit* txtStateCode = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtMobile = nullptr;
    QFrame* frmmobile = nullptr;
    QLabel* labmobcount = nullptr;
    QLineEdit* txtContactPerson = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtBirthday = nullptr;
    QLineEdit* txtAnniversary = nullptr;
    QLineEdit* txtBankAccountNo = nullptr;
    QComboBox* cboBankName = nullptr;
    QLineEdit* txtIFSCCode = nullptr;
    QLineEdit* txtBranch = nullptr;
    QLineEdit* txtChequePrintingName = nullptr;
    QLineEdit* txtITPAN = nullptr;
    QLineEdit* txtUCardNo = nullptr;
    QCheckBox* chkBillByBill = nullptr;
    QLineEdit* txtCreditLimit = nullptr;
    QLineEdit* txtAuditDt = nullptr;
    QLabel* lblTotalDrawNo = nullptr;
    QPushButton* cmdBill = nullptr;

    // Sections shown when needed
    QFrame* fraDepriciation = nullptr;
    QLineEdit* txtAnnualDR = nullptr;
    QFrame* fraCapital = nullptr;
    QLineEdit* txtHalfYearlyDR = nullptr;
    QFrame* fraBroker = nullptr;
    QComboBox* cboBrokerName = nullptr;
    QFrame* fraVoucherAdditional = nullptr;
    std::array<QLabel*, 10> lblVA{};
    std::array<QComboBox*, 10> cboVA{};

    // Draw-number panel
    QFrame* fraRef = nullptr;
    QLabel* lblClose = nullptr;
    QLineEdit* txtDrawNo1 = nullptr;
    QLineEdit* txtDrawName1 = nullptr;
    QLineEdit* txtDrawAmt1 = nullptr;
    QComboBox* cboStatus1 = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    std::array<QLabel*, 2> lblRefTotal{};
    QPushButton* cmdContinue = nullptr;

    // Attachment panel
    QFrame* fraAttachements = nullptr;
    QTableWidget* Grid2 = nullptr;

    // Hidden work boxes
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountsGroupID = nullptr;
    QLineEdit* txtUnderGroupID = nullptr;
    QLineEdit* txtUnderGroupName = nullptr;
    QLineEdit* txtAmount1 = nullptr;
    QLineEdit* txtTag = nullptr;
    QLineEdit* txtPhoto = nullptr;
    QLineEdit* txtRefID = nullptr;
    QLineEdit* txtAddItem = nullptr;
    QLineEdit* txtEntryFocus = nullptr;

    // The name of the account saved most recently in this window.
    QString SavedAccountName;

    // Read when the window loads.
    QString agentSwitch() const { return m_agentSwitch; }
    double additionalFields() const { return m_additionalFields; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void escape();
    // The entry as typed, to tell an unsaved entry from the account last saved, loaded or cleared.
    QString entrySnapshot() const;
    void markEntryClean();
    QString m_cleanEntry;
    void buildUi();
    void wireKeys();
    void onEnter(QObject* watched);
    void enterName();
    void enterGroup();
    void enterBroker();
    void enterChequePrintingName();
    void enterAdditional(int index);
    void groupFocusOut();
    // The opening balance as typed, an amount of 0 or more (the side box gives its side); otherwise
    // its refusal is shown, the text kept and selected, and nullopt comes back. Enter and the save read it.
    std::optional<Amount> readOpeningBalance();
    // The U.Card No. as typed: empty reads 0, otherwise the whole text must be a number (it is kept
    // as one, and a text it cannot hold would be lost); anything else is refused at its box.
    std::optional<double> readUCardNo();
    void focusBox(QWidget* w);
    bool shown(const QWidget* w) const;
    // What cmdAdd does next; its caption shows it: Idle "&New" (starts a new account), New "&Save",
    // Update "&Update" (the account loaded).
    enum class AccountMode { Idle, New, Update };
    // Sets the mode together with cmdAdd's caption.
    void setMode(AccountMode mode);
    AccountMode m_mode = AccountMode::New;
    qint64 editedId() const;
    // Holds the key of the account loaded or last saved and mirrors it in txtAccountID.
    void setAccountId(qint64 id);
    void openGroupMaster();
    void showPlaceholder();
    void clearPendingChange();
    void addDrawRow(qint64 refId, double drawNo, const QString& name, Amount amount, const QString& status);
    // The draw list's amounts added up.
    Amount drawTotal() const;

    QString m_agentSwitch;
    double m_additionalFields = 0;  // Additional.NoOfFields of the accounts' extra fields
    QString m_groupAtFocusIn;
    QString m_loadedGroup;
    bool m_loadedHasOpening = false;  // the account loaded has an opening balance other than 0
    bool m_sidePicked = false;        // the user chose the opening's side in cboDC since the load or clean
    bool m_loadedSidePicked = false;  // the account loaded holds a side other than its group's nature
    QString m_loadedName;  // the account loaded for update or delete
    qint64 m_accountId = 0;  // the account loaded or last saved, 0 for none
    // The account's group and that group's parent (txtAccountsGroupID and txtUnderGroupID show
    // them); 0 for none.
    qint64 m_groupId = 0;
    qint64 m_underGroupId = 0;
    // True when the group or its parent is Sundry Debtors or Sundry Creditors.
    bool debtorsOrCreditorsGroup() const;
    int m_changingRow = -1;  // the draw row the boxes change, -1 for none
    QPixmap m_placeholder;
};

}  // namespace hv
