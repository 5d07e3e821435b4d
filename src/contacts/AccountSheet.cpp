#include "contacts/AccountSheet.h"

#include "app/DataEvents.h"
#include "app/Rights.h"
#include "masters/AccountService.h"
#include "masters/Balances.h"
#include "masters/Groups.h"
#include "masters/OpeningBalances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReader.h"

#include <QDate>
#include <QSet>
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
        QList<qint64> ids;
        for (const QVariantMap& a : accounts)
            ids << a.value(QStringLiteral("AccountID")).toLongLong();
        RefreshMasterBalances(ids);
        for (QVariantMap& a : accounts)
            a.insert(QStringLiteral("Amount1"),
                     scalar(db, QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID=?"),
                            {a.value(QStringLiteral("AccountID"))}));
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
        // Money: a number in two decimals.
        auto money = [&](int col, const char* field) {
            const QVariant v = a.value(QLatin1String(field));
            if (!v.isNull())
                book.writeAmount(row, col - 1, Amount::fromStored(v));
        };
        text(1, "AccountName");
        text(2, "AccountsGroupName");
        switch (balance) {
        case SheetBalance::Opening:
            money(3, "OpBal");
            text(4, "DC");
            break;
        case SheetBalance::Closing: {
            // The balance's size beside its own side, whatever side the opening stood on.
            const Amount closing = Amount::fromStored(a.value(QStringLiteral("Amount1")));
            const bool debit = closing.sign() > 0;
            book.writeAmount(row, 2, closing.abs());
            if (selectedIds)
                book.writeText(row, 3, debit ? QStringLiteral("Dr.") : QStringLiteral("Cr."));
            else
                book.writeText(row, 3, debit ? QStringLiteral("D") : QStringLiteral("C"));
            break;
        }
        case SheetBalance::None:
            book.writeAmount(row, 2, Amount());
            text(4, "DC");
            break;
        }
        for (const AsTextColumn& c : kAsTextColumns)
            text(c.col, c.field);
        text(13, "Birthday");
        text(14, "Anniversary");
        text(18, "PartyType");
        text(24, "BillByBill");
        money(25, "CreditLimit");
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

SheetRowError::SheetRowError(int row, const QString& reason, int col, const QString& sheet)
    : std::runtime_error(reason.toStdString()), m_row(row), m_col(col), m_sheet(sheet), m_reason(reason) {}

QString SheetRowError::message() const {
    if (m_col > 0)
        return QStringLiteral("Sheet \"%1\", row %2, column %3: %4\nNothing was imported.")
            .arg(m_sheet)
            .arg(m_row)
            .arg(xlsxColumnName(m_col), m_reason);
    return QStringLiteral("Row %1 of the sheet: %2\nNothing was imported.").arg(m_row).arg(m_reason);
}

namespace {

// One cell of the sheet being imported, for the readers below: a refusal names its place.
struct SheetCellAt {
    const XlsxSheet& sheet;
    int row;
    int col;
    const XlsxCell& cell() const { return sheet.cell(row, col); }
    [[noreturn]] void refuse(const QString& reason) const { throw SheetRowError(row, reason, col, sheet.name()); }
};

// An amount cell, by the amount rule of every amount box: a number cell by its plain decimal form,
// a text as typed; a cell holding no finite number (NaN, inf) is refused. Empty gives 0.
Amount asSheetAmount(const SheetCellAt& at, const QString& what) {
    const XlsxCell& cell = at.cell();
    if (cell.isEmpty())
        return Amount();
    if (cell.kind == XlsxCell::BadNumber)
        at.refuse(cell.text.trimmed().isEmpty() ? QStringLiteral("the %1 is not a number.").arg(what)
                                                : QStringLiteral("the %1 \"%2\" is not an amount.").arg(what, cell.text));
    if (cell.kind == XlsxCell::Number) {
        const QString t = plainNumber(cell.number);
        const auto v = Amount::fromTyped(t);
        if (!v)
            at.refuse(isAmountBelowPaisa(t) ? QStringLiteral("the %1 %2 has more than two decimals.").arg(what, t)
                                            : QStringLiteral("the %1 %2 is too large.").arg(what, t));
        return *v;
    }
    const auto v = Amount::fromTyped(cell.toText().trimmed());
    if (!v)
        at.refuse(isAmountBelowPaisa(cell.toText())
                      ? QStringLiteral("the %1 \"%2\" has more than two decimals.").arg(what, cell.toText())
                      : QStringLiteral("the %1 \"%2\" is not an amount.").arg(what, cell.toText()));
    return *v;
}

// A count cell (days, card number): a number or the text of one; empty gives 0.
double asSheetCount(const SheetCellAt& at, const QString& what) {
    const XlsxCell& cell = at.cell();
    if (cell.isEmpty())
        return 0.0;
    if (cell.kind == XlsxCell::Number)
        return cell.number;
    if (cell.kind == XlsxCell::BadNumber && cell.text.trimmed().isEmpty())
        at.refuse(QStringLiteral("the %1 is not a number.").arg(what));
    const auto v = cell.kind == XlsxCell::BadNumber ? std::nullopt : toNumber(cell.toText(), true);
    if (!v || !std::isfinite(*v))
        at.refuse(QStringLiteral("the %1 \"%2\" is not a number.").arg(what, cell.toText()));
    return *v;
}

// A date cell of a reference, as stored (ISO); a text in "dd-MM-yyyy", "dd/MM/yyyy" or ISO form.
QVariant asSheetDate(const SheetCellAt& at, const QString& what) {
    const XlsxCell& cell = at.cell();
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
    at.refuse(QStringLiteral("the %1 \"%2\" is not a date.").arg(what, cell.toText()));
}

// The side cell of a balance: "D", "Dr", "Dr." or "Debit" is a debit; "C", "Cr", "Cr.", "Credit" or
// an empty cell a credit, letter case and blanks around ignored. Anything else is refused.
bool asSheetDebit(const SheetCellAt& at) {
    const QString t = at.cell().toText().trimmed();
    const QString side = t.toLower();
    for (const char* d : {"d", "dr", "dr.", "debit"})
        if (side == QLatin1String(d))
            return true;
    for (const char* c : {"", "c", "cr", "cr.", "credit"})
        if (side == QLatin1String(c))
            return false;
    at.refuse(QStringLiteral("the side \"%1\" is neither debit (D, Dr., Debit) nor credit (C, Cr., Credit).").arg(t));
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

// The rows of data an import of accounts takes, top to bottom: those below the header, at most
// maxRecords of them (0: all).
QVector<int> takenSheetRows(const XlsxSheet& sheet, int maxRecords) {
    QVector<int> taken;
    for (const int r : sheet.dataRows()) {
        if (r < 2)
            continue;
        if (maxRecords > 0 && taken.size() >= maxRecords)
            break;
        taken << r;
    }
    return taken;
}

// The refusal of a row the user's rights do not cover: an account the row makes needs Add of
// Accounts Master, one it overwrites Modify.
[[noreturn]] void refuseSheetRow(int row, const QString& account, Right right) {
    const QString what = right == Right::Add ? QStringLiteral("the account \"%1\" would be made.")
                                             : QStringLiteral("the account \"%1\" would be overwritten.");
    throw SheetRowError(row, what.arg(account) + QLatin1Char(' ') + noRightText(RightsArea::Accounts, right));
}

// Refuses the whole sheet before anything is written or asked when one of its rows makes an
// account without the right to Add accounts, or overwrites one without the right to Modify them,
// as the rows are read by importAccountSheet.
void refuseSheetBeyondRights(const QSqlDatabase& db, const XlsxSheet& sheet, const QVector<int>& taken,
                             bool overwrite) {
    const bool add = can(RightsArea::Accounts, Right::Add);
    const bool modify = can(RightsArea::Accounts, Right::Modify);
    if (add && (modify || !overwrite))
        return;
    for (const int r : taken) {
        const QString name = sheet.cell(r, 1).toText().trimmed();
        if (name.isEmpty())
            continue;
        const qsizetype existing = byName(db, QStringLiteral("Account"), QStringLiteral("AccountName"), name).size();
        if (existing == 0 && !add)
            refuseSheetRow(r, name, Right::Add);
        if (existing == 1 && overwrite && !modify)
            refuseSheetRow(r, name, Right::Modify);
    }
}

}  // namespace

int accountSheetRecords(const XlsxSheet& sheet) {
    const QVector<int>& rows = sheet.dataRows();
    return int(rows.size()) - (!rows.isEmpty() && rows.first() == 1 ? 1 : 0);
}

AccountImportResult importAccountSheet(const XlsxSheet& sheet, int maxRecords, bool overwrite,
                                       const NewGroupQuestion& askNewGroup) {
    const QSqlDatabase db = companyDb();
    AccountImportResult result;
    QVector<qint64> written;
    Transaction t(db);
    const QVector<int> taken = takenSheetRows(sheet, maxRecords);
    refuseSheetBeyondRights(db, sheet, taken, overwrite);
    // The new accounts take their keys in one step, as a run from one above every key given
    // before (issueKey's rule), and the mark is raised once to the last of them: nothing else
    // writes an account inside this transaction.
    qint64 sheetKey = 0;
    for (const int r : taken) {
        auto cell = [&](int c) -> const XlsxCell& { return sheet.cell(r, c); };
        auto at = [&](int c) { return SheetCellAt{sheet, r, c}; };
        const QString name = cell(1).toText().trimmed();
        if (name.isEmpty()) {
            result.skipped << QStringLiteral("Row %1: no account name.").arg(r);
            continue;
        }
        const QString groupName = cell(2).toText().trimmed();
        if (groupName.isEmpty())
            throw SheetRowError(r, QStringLiteral("the account \"%1\" names no group.").arg(name));

        QVariantMap values;
        const Amount opBal = asSheetAmount(at(3), QStringLiteral("opening balance"));
        const bool debit = asSheetDebit(at(4));
        // A size below zero beside its side ("-300" and "D") would count as the other side in
        // every balance and show beside this one: refused, as every road refuses it.
        if (opBal.sign() < 0)
            at(3).refuse(negativeOpeningText(name, opBal.format00() + QLatin1Char(' ') + cell(4).toText().trimmed()));
        const QString dc = debit ? QStringLiteral("D") : QStringLiteral("C");
        values.insert(QStringLiteral("AccountName"), name);
        values.insert(QStringLiteral("OpBal"), opBal.toVariant());
        values.insert(QStringLiteral("DC"), dc);
        values.insert(QStringLiteral("OpBal1"), (debit ? opBal : -opBal).toVariant());
        for (const AsTextColumn& c : kAsTextColumns)
            values.insert(QLatin1String(c.field), cell(c.col).toText());
        values.insert(QStringLiteral("Birthday"), cell(13).toText());
        values.insert(QStringLiteral("Anniversary"), cell(14).toText());
        values.insert(QStringLiteral("PartyType"), cell(18).isEmpty() ? QStringLiteral("N.A.") : cell(18).toText());
        values.insert(QStringLiteral("BillByBill"), cell(24).isEmpty() ? QStringLiteral("0") : cell(24).toText());
        values.insert(QStringLiteral("CreditLimit"), asSheetAmount(at(25), QStringLiteral("credit limit")).toVariant());
        values.insert(QStringLiteral("BillLimit"), asSheetAmount(at(26), QStringLiteral("bill limit")).toVariant());
        values.insert(QStringLiteral("CreditDaysSale"), asSheetCount(at(27), QStringLiteral("credit days (sale)")));
        values.insert(QStringLiteral("CreditDaysPurchase"), asSheetCount(at(28), QStringLiteral("credit days (purchase)")));
        values.insert(QStringLiteral("ON3"), asSheetCount(at(41), QStringLiteral("UCard No.")));
        values.insert(QStringLiteral("OT24"), cell(46).toText());

        // The group: found by name, or made by the group master under the group the user picks.
        const auto groups = byName(db, QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupName"), groupName);
        if (groups.size() > 1)
            throw SheetRowError(r, QStringLiteral("the group name \"%1\" matches more than one group.").arg(groupName));
        qint64 gid = 0;
        if (groups.isEmpty()) {
            // A new group is an Accounts Master record too: refused, before its question, to a user
            // without the right to Add (the whole sheet with it, nothing written).
            if (!can(RightsArea::Accounts, Right::Add))
                throw SheetRowError(r, QStringLiteral("the group \"%1\" of the account \"%2\" would be made. %3")
                                           .arg(groupName, name, noRightText(RightsArea::Accounts, Right::Add)));
            const std::optional<QString> under = askNewGroup ? askNewGroup(r, groupName) : std::nullopt;
            if (!under)
                throw SheetRowError(r, QStringLiteral("the group \"%1\" of the account \"%2\" is not in the books.")
                                           .arg(groupName, name));
            // Never under nothing: the group that holds it must be one in the books.
            const std::optional<GroupRow> holder = groupByName(*under);
            if (!holder || holder->name == QLatin1String("N.A."))
                throw SheetRowError(r, QStringLiteral("the group \"%1\" chosen to hold the new group \"%2\" is not in "
                                                      "the books.")
                                           .arg(*under, groupName));
            try {
                gid = saveGroup(GroupEntry{groupName, false, holder->name, true});
            } catch (const MasterRefusal& refusal) {
                throw SheetRowError(r, refusal.text());
            }
            ++result.groupsCreated;
        } else {
            gid = groups.first().value(QStringLiteral("AccountsGroupID")).toLongLong();
        }
        // The four group columns as the account master fills them for the same group.
        const std::optional<GroupRow> group = groupById(gid);
        if (!group)
            throw SheetRowError(r, QStringLiteral("the group \"%1\" is no longer in the books.").arg(groupName));
        const GroupParent parent = accountParentOf(*group);
        values.insert(QStringLiteral("AccountsGroupID"), group->id);
        values.insert(QStringLiteral("AccountsGroupName"), group->name);
        values.insert(QStringLiteral("UnderGroupID"), parent.id);
        values.insert(QStringLiteral("UnderGroupName"), parent.name);

        const auto existing = byName(db, QStringLiteral("Account"), QStringLiteral("AccountName"), name);
        if (!existing.isEmpty()) {
            if (!overwrite || existing.size() > 1) {
                QString why = existing.size() > 1
                                  ? QStringLiteral("Row %1: \"%2\" matches more than one account in the books; not imported.")
                                  : QStringLiteral("Row %1: \"%2\" is already in the books; not imported.");
                why = why.arg(r).arg(name);
                if (!opBal.isZero())
                    why += QStringLiteral(" Its opening balance on the sheet (%1 %2) was not taken.").arg(opBal.format00(), dc);
                result.skipped << why;
                continue;
            }
            const QVariant id = existing.first().value(QStringLiteral("AccountID"));
            if (const std::optional<QString> why = accountGroupRefusal(id.toLongLong(), group->id, name, group->name))
                throw SheetRowError(r, *why);
            // The account's lines and references follow it to its group, as the account save
            // moves them.
            rewriteAccountCopies(db, id.toLongLong(), name, group->id, group->name, parent);
            updateRow(db, QStringLiteral("Account"), values, QStringLiteral("AccountID"), id);
            RefreshMasterBalance(id.toLongLong());
            written << id.toLongLong();
            ++result.updated;
            continue;
        }
        if (sheetKey == 0)
            sheetKey = peekIssuedKey(db, QStringLiteral("Account"), QStringLiteral("Account"), QStringLiteral("AccountID"));
        const qint64 id = sheetKey++;
        values.insert(QStringLiteral("AccountID"), id);
        values.insert(QStringLiteral("Tag"), QStringLiteral("Y"));
        values.insert(QStringLiteral("OT7"), QStringLiteral("N.A."));
        values.insert(QStringLiteral("OT9"), QString(QLatin1String("")));
        values.insert(QStringLiteral("AnnualDR"), 0);
        values.insert(QStringLiteral("Amount1"), values.value(QStringLiteral("OpBal1")));
        insertRow(db, QStringLiteral("Account"), values);
        written << id;
        ++result.created;
    }
    if (sheetKey != 0)
        markIssuedKey(db, QStringLiteral("Account"), sheetKey - 1);
    DataEvents::accountsChangedAfterCommit(db, written);
    t.commit();
    return result;
}

RefImportResult importOpeningRefSheet(const XlsxSheet& sheet) {
    const QSqlDatabase db = companyDb();
    RefImportResult result;
    QVector<qint64> written;
    QSet<qint64> seen;
    Transaction t(db);
    for (int r = 1;; ++r) {
        auto cell = [&](int c) -> const XlsxCell& { return sheet.cell(r, c); };
        auto at = [&](int c) { return SheetCellAt{sheet, r, c}; };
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
        // A bill moves its account's opening: the first row that names an account, before any
        // write, needs the right to Modify accounts.
        if (!can(RightsArea::Accounts, Right::Modify))
            throw SheetRowError(r, QStringLiteral("the opening of the account \"%1\" would change. %2")
                                       .arg(name.trimmed(), noRightText(RightsArea::Accounts, Right::Modify)));
        const QVariantMap& a = accounts.first();
        const Amount bill = asSheetAmount(at(7), QStringLiteral("amount"));
        // The bill's side reads as the account sheet's side letters do, and is kept as "D" or "C".
        const bool billDebit = asSheetDebit(at(8));
        // A bill moves the opening by its size on its side: a size below zero is refused, as an
        // opening's is.
        if (bill.sign() < 0)
            at(7).refuse(negativeOpeningText(name.trimmed(), QStringLiteral("a bill of ") + bill.format00() + QLatin1Char(' ') +
                                                                 cell(8).toText().trimmed()));
        const QString side = billDebit ? QStringLiteral("D") : QStringLiteral("C");
        const QVariant entryDate = asSheetDate(at(5), QStringLiteral("entry date"));
        const QVariant dueDate = asSheetDate(at(6), QStringLiteral("due date"));
        const QVariant accountId = a.value(QStringLiteral("AccountID"));

        // The signed opening balance moves by the bill; its size and side follow.
        const QVariant stored1 = a.value(QStringLiteral("OpBal1"));
        Amount signedBal = stored1.isNull()
                               ? (a.value(QStringLiteral("DC")).toString() == QLatin1String("D")
                                      ? Amount::fromStored(a.value(QStringLiteral("OpBal")))
                                      : -Amount::fromStored(a.value(QStringLiteral("OpBal"))))
                               : Amount::fromStored(stored1);
        signedBal += billDebit ? bill : -bill;
        if (!signedBal.isWithinBound())
            at(7).refuse(QStringLiteral("the opening balance of \"%1\" would come to %2, beyond the largest amount.")
                             .arg(a.value(QStringLiteral("AccountName")).toString(), signedBal.format00()));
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
                   {QStringLiteral("RefAmount"), bill.toVariant()},
                   {QStringLiteral("DC"), side},
                   {QStringLiteral("DueDate"), dueDate},
                   {QStringLiteral("OT1"), cell(4).toText()},
                   {QStringLiteral("OT2"), QStringLiteral("Account")},
                   {QStringLiteral("EntryDate"), entryDate}});

        exec(db, QStringLiteral("UPDATE Account SET OpBal=?, DC=?, OpBal1=? WHERE AccountID=?"),
             {signedBal.abs().toVariant(), signedBal.sign() < 0 ? QStringLiteral("C") : QStringLiteral("D"),
              signedBal.toVariant(), accountId});
        RefreshMasterBalance(accountId.toLongLong());
        if (!seen.contains(accountId.toLongLong())) {
            seen.insert(accountId.toLongLong());
            written << accountId.toLongLong();
        }
        ++result.created;
    }
    DataEvents::accountsChangedAfterCommit(db, written);
    t.commit();
    return result;
}

}  // namespace hv
