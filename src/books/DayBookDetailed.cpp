/*
 * Builds a two-sided day book joined to a running cash balance, and sends its rows to the print
 * table. The loader reads the period's lines with the rest of their vouchers, groups them by
 * voucher and by day, then walks the days in date order, since each opening is the closing of the
 * day before. In a day's block, "C" lines of accounts other than cash fill cells 1 to 4 and "D"
 * lines cells 6 to 9, side by side. The voucher groups decide whether an amount stands in the cash
 * column or the one beside it.
 */
#include "books/DayBookDetailed.h"

#include "app/Helpers.h"
#include "books/CashBookSummary.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <optional>

namespace hv {

namespace {

// The two amounts serve different ends: amount fills the columns and their totals, while amount1
// is summed as it stands into the cash balance, so its sign matters.
struct DetailedLine {
    qint64 voucherId = 0;
    QString day;  // yyyy-MM-dd
    bool hasAccount = false;
    qint64 accountId = 0;
    QString accountName;
    QString tranType;
    QString dc;
    Amount amount;
    Amount amount1;
    QString om6;
};

// The first rule goes under the cash columns 3 and 8, the shorter one under columns 4 and 9.
const QString kDetailedRule1 = QStringLiteral("-----------------");
const QString kDetailedRule2 = QStringLiteral("----------------");

DetailedRow detailedSeparatorRow() {
    DetailedRow r;
    r.cells[5] = QString::fromUtf8(kDetailedSeparator);
    return r;
}

}  // namespace

DetailedBook LoadDayBookDetailed(const QDate& from, const QDate& to, bool narrationRows) {
    DetailedBook book;
    if (!from.isValid() || !to.isValid())
        return book;
    const QSqlDatabase db = companyDb();
    // toEnd is the day after the period and is excluded, so an entry on the last day that also
    // carries a time of day is still read.
    const QString fromIso = isoDate(from), toEnd = isoDate(to.addDays(1));
    // The cash account's balance before the period, both books.
    Amount running = Amount::fromStored(
        scalar(db,
               QStringLiteral("SELECT COALESCE((SELECT OpBal1 FROM Account WHERE AccountID = ? LIMIT 1), 0)"
                              " + COALESCE((SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND EntryDate < ?), 0)"),
               {kCashAccountId, kCashAccountId, fromIso}));

    // One pass: the period's lines and the other lines of their vouchers, in stored order.
    QVector<DetailedLine> lines;
    // Both maps hold indexes into lines rather than references, because the vector may move its
    // elements as it grows. The indexes in each list ascend in rowid order.
    QHash<qint64, QVector<int>> byVoucher;
    QMap<QString, QVector<int>> byDay;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT VoucherID, substr(EntryDate, 1, 10), AccountID, AccountName, TranType, DC,"
                                      " Amount, Amount1, OM6 FROM Ledger"
                                      " WHERE (EntryDate >= ? AND EntryDate < ?)"
                                      " OR VoucherID IN (SELECT VoucherID FROM Ledger WHERE EntryDate >= ? AND EntryDate < ?)"
                                      " ORDER BY rowid"),
                       {fromIso, toEnd, fromIso, toEnd});
    while (q.next()) {
        DetailedLine l;
        l.voucherId = qint64(q.value(0).toDouble());
        l.day = q.value(1).toString();
        // A NULL account would read as 0 below, so this flag keeps it apart; such a line is left
        // out of the sides, the cash sum and the search for the other account.
        l.hasAccount = !q.value(2).isNull();
        l.accountId = qint64(q.value(2).toDouble());
        l.accountName = q.value(3).toString();
        l.tranType = q.value(4).toString();
        l.dc = q.value(5).toString();
        l.amount = Amount::fromStored(q.value(6));
        l.amount1 = Amount::fromStored(q.value(7));
        l.om6 = q.value(8).toString();
        const int index = int(lines.size());
        lines.push_back(l);
        byVoucher[l.voucherId].push_back(index);
        // Lines outside the period get no day and are never listed; they stay in byVoucher so that
        // otherIsCash sees the whole voucher. Comparing as text works because yyyy-MM-dd sorts by
        // date.
        if (l.day >= fromIso && l.day < toEnd)
            byDay[l.day].push_back(index);
    }

    // Whether the first other line of the entry's voucher is the cash account; nullopt without one.
    auto otherIsCash = [&](const DetailedLine& l) -> std::optional<bool> {
        // Stored order decides. In a voucher whose lines have accounts 5, 1 and 9, the line of
        // account 5 meets 1 first and is cash, while the line of account 9 meets 5 first and is
        // not.
        for (int i : byVoucher.value(l.voucherId)) {
            const DetailedLine& o = lines[i];
            if (o.hasAccount && o.accountId != l.accountId)
                return o.accountId == kCashAccountId;
        }
        return std::nullopt;
    };
    auto sideLines = [&](const QVector<int>& day, const char* dc) {
        QVector<int> out;
        for (int i : day) {
            const DetailedLine& l = lines[i];
            if (l.hasAccount && l.accountId != kCashAccountId && l.dc == QLatin1String(dc))
                out.push_back(i);
        }
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            const DetailedLine &x = lines[a], &y = lines[b];
            if (const int c = x.tranType.compare(y.tranType, Qt::CaseInsensitive); c != 0)
                return c < 0;
            if (x.voucherId != y.voucherId)
                return x.voucherId < y.voucherId;
            // Larger amounts come first; lines equal in all three tests keep their stored order,
            // as the sort is stable.
            return x.amount > y.amount;
        });
        return out;
    };
    const QString sep = QString::fromUtf8(kDetailedSeparator);

    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it) {
        DetailedDay day;
        day.date = dateFromIso(it.key());
        day.opening = running;
        Amount dayCash;
        for (int i : it.value())
            if (lines[i].hasAccount && lines[i].accountId == kCashAccountId)
                dayCash += lines[i].amount1;
        // The closing comes from the cash account's own lines, not from the column totals below.
        // With an opening of 500 and cash lines summing to -200 it is 300, which opens the next
        // listed day.
        day.closing = running + dayCash;
        running = day.closing;
        book.days.push_back(day);

        Amount leftCash, leftAmount, rightCash, rightAmount;
        QVector<DetailedRow>& rows = book.rows;
        DetailedRow dateRow = detailedSeparatorRow();
        dateRow.cells[1] = dateRow.cells[6] = QStringLiteral("Date : ") + formatDate(day.date);
        rows.push_back(dateRow);
        rows.push_back(detailedSeparatorRow());
        DetailedRow openRow = detailedSeparatorRow();
        // A negative balance moves to the other half with its sign turned: -50 is shown as 50 in
        // cell 8. Zero stays on the left.
        if (day.opening.sign() >= 0) {
            openRow.cells[1] = QStringLiteral("Opening Balance");
            openRow.cells[3] = day.opening;
        } else {
            openRow.cells[6] = QStringLiteral("Opening Balance");
            openRow.cells[8] = -day.opening;
        }
        rows.push_back(openRow);

        const qsizetype start = rows.size();
        for (int i : sideLines(it.value(), "C")) {
            const DetailedLine& l = lines[i];
            DetailedRow r = detailedSeparatorRow();
            r.cells[1] = l.accountName;
            r.cells[2] = GetShortVoucherType(l.tranType);
            // This tests whether another account was found, not whether it is cash. Without one
            // the entry is listed with no amount and adds nothing to the totals.
            if (const std::optional<bool> cash = otherIsCash(l)) {
                if (*cash) {
                    r.cells[3] = l.amount;
                    leftCash += l.amount;
                } else {
                    r.cells[4] = l.amount;
                    leftAmount += l.amount;
                }
            }
            r.cells[14] = l.om6;
            r.cells[16] = l.voucherId;
            rows.push_back(r);
            if (narrationRows) {
                DetailedRow n;
                n.cells[1] = QStringLiteral("       ") + l.om6;
                n.greyLeft = true;
                rows.push_back(n);
            }
        }
        // The right side starts again at the first entry row and fills the rows the left side
        // made, adding more only when it is longer.
        qsizetype p = start;
        for (int i : sideLines(it.value(), "D")) {
            const DetailedLine& l = lines[i];
            if (p >= rows.size())
                rows.push_back(detailedSeparatorRow());
            DetailedRow& r = rows[p];
            r.cells[5] = sep;
            r.cells[6] = l.accountName;
            r.cells[7] = GetShortVoucherType(l.tranType);
            if (const std::optional<bool> cash = otherIsCash(l)) {
                if (*cash) {
                    r.cells[8] = l.amount;
                    rightCash += l.amount;
                } else {
                    r.cells[9] = l.amount;
                    rightAmount += l.amount;
                }
            }
            r.cells[15] = l.om6;
            r.cells[16] = l.voucherId;
            if (narrationRows) {
                // Adding a row can move the others, so r must not be used from here on. The step
                // of two matches the left side, where each entry is also followed by its narration
                // row.
                if (p + 1 >= rows.size())
                    rows.push_back(DetailedRow());
                rows[p + 1].cells[6] = QStringLiteral("       ") + l.om6;
                rows[p + 1].greyRight = true;
                p += 2;
            } else {
                p += 1;
            }
        }

        rows.push_back(detailedSeparatorRow());
        DetailedRow rule = detailedSeparatorRow();
        rule.cells[3] = rule.cells[8] = kDetailedRule1;
        rule.cells[4] = rule.cells[9] = kDetailedRule2;
        rows.push_back(rule);
        DetailedRow total = detailedSeparatorRow();
        total.cells[2] = total.cells[7] = QStringLiteral("Total :");
        // Only the opening joins the totals. With an opening of 100, 40 of cash on the left and 30
        // on the right, they read 140 and 30.
        total.cells[3] = leftCash + (day.opening.sign() > 0 ? day.opening : Amount());
        total.cells[4] = leftAmount;
        total.cells[8] = rightCash + (day.opening.sign() < 0 ? -day.opening : Amount());
        total.cells[9] = rightAmount;
        rows.push_back(total);
        DetailedRow close = detailedSeparatorRow();
        // The closing stands on the side opposite to an opening of the same sign, as the balancing
        // figure: in the example above, 30 plus a closing of 110 equals 140.
        if (day.closing.sign() >= 0) {
            close.cells[6] = QStringLiteral("Closing Balance");
            close.cells[8] = day.closing;
        } else {
            close.cells[1] = QStringLiteral("Closing Balance");
            close.cells[3] = -day.closing;
        }
        rows.push_back(close);
        rows.push_back(rule);
        DetailedRow dbl = detailedSeparatorRow();
        dbl.cells[1] = dbl.cells[6] = QStringLiteral("==================");
        dbl.cells[2] = dbl.cells[3] = dbl.cells[7] = dbl.cells[8] = QStringLiteral("===========");
        dbl.cells[4] = dbl.cells[9] = QStringLiteral("=========");
        rows.push_back(dbl);
    }
    return book;
}

QString detailedPeriodLabel(const QDate& from, const QDate& to) {
    return QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
}

QString detailedPrintTitle(const QDate& from, const QDate& to) {
    // The joined pieces leave two spaces after both "From" and "To", unlike the period label.
    return QStringLiteral("DAY BOOK CUM CASH BOOK From ") + QStringLiteral(" ") + formatDate(from) +
           QStringLiteral(" To  ") + formatDate(to);
}

void WriteDayBookDetailedPrinting(const QVector<QStringList>& rows, const QDate& from, const QDate& to) {
    // Printed cells by list column: 1 M8, 2 t2, 3 t3, 4 t4, 6 M9, 7 T7, 8 T8, 9 t9, 10 M2, 11 M3,
    // 12 M6, 13 M7, 14 M4, 15 M5.
    static const std::pair<int, const char*> kMap[] = {
        {1, "M8"}, {2, "t2"},  {3, "t3"},  {4, "t4"},  {6, "M9"},  {7, "T7"},  {8, "T8"},
        {9, "t9"}, {10, "M2"}, {11, "M3"}, {12, "M6"}, {13, "M7"}, {14, "M4"}, {15, "M5"},
    };
    PrintingWriter w(HeaderColumn::DutyType);
    const QString title = detailedPrintTitle(from, to);
    for (const QStringList& r : rows) {
        QVariantMap m{{QStringLiteral("T16"), title}};
        // A row too short for a column gives that field an empty text, so the same fields are set
        // for each row. Column 5, the separator, is not in the map.
        for (const auto& [col, name] : kMap)
            m.insert(QString::fromUtf8(name), col < r.size() ? r[col] : QString());
        w.addRow(m);
    }
    w.commit();
}

}  // namespace hv
