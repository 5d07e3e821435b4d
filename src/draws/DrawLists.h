#pragma once
// The two read-only lists of the draw scheme: the members with their draw numbers (searched and
// filtered by status) and the instalment ledger of one draw number (every Ref row carrying it).
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// ---- the member list ----

// The search choices: "Draw No.", "Name", "Address", "Mobile", "Party Name".
QStringList drawSearchFields();
// The status choices: "-Both-", "Active", "Close".
QStringList drawStatusChoices();

struct DrawMemberSearch {
    QString field1, text1;  // the first search: a choice of drawSearchFields and its text
    QString field2, text2;  // the second search
    QString status;         // a choice of drawStatusChoices
};

// One membership as the list shows it; the holder's columns are empty when the account is gone.
struct DrawMemberRow {
    double drawNo = 0;
    qint64 accountId = 0;
    QString drawName, address, city, mobile, partyName;
    Amount amount;
};

// The memberships matching both searches (the searched value begins with the typed text, letter
// case aside; an empty text matches every row whose value is present) and the status, in
// ascending draw-number order.
QVector<DrawMemberRow> drawMemberList(const DrawMemberSearch& search);
QString drawMemberCountText(int count);                         // "Member Count : 3"
QString drawMemberAmountText(const QVector<DrawMemberRow>& rows);  // "Amount : 12500"

// ---- the instalment ledger of a draw number ----

// The accounts holding any membership, by name.
QStringList subLedgerAccounts();
// The memberships recorded under that account name (letter case aside), by draw number.
struct SubLedgerDrawNo {
    qint64 drawNo = 0;
    QString text;  // "12 - Gold"
};
QVector<SubLedgerDrawNo> subLedgerDrawNos(const QString& accountName);

struct SubLedgerRow {
    qint64 refId = 0;
    QDate date;
    QString type;
    double vchNo = 0;
    qint64 voucherId = 0;
    QString account, method;
    double refNo = 0;
    bool debit = false;
    Amount amount;
    Amount running;  // the balance after this row (debits less credits)
};
struct SubLedger {
    QVector<SubLedgerRow> rows;
    Amount totalDr, totalCr;
    Amount balance() const { return totalDr - totalCr; }
};
// Every Ref row carrying the draw number, whatever its account or kind, and every set-off made by
// another entry against a due of that number (by the due's key), oldest first.
SubLedger subLedgerOf(qint64 drawNo);

}  // namespace hv
