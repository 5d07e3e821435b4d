#include "contacts/AccountSheet.h"

#include "masters/Balances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReader.h"

#include <QDate>
#include <QVariantMap>

#include <cmath>

namespace hv {

namespace {

// The text columns of the sheet: column number and Account column, both ways alike.
struct AsTextColumn {
    int col;
    const char* field;
};
constexpr AsTextColumn kAsTextColumns[] = {
    {5, "address"}, {6, "address2"}, {7, "city"},  {8, "State"},    {9, "phone"},  {10, "mobile"},
    {11, "Email"},  {12, "ContactPerson"},          {15, "OT1"},     {16, "OT2"},   {17, "OT3"},
    {19, "TINNo"},  {20, "CSTNo"},  {21, "ITPAN"},  {22, "DlNo1"},   {23, "DLNo2"}, {39, "PrintName"},
    {40, "OT21"},   {44, "OT22"},   {45, "OT23"},   {48, "OT20"},
};

double asNumber(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

const QStringList& accountSheetHeaders() {
    static const QStringList headers = [] {
        QStringList h{QStringLiteral("Account Name"), QStringLiteral("Group Name"), QStringLiteral("Op Bal"),
                      QStringLiteral("D/C (Dr./Cr.)"), QStringLiteral("Address Line 1"),
                      QStringLiteral("Address Line 2"), QStringLiteral("City"), QStringLiteral("State"),
                      QStringLiteral("Phone"), QStringLiteral("Mobile"), QStringLiteral("Email"),
                      QStringLiteral("Contact Person"), QStringLiteral("Birthday"), QStringLiteral("Anniversary"),
                      QStringLiteral("Bank Name"), QStringLiteral("Bank Account No."),
                      QStringLiteral("Cheque Printing Name"), QStringLiteral("Party Type"), QStringLiteral("VAT No."),
                      QStringLiteral("CST No"), QStringLiteral("ITPAN"), QStringLiteral("DL No. 1"),
                      QStringLiteral("DL No. 2"), QStringLiteral("Bill By Bill"), QStringLiteral("Credit Limit"),
                      QStringLiteral("Bill Limit"), QStringLiteral("Credit Days Sale"),
                      QStringLiteral("Credit Days Purchase")};
        for (int i = 1; i <= 10; ++i)
            h << QStringLiteral("Additional Field %1").arg(i);
        h << QStringLiteral("PrintName") << QStringLiteral("GSTNo") << QStringLiteral("UCard No.")
          << QStringLiteral("My Op. Bal") << QStringLiteral("My D/C") << QStringLiteral("Aadhar Card No.")
          << QStringLiteral("State Code") << QStringLiteral("Pincode") << QStringLiteral("AccountID")
          << QStringLiteral("Area");
        return h;
    }();
    return headers;
}

// ---- export ----

int exportAccountSheet(const QString& path, const std::optional<QVector<qint64>>& selectedIds,
                       SheetBalance balance) {
    const QSqlDatabase db = companyDb();
    QVector<QVariantMap> accounts;
    if (!selectedIds) {
        accounts = rows(db, QStringLiteral("SELECT * FROM Account ORDER BY AccountID"));
    } else {
        for (qint64 id : *selectedIds) {
            const QVariantMap a = firstRow(db, QStringLiteral("SELECT * FROM Account WHERE AccountID=?"), {id});
            if (!a.isEmpty())
                accounts << a;
        }
    }
    if (balance == SheetBalance::Closing) {
        // Each written account's cached balance is brought up to its entries first.
        Transaction t(db);
        for (QVariantMap& a : accounts) {
            RefreshMasterBalance(a.value(QStringLiteral("AccountID")).toLongLong());
            a.insert(QStringLiteral("Amount1"),
                     scalar(db, QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID=?"),
                            {a.value(QStringLiteral("AccountID"))}));
        }
        t.commit();
    }

    XlsxWriter book(path, true);
    book.addSheet();
    const QStringList& headers = accountSheetHeaders();
    for (int c = 0; c < headers.size(); ++c)
        book.writeText(0, c, headers.at(c));
    int row = 1;
    for (const QVariantMap& a : accounts) {
        auto text = [&](int col, const char* field) { book.writeText(row, col - 1, storedText(a.value(QLatin1String(field)))); };
        auto number = [&](int col, const char* field) {
            const QVariant v = a.value(QLatin1String(field));
            if (!v.isNull())
                book.writeNumber(row, col - 1, v.toDouble());
        };
        text(1, "AccountName");
        text(2, "AccountsGroupName");
        switch (balance) {
        case SheetBalance::Opening:
            number(3, "OpBal");
            text(4, "DC");
            break;
        case SheetBalance::Closing: {
            const double closing = Amount::fromStored(a.value(QStringLiteral("Amount1"))).toDouble();
            book.writeNumber(row, 2, closing);
            if (selectedIds)
                book.writeText(row, 3, closing > 0 ? QStringLiteral("Dr.") : QStringLiteral("Cr."));
            else
                text(4, "DC");
            break;
        }
        case SheetBalance::None:
            book.writeText(row, 2, QStringLiteral("0.00"));
            text(4, "DC");
            break;
        }
        for (const AsTextColumn& c : kAsTextColumns)
            text(c.col, c.field);
        text(13, "Birthday");
        text(14, "Anniversary");
        text(18, "PartyType");
        text(24, "BillByBill");
        number(25, "CreditLimit");
        number(26, "BillLimit");
        number(27, "CreditDaysSale");
        number(28, "CreditDaysPurchase");
        book.writeNumber(row, 40, asNumber(a.value(QStringLiteral("ON3"))));
        book.writeNumber(row, 46, asNumber(a.value(QStringLiteral("AccountID"))));
        ++row;
    }
    book.close();
    return int(accounts.size());
}

// ---- import ----

SheetRowError::SheetRowError(int row, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_row(row), m_reason(reason) {}

QString SheetRowError::message() const {
    return QStringLiteral("Row %1 of the sheet: %2\nNothing was imported.").arg(m_row).arg(m_reason);
}

namespace {

// An amount cell: a number as it is, a text by the amount rule; empty gives 0.
double asSheetAmount(const XlsxCell& cell, int row, const QString& what) {
    if (cell.isEmpty())
        return 0.0;
    if (cell.kind == XlsxCell::Number) {
        const QString t = plainNumber(cell.number);
        if (!readAmount(t))
            throw SheetRowError(row, QStringLiteral("the %1 %2 is too large.").arg(what, t));
        return Amount::fromStored(cell.number).toDouble();
    }
    const QString t = cell.toText().trimmed();
    const auto v = readAmount(t);
    if (!v)
        throw SheetRowError(row, QStringLiteral("the %1 \"%2\" is not an amount.").arg(what, cell.toText()));
    return *v;
}

// A count cell (days, card number): a number or the text of one; empty gives 0.
double asSheetCount(const XlsxCell& cell, int row, const QString& what) {
    if (cell.isEmpty())
        return 0.0;
    if (cell.kind == XlsxCell::Number)
        return cell.number;
    const auto v = toNumber(cell.toText(), true);
    if (!v)
        throw SheetRowError(row, QStringLiteral("the %1 \"%2\" is not a number.").arg(what, cell.toText()));
    return *v;
}

// A date cell of a reference, as stored (ISO); a text in "dd-MM-yyyy", "dd/MM/yyyy" or ISO form.
QVariant asSheetDate(const XlsxCell& cell, int row, const QString& what) {
    if (cell.isEmpty())
        return QVariant();
    if (cell.kind == XlsxCell::Date)
        return isoDate(cell.date);
    const QString t = cell.toText().trimmed();
    for (const char* f : {"dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return isoDate(d);
    }
    throw SheetRowError(row, QStringLiteral("the %1 \"%2\" is not a date.").arg(what, cell.toText()));
}

// The rows of a table whose name column equals name, letter case ignored (the name columns
// compare without case).
QVector<QVariantMap> byName(const QSqlDatabase& db, const QString& table, const QString& column,
                            const QString& name) {
    return rows(db,
                QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY %3")
                    .arg(ident(table), ident(column), table == QLatin1String("Account")
                                                          ? QStringLiteral("AccountID")
                                                          : QStringLiteral("AccountsGroupID")),
                {name});
}

}  // namespace

AccountImportResult importAccountSheet(const XlsxSheet& sheet, int lastRow, bool overwrite) {
    const QSqlDatabase db = companyDb();
    AccountImportResult result;
    Transaction t(db);
    const int last = std::max(lastRow, 2);
    for (int r = 2; r <= last; ++r) {
        auto cell = [&](int c) -> const XlsxCell& { return sheet.cell(r, c); };
        const QString name = cell(1).toText().trimmed();
        if (name.isEmpty())
            continue;
        const QString groupName = cell(2).toText().trimmed();
        if (groupName.isEmpty())
            throw SheetRowError(r, QStringLiteral("the account \"%1\" names no group.").arg(name));

        QVariantMap values;
        const double opBal = asSheetAmount(cell(3), r, QStringLiteral("opening balance"));
        const QString dc = cell(4).toText();
        values.insert(QStringLiteral("AccountName"), name);
        values.insert(QStringLiteral("OpBal"), money(opBal));
        values.insert(QStringLiteral("DC"), dc);
        values.insert(QStringLiteral("OpBal1"), money(dc == QLatin1String("D") ? opBal : -opBal));
        for (const AsTextColumn& c : kAsTextColumns)
            values.insert(QLatin1String(c.field), cell(c.col).toText());
        values.insert(QStringLiteral("Birthday"), cell(13).toText());
        values.insert(QStringLiteral("Anniversary"), cell(14).toText());
        values.insert(QStringLiteral("PartyType"), cell(18).isEmpty() ? QStringLiteral("N.A.") : cell(18).toText());
        values.insert(QStringLiteral("BillByBill"), cell(24).isEmpty() ? QStringLiteral("0") : cell(24).toText());
        values.insert(QStringLiteral("CreditLimit"), money(asSheetAmount(cell(25), r, QStringLiteral("credit limit"))));
        values.insert(QStringLiteral("BillLimit"), money(asSheetAmount(cell(26), r, QStringLiteral("bill limit"))));
        values.insert(QStringLiteral("CreditDaysSale"), asSheetCount(cell(27), r, QStringLiteral("credit days (sale)")));
        values.insert(QStringLiteral("CreditDaysPurchase"),
                      asSheetCount(cell(28), r, QStringLiteral("credit days (purchase)")));
        values.insert(QStringLiteral("ON3"), asSheetCount(cell(41), r, QStringLiteral("UCard No.")));
        values.insert(QStringLiteral("OT24"), cell(46).toText());

        // The group: found by name, or made under no parent.
        const auto groups = byName(db, QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupName"), groupName);
        if (groups.size() > 1)
            throw SheetRowError(r, QStringLiteral("the group name \"%1\" matches more than one group.").arg(groupName));
        if (groups.isEmpty()) {
            const qint64 gid = nextKey(db, QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
            insertRow(db, QStringLiteral("AccountsGroup"),
                      {{QStringLiteral("AccountsGroupID"), gid},
                       {QStringLiteral("AccountsGroupName"), groupName},
                       {QStringLiteral("PrimaryGroup"), QStringLiteral("N")},
                       {QStringLiteral("UnderGroupID"), 0},
                       {QStringLiteral("UnderGroup"), QStringLiteral("N.A.")},
                       {QStringLiteral("DC"), QStringLiteral("D")},
                       {QStringLiteral("Tag"), QStringLiteral("Y")},
                       {QStringLiteral("OT1"), QStringLiteral("ANNEXURE")}});
            ++result.groupsCreated;
            values.insert(QStringLiteral("AccountsGroupID"), gid);
            values.insert(QStringLiteral("AccountsGroupName"), groupName);
            values.insert(QStringLiteral("UnderGroupID"), 0);
            values.insert(QStringLiteral("UnderGroupName"), QStringLiteral("N.A."));
        } else {
            const QVariantMap& g = groups.first();
            values.insert(QStringLiteral("AccountsGroupID"), g.value(QStringLiteral("AccountsGroupID")));
            values.insert(QStringLiteral("AccountsGroupName"), g.value(QStringLiteral("AccountsGroupName")));
            values.insert(QStringLiteral("UnderGroupID"), g.value(QStringLiteral("UnderGroupID")));
            values.insert(QStringLiteral("UnderGroupName"), g.value(QStringLiteral("UnderGroup")));
        }

        const auto existing = byName(db, QStringLiteral("Account"), QStringLiteral("AccountName"), name);
        if (!existing.isEmpty()) {
            if (!overwrite || existing.size() > 1) {
                result.skipped << name;
                continue;
            }
            const QVariant id = existing.first().value(QStringLiteral("AccountID"));
            updateRow(db, QStringLiteral("Account"), values, QStringLiteral("AccountID"), id);
            RefreshMasterBalance(id.toLongLong());
            ++result.updated;
            continue;
        }
        const qint64 id = nextKey(db, QStringLiteral("Account"), QStringLiteral("AccountID"));
        values.insert(QStringLiteral("AccountID"), id);
        values.insert(QStringLiteral("Tag"), QStringLiteral("Y"));
        values.insert(QStringLiteral("OT7"), QStringLiteral("N.A."));
        values.insert(QStringLiteral("OT9"), QString(QLatin1String("")));
        values.insert(QStringLiteral("AnnualDR"), 0);
        values.insert(QStringLiteral("Amount1"), values.value(QStringLiteral("OpBal1")));
        insertRow(db, QStringLiteral("Account"), values);
        ++result.created;
    }
    t.commit();
    return result;
}

RefImportResult importOpeningRefSheet(const XlsxSheet& sheet) {
    const QSqlDatabase db = companyDb();
    RefImportResult result;
    Transaction t(db);
    for (int r = 1;; ++r) {
        auto cell = [&](int c) -> const XlsxCell& { return sheet.cell(r, c); };
        const QString name = cell(1).toText();
        if (name.isEmpty())
            break;
        const auto accounts = byName(db, QStringLiteral("Account"), QStringLiteral("AccountName"), name.trimmed());
        if (accounts.isEmpty()) {
            ++result.unmatched;
            continue;
        }
        if (accounts.size() > 1)
            throw SheetRowError(r, QStringLiteral("the name \"%1\" matches more than one account.").arg(name));
        const QVariantMap& a = accounts.first();
        const double amount = asSheetAmount(cell(7), r, QStringLiteral("amount"));
        const QString side = cell(8).toText();
        const QVariant entryDate = asSheetDate(cell(5), r, QStringLiteral("entry date"));
        const QVariant dueDate = asSheetDate(cell(6), r, QStringLiteral("due date"));
        const QVariant accountId = a.value(QStringLiteral("AccountID"));

        // Reference numbers are unique over the whole table, so that adjustments find their bill.
        const qint64 refId = nextKey(db, QStringLiteral("Ref"), QStringLiteral("RefID"));
        insertRow(db, QStringLiteral("Ref"),
                  {{QStringLiteral("RefID"), refId},
                   {QStringLiteral("RefNo"), 0},
                   {QStringLiteral("VoucherID"), 0},
                   {QStringLiteral("VchNo"), 0},
                   {QStringLiteral("TransactionType"), cell(2).toText()},
                   {QStringLiteral("AccountID"), accountId},
                   {QStringLiteral("AccountName"), a.value(QStringLiteral("AccountName"))},
                   {QStringLiteral("Method"), cell(3).toText()},
                   {QStringLiteral("RefAmount"), money(amount)},
                   {QStringLiteral("DC"), side},
                   {QStringLiteral("DueDate"), dueDate},
                   {QStringLiteral("OT1"), cell(4).toText()},
                   {QStringLiteral("OT2"), QStringLiteral("Account")},
                   {QStringLiteral("EntryDate"), entryDate}});

        // The signed opening balance moves by the bill; its size and side follow.
        const QVariant stored1 = a.value(QStringLiteral("OpBal1"));
        Amount signedBal = stored1.isNull()
                               ? (a.value(QStringLiteral("DC")).toString() == QLatin1String("D")
                                      ? Amount::fromStored(a.value(QStringLiteral("OpBal")))
                                      : -Amount::fromStored(a.value(QStringLiteral("OpBal"))))
                               : Amount::fromStored(stored1);
        const Amount bill = Amount::fromStored(amount);
        signedBal += side == QLatin1String("D") ? bill : -bill;
        exec(db, QStringLiteral("UPDATE Account SET OpBal=?, DC=?, OpBal1=? WHERE AccountID=?"),
             {signedBal.abs().toVariant(), signedBal.sign() < 0 ? QStringLiteral("C") : QStringLiteral("D"),
              signedBal.toVariant(), accountId});
        RefreshMasterBalance(accountId.toLongLong());
        ++result.created;
    }
    t.commit();
    return result;
}

}  // namespace hv
