#pragma once
// The address book's reading of the accounts: the list with its three search fields, one
// account's details for the pane, and the mobile-number list of the ticked rows.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// The options every search field offers, in the order of its combo.
const QStringList& addressBookSearchOptions();

// One search field: the option chosen in its combo and the text typed beside it.
struct AddressBookSearch {
    QString option;
    QString text;
};

// One row of the list.
struct AddressBookRow {
    qint64 id = 0;
    QString name;
    QString group;
    QString city;
    QString mobile;
    QString opBal;  // "1500.00 Dr."
};

// The condition of search field n (1 to 3): the column of the option starts with the text, typed
// characters taken literally, letter case ignored. Columns that read "0" when empty: "Adhar Card
// No.", "City", "State", "State Code", "Mobile", "Phone", "GST No." and, in fields 2 and 3,
// "BankName"; the others never match an empty column. An option that is none of the list sets
// no condition. The text's pattern goes into params.
QString addressBookCondition(const AddressBookSearch& search, int field, QVariantList& params);

// Every account of the open company that passes the three conditions and whose ON5 is empty or
// 0, ordered by name; one query. Throws DbError.
QVector<AddressBookRow> loadAddressBook(const std::array<AddressBookSearch, 3>& fields);

// The "Op. Bal." cell: OpBal (0 when empty) "0.00", a blank, the side letter, "r.".
QString opBalText(const QVariant& opBal, const QVariant& dc);

// The mobile numbers of the ticked rows in list order joined by ",", at most 500 characters, cut
// only between two numbers (an empty number leaves an empty entry).
QString mobileNumbersOf(const QStringList& tickedMobiles);

// The values the details pane shows for one account (texts as the labels show them).
struct AccountDetails {
    QString accountName, groupName, gstNo, itPan, city, phone, mobile, contactPerson, email;
    QString totalDebit, totalCredit, balance, accountNo, bankDetail;
};
// nullopt when no account has that id. Throws DbError.
std::optional<AccountDetails> accountDetails(qint64 accountId);

}  // namespace hv
