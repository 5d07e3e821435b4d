#pragma once
// What the new case window and the old case window share: the controls both carry under the same
// names, the customer pop-up (its list, the pick from it, where it opens), the attachments panel,
// the pop-up placement, the tabs, Esc, the loan-type and agent lists and their hand-backs, the
// opening of the window, and the core of showing a stored case in the boxes.
//
// Each window builds its own frames; it calls the shared builders for the parts that are the same
// and keeps its own captions, keys and messages.
#include "app/WindowHost.h"
#include "entries/VoucherRecords.h"
#include "cases/CaseLists.h"
#include "cases/CaseReopen.h"
#include "cases/CaseSave.h"

#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace hv {

class TypedListModel;

class DateBox;

class CaseWindowBase : public QWidget {
    Q_OBJECT
public:
    explicit CaseWindowBase(QWidget* parent = nullptr);
    ~CaseWindowBase() override;

    // Column positions of the attachments grid Grid2 (the new case window's; the old case window
    // gives its grid no columns).
    enum Grid2Column { AttId = 0, AttTitle = 1, AttAdd = 2, AttPath = 3, AttSee = 4, AttGo = 5, AttDel = 6 };

    // The file-open dialog and the desktop's opener of the attachments and photos (tests replace
    // them; an empty function puts the standard one back).
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    using FileOpener = std::function<bool(const QString& path)>;
    static void setFileChooser(FileChooser chooser);
    static void setFileOpener(FileOpener opener);

    // ---- the window ----
    // Resets the window to "&New" (each window clears its own boxes).
    virtual void CleanBox() = 0;
    // Starts the entry of a new case as the book's New does (each window its own way).
    virtual void startNewEntry() = 0;
    // The Click of cmdNew: "&New" starts an entry; "&Save"/"&Update" run the window's save.
    void cmdNew_Click();
    // Esc and Close: close in "&New"; else hide the first shown of the window's pop-ups; else ask
    // "Do You Want to Cancel Entry?" and on Yes reset the window.
    void GetCloseForm();
    // Brings a page to the front as a click on its tab label does (1 is the first page).
    void showPage(int page);
    // The Click of cmdAttach: shows fraAttachements.
    void cmdAttach_Click();

    // ---- customer, agent and loan type ----
    // Refills the customer list from the text of txtAccount.
    void LvLoadAccount();
    // Takes the account whose whole name is in txtAccount into txtAccountID, closes the list and
    // goes on to the loan type. A name that is not one account keeps the focus in the box, after
    // the refusal message (the old case window says nothing for a name of no account). True
    // when picked.
    bool GetPickAccName();
    void LoadAllBroker();
    void LoadLoanMaster();
    // LoadLoanMaster for a loan type saved elsewhere while the window is open: the list is read
    // again and keeps the type shown (a stored case keeps its own even when it left the list).
    void reloadLoanTypes();
    // Proposes the next VchNo of the window's kind (caseKind) into txtvchno.
    void GetVchNo();

    // ---- attachments (the new case window; the old case window's panel has no rows) ----
    // Eleven empty rows in Grid2.
    void Grid2Load();
    // A click on a button cell of Grid2 (columns 2 "Add", 4 "See", 5 "Go", 6 "Del").
    void Grid2_ButtonClick(int row, int column);

    // True while the terms, the schedule and the customer of a case with receipts are locked.
    bool termsLocked() const { return m_termsLocked; }

    // The customer's key (0: none); txtAccountID mirrors it. The setter also writes the mirror.
    qint64 customerKey() const { return m_customerId; }
    void setCustomerKey(qint64 id);

    // ---- the schedule grid Grid: both windows' grids begin with the columns RefID, No, Amount,
    // Due date and Cheque no. ----
    enum StoredColumn { StoredRefID = 0, StoredNo = 1, StoredAmount = 2, StoredDueDate = 3, StoredChqNo = 4 };
    // Adds an empty row (its "Del" button cell included) at the end and returns its index.
    virtual int GridAddItem() = 0;
    // The text of a cell; empty for a cell without an item.
    QString GridCellText(int row, int column) const;
    // Sets a cell's text (an item made when there is none: centred, the RefID left-aligned).
    void setGridCellText(int row, int column, const QString& text);
    // The stored instalment's key in the row's hidden RefID cell; 0 for a row not yet saved.
    qint64 gridRefId(int row) const;
    // The keys of every row (gridRefId), in grid order.
    QVector<qint64> gridRefIds() const;
    // The key a hidden key box or cell holds: the whole number it shows; 0 when it holds none
    // above 0 (an empty box: no stored case or instalment).
    static qint64 keyIn(const QString& text);
    // The key of the case the window shows (0: none); txtVoucherID mirrors it. The setter also
    // writes the mirror.
    qint64 shownCaseKey() const { return m_caseKey; }
    // What the window is doing; cmdNew's caption shows it: Idle "&New" (nothing being keyed),
    // NewCase "&Save" (a new case being keyed), Update "&Update" (a stored case being edited).
    enum class CaseMode { Idle, NewCase, Update };
    CaseMode caseMode() const { return m_mode; }
    // Sets the state together with cmdNew's caption.
    void setCaseMode(CaseMode mode);
    // True while the window is in "&Update" (a stored case being edited).
    bool inUpdateMode() const;
    void setShownCaseKey(qint64 id);
    // The kind of case the window holds: its own ("New Case", "Old Case") until a stored case is
    // shown, then the kind as that case stores it; txtTranType shows it. The setter also writes
    // the box.
    const QString& caseKind() const { return m_kind; }
    void setCaseKind(const QString& kind);
    // The loaded case's values as its delete hands them on (the audit row takes them): the key,
    // number, date, customer, the amounts of the terms and the schedule's RefIDs.
    CaseDeleteValues GetDeleteValues() const;
    // False, after the "in use" message, when a receipt is set off against an instalment of the
    // shown case (its stored ones or the grid's).
    bool caseFreeOfReceipts();

    // ---- top buttons ----
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdAttach = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- header fraParty ----
    QFrame* fraParty = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* txtPurchaseBillNo = nullptr;
    QLineEdit* txtAccount = nullptr;
    QComboBox* cboLoanMaster = nullptr;
    QComboBox* cboBrokerName = nullptr;
    QPushButton* lblCaseDetail = nullptr;  // "&1. Case Details"
    QPushButton* lblBasicInfo = nullptr;   // "&2 Basic Info"
    // The small buttons; each window creates the ones it has.
    std::array<QToolButton*, 32> cmdEdit{};

    // ---- fraEMI: terms and schedule ----
    QFrame* fraEMI = nullptr;
    QLineEdit* txtFinanceAmt = nullptr;
    QLineEdit* txtInterestAmt = nullptr;
    QLineEdit* txtNoOfInstallment = nullptr;
    QLineEdit* txtFileCharge = nullptr;
    QComboBox* cboChargesType = nullptr;
    QLineEdit* txtFirstEMI = nullptr;
    QLineEdit* txtRestEMI = nullptr;
    QLineEdit* txtStartOnDate = nullptr;
    DateBox* dtpStartOn = nullptr;
    QLineEdit* txtDays = nullptr;
    QComboBox* cboFrequency = nullptr;
    QLineEdit* txtGName = nullptr;
    QLineEdit* txtGAddress = nullptr;
    QLineEdit* txtGPhone = nullptr;
    QPushButton* cmdCalculate = nullptr;  // "Ca&lculate" ("C" is the close button's)
    QPushButton* cmdReset = nullptr;      // the clickable "Reset"
    QTableWidget* Grid = nullptr;

    // ---- fraBasic: the loan type's fields (index 1..30) ----
    QFrame* fraBasic = nullptr;
    std::array<QLabel*, 31> lblField{};
    std::array<QLineEdit*, 31> txtOT{};

    // ---- pop-up fraAccount: the customer list ----
    QFrame* fraAccount = nullptr;
    QTreeView* LvAccount = nullptr;
    TypedListModel* LvAccountRows = nullptr;

    // ---- pop-up fraAttachements ----
    QFrame* fraAttachements = nullptr;
    QTableWidget* Grid2 = nullptr;

    // ---- the interest calculator (a pop-up of the new case window; hidden in the old one) ----
    QFrame* fraInterest = nullptr;
    QToolButton* cmdInterest = nullptr;
    QLineEdit* txtTempAmt = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtPeriod = nullptr;
    QComboBox* cboYears = nullptr;
    QLineEdit* txtTempIntAmt = nullptr;
    QPushButton* cmdOK = nullptr;

    // ---- hidden working fields Frame3(2) ----
    QFrame* Frame3_2 = nullptr;
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtvchno = nullptr;
    QLineEdit* txtTranType = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountID1 = nullptr;
    QLineEdit* txtLoanMasterID = nullptr;
    QLineEdit* txtRefID = nullptr;
    DateBox* dtpEMIDueDate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Delete, as both windows run it: the right, a case without receipts set off against it, the
    // question; then remove takes the case with its audit row, "Entry Delete" is shown and the
    // window is blank again. A refusal of the remove is shown and keeps the case; a failure is
    // shown as an error.
    void deleteShownCase(void (*remove)(const CaseDeleteValues&));

    // The window's save ("&Save"/"&Update" of cmdNew).
    virtual void saveEntry() = 0;
    // The row of the customer list just picked, before the pick is taken (a window that shows
    // the row's details in labels of its own does so here).
    virtual void showListedCustomer(int row);

    // ---- shared builders ----
    // The window's layout: the top buttons and the head (the window's own builders), then the
    // pages one above the other: the terms page fraEMI and the fields page fraBasic under it
    // (hidden). Returns the pages' grid, for a further page.
    QGridLayout* buildFrame(bool hideFieldBoxes);
    virtual void buildTopButtons(QVBoxLayout* root) = 0;
    virtual void buildHeader(QVBoxLayout* root) = 0;
    virtual void buildTermsPage(QWidget* pages) = 0;
    // The look of the schedule grid: its lines in the colour given (OLE), no row headers, one
    // row selected at a time.
    void styleScheduleGrid(quint32 lineColor);
    // The tab labels: flat, painted, never taking the focus.
    static void styleTabLabels(std::initializer_list<QPushButton*> tabs);
    // A field stretched with its small buttons after it.
    static QHBoxLayout* fieldRow(QWidget* field, std::initializer_list<QWidget*> buttons);
    // Widgets side by side, the rest of the line empty.
    static QHBoxLayout* lineOf(std::initializer_list<QWidget*> widgets);
    // txtDays and cboFrequency side by side in one cell of the terms.
    QWidget* frequencyBox();
    // The tab order along the Enter path.
    void chainTabOrder(const QList<QWidget*>& order);
    // The window's filter on these controls and the 30 field boxes.
    void watchKeys(const QList<QWidget*>& controls);
    // How the customer list looks in the window.
    struct CustomerListLook {
        bool hideUnusedColumns;  // the columns of width 0 hidden rather than squeezed
        int minWidthTwips;
        int minHeightTwips;
    };
    // Creates fraAccount with LvAccount (the 13 columns of the customer search) and returns the
    // frame's layout, for the window to add what it shows under the list.
    QVBoxLayout* buildCustomerPopup(const CustomerListLook& look);
    // Creates fraAttachements: its caption, cmdEdit(5) and cmdEdit(6) (created before) and Grid2.
    // withRows: Grid2 gets the columns of the attachments kept with the case; otherwise the grid
    // stays empty and the panel only shows and hides.
    void buildAttachmentsPanel(bool withRows);
    // Creates fraBasic with the 30 field captions and boxes (hidden; hideBoxes hides the boxes too).
    void buildFieldsPage(QWidget* pages, bool hideBoxes);
    // The interest calculator's boxes (the frame fraInterest and cmdInterest created before).
    void buildInterestBoxes();
    // The tabs and their pages, for showPage.
    void setPages(const QVector<QPair<QPushButton*, QFrame*>>& pages);
    // The tab labels' colours with page shown (the pages stay as they are).
    void paintTabs(int page);
    // The pop-ups Esc hides, in order.
    void setEscPopups(const QVector<QFrame*>& frames);
    // A pop-up that opens above everything, whole: under anchor, or centred when anchor is null.
    void addPopup(QFrame* frame, QWidget* anchor);

    // ---- shared steps ----
    // Back to "&New": Print and Delete off, both frames disabled, focus on cmdNew.
    void enterIdleMode();
    // A new entry: the keys of a stored case left in the window (its VoucherID and the RefIDs of
    // the schedule) cleared, both frames enabled, "&Save", focus in txtDate.
    void enterEntryMode();
    // The next case number into the case number box (on entering it in "&Save").
    void proposeCaseNumber();
    // Before a save, so that no case is stored without a number: with proposes (a new case the box
    // proposes numbers for), an empty case number box takes the proposal of proposeCaseNumber, as
    // entering the box would have given it, and an empty voucher number the next one (GetVchNo).
    // Otherwise (an update, a re-loan) an empty case number is refused, naming the box, and false
    // comes back with the focus in it.
    bool caseNumberForSave(bool proposes);
    // The small buttons both windows have: 0 new customer (not while locked; handed back by
    // customerTag), 1 edit customer, 4 new loan type, 31 edit loan type. False for another index.
    bool sharedEditButton(int index, const QString& customerTag);
    // The loan type chosen in cboLoanMaster with its field captions shown; nullopt when the name
    // is no loan type.
    std::optional<CaseLoanType> showLoanTypeCaptions();
    // Locks (or frees) the terms, the schedule and the customer of a case with receipts.
    void lockTerms(bool locked);
    // Shows the first count of the 30 fields (count a whole number 0..30; otherwise nothing).
    void showLoanTypeFields(double count);
    // The weekday of the case date into lblDay.
    void showWeekday();
    // Leaving the case date of a new entry: the first due date takes it.
    void caseDateLeft();
    // The customer box took the focus: the list opens unless the customer is locked.
    void customerBoxFocused();
    // Picks the current row of LvAccount into txtAccount and txtAccountID, then GetPickAccName.
    void pickListedCustomer();
    // Down in the customer box: the focus goes into LvAccount and its highlight moves one row on
    // from the highlighted one (to the first row when none is), as each Down in the list does.
    void stepIntoCustomerList();
    // Adds an empty row to Grid2 (cmdEdit(5)).
    void addAttachmentRow();
    // Hides the attachments panel; cmdAttach counts the files chosen (cmdEdit(6)).
    void closeAttachments();
    // Enter in Grid2 on a button cell. True when handled.
    bool attachmentKey(QObject* watched, bool enter);
    // The file chosen with the dialog (empty when none).
    QString chooseFile(const QString& title, const QString& filter);
    // Opens the account window for a new account of group (none when empty), handing back by tag.
    void showAccountWindow(const QString& group, const QString& tag);
    // Opens the account of that name in the account window.
    void editAccount(const QString& name);
    // The loan-type window for a new type, and for the type chosen in cboLoanMaster.
    void newLoanType();
    void editLoanType();
    // The account window's hand-backs: a new customer refills the list and takes the box (not
    // while locked); a new agent refills the agent list and is chosen.
    void routeCustomerHandBack(const QString& tag);
    void routeAgentHandBack(const QString& tag);
    // Accounts saved elsewhere: the customer box and the agents, and the window's own account
    // lists (lists, read again by reloadLists), keep what they show, a renamed account under its
    // new name; the customer stays picked by its key and an open customer search reads again.
    void followAccounts(const QList<QComboBox*>& lists, std::function<void()> reloadLists);

    // ---- reopening a stored case ----
    // The case under the key, read and checked before the window is touched; nullopt
    // after the message. Both the window's door and its loader read through here.
    static std::optional<StoredCase> readCaseToOpen(const QString& key, const QString& kind,
                                                    const QStringList& required);
    // Shows in the shared boxes what both windows show of a stored case (and keeps its stamp for
    // the Update and Delete): the head, the customer,
    // the loan type, the terms, the guarantor, the interest calculator, the charges, the agent and
    // the fields. The caller first brings the window to its blank state and afterwards shows its
    // own boxes, the schedule and the start date.
    void showStoredCase(const StoredCase& stored);
    // The stored schedule into Grid, each instalment keeping its RefID in the hidden column; the
    // amount is read from amountColumn; more fills the window's further cells of the row.
    void showStoredSchedule(const StoredCase& stored, const QString& amountColumn,
                            const std::function<void(int row, const QVariantMap& ref)>& more = {});
    // The window into "&Update" with both frames enabled and Delete on.
    void enterUpdateMode();
    // The door of the book and the dispatcher: the window opens (or comes forward) only for a case
    // it can show, then loads it. nullptr when nothing was loaded.
    template <class W>
    static W* openStoredCase(const QString& name, const QString& key, const QString& kind, const QStringList& required,
                             bool (W::*load)(const QString&));
    QString m_pickedAccount;  // the stored name the customer key belongs to
    bool m_silentUnknownCustomer = false;  // GetPickAccName refuses a name of no account silently
    VoucherStamp m_loaded;    // the reopened case an Update or Delete acts on

private:
    void placePopup(QFrame* frame);
    CaseMode m_mode = CaseMode::Idle;  // cmdNew's caption shows it
    bool m_termsLocked = false;
    qint64 m_customerId = 0;
    qint64 m_caseKey = 0;
    QString m_kind;
    bool m_attachmentRows = false;
    QVector<QPair<QPushButton*, QFrame*>> m_pages;
    QVector<QFrame*> m_escPopups;
    QVector<QPair<QFrame*, QWidget*>> m_popups;
    // Closes the customer list when the focus moves on to another box; let go before the window's
    // parts are.
    QMetaObject::Connection m_customerListCloser;
};

template <class W>
W* CaseWindowBase::openStoredCase(const QString& name, const QString& key, const QString& kind,
                                  const QStringList& required, bool (W::*load)(const QString&)) {
    // Without the right to view cases nothing is read, and the refusal is the one message.
    if (!requireWindowView(name) || !readCaseToOpen(key, kind, required))
        return nullptr;
    auto* w = showFittedWindow<W>(name);
    return w && (w->*load)(key) ? w : nullptr;
}

}  // namespace hv
