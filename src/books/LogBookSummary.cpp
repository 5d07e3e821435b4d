/*
 * Computes lists about one account and returns them as display texts, one string list per row in
 * the order of the matching column enum. The monthly summary adds up in Amount values and formats
 * at the end of each step, and its print writer copies the listed texts without calculating again.
 * The daily list finds the dates with entries and asks GetBalanceAsOn for the balance of each,
 * while the draw list is a plain read of Ref1.
 */
#include "books/LogBookSummary.h"

#include "masters/Balances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// One line of the monthly summary: what it is called, which calendar month it reads and which of
// the two years it belongs to.
struct LbsMonth {
    // Ends in a dash and a space, since the year is appended directly: "April - " and 2025 make
    // "April - 2025".
    const char* caption;
    // Calendar number from 1 to 12, used as the index into the sums.
    int month;
    // True for January to March, which fall in the second calendar year.
    bool endYear;
};
// The running balance follows the order of this table, so the months must stay in sequence from
// April to March.
const LbsMonth kLbsMonths[] = {
    {"April - ", 4, false},    {"May - ", 5, false},      {"June - ", 6, false},     {"July - ", 7, false},
    {"August - ", 8, false},   {"September - ", 9, false}, {"October - ", 10, false}, {"November - ", 11, false},
    {"December - ", 12, false}, {"January - ", 1, true},   {"February - ", 2, true},  {"March - ", 3, true},
};

}  // namespace

MonthlySummary monthlySummary(qint64 accountId, int startYear, int endYear) {
    const QSqlDatabase db = companyDb();
    MonthlySummary s;
    Amount opening;
    const QVariantMap account =
        firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    // If there is no such account, the opening text stays unset and the balance starts from a
    // default Amount.
    if (!account.isEmpty()) {
        const Amount opBal = Amount::fromStored(account.value(QStringLiteral("OpBal")));
        const bool debit = isDebit(account.value(QStringLiteral("DC")).toString());
        // Debit counts as positive and credit as negative in the running balance, while the text
        // keeps the stored figure and names its side: 250 on the credit side enters as -250 and
        // reads "250.00 Cr.".
        opening = debit ? opBal : -opBal;
        s.opening = opBal.format00() + (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
    }
    // Each month's sums of both sides in one pass over the account's rows.
    Amount debits[13] = {};
    // Thirteen places let the month number serve as the index; place 0 is unused.
    Amount credits[13] = {};
    // COLLATE BINARY makes the side test case sensitive whatever the column's collation. A line
    // with another side adds to neither sum, and a NULL amount counts as 0.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT CAST(strftime('%m', EntryDate) AS INTEGER) AS M, "
                                      "SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) ELSE 0 END), "
                                      "SUM(CASE WHEN DC = 'C' COLLATE BINARY THEN IFNULL(Amount,0) ELSE 0 END) "
                                      "FROM Ledger WHERE AccountID = ? GROUP BY M"),
                       {accountId});
    while (q.next()) {
        const int m = q.value(0).toInt();
        // A date that strftime cannot read gives a NULL month, which toInt turns into 0. The test
        // drops that group and keeps the index inside the arrays.
        if (m >= 1 && m <= 12) {
            debits[m] = Amount::fromStored(q.value(1));
            credits[m] = Amount::fromStored(q.value(2));
        }
    }
    // Each month's sums enter the balance and the totals in paise, as they are shown.
    Amount balance = opening;
    Amount totalDebit, totalCredit;
    for (const LbsMonth& m : kLbsMonths) {
        const Amount debit = debits[m.month];
        const Amount credit = credits[m.month];
        // An opening of 1,000 debit with 500 debited and 200 credited in April gives 1,300, from
        // which May goes on. A month without entries repeats the balance before it.
        balance += debit - credit;
        totalDebit += debit;
        totalCredit += credit;
        s.rows << QStringList{QString::fromUtf8(m.caption) + QString::number(m.endYear ? endYear : startYear),
                              debit.format00(), credit.format00(), balance.balanceText()};
    }
    // The totals cover the twelve months without the opening, so the closing is opening plus total
    // debit less total credit.
    s.totalDebit = totalDebit.format00();
    s.totalCredit = totalCredit.format00();
    s.closing = balance.balanceText();
    return s;
}

void WriteMonthlySummaryPrinting(const QVector<QStringList>& rows, const QString& accountName) {
    PrintingWriter w(HeaderColumn::TINNo);
    // The title is the same for the whole print and is repeated on each row.
    const QString title = QStringLiteral("MONTHLY SUMMARY OF : ") + accountName;
    for (const QStringList& r : rows)
        w.addRow({{QStringLiteral("t1"), r.value(MoMonth)},
                  {QStringLiteral("t2"), r.value(MoDebit)},
                  {QStringLiteral("t3"), r.value(MoCredit)},
                  {QStringLiteral("t4"), r.value(MoBalance)},
                  {QStringLiteral("T16"), title}});
    w.commit();
}

QVector<QStringList> dailyBalances(qint64 accountId, const QDate& from, const QDate& to) {
    QVector<QStringList> out;
    // BETWEEN includes both end dates. ISO dates sort as text in calendar order, and DISTINCT
    // leaves one row for a day with many entries.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DISTINCT EntryDate FROM Ledger WHERE AccountID = ? "
                                      "AND EntryDate BETWEEN ? AND ? ORDER BY EntryDate"),
                       {accountId, isoDate(from), isoDate(to)});
    // The dates are read to the end first, so GetBalanceAsOn, called once per date, does not run
    // in the middle of this query.
    QVector<QDate> dates;
    while (q.next())
        dates << dateFromIso(q.value(0));
    for (const QDate& d : dates) {
        const Amount balance = GetBalanceAsOn(accountId, d).value_or(Amount());
        // The empty third cell fills the blank column of the list.
        out << QStringList{formatDate(d), balance.balanceText(), QString()};
    }
    return out;
}

QVector<QStringList> drawMembers(qint64 accountId) {
    QVector<QStringList> out;
    // Ordering by rowid keeps the list in table order, independent of draw number and name.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DrawNo, DrawName, SubType FROM Ref1 WHERE AccountID = ? ORDER BY rowid"),
                       {accountId});
    while (q.next())
        out << QStringList{q.value(0).isNull() ? QStringLiteral("0") : plainNumber(q.value(0).toDouble()),
                           q.value(1).toString(), q.value(2).toString(), QString()};
    return out;
}

}  // namespace hv
