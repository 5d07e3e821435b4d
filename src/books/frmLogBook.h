#pragma once
// "LOG BOOK": the report of one account. The user picks an account and a period, presses one of
// nine view buttons and OK to load the view, Print to print it. F9 switches between the main
// book, the second book and the full book (lblHeader shows its caption); the ledger and the
// statement load the book chosen. The ledger, the statement and the T ledger are loaded and printed here; the
// other views have their buttons and frames.
//
// The window keeps the years with which its own date boxes complete a date typed without a year
// to itself: the years of its pickers' limits (lowered to the previous year's start while a
// last-year box is ticked). The login state's years are never changed by it.
#include "app/ListFollow.h"
#include "books/BillWiseLog.h"
#include "masters/Balances.h"
#include "platform/Amount.h"

#include <QDate>
#include <QHash>
#include <QVector>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;

namespace hv {
class TypedListModel;
class DateBox;
class InterestListModel;
struct StatementRow;

class frmLogBook : public QWidget {
    Q_OBJECT
public:
    explicit frmLogBook(QWidget* parent = nullptr);

    // ---- window ----
    // Shows the pressed view's frame; loads the views that load when pressed.
    void GetButtonValue();
    // Loads the pressed view, then restripes lv1.
    void cmdOK_Click();
    // Prints the pressed view; views without a print do nothing.
    void cmdPrint_Click();
    // Reads the interest-day switch and shows the last-year boxes when there is a previous year.
    void GetOptions();
    // Looks up the account named in the account box: its key (shown in txtAccountID) and its draw
    // numbers into lblReplacementBalance. A name that matches no account clears both. True when
    // an account was found.
    bool GetAccountID();
    // The key of the account last looked up; 0 when none was found.
    qint64 accountId() const { return m_accountId; }
    // Fills the account box with every account name, the first one selected.
    void LoadAllAccount();
    // F9: the next book (main, second, full), its caption shown; nothing is reloaded.
    void cycleBook();
    // The Click of a last-year box (chkLastYear or chkLastYear2): ticked, the pickers may start at
    // the previous year's start; unticked, they are limited to this year again.
    void lastYearBoxClicked(QCheckBox* box);
    // The years with which the date boxes complete a date typed without a year.
    int completionStartYear() const;
    int completionEndYear() const;

    // ---- views ----
    void GetLedgerLoad();
    void GetStatementLoad();
    void GetLoadTLedger();
    void TotAmt();
    void TotAmt2();
    void PrintLedger();
    void PrintStatement();
    void PrintTLedger();
    // Double-click or Enter on a row of lv1 / lv2: reopens the row's voucher.
    void lv1_DblClick();
    void lv2_DblClick();
    // A click on a row of lv1: its remarks and adjustments into the two labels.
    void lv1_ItemClick();

    // ---- interest, monthly summary, daily balances, draw members (frmLogBookInterest.cpp) ----
    // Builds the lists of these views and connects their own controls; run once by the constructor.
    void setupInterestViews();
    // The interest list of the account and period with every row ticked, then its totals.
    void GetIntersetLoad();
    // The five boxes under the interest list from its ticked rows.
    void TotInterestAmt();
    // Deletes the vouchers of the ticked rows after the question, then loads the list again.
    void cmdDelete_Click();
    // Fills the journal window with the two lines that book the net interest; saves nothing.
    void lblPostInterest_Click();
    void GetPrintSimpleInterest();
    void GetMonthlySummaryLoad();
    void GetPrintMontly();
    void GetDailyBalance();
    void LvLoadDrawList();
    InterestListModel* lvInterestRows = nullptr;
    TypedListModel* lv5Rows = nullptr;
    TypedListModel* lv6Rows = nullptr;
    TypedListModel* LvDrawRows = nullptr;

    // ---- opening from other windows ----
    // Shows the log book (opening it when needed) on the ledger view for an account and a
    // period, and loads the ledger. The period's dates go through the pickers, which refuse a
    // date outside their limits.
    static frmLogBook* ShowLedgerOf(const QString& accountName, const QDate& from, const QDate& to);
    // The account box takes the name, then its ledger loads (the view and the period stay).
    void loadLedgerOf(const QString& accountName);
    // The same on the ledger view (the Ledger button chosen first); with a period, the dates go
    // through the pickers first and the list takes the focus at the end.
    void loadLedgerViewOf(const QString& accountName);
    void loadLedgerViewOf(const QString& accountName, const QDate& from, const QDate& to);
    // Makes the group details window's account drill-down open the log book.
    static void RegisterDrillDowns();

    // ---- controls ----
    QFrame* fraDisplayLedgerInformation = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QLabel* lblReplacementBalance = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdclose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QFrame* Frame3 = nullptr;
    QButtonGroup* views = nullptr;
    QPushButton* cmdLedger = nullptr;
    QPushButton* cmdStatement = nullptr;
    QPushButton* cmdTLedger = nullptr;
    QPushButton* cmdHandyLedger = nullptr;
    QPushButton* cmdBillWiseLog = nullptr;
    QPushButton* cmdDailyBalance = nullptr;
    QPushButton* cmdMonthlySummary = nullptr;
    QPushButton* cmdInterest = nullptr;
    QPushButton* cmdNutshell = nullptr;

    QStackedWidget* viewArea = nullptr;
    // ledger
    QFrame* fraLedger = nullptr;
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;
    QLineEdit* txtOpBal = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    QCheckBox* chkLastYear = nullptr;
    QLabel* lblNarration = nullptr;
    QLabel* lblAdjustments = nullptr;
    QLabel* lblAdjustment1 = nullptr;
    // statement
    QFrame* fraStatement = nullptr;
    QTreeView* lv2 = nullptr;
    TypedListModel* lv2Rows = nullptr;
    QLineEdit* txtTotalDr2 = nullptr;
    QLineEdit* txtTotalCr2 = nullptr;
    QLineEdit* txtBalance2 = nullptr;
    QLineEdit* txtTotalCash = nullptr;
    QCheckBox* chkLastYear2 = nullptr;
    // T ledger
    QFrame* fraTLedger = nullptr;
    QTreeView* lvTLedger = nullptr;
    TypedListModel* lvTLedgerRows = nullptr;
    QLineEdit* txtOpBalTL = nullptr;
    QLineEdit* txtTotalDrTL = nullptr;
    QLineEdit* txtTotalCrTL = nullptr;
    QLineEdit* txtBalanceTL = nullptr;
    QCheckBox* chkLastYear3 = nullptr;
    // the views laid out here and loaded elsewhere
    QFrame* fraHandyLedger = nullptr;
    QTreeView* lv3 = nullptr;
    QLineEdit* txtOpBal3 = nullptr;
    QLineEdit* txtTotalDr3 = nullptr;
    QLineEdit* txtTotalCr3 = nullptr;
    QLineEdit* txtBalance3 = nullptr;
    QFrame* fraBillWiseLog = nullptr;
    QFrame* fraBillWise = nullptr;
    QTreeView* lv15 = nullptr;
    QFrame* fraBillWiseWithInterest = nullptr;
    QTreeView* lv4 = nullptr;
    QFrame* fraDailyBalance = nullptr;
    QTreeView* lv5 = nullptr;
    QFrame* fraMonthlySummary = nullptr;
    QTreeView* lv6 = nullptr;
    QLineEdit* txtOpBal6 = nullptr;
    QLineEdit* txtTotalDr6 = nullptr;
    QLineEdit* txtTotalCr6 = nullptr;
    QLineEdit* txtBalance6 = nullptr;
    QFrame* fraInterest = nullptr;
    QFrame* fraInterestRate = nullptr;
    QTreeView* lvInterest = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtInterestRate1 = nullptr;
    QComboBox* cboYearDays = nullptr;
    QLineEdit* txtGraceDays = nullptr;
    QLineEdit* txtGraceDays1 = nullptr;
    QLineEdit* txtTotalDrInt = nullptr;
    QLineEdit* txtTotalCrInt = nullptr;
    QLineEdit* txtIntDr = nullptr;
    QLineEdit* txtIntCr = nullptr;
    QLineEdit* txtNetInterest = nullptr;
    QPushButton* cmdDelete = nullptr;
    QLabel* lblPostInterest = nullptr;
    QFrame* fraNutshell = nullptr;
    QList<QTreeView*> nutshellLists;  // lv8 .. lv14

    // hidden holder and the draw member pop-up
    QFrame* Frame1 = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QDateEdit* dtpEntryDate = nullptr;
    QFrame* fraDraw = nullptr;
    QLabel* lblClose = nullptr;
    QTreeView* LvDraw = nullptr;

    // window-level values
    Amount RunningBalance;
    QString InclusiveDayFlag = QStringLiteral("0");

    // ---- handy ledger, bill-wise log and party overview (frmLogBookViews.cpp) ----
    // The handy ledger: one row per date, kind and side for the account and the period.
    void GetHandyLedger();
    void TotAmt3();
    // The bill-wise log of the account as on the To date, filtered by the options and boxes.
    void GetLoadBillWise();
    // The bill-wise list as shown into Printing, then "LedgerBillWise.rpt".
    void GetPrintBillWiseLog();
    // The party overview: contact lines, sales, item-wise sales and taxes of the period.
    void GetNutShell();

    TypedListModel* lv3Rows = nullptr;
    TypedListModel* lv15Rows = nullptr;
    QRadioButton* optShowAll = nullptr;
    QRadioButton* optPending = nullptr;
    QRadioButton* optClear = nullptr;
    QCheckBox* chkDueBills = nullptr;
    QCheckBox* chkUndueBills = nullptr;
    QLineEdit* txtTotalDr15 = nullptr;
    QLineEdit* txtTotalCr15 = nullptr;
    QLineEdit* txtBalance15 = nullptr;
    QLabel* lblBalance15 = nullptr;
    QTreeView* lv8 = nullptr;
    QTreeView* lv9 = nullptr;
    QTreeView* lv10 = nullptr;
    QTreeView* lv14 = nullptr;
    TypedListModel* lv8Rows = nullptr;
    TypedListModel* lv9Rows = nullptr;
    TypedListModel* lv10Rows = nullptr;
    TypedListModel* lv14Rows = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Book m_book = Book::Main;  // the book the ledger and the statement load; lblHeader shows it
    // The statement's rows as listed (none before a load).
    QVector<StatementRow> statementRows() const;
    Amount m_statementClosing;  // the closing of the listed statement
    qint64 m_accountId = 0;     // the account looked up by GetAccountID
    void printPressedView();
    // The account of the box for a load: found, or nothing with the message and the list
    // emptied.
    bool accountForLoad(TypedListModel* list);
    // The load of a list view: the account first, then fill() under the progress bar; when
    // either fails the list and its boxes are cleared (a failing fill shows the error box).
    bool loadListView(TypedListModel* list, std::initializer_list<QLineEdit*> boxes, const std::function<void()>& fill);
    void setLastYearLimits(bool lowered);
    void watchKeys(QWidget* w);

    // What a view's load was asked: the account looked up, the book, the period and the view's
    // last-year box as they stood.
    struct Asked {
        qint64 accountId = 0;
        QString accountName;
        Book book = Book::Main;
        QDate from;
        QDate to;
        bool lastYear = false;
    };
    Asked asked(const QCheckBox* lastYear = nullptr) const;
    // The views' loads with the values as asked; each tells its view's follow of itself.
    void fillLedger(const Asked& a);
    void fillStatement(const Asked& a);
    void fillTLedger(const Asked& a);
    void fillHandyLedger(const Asked& a);
    void fillBillWise(const Asked& a, const BillWiseFilter& filter);
    void fillMonthlySummary(const Asked& a);
    void fillDailyBalance(const Asked& a);
    void fillNutShell(const Asked& a);
    // A view's list follows the saves of lines of its account: read again as asked, at once while
    // its frame is shown, else once it is shown (app/ListFollow). A list emptied follows nothing.
    void follow(TypedListModel* list, QFrame* view, const Asked& a, std::function<void()> again,
                QVector<ListFollow::Place> places);
    void stopFollowing(TypedListModel* list);
    QHash<TypedListModel*, ListFollow*> m_follows;
    // Lays out the handy ledger, bill-wise log and party overview frames (frmLogBookViews.cpp).
    void setUpHandyBillWiseNutshell();
};

}  // namespace hv
