/*
 * Turns one ordered query into a flat list of header, instalment and total rows by watching for a
 * change of account id. The filter decides the comparison sign and the search condition spliced
 * into the SQL, while the day and the typed text travel in params, in placeholder order. Each row
 * carries its kind, and typedRow uses that to decide which grid cells it fills. The overall totals
 * are added up separately from the instalment amounts the caller collects.
 */
#include "casebooks/RefPartySummary.h"

#include "app/Helpers.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>

namespace hv {

QStringList refPartySummarySearchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Mobile"), QStringLiteral("Group"), QStringLiteral("Area")};
}

// The pick is compared with fixed names and a fixed column goes into the SQL, so neither the pick
// nor the typed text becomes part of the statement. An unknown pick returns before where and
// params are touched, which keeps conditions and bound values in step.
void refPartySummarySearchCondition(const QString& pick, const QString& text, QStringList& where,
                                    QVariantList& params) {
    if (text.isEmpty())
        return;
    QString column;
    if (pick == QLatin1String("AccountName"))
        column = QStringLiteral("a.AccountName");
    else if (pick == QLatin1String("Mobile"))
        column = QStringLiteral("a.mobile");
    else if (pick == QLatin1String("Group"))
        column = QStringLiteral("a.AccountsGroupName");
    else if (pick == QLatin1String("Area"))
        column = QStringLiteral("a.OT20");
    else
        return;
    where << likePrefixFilter(column, text, params);
}

QVector<RefPartySummaryRow> loadRefPartySummary(const RefPartySummaryFilter& filter) {
    const QString day = isoDate(filter.date);
    // The same sign is used to select the customers and to join their instalments, so a customer
    // is picked by the very instalments that will be listed.
    const QString listed = filter.mode == RefPartyMode::AsOn ? QStringLiteral("<=") : QStringLiteral("=");
    QStringList where{QStringLiteral("a.AccountID IN (SELECT AccountID FROM Ref WHERE Method = 'New Ref' AND "
                                     "DueDate %1 ?)")
                          .arg(listed)};
    QVariantList params{day};
    refPartySummarySearchCondition(filter.pick, filter.text, where, params);
    // These three days bind to the due sum, the set-off sum and the instalment join, which follow
    // the customer condition in the statement. With a search text the full order is day, prefix,
    // day, day, day; without one it is four days. A new placeholder needs its value at the
    // matching position.
    params << day << day << day;
    // The customers with their due and set-off sums up to the date, each joined to its
    // instalments (due up to or on the date) and to everything ever set against each of them.
    // Customers whose sums plainly balance are dropped here; the paise test below decides the rest.
    const QString sql =
        QStringLiteral(
            "WITH cust AS (SELECT a.AccountID AS id, a.AccountName AS name, a.mobile AS mobile FROM Account a "
            "WHERE %1), "
            "due AS (SELECT AccountID, SUM(RefAmount) AS d FROM Ref WHERE Method = 'New Ref' AND DueDate <= ? "
            "AND AccountID IN (SELECT id FROM cust) GROUP BY AccountID), "
            "setoff AS (SELECT AccountID, SUM(RefAmount) AS s FROM Ref WHERE Method = 'Adjustment' AND DueDate <= ? "
            "AND AccountID IN (SELECT id FROM cust) GROUP BY AccountID) "
            "SELECT c.id, c.name, c.mobile, COALESCE(due.d, 0) AS d, COALESCE(setoff.s, 0) AS s, "
            "i.DueDate, i.RefNo, i.RefAmount, "
            "(SELECT SUM(x.RefAmount) FROM Ref x WHERE x.Method = 'Adjustment' AND x.RefID = COALESCE(i.RefID, 0)) "
            "AS r "
            "FROM cust c LEFT JOIN due ON due.AccountID = c.id LEFT JOIN setoff ON setoff.AccountID = c.id "
            "LEFT JOIN Ref i ON i.AccountID = c.id AND i.Method = 'New Ref' AND i.DueDate %2 ? "
            "WHERE ABS(COALESCE(due.d, 0) - COALESCE(setoff.s, 0)) > 0.004 "
            "ORDER BY c.name COLLATE NOCASE, c.id, i.DueDate, i.RefNo")
            .arg(where.join(QStringLiteral(" AND ")), listed);
    // Ordering by c.id after the name keeps two customers of the same name apart. The loop below
    // relies on this: mixed rows would open a header at each switch between them.
    QSqlQuery q = exec(companyDb(), sql, params);

    QVector<RefPartySummaryRow> out;
    bool open = false;  // a customer's header is out and its total is not
    qint64 current = 0;
    Amount running;
    // Writes the pending total, if a header is out. It runs at each change of customer and once
    // more after the loop, because the last customer has no following row to trigger it. With an
    // empty result or a skipped customer, open is false and nothing is added.
    const auto closeCustomer = [&] {
        if (!open)
            return;
        RefPartySummaryRow total;
        total.kind = RefPartySummaryRow::Total;
        total.accountId = current;
        total.balance = running;
        out << total;
        open = false;
    };
    bool skipping = false;  // the current customer balances to the paisa
    bool first = true;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // The flag is needed because current starts at 0: comparing ids alone would miss the
        // change if the first account's id were 0.
        if (first || id != current) {
            closeCustomer();
            first = false;
            current = id;
            // The SQL limit of 0.004 is only a coarse filter on doubles. A difference of 0.0045
            // passes it but is 0.00 in paise, so the customer is skipped here; due 1500 against
            // 1000 set off leaves 500 and opens a header.
            running = Amount();
            // The due and set-off sums are compared on their difference taken to paise.
            skipping = Amount::fromStored(q.value(3).toDouble() - q.value(4).toDouble()).isZero();
            if (!skipping) {
                // The header goes out before the instalments are looked at. A customer whose
                // listed instalments are all settled, while other dues are open, therefore shows a
                // header and a zero total with nothing between.
                RefPartySummaryRow header;
                header.kind = RefPartySummaryRow::Header;
                header.accountId = id;
                header.particulars = q.value(1).toString() + QLatin1Char('(') + q.value(2).toString() +
                                     QLatin1Char(')');
                out << header;
                open = true;
            }
        }
        // A left join without a match yields one row with a null DueDate, which stands for no
        // instalment.
        if (skipping || q.value(5).isNull())
            continue;
        const Amount amount = Amount::fromStored(q.value(7));
        const Amount received = Amount::fromStored(q.value(8));
        const Amount balance = amount - received;
        // Leaving out a zero balance does not change the total. Instalments of 1000 with 400 and
        // 1000 received give balances of 600 and 0: the second is dropped and the total is 600
        // either way.
        if (!filter.zeroBalance && balance.isZero())
            continue;
        RefPartySummaryRow row;
        row.kind = RefPartySummaryRow::Instalment;
        row.accountId = id;
        row.date = dateFromIso(q.value(5));
        row.emiNo = q.value(6).toDouble();
        row.emiAmt = amount;
        row.rectAmt = received;
        row.balance = balance;
        out << row;
        running += balance;
    }
    closeCustomer();
    return out;
}

TypedRow RefPartySummaryRow::typedRow() const {
    // The cells start empty and each kind fills only its own, so a header shows no zero amounts
    // and a total shows no date.
    QVector<TypedCell> c(RpColumnCount);
    switch (kind) {
    case Header:
        c[RpParticulars] = particulars;
        break;
    case Instalment:
        if (date.isValid())
            c[RpDate] = date;
        c[RpEmiNo] = emiNo;
        c[RpEmiAmt] = emiAmt;
        c[RpRectAmt] = rectAmt;
        c[RpBalance] = balance;
        break;
    case Total:
        c[RpRectAmt] = QStringLiteral("Total : ");
        c[RpBalance] = balance;
        break;
    }
    return TypedRow{c};
}

const QVector<TypedColumn>& refPartySummaryColumns() {
    static const QVector<TypedColumn> columns = {
        {"Particulars", 7400, Qt::AlignLeft, CellKind::Text},
        {"Date", 1500, Qt::AlignLeft, CellKind::Date},
        {"EMI No.", 1500, Qt::AlignHCenter, CellKind::Number},
        {"EMI Amt.", 2500, Qt::AlignHCenter, CellKind::Amount00},
        {"Rect Amt.", 2500, Qt::AlignHCenter, CellKind::Amount00},
        {"Balance", 2500, Qt::AlignHCenter, CellKind::Amount00},
    };
    return columns;
}

// Pass instalment rows only: a customer's Total row already holds the sum of its balances and
// would count them twice.
RefPartySummaryTotals refPartySummaryTotals(const QVector<std::array<Amount, 3>>& instalments) {
    Amount debit, credit, balance;
    for (const auto& a : instalments) {
        debit += a[0];
        credit += a[1];
        balance += a[2];
    }
    return {debit.plain(), credit.plain(), balance.plain()};
}

QString refPartySummaryCsv(const QStringList& headings, const QVector<QStringList>& rows) { return gridCsv(headings, rows); }

}  // namespace hv
