#pragma once
// The account record behind the account master: save (new or update, with the rewrite of the
// account's name and groups in Ledger, Ref and Voucher), the draw memberships (Ref1), the
// attachments (Barcode), the in-use checks and delete, and the lookups of the reopen loader.
// Every save and delete is one transaction; every value is bound.
#include "masters/Groups.h"
#include "platform/Amount.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// One line of the draw-number list: a membership of the account (Ref1).
struct DrawLine {
    qint64 refId = 0;       // stored RefID (negative), 0 for a line not yet stored
    double drawNo = 0;
    QString name;           // DrawName: the name the number is held under
    Amount amount;          // RefAmount: monthly amount
    QString status;         // SubType: "Active" / "Close"
};

// One line of the attachment grid; its position in the list is stored as ON1 (empty lines count).
struct AttachmentLine {
    QString title;          // OT1; a line without a title is not stored
    QString path;           // OM1
};

// The columns the account master edits.
struct AccountRecord {
    qint64 id = 0;                      // AccountID; 0 for a new account
    QString name;                       // AccountName
    QString printName;                  // PrintName
    QString address, address2, city, state, phone, itpan, mobile;
    QString groupName;                  // AccountsGroupName as chosen
    Amount opBal;                       // OpBal (unsigned)
    bool debit = true;                  // DC "D" ("Dr.") or "C" ("Cr.")
    double creditLimit = 0;             // stored as typed, not taken to paise
    bool billByBill = false;            // "1" / "0"
    QString email;
    QString bankName;                   // OT1
    QString bankAccountNo;              // OT2
    QString chequePrintingName;         // OT3
    double halfYearlyDR = 0;            // profit sharing %
    std::array<QString, 10> additional; // OT12..OT19, fields 9 and 10 in OT27, OT28
    QString gstNo;                      // OT21
    QString aadhaar;                    // OT22
    QString stateCode;                  // OT23
    QString pincode;                    // OT24
    QString ifsc;                       // OT25
    QString branch;                     // OT26
    QString area;                       // OT20
    QString auditUpto;                  // OM2
    QString contactPerson;
    QString photo;                      // OM1
    double annualDR = 0;                // depreciation %
    double uCardNo = 0;                 // ON3
    QString drawNos;                    // OM5 "n1,n2,"
    double installmentAmt = 0;          // ON10, stored as typed, not taken to paise
    QString birthday, anniversary;
};

// What a save writes besides the record; the save fills the group columns it derived.
struct AccountSaveResult {
    qint64 id = 0;
    qint64 groupId = 0;
    GroupParent parent;
};

// Names are unique among accounts, letter case ignored. `exceptId` is the account being changed.
bool accountNameExists(const QString& name, qint64 exceptId = 0);

// The Ref1 row that holds `drawNo` as "Active" for an account other than `exceptAccountId`.
std::optional<QVariantMap> activeDrawHolder(double drawNo, qint64 exceptAccountId = 0);

// Writes an account's name and groups wherever they were copied: the name and the four group
// columns (AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName) of its Ledger and Ref
// rows, the name in Voucher (as cash or bank account and as party) and LoanMaster. Raises the
// change notice of every voucher whose lines changed. For a writer inside its own transaction (the
// account save, the account sheet's overwrite); throws DbError.
void rewriteAccountCopies(const QSqlDatabase& db, qint64 id, const QString& name, qint64 groupId,
                          const QString& groupName, const GroupParent& parent);

// Saves a new account (rec.id 0: key = largest + 1) or changes a stored one (rec.id): looks the
// group up, refuses an unknown group and a name another account has ("Master Already Exits"),
// rewrites the account's name and group copies in Ledger, Ref, Voucher (and LoanMaster), updates
// only the edited columns (the others keep their values), and replaces the account's Ref1 and
// Barcode (ON5 = 1) rows by `draws` and `attachments`, and sets the cached balance (Amount1) to
// the opening plus the lines. All in one transaction.
// Throws MasterRefusal for refusals and DbError for database errors; nothing is written then.
AccountSaveResult saveAccount(const AccountRecord& rec, const QVector<DrawLine>& draws,
                              const QVector<AttachmentLine>& attachments);

// Why an account may not stand in a group, or nullopt when it may: the account of the results
// brought forward (data/ResultAccount.h) stays in a group of the balance sheet; in one of the
// trading or the profit and loss account it would open each year at nothing and its opening count
// in the year's result again. The account save and the address book's sheet ask it. Throws DbError.
std::optional<QString> accountGroupRefusal(qint64 id, qint64 groupId, const QString& accountName, const QString& groupName);

// Accounts the program posts to by number; they cannot be deleted, nor can the account of the
// results brought forward (data/ResultAccount.h).
bool isFixedAccount(qint64 id);

// Why an account cannot be deleted (the in-use checks), or nullopt when it can.
std::optional<MasterRefusal> accountDeleteRefusal(qint64 id);
// Deletes the account row, its attachments (Barcode ON5 = 1) and its draw memberships. One
// transaction, inside which the account is looked for and accountDeleteRefusal asked again:
// throws MasterRefusal (nothing deleted) when it is gone or may no longer be deleted.
void deleteAccount(qint64 id);

// A stored account with its attachments and draw memberships, as the reopen loader shows it.
struct StoredAccount {
    QVariantMap row;                            // the Account row
    QVector<QVariantMap> attachments;           // Barcode rows, ItemId = id and ON5 = 1
    QVector<QVariantMap> draws;                 // Ref1 rows, AccountID = id and RefID < 0
    qint64 id() const { return row.value(QStringLiteral("AccountID")).toLongLong(); }
};
std::optional<StoredAccount> storedAccountById(qint64 id);
// By name, letter case ignored; the memberships and attachments are read by the found id.
std::optional<StoredAccount> storedAccountByName(const QString& name);

}  // namespace hv
