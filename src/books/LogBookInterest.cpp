#include "books/LogBookInterest.h"

#include "app/Helpers.h"
#include "books/LogBook.h"
#include "books/LogBookPrint.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSet>
#include <QSqlQuery>

namespace hv {

namespace {

// Days an amount of that side dated `date` earns up to the To date.
double lbiDays(const QDate& date, const QDate& to, bool debit, const InterestTerms& t) {
    double days = double(date.daysTo(to)) - (debit ? t.debitGrace : t.creditGrace);
    if (t.inclusiveDay)
        days += 1;
    return days;
}

double lbiInterest(double amount, bool debit, double days, const InterestTerms& t) {
    return (debit ? t.debitRate : t.creditRate) / 100.0 * (amount / 30.0) * days;
}

}  // namespace

QString interestAmount3(double value) {
    QString text = formatFixed(value, 3);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

InterestWalk interestWalk(double openingBalance, const QDate& from, const QDate& to,
                          const QVector<InterestEntry>& entries, const InterestTerms& terms) {
    InterestWalk w;
    w.rows.reserve(entries.size() + 1);
    {
        const bool debit = amountSign(openingBalance) > 0;
        const double amount = debit ? openingBalance : -openingBalance;
        const double days = lbiDays(from, to, debit, terms);
        QStringList row(InterestColumnCount);
        row[InDate] = formatDate(from);
        row[InName] = QStringLiteral("Opening Balance");
        row[debit ? InDebit : InCredit] = interestAmount3(amount);
        row[InDays] = plainNumber(days);
        row[debit ? InDrInt : InCrInt] = format00(lbiInterest(amount, debit, days, terms));
        w.rows << row;
    }
    double balance = openingBalance;
    for (const InterestEntry& e : entries) {
        const double days = lbiDays(e.date, to, e.debit, terms);
        QStringList row(InterestColumnCount);
        row[InDate] = formatDate(e.date);
        row[InType] = e.type;
        row[InVoucherId] = e.voucherId;
        row[InName] = e.name;
        row[e.debit ? InDebit : InCredit] = format00(e.amount);
        row[InDays] = plainNumber(days);
        row[e.debit ? InDrInt : InCrInt] = format00(lbiInterest(e.amount, e.debit, days, terms));
        balance += e.debit ? e.amount : -e.amount;
        w.rows << row;
    }
    w.closingBalance = balance;
    return w;
}

InterestSource readInterestSource(qint64 accountId, const QDate& from, const QDate& to) {
    const QSqlDatabase db = companyDb();
    const QVariantMap account =
        firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    if (account.isEmpty())
        throw LogBookError(QStringLiteral("The account was not found."));
    InterestSource s;
    const double opBal = account.value(QStringLiteral("OpBal")).toDouble();
    s.openingBalance = isDebit(account.value(QStringLiteral("DC")).toString()) ? opBal : -opBal;
    s.openingBalance +=
        scalar(db,
               QStringLiteral("SELECT IFNULL(SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) "
                              "ELSE -IFNULL(Amount,0) END), 0) FROM Ledger WHERE AccountID = ? AND EntryDate < ?"),
               {accountId, isoDate(from)})
            .toDouble();
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT EntryDate, TranType, VoucherID, OT5, Amount, DC FROM Ledger "
                                      "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ? ORDER BY EntryDate, rowid"),
                       {accountId, isoDate(from), isoDate(to)});
    while (q.next()) {
        InterestEntry e;
        e.date = dateFromIso(q.value(0));
        e.type = GetShortVoucherType(q.value(1).toString());
        e.voucherId = q.value(2).isNull() ? QString() : plainNumber(q.value(2).toDouble());
        e.name = q.value(3).toString();
        e.amount = q.value(4).isNull() ? 0.0 : q.value(4).toDouble();
        e.debit = isDebit(q.value(5).toString());
        s.entries << e;
    }
    return s;
}

InterestTotals interestTotals(const QVector<QStringList>& rows, const QVector<bool>& ticked) {
    InterestTotals t;
    Amount debit, credit;
    bool any = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!ticked.value(i))
            continue;
        const QStringList& r = rows[i];
        any = true;
        t.interestCredit += Amount::fromStored(Val(r.value(InCrInt)));
        t.interestDebit += Amount::fromStored(Val(r.value(InDrInt)));
        credit += Amount::fromStored(Val(r.value(InCredit)));
        debit += Amount::fromStored(Val(r.value(InDebit)));
    }
    if (any) {
        t.intCredit = t.interestCredit.format00();
        t.intDebit = t.interestDebit.format00();
        t.totalCredit = credit.format00();
        t.totalDebit = debit.format00();
    }
    const Amount net = t.interestDebit - t.interestCredit;
    t.net = net.sign() > 0 ? interestAmount3(net.toDouble()) + QStringLiteral(" Dr.")
                           : interestAmount3((-net).toDouble()) + QStringLiteral(" Cr.");
    return t;
}

QVector<VoucherLine> interestJournalLines(Amount interestDebit, Amount interestCredit, qint64 accountId,
                                          const QString& accountName) {
    const Amount net = interestDebit - interestCredit;
    const bool owes = net.sign() > 0;
    const qint64 fixedId = owes ? 990 : 991;
    const QVariantMap fixed =
        firstRow(companyDb(), QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?"),
                 {fixedId});
    if (fixed.isEmpty())
        throw LogBookError(QStringLiteral("Account %1 was not found.").arg(fixedId));
    const Amount amount = net.abs();
    VoucherLine own{accountId, accountName, owes, amount};
    VoucherLine other{fixed.value(QStringLiteral("AccountID")).toLongLong(),
                      fixed.value(QStringLiteral("AccountName")).toString(), !owes, amount};
    return {own, other};
}

void WriteInterestPrinting(const QVector<QStringList>& rows, const InterestPrintBoxes& boxes,
                           const LogBookPrintHeader& header) {
    const QString period = QStringLiteral("From : ") + formatDate(header.from) + QStringLiteral(" To ") +
                           formatDate(header.to);
    static const char* const kLbiHeadings[] = {"Date", "Type", "Account", "Dr Amt", "Cr Amt", "Days", "Dr Int", "Cr Int"};
    QVariantMap common{{QStringLiteral("T11"), Val(boxes.totalDebit)},
                       {QStringLiteral("T12"), Val(boxes.totalCredit)},
                       {QStringLiteral("T13"), Val(boxes.intDebit)},
                       {QStringLiteral("T14"), Val(boxes.intCredit)},
                       {QStringLiteral("T15"), Val(boxes.net)},
                       {QStringLiteral("T16"), header.accountName},
                       {QStringLiteral("t17"), period},
                       {QStringLiteral("T18"), Val(boxes.debitRate)},
                       {QStringLiteral("T19"), Val(boxes.creditRate)}};
    for (int i = 0; i < 8; ++i)
        common.insert(QStringLiteral("T%1").arg(23 + i), QString::fromUtf8(kLbiHeadings[i]));
    PrintingWriter w(HeaderColumn::TINNo);
    for (const QStringList& r : rows) {
        QVariantMap m = common;
        m.insert(QStringLiteral("t1"), r.value(InDate));
        m.insert(QStringLiteral("t2"), r.value(InType));
        m.insert(QStringLiteral("t3"), r.value(InName));
        m.insert(QStringLiteral("t4"), Val(r.value(InDebit)));
        m.insert(QStringLiteral("T5"), Val(r.value(InCredit)));
        m.insert(QStringLiteral("T6"), r.value(InDays));
        m.insert(QStringLiteral("T7"), r.value(InDrInt));
        m.insert(QStringLiteral("T8"), r.value(InCrInt));
        w.addRow(m);
    }
    w.commit();
}

qsizetype deleteInterestVouchers(const QStringList& voucherIdCells) {
    QVector<qint64> ids;
    QSet<qint64> seen;
    for (const QString& cell : voucherIdCells) {
        const qint64 id = qint64(Val(cell));
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty())
        return 0;
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    // A voucher whose instalments (or the voucher itself) have "Adjustment" rows of a voucher that
    // stays set off against them may not go: those receipts would point at nothing.
    QStringList marks;
    QVariantList others;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        others << id;
    }
    const QString setOff =
        QStringLiteral("SELECT 1 FROM Ref A WHERE A.Method = 'Adjustment' AND IFNULL(A.VoucherID, 0) NOT IN (%1) "
                       "AND (A.ON6 = ? OR A.RefID IN (SELECT RefID FROM Ref WHERE VoucherID = ? "
                       "AND IFNULL(Method, '') <> 'Adjustment' AND RefID IS NOT NULL AND RefID <> 0)) LIMIT 1")
            .arg(marks.join(QLatin1Char(',')));
    for (qint64 id : ids)
        if (scalar(db, setOff, QVariantList(others) << id << id).isValid())
            throw InterestDeleteRefused();
    // Through the posting writer, so that the kept balances of the accounts follow; a key no
    // longer stored (deleted elsewhere since the list was read) refuses the whole delete.
    for (qint64 id : ids) {
        VoucherPosting::remove(VoucherPosting::stampOf(id), true);
        exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 0"), {id});
    }
    tx.commit();
    return ids.size();
}

// ---- the list model ----

void InterestListModel::setTickedRows(QVector<QStringList> rows) {
    m_ticks = QVector<bool>(rows.size(), true);
    setRows(std::move(rows));
}

void InterestListModel::setTicked(int row, bool on) {
    if (row < 0 || row >= m_ticks.size())
        return;
    m_ticks[row] = on;
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

Qt::ItemFlags InterestListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = BookListModel::flags(index);
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant InterestListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0)
        return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return BookListModel::data(index, role);
}

bool InterestListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
        return BookListModel::setData(index, value, role);
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

}  // namespace hv
