/*
 * Works out which bills each debtor still owes by setting the receipts total off against the
 * debits, oldest first, and turns the result into list and print rows. loadBillByBill runs two
 * queries over the same debtor condition, one for the balances and one for the debit rows, and
 * joins them in memory by account. Its lines carry amounts and dates, which typedRow places into
 * cells whose order and format billByBillColumns sets. The print passes through the same cells, so
 * list and paper agree. The remaining functions supply the filter choices, the city list and the
 * total.
 */
#include "lending/BillByBill.h"

#include "data/AccountGroups.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSqlQuery>

namespace hv {

namespace {

// The Account column each filter choice compares.
QString bbFilterColumn(const QString& pick) {
    // The column name is put into the SQL text itself, so it comes from this table only; an
    // unknown choice yields an empty string, which bbFieldCondition takes as no condition.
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
    return columns.value(pick);
}

void bbFieldCondition(const QString& pick, const QString& text, QStringList& where, QVariantList& params) {
    const QString column = bbFilterColumn(pick);
    // A blank box or an unknown choice adds neither text nor parameter, so where and params stay
    // in step.
    if (text.isEmpty() || column.isEmpty())
        return;
    where << QStringLiteral("a.%1 LIKE ? ESCAPE '\\'").arg(column);
    params << likePrefix(text);
}

// The condition that chooses the debtors (accounts of group 16 and of the groups directly under
// it) over Account aliased "a".
QString bbDebtorCondition(const BillByBillFilter& f, QVariantList& params) {
    // Values are appended to params in the order their question marks appear in the text; a caller
    // with placeholders ahead of this condition must have put their values in params first.
    QStringList where;
    if (f.byCities) {
        QStringList marks;
        for (const QString& city : f.cities) {
            marks << QStringLiteral("?");
            params << city;
        }
        where << QStringLiteral("a.city IN (%1)").arg(marks.join(QLatin1Char(',')));
    } else {
        // The two field conditions count only when the city choice is off, and when both are
        // filled an account must meet both.
        bbFieldCondition(f.pick1, f.text1, where, params);
        bbFieldCondition(f.pick2, f.text2, where, params);
    }
    where << QStringLiteral("a.AccountsGroupID IN (SELECT AccountsGroupID FROM AccountsGroup "
                            "WHERE AccountsGroupID IN (%1) OR UnderGroupID IN (%1))")
                 .arg(groupList({AccountGroup::SundryDebtors}));
    // The group condition is added in every case, so the result is never empty and can directly
    // follow WHERE.
    return where.join(QStringLiteral(" AND "));
}

// SUM over no rows gives NULL, so an account without entries counts as 0.
double bbNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

struct BbDebtor {
    qint64 id = 0;
    QString name;
    QString city;
    QString mobile;
    // The opening balance as stored, with its side kept apart in debitOpening; only a debit
    // opening takes part in the set-off as a bill.
    Amount opening;
    bool debitOpening = false;
    // Positive when the party owes; only such parties are listed.
    Amount balance;
    Amount receipts;
};

// One debit row of the ledger, whatever its kind; the set-off treats each as a bill.
struct BbBill {
    QDate date;
    QString kind;
    QString billNo;
    Amount amount;
};

}  // namespace

QStringList billByBillFirstChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Address"), QStringLiteral("City"),
            QStringLiteral("Phone"),       QStringLiteral("Mobile"),  QStringLiteral("AccountsGroupName"),
            QStringLiteral("Area"),        QStringLiteral("AdharCardNo")};
}

// The first list without its last entry, so AdharCardNo has to stay last there.
QStringList billByBillSecondChoices() {
    QStringList c = billByBillFirstChoices();
    c.removeLast();
    return c;
}

BillByBillResult loadBillByBill(const BillByBillFilter& filter, const QDate& asOn,
                                const std::function<void(qsizetype, qsizetype)>& progress) {
    // The debtors with their balance as on the date and their receipts of every date.
    QVariantList params{isoDate(asOn)};
    // The date is already in params because its question mark stands in the SELECT list, ahead of
    // those in the WHERE clause.
    const QString condition = bbDebtorCondition(filter, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.AccountName, a.city, a.mobile, a.OpBal, a.DC, "
                                      "(SELECT SUM(l.Amount1) FROM Ledger l WHERE l.AccountID = a.AccountID "
                                      "AND l.EntryDate <= ?) AS BbBal, "
                                      "(SELECT SUM(l.Amount) FROM Ledger l WHERE l.AccountID = a.AccountID "
                                      "AND l.DC = 'C') AS BbReceipts "
                                      "FROM Account a WHERE ") +
                           condition + QStringLiteral(" ORDER BY a.AccountsGroupName, a.AccountName, a.AccountID"),
                       params);
    QVector<BbDebtor> debtors;
    while (q.next()) {
        BbDebtor d;
        d.id = q.value(0).toLongLong();
        d.name = q.value(1).toString();
        d.city = q.value(2).toString();
        d.mobile = q.value(3).toString();
        const double opening = bbNum(q.value(4));
        d.opening = Amount::fromStored(opening);
        d.debitOpening = isDebit(q.value(5).toString());
        // The balance is the stored sum and the opening balance taken to paise together.
        d.balance = Amount::fromStored(bbNum(q.value(6)) + (d.debitOpening ? opening : -opening));
        d.receipts = Amount::fromStored(q.value(7));
        debtors << d;
    }

    // The debit rows of those debtors, each debtor's oldest first.
    QVariantList billParams;
    // The condition is built again with a parameter list of its own, because this query has no
    // date placeholder before it.
    const QString billCondition = bbDebtorCondition(filter, billParams);
    // The order by date, then voucher, then rowid decides which bills the receipts cover first,
    // and keeps bills of one day in a fixed order.
    QSqlQuery b = exec(companyDb(),
                       QStringLiteral("SELECT l.AccountID, l.EntryDate, l.TranType, l.OM6, l.Amount FROM Ledger l "
                                      "WHERE l.DC = 'D' AND l.AccountID IN (SELECT a.AccountID FROM Account a WHERE ") +
                           billCondition + QStringLiteral(") ORDER BY l.AccountID, l.EntryDate, l.VoucherID, l.rowid"),
                       billParams);
    QHash<qint64, QVector<BbBill>> bills;
    while (b.next()) {
        BbBill bill;
        bill.date = dateFromIso(b.value(1));
        bill.kind = b.value(2).toString();
        // Leaves the bare number: "Bill No. 12" becomes "12", and a text without that wording
        // stays as it is.
        bill.billNo = b.value(3).toString().remove(QStringLiteral("Bill No. "), Qt::CaseSensitive);
        bill.amount = Amount::fromStored(b.value(4));
        bills[b.value(0).toLongLong()] << bill;
    }

    BillByBillResult out;
    // Counts every debtor the filter found, including those not listed, since progress runs over
    // all of them.
    out.debtors = debtors.size();
    qsizetype done = 0;
    for (const BbDebtor& d : debtors) {
        // A party whose balance is nil or in credit gets no lines at all, not even for bills its
        // receipts don't cover.
        if (d.balance.sign() > 0) {
            BillByBillLine party;
            party.kind = BillByBillLine::Party;
            party.accountId = d.id;
            party.partyName = d.name;
            party.city = d.city;
            party.mobile = d.mobile;
            party.partyBalance = d.balance;
            // The party line goes in before the set-off, so it heads its bills and remains even
            // when the receipts cover all of them.
            out.lines << party;

            // The set-off runs on the receipts total taken to paise.
            Amount left = d.receipts;
            // A bill the receipts cover in full uses them up and gets no line; the first one they
            // don't cover takes the rest. With receipts of 500 and bills of 300, 400 and 100, the
            // first vanishes, the second shows 200 adjusted and 200 due, and the third shows 0
            // adjusted and 100 due.
            auto setOff = [&](Amount amount, BillByBillLine line) {
                if (left >= amount) {
                    left -= amount;
                    return;
                }
                line.accountId = d.id;
                line.billAmt = amount;
                line.adjAmt = left;
                line.balance = amount - left;
                // From here on nothing is left, so each later bill above zero is listed at its
                // full amount.
                left = Amount();
                out.lines << line;
            };
            // The opening debit is set off before any bill, as the oldest debt, and its line
            // carries no date.
            if (d.debitOpening) {
                BillByBillLine opening;
                opening.kind = BillByBillLine::Opening;
                opening.entry = QStringLiteral("Op. Bal");
                setOff(d.opening, opening);
            }
            for (const BbBill& bill : bills.value(d.id)) {
                BillByBillLine line;
                // Days run from the bill to the as-on date: a bill of 1 April seen on 11 April
                // shows 10. Without a valid date the count isn't set.
                line.billDate = bill.date;
                if (bill.date.isValid())
                    line.days = qint64(bill.date.daysTo(asOn));
                line.entry = bill.kind;
                line.billNo = bill.billNo;
                setOff(bill.amount, line);
            }
        }
        // Counted outside the balance test, so the progress reaches its total even when parties
        // are skipped.
        ++done;
        if (progress)
            progress(done, out.debtors);
    }
    return out;
}

QStringList billByBillCities() {
    QVariantList params;
    // Each IN list needs its own bound values, so the groups are bound twice, in the order the two
    // lists stand in the statement.
    const QString debtors = bindGroups({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    const QString under = bindGroups({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DISTINCT city FROM Account WHERE AccountsGroupID IN "
                                      "(SELECT AccountsGroupID FROM AccountsGroup WHERE "
                                      "AccountsGroupID IN (%1) OR UnderGroupID IN (%2)) "
                                      "ORDER BY city")
                           .arg(debtors, under),
                       params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Two cities A and B give 'A','B'; no cities give an empty text rather than a pair of quotes.
QString billByBillSelectionText(const QStringList& cities) {
    if (cities.isEmpty())
        return QString();
    return QLatin1Char('\'') + cities.join(QStringLiteral("','")) + QLatin1Char('\'');
}

// Cells that don't belong to the line's kind stay unset, so a party row has no bill figures and a
// bill row no party name. The account id is set on both.
TypedRow BillByBillLine::typedRow() const {
    QVector<TypedCell> c(BbColumnCount);
    c[BbAccountID] = accountId;
    if (kind == Party) {
        c[BbPartyName] = partyName;
        c[BbCity] = city;
        c[BbMobile] = mobile;
        c[BbPartyBalance] = partyBalance;
    } else {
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

// The order must match the Bb column numbers typedRow writes to, because both the list and the
// print find a cell's format by its position.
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

// An empty list gives a plain "0", not the two-decimal format of a real total.
QString billByBillTotal(const QVector<Amount>& balances) {
    if (balances.isEmpty())
        return QStringLiteral("0");
    Amount total;
    for (Amount a : balances)
        total += a;
    return total.format00();
}

void writeBillByBillPrinting(const QVector<BillByBillLine>& lines, const QDate& asOn) {
    const QString date = QStringLiteral("As on Date : ") + formatDate(asOn);
    PrintingWriter w(HeaderColumn::TINNo);
    const QVector<TypedColumn>& columns = billByBillColumns();
    for (const BillByBillLine& l : lines) {
        // The texts as the list shows them.
        const TypedRow row = l.typedRow();
        // Pairs each cell with the format of the same column, which keeps the printed text equal
        // to the listed one.
        const auto c = [&](int column) { return formatCell(row.cells[column], columns[column].kind); };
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
    // Comes once, after all rows have been added.
    w.commit();
}

}  // namespace hv
