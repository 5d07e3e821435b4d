/*
 * Reads the accounts of the open company for the address book. Each search field becomes one SQL
 * condition through a fixed option table, the three are joined with AND, and the matching rows
 * come back as display text. A second query fetches one account by its id for the details pane.
 * The positional parameters must be collected in the same order as the conditions are joined,
 * because each condition adds its own.
 */
#include "contacts/AddressBook.h"
#include "contacts/AddressBookSms.h"

#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QVariantMap>

namespace hv {

namespace {

// A column of the search options, and whether an empty column reads "0".
struct AddressBookColumn {
    // The text the combo shows; a search is matched against it exactly, case included.
    const char* option;
    const char* column;
    bool emptyReadsZero;
};

// The order here is also the order of the combo, and the form picks its starting options by index,
// so a row inserted in the middle moves those choices.
const AddressBookColumn kAddressBookColumns[] = {
    {"AccountName", "AccountName", false},
    {"Address", "address", false},
    {"Adhar Card No.", "OT22", true},
    {"Area", "OT20", false},
    {"BankName", "OT1", true},  // field 1: no "0" for an empty bank name
    {"City", "city", true},
    {"Group", "AccountsGroupName", false},
    {"GST No.", "OT21", true},
    {"Mobile", "mobile", true},
    {"Phone", "phone", true},
    {"State", "State", true},
    {"State Code", "OT23", true},
};

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A number column as stored: empty when empty, otherwise its plain decimal text.
QString storedNumber(const QVariant& v) {
    // Tested before the conversion, so that an empty total stays blank instead of being shown as a
    // number.
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that does not parse as a number is handed back unchanged rather than lost.
    return ok ? plainNumber(d) : v.toString();
}

}  // namespace

const QStringList& addressBookSearchOptions() {
    static const QStringList options = [] {
        QStringList list;
        for (const AddressBookColumn& c : kAddressBookColumns)
            list << QString::fromLatin1(c.option);
        return list;
    }();
    return options;
}

// Appends to params only when the option is found, so the placeholders and the values stay in
// step.
QString addressBookCondition(const AddressBookSearch& search, int field, QVariantList& params) {
    for (const AddressBookColumn& c : kAddressBookColumns) {
        if (search.option != QLatin1String(c.option))
            continue;
        // COALESCE gives a NULL column the text '0' to compare. A bare NULL makes LIKE neither
        // true nor false, and the account drops out of the list.
        bool zero = c.emptyReadsZero;
        if (search.option == QLatin1String("BankName") && field == 1)
            zero = false;
        const QString column = ident(QString::fromLatin1(c.column));
        return likePrefixFilter(zero ? QStringLiteral("COALESCE(%1,'0')").arg(column) : column, search.text, params);
    }
    // A condition that is always true keeps the joined WHERE clause valid without adding a
    // parameter.
    return QStringLiteral("1=1");
}

// An OpBal of 1500 with DC "D" gives "1500.00 Dr.".
QString opBalText(const QVariant& opBal, const QVariant& dc) {
    return Amount::fromStored(opBal).format00() + QLatin1Char(' ') + textOf(dc) + QStringLiteral("r.");
}

QVector<AddressBookRow> loadAddressBook(const std::array<AddressBookSearch, 3>& fields) {
    QVariantList params;
    QStringList conditions;
    for (int n = 0; n < 3; ++n)
        conditions << addressBookCondition(fields[size_t(n)], n + 1, params);
    const QString sql =
        QStringLiteral("SELECT AccountID, AccountName, AccountsGroupName, city, mobile, OpBal, DC FROM Account WHERE ") +
        conditions.join(QStringLiteral(" AND ")) +
        QStringLiteral(" AND COALESCE(ON5,0)=0 ORDER BY AccountName, AccountID");
    // The values are read by position below, so their indexes must follow the SELECT list.
    // AccountID as second sort key keeps accounts of the same name in a fixed order.
    QSqlQuery q = exec(companyDb(), sql, params);
    QVector<AddressBookRow> out;
    while (q.next()) {
        AddressBookRow r;
        r.id = q.value(0).toLongLong();
        r.name = textOf(q.value(1));
        r.group = textOf(q.value(2));
        r.city = textOf(q.value(3));
        r.mobile = textOf(q.value(4));
        r.opBal = opBalText(q.value(5), q.value(6));
        out << r;
    }
    return out;
}

QString mobileNumbersOf(const QStringList& tickedMobiles) {
    return smsRecipients(tickedMobiles, 500, true).list;
}

std::optional<AccountDetails> accountDetails(qint64 accountId) {
    const QVariantMap row = firstRow(companyDb(), QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {accountId});
    // An empty map means no row was found.
    if (row.isEmpty())
        return std::nullopt;
    AccountDetails d;
    d.accountName = textOf(row.value(QStringLiteral("AccountName")));
    d.groupName = textOf(row.value(QStringLiteral("AccountsGroupName")));
    d.gstNo = textOf(row.value(QStringLiteral("OT21")));
    d.itPan = textOf(row.value(QStringLiteral("ITPAN")));
    d.city = textOf(row.value(QStringLiteral("city")));
    d.phone = textOf(row.value(QStringLiteral("phone")));
    d.mobile = textOf(row.value(QStringLiteral("mobile")));
    d.contactPerson = textOf(row.value(QStringLiteral("OT3")));  // the cheque printing name
    d.email = textOf(row.value(QStringLiteral("Email")));
    d.totalDebit = storedNumber(row.value(QStringLiteral("ON2")));
    d.totalCredit = storedNumber(row.value(QStringLiteral("ON1")));
    d.balance = Amount::fromStored(row.value(QStringLiteral("Amount1"))).balanceText();
    d.accountNo = textOf(row.value(QStringLiteral("OT1")));   // the bank name
    d.bankDetail = textOf(row.value(QStringLiteral("OT2")));  // the bank account number
    return d;
}

}  // namespace hv
