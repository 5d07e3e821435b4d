#pragma once
// The address book "ADRESS BOOK": every account of the open company with a three-field search,
// ticks for choosing accounts, the details of the selected account, and the way into the account
// master (F3 / "&New" for a new account, Enter or a double-click for the selected one). The list
// is rebuilt when the window opens, on every change of the first search text, by "Sea&rch" and by
// typing in the list; an account saved or removed anywhere reloads it in place (current row, ticks
// and scroll position kept). The details pane follows the current row.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace hv {

class TypedListModel;

class frmAddressBook : public QWidget {
    Q_OBJECT
public:
    explicit frmAddressBook(QWidget* parent = nullptr);

    // Column numbers of the list.
    enum Column { ColName = 0, ColID = 1, ColGroup = 2, ColCity = 3, ColMobile = 4, ColOpBal = 5 };

    // Procedures of the window.
    void LoadAllAccount();
    void showDetails();     // the selected row's account into the pane
    void editSelected();    // Enter / double-click: the account master for the selected account
    void newAccount();      // F3 / "&New"
    void showDateRange();   // F8 in the list
    // "&OK" of the date frame: the log book on the ledger of the frame's account for its dates.
    void showLedger();
    void rebuildMobileNumbers();
    // Reloads the list with the same search, keeping the current row (by account), the ticks of
    // the rows still listed and the scroll position; the pane shows the current row again.
    void reloadKeepingPlace();

    // The export and import frames.
    void GetExportToAllAccount();
    void GetExportToSelectAccount();
    void ImportNewRecord();
    void ImportDataBillByBill();
    void cmdSelectExcelFile_Click();
    void cmdLabel_Click();  // "La&bels": the ticked accounts' labels in the report window
    // Chooses the workbook of the import frame (tests replace the dialog). Returns the path or "".
    using ExcelFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    static void setExcelFileChooser(ExcelFileChooser chooser);
    // The path of the last workbook written by an export ("" before any).
    QString lastExportPath() const { return m_lastExport; }

    // The SMS frame.
    void toggleSms();        // "S&MS": shows the frame with a fresh recipient list, or hides it
    void Lv1Load();          // the 'Account Master' templates into GridSMS
    void cmdSendSMS_Click(); // one gateway request a row of Options
    // Opens the SMS templates window ("Define a New SMS Template"); set by the main window.
    static void setTemplateWindowOpener(std::function<void()> opener);
    // Opens the mobile companion window ("M&obile APP"); set by the main window. The button is
    // enabled only while an opener is set.
    static void setMobileAppOpener(std::function<void()> opener);

    // Header and buttons
    QLabel* lblHeader = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdSMS = nullptr;
    QPushButton* cmdLabel = nullptr;
    QPushButton* cmdAPP = nullptr;

    // The list
    QFrame* Frame1 = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // a tick on the name marks the account for SMS, export and labels

    // Search frame
    QFrame* fraSearch = nullptr;
    QLabel* lblClose4 = nullptr;
    QComboBox* c1 = nullptr;
    QComboBox* c2 = nullptr;
    QComboBox* c3 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QLineEdit* txtSearch3 = nullptr;
    std::array<QRadioButton*, 3> optSort{};  // "Sorty By City", "Sorty By Group", "Sorty By Name"
    QPushButton* cmdOK = nullptr;

    // Details pane
    QFrame* Frame2 = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblAccountName = nullptr;
    QLabel* lblGroupName = nullptr;
    QLabel* lblGSTNo = nullptr;
    QLabel* lblITPan = nullptr;
    QLabel* lblCity = nullptr;
    QLabel* lblPhone = nullptr;
    QLabel* lblMobile = nullptr;
    QLabel* lblContactPerson = nullptr;
    QLabel* lblEmailID = nullptr;
    QLabel* lblTotalDebit = nullptr;
    QLabel* lblTotalCredit = nullptr;
    QLabel* lblBalanceAmt = nullptr;
    QLabel* lblAccountNo = nullptr;
    QLabel* lblBankDetail = nullptr;

    // Key legend
    QFrame* Frame3 = nullptr;
    QLabel* Label15 = nullptr;

    // Date range of "F8 - Show Ledger"
    QFrame* fraDateRange = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QDateEdit* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QPushButton* cmdOK1 = nullptr;
    QPushButton* cmdClose1 = nullptr;

    // Export frame
    QFrame* fraExport = nullptr;
    QLabel* lblClose1 = nullptr;
    QLabel* Label26 = nullptr;
    QFrame* Frame4 = nullptr;
    QRadioButton* optSelected = nullptr;
    QRadioButton* optAll = nullptr;
    QLabel* Label27 = nullptr;
    QFrame* Frame6 = nullptr;
    QRadioButton* optOpening = nullptr;
    QRadioButton* optClosing = nullptr;
    QRadioButton* optNoStock = nullptr;
    QPushButton* cmdExportData = nullptr;

    // Import frame
    QFrame* fraImport = nullptr;
    QLabel* lblClose2 = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdSelectExcelFile = nullptr;
    QLineEdit* txtNoofRecords = nullptr;
    QRadioButton* optNew = nullptr;
    QRadioButton* optOverwrite = nullptr;
    QFrame* Frame7 = nullptr;
    QRadioButton* OptOnlyAccount = nullptr;
    QRadioButton* OptBillByBill = nullptr;
    QPushButton* cmdImportData = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // SMS frame
    QFrame* fraSMS = nullptr;
    QLabel* lblSmsTitle = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QListWidget* GridSMS = nullptr;
    QLabel* lblSelect = nullptr;
    QLabel* lblDefine = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblSMS = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdSendSMS = nullptr;

    // Hand-over boxes, never shown
    QFrame* Frame5 = nullptr;
    QLineEdit* txtMobileNumbers = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QLineEdit* txtAccountGroupName = nullptr;
    QLineEdit* txtMeaserment = nullptr;

    // The id of the account the pane shows (the list's tag); 0 before any.
    qint64 shownAccountId() const { return m_shownId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void buildExchangeFrames();
    void buildSmsFrame();
    void exportAccounts(bool selected);
    void placeFrames();
    void escape();
    void toggleSearch();
    void selectAll(bool ticked);
    bool listKey(QKeyEvent* event);

    bool m_filling = false;  // ticks set by the window itself
    qint64 m_shownId = 0;
    QString m_lastExport;
};

}  // namespace hv
