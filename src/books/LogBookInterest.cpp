/*
 * Works out simple interest on one account's balance and movements, totals and prints it, books
 * the net as a journal and deletes vouchers picked from the list. readInterestSource supplies the
 * signed opening balance and the entries that interestWalk turns into rows with days and interest.
 * Those rows feed the list model, the totals, the print and the deletion; interestCellText gives
 * both list and print their cell texts. interestTotals adds the ticked rows, and
 * interestJournalLines takes two interest sums and picks the side by the same test. Each row
 * carries the voucher stamp taken at reading, which deleteInterestVouchers hands to the posting
 * writer, so rows must come from a fresh read.
 */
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
    // Example: 1 April to 30 April is 29 days; 5 grace days leave 24, and the inclusive day makes
    // it 25. Grace is a double, so days can be fractional.
    double days = double(date.daysTo(to)) - (debit ? t.debitGrace : t.creditGrace);
    if (t.inclusiveDay)
        days += 1;
    return days;
}

// Example: 10000 at rate 2 for 45 days gives 0.02 * (10000 / 30) * 45 = 300. The result is not
// rounded here; interestWalk does that row by row. Negative days give negative interest.
double lbiInterest(double amount, bool debit, double days, const InterestTerms& t) {
    return (debit ? t.debitRate : t.creditRate) / 100.0 * (amount / 30.0) * days;
}

// The receipts a refusal names; the rest are counted.
constexpr qsizetype kNamedReceipts = 5;

// The key is set before the query, so a voucher without a row is still named by its number, with
// the kind "Entry" from voucherMentionText.
VoucherMention lbiVoucherMention(const QSqlDatabase& db, qint64 voucherId) {
    VoucherMention m;
    m.voucherId = voucherId;
    const QVariantMap v = firstRow(
        db, QStringLiteral("SELECT TransactionType, SubType, EntryDate FROM Voucher WHERE VoucherID = ?"), {voucherId});
    m.kind = v.value(QStringLiteral("TransactionType")).toString();
    m.subKind = v.value(QStringLiteral("SubType")).toString();
    m.date = dateFromIso(v.value(QStringLiteral("EntryDate")));
    return m;
}

}  // namespace

QString voucherMentionText(const VoucherMention& v) {
    // Key 0 comes from the IFNULL in the query of deleteInterestVouchers: an adjustment row that
    // carries no voucher. There is no number or date to show for it.
    if (v.voucherId <= 0)
        return QStringLiteral("a receipt of an earlier year");
    QString kind = v.kind.trimmed().isEmpty() ? QStringLiteral("Entry") : v.kind.trimmed();
    // A sub-kind that merely repeats the kind, whatever its case, is left out: "Journal" with
    // "journal" stays "Journal".
    if (!v.subKind.trimmed().isEmpty() && v.subKind.trimmed().compare(kind, Qt::CaseInsensitive) != 0)
        kind += QStringLiteral(" (") + v.subKind.trimmed() + QLatin1Char(')');
    QString text = kind;
    if (v.date.isValid())
        text += QStringLiteral(" of ") + formatDate(v.date);
    return text + QStringLiteral(", Voucher ID ") + QString::number(v.voucherId);
}

QString interestDeleteRefusalText(const VoucherMention& refused, const QVector<VoucherMention>& receipts,
                                  qsizetype receiptsInAll) {
    QString text = QStringLiteral("The ") + voucherMentionText(refused) +
                   QStringLiteral(", can't be deleted: receipts are set off against it.\n");
    for (const VoucherMention& r : receipts)
        text += QStringLiteral("\n") + voucherMentionText(r);
    // With 8 receipts in all and 5 passed in, the text ends its list with "and 3 more"; with 5 of
    // 5 the line is absent.
    if (receiptsInAll > receipts.size())
        text += QStringLiteral("\nand %1 more").arg(receiptsInAll - receipts.size());
    return text + QStringLiteral("\n\nDelete or change those receipts first. Nothing was deleted.");
}

QString interestCellText(const InterestRow& r, int column) {
    switch (column) {
    case InDate: return formatDate(r.date);
    case InType: return r.type;
    case InVoucherId: return r.voucherId ? QString::number(*r.voucherId) : QString();
    case InName: return r.name;
    case InDebit:
    case InCredit:
        // An amount stands in the column of its own side and the opposite cell stays empty, not
        // "0.00".
        if (r.debit != (column == InDebit))
            return QString();
        // The opening row is shown from the unrounded double, since its Amount would lose the
        // third decimal.
        return r.opening ? format00Third(*r.opening) : r.amount.format00();
    case InDays: return plainNumber(r.days);
    case InDrInt:
    case InCrInt: return r.debit == (column == InDrInt) ? r.interest.format00() : QString();
    default: return QString();
    }
}

// The entries are neither sorted nor checked against the period: an entry dated after To simply
// gets negative days.
InterestWalk interestWalk(double openingBalance, const QDate& from, const QDate& to,
                          const QVector<InterestEntry>& entries, const InterestTerms& terms) {
    InterestWalk w;
    w.rows.reserve(entries.size() + 1);
    {
        InterestRow row;
        // The sign is taken after conversion to Amount, and a zero balance falls on the credit
        // side.
        row.debit = Amount::fromStored(openingBalance).sign() > 0;
        // The side moves into the flag and the amount turns positive: -1500 becomes a credit row
        // of 1500.
        const double amount = row.debit ? openingBalance : -openingBalance;
        row.date = from;
        row.name = QStringLiteral("Opening Balance");
        row.amount = Amount::fromStored(amount);
        row.opening = amount;
        row.days = lbiDays(from, to, row.debit, terms);
        // Interest runs on the unrounded balance and is rounded once per row, so the totals add up
        // to exactly the interest shown in the cells.
        row.interest = Amount::rounded(lbiInterest(amount, row.debit, row.days, terms), PaiseRounding::HalfAway);
        w.rows << row;
    }
    Amount moved;
    for (const InterestEntry& e : entries) {
        InterestRow row;
        row.date = e.date;
        row.type = e.type;
        row.voucherId = e.voucherId;
        row.loaded = e.loaded;
        row.name = e.name;
        row.debit = e.debit;
        row.amount = e.amount;
        row.days = lbiDays(e.date, to, e.debit, terms);
        row.interest =
            Amount::rounded(lbiInterest(e.amount.toDouble(), e.debit, row.days, terms), PaiseRounding::HalfAway);
        // Debits add and credits subtract, in Amount rather than double: an opening of 1000, a
        // debit of 500 and a credit of 200 close at 1300.
        moved += e.debit ? e.amount : -e.amount;
        w.rows << row;
    }
    // The opening as read (a thousandth kept) is rounded once, with the movement.
    w.closingBalance = Amount::fromStored(openingBalance + moved.toDouble());
    return w;
}

InterestSource readInterestSource(qint64 accountId, const QDate& from, const QDate& to) {
    const QSqlDatabase db = companyDb();
    const QVariantMap account =
        firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    // An empty map means no such account; without this check a wrong id would read as an account
    // with a zero balance.
    if (account.isEmpty())
        throw LogBookError(QStringLiteral("The account was not found."));
    InterestSource s;
    const double opBal = account.value(QStringLiteral("OpBal")).toDouble();
    s.openingBalance = isDebit(account.value(QStringLiteral("DC")).toString()) ? opBal : -opBal;
    // Strictly before From, while the entries below start at From itself, so no Ledger row counts
    // twice. An exact capital 'D' adds and anything else, NULL included, subtracts. The outer
    // IFNULL covers an account with no earlier rows, where SUM yields NULL. Example: OpBal 1000 on
    // credit and earlier debits of 1500 give +500.
    s.openingBalance +=
        scalar(db,
               QStringLiteral("SELECT IFNULL(SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) "
                              "ELSE -IFNULL(Amount,0) END), 0) FROM Ledger WHERE AccountID = ? AND EntryDate < ?"),
               {accountId, isoDate(from)})
            .toDouble();
    // Each row with its voucher as stored now, so that a deletion from the list acts only on
    // vouchers nobody changed in between.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT L.EntryDate, L.TranType, L.VoucherID, L.OT5, L.Amount, L.DC, "
                                      "V.VoucherID, V.TransactionType, V.EditStamp FROM Ledger L "
                                      "LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID "
                                      "WHERE L.AccountID = ? AND L.EntryDate BETWEEN ? AND ? "
                                      "ORDER BY L.EntryDate, L.rowid"),
                       {accountId, isoDate(from), isoDate(to)});
    // The LEFT JOIN keeps Ledger rows whose voucher is missing; an inner join would drop them from
    // the interest and from the closing balance. The rowid in the order keeps rows of one date in
    // a fixed sequence.
    while (q.next()) {
        InterestEntry e;
        e.date = dateFromIso(q.value(0));
        e.type = GetShortVoucherType(q.value(1).toString());
        if (!q.value(2).isNull())
            e.voucherId = q.value(2).toLongLong();
        e.name = q.value(3).toString();
        e.amount = Amount::fromStored(q.value(4));
        e.debit = isDebit(q.value(5).toString());
        // Column 6 is the key from Voucher, not from Ledger. When it is NULL the stamp keeps
        // voucherId 0, which deleteInterestVouchers recognises as no voucher at reading time.
        if (!q.value(6).isNull())
            e.loaded = VoucherStamp{q.value(6).toLongLong(), q.value(7).toString(), q.value(8).toLongLong()};
        s.entries << e;
    }
    return s;
}

InterestTotals interestTotals(const QVector<InterestRow>& rows, const QVector<bool>& ticked) {
    InterestTotals t;
    bool any = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Ticks belong to rows by position. value() gives false past the end, so a tick vector
        // shorter than the rows leaves the remainder unticked.
        if (!ticked.value(i))
            continue;
        const InterestRow& r = rows[i];
        any = true;
        (r.debit ? t.interestDebit : t.interestCredit) += r.interest;
        (r.debit ? t.debit : t.credit) += r.amount;
    }
    // Tells nothing ticked, where the boxes keep "0", from ticked rows that sum to zero, which
    // show "0.00".
    if (any) {
        t.intCredit = t.interestCredit.format00();
        t.intDebit = t.interestDebit.format00();
        t.totalCredit = t.credit.format00();
        t.totalDebit = t.debit.format00();
    }
    // Example: 300.00 debit and 120.50 credit interest give "179.50 Dr.". Equal sums, or no ticks,
    // give "0.00 Cr.".
    const bool owes = (t.interestDebit - t.interestCredit).sign() > 0;
    t.net = t.netSize().format00() + (owes ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
    return t;
}

QVector<VoucherLine> interestJournalLines(Amount interestDebit, Amount interestCredit, qint64 accountId,
                                          const QString& accountName) {
    const Amount net = interestDebit - interestCredit;
    // Must stay the same strict test as in interestTotals, or the journal could book the opposite
    // side to the one shown. Equal sums give two zero lines against 991.
    const bool owes = net.sign() > 0;
    const qint64 fixedId = owes ? 990 : 991;
    const QVariantMap fixed =
        firstRow(companyDb(), QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?"),
                 {fixedId});
    // Checked before any line is built, so a caller gets either both lines or an exception.
    if (fixed.isEmpty())
        throw LogBookError(QStringLiteral("Account %1 was not found.").arg(fixedId));
    const Amount amount = net.abs();
    // The two lines carry the same positive amount on opposite sides, which keeps the journal
    // balanced.
    VoucherLine own{accountId, accountName, owes, amount};
    VoucherLine other{fixed.value(QStringLiteral("AccountID")).toLongLong(),
                      fixed.value(QStringLiteral("AccountName")).toString(), !owes, amount};
    return {own, other};
}

void WriteInterestPrinting(const QVector<InterestRow>& rows, const InterestPrintBoxes& boxes,
                           const LogBookPrintHeader& header) {
    const QString period = QStringLiteral("From : ") + formatDate(header.from) + QStringLiteral(" To ") +
                           formatDate(header.to);
    static const char* const kLbiHeadings[] = {"Date", "Type", "Account", "Dr Amt", "Cr Amt", "Days", "Dr Int", "Cr Int"};
    // The totals are taken as passed in and not summed from the rows, so with some rows unticked
    // they can differ from the sum of the printed columns.
    const InterestTotals& t = boxes.totals;
    QVariantMap common{{QStringLiteral("T11"), t.debit.toDouble()},
                       {QStringLiteral("T12"), t.credit.toDouble()},
                       {QStringLiteral("T13"), t.interestDebit.toDouble()},
                       {QStringLiteral("T14"), t.interestCredit.toDouble()},
                       {QStringLiteral("T15"), t.netSize().toDouble()},
                       {QStringLiteral("T16"), header.accountName},
                       {QStringLiteral("t17"), period},
                       {QStringLiteral("T18"), boxes.debitRate},
                       {QStringLiteral("T19"), boxes.creditRate}};
    // Gives T23 to T30; the bound must match the number of headings in kLbiHeadings.
    for (int i = 0; i < 8; ++i)
        common.insert(QStringLiteral("T%1").arg(23 + i), QString::fromUtf8(kLbiHeadings[i]));
    PrintingWriter w(HeaderColumn::TINNo);
    for (const InterestRow& r : rows) {
        // The amount as the list shows it: the opening balance to three decimals.
        const double amount = r.opening ? roundHalfAway(*r.opening, 3) : r.amount.toDouble();
        // A copy per row: the shared fields go out again with every row, next to the row's own.
        // Map keys are case-sensitive, so the mixed "t" and "T" spellings must be kept.
        QVariantMap m = common;
        m.insert(QStringLiteral("t1"), formatDate(r.date));
        m.insert(QStringLiteral("t2"), r.type);
        m.insert(QStringLiteral("t3"), r.name);
        m.insert(QStringLiteral("t4"), r.debit ? amount : 0.0);
        m.insert(QStringLiteral("T5"), r.debit ? 0.0 : amount);
        m.insert(QStringLiteral("T6"), interestCellText(r, InDays));
        m.insert(QStringLiteral("T7"), interestCellText(r, InDrInt));
        m.insert(QStringLiteral("T8"), interestCellText(r, InCrInt));
        w.addRow(m);
    }
    w.commit();
}

// Works in three steps: gather distinct vouchers, check them all for receipts, then delete. The
// return value counts vouchers, not rows.
qsizetype deleteInterestVouchers(const QVector<InterestRow>& rows) {
    QVector<qint64> ids;
    QVector<VoucherStamp> vouchers;
    // ids and vouchers are filled together and share their index, which the delete loop relies on.
    // Rows with vouchers 12, 12, none and 15 give ids 12 and 15.
    QSet<qint64> seen;
    for (const InterestRow& r : rows) {
        const qint64 id = r.voucherId.value_or(0);
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
            // A key without a Voucher row when the list was read carries no stamp: the writer
            // refuses it as no longer stored.
            vouchers << (r.loaded.voucherId == id ? r.loaded : VoucherStamp{});
        }
    }
    if (vouchers.isEmpty())
        return 0;
    const QSqlDatabase db = companyDb();
    // Opened before the check, so that the receipts are looked up and the vouchers deleted in one
    // transaction. Each exception below leaves before the commit.
    Transaction tx(db);
    // A voucher whose instalments (or the voucher itself) have "Adjustment" rows of a voucher that
    // stays set off against them may not go: those receipts would point at nothing.
    QStringList marks;
    // Values for the NOT IN marks; two more are appended per query for the voucher being checked.
    // Three vouchers make three marks and five bound values, in that order.
    QVariantList others;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        others << id;
    }
    // Receipts that are themselves being deleted are excluded, so a voucher and its receipts can
    // go together. IFNULL matters here: NULL NOT IN (...) is not true, so an adjustment without a
    // voucher would drop out instead of blocking as receipt 0. RefID 0 and NULL are skipped
    // because 0 would tie unrelated rows together.
    const QString setOff =
        QStringLiteral("SELECT DISTINCT IFNULL(A.VoucherID, 0) AS ReceiptID FROM Ref A WHERE A.Method = 'Adjustment' "
                       "AND IFNULL(A.VoucherID, 0) NOT IN (%1) "
                       "AND (A.ON6 = ? OR A.RefID IN (SELECT RefID FROM Ref WHERE VoucherID = ? "
                       "AND IFNULL(Method, '') <> 'Adjustment' AND RefID IS NOT NULL AND RefID <> 0)) ORDER BY 1")
            .arg(marks.join(QLatin1Char(',')));
    // This loop finishes for all vouchers before the first removal, so a refusal on the last one
    // comes while every voucher is still in place.
    for (qint64 id : ids) {
        const QVector<QVariantMap> receipts = hv::rows(db, setOff, QVariantList(others) << id << id);
        if (receipts.isEmpty())
            continue;
        QVector<VoucherMention> named;
        for (qsizetype i = 0; i < receipts.size() && i < kNamedReceipts; ++i)
            named << lbiVoucherMention(db, receipts[i].value(QStringLiteral("ReceiptID")).toLongLong());
        throw InterestDeleteRefused(interestDeleteRefusalText(lbiVoucherMention(db, id), named, receipts.size()));
    }
    // Through the posting writer, which checks inside this transaction that each voucher is still
    // stored as the list read it (a voucher changed or deleted elsewhere since refuses the whole
    // delete), keeps the accounts' balances and sends the change notice.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        VoucherPosting::remove(vouchers[i], true);
        // The attachments are deleted here by key. The ON5 condition spares rows of other owner
        // kinds that happen to have the same ItemId.
        exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 0"), {ids[i]});
    }
    tx.commit();
    return vouchers.size();
}

// ---- the list model ----

void InterestListModel::setTickedRows(QVector<InterestRow> rows) {
    // The size has to be read before the rows are moved away in the next statement. The shown
    // totals are not touched; the caller sets them through setShownTotals.
    m_ticks = QVector<bool>(rows.size(), true);
    setTextSource(std::make_shared<TextRowsOf<InterestRow>>(std::move(rows), &interestCellText));
}

QVector<InterestRow> InterestListModel::interestRows() const {
    const auto rows = std::dynamic_pointer_cast<TextRowsOf<InterestRow>>(textSource());
    // The cast gives null when the model has no source or one of another row type; callers then
    // get an empty list.
    return rows ? rows->rows() : QVector<InterestRow>();
}

QVector<InterestRow> InterestListModel::tickedRows() const {
    QVector<InterestRow> out;
    const QVector<InterestRow> all = interestRows();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (ticked(int(i)))
            out << all[i];
    return out;
}

void InterestListModel::setTicked(int row, bool on) {
    // Views and callers may pass a stale row number; it is ignored without a signal.
    if (row < 0 || row >= m_ticks.size())
        return;
    m_ticks[row] = on;
    const QModelIndex i = index(row, 0);
    // Announces just the check state of the first column. The totals are not added up again here,
    // so whoever shows them has to react to this signal.
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

Qt::ItemFlags InterestListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TypedListModel::flags(index);
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant InterestListModel::data(const QModelIndex& index, int role) const {
    // The tick lives in m_ticks, outside the text source, so it is answered here; other roles and
    // columns go to the base model.
    if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0)
        return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return TypedListModel::data(index, role);
}

bool InterestListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
        return TypedListModel::setData(index, value, role);
    // Expects a Qt::CheckState value. Anything but Qt::Checked unticks the row, including a plain
    // true, which converts to 1 and not 2.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

}  // namespace hv
