#pragma once
// The reads of the quick-entry window that fill its lists and captions: the payment modes, the
// agents and the standard narrations, the party search by the start of a name or a mobile number,
// the look-up of a typed account name and the balance captions. Every
// typed text is bound; the party search treats "%", "_" and "\" as plain characters. Each read
// throws DbError when the company database cannot answer.
#include "entries/VoucherRecords.h"
#include "masters/AccountNameResolver.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// A row of the party search list.
struct QuickPartyRow {
    qint64 accountId = 0;
    QString accountName;
    QString printName;   // shown under "Father Name"
    QString groupName;
    QString city;
    QString area;        // Account.OT20
    QString address;
    QString address2;
    QString phone;
    QString mobile;
    QString gstNo;       // Account.OT21
    QString panNo;       // Account.ITPAN
    QString adharCard;   // Account.OT22
    QString stateCode;   // Account.State
    Amount amount1;      // the cached closing balance
};

// An account found by its name.
struct QuickNamedAccount {
    qint64 accountId = 0;
    QString accountName;  // as stored
    qint64 groupId = 0;   // its own AccountsGroupID
    QString mobile;
};

// A row of the day list: one stored voucher of the kind, date and payment mode.
struct QuickDayRow {
    qint64 voucherId = 0;
    QString recNo;      // PurchaseBillNo
    QString caseNo;     // TagNo
    QString party;      // PartyName
    QString chequeNo;
    QString chequeDate;
    QString bank;
    Amount amount;       // TotalAmount
    Amount penalty;      // BillSundryAmount
    Amount total;        // BasicAmount
    QString remarks;     // LongNarration
    qint64 partyId = 0;
    VoucherStamp stamp;  // what a delete from the list must still find
};

// What a typed account name comes to (Empty, None, One, Several).
using NameMatch = AccountNameMatch;
struct QuickNameLookup {
    NameMatch match = NameMatch::None;
    QuickNamedAccount account;  // set for One
};

class QuickEntryLists {
public:
    // Names of the accounts of groups 11, 12 and 28 (cash, bank, e-wallets) and of the groups below
    // them at any depth, by name.
    static QStringList cashBankAccounts();
    // "--Select Agent--" then the names of the accounts of group 50 by name.
    static QStringList agents();
    static QString noAgentText();  // "--Select Agent--"
    // The standard narrations of a window header: "Payment" ones under "QUICK PAYMENT" and
    // "SIMPLE PAYMENT", "Receipt" ones under "QUICK RECEIPT" and "SIMPLE RECEIPT", by name; none
    // under any other header.
    static QStringList narrations(const QString& header);

    // At most `limit` accounts outside groups 11, 12 and 28 and the groups below them whose name or
    // mobile number begins with `typed` (letter case ignored), by name; an empty text lists the
    // first ones.
    static QVector<QuickPartyRow> searchParties(const QString& typed, int limit = 50);

    // The vouchers of the kind dated `date` whose cash or bank account is named `paymentMode`
    // (whole name, letter case ignored), by number.
    static QVector<QuickDayRow> dayList(const QDate& date, const QString& kind, const QString& paymentMode);

    // The account whose whole name is `name` (letter case ignored; blanks around it do not count).
    // With groups, only accounts of those groups count.
    static QuickNameLookup findAccount(const QString& name, const QList<int>& groups = {});

    // Refusal of a name that is not exactly one account; `field` names the box ("Account Name").
    static QString nameRefusal(const QuickNameLookup& lookup, const QString& typed, const QString& field);
};

}  // namespace hv
