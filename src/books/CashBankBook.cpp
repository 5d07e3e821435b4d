/*
 * Builds the two-sided day book of one account and hands its rows to the print table.
 * LoadCashBankBook takes the opening from cashOpeningBefore, reads the account's lines together
 * with the other lines of their vouchers, and indexes them by voucher and by day. Each day with
 * own lines then becomes a block of rows, receipts first and payments filled in beside them, while
 * a running balance gathers the side totals. The opening is carried from day to day, so the days
 * must be walked in date order. The print works from the finished texts and computes nothing
 * again.
 */
#include "books/CashBankBook.h"

#include "app/Helpers.h"
#include "books/CashBookSummary.h"
#include "books/RunningBalance.h"
#include "masters/AccountStore.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace hv {

namespace {

struct BankLine {
    qint64 voucherId = 0;
    QString day;
    // A NULL AccountID reads as 0, so this flag keeps a line without an account apart from a real
    // id.
    bool hasAccount = false;
    qint64 accountId = 0;
    QString accountName;
    QString tranType;
    QString dc;
    Amount amount;
    QString narration;
};

// Passed over when a receipt looks for the name of its other side; payments do not skip it.
constexpr qint64 kPenaltyAccountId = 42;

bool bankKindIs(const QString& kind, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (kind.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Column 5 parts the two sides. Columns 1 to 4 hold the receipt's name, type, amount and
// narration, and 6 to 9 the same for the payment.
BankBookRow bankDividerRow() {
    BankBookRow r;
    r[5] = QStringLiteral("|");
    return r;
}

}  // namespace

QVector<BookAccount> cashBankBookAccounts() {
    QVector<BookAccount> out;
    for (const PickerAccount& a :
         pickerAccounts(companyDb(), {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets},
                        PickScope::WithSubGroups))
        out.push_back({a.id, a.name});
    return out;
}

BankBook LoadCashBankBook(qint64 accountId, const QDate& from, const QDate& to) {
    BankBook book;
    if (accountId == 0 || !from.isValid() || !to.isValid())
        return book;
    // The end is the day after `to`, compared with <, so entries of the last day that carry a time
    // still count.
    const QString fromIso = isoDate(from), toEnd = isoDate(to.addDays(1));
    Amount opening = cashOpeningBefore(accountId, from);

    QVector<BankLine> lines;
    QHash<qint64, QVector<int>> byVoucher;
    // ISO day texts sort as dates do, and QMap walks its keys in order, which the carried opening
    // relies on.
    QMap<QString, QVector<int>> ownByDay;
    // The first condition brings in whole vouchers, so that the other side can be named. The
    // second keeps the account's own lines whose VoucherID is NULL, which IN never matches. ORDER
    // BY rowid fixes the stored order that otherName and the stable sorts depend on.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, substr(EntryDate, 1, 10), AccountID, AccountName, TranType, DC,"
                                      " Amount, ShortNarration FROM Ledger"
                                      " WHERE VoucherID IN (SELECT VoucherID FROM Ledger"
                                      "   WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ?)"
                                      " OR (AccountID = ? AND EntryDate >= ? AND EntryDate < ?)"
                                      " ORDER BY rowid"),
                       {accountId, fromIso, toEnd, accountId, fromIso, toEnd});
    while (q.next()) {
        BankLine l;
        l.voucherId = qint64(q.value(0).toDouble());
        l.day = q.value(1).toString();
        l.hasAccount = !q.value(2).isNull();
        l.accountId = qint64(q.value(2).toDouble());
        l.accountName = q.value(3).toString();
        l.tranType = q.value(4).toString();
        l.dc = q.value(5).toString();
        l.amount = Amount::fromStored(q.value(6));
        l.narration = q.value(7).toString();
        const int index = int(lines.size());
        lines.push_back(l);
        byVoucher[l.voucherId].push_back(index);
        // The other lines of a voucher may be dated outside the period, and so may further own
        // lines, so the day is tested again here.
        if (l.hasAccount && l.accountId == accountId && l.day >= fromIso && l.day < toEnd)
            ownByDay[l.day].push_back(index);
    }
    auto isOwn = [&](const BankLine& l) { return l.hasAccount && l.accountId == accountId; };
    // The first other line of the voucher (stored order), optionally passing over the penalty account.
    auto otherName = [&](const BankLine& l, bool skipPenalty) {
        for (int i : byVoucher.value(l.voucherId)) {
            const BankLine& o = lines[i];
            if (!o.hasAccount || o.accountId == l.accountId)
                continue;
            if (skipPenalty && o.accountId == kPenaltyAccountId)
                continue;
            return o.accountName;
        }
        return QString();
    };
    // By voucher number, then credit before debit; the sort is stable, so equal lines keep their
    // stored order.
    auto byVoucherThenSide = [&](QVector<int>& v) {
        std::stable_sort(v.begin(), v.end(), [&](int a, int b) {
            if (lines[a].voucherId != lines[b].voucherId)
                return lines[a].voucherId < lines[b].voucherId;
            return lines[a].dc.compare(lines[b].dc, Qt::CaseInsensitive) < 0;
        });
    };
    const QString dashes = QStringLiteral("------------------");

    for (auto it = ownByDay.cbegin(); it != ownByDay.cend(); ++it) {
        BankBookDay day;
        day.date = dateFromIso(it.key());
        day.opening = opening;
        QVector<BankBookRow>& rows = book.rows;

        BankBookRow caption = bankDividerRow();
        caption[1] = caption[6] = QStringLiteral("EntryDate : ") + formatDate(day.date);
        rows.push_back(caption);
        rows.push_back(bankDividerRow());
        RunningBalance walk{day.opening};
        BankBookRow open = bankDividerRow();
        // A debit balance is positive and opens on the left, as does zero; a credit one opens on
        // the right without its sign. The opening is also added to that side's sum, so the "Total
        // :" row includes it.
        if (day.opening.sign() >= 0) {
            open[1] = QStringLiteral("Opening Balance");
            open[3] = day.opening.format00();
            walk.debits += day.opening;
        } else {
            open[6] = QStringLiteral("Opening Balance");
            open[8] = (-day.opening).format00();
            walk.credits += -day.opening;
        }
        rows.push_back(open);
        const qsizetype start = rows.size();

        QVector<int> receiptLines, paymentLines;
        QVector<qint64> combinedVouchers;
        Amount dayMove;
        for (int i : it.value()) {
            const BankLine& l = lines[i];
            // Counted before any kind is left out, so the next opening follows the ledger and can
            // differ from this day's closing. With an opening of 1000 and a lone "Sale" debit of
            // 200, the closing is 1000 and the next listed day opens with 1200.
            dayMove += isDebit(l.dc) ? l.amount : -l.amount;
            if (isDebit(l.dc)) {
                if (!bankKindIs(l.tranType, {"Sale", "DailySale", "Quick Sale", "Journal", "Combined Receipt"}))
                    receiptLines.push_back(i);
            } else if (l.dc == QLatin1String("C")) {
                if (bankKindIs(l.tranType, {"Combined Payment"})) {
                    // A voucher with several own credit lines is taken once, or its other lines
                    // would be listed repeatedly.
                    if (!combinedVouchers.contains(l.voucherId))
                        combinedVouchers.push_back(l.voucherId);
                } else {
                    paymentLines.push_back(i);
                }
            }
        }
        byVoucherThenSide(receiptLines);
        byVoucherThenSide(paymentLines);
        for (int i : receiptLines) {
            const BankLine& l = lines[i];
            BankBookRow r = bankDividerRow();
            r[1] = otherName(l, true);
            r[2] = GetShortVoucherType(l.tranType);
            r[3] = l.amount.format00();
            r[4] = l.narration;
            walk.post(true, l.amount);
            rows.push_back(r);
        }
        // Payments start again at the first receipt row and fill the right side downwards. With
        // two receipts and three payments, the third payment appends a row whose left side stays
        // empty.
        qsizetype p = start;
        auto putPayment = [&](const BankLine& l, const QString& name) {
            if (p >= rows.size())
                rows.push_back(bankDividerRow());
            // The reference is taken only after the push_back above, which may move the rows in
            // memory.
            BankBookRow& r = rows[p];
            r[6] = name;
            r[7] = GetShortVoucherType(l.tranType);
            r[8] = l.amount.format00();
            r[9] = l.narration;
            walk.post(false, l.amount);
            ++p;
        };
        for (int i : paymentLines)
            putPayment(lines[i], otherName(lines[i], false));
        QVector<int> combined;
        // The amounts shown come from the voucher's other lines, not from the account's own credit
        // line. A line without an account is not own, so it is listed too.
        for (qint64 v : combinedVouchers)
            for (int i : byVoucher.value(v))
                if (!isOwn(lines[i]))
                    combined.push_back(i);
        byVoucherThenSide(combined);
        for (int i : combined)
            putPayment(lines[i], lines[i].accountName);

        day.closing = walk.balance;
        opening += dayMove;
        book.days.push_back(day);

        BankBookRow dash = bankDividerRow();
        dash[3] = dash[8] = dashes;
        rows.push_back(dash);
        BankBookRow total = bankDividerRow();
        total[2] = total[7] = QStringLiteral("Total :");
        total[3] = walk.debits.format00();
        total[8] = walk.credits.format00();
        rows.push_back(total);
        rows.push_back(dash);
        BankBookRow close = bankDividerRow();
        Amount leftClose, rightClose;
        // The closing goes on the smaller side to level the two. Opening 500, receipts 300 and
        // payments 200 give totals of 800 and 200; the balance of 600 goes right, and both grand
        // totals are 800. A zero balance goes left as zero.
        if (walk.balance.sign() > 0) {
            close[6] = QStringLiteral("Closing Balance");
            close[8] = walk.balance.format00();
            rightClose = walk.balance;
        } else {
            close[1] = QStringLiteral("Closing Balance");
            close[3] = walk.balance.abs().format00();
            leftClose = walk.balance.abs();
        }
        rows.push_back(close);
        rows.push_back(dash);
        BankBookRow grand = bankDividerRow();
        grand[2] = grand[7] = QStringLiteral("Grand Total");
        grand[3] = (walk.debits + leftClose).format00();
        grand[8] = (walk.credits + rightClose).format00();
        rows.push_back(grand);
        BankBookRow rule = bankDividerRow();
        rule[1] = rule[6] = QStringLiteral("==================");
        rule[2] = rule[3] = rule[4] = rule[7] = rule[8] = QStringLiteral("===========");
        rows.push_back(rule);
    }
    return book;
}

QString bankBookPrintTitle(const QDate& from, const QDate& to) {
    return QStringLiteral("CASH BOOK From : ") + formatDate(from) + QStringLiteral(" To : ") + formatDate(to);
}

void WriteCashBankBookPrinting(const QVector<QStringList>& rows, const QDate& from, const QDate& to) {
    // List column to print field. The divider in column 5 is not copied, and a row too short for a
    // column gives an empty text.
    static const std::pair<int, const char*> kMap[] = {
        {1, "M1"}, {2, "t2"}, {3, "t3"}, {4, "M4"}, {6, "M6"}, {7, "T7"}, {8, "T8"}, {9, "M9"},
    };
    PrintingWriter w(HeaderColumn::TINNo);
    const QString title = bankBookPrintTitle(from, to);
    for (const QStringList& r : rows) {
        QVariantMap m{{QStringLiteral("T16"), title}};
        for (const auto& [col, name] : kMap)
            m.insert(QString::fromUtf8(name), col < r.size() ? r[col] : QString());
        w.addRow(m);
    }
    w.commit();
}

}  // namespace hv
