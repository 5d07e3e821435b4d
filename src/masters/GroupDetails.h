#pragma once
// The data work behind the group details window: the accounts of one group with their closing
// balances as on a date, the totals of the two columns and the rows of its printout.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

namespace hv {

// Closing balance of an account from its opening amount (null counts 0; positive only when dc is
// exactly "D") and the sums of its debit and credit ledger amounts (null counts 0), as read; the
// stored values are added as they are and taken to paise once, so zero and side are decided on paise.
Amount GroupDetailClosing(const QVariant& opBal, const QString& dc, const QVariant& debits, const QVariant& credits);

// One listed account with its closing balance: above zero on the Debit side, below on the Credit
// side (never zero: such accounts are not listed).
struct GroupDetailRow {
    qint64 AccountID = 0;
    QString AccountName;
    Amount closing;

    // The Debit and Credit cells: the size in "0.00" on its side, the other side empty.
    QString debitText() const { return closing.sign() > 0 ? closing.format00() : QString(); }
    QString creditText() const { return closing.sign() < 0 ? (-closing).format00() : QString(); }
};

// Which accounts of the group the details list. By default every account of the group and of the
// groups below it (the grouped trial balance and the group ledger read it so). A heading of the
// balance sheet lists what the sheet counted under it: only the accounts whose section is the group
// (placeOfGroup: a debtor below Current Assets stands in the debtors' section, not there) and, for
// the debtors' and creditors' headings, only the balances on the heading's side.
struct GroupDetailScope {
    bool sheetSection = false;
    int side = 0;  // with sheetSection: 1 debit balances only, -1 credit balances only, 0 both
};

// The accounts of the group groupId and of every group below it at any depth (within `scope`), by
// name, each with its closing balance as on toDate: OpBal signed by DC plus the ledger amounts on
// or before the date by their side, every book counted, the stock and simple payment/receipt kinds
// left out. Accounts whose closing balance is 0 in paise (below half a paisa either way) are left
// out. Throws DbError.
QVector<GroupDetailRow> LoadGroupDetails(qint64 groupId, const QDate& toDate, const GroupDetailScope& scope = {});

// The three total boxes of the window.
struct GroupDetailTotals {
    QString TotalDr = QStringLiteral("0");
    QString TotalCr = QStringLiteral("0");
    QString Balance;  // the net with " Dr." or " Cr." behind it
};
// Totals over the listed accounts: the debit balances, the credit balances and their net ("0"
// in both sums when nothing is listed).
GroupDetailTotals TotalGroupDetails(const QVector<GroupDetailRow>& rows);

// The printed title: the header, " AS ON Date : " and the date as "dd-MM-yyyy".
QString GroupDetailsTitle(const QString& header, const QDate& date);

// What the drill-down from a listed account hands to a ledger window: the account, its group,
// the header "LEDGER : " + name, the period caption of the whole financial year, the entry kind
// "N.A" and the From and To dates (1 April of the first year, 31 March of the last).
struct GroupDetailsLedgerRequest {
    qint64 AccountID = 0;
    QString AccountName;
    QString AccountsGroupName;
    QString Header;
    QString Period;
    QString EntryType;
    QDate FromDate;
    QDate ToDate;
};
// The request for one account, read by its id; nullopt when no account has that id. Throws DbError.
std::optional<GroupDetailsLedgerRequest> GroupDetailsLedgerFor(qint64 accountId);

// The template the group details print with.
inline constexpr const char* GroupDetailsTemplate = "Trial Balance.rpt";

// Empties `Printing` and writes one row per listed account (N1 serial, t1 name, N2 debit, N3
// credit, t17 title, c1-c7 the company header), all rows or none. Throws DbError.
void WriteGroupDetailsPrinting(const QVector<GroupDetailRow>& rows, const QString& title);

}  // namespace hv
