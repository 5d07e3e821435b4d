#pragma once
// The main window: host of every child window, the six menus, the side bar of shortcut labels
// with the clock, the tab strip of open windows, the no-company state (Disale), the login
// handling (caption, menu rights) and Close Company.
//
// Names: the menus and the items the system names keep those names as their objectName
// (File, mnuAdministration, mnuTrail ...). Items the system leaves unnamed get a name of the same
// kind here (mnuAccount, mnuPayment, mnuDayBook ...; see the table in MDIForm1.cpp). Indexed
// controls are one member list each with objectNames "<name>_<index>": mnuFinal_0 .. mnuFinal_2,
// lblShortcut_0 .. lblShortcut_23.
//
// Wiring: an item works once an opener is registered under its objectName with wire() (all
// registrations live in MenuWiring.cpp). Until then the item is present and disabled.
// A side-bar label runs the opener registered under its own name (lblShortcut_<n>) or, when there
// is none, the one of the menu item it stands for; a label that stands for an item works only
// while the user's rights show that item.
#include "app/WindowHost.h"
#include "shell/TabStrip.h"
#include "shell/clsMyMenu.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QTimer;

namespace hv {

class MDIForm1 : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    using Opener = std::function<void()>;

    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The main window while one exists.
    static MDIForm1* instance();

    // Registers the opener of a menu item, side-bar label or hook (by name); replaces an earlier
    // one. An empty function removes it. Updates the open main window at once.
    static void wire(const QString& name, Opener opener);
    static bool isWired(const QString& name);
    // The opener registered under name (empty when none).
    static Opener opener(const QString& name);
    // Runs the opener registered under name; false when there is none.
    static bool runOpener(const QString& name);

    // ---- WindowHost ----
    void showChild(QWidget* w) override;
    QWidget* findChildWindow(const QString& name) const override;
    void activate(QWidget* w) override;
    QSize clientSize() const override;
    void fitToWorkArea(QWidget* w) override;
    bool closeSessionWindows(const QStringList& except) override;

    // ---- procedures ----
    // No-company state: Masters, Entries, Display, Utilities and Help disabled, the Company menu
    // visible and enabled, the side bar hidden.
    void Disale();
    // After a login: the menus enabled, "User" only for "SUPER USER", the caption, the menu rights.
    void LoggedIn();
    // Resets menus, side bar and draw items to the login defaults, then applies the Options
    // switches and the position's menu rights.
    void ApplyUserMenuRights();
    // Colours of the side bar from the company list's Path row.
    void ApplySideBarTheme();
    // Shows the users window.
    void ShowUsersWindow();
    // Close Company (in the Masters and in the Company menu): the log-out time, the session's
    // child windows closed, the no-company state and the program's own caption.
    void CloseCompany();
    // The caption: program name, version, company, city, financial year, user and position while
    // a user is logged in; the program's name alone otherwise.
    void updateCaption();
    // Closes every child window (newest first) but the one named except.
    void closeChildWindows(const QString& except = QString());
    // True while a close request would be accepted: company selection is the most recently
    // opened child window.
    bool canClose() const;
    // Ends the program from company selection (its Close button and Esc).
    void closeProgram();

    // The item with that objectName (a top-level menu's own action, items, sub-menus), or nullptr.
    QAction* item(const QString& name) const;
    // The record of the menu items: item k of a popup is filed under (k, the popup).
    clsMyMenu& menuRecord() { return m_menuRecord; }
    // The open child windows, oldest first.
    QList<QWidget*> childWindows() const;

    // ---- controls ----
    QMdiArea* mdiArea = nullptr;
    TabStrip* WindowBar = nullptr;  // tabs of the open child windows

    QMenu* File = nullptr;               // "&Company"
    QMenu* mnuAdministration = nullptr;  // "M&asters"
    QMenu* mnuTransaction = nullptr;     // "En&tries"
    QMenu* mnuDisplay = nullptr;         // "&Display"
    QMenu* mnuUtilities = nullptr;       // "&Utilities"
    QMenu* mnuHelp = nullptr;            // "&Help"

    QAction* backup = nullptr;
    QAction* mnuAccountGroup = nullptr;
    QAction* mnuOpeningBalances = nullptr;
    QAction* mnuLoanMaster = nullptr;
    QAction* mnuNarration = nullptr;
    QAction* mnuDrawList = nullptr;
    QAction* mnuUserProfile = nullptr;
    QAction* mnuCloseCompany = nullptr;
    QAction* mnuBankEntry = nullptr;
    QAction* mnuDrawReceipt = nullptr;
    QAction* mnuTrail = nullptr;
    QVector<QAction*> mnuFinal;  // 0 "&Balance Sheet", 1 "&Profit && Loss", 2 "&Trading Account"
    QAction* mnuCollectionRegister = nullptr;
    QAction* mnuEMICustomerWise = nullptr;
    QAction* mnuAutoCollectionReport = nullptr;
    QAction* mnuEMIReceiptRegister = nullptr;
    QAction* mnuDuesList = nullptr;
    QAction* mnuCaseReport = nullptr;
    QAction* mnuCaseWiseEMISummary = nullptr;
    QAction* mnuCaseLedger = nullptr;
    QAction* mnuQuickPaymentRegister = nullptr;
    QAction* mnuQuickReciptRegsiter = nullptr;
    QAction* mnuDrawReceiptRegister = nullptr;
    QAction* mnuBankEntryRegsiter = nullptr;
    QAction* mnuSubLedger = nullptr;
    QAction* mnuCalculator = nullptr;
    QAction* mnuReportBuilderTool = nullptr;
    QAction* mnuOptions = nullptr;
    QAction* mnuAdditionalFields = nullptr;
    QAction* mnuVoucherNumbering = nullptr;
    QAction* mnuPostMonthlyDraw = nullptr;
    QAction* mnuWinnerEntry = nullptr;
    QAction* mnuBlankDrawNo = nullptr;
    QAction* mnuReminders = nullptr;
    QAction* mnuSchedular = nullptr;
    QAction* mnuResetFinancialYear = nullptr;
    QAction* mnusmstemplate = nullptr;
    QAction* mnuTimeLine = nullptr;
    QAction* mnuremive = nullptr;

    QFrame* PicSideBar = nullptr;
    QLabel* lbl1 = nullptr;     // heading "Shortcut Keys"
    QLabel* lblTime = nullptr;  // clock
    QVector<QLabel*> lblShortcut;  // 24 shortcut labels

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildSideBar();
    QMenu* addMenu(const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QString& key = {});
    void refreshItems();
    void updateClock();
    void shortcutClicked(int index);
    // True while the user may use the item: its menu is on and both are shown.
    bool permitted(QAction* a) const;
    // True while a click on side-bar label index does something.
    bool shortcutWorks(int index) const;
    void companyClosed();
    void subWindowAdded(QMdiSubWindow* sw);
    void subWindowGone(QObject* sw);
    void styleWindowBar();
    void windowTabClicked(const QString& key, const QString& previousKey, int button);
    QMdiSubWindow* subWindowOf(QWidget* w) const;
    QMenu* topMenuOf(QAction* a) const;

    QHash<QString, QAction*> m_items;          // every item and sub-menu by objectName
    QHash<QAction*, QMenu*> m_topMenu;         // item -> its top-level menu
    clsMyMenu m_menuRecord;                    // caption, picture and shortcut text of every item
    QList<QMenu*> m_menus;                     // the six top-level menus
    QList<QPointer<QWidget>> m_openOrder;      // child windows in the order they were opened
    QHash<QObject*, QString> m_barKeys;  // sub-window -> the key of its tab
    QTimer* m_clock = nullptr;
    bool m_forceClose = false;
    bool m_companyOpen = false;  // from a login to the no-company state (Disale)
};

// Registers the openers of the windows that exist (MenuWiring.cpp). Runs once, when the first
// main window is made.
void WireMenus();

// Connects the program's main window to the notifications it answers for the whole run: company
// selection asked for shows the main window (maximised) and the company list; company
// selection's request to end the program closes the main window, and with it the program.
void connectProgramEvents(MDIForm1& main);

}  // namespace hv
