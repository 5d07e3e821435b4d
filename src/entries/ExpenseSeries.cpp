/*
 * Builds a dated series of random whole-rupee expenses and posts it to the books as journal
 * vouchers. expenseSeriesRefusal screens the input, generateExpenseSeries makes the rows in
 * memory, and saveExpenseSeries writes whatever rows it is handed. Each row's serial goes into its
 * voucher number, so the serials must stay distinct and start no lower than 1. The database is
 * touched only while saving, inside one transaction.
 */
#include "entries/ExpenseSeries.h"

#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <cmath>

namespace hv {

std::optional<QString> expenseSeriesRefusal(const ExpenseSeriesInput& input) {
    if (input.dayGap < 1)
        return QString::fromLatin1(kExpenseGapText);
    if (!input.minimum.isWithinBound() || !input.maximum.isWithinBound())
        return amountRefusal(QStringLiteral("Maximum Amount"), QString::number(kMaxAmountPaise + 1));
    if (input.minimum > input.maximum)
        return QString::fromLatin1(kExpenseMinMaxText);
    return std::nullopt;
}

QVector<ExpenseSeriesRow> generateExpenseSeries(const ExpenseSeriesInput& input,
                                                const std::function<double()>& fraction) {
    QVector<ExpenseSeriesRow> out;
    // With a gap of 0 the date would stand still and the loop below could never pass endDate.
    if (input.dayGap < 1)
        return out;
    // The random product is worked in rupees (the factor need not be whole) and cut to a rupee once.
    const double min = input.minimum.toDouble();
    // Bounds 100 and 200 with factor 1 give a width of 101, so a fraction of 0.995 yields 100.495
    // + 100, cut to 200. Without the extra 1 the maximum would not be drawn, as the fraction stays
    // below 1.
    const double width = input.maximum.toDouble() - min + input.factor;
    // Starting a day early lets a gap of 1 date the first row on yearStart itself; a gap of 7 from
    // 1 April gives 7 April, then 14 April.
    QDate running = input.yearStart.addDays(-1);
    qint64 serial = 1;
    // The end date is tested after a row is added, so the first row comes out even when it falls
    // beyond endDate.
    do {
        ExpenseSeriesRow r;
        r.serial = serial++;
        r.date = running.addDays(input.dayGap);
        r.narration = input.narration;
        r.amount = Amount::fromStored(std::floor(width * fraction() + min));
        out << r;
        running = r.date;
    } while (running.addDays(input.dayGap) <= input.endDate);
    return out;
}

Amount expenseSeriesTotal(const QVector<ExpenseSeriesRow>& rows) { return sumOf(rows, &ExpenseSeriesRow::amount); }

QString expenseAccountMissingText(const QString& name) {
    return QStringLiteral("Account \"%1\" not found. Choose an expense account from the list.").arg(name);
}

QString expenseSavedText(int count) { return QString::number(count) + QStringLiteral(" Enties Saved"); }

int saveExpenseSeries(const QVector<ExpenseSeriesRow>& rows, const ExpenseSeriesPosting& posting) {
    if (rows.isEmpty())
        throw PostingRefused(QString::fromLatin1(kExpenseNothingText));
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    // Both accounts as stored, read inside the transaction.
    const QVariantMap expense =
        firstRow(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?"),
                 {posting.account.id});
    if (expense.isEmpty() || posting.account.id == 0)
        throw PostingRefused(expenseAccountMissingText(posting.account.name));
    const QVariantMap cash =
        firstRow(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = 1"));
    if (cash.isEmpty())
        throw PostingRefused(expenseAccountMissingText(QStringLiteral("Cash")));
    const QString expenseName = expense.value(QStringLiteral("AccountName")).toString();
    const QString cashName = cash.value(QStringLiteral("AccountName")).toString();
    // Voucher (TransactionType, EntryDate) index.
    const double lastNo = scalar(db, QStringLiteral("SELECT COALESCE(MAX(VchNo), 0) FROM Voucher WHERE "
                                                    "TransactionType = 'Journal'"))
                              .toDouble();
    // Read once before the loop, so the vouchers posted here do not shift the base. A largest
    // number of 12.5 gives base 12, and serials 1 and 3 become 13 and 15.
    const double base = std::floor(lastNo);
    for (const ExpenseSeriesRow& r : rows) {
        PostingRows p;
        p.head.transactionType = QStringLiteral("Journal");
        p.head.vchNo = base + double(r.serial);
        p.head.entryDate = r.date;
        p.head.longNarration = QString();
        p.head.userId = posting.userId;
        p.head.userName = posting.userName;
        VoucherLine line;
        line.accountId = posting.account.id;
        line.accountName = expenseName;
        line.debit = posting.debit;
        line.amount = r.amount;
        line.shortNarration = r.narration;
        line.narration = r.narration;
        line.otherSide = QStringLiteral("Cash");
        line.userId = posting.userId;
        line.userName = posting.userName;
        // The copy shares amount, narration and user, so the two sides balance; what differs is
        // set afterwards.
        VoucherLine cashLine = line;
        cashLine.accountId = 1;
        cashLine.accountName = cashName;
        cashLine.debit = !posting.debit;
        cashLine.otherSide = expenseName;
        line.role = QStringLiteral("expense");
        cashLine.role = QStringLiteral("cash");
        p.lines = {line, cashLine};
        VoucherPosting::post(p);
    }
    tx.commit();
    return int(rows.size());
}

}  // namespace hv
