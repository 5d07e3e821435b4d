#pragma once
// The data work behind the trading account, the profit and loss account and the balance sheet:
// their rows as the windows show them, their totals, the net result, the print into `Printing`
// and the balance sheet's workbook. Amounts are counted in paise; each row also carries its text
// in the form its statement shows it, which the print and the workbook copy as they stand.
#include "app/SheetCells.h"
#include "platform/Amount.h"
#include "statements/StockValuation.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

class StatementGroups;

// Fixed captions of the computed rows.
inline constexpr const char* FinalOpeningStock = "Opening Stock";
inline constexpr const char* FinalClosingStock = "Closing Stock";
inline constexpr const char* FinalGrossProfit = "Gross Profit for the Period";
inline constexpr const char* FinalGrossLoss = "Gross Loss for the Period";
inline constexpr const char* FinalNetProfit = "Net Profit for the Period";
inline constexpr const char* FinalNetLoss = "Net Loss for the Period";
inline constexpr const char* FinalOpeningDifference = "Diiffercence In Op. Bal";
inline constexpr const char* FinalAdvanceFromCustomers = "Advance From Customers";
inline constexpr const char* FinalAdvanceToSuppliers = "Advance to Suplliers";
inline constexpr const char* FinalAnnexure = "     (As Per Annexure)";
inline constexpr const char* FinalNotClassified = "Not classified";

// One row of a statement list: the hidden key (0 on computed rows and annexure lines), the
// caption, the account's own amount (balance sheet account rows), the amount that counts in the
// total, and the hidden kind ("Group", "Account" or empty; balance sheet only).
struct FinalRow {
    qint64 key = 0;
    QString name;
    QString own;
    QString amount;
    QString kind;
    std::optional<Amount> value;  // the amount that counts, as a number
    std::optional<Amount> ownValue;  // the account's own amount (`own`) of a balance sheet row
    bool heading = false;         // a section heading of the balance sheet (coloured)
};

// A statement of two sides: the debit (or liabilities) list and the credit (or assets) list with
// their total boxes.
struct FinalSides {
    QVector<FinalRow> left;    // Lv1 / LV1
    QVector<FinalRow> right;   // lv2
    QString leftTotal;         // txtTotalDr / txtLiabilitiesTotal
    QString rightTotal;        // txtTotalCr / txtAssetsTotal
    StockRun stock;
};

// "#,##0.00" with its sign: Western grouping ("-1,234,567.00").
QString finalWestern(Amount a);

// The trading account over the period: the opening stock, the debit-side accounts (their group's
// chain reaches Profit & Loss through 22 or 24, at any depth) and the credit-side accounts
// (through 23 or 26; the trading group nearest the account's group decides), the closing stock by
// the company's method, the gross profit or loss and both totals. Throws DbError.
struct TradingAccount : FinalSides {
    Amount gross;  // debit-positive: a gross loss is positive
};
TradingAccount LoadTradingAccount(const QDate& from, const QDate& to, const StockOptions& options);

// The profit and loss account over the period: the gross row of the stock valuation, the
// accounts whose group's chain reaches Profit & Loss (9) through no trading group, at any depth
// (each on the side of its balance, by name: every account the net result counts), the net profit
// or loss and both totals. Throws DbError.
struct ProfitLossAccount : FinalSides {
    Amount net;  // debit-positive: a net loss is positive
};
ProfitLossAccount LoadProfitLoss(const QDate& from, const QDate& to, const StockOptions& options);

// The profit-and-loss accounts' balance of the period: their opening balances and their lines
// from `from` to `to`, of every book and kind (the accounts of the profit and loss account above).
// Throws DbError.
Amount ProfitLossBalance(const QDate& from, const QDate& to);
Amount ProfitLossBalance(const StatementGroups& groups, const QDate& from, const QDate& to);

// ---- the balance sheet ----

// An account as the balance sheet reads it, its balance cached as on the To date.
struct SheetAccount {
    qint64 id = 0;
    QString name;
    qint64 groupId = 0;
    qint64 underGroupId = 0;   // the parent group copied into the account (read, never classified by)
    QString underGroupName;
    Amount balance;            // Amount1 in paise
    // The side of Amount1 as stored (1, -1, 0): a remainder below half a paisa still places the
    // account on its side, as it always has.
    int storedSign = 0;
    // The account of the results brought forward (data/ResultAccount.h): in the final layout it
    // takes no share of the year's result.
    bool resultAccount = false;
};
struct SheetGroup {
    QString name;
    QString layout;      // OT1: "Annexure" shows one line in place of the accounts
    qint64 underId = 0;  // UnderGroupID: the parent group (0: none)
    bool primary = true; // false when PrimaryGroup is "N": a group under no group that is no primary group
};
// What the sections are built from.
struct SheetInputs {
    QVector<SheetAccount> accounts;   // by name
    QHash<qint64, SheetGroup> groups;
    Amount closingStock;
    Amount netResult;                 // debit-positive: a net profit is negative
    bool final = false;               // the net result goes into the capital section
    Amount openingDebit;              // Sum(OpBal) of the "D" accounts
    Amount openingCredit;             // Sum(OpBal) of the "C" accounts
};
struct BalanceSheet {
    QVector<FinalRow> liabilities;  // LV1
    QVector<FinalRow> assets;       // lv2
    QString liabilitiesTotal;
    QString assetsTotal;
    Amount netResult;
    QString netProfitText;          // txtNetProfit: the plain number ("-2500.5", "0")
    StockRun stock;
};
// The sheet's rows from the accounts: capital, current liabilities, fixed assets, the other
// primary groups, debtors, creditors and the two advances, the accounts not classified, then the
// closing stock, the net result (unless final) and the opening difference, and both totals. Every
// account outside the profit-and-loss and stock groups stands in exactly one section.
//
// Each account's section comes from its own group's whole chain (StatementGroups.h): Sundry
// Debtors or Sundry Creditors when the chain passes through one of them, else the primary group at
// its top; a group at any depth gets no heading of its own. An account is not classified when its
// chain reaches no primary group (a group on the way is missing or comes back, or the chain ends
// at a group marked "N"). Such accounts stand under a "Not classified" heading of their own on the
// side of each one's balance (debit: assets, credit: liabilities), so that no balance is left out.
BalanceSheet BuildBalanceSheet(const SheetInputs& in);

// Refreshes every account's cached balance as on `to` (a failure is shown in the error box and
// gives nullopt), values the stock, works out the net result of the period and builds the sheet.
// Throws DbError for a failure after the refresh.
std::optional<BalanceSheet> LoadBalanceSheet(const QDate& from, const QDate& to, bool final,
                                             const StockOptions& options);

// ---- printing and the workbook ----

enum class FinalStatement { BalanceSheet, Trading, ProfitLoss };
QString FinalTemplate(FinalStatement s);
QString FinalPrintTitle(FinalStatement s, const QDate& to);

// Empties `Printing` and writes row k of the walk list (the right-hand list) beside row k of the
// partner list (the left-hand list): t1/t2/t3 the walk row's name, own amount (balance sheet only)
// and amount; t4/T8/T5 the partner row's; T6/T7 the two totals as the window names them; T16
// the title with the To date; c1-c7 the company header. No serial. All rows or none.
// Throws DbError.
void WriteFinalAccountsPrinting(FinalStatement s, const QVector<FinalRow>& walk, const QVector<FinalRow>& partner,
                                const QString& t6, const QString& t7, const QDate& to);

// Writes the balance sheet's two lists side by side into a new workbook at `path`: row 1 the
// headings "Name", "", "Amount" of each side in the header style, then the liabilities in A-C
// and the assets in D-F, row k of each list in sheet row k + 1, every written cell bordered, the
// amounts as numbers in two decimals; in the row under the longer list each side's total as the
// window shows it (its caption under "Name", its figure under "Amount", bold). Throws XlsxError.
void WriteBalanceSheetWorkbook(const QString& path, const QVector<FinalRow>& liabilities,
                               const QVector<FinalRow>& assets, const SheetTotal& liabilitiesTotal,
                               const SheetTotal& assetsTotal);

}  // namespace hv
