/*
 * Lists the accounts of an account group with their closing balances on a date, then totals the
 * list, prints it and drills from it into a ledger. LoadGroupDetails has SQLite sum each account's
 * ledger by side and passes the raw figures to GroupDetailClosing, which makes one signed Amount
 * of them, debit positive. Totals and printout work only from the sign of each row's closing, so
 * they agree with the rows listed. The ledger request takes its period from the login's financial
 * year, not from the date of the list.
 */
#include "masters/GroupDetails.h"

#include "app/LoginState.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv {

Amount GroupDetailClosing(const QVariant& opBal, const QString& dc, const QVariant& debits, const QVariant& credits) {
    // Stored REALs added as read, then rounded once: a remainder below a paisa rounds as it always has.
    const auto num = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    const double opening = num(opBal);
    // With opBal 100.10, dc "C", debits 250.30 and credits null this gives -100.10 + 250.30 - 0 =
    // 150.20, a debit balance. Any dc but a capital "D" makes the opening a credit.
    return Amount::fromStored((dc == QLatin1String("D") ? opening : -opening) + num(debits) - num(credits));
}

QVector<GroupDetailRow> LoadGroupDetails(qint64 groupId, const QDate& toDate, const GroupDetailScope& scope) {
    // The side is matched as LIKE does it (letter case ignored); rows of the four kinds below
    // never count.
    static const QString sum = QStringLiteral(
        "(SELECT SUM(Amount) FROM Ledger t1 WHERE t1.AccountID = Account.AccountID AND t1.DC LIKE '%1' "
        "AND t1.EntryDate <= ? AND t1.TranType NOT IN "
        "('Stock Issue','Stock Receive','Simple Payment','Simple Receipt'))");
    // Both side letters are filled in before the pieces are joined, so the one %1 left in the text
    // is the group list.
    const QString sql = QStringLiteral("SELECT Account.AccountID, Account.AccountName, Account.City, Account.DC, "
                                       "Account.OpBal, ") +
                        sum.arg(QLatin1Char('D')) + QStringLiteral(" AS Debit, ") + sum.arg(QLatin1Char('C')) +
                        QStringLiteral(" AS Credit FROM Account WHERE AccountsGroupID IN (%1) ORDER BY AccountName");
    const QString to = isoDate(toDate);
    // The two SUM subqueries stand before the group list, so their dates must come first in params
    // and the group numbers after them.
    QVariantList params{to, to};
    QString groups;
    if (scope.sheetSection) {
        // The groups whose accounts the balance sheet counts in the section of groupId.
        const GroupTree tree = GroupTree::load();
        QStringList marks;
        // Each group is placed by its whole chain, not just the part below groupId. A groupId that
        // is no section itself, such as an ordinary sub-group, matches nothing and gives an empty
        // list.
        for (qint64 g : tree.within(groupId)) {
            const StatementPlace place = placeOfGroup(tree, g);
            if (place.head == StatementHead::BalanceSheet && place.section == groupId) {
                marks << QStringLiteral("?");
                params << g;
            }
        }
        if (marks.isEmpty())
            return {};
        groups = marks.join(QLatin1Char(','));
    } else {
        // This select starts from the number itself, so accounts naming a group without a row are
        // still listed; the branch above finds stored groups only.
        groups = groupAndBelowSql(groupId, params);
    }
    QVector<GroupDetailRow> out;
    QSqlQuery q = exec(CompanyDb, sql.arg(groups), params);
    while (q.next()) {
        // zero and side are decided on paise: a remainder such as 5.55e-17 is no balance
        const Amount closing = GroupDetailClosing(q.value(4), q.value(3).toString(), q.value(5), q.value(6));
        if (closing.isZero() || (scope.sheetSection && scope.side != 0 && closing.sign() != scope.side))
            continue;
        out.push_back(GroupDetailRow{q.value(0).toLongLong(), q.value(1).toString(), closing});
    }
    return out;
}

GroupDetailTotals TotalGroupDetails(const QVector<GroupDetailRow>& rows) {
    GroupDetailTotals t;
    Amount debit, credit;
    // Closings of 500.00, -200.00 and 50.00 give 550.00 debit, 200.00 credit and a net of 350.00
    // debit.
    for (const GroupDetailRow& r : rows)
        (r.closing.sign() > 0 ? debit : credit) += r.closing.abs();
    // Without rows the "0" defaults stay; with at least one row both boxes are overwritten, even
    // for a side that has no balance.
    if (!rows.isEmpty()) {
        t.TotalDr = debit.format00();
        t.TotalCr = credit.format00();
    }
    t.Balance = (debit - credit).balanceText();
    return t;
}

std::optional<GroupDetailsLedgerRequest> GroupDetailsLedgerFor(qint64 accountId) {
    const QVariantMap a = firstRow(CompanyDb,
                                   QStringLiteral("SELECT AccountID, AccountName, AccountsGroupName FROM Account "
                                                  "WHERE AccountID = ?"),
                                   {accountId});
    if (a.isEmpty())
        return std::nullopt;
    const LoginState& s = login();
    GroupDetailsLedgerRequest r;
    r.AccountID = a.value(QStringLiteral("AccountID")).toLongLong();
    r.AccountName = a.value(QStringLiteral("AccountName")).toString();
    r.AccountsGroupName = a.value(QStringLiteral("AccountsGroupName")).toString();
    r.Header = QStringLiteral("LEDGER : ") + r.AccountName;
    // Years "2023" and "2024" give "01-04-2023 To : 31-03-2024".
    r.Period = QStringLiteral("01-04-") + s.FyStartYear() + QStringLiteral(" To : ") + QStringLiteral("31-03-") +
               s.FyEndYear();
    r.EntryType = QStringLiteral("N.A");
    r.FromDate = QDate(s.FyStartYear().toInt(), 4, 1);
    r.ToDate = QDate(s.FyEndYear().toInt(), 3, 31);
    return r;
}

QString GroupDetailsTitle(const QString& header, const QDate& date) {
    return header + QStringLiteral(" AS ON Date : ") + formatDate(date);
}

void WriteGroupDetailsPrinting(const QVector<GroupDetailRow>& rows, const QString& title) {
    PrintingWriter w(HeaderColumn::TINNo);
    // Both amount columns are filled, with 0.0 on the side that does not apply: a closing of
    // -75.50 is written as N2 0.0 and N3 75.5.
    for (const GroupDetailRow& r : rows)
        w.addRow({{QStringLiteral("t1"), r.AccountName},
                  {QStringLiteral("N2"), r.closing.sign() > 0 ? r.closing.toDouble() : 0.0},
                  {QStringLiteral("N3"), r.closing.sign() < 0 ? (-r.closing).toDouble() : 0.0},
                  {QStringLiteral("t17"), title}});
    w.commit();
}

}  // namespace hv
