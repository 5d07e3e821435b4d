#pragma once
// The rights of the logged-in user over the windows named by the nine rows of the rights editor.
//
// Each row is a UserProfile row (Entry below) of the user's position with the columns Add1,
// Modify1, Delete1, View1 and Print1. They are read once at login into LoginState::Rights. A
// window asks requireRight() before it saves a new entry (Add), saves a reopened one (Modify),
// deletes (Delete) or prints (Print); a refused right shows one message and the window does
// nothing. The position "SUPER USER" has every right (isSuperUserPosition judges it, for every road).
//
// Rows (RightsArea) and the windows they govern:
//   LoanMaster "Loan Master"      the loan type master frmLoanMaster
//   CaseEntry  "Case Entry"       the case window frmCase and the old case window frmOldCase
//                                 (the case books reopen cases into them)
//   User       "User"             the users window frmUsers (the window reads the row itself)
//   Receipt    "Receipts"         frmPayment as "Receipt"; frmQuickPayment as "Quick Receipt"
//                                 and "Simple Receipt"
//   Payment    "Payments"         frmPayment as "Payment"; frmQuickPayment as "Quick Payment"
//                                 and "Simple Payment"
//   Journal    "Journal / Contra" frmPayment as "Journal" and "Contra"
//   Bank       "Bank Entry"       the bank entry window frmBankEntry (the seven bank kinds)
//   Gen        "Gen. Voucher"     the general voucher window (not built yet)
//   Accounts   "Accounts Master"  the account master frmAccounts, also when F3 (new account) or
//                                 F1 (change an account) of another window opens it; the group
//                                 master frmAccountsGroup (from the menu or the account master's
//                                 "+"/F3): Add a new group, Modify a change, Delete a deletion
// A stored voucher is governed by the row of its kind (rightsAreaOfKind), whichever window acts
// on it (entries/VoucherRights.h): "Draw Receipt" and "Loan Receipt" by Receipt, "Loan Entry" and
// "Winner Entry" by Payment, "Plan" by Case Entry, the draw and expense postings by Journal. A
// kind no row names is refused to everyone but the super user.
//
// View opens the windows: without it a window the row governs does not open by any road (menu,
// key, side bar, a register's or a book's reopening, another window's F1 or F3), and the refusal
// names the right; with View and without Add or Modify the window opens and its saves are refused.
// The windows each row's View governs (viewRowOfWindow): Loan Master the loan type and plan
// masters, Case Entry the case, old case and fixed plan windows and the two case books they are
// entered from (the Entries menu's New Case and Old Case), User the users window, Bank the
// bank entry and the bank reconciliation, Receipts the draw receipt and the loan receipt, Payments
// the loan entry and the winner entry, Journal / Contra the draw posting and the expense series,
// Accounts Master the account master, the address book and the opening balance editor.
// frmPayment and frmQuickPayment hold several kinds: their openers ask View of the kind they open
// or the voucher they reopen (requireKindRight).
//
// The windows beside the entries take the row of what they change: the reconciliation's clearing
// date is a change to the bank's line, so it asks Modify of Bank Entry (its print Print of Bank
// Entry); the opening balance editor's Save and its update from the previous year write accounts'
// openings and ask Modify of Accounts Master (the update brings in an account the previous year
// made only with Add; without it leaves each out and names it); the address book's imports ask Add
// of Accounts Master for each account (and group) they make and Modify for each they change,
// before writing anything.
//
// Two boxes of "Activate these menus" govern windows as well as menus (windowMenuBox): the
// Utilities box ("Utilities Menu") the Utilities windows that write company-wide settings
// (Options, Additional Fields, Voucher Numbering, Report Builder Tool, Reset Financial Year), and
// the Reports box ("Reports Menu", after "Display Menu", as the login reads them for the Display
// menu) the trace of an amount, which reads every account's lines as the books do. Without the box
// such a window does not open by any road, whatever its menu shows.
//
// Reading the stored values (Entry and the values compared ignoring letter case, as the columns
// are): "Y" allows, any other stored value refuses; an empty column (one the editor does not
// write, such as Print of "Accounts") and a row not stored for a position that holds rows leave
// the right allowed, as the menu rights do. Where a position has two rows of one Entry, a right is
// allowed only when both allow it. A position (other than the super user's) that holds no row at
// all has no right: every right of the nine rows, every menu box and the users window's buttons are
// refused, never allowed by default.
//
// A session judges every right as its login read it: the login reads the position's rows once
// (UserRights::read) and the entry rights, the menus (also when they are applied again, as a save
// of the options does), the menu boxes that govern windows and the users window's buttons all
// answer from that one reading. A change of the stored rows, by this copy of the program or by
// another one on the same books (a user renamed, his rights changed, the user removed), counts
// from the next login; the session never reads its position's rows again, so a renamed or removed
// clerk keeps what his login gave him and gains nothing.
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// The one judgement of a super user, the login's, asked by every road that treats one apart (the
// rights, the menus, the users windows and the last-super-user check, the company's deletion): the
// stored position is "SUPER USER" exactly, letter case and spaces counting. Any other position,
// "Super User" (a user saved under that name by the rights editor) among them, is a clerk's.
bool isSuperUserPosition(const QString& position);

// The nine rows of the rights editor, top to bottom.
enum class RightsArea { LoanMaster, CaseEntry, User, Receipt, Payment, Journal, Bank, Gen, Accounts };
inline constexpr int kRightsAreaCount = 9;

enum class Right { Add, Modify, Delete, View, Print };
inline constexpr int kRightCount = 5;

struct RightsAreaDef {
    RightsArea row;
    const char* entry;  // UserProfile.Entry
    const char* label;  // the label of the row in the rights editor
};

// The nine rows in the rights editor's order (top to bottom).
const std::array<RightsAreaDef, kRightsAreaCount>& RightsAreas();
QString rightsEntry(RightsArea row);  // "LoanMaster", "CaseEntry", ...
QString rightsLabel(RightsArea row);  // "Loan Master", "Case Entry", ...
QString rightName(Right right);       // "Add", "Modify", "Delete", "View", "Print"
QString rightColumn(Right right);     // "Add1", "Modify1", "Delete1", "View1", "Print1"

// The row governing stored vouchers of a kind (Voucher.TransactionType, letter case counts);
// nullopt for a kind no row names.
std::optional<RightsArea> rightsAreaOfKind(const QString& transactionType);

// One UserProfile row: what it grants rights on and its five columns as stored. A column left
// null is not written by the stores (it stays empty).
struct RightsRow {
    QString Entry;
    QString Add1, Modify1, Delete1, View1, Print1;
};

// The rights of one position as one reading of its rows gives them: every right unless a stored
// row refuses it, nothing for a clerk's position without any row.
class UserRights {
public:
    UserRights();  // every right, no row (no one logged in)
    // The stored rights of a position in the open company, read once (every right for "SUPER
    // USER", whatever is stored). Throws DbError when the rows cannot be read.
    static UserRights read(const QString& position);

    bool allows(RightsArea row, Right right) const;
    void refuse(RightsArea row, Right right);

    // The first of the position's rows of that Entry (letter case ignored) as read; nullopt when
    // none was stored. For a clerk's position without any row, a row refusing all five.
    std::optional<RightsRow> storedRow(const QString& entry) const;
    // Whether the first stored row of a menu entry ("Utilities Menu", "Reports Menu", ...) shows
    // its menu (View1 anything but "N"); nullopt when none was stored.
    std::optional<bool> menuRow(const QString& entry) const;
    // Read for the position "SUPER USER", which no row restricts.
    bool superUser() const { return m_superUser; }

private:
    std::array<std::array<bool, kRightCount>, kRightsAreaCount> m_allowed;
    QVector<RightsRow> m_rows;  // the position's rows, in the order stored
    bool m_superUser = false;
    bool m_noRow = false;  // a clerk's position that holds no row: refused everything
};

// "You do not have the right to Delete in Journal / Contra. Ask the administrator."
QString noRightText(RightsArea row, Right right);

// "No rights row governs entries of the kind "X": only the super user may Add them. ..."
QString noKindRightText(const QString& transactionType, Right right);

// The row whose View governs opening the window of that name (its objectName); nullopt for a
// window no row governs.
std::optional<RightsArea> viewRowOfWindow(const QString& windowName);

// The menu boxes of the rights editor that govern windows.
enum class MenuBox { Utilities, Reports };
struct WindowMenuBox {
    MenuBox box;
    QString tool;  // the window as its menu item names it: "Options", "Trace Amount in Ledger", ...
};
// The menu box governing the window of that name; nullopt for a window no box governs.
std::optional<WindowMenuBox> windowMenuBox(const QString& windowName);
// The user's right of a menu box, as the login read its rows (login().Rights): the super user and
// a position without the box's rows (holding others) are allowed; otherwise the last of its rows in
// the login's order that is stored decides, View1 "N" refusing.
bool canUseMenuBox(MenuBox box);
// "You do not have the right to use the Utilities: Options is refused. Ask the administrator."
QString noMenuBoxRightText(MenuBox box, const QString& tool);

// True when the user may open the window of that name: View of its row and the right of its menu
// box (a window neither governs is always allowed); when refused, shows the one refusal naming the
// right (noRightText(row, View) or noMenuBoxRightText) and returns false.
bool requireWindowView(const QString& windowName);

// The logged-in user's right (login().Rights).
bool can(RightsArea row, Right right);
// can(); when refused, shows noRightText once and returns false.
bool requireRight(RightsArea row, Right right);
// The right over stored vouchers of a kind: the right of the kind's row; a kind no row governs is
// refused to every user but the super user (never allowed by default).
bool canKind(const QString& transactionType, Right right);
// canKind(); when refused, shows the one refusal and returns false.
bool requireKindRight(const QString& transactionType, Right right);

// The right to the Utilities tools (the repair tools, the restore of a backup, the Utilities
// windows that write company-wide settings): canUseMenuBox(MenuBox::Utilities), the rights
// editor's Utilities box (its "Utilities Menu" row).
bool canUseUtilities();
// canUseUtilities(); when refused, shows noUtilitiesRightText(tool) and returns false.
bool requireUtilities(const QString& tool);
QString noUtilitiesRightText(const QString& tool);

}  // namespace hv
