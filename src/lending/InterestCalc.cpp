/*
 * Works out interest on an account in two ways: entry by entry up to a closing date, and on the
 * running balance from one ledger date to the next. For the first, readSimpleInterestSource
 * collects the opening balance and the entries, simpleInterestRows turns them into rows of display
 * text, and the totals, the journal lines and the print read numbers back from such texts, so what
 * is added up is what is shown. balanceInterest reads and calculates in a single call.
 * toggleInterestEntryBook flips the ON5 mark that readSimpleInterestSource reads as heldOut. In
 * the running balances, positive means debit and negative credit.
 */
#include "lending/InterestCalc.h"

#include "app/DataEvents.h"
#include "app/Helpers.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// "##0.00#": two decimals, a third only when it is not zero.
QString icAmount3(double value) {
    QString text = formatFixed(value, 3);
    // At most one zero is removed, so 12.500 becomes 12.50 and 12.345 stays as it is.
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

// The number a cell shows (its leading number; blank reads 0).
double icCell(const QString& text) { return Val(text); }

// "0.00" with the side: a negative value shows its size with " Cr.", any other " Dr.".
QString icSide(double value, bool zeroIsDebit) {
    // zeroIsDebit matters for an exact zero only, which is marked Dr. when it is true and Cr. when
    // it is false.
    const bool debit = zeroIsDebit ? value >= 0 : value > 0;
    return formatFixed(debit ? value : -value, 2) + (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

// Indexed by SimpleInterestColumn, so the order here must follow that enum.
const char* const kIcHeadings[SiColumnCount] = {"Date",  "Int. Date", "Type",         "Voucher ID",
                                                "Name",  "Debit",     "Credit",       "Days",
                                                "Dr. Interest", "Cr. Interest", "Ledger Bal", "Bal. + Interest"};

}  // namespace

// The Simple variant has no "Int. Date" column, and Classic spells the voucher heading as one
// word. The columns left out here must be the ones simpleInterestListColumn leaves out, or
// headings and cells would drift apart.
QStringList simpleInterestHeadings(InterestVariant variant) {
    QStringList out;
    for (int c = 0; c < SiColumnCount; ++c) {
        if (c == SiIntDate && variant == InterestVariant::Simple)
            continue;
        out << (c == SiVoucherId && variant == InterestVariant::Classic ? QStringLiteral("VoucherID")
                                                                        : QString::fromLatin1(kIcHeadings[c]));
    }
    return out;
}

// Translates a cell's index into its place in the displayed list. Classic shows every cell, so
// nothing moves. In the other variant the interest date has no place and gives -1, and the cells
// after it move one to the left: index 2 becomes 1.
int simpleInterestListColumn(InterestVariant variant, SimpleInterestColumn cell) {
    if (variant == InterestVariant::Classic)
        return int(cell);
    if (cell == SiIntDate)
        return -1;
    return cell < SiIntDate ? int(cell) : int(cell) - 1;
}

// Moves a date back to the start of its half month: the 15th of March becomes the 1st, the 16th
// becomes the 15th. The result is never later than the date given, so interest runs from the same
// day or an earlier one.
QDate classicInterestDate(const QDate& date) {
    return QDate(date.year(), date.month(), date.day() <= 15 ? 1 : 15);
}

// Gathers what simpleInterestRows needs for one account and period. Throws InterestError when the
// account does not exist.
SimpleInterestSource readSimpleInterestSource(qint64 accountId, const QDate& from, const QDate& to) {
    const QSqlDatabase db = companyDb();
    const QVariantMap account =
        firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    if (account.isEmpty())
        throw InterestError(QStringLiteral("The account was not found."));
    SimpleInterestSource s;
    const double opBal = account.value(QStringLiteral("OpBal")).toDouble();
    // The stored opening balance has its side in DC; from here on the sign carries it.
    s.openingBalance = isDebit(account.value(QStringLiteral("DC")).toString()) ? opBal : -opBal;
    // Everything before the From date is folded into the opening balance. An opening of 1000 Cr.
    // and earlier debits of 400 give -600. The comparison is strict because entries on the From
    // date itself are read below and would otherwise count twice.
    s.openingBalance += scalar(db,
                               QStringLiteral("SELECT IFNULL(SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) "
                                              "ELSE -IFNULL(Amount,0) END), 0) FROM Ledger "
                                              "WHERE AccountID = ? AND EntryDate < ?"),
                               {accountId, isoDate(from)})
                            .toDouble();
    // Entries of the same day follow their rowid, which gives the running balance a fixed
    // sequence.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT EntryDate, IFNULL(TranType, ''), IFNULL(VoucherID, 0), IFNULL(OT5, ''), "
                                      "Amount, DC, IFNULL(ON5, 0) FROM Ledger "
                                      "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ? ORDER BY EntryDate, rowid"),
                       {accountId, isoDate(from), isoDate(to)});
    while (q.next()) {
        SimpleInterestEntry e;
        e.date = dateFromIso(q.value(0));
        e.tranType = q.value(1).toString();
        e.voucherId = q.value(2).toLongLong();
        e.otherSide = q.value(3).toString();
        e.amount = Amount::fromStored(q.value(4));
        e.debit = isDebit(q.value(5).toString());
        e.heldOut = Val(q.value(6).toString()) == 1;
        s.entries << e;
    }
    return s;
}

// Builds the opening row and then one row per entry, in the order given. Amounts and interest go
// into the debit or credit cell according to their side, and the other cell stays blank, which the
// totals read as 0.
QVector<SimpleInterestRow> simpleInterestRows(InterestVariant variant, double openingBalance, const QDate& from,
                                              const QDate& to, const QVector<SimpleInterestEntry>& entries,
                                              const SimpleInterestTerms& t) {
    const bool classic = variant == InterestVariant::Classic;
    // The classic window carries each step of the product as a number of 15 significant digits.
    const auto interestOf = [&](double amount, double rate, double days) {
        // The rate is a percentage per 30 days: 9000 at 2 gives 300, then 6 a day, and 270 over 45
        // days. The order of the operations affects the last digits, so rearranging the formula
        // can change a rounded result.
        if (!classic)
            return amount / 30.0 * rate / 100.0 * days;
        return round15(round15(round15(amount / 30.0) * round15(rate / 100.0)) * days);
    };
    QVector<SimpleInterestRow> rows;
    rows.reserve(entries.size() + 1);
    {
        SimpleInterestRow r;
        r.opening = true;
        // In the classic variant the opening row starts unticked, so simpleInterestTotals leaves
        // it out until it is ticked.
        r.ticked = !classic;
        // An opening balance of exactly zero lands on the credit side.
        const bool debit = openingBalance > 0;
        // Subtracting from 0.0 yields a plain zero for a zero balance, where negating it would
        // yield a negative zero.
        const QString shown = icAmount3(debit ? openingBalance : 0.0 - openingBalance);
        r.cells[SiDate] = formatDate(from);
        r.cells[SiName] = QStringLiteral("Opening Balance");
        r.cells[debit ? SiDebit : SiCredit] = shown;
        // From the 1st to the 30th is 29 days, or 30 with the inclusive day. This row shows the
        // days before grace is taken off: with 5 days of grace the cell reads 30 while the
        // interest covers 25.
        const double days = double(from.daysTo(to)) + (t.inclusiveDay ? 1 : 0);
        r.cells[SiDays] = plainNumber(days);
        // The interest is computed from the displayed text, so it rests on the rounded amount and
        // not on the full double.
        const double interest = interestOf(icCell(shown), debit ? t.debitRate : t.creditRate,
                                           days - (debit ? t.debitGrace : t.creditGrace));
        r.cells[debit ? SiDrInterest : SiCrInterest] = formatFixed(interest, 2);
        rows << r;
    }
    double balance = openingBalance;
    for (const SimpleInterestEntry& e : entries) {
        SimpleInterestRow r;
        // Only the classic variant moves the start of the interest to the half month; the Date
        // cell shows the entry's own date in both.
        const QDate runsFrom = classic ? classicInterestDate(e.date) : e.date;
        r.cells[SiDate] = formatDate(e.date);
        if (classic)
            r.cells[SiIntDate] = formatDate(runsFrom);
        r.cells[SiType] = GetShortVoucherType(e.tranType);
        r.cells[SiVoucherId] = QString::number(e.voucherId);
        r.cells[SiName] = e.otherSide;
        const QString shown = e.amount.format00();
        r.cells[e.debit ? SiDebit : SiCredit] = shown;
        // The balance takes in the entry before it is displayed, so the row shows the ledger after
        // this entry.
        balance += e.debit ? e.amount.toDouble() : -e.amount.toDouble();
        // Unlike the opening row, an entry shows its days with the grace already taken off. The
        // inclusive day is added here only when lastDateOnOpening is off; the opening row gets it
        // in either case.
        const double days = double(runsFrom.daysTo(to)) - (e.debit ? t.debitGrace : t.creditGrace) +
                            (t.inclusiveDay && !t.lastDateOnOpening ? 1 : 0);
        r.cells[SiDays] = plainNumber(days);
        const double interest = interestOf(icCell(shown), e.debit ? t.debitRate : t.creditRate, days);
        r.cells[e.debit ? SiDrInterest : SiCrInterest] = formatFixed(interest, 2);
        r.cells[SiLedgerBal] = icSide(balance, true);
        const double withInterest = balance + interest;
        // A sum of exactly zero leaves the cell blank.
        if (withInterest > 0)
            r.cells[SiBalInterest] = formatFixed(withInterest, 2) + QStringLiteral(" Dr.");
        else if (withInterest < 0)
            // The simple window shows the interest less the balance; the classic one the sum's size.
            r.cells[SiBalInterest] = formatFixed(classic ? -withInterest : interest - balance, 2) + QStringLiteral(" Cr.");
        // Only Classic takes notice of the mark: a held-out entry stays visible in red but
        // unticked, so it does not enter the totals.
        if (classic && e.heldOut) {
            r.ticked = false;
            r.red = true;
        }
        rows << r;
    }
    return rows;
}

// Adds up the ticked rows only, so it has to be called again whenever a tick changes.
SimpleInterestTotals simpleInterestTotals(const QVector<SimpleInterestRow>& rows) {
    SimpleInterestTotals s;
    // With no row ticked these four keep the text 0; the first ticked row turns them into
    // two-decimal figures.
    s.totalDebit = s.totalCredit = s.intDebit = s.intCredit = QStringLiteral("0");
    double dr = 0, cr = 0, idr = 0, icr = 0;
    const auto add = [](double& sum, QString& box, const QString& cell) {
        // Rounding after each addition keeps the sum on two decimals, the same figure its text
        // shows.
        sum = roundHalfAway(sum + icCell(cell), 2);
        box = formatFixed(sum, 2);
    };
    for (const SimpleInterestRow& r : rows) {
        if (!r.ticked)
            continue;
        add(icr, s.intCredit, r.cells[SiCrInterest]);
        add(idr, s.intDebit, r.cells[SiDrInterest]);
        add(cr, s.totalCredit, r.cells[SiCredit]);
        add(dr, s.totalDebit, r.cells[SiDebit]);
    }
    // Debits of 1000 against credits of 400, with interest of 30 and 10, give a net interest of 20
    // Dr., a ledger balance of 600 Dr. and a net balance of 620 Dr.
    const double v = roundHalfAway(idr - icr, 2);
    s.netInterest = v > 0 ? icAmount3(v) + QStringLiteral(" Dr.") : icAmount3(-v) + QStringLiteral(" Cr.");
    const double b = roundHalfAway(dr - cr, 2);
    s.ledgerBalance = icSide(b, false);
    s.netBalance = icSide(roundHalfAway(b + v, 2), false);
    return s;
}

// Turns the two interest totals into a balanced pair of lines, the account's own first. Throws
// InterestError when the account or the fixed counter-account is missing, before any line is made.
QVector<VoucherLine> simpleInterestJournalLines(const QString& intDebit, const QString& intCredit, qint64 accountId) {
    const Amount net = Amount::fromStored(Val(intDebit)) - Amount::fromStored(Val(intCredit));
    // Debit interest of 120 against credit interest of 20 nets to 100 and uses account 990. A
    // negative net, and also a net of zero, uses 991 with the sides swapped. The amount is always
    // the size of the net, because the side is given by the flag.
    const bool owes = net.sign() > 0;
    const qint64 fixedId = owes ? 990 : 991;
    const QSqlDatabase db = companyDb();
    const QString nameSql = QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?");
    const QVariantMap party = firstRow(db, nameSql, {accountId});
    if (party.isEmpty())
        throw InterestError(QStringLiteral("The account was not found."));
    const QVariantMap fixed = firstRow(db, nameSql, {fixedId});
    if (fixed.isEmpty())
        throw InterestError(QStringLiteral("Account %1 was not found.").arg(fixedId));
    const Amount amount = net.abs();
    VoucherLine own{accountId, party.value(QStringLiteral("AccountName")).toString(), owes, amount};
    VoucherLine other{fixedId, fixed.value(QStringLiteral("AccountName")).toString(), !owes, amount};
    return {own, other};
}

void writeSimpleInterestPrinting(InterestVariant variant, const QVector<SimpleInterestRow>& rows,
                                 const SimpleInterestPrintBoxes& b) {
    Q_UNUSED(variant);
    static const char* const kIcPrintHeadings[] = {"Date", "Type", "Account", "Dr Amt", "Cr Amt", "Days", "Dr Int", "Cr Int"};
    // These values are the same for the whole print and are copied into every row. Val takes the
    // leading number, so T15 carries the net interest without its Dr. or Cr.
    QVariantMap common{{QStringLiteral("T18"), Val(b.debitRate)},
                       {QStringLiteral("T19"), Val(b.creditRate)},
                       {QStringLiteral("T16"), b.accountName},
                       {QStringLiteral("t17"), QStringLiteral("From : ") + formatDate(b.from) + QStringLiteral(" To ") +
                                                   formatDate(b.to)},
                       {QStringLiteral("T11"), Val(b.totals.totalDebit)},
                       {QStringLiteral("T12"), Val(b.totals.totalCredit)},
                       {QStringLiteral("T13"), Val(b.totals.intDebit)},
                       {QStringLiteral("T14"), Val(b.totals.intCredit)},
                       {QStringLiteral("T15"), Val(b.totals.netInterest)}};
    // The eight headings fill T23 to T30.
    for (int i = 0; i < 8; ++i)
        common.insert(QStringLiteral("T%1").arg(23 + i), QString::fromLatin1(kIcPrintHeadings[i]));
    PrintingWriter w(HeaderColumn::TINNo);
    for (const SimpleInterestRow& r : rows) {
        QVariantMap m = common;
        m.insert(QStringLiteral("t1"), r.cells[SiDate]);
        m.insert(QStringLiteral("t2"), r.cells[SiType]);
        m.insert(QStringLiteral("t3"), r.cells[SiName]);
        m.insert(QStringLiteral("t4"), Val(r.cells[SiDebit]));
        m.insert(QStringLiteral("T5"), Val(r.cells[SiCredit]));
        m.insert(QStringLiteral("T6"), r.cells[SiDays]);
        m.insert(QStringLiteral("T7"), r.cells[SiDrInterest]);
        m.insert(QStringLiteral("T8"), r.cells[SiCrInterest]);
        m.insert(QStringLiteral("t9"), r.cells[SiLedgerBal]);
        m.insert(QStringLiteral("T10"), r.cells[SiBalInterest]);
        w.addRow(m);
    }
    w.commit();
}

// Flips the held-out mark on a voucher's ledger rows for one account and returns the message to
// show. The result is empty when there is no such row or the voucher id is 0; nothing has been
// written at that point.
QString toggleInterestEntryBook(qint64 voucherId, qint64 accountId) {
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    // The first row's mark decides for all of them, so rows with differing marks end up the same
    // after the update.
    const QVariant first = scalar(db,
                                  QStringLiteral("SELECT IFNULL(ON5, 0) FROM Ledger WHERE VoucherID = ? AND AccountID = ? "
                                                 "ORDER BY rowid LIMIT 1"),
                                  {voucherId, accountId});
    if (!first.isValid() || voucherId == 0)
        return QString();
    const bool heldOut = Val(first.toString()) == 1;
    exec(db, QStringLiteral("UPDATE Ledger SET ON5 = ? WHERE VoucherID = ? AND AccountID = ?"),
         {heldOut ? 0 : 1, voucherId, accountId});
    // The cached balance counts the main book only.
    RefreshMasterBalance(accountId);
    const QString kind =
        scalar(db, QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"), {voucherId}).toString();
    DataEvents::voucherChangedAfterCommit(db, voucherId, kind, DataEvents::Change::Replaced);
    tx.commit();
    // heldOut is the state before the update, so true means that the entry has just been restored.
    return QString::fromLatin1(heldOut ? kInterestEntryRestored : kInterestEntryRemoved);
}

// Charges interest on the balance as it stood for each stretch of days: one row for the opening
// balance at the From date, then one for each date on which the account has entries. Throws
// InterestError when the account does not exist.
BalanceInterest balanceInterest(qint64 accountId, const QDate& from, const QDate& to, double debitRate,
                                double creditRate) {
    const QSqlDatabase db = companyDb();
    const QVariantMap account =
        firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    if (account.isEmpty())
        throw InterestError(QStringLiteral("The account was not found."));
    const QString nextSql = QStringLiteral("SELECT MIN(EntryDate) FROM Ledger WHERE EntryDate > ?");
    // Days from a date to the next date on which the ledger holds any line, or to the To date.
    const auto daysFrom = [&](const QDate& d) {
        // MIN over no rows is null, which gives an invalid date; the stretch then ends at the To
        // date.
        const QDate next = dateFromIso(scalar(db, nextSql, {isoDate(d)}));
        return d.daysTo(next.isValid() ? next : to);
    };
    BalanceInterest out;
    double running = 0;
    double receivable = 0, payable = 0;
    // Uses the running balance as it is at the call and stores a copy of the row, so the balance,
    // date and days have to be set beforehand.
    const auto addInterest = [&](BalanceInterestRow& r) {
        // The sign of the balance is kept in the result: -3000 at a credit rate of 1 for 10 days
        // puts -10.00 into payable. A zero balance also goes to the payable side, as 0.
        const bool debit = running > 0;
        const double interest = roundHalfAway(running * (debit ? debitRate : creditRate) / 100.0 / 30.0 * double(r.days), 2);
        (debit ? r.receivable : r.payable) = formatFixed(interest, 2);
        out.rows << r;
    };
    {
        BalanceInterestRow r;
        r.date = from;
        const double opBal = account.value(QStringLiteral("OpBal")).toDouble();
        const bool debit = isDebit(account.value(QStringLiteral("DC")).toString());
        r.balance = formatFixed(opBal, 2) + (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
        running = debit ? opBal : -opBal;
        r.days = daysFrom(from);
        addInterest(r);
    }
    // All entries of a day are netted into one movement, so a date gives a single row however many
    // entries it has.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT EntryDate, SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) "
                                      "ELSE -IFNULL(Amount,0) END) FROM Ledger "
                                      "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ? GROUP BY EntryDate ORDER BY EntryDate"),
                       {accountId, isoDate(from), isoDate(to)});
    while (q.next()) {
        BalanceInterestRow r;
        r.date = dateFromIso(q.value(0));
        // Rounding to 15 significant digits removes the tiny residue of binary addition, so 0.1
        // plus 0.2 carries on as 0.3 and a cleared account can reach a true zero.
        running = round15(running + q.value(1).toDouble());
        r.balance = icSide(running, false);
        r.days = daysFrom(r.date);
        addInterest(r);
    }
    // The totals are added from the row texts, rounded at each step, so they agree with the column
    // a reader would add up.
    for (const BalanceInterestRow& r : out.rows) {
        receivable = roundHalfAway(receivable + Val(r.receivable), 2);
        payable = roundHalfAway(payable + Val(r.payable), 2);
    }
    if (!out.rows.isEmpty()) {
        out.receivable = formatFixed(receivable, 2);
        out.payable = formatFixed(payable, 2);
    }
    return out;
}

}  // namespace hv
