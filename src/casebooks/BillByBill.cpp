/*
 * Works out which bills of each debtor are still unpaid by setting its receipts off against what
 * it owes, oldest first. listBillByBill makes the whole listing from keys and amounts, and
 * readBillByBillPage later adds the texts for the places asked for. loadBillByBill joins the two
 * steps for callers that want every line at once, and writeBillByBillPrinting turns completed
 * lines into print rows. The listing is a snapshot: its amounts stay as computed, and the page
 * reader drops bill lines whose ledger row no longer matches them.
 */
#include "casebooks/BillByBill.h"

#include "data/AccountGroups.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace hv {

namespace {

// The Account column each filter choice compares.
QString bbFilterColumn(const QString& pick) {
    // A column name cannot be bound as a parameter, so the choice is looked up in this fixed table
    // and its own text never enters the SQL.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("AccountName"), QStringLiteral("AccountName")},
        {QStringLiteral("Address"), QStringLiteral("address")},
        {QStringLiteral("City"), QStringLiteral("city")},
        {QStringLiteral("Phone"), QStringLiteral("phone")},
        {QStringLiteral("Mobile"), QStringLiteral("mobile")},
        {QStringLiteral("AccountsGroupName"), QStringLiteral("AccountsGroupName")},
        {QStringLiteral("Area"), QStringLiteral("OT20")},
        {QStringLiteral("AdharCardNo"), QStringLiteral("OT22")},
    };
    // An unknown choice gives an empty name, which bbFieldCondition treats as no condition.
    return columns.value(pick);
}

// Conditions and their values are added in step, because the "?" marks are matched to params by
// position alone.
void bbFieldCondition(const QString& pick, const QString& text, QStringList& where, QVariantList& params) {
    const QString column = bbFilterColumn(pick);
    if (text.isEmpty() || column.isEmpty())
        return;
    where << likePrefixFilter(QStringLiteral("a.") + column, text, params);
}

// The condition that chooses the debtors (accounts of group 16 and of the groups below it, at any
// depth) over Account aliased "a".
QString bbDebtorCondition(const BillByBillFilter& f, QVariantList& params) {
    // The values go into params in the order in which their conditions are joined. Values that the
    // caller put there earlier must belong to marks standing before this condition in the
    // statement.
    QStringList where;
    if (f.byCities) {
        // With no cities this becomes "IN ()", which SQLite accepts and which matches no row, so
        // nobody is chosen.
        QStringList marks;
        for (const QString& city : f.cities) {
            marks << QStringLiteral("?");
            params << city;
        }
        where << QStringLiteral("a.city IN (%1)").arg(marks.join(QLatin1Char(',')));
    } else {
        bbFieldCondition(f.pick1, f.text1, where, params);
        bbFieldCondition(f.pick2, f.text2, where, params);
    }
    where << QStringLiteral("a.AccountsGroupID IN (%1)").arg(groupsBelowSql({AccountGroup::SundryDebtors}, params));
    // The group condition is added in both cases, so the result is never empty and can directly
    // follow "WHERE".
    return where.join(QStringLiteral(" AND "));
}

// SUM over no rows gives NULL, so a debtor without ledger rows up to the date counts as 0.
double bbNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// One listed debtor's set-off as its debit rows come: the receipts still to set off, and the
// lines left unpaid (an opening line first, then the bills oldest first).
struct BbSetOff {
    qint64 accountId = 0;
    // Starts as the total of the receipts and is used up by each call of owe, so the order of
    // those calls decides which bills count as paid.
    Amount left;
    QVector<BillByBillListing::Line> unpaid;

    // An amount owed: paid out of what is left of the receipts, or listed with what it still owes.
    void owe(BillByBillLine::Kind kind, qint64 ledgerRow, Amount amount) {
        // With receipts of 1000, an opening of 400 and a bill of 500 are covered and leave 100. A
        // bill of 300 is then listed with 100 adjusted and 200 still owed, and a following bill of
        // 250 is listed with nothing adjusted and 250 owed.
        if (left >= amount) {
            left -= amount;
            return;
        }
        BillByBillListing::Line line;
        line.kind = kind;
        line.accountId = accountId;
        line.ledgerRow = ledgerRow;
        line.billAmt = amount;
        line.adjAmt = left;
        line.balance = amount - left;
        // The rest of the receipts went into this line; without the reset the next bill would be
        // paid from the same money again.
        left = Amount();
        unpaid << line;
    }
};

}  // namespace

// Each word here needs its entry in bbFilterColumn, otherwise choosing it would filter nothing.
QStringList billByBillFirstChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Address"), QStringLiteral("City"),
            QStringLiteral("Phone"),       QStringLiteral("Mobile"),  QStringLiteral("AccountsGroupName"),
            QStringLiteral("Area"),        QStringLiteral("AdharCardNo")};
}

QStringList billByBillSecondChoices() {
    QStringList c = billByBillFirstChoices();
    // This relies on "AdharCardNo" being the last of the first choices; a new choice must be put
    // before it.
    c.removeLast();
    return c;
}

// Two queries feed one pass: the first chooses the debtors and begins their set-offs, the second
// brings their debit rows. The lines are put together only after that, when each set-off is
// complete.
BillByBillListing listBillByBill(const BillByBillFilter& filter, const QDate& asOn,
                                 const std::function<void(qsizetype, qsizetype)>& progress) {
    BillByBillListing out;
    out.asOn = asOn;
    // The debtors in list order with their balance as on the date and their receipts of every
    // date; the ones whose balance is a debit are listed, each with its set-off begun.
    QVariantList params{isoDate(asOn)};
    // The date stands first in params because its mark, inside the SELECT list, comes before the
    // marks of the condition.
    const QString condition = bbDebtorCondition(filter, params);
    // Amount1 is summed without regard to DC and so is taken as signed, a debit being positive,
    // while the receipts take Amount from the credit rows. Only the balance stops at the date.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.OpBal, a.DC, "
                                      "(SELECT SUM(l.Amount1) FROM Ledger l WHERE l.AccountID = a.AccountID "
                                      "AND l.EntryDate <= ?) AS BbBal, "
                                      "(SELECT SUM(l.Amount) FROM Ledger l WHERE l.AccountID = a.AccountID "
                                      "AND l.DC = 'C') AS BbReceipts "
                                      "FROM Account a WHERE ") +
                           condition + QStringLiteral(" ORDER BY a.AccountsGroupName, a.AccountName, a.AccountID"),
                       params);
    QVector<BbSetOff> listed;
    QVector<Amount> balances;
    QHash<qint64, qsizetype> at;
    while (q.next()) {
        // Counted before the balance is tested, so the number includes debtors that are not
        // listed.
        ++out.debtors;
        const double opening = bbNum(q.value(1));
        const bool debitOpening = isDebit(q.value(2).toString());
        // The balance is the stored sum and the opening balance taken to paise together.
        const Amount balance = Amount::fromStored(bbNum(q.value(3)) + (debitOpening ? opening : -opening));
        // A credit opening of 1000 with ledger rows summing to 1500 gives 500 and is listed; with
        // rows summing to 1000 the balance is zero and the debtor is passed over.
        if (balance.sign() <= 0)
            continue;
        BbSetOff d;
        d.accountId = q.value(0).toLongLong();
        // The set-off runs on the receipts total taken to paise.
        d.left = Amount::fromStored(q.value(4));
        // The opening balance must be set off here, before the second query brings any bill, so
        // that it is the first to use the receipts. It has no ledger row, hence the key 0.
        if (debitOpening)
            d.owe(BillByBillLine::Opening, 0, Amount::fromStored(opening));
        // The hash keeps an index, not a pointer, since appending to listed may move its elements.
        // It is taken before the append, when the size equals the new element's place.
        at.insert(d.accountId, listed.size());
        listed << d;
        balances << balance;
    }

    // The debit rows of those debtors, each debtor's oldest first: their keys and amounts only.
    // rowid is SQLite's own key of a row (a Ledger line has no key column of its own); a page
    // reads the line's texts by it.
    if (!listed.isEmpty()) {
        // The condition is built again with a list of its own, because the first list begins with
        // a date for which this statement has no mark.
        QVariantList billParams;
        const QString billCondition = bbDebtorCondition(filter, billParams);
        // The order within an account decides which bills the receipts cover; VoucherID and then
        // rowid settle bills of the same day, so the result is repeatable. Dates are not limited,
        // so a bill after the as-on date takes part too.
        QSqlQuery b = exec(companyDb(),
                           QStringLiteral("SELECT l.AccountID, l.rowid, l.Amount FROM Ledger l "
                                          "WHERE l.DC = 'D' AND l.AccountID IN (SELECT a.AccountID FROM Account a WHERE ") +
                               billCondition + QStringLiteral(") ORDER BY l.AccountID, l.EntryDate, l.VoucherID, l.rowid"),
                           billParams);
        while (b.next()) {
            // The subquery returns the rows of every chosen debtor, so those of debtors without a
            // debit balance turn up here and are skipped.
            const auto place = at.constFind(b.value(0).toLongLong());
            if (place != at.constEnd())
                listed[*place].owe(BillByBillLine::Bill, b.value(1).toLongLong(), Amount::fromStored(b.value(2)));
        }
    }

    // A party line is written even if nothing is left unpaid, as when a receipt after the as-on
    // date covers every bill. Only the unpaid lines add to the total.
    for (qsizetype i = 0; i < listed.size(); ++i) {
        BillByBillListing::Line party;
        party.kind = BillByBillLine::Party;
        party.accountId = listed[i].accountId;
        party.partyBalance = balances[i];
        out.lines << party;
        for (const BillByBillListing::Line& line : listed[i].unpaid) {
            out.total += line.balance;
            out.lines << line;
        }
        if (progress)
            progress(i + 1, listed.size());
    }
    // With nobody listed the loop above reports nothing, so one closing call is made: 12 debtors
    // chosen and none listed gives (12, 12).
    if (progress && listed.isEmpty())
        progress(out.debtors, out.debtors);
    return out;
}

// Gathers the keys first, reads each table at most once, then walks the places again to build the
// lines in the order asked for. A place given twice gives its line twice.
QVector<BillByBillLine> readBillByBillPage(const BillByBillListing& listing, const QVector<qint64>& places) {
    // The parties' and the bills' keys among the places, each read in one statement.
    QVariantList accountKeys, rowKeys;
    for (qint64 p : places) {
        // Places outside the listing are ignored, here and in the second walk alike.
        if (p < 0 || p >= listing.lines.size())
            continue;
        const BillByBillListing::Line& l = listing.lines.at(p);
        if (l.kind == BillByBillLine::Party)
            accountKeys << l.accountId;
        else if (l.kind == BillByBillLine::Bill)
            rowKeys << l.ledgerRow;
    }
    // One mark is made per key. SQLite limits the number of bound values in a statement, so the
    // caller must keep a page moderate in size.
    const auto marks = [](qsizetype n) {
        QStringList m;
        for (qsizetype i = 0; i < n; ++i)
            m << QStringLiteral("?");
        return m.join(QLatin1Char(','));
    };
    struct BbParty {
        QString name, city, mobile;
    };
    QHash<qint64, BbParty> parties;
    if (!accountKeys.isEmpty()) {
        QSqlQuery q = exec(companyDb(),
                           QStringLiteral("SELECT AccountID, AccountName, city, mobile FROM Account WHERE AccountID IN (%1)")
                               .arg(marks(accountKeys.size())),
                           accountKeys);
        while (q.next())
            parties.insert(q.value(0).toLongLong(),
                           {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    struct BbRow {
        qint64 accountId = 0;
        QDate date;
        QString kind, narration;
        Amount amount;
    };
    QHash<qint64, BbRow> bills;
    // A page without bill lines needs no query. The DC test in the statement also drops a row that
    // has become a credit since the listing.
    if (!rowKeys.isEmpty()) {
        // rowid: SQLite's own key of a Ledger row, as the listing read it.
        QSqlQuery q = exec(companyDb(),
                           QStringLiteral("SELECT rowid, AccountID, EntryDate, TranType, OM6, Amount FROM Ledger "
                                          "WHERE DC = 'D' AND rowid IN (%1)")
                               .arg(marks(rowKeys.size())),
                           rowKeys);
        while (q.next())
            bills.insert(q.value(0).toLongLong(), {q.value(1).toLongLong(), dateFromIso(q.value(2)), q.value(3).toString(),
                                                   q.value(4).toString(), Amount::fromStored(q.value(5))});
    }

    QVector<BillByBillLine> out;
    out.reserve(places.size());
    for (qint64 p : places) {
        if (p < 0 || p >= listing.lines.size())
            continue;
        const BillByBillListing::Line& l = listing.lines.at(p);
        BillByBillLine line;
        line.kind = l.kind;
        line.accountId = l.accountId;
        if (l.kind == BillByBillLine::Party) {
            const auto it = parties.constFind(l.accountId);
            if (it == parties.constEnd())
                continue;
            line.partyName = it->name;
            line.city = it->city;
            line.mobile = it->mobile;
            line.partyBalance = l.partyBalance;
        } else {
            if (l.kind == BillByBillLine::Opening) {
                line.entry = QStringLiteral("Op. Bal");
            } else {
                // A row gone, or moved to another account or amount since the listing, is left out.
                const auto it = bills.constFind(l.ledgerRow);
                // The key alone is not enough, since SQLite may give the rowid of a deleted row to
                // a new one. A changed date or narration does not drop the line; the new text is
                // shown.
                if (it == bills.constEnd() || it->accountId != l.accountId || it->amount != l.billAmt)
                    continue;
                line.billDate = it->date;
                // A bill of 1 March seen on 31 March gives 30, and one dated after the as-on date
                // gives a negative number. Without a date the cell stays empty.
                if (it->date.isValid())
                    line.days = qint64(it->date.daysTo(listing.asOn));
                line.entry = it->kind;
                // Works on a copy because remove changes the string in place: "Bill No. 45"
                // becomes "45", while "BILL NO. 45" stays as it is.
                line.billNo = QString(it->narration).remove(QStringLiteral("Bill No. "), Qt::CaseSensitive);
            }
            // The amounts come from the listing and not from the row just read, so they keep to
            // the set-off that produced them.
            line.billAmt = l.billAmt;
            line.adjAmt = l.adjAmt;
            line.balance = l.balance;
        }
        // Dropped lines make the result shorter than places, so an index into one is not an index
        // into the other.
        out << line;
    }
    return out;
}

// progress follows the listing pass only; the pages are read after its last call.
BillByBillResult loadBillByBill(const BillByBillFilter& filter, const QDate& asOn,
                                const std::function<void(qsizetype, qsizetype)>& progress) {
    const BillByBillListing listing = listBillByBill(filter, asOn, progress);
    BillByBillResult out;
    out.debtors = listing.debtors;
    // The texts a few hundred lines at a time, as the list's pages read them.
    constexpr qsizetype kPage = 500;
    // A listing of 1200 lines is read as 0 to 499, 500 to 999 and 1000 to 1199; std::min keeps the
    // last page inside the listing.
    for (qsizetype first = 0; first < listing.lines.size(); first += kPage) {
        QVector<qint64> places;
        for (qsizetype i = first; i < std::min(first + kPage, listing.lines.size()); ++i)
            places << qint64(i);
        out.lines += readBillByBillPage(listing, places);
    }
    return out;
}

// The plain "0" means no line at all; party lines with nothing unpaid give a formatted zero.
QString billByBillListedTotal(const BillByBillListing& listing) {
    return listing.lines.isEmpty() ? QStringLiteral("0") : listing.total.format00();
}

// Creditors' cities are offered too, although the report lists debtors only, so a city chosen here
// may bring no party.
QStringList billByBillCities() {
    QVariantList params;
    const QString parties = groupsBelowSql({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DISTINCT city FROM Account WHERE AccountsGroupID IN (%1) "
                                      "ORDER BY city")
                           .arg(parties),
                       params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// This text does not go into the listing's query, which binds each name from the filter's cities.
QString billByBillSelectionText(const QStringList& cities) {
    if (cities.isEmpty())
        return QString();
    return QLatin1Char('\'') + cities.join(QStringLiteral("','")) + QLatin1Char('\'');
}

// The cells are set by their enum places, and those of the other kind of line stay empty. A
// party's balance and a bill's balance go to different columns, though both are headed "Balance".
TypedRow BillByBillLine::typedRow() const {
    QVector<TypedCell> c(BbColumnCount);
    c[BbAccountID] = accountId;
    if (kind == Party) {
        c[BbPartyName] = partyName;
        c[BbCity] = city;
        c[BbMobile] = mobile;
        c[BbPartyBalance] = partyBalance;
    } else {
        // An invalid date leaves the cell empty instead of storing a date that means nothing.
        if (billDate.isValid())
            c[BbBillDate] = billDate;
        c[BbDays] = days;
        c[BbEntry] = entry;
        c[BbBillNo] = billNo;
        c[BbBillAmt] = billAmt;
        c[BbAdjAmt] = adjAmt;
        c[BbBalance] = balance;
    }
    return TypedRow{c};
}

// The entries must stay in BillByBillColumn order, since the printing picks a column's kind by
// that index. The static table is built once, so the returned reference stays valid.
const QVector<TypedColumn>& billByBillColumns() {
    static const QVector<TypedColumn> columns = {
        {"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Party Name", 3000, Qt::AlignLeft, CellKind::Text},
        {"City", 0, Qt::AlignLeft, CellKind::Text},
        {"Mobile", 1500, Qt::AlignLeft, CellKind::Text},
        {"Balance", 1600, Qt::AlignRight, CellKind::AmountBalance},  // a party's debit: "0.00 Dr."
        {"Bill Dt.", 1200, Qt::AlignHCenter, CellKind::Date},
        {"Days", 700, Qt::AlignLeft, CellKind::Integer},
        {"Entry", 1400, Qt::AlignLeft, CellKind::Text},
        {"Bill No.", 1500, Qt::AlignHCenter, CellKind::Text},
        {"Bill Amt", 1300, Qt::AlignRight, CellKind::Amount00},
        {"Adj. Amt", 1300, Qt::AlignRight, CellKind::Amount00},
        {"Balance", 1300, Qt::AlignRight, CellKind::Amount00},
    };
    return columns;
}

// Follows the rule of billByBillListedTotal for callers that hold only the balances.
QString billByBillTotal(const QVector<Amount>& balances) {
    if (balances.isEmpty())
        return QStringLiteral("0");
    return sumOf(balances).format00();
}

void writeBillByBillPrinting(const QVector<BillByBillLine>& lines, const QDate& asOn) {
    const QString date = QStringLiteral("As on Date : ") + formatDate(asOn);
    PrintingWriter w(HeaderColumn::TINNo);
    const QVector<TypedColumn>& columns = billByBillColumns();
    for (const BillByBillLine& l : lines) {
        // The texts as the list shows them.
        const TypedRow row = l.typedRow();
        // Formatting by the column's own kind gives the print the same text as the list, so a
        // change of kind in billByBillColumns changes both.
        const auto c = [&](int column) { return formatCell(row.cells[column], columns[column].kind); };
        // The title and the date are the same in every row; the account goes to N2 as a number,
        // unformatted.
        w.addRow({{QStringLiteral("t1"), c(BbPartyName)},
                  {QStringLiteral("t3"), c(BbMobile)},
                  {QStringLiteral("t4"), c(BbPartyBalance)},
                  {QStringLiteral("T5"), c(BbBillDate)},
                  {QStringLiteral("T6"), c(BbDays)},
                  {QStringLiteral("T7"), c(BbEntry)},
                  {QStringLiteral("T8"), c(BbBillNo)},
                  {QStringLiteral("t9"), c(BbBillAmt)},
                  {QStringLiteral("T10"), c(BbAdjAmt)},
                  {QStringLiteral("T11"), c(BbBalance)},
                  {QStringLiteral("N2"), double(l.accountId)},
                  {QStringLiteral("T16"), QStringLiteral("AUTO COLLECTION REPORT : ")},
                  {QStringLiteral("t17"), date}});
    }
    // Must follow the last addRow, as the rows are to be stored all together or not at all.
    w.commit();
}

}  // namespace hv
