/*
 * Builds one parameterised query for the instalments due up to a date and turns its rows into list
 * lines, print rows or a workbook. ecbFrom assembles the FROM and WHERE text while the condition
 * helpers append to the same parameter list, so text and values must grow in the same order. load
 * reads the whole result at once; pages first reads only row keys and amounts, then fetches full
 * lines for the keys it is asked for. Both use the same condition, order and balance rule, and
 * both read lines through ecbRead. The column enum ties together the cells, typed rows, headings
 * and sheet columns.
 */
#include "casebooks/CollectionBook.h"

#include "data/AccountGroups.h"
#include "cases/CaseSearch.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Xlsx.h"
#include "reports/PrintingTable.h"
#include "reports/QueryRowSource.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace hv {

namespace {

// Holds one placeholder. The C++ literal yields a single backslash as the escape character, so the
// bound value must come from likePrefix or likeEscape, which escape the typed text to match.
constexpr const char* kEcbLike = " LIKE ? ESCAPE '\\'";

// Heading and width in twips of each column, in list order: the shown ones fit the window of a
// 1366 x 768 screen whole.
struct EcbColumn {
    const char* heading;
    // Zero hides the column in the list, yet the column keeps its place in the enum and is still
    // written to the workbook.
    int twips;
};
// Indexed by CollectionColumn, so a new enum entry needs its line here at the same position. Two
// columns share the heading "Balance": the first is the instalment's, the hidden one the party's.
// A lookup by heading would confuse them.
constexpr EcbColumn kEcbColumns[ColCount] = {
    {"RefID", 250},  {"Group", 1500},   {"Name", 3300},      {"Type", 0},          {"Case Dt.", 0},
    {"Case No.", 1000}, {"EMI Amt.", 1500}, {"Recd Amt.", 1500}, {"Balance", 1500},   {"Due Dt.", 1300},
    {"Days", 800},   {"EMI No.", 1100}, {"Balance", 0},      {"Bal", 0},           {"City", 1000},
    {"SaleType", 0}, {"SupplierName", 0}, {"Details", 0},    {"ID", 0},            {"Mobile", 1500},
};

// The condition a field puts on the party (an Account row aliased "a"). second: the second
// field, whose "CaseNo" must match the whole case number.
void ecbPartyCondition(const CollectionSearch& s, bool second, QStringList& where, QVariantList& params) {
    // Neither a condition nor a value is added here, which keeps placeholders and parameters in
    // step for an entry that cannot be searched.
    if (s.text.isEmpty() || !CollectionBook::canSearchBy(s.pick))
        return;
    const QString like = QString::fromLatin1(kEcbLike);
    // This text opens a parenthesis after IN that each branch using it has to close.
    const QString cases = QStringLiteral("a.AccountID IN (SELECT PartyID FROM Voucher WHERE TransactionType = 'New Case' AND ");
    QVariant value = likePrefix(s.text);
    QString condition;
    if (s.pick == QLatin1String("AccountName"))
        condition = QStringLiteral("a.AccountName") + like;
    else if (s.pick == QLatin1String("Group"))
        condition = QStringLiteral("a.AccountsGroupName") + like;
    else if (s.pick == QLatin1String("Area"))
        condition = QStringLiteral("a.OT20") + like;
    else if (s.pick == QLatin1String("Address"))
        condition = QStringLiteral("a.Address") + like;
    else if (s.pick == QLatin1String("City"))
        // a party without a city counts as the city "0"
        condition = QStringLiteral("COALESCE(a.city, '0')") + like;
    else if (s.pick == QLatin1String("Agent Name"))
        condition = cases + QStringLiteral("BrokerName") + like + QLatin1Char(')');
    else if (s.pick == QLatin1String("CaseNo")) {
        // The parties of the new cases of the number, and of those carried into this year.
        condition = QStringLiteral("(") + cases + QStringLiteral("PurchaseBillNo") + like +
                    QStringLiteral(") OR a.AccountID IN (SELECT AccountID FROM Ref WHERE VoucherID = 0 AND "
                                   "Method = 'New Ref' AND TransactionType = 'New Case' AND OT1") +
                    like + QStringLiteral("))");
        // Without the trailing wildcard LIKE compares the whole number: "12" in the second field
        // finds case 12 only, while in the first field it also finds 120 and 123.
        value = second ? QVariant(likeEscape(s.text)) : QVariant(likePrefix(s.text));
        where << condition;
        // The condition has two placeholders, one for this year's vouchers and one for the carried
        // cases, so the value is bound twice. The return skips the single binding at the end of
        // the function.
        params << value << value;
        return;
    } else
        return;
    where << condition;
    // Each branch that gets here has put exactly one placeholder into its condition.
    params << value;
}

// The condition the first field puts on the instalment (a Ref row aliased "r"): for name, group,
// area, address and city the same of the instalment's party; for agent and case number only the
// instalments of the matching cases.
void ecbInstalmentCondition(const CollectionSearch& s, QStringList& where, QVariantList& params) {
    // Same guard as in ecbPartyCondition, so a field that does not narrow the parties does not
    // narrow the instalments either.
    if (s.text.isEmpty() || !CollectionBook::canSearchBy(s.pick))
        return;
    // Tells the shared case search which columns of the "r" row to test; the aliases must match
    // those in ecbFrom.
    const CaseSearchColumns columns{QStringLiteral("r.AccountID"), QStringLiteral("r.AccountName"),
                                    QStringLiteral("r.VoucherID"), QString(), QStringLiteral("r.RefID")};
    const QString like = QString::fromLatin1(kEcbLike);
    if (s.pick == QLatin1String("AccountName") || s.pick == QLatin1String("Group") || s.pick == QLatin1String("Area")) {
        // The shared search appends its own text and values to where and params, so nothing is
        // bound here.
        caseSearchCondition(s.pick, s.text, columns, where, params);
    } else if (s.pick == QLatin1String("CaseNo")) {
        // The shared search knows this entry as "Case No.", the book's list as "CaseNo"; passing
        // s.pick unchanged would hand it the wrong name.
        caseSearchCondition(QStringLiteral("Case No."), s.text, columns, where, params);
    } else if (s.pick == QLatin1String("Address") || s.pick == QLatin1String("City")) {
        where << QStringLiteral("r.AccountID IN (SELECT AccountID FROM Account WHERE ") +
                     (s.pick == QLatin1String("City") ? QStringLiteral("city") : QStringLiteral("Address")) + like +
                     QLatin1Char(')');
        params << likePrefix(s.text);
    } else if (s.pick == QLatin1String("Agent Name")) {
        where << QStringLiteral("r.VoucherID IN (SELECT VoucherID FROM Voucher WHERE TransactionType = 'New Case' "
                                "AND BrokerName") +
                     like + QLatin1Char(')');
        params << likePrefix(s.text);
    }
}

// A NULL becomes an empty cell instead of 0, so a number that was not stored can be told from a
// stored zero.
TypedCell ecbNumber(const QVariant& v) { return v.isNull() ? TypedCell() : TypedCell(v.toDouble()); }

}  // namespace

QStringList CollectionBook::searchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Group"),         QStringLiteral("Address"),
            QStringLiteral("Area"),        QStringLiteral("City"),          QStringLiteral("Phone"),
            QStringLiteral("Mobile"),      QStringLiteral("Sale Type"),     QStringLiteral("Supplier Name"),
            QStringLiteral("Agent Name"),  QStringLiteral("Remarks"),       QStringLiteral("CaseNo")};
}

bool CollectionBook::canSearchBy(const QString& pick) {
    // Each entry here needs a branch in ecbPartyCondition and in ecbInstalmentCondition. An entry
    // without one would be accepted as searchable and then narrow nothing. The comparison is
    // exact, letter case included.
    static const QStringList searchable{QStringLiteral("AccountName"), QStringLiteral("Group"),
                                        QStringLiteral("Address"),     QStringLiteral("Area"),
                                        QStringLiteral("City"),        QStringLiteral("Agent Name"),
                                        QStringLiteral("CaseNo")};
    return searchable.contains(pick);
}

QString CollectionBook::noSearchText(const QString& pick) {
    return QStringLiteral("The collection book cannot be searched by \"%1\".\nChoose another search entry or clear "
                          "its text.")
        .arg(pick);
}

namespace {

// The instalments of the book: the Ref rows aliased "r" of the chosen parties (Account "a"), with
// the bound values of the condition.
QString ecbFrom(const QDate& asOn, const CollectionSearch& first, const CollectionSearch& second,
                QVariantList& params) {
    // An instalment of a party stands under debtors or creditors by its primary group as written
    // on the row, or by its own group at any depth below them (a party of a third-level group
    // carries a parent that is no primary group).
    const QList<AccountGroup> parties{AccountGroup::SundryDebtors, AccountGroup::SundryCreditors};
    // The group and due date tests sit in the join, ahead of WHERE, so their values come first in
    // params. A party with several instalments gives one row for each of them.
    const QString from = QStringLiteral("FROM Account a JOIN Ref r ON r.AccountID = a.AccountID AND (r.UnderGroupID "
                                        "IN (%1) OR r.AccountsGroupID IN (%2)) AND r.Method = 'New Ref' AND "
                                        "r.DC = 'D' AND r.DueDate <= ? WHERE ")
                             .arg(bindGroups(parties, params), groupsBelowSql(parties, params));
    // Must follow the group values and precede all WHERE values, because the placeholders are
    // filled by position.
    params << isoDate(asOn);
    // The party itself has to stand below the debtors, although the join also accepts instalments
    // written under creditors. This first condition is unconditional, so the WHERE clause is never
    // left empty when both search fields are blank.
    QStringList where{
        QStringLiteral("a.AccountsGroupID IN (%1)").arg(groupsBelowSql({AccountGroup::SundryDebtors}, params))};
    // These three calls add conditions and values side by side; moving a value without its
    // condition would shift each later binding. Only the first field goes on to narrow the
    // instalments.
    ecbPartyCondition(first, false, where, params);
    ecbPartyCondition(second, true, where, params);
    ecbInstalmentCondition(first, where, params);
    return from + where.join(QStringLiteral(" AND "));
}

// The book's order, the instalment's own row last so that every line has its place.
constexpr const char* kEcbOrder = " ORDER BY a.AccountsGroupName, a.AccountName, a.AccountID, r.DueDate, r.RefID, r.rowid";

// What an instalment has received: every credit set-off of its RefID.
constexpr const char* kEcbReceived =
    "(SELECT SUM(x.RefAmount) FROM Ref x WHERE x.RefID = r.RefID AND x.Method = 'Adjustment' AND x.DC = 'C')";

// A line's columns: the instalment with its credit set-offs (by RefID) and its party's ledger
// total (by AccountID), both through their indexes; the instalment's row last.
QString ecbColumns() {
    // ecbRead takes these columns by number, 0 for RefID up to 14 for the mobile, and the paged
    // read takes the rowid as 15. Inserting a column means renumbering both. The text has no
    // placeholders, so it can precede the text of ecbFrom without disturbing its parameters.
    return QStringLiteral("SELECT r.RefID, a.AccountsGroupName, a.AccountName, r.TransactionType, r.EntryDate, r.OT1, "
                          "r.RefAmount, ") +
           QString::fromLatin1(kEcbReceived) +
           QStringLiteral(", r.DueDate, r.RefNo, a.OpBal, a.DC, "
                          "(SELECT SUM(l.Amount1) FROM Ledger l WHERE l.AccountID = a.AccountID), a.city, a.mobile, "
                          "r.rowid ");
}

// An instalment's balance as the line shows it: its amount less what it received, to the paisa.
Amount ecbBalance(const QVariant& amount, const QVariant& received) {
    // Subtracts first and converts once, so the two sides are not rounded separately. The SUM is
    // NULL when nothing was received and reads as 0: 1500 with no set-off stays 1500. Receipts
    // above the amount give a negative balance.
    return Amount::fromStored(amount.toDouble() - received.toDouble());
}

// Reads the row the query stands on without moving it, so the caller must have stepped to a valid
// row. The sale type, supplier, details and ID cells are not filled and stay empty.
CollectionLine ecbRead(const QSqlQuery& q, const QDate& asOn) {
    CollectionLine line;
    auto& c = line.cells;
    line.refId = ecbNumber(q.value(0));
    line.caseDate = dateFromIso(q.value(4));
    line.emiAmt = Amount::fromStored(q.value(6).toDouble());
    line.recdAmt = Amount::fromStored(q.value(7).toDouble());
    // Taken from the raw stored values, not from the two amounts above, so the line shows exactly
    // the balance that pages tested and totalled.
    line.balance = ecbBalance(q.value(6), q.value(7));
    line.emiNo = ecbNumber(q.value(9));
    c[ColRefID] = storedNumberText(q.value(0), QString());
    c[ColGroup] = storedText(q.value(1));
    c[ColName] = storedText(q.value(2));
    c[ColType] = storedText(q.value(3));
    c[ColCaseDate] = formatDate(dateFromIso(q.value(4)));
    c[ColCaseNo] = storedText(q.value(5));
    c[ColEmiAmt] = line.emiAmt.format00();
    c[ColRecdAmt] = line.recdAmt.format00();
    c[ColBalance] = line.balance.format00();
    const QDate due = dateFromIso(q.value(8));
    line.dueDate = due;
    c[ColDueDate] = formatDate(due);
    // Without a readable due date the days stay an empty cell, not 0, which would mean due on the
    // as-on date itself.
    if (due.isValid()) {
        // Counts forward from the due date: an instalment due ten days before asOn gives 10.
        line.days = due.daysTo(asOn);
        c[ColDays] = QString::number(due.daysTo(asOn));
    }
    c[ColEmiNo] = storedNumberText(q.value(9), QString());
    // The opening balance gets its side from the DC column, while the ledger sum carries its own
    // sign, debits above zero. With a ledger sum of 200, an opening 500 on debit gives 700, shown
    // as "700 Dr."; the same 500 on credit gives 200 - 500 = -300, shown as "300 Cr.".
    const double opening = q.value(10).toDouble();
    const double ledger = q.value(12).toDouble();
    // The opening balance and the ledger's sum taken to paise together.
    line.partyBalance = Amount::fromStored(isDebit(q.value(11).toString()) ? opening + ledger : ledger - opening);
    c[ColPartyBalance] = CollectionBook::partyBalanceText(line.partyBalance);
    c[ColPartyBal] = line.partyBalance.plain();
    c[ColCity] = storedText(q.value(13));
    c[ColMobile] = storedText(q.value(14));
    return line;
}

}  // namespace

QVector<CollectionLine> CollectionBook::load(const QDate& asOn, const CollectionSearch& first,
                                             const CollectionSearch& second, bool keepCleared) {
    // One statement for the whole book.
    QVariantList params;
    // Has to run before exec, since it also fills params.
    const QString from = ecbFrom(asOn, first, second, params);
    QSqlQuery q = exec(companyDb(), ecbColumns() + from + QString::fromLatin1(kEcbOrder), params);
    QVector<CollectionLine> out;
    while (q.next()) {
        CollectionLine line = ecbRead(q, asOn);
        // Tested on the converted amount rather than in SQL, so a leftover fraction below a paisa
        // from the double arithmetic counts as cleared. An overpaid instalment is not zero and
        // stays listed.
        if (!keepCleared && line.balance.isZero())
            continue;
        out << line;
    }
    return out;
}

CollectionPages CollectionBook::pages(const QDate& asOn, const CollectionSearch& first,
                                      const CollectionSearch& second, bool keepCleared) {
    // Which instalments are listed, in the book's order, and their balances, from the amounts
    // alone; the lines' other columns (the party's ledger total among them) page by page.
    QVariantList params;
    // The same text and values as in load, so both list the same instalments in the same order.
    const QString from = ecbFrom(asOn, first, second, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT r.rowid, r.RefAmount, ") + QString::fromLatin1(kEcbReceived) +
                           QLatin1Char(' ') + from + QString::fromLatin1(kEcbOrder),
                       params);
    QVector<qint64> keys;
    QVector<Amount> balances;
    while (q.next()) {
        const Amount balance = ecbBalance(q.value(1), q.value(2));
        // This must stay the same test as in load, or the paged list and the full one would differ
        // in their lines.
        if (!keepCleared && balance.isZero())
            continue;
        keys << q.value(0).toLongLong();
        balances << balance;
    }
    CollectionPages out;
    // Comes from all kept balances, so it is complete before a single page has been read.
    out.total = total(balances);
    // The function runs later, when a page is asked for, so asOn is captured by value; a reference
    // would dangle once pages has returned. A database error raised while reading a page therefore
    // surfaces then, not in this call.
    out.source = std::make_unique<KeyedRowSource<CollectionLine>>(keys, [asOn](const QVector<qint64>& page) {
        QStringList marks;
        QVariantList ids;
        for (qint64 k : page) {
            marks << QStringLiteral("?");
            ids << k;
        }
        // The search conditions are not repeated, because the keys are already the result of them.
        // A page shows the values stored at the time it is read, while the total keeps the figure
        // from the first statement.
        QSqlQuery rows = exec(companyDb(),
                              ecbColumns() +
                                  QStringLiteral("FROM Ref r JOIN Account a ON a.AccountID = r.AccountID "
                                                 "WHERE r.rowid IN (%1)")
                                      .arg(marks.join(QLatin1Char(','))),
                              ids);
        // SQL promises no order for an IN list, so the rows are collected by rowid, column 15, and
        // then laid out in the order of the keys.
        QHash<qint64, CollectionLine> byKey;
        while (rows.next())
            byKey.insert(rows.value(15).toLongLong(), ecbRead(rows, asOn));
        QVector<CollectionLine> lines;
        lines.reserve(page.size());
        // A key whose row, or whose account, has gone since the first statement is skipped, so the
        // result can be shorter than the page.
        for (qint64 k : page)
            if (auto it = byKey.find(k); it != byKey.end())
                lines << *it;
        return lines;
    });
    return out;
}

QString CollectionBook::partyBalanceText(Amount balance) {
    // Zero falls through to the credit side. The negation below removes the minus sign, as the
    // suffix already tells the side.
    if (balance.sign() > 0)
        return balance.plain() + QStringLiteral(" Dr.");
    return (-balance).plain() + QStringLiteral(" Cr.");
}

QString CollectionBook::total(const QVector<Amount>& balances) {
    if (balances.isEmpty())
        return QStringLiteral("0");
    // Lines that cancel out read "0.00"; the bare "0" above stands only for an empty list.
    return sumOf(balances).format00();
}

TypedRow CollectionLine::typedRow() const {
    const auto date = [](const QDate& d) { return d.isValid() ? TypedCell(d) : TypedCell(); };
    // The values must stand in CollectionColumn order, since columns() and writeWorkbook pair them
    // by index. The party's balance appears twice: as text with its side, and as a signed amount.
    return TypedRow{{refId, cells[ColGroup], cells[ColName], cells[ColType], date(caseDate), cells[ColCaseNo], emiAmt,
                     recdAmt, balance, date(dueDate), days, emiNo, cells[ColPartyBalance], partyBalance,
                     cells[ColCity], cells[ColSaleType], cells[ColSupplierName], cells[ColDetails], cells[ColID],
                     cells[ColMobile]}};
}

const QVector<TypedColumn>& CollectionBook::columns() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // callers to keep.
    static const QVector<TypedColumn> list = [] {
        QVector<TypedColumn> out;
        for (int c = 0; c < ColCount; ++c) {
            CellKind kind = CellKind::Text;
            Qt::Alignment align = Qt::AlignLeft;
            // Sets the kind of value only; the second switch sets the alignment on its own. The
            // party balance with "Dr." or "Cr." stays Text because its suffix keeps it from being
            // a number.
            switch (c) {
            case ColRefID:
            case ColEmiNo:
                kind = CellKind::Number;
                break;
            case ColDays:
                kind = CellKind::Integer;
                break;
            case ColCaseDate:
            case ColDueDate:
                kind = CellKind::Date;
                break;
            case ColEmiAmt:
            case ColRecdAmt:
            case ColBalance:
                kind = CellKind::Amount00;
                break;
            case ColPartyBal:
                kind = CellKind::AmountPlain;
                break;
            default:
                break;
            }
            switch (c) {
            case ColCaseDate:
            case ColCaseNo:
            case ColDueDate:
            case ColDays:
            case ColEmiNo:
                align = Qt::AlignHCenter;
                break;
            case ColEmiAmt:
            case ColRecdAmt:
            case ColBalance:
                align = Qt::AlignRight;
                break;
            default:
                break;
            }
            // The last value is true for RefID alone, which makes that column carry the tick.
            out.push_back({kEcbColumns[c].heading, kEcbColumns[c].twips, align, kind, c == ColRefID});
        }
        return out;
    }();
    return list;
}

void CollectionBook::writePrinting(const QVector<CollectionLine>& lines, Amount total, const QDate& asOn) {
    PrintingWriter w(HeaderColumn::TINNo);
    const QString c2 = w.header().value(QStringLiteral("c2")).toString().left(50);
    const QString c3 = w.header().value(QStringLiteral("c3")).toString().left(50);
    // Days is held as an integer and the EMI number as a double, so both are tried; an empty cell
    // prints as 0.
    const auto number = [](const TypedCell& cell) {
        if (const double* d = std::get_if<double>(&cell))
            return *d;
        if (const qint64* i = std::get_if<qint64>(&cell))
            return double(*i);
        return 0.0;
    };
    for (const CollectionLine& line : lines) {
        const auto& c = line.cells;
        // The total, the title, the date and the company lines are repeated in each row. N6 keeps
        // the sign of the party's balance and N7 drops it: a balance of -300 gives -300 and 300.
        w.addRow({{QStringLiteral("t1"), c[ColGroup]},
                  {QStringLiteral("t2"), c[ColName]},
                  {QStringLiteral("t3"), c[ColCaseDate]},
                  {QStringLiteral("t4"), c[ColCaseNo]},
                  {QStringLiteral("T5"), c[ColType]},
                  {QStringLiteral("T6"), c[ColPartyBalance]},
                  {QStringLiteral("T7"), c[ColDueDate]},
                  {QStringLiteral("T8"), c[ColCity]},
                  {QStringLiteral("T19"), c[ColMobile]},
                  {QStringLiteral("N1"), line.emiAmt.toDouble()},
                  {QStringLiteral("N2"), line.recdAmt.toDouble()},
                  {QStringLiteral("N3"), line.balance.toDouble()},
                  {QStringLiteral("N4"), number(line.days)},
                  {QStringLiteral("N5"), number(line.emiNo)},
                  {QStringLiteral("N6"), line.partyBalance.toDouble()},
                  {QStringLiteral("N7"), line.partyBalance.abs().toDouble()},
                  {QStringLiteral("ON3"), total.toDouble()},
                  {QStringLiteral("T16"), QStringLiteral("COLLECTION REGISTER AS ON ")},
                  {QStringLiteral("t17"), formatDate(asOn)},
                  {QStringLiteral("c2"), c2},
                  {QStringLiteral("c3"), c3}});
    }
    // Reached only when each row was added without an exception. With no lines it still runs,
    // having added no row.
    w.commit();
}

QString CollectionBook::workbookTitle(const QString& header, const QDate& from, const QDate& asOn) {
    return header + QStringLiteral(" From : ") + formatDate(from) + QStringLiteral(" To : ") + formatDate(asOn);
}

QStringList CollectionBook::headings() {
    QStringList out;
    for (const EcbColumn& c : kEcbColumns)
        out << QString::fromLatin1(c.heading);
    return out;
}

int CollectionBook::columnTwips(int column) {
    // A column outside the list gets 0, the same answer as a hidden one.
    return column >= 0 && column < ColCount ? kEcbColumns[column].twips : 0;
}

void CollectionBook::writeWorkbook(const QString& path, const QVector<CollectionLine>& lines,
                                   const QVector<bool>& ticked, const QString& companyName, const QString& title,
                                   const QVector<SheetTotal>& totals) {
    // The sheet starts at the list's second column: the RefID column is left out.
    constexpr int kFirst = ColGroup;
    // Twenty list columns less RefID make nineteen. Sheet column k therefore shows list column k +
    // 1, which is why each lookup below adds kFirst.
    constexpr int kSheetColumns = ColCount - kFirst;
    XlsxCellStyle companyLook;
    companyLook.bold = true;
    companyLook.fontSize = 12;
    companyLook.border = true;
    companyLook.centred = true;
    XlsxCellStyle titleLook;
    titleLook.centred = true;
    XlsxCellStyle headingLook;
    headingLook.bold = true;
    headingLook.fontSize = 12;
    headingLook.fontColor = QColor(0xFFFFFF);
    headingLook.fill = QColor(0x308DB1);  // RGB 48, 141, 177
    headingLook.border = true;
    XlsxCellStyle cellLook;
    cellLook.border = true;

    // Column widths fitted to the longest text of each column, the title rows included.
    std::array<qsizetype, kSheetColumns> widest{};
    // The company name and title start in the first column, so the longer of them sets its least
    // width even though they are merged across nine columns.
    widest[0] = std::max(companyName.size(), title.size());
    const QStringList heads = headings();
    // A heading counts for a fifth more than its length, in whole characters: "Recd Amt." has 9
    // and counts as 9 * 12 / 10 = 10.
    for (int k = 0; k < kSheetColumns; ++k)
        widest[size_t(k)] = std::max(widest[size_t(k)], heads.at(k + kFirst).size() * 12 / 10);

    XlsxWriter book(path);
    book.addSheet();
    // Rows and columns count from zero here, so 0 to 8 means A to I.
    book.mergeCells(0, 0, 0, 8, companyName, companyLook);
    book.mergeCells(1, 0, 1, 8, title, titleLook);
    for (int k = 0; k < kSheetColumns; ++k)
        book.writeText(2, k, heads.at(k + kFirst), headingLook);
    const QVector<TypedColumn>& kinds = columns();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // value() gives false past the end, so a ticked list shorter than the lines leaves the
        // rest out instead of failing.
        if (!ticked.value(i))
            continue;
        const auto& c = lines.at(i).cells;
        const TypedRow typed = lines.at(i).typedRow();
        // The row comes from the position in the list, not from the number of lines written so
        // far; the first line, i = 0, goes to the fourth sheet row. The limit is applied before
        // the cast so that a huge index cannot overflow int.
        const int row = int(std::min<qsizetype>(i + 3, 1048576));
        for (int k = 0; k < kSheetColumns; ++k) {
            writeSheetCell(book, row, k, typed.cells.value(k + kFirst), kinds.at(k + kFirst).kind, cellLook);
            // Measured on the text the list shows, since the cell itself may hold a number or a
            // date. Only ticked lines widen a column.
            widest[size_t(k)] = std::max(widest[size_t(k)], c[size_t(k + kFirst)].size());
        }
    }
    XlsxCellStyle totalLook = cellLook;
    totalLook.bold = true;
    // Placed by the length of the whole list, ticked or not: three lines take zero-based rows 3 to
    // 5, row 6 stays empty and the totals start at 7.
    writeSheetTotals(book, int(std::min<qsizetype>(lines.size() + 4, 1048575)), 0, totals, totalLook, totalLook);
    // Widths can be set only now that all written lines have been measured. The cap of 250 plus
    // the margin of 2 stays under Excel's limit of 255 characters for a column.
    for (int k = 0; k < kSheetColumns; ++k)
        book.setColumnWidth(k, double(std::min<qsizetype>(widest[size_t(k)], 250)) + 2);
    book.close();
}

}  // namespace hv
