#pragma once
// The data work behind the group ledger and the all ledger: the ledgers of many accounts one after
// another over a period (each account's opening balance at the From date, its lines of the period
// with their running balance, the period's totals), the rows the two windows list and the rows
// they print. Lines of both books and of every kind count.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QSet>
#include <QVector>
#include <memory>
#include <optional>

namespace hv {

inline constexpr const char* GroupLedgerTemplate = "GroupLedger.rpt";
inline constexpr const char* AllLedgerTemplate = "AllLedger.rpt";
inline constexpr const char* AllAccountChoice = "------ All Account ------";

struct ContinuousLedgerLine {
    qint64 voucherId = 0;
    QDate date;
    QString tranType;
    QString otherSide;  // OT5
    QString narration;  // OM6
    bool debit = true;
    Amount amount;
};

struct ContinuousLedgerAccount {
    qint64 id = 0;
    QString name;
    QString city;
    Amount opening;  // the balance at the From date: OpBal by its side and every earlier line
    QVector<ContinuousLedgerLine> lines;
    qint64 lineCount = 0;  // the lines of the period (read or not)
};

// Which accounts a continuous ledger takes.
struct ContinuousLedgerChoice {
    enum Kind { Group, AllAccounts, OneAccount } kind = Group;
    qint64 id = 0;  // the group's or the account's key
};

// The ledgers of the chosen accounts by name over from..to (both days included), each account's
// lines by date and voucher. AllAccounts takes every account with a line in the period and every
// account but the cash account whose opening amount is not zero. Throws DbError.
QVector<ContinuousLedgerAccount> LoadContinuousLedgers(const ContinuousLedgerChoice& choice, const QDate& from,
                                                       const QDate& to);

// The same accounts with their openings and the number of their lines, without the lines
// (LoadContinuousLedgerLines reads them for a few accounts at a time). Throws DbError.
QVector<ContinuousLedgerAccount> LoadContinuousLedgerHeads(const ContinuousLedgerChoice& choice, const QDate& from,
                                                           const QDate& to);
// Reads the period's lines of the given accounts into them. Throws DbError.
void LoadContinuousLedgerLines(QVector<ContinuousLedgerAccount*> accounts, const QDate& from, const QDate& to);

// The keys of the accounts a choice of a group or of one account takes (none for AllAccounts,
// which takes any account with a line in the period). Throws DbError.
QSet<qint64> ContinuousLedgerAccountIds(const ContinuousLedgerChoice& choice);

// Which window's rows a continuous ledger list shows.
enum class ContinuousLedgerLayout { Group, All };
// The list's rows read in pages: the accounts and their counts at once, each page's accounts'
// lines when the page is asked for, so a long ledger shows its first screen at once.
std::unique_ptr<TypedRowSource> ContinuousLedgerRows(ContinuousLedgerLayout layout, const ContinuousLedgerChoice& choice,
                                                     const QDate& from, const QDate& to);

// The texts of the ledgers' amounts: "0.00" on lines, the opening with a third decimal only when
// it has one ("##0.00#"), totals with three decimals; balances without sign and " Dr."/" Cr.".
QString ledgerOpeningText(Amount a);
QString ledgerTotalText(Amount a);
QString ledgerRunningBalanceText(Amount balance);  // zero reads " Dr."
QString ledgerOpeningBalanceText(Amount balance);  // zero reads " Cr."

// ---- the group ledger ----
// Columns: Date, Type, Voucher ID (hidden), Name, Remarks, Debit, Credit, Balance, and three hidden:
// the AccountID, name and city, "Y" on the rows that print.
QVector<TypedColumn> GroupLedgerColumns();
// The group ledger's column of each entry's voucher key.
inline constexpr int GlVoucherColumn = 2;
QVector<TypedRow> GroupLedgerRows(const QVector<ContinuousLedgerAccount>& ledgers, const QDate& from, const QDate& to);
// The Printing rows of the listed rows that print (column 10 "Y").
QVector<QVariantMap> GroupLedgerPrintRows(const TypedListModel& list, const QDate& from, const QDate& to,
                                          const QString& groupName);

// ---- the all ledger ----
// Columns: id (hidden), Date, Type, Name, Particulars, Unit, Weight, Debit, Credit, Balance, and the
// hidden AccountID of the rows that print.
QVector<TypedColumn> AllLedgerColumns();
QVector<TypedRow> AllLedgerRows(const QVector<ContinuousLedgerAccount>& ledgers, const QDate& from, const QDate& to);
// accountNames: the current name of each account key printed ("Ledger of " + name).
QVector<QVariantMap> AllLedgerPrintRows(const TypedListModel& list, const QDate& from, const QDate& to);

// Writes the rows into Printing (c7 as the report asks) in one go.
void WriteLedgerPrinting(const QVector<QVariantMap>& rows, bool dutyTypeHeader);

}  // namespace hv
