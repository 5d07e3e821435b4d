/*
 * Recounts from the Ledger, Voucher and Ref rows the sums the database keeps in separate tables
 * and in Account, and returns one line of text for each difference found; it only reads. A single
 * pass over Ledger fills one map per kept sum, keyed by text made of the grouping columns. The
 * kept rows are then read into maps with the same key format, and ksCompare sets each pair side by
 * side. Dues and voucher gaps follow with comparisons of their own. Sums are integers in paise, so
 * equality is exact.
 */
#include "support/KeptSums.h"

#include "platform/Amount.h"
#include "platform/Db.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace hv::test {

namespace {

qint64 ksPaise(const QVariant& cell) { return Amount::fromStored(cell).paise(); }

// A cell as a whole number key, as CAST(COALESCE(cell, 0) AS INTEGER) takes a stored key.
qint64 ksKey(const QVariant& cell) { return cell.isNull() ? 0 : qint64(cell.toDouble()); }

// Whether the line's amount holds whole paise as the day sums tell it: no amount, or a number
// below 10^12 that SQLite's round(x * 100) / 100.0 gives back.
bool ksWholePaise(const QVariant& cell) {
    if (cell.isNull())
        return true;
    // An amount stored as text or a blob is not whole paise, even if it reads as a number.
    const int type = cell.metaType().id();
    if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
        return false;
    const double v = cell.toDouble();
    // Written as a negated "less than" so that NaN is turned away too. The bound also keeps v *
    // 100 well within qint64 for the casts below.
    if (!(std::fabs(v) < 1e12))
        return false;
    const double r = v * 100;
    // Rounds halves away from zero, as SQLite's round does. 0.125 gives 12.5, then 13, and 0.13
    // differs from 0.125, so the line is odd; 0.25 gives 25 and comes back as 0.25, so it is
    // whole.
    const double rounded = r >= 0 ? double(qint64(r + 0.5)) : -double(qint64(-r + 0.5));
    return rounded / 100.0 == v;
}

// One day's totals, used both for the day sums and for the sums by account and day. The sides are
// held apart and not netted, so an error of equal size on both still shows.
struct KsDay {
    qint64 debit = 0, credit = 0, lines = 0, odd = 0;
    bool isNothing() const { return debit == 0 && credit == 0 && lines == 0 && odd == 0; }
    QString text() const { return QStringLiteral("%1 Dr %2 Cr %3 lines %4 odd").arg(debit).arg(credit).arg(lines).arg(odd); }
    bool operator==(const KsDay&) const = default;
};

// Kept against counted, key by key; a kept row of nothing stands for no row.
template <class Value>
void ksCompare(QStringList& out, const QString& table, const QMap<QString, Value>& kept,
               const QMap<QString, Value>& counted, bool (*nothing)(const Value&), QString (*text)(const Value&)) {
    // The keys of both maps are joined, so a row present on one side only is found as well.
    QSet<QString> keys;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        keys.insert(it.key());
    for (auto it = counted.begin(); it != counted.end(); ++it)
        keys.insert(it.key());
    QStringList sorted(keys.begin(), keys.end());
    // Sorting gives the report a fixed order, which a QSet does not.
    sorted.sort();
    for (const QString& k : sorted) {
        // A key missing from one map reads as a zero value.
        const Value a = kept.value(k), b = counted.value(k);
        if ((nothing(a) && nothing(b)) || a == b)
            continue;
        // For example, "LedgerTrialSums A7: kept 1500, rows 1000" means the table holds 15.00 for
        // account 7 while its rows add up to 10.00.
        out << QStringLiteral("%1 %2: kept %3, rows %4").arg(table, k, text(a), text(b));
    }
}

// These take references because ksCompare expects pointers to functions of const Value&.
bool ksZero(const qint64& v) { return v == 0; }
QString ksNumber(const qint64& v) { return QString::number(v); }
bool ksDayNothing(const KsDay& d) { return d.isNothing(); }
QString ksDayText(const KsDay& d) { return d.text(); }

// Whether a row of this kind stays out of the month and trial sums. The four kinds match in any
// letter case.
bool ksUncountedKind(const QVariant& kind) {
    if (kind.isNull())
        return true;  // NOT IN on no kind is not true
    for (const char* k : {"Stock Issue", "Stock Receive", "Simple Payment", "Simple Receipt"})
        if (kind.toString().compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Seventeen significant digits tell any two doubles apart, so an account key of 12.5 stays
// separate from 12, where ksKey would merge them. Kept and counted keys must both be built with it
// to meet.
QString ksNum(double v) { return QString::number(v, 'g', 17); }

}  // namespace

QStringList keptSumsAgainstRows(const QString& connection) {
    QStringList out;
    QMap<QString, KsDay> days, keptDays, accountDays, keptAccountDays;
    QMap<QString, qint64> months, keptMonths, trials, keptTrials, bookMonths, keptBookMonths, accounts, keptAccounts;
    QSet<qint64> missingVouchers;

    QSet<qint64> vouchers;
    for (QSqlQuery q = exec(connection, QStringLiteral("SELECT VoucherID FROM Voucher")); q.next();)
        if (!q.value(0).isNull())
            vouchers.insert(qint64(q.value(0).toDouble()));

    QSqlQuery q = exec(connection, QStringLiteral("SELECT AccountID, AccountsGroupID, EntryDate, TranType, DC, Amount, "
                                                  "Amount1, ON5, VoucherID FROM Ledger"));
    // Each row feeds several sums with different conditions: the day sums take Amount on the side
    // given by DC, the others add Amount1 as it stands, without looking at DC.
    while (q.next()) {
        const QVariant account = q.value(0), date = q.value(2), amount = q.value(5), amount1 = q.value(6);
        const bool debit = q.value(4).toString() == QLatin1String("D");
        const qint64 paise = ksPaise(amount);
        const bool mainBook = q.value(7).isNull() || q.value(7).toDouble() == 0;
        // A row without a date enters none of the sums by day or month, nor the trial sums, but
        // can still count towards its account's total below.
        if (!date.isNull()) {
            const QString day = date.toString();
            // The first seven characters of the stored date are the month: 2024-04-15 gives
            // 2024-04.
            const QString month = day.left(7);
            // The day's sum takes every dated line, with or without an account and whether or not
            // its amount is whole paise.
            KsDay& d = days[day];
            (debit ? d.debit : d.credit) += paise;
            ++d.lines;
            if (!account.isNull()) {
                KsDay& a = accountDays[ksNum(account.toDouble()) + QLatin1Char(' ') + day];
                ++a.lines;
                // An odd amount raises lines and odd but adds nothing to either side, unlike in
                // the day sum above.
                if (ksWholePaise(amount))
                    (debit ? a.debit : a.credit) += paise;
                else
                    ++a.odd;
            }
            if (!ksUncountedKind(q.value(3))) {
                // A row without an account is summed under A0, since ksKey turns null into 0.
                months[QStringLiteral("%1 A%2 G%3").arg(month).arg(ksKey(account)).arg(ksKey(q.value(1)))] +=
                    ksPaise(amount1);
                trials[QStringLiteral("A%1").arg(ksKey(account))] += ksPaise(amount1);
            }
            if (mainBook)
                bookMonths[QStringLiteral("%1 A%2").arg(month).arg(ksKey(account))] += ksPaise(amount1);
        }
        if (mainBook && !account.isNull())
            accounts[QStringLiteral("A%1").arg(ksKey(account))] += ksPaise(amount1);
        const QVariant voucher = q.value(8);
        // Only whole-number keys are looked up; a fractional one would be cut to another voucher's
        // key by the cast.
        if (!voucher.isNull() && voucher.toDouble() == std::floor(voucher.toDouble()) &&
            !vouchers.contains(qint64(voucher.toDouble())))
            missingVouchers.insert(qint64(voucher.toDouble()));
    }

    // LedgerDays has no count of odd lines, so it is set to 0, as it stays in the counted days.
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT EntryDate, DebitPaise, CreditPaise, Lines FROM LedgerDays"));
         k.next();)
        keptDays[k.value(0).toString()] = {k.value(1).toLongLong(), k.value(2).toLongLong(), k.value(3).toLongLong(), 0};
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT AccountID, EntryDate, DebitPaise, CreditPaise, Lines, "
                                                       "OddLines FROM LedgerAccountDays"));
         k.next();)
        keptAccountDays[ksNum(k.value(0).toDouble()) + QLatin1Char(' ') + k.value(1).toString()] = {
            k.value(2).toLongLong(), k.value(3).toLongLong(), k.value(4).toLongLong(), k.value(5).toLongLong()};
    // Rows are added up, not assigned, so several that come to the same key are compared by their
    // total.
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT Month, AccountID, AccountsGroupID, Paise FROM LedgerMonthSums"));
         k.next();)
        keptMonths[QStringLiteral("%1 A%2 G%3").arg(k.value(0).toString()).arg(k.value(1).toLongLong()).arg(k.value(2).toLongLong())] +=
            k.value(3).toLongLong();
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT AccountID, Paise FROM LedgerTrialSums")); k.next();)
        keptTrials[QStringLiteral("A%1").arg(k.value(0).toLongLong())] += k.value(1).toLongLong();
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT Month, AccountID, Paise FROM LedgerBookMonthSums")); k.next();)
        keptBookMonths[QStringLiteral("%1 A%2").arg(k.value(0).toString()).arg(k.value(1).toLongLong())] += k.value(2).toLongLong();
    // Only accounts with a stored LedgerPaise are compared; one where it is null is passed over,
    // whatever its rows come to. A stored figure for an account without rows is held against 0.
    QMap<QString, qint64> countedKnown;
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT AccountID, LedgerPaise FROM Account WHERE LedgerPaise IS NOT NULL"));
         k.next();) {
        const QString key = QStringLiteral("A%1").arg(ksKey(k.value(0)));
        keptAccounts[key] = k.value(1).toLongLong();
        countedKnown[key] = accounts.value(key);
    }

    ksCompare(out, QStringLiteral("LedgerDays"), keptDays, days, ksDayNothing, ksDayText);
    ksCompare(out, QStringLiteral("LedgerAccountDays"), keptAccountDays, accountDays, ksDayNothing, ksDayText);
    ksCompare(out, QStringLiteral("LedgerMonthSums"), keptMonths, months, ksZero, ksNumber);
    ksCompare(out, QStringLiteral("LedgerTrialSums"), keptTrials, trials, ksZero, ksNumber);
    ksCompare(out, QStringLiteral("LedgerBookMonthSums"), keptBookMonths, bookMonths, ksZero, ksNumber);
    ksCompare(out, QStringLiteral("Account.LedgerPaise"), keptAccounts, countedKnown, ksZero, ksNumber);

    // The items' due sums: each "New Ref" row's amount and what the "Adjustment" rows of its key
    // set against it.
    QMap<double, qint64> adjusted;
    // One "New Ref" row. keyed tells a missing RefID from a real 0, as both read 0 in refId.
    struct Due {
        qint64 row;
        double refId;
        bool keyed;
        qint64 paise;
    };
    // Dues are collected first and compared later, because an adjustment may be read after the due
    // it belongs to.
    QVector<Due> dues;
    for (QSqlQuery r = exec(connection, QStringLiteral("SELECT rowid, RefID, Method, RefAmount FROM Ref")); r.next();) {
        const QString method = r.value(2).toString();
        if (method.compare(QLatin1String("Adjustment"), Qt::CaseInsensitive) == 0 && !r.value(1).isNull())
            adjusted[r.value(1).toDouble()] += ksPaise(r.value(3));
        else if (method.compare(QLatin1String("New Ref"), Qt::CaseInsensitive) == 0)
            dues.push_back({r.value(0).toLongLong(), r.value(1).toDouble(), !r.value(1).isNull(), ksPaise(r.value(3))});
    }
    QMap<qint64, std::pair<qint64, qint64>> keptDues;
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT RefRow, Paise, ReceivedPaise FROM RefDueSums")); k.next();)
        keptDues[k.value(0).toLongLong()] = {k.value(1).toLongLong(), k.value(2).toLongLong()};
    for (const Due& d : dues) {
        // A due of 500.00 with adjustments of 200.00 and 50.00 counts as 50000/25000. Dues that
        // share a RefID are each given the whole adjusted sum.
        const std::pair<qint64, qint64> counted{d.paise, d.keyed ? adjusted.value(d.refId) : 0};
        // A due needs its kept row even when both figures are 0, unlike the sums in ksCompare.
        if (!keptDues.contains(d.row))
            out << QStringLiteral("RefDueSums row %1: no kept row").arg(d.row);
        else if (keptDues.value(d.row) != counted)
            out << QStringLiteral("RefDueSums row %1: kept %2/%3, rows %4/%5")
                       .arg(d.row)
                       .arg(keptDues.value(d.row).first)
                       .arg(keptDues.value(d.row).second)
                       .arg(counted.first)
                       .arg(counted.second);
        // Matched rows are taken out, so what remains after the loop has no "New Ref" row behind
        // it.
        keptDues.remove(d.row);
    }
    for (auto it = keptDues.begin(); it != keptDues.end(); ++it)
        out << QStringLiteral("RefDueSums row %1: kept without its due").arg(it.key());

    QSet<qint64> gaps;
    for (QSqlQuery k = exec(connection, QStringLiteral("SELECT VoucherID FROM LedgerVoucherGaps")); k.next();)
        gaps.insert(k.value(0).toLongLong());
    // Checked in one direction: a kept gap whose voucher is not missing is not reported.
    for (qint64 v : missingVouchers)
        if (!gaps.contains(v))
            out << QStringLiteral("LedgerVoucherGaps: voucher %1 has lines and no voucher, and is not kept").arg(v);
    return out;
}

}  // namespace hv::test
