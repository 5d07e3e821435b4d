/*
 * Builds one account's ledger in two queries: the first reads the master's opening with the sum of
 * the lines before the period, the second the period's lines already grouped by the database. The
 * rows are then walked once, in query order, to carry the balance forward, and the debit and
 * credit totals are added up from the finished rows.
 */
#include "books/HandyLedger.h"

#include "books/LogBook.h"
#include "books/RunningBalance.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>

namespace hv {

namespace {

double hlNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The master's opening in the "##0.00#" form of the opening box.
QString hlOpeningText(double opening) {
    // Zero falls to the credit side. A credit opening is negated first, so -250.5 is formatted as
    // 250.5 with Cr.
    return opening > 0 ? format00Third(opening) + QStringLiteral(" Dr.") : format00Third(-opening) + QStringLiteral(" Cr.");
}

}  // namespace

HandyLedgerView loadHandyLedger(qint64 accountId, const QDate& from, const QDate& to) {
    HandyLedgerView v;
    // The date is bound first because the subquery's placeholder comes before the account's.
    QSqlQuery acc = exec(companyDb(),
                         QStringLiteral("SELECT A.OpBal, A.DC, "
                                        "(SELECT SUM(CASE WHEN L.DC = 'D' COLLATE BINARY THEN IFNULL(L.Amount,0) "
                                        "ELSE -IFNULL(L.Amount,0) END) FROM Ledger L "
                                        "WHERE L.AccountID = A.AccountID AND L.EntryDate < ?) "
                                        "FROM Account A WHERE A.AccountID = ?"),
                         {isoDate(from), accountId});
    if (!acc.next())
        throw LogBookError(QStringLiteral("No account has the id %1.").arg(accountId));
    // The opening as stored (a thousandth of an older file kept): the box shows it in "##0.00#".
    const double opening = round15(isDebit(acc.value(1).toString()) ? hlNum(acc.value(0)) : -hlNum(acc.value(0)));
    v.openingBalance = Amount::fromStored(opening);
    v.opening = hlOpeningText(opening);
    // Earlier lines move only the running balance: with an opening of 1000 debit and 200 credited
    // before the period, the box shows 1000 and the rows start from 800.
    Amount balance = v.openingBalance + Amount::fromStored(acc.value(2));

    // Side is part of the grouping, so a date and kind with both debits and credits gives two
    // rows. Amounts are summed before the conversion to Amount.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT L.EntryDate, L.TranType, SUM(IFNULL(L.Amount,0)), "
                                      "CASE WHEN L.DC = 'D' COLLATE BINARY THEN 'D' ELSE 'C' END AS Side "
                                      "FROM Ledger L WHERE L.AccountID = ? AND L.EntryDate BETWEEN ? AND ? "
                                      "GROUP BY L.EntryDate, L.TranType, Side "
                                      "ORDER BY L.EntryDate, L.TranType, Side"),
                       {accountId, isoDate(from), isoDate(to)});
    while (q.next()) {
        HandyLedgerRow row;
        row.date = dateFromIso(q.value(0));
        row.kind = q.value(1).toString();
        row.amount = Amount::fromStored(q.value(2));
        row.debit = q.value(3).toString() == QLatin1String("D");
        // moveBalance also updates balance itself, so the rows must be taken in date order: 800
        // debit and a debit of 300 leave 1100 for the next row.
        row.balance = moveBalance(balance, row.debit, row.amount);
        v.rows << row;
    }
    v.closingBalance = balance;
    v.totals = handyLedgerTotals(v.rows);
    return v;
}

QString HandyLedgerRow::text(int column) const {
    switch (column) {
    case HlDate:
        return date.toString(QStringLiteral("dd-MM-yyyy"));
    case HlType:
        return kind;
    case HlDebit:
        return debit ? amount.format00() : QString();
    case HlCredit:
        return debit ? QString() : amount.format00();
    case HlBalance:
        return balance.balanceText();
    default:
        return QString();
    }
}

HandyLedgerTotals handyLedgerTotals(const QVector<HandyLedgerRow>& rows) {
    HandyLedgerTotals t;
    t.rows = rows.size();
    for (const HandyLedgerRow& row : rows)
        (row.debit ? t.debit : t.credit) += row.amount;
    return t;
}

}  // namespace hv
