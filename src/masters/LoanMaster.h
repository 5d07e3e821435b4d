#pragma once
// Loan types: the rows of LoanMaster written by the loan-type window. The same table holds the
// fixed plans of the plan master (OT1 "Plan"); keys and names are shared by both kinds of row.
#include "data/AccountGroups.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

inline constexpr int kLoanMasterFields = 30;

struct LoanType {
    qint64 LoanMasterID = 0;
    QString LoanMasterName;
    QVariant AccountID;    // null when no account matched the chosen name
    QString AccountName;   // empty when no account matched
    int NoOfFields = 0;    // 0 to 30
    std::array<QString, kLoanMasterFields> OT;  // captions of fields 1..30 (OT[0] = OT1)
    std::array<QString, kLoanMasterFields> TP;  // kinds "Text", "Numeric", "Date"
    // Finance amount, interest, instalments, file charges, instalment ("Per Day Amount"), fine: the
    // stored numbers as the boxes show them back (a count among them, and an older file's values as typed).
    std::array<double, 6> ON{};
};

// One line of the window's list: every row of the table, plans included, ordered by name.
struct LoanMasterListRow {
    qint64 LoanMasterID = 0;
    QString LoanMasterName;
    QString AccountName;
    int NoOfFields = 0;
};
QVector<LoanMasterListRow> LoanMasterList(const QSqlDatabase& db);

// A posting account a loan type offers: an old case of the type is credited there with its balance
// still due. The accounts of Indirect Expenses and Sales Accounts, and, for a lender who brings the
// loans of older books into new ones, of Capital Account and Suspense Account; each with the groups
// below it.
struct LoanPostingAccount {
    qint64 id = 0;
    QString name;
    QString head;                // the offered group the account stands under ("Capital Account")
    bool profitAndLoss = false;  // its balance counts in the year's profit (Sales, Indirect Expenses)
};
// Every posting account, by name.
QVector<LoanPostingAccount> LoanPostingAccounts(const QSqlDatabase& db);
// The accounts of the offered groups and of the groups below them, by name, each with the offered
// group it stands under (the first of offered that holds it) and where its balance counts: the
// posting accounts of a master window (loan types, plans).
QVector<LoanPostingAccount> postingAccountsUnder(const QSqlDatabase& db, const QList<AccountGroup>& offered);
// Where what the chosen account receives stands in the books: "it counts in this year's profit",
// or "it stays on the balance sheet, out of this year's profit".
QString postingAccountStanding(const LoanPostingAccount& chosen);
// What the window says under the account: what the chosen account receives and where that stands
// in the books; with none chosen, that one is to be chosen.
QString loanPostingHint(const LoanPostingAccount* chosen);
// A save with no posting account chosen.
QString loanNoPostingAccountText();

// True when a row other than exceptId (0: none) already has this name, letter case ignored;
// loan types and plans alike.
bool LoanMasterNameTaken(const QSqlDatabase& db, const QString& name, qint64 exceptId = 0);

// Adds a new loan type under the next key of the whole table (written back into t) or, when
// isUpdate, replaces the columns this window keeps of row t.LoanMasterID and renames the loan type
// in every voucher that carries the key. Columns the window does not keep (the plan columns
// ON7-ON12, for instance) are left as they are; a row no longer stored is added again under its
// key. replaced, when given, says whether a stored row was changed. One transaction; throws DbError.
void SaveLoanMaster(const QSqlDatabase& db, LoanType& t, bool isUpdate, bool* replaced = nullptr);

// True when any voucher carries the key.
bool LoanMasterInUse(const QSqlDatabase& db, qint64 id);
// Deletes the row; false when no row had the key.
bool DeleteLoanMaster(const QSqlDatabase& db, qint64 id);

// The row to reopen: by name (letter case ignored) in the mode "Voucher", else by key. When
// several rows match, the last one read (highest key) is returned.
std::optional<LoanType> FindLoanMaster(const QSqlDatabase& db, const QString& mode, const QString& name,
                                       qint64 id);

}  // namespace hv
