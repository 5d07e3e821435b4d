#include "books/HandyLedger.h"

#include "books/DayBook.h"
#include "books/LogBook.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>

namespace hv {

namespace {

double hlNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The master's opening in the "##0.00#" form of the opening box.
QString hlOpeningText(double opening) {
    return opening > 0 ? dayBookAmount(opening) + QStringLiteral(" Dr.") : dayBookAmount(-opening) + QStringLiteral(" Cr.");
}

}  // namespace

HandyLedgerView loadHandyLedger(qint64 accountId, const QDate& from, const QDate& to) {
    HandyLedgerView v;
    QSqlQuery acc = exec(companyDb(),
                         QStringLiteral("SELECT A.OpBal, A.DC, "
                                        "(SELECT SUM(CASE WHEN L.DC = 'D' COLLATE BINARY THEN IFNULL(L.Amount,0) "
                                        "ELSE -IFNULL(L.Amount,0) END) FROM Ledger L "
                                        "WHERE L.AccountID = A.AccountID AND L.EntryDate < ?) "
                                        "FROM Account A WHERE A.AccountID = ?"),
                         {isoDate(from), accountId});
    if (!acc.next())
        throw LogBookError(QStringLiteral("No account has the id %1.").arg(accountId));
    const double opening = round15(isDebit(acc.value(1).toString()) ? hlNum(acc.value(0)) : -hlNum(acc.value(0)));
    v.openingBalance = opening;
    v.opening = hlOpeningText(opening);
    double balance = round15(opening + hlNum(acc.value(2)));

    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT L.EntryDate, L.TranType, SUM(IFNULL(L.Amount,0)), "
                                      "CASE WHEN L.DC = 'D' COLLATE BINARY THEN 'D' ELSE 'C' END AS Side "
                                      "FROM Ledger L WHERE L.AccountID = ? AND L.EntryDate BETWEEN ? AND ? "
                                      "GROUP BY L.EntryDate, L.TranType, Side "
                                      "ORDER BY L.EntryDate, L.TranType, Side"),
                       {accountId, isoDate(from), isoDate(to)});
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < HandyLedgerColumnCount; ++c)
            row << QString();
        row[HlDate] = dateFromIso(q.value(0)).toString(QStringLiteral("dd-MM-yyyy"));
        row[HlType] = q.value(1).toString();
        const double sum = hlNum(q.value(2));
        if (q.value(3).toString() == QLatin1String("D")) {
            row[HlDebit] = format00(sum);
            balance = round15(balance + sum);
        } else {
            row[HlCredit] = format00(sum);
            balance = round15(balance - sum);
        }
        row[HlBalance] = balanceText(balance);
        v.rows << row;
    }
    v.closingBalance = balance;
    v.closing = balanceText(balance);
    const HandyLedgerTotals t = handyLedgerTotals(v.rows);
    v.totalDebit = t.debit;
    v.totalCredit = t.credit;
    return v;
}

HandyLedgerTotals handyLedgerTotals(const QVector<QStringList>& rows) {
    HandyLedgerTotals t;
    double dr = 0, crs = 0;
    for (const QStringList& row : rows) {
        dr = roundToPaise(dr + Val(row.value(HlDebit)));
        crs = roundToPaise(crs + Val(row.value(HlCredit)));
        t.debit = format00(dr);
        t.credit = format00(crs);
    }
    return t;
}

}  // namespace hv
