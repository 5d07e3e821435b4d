/*
 * Works out interest on an account's ledger lines, in two separate ways. For simple interest,
 * readSimpleInterestSource fetches the opening balance and entries, simpleInterestRows turns them
 * into rows, and the remaining functions make cell texts, totals, journal lines and print records
 * from those rows or their sums. balanceInterest reads the ledger itself and charges interest on
 * the running balance instead of on single entries. Running balances are signed, debit positive
 * and credit negative, while simple interest rows hold a size and a debit flag. Rates are
 * percentages per 30 days, and a missing account raises InterestError.
 */
#include "interest/InterestCalc.h"

#include "app/Helpers.h"
#include "entries/VoucherPosting.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// "0.00" with the side: a negative value shows its size with " Cr.", any other " Dr.".
QString icSide(double value, bool zeroIsDebit) {
    // The flag matters for an exact zero and nothing else: true puts it on the debit side, false
    // on the credit side. The side is picked before the value is rounded to two decimals.
    const bool debit = zeroIsDebit ? value >= 0 : value > 0;
    return formatFixed(debit ? value : -value, 2) + (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

// Indexed by SimpleInterestColumn, so the order here must follow that enum.
const char* const kIcHeadings[SiColumnCount] = {"Date",  "Int. Date", "Type",         "Voucher ID",
                                                "Name",  "Debit",     "Credit",       "Days",
                                                "Dr. Interest", "Cr. Interest", "Ledger Bal", "Bal. + Interest"};

}  // namespace

// Goes through the columns in enum order and leaves out the interest date for the simple variant.
// simpleInterestListColumn makes the same omission when it maps a cell to its place, so the two
// must change together.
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

// Returns the position of a cell in the visible list, or -1 when the variant does not show it. In
// the simple variant the columns after the interest date move one place left: if SiIntDate is 1, a
// cell numbered 2 lands in column 1.
int simpleInterestListColumn(InterestVariant variant, SimpleInterestColumn cell) {
    if (variant == InterestVariant::Classic)
        return int(cell);
    if (cell == SiIntDate)
        return -1;
    return cell < SiIntDate ? int(cell) : int(cell) - 1;
}

// Moves a date back to the start of its half month: the 10th and the 15th both give the 1st, while
// the 16th and the 31st give the 15th. The result is never later than the date passed in.
QDate classicInterestDate(const QDate& date) {
    return QDate(date.year(), date.month(), date.day() <= 15 ? 1 : 15);
}

// Collects what simpleInterestRows needs: the signed balance before the From date and the lines
// from From to To, both days included.
SimpleInterestSource readSimpleInterestSource(qint64 accountId, const QDate& from, const QDate& to) {
    const QSqlDatabase db = companyDb();
    const QVariantMap account =
        firstRow(db, QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    if (account.isEmpty())
        throw InterestError(QStringLiteral("The account was not found."));
    SimpleInterestSource s;
    const double opBal = account.value(QStringLiteral("OpBal")).toDouble();
    // A credit opening is stored as a positive size with its side in DC, so the sign is applied
    // here.
    s.openingBalance = isDebit(account.value(QStringLiteral("DC")).toString()) ? opBal : -opBal;
    // Brings the opening forward by the lines dated strictly before From; a line on From itself is
    // listed as an entry, so none counts twice. With 1000 credit stored, earlier debits of 1500
    // and credits of 200 give -1000 + 1300 = 300 debit. The outer IFNULL gives 0 when there are no
    // earlier lines.
    s.openingBalance += scalar(db,
                               QStringLiteral("SELECT IFNULL(SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) "
                                              "ELSE -IFNULL(Amount,0) END), 0) FROM Ledger "
                                              "WHERE AccountID = ? AND EntryDate < ?"),
                               {accountId, isoDate(from)})
                            .toDouble();
    // The running balance is built in this order. Sorting by rowid within a date keeps the
    // sequence of same-day lines fixed from one run to the next.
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
        // Acted on in the classic variant alone, where simpleInterestRows unticks the row and
        // marks it red.
        e.heldOut = q.value(6).toDouble() == 1;
        s.entries << e;
    }
    return s;
}

// Returns the opening row followed by one row per entry, in the order given. Interest on an entry
// runs on that entry's own amount up to the To date; the running balance is carried for display
// and does not feed the interest.
QVector<SimpleInterestRow> simpleInterestRows(InterestVariant variant, double openingBalance, const QDate& from,
                                              const QDate& to, const QVector<SimpleInterestEntry>& entries,
                                              const SimpleInterestTerms& t) {
    const bool classic = variant == InterestVariant::Classic;
    // The classic window carries each step of the product as a number of 15 significant digits.
    const auto interestOf = [&](double amount, double rate, double days) {
        // An amount of 30000 at a rate of 2 over 45 days gives 30000 / 30 = 1000, times 0.02 = 20
        // a day, and so 900.
        if (!classic)
            return amount / 30.0 * rate / 100.0 * days;
        return round15(round15(round15(amount / 30.0) * round15(rate / 100.0)) * days);
    };
    QVector<SimpleInterestRow> rows;
    rows.reserve(entries.size() + 1);
    {
        SimpleInterestRow r;
        r.opening = true;
        // Totals skip unticked rows, so in the classic variant the opening balance stays out of
        // them until its row is ticked.
        r.ticked = !classic;
        // A zero opening counts as credit. Subtracting from 0.0 below, instead of negating, keeps
        // that zero from becoming a negative zero.
        r.debit = openingBalance > 0;
        r.date = from;
        r.name = QStringLiteral("Opening Balance");
        // The list shows the balance to three decimals, and the interest runs on what it shows.
        r.amount = roundHalfAway(r.debit ? openingBalance : 0.0 - openingBalance, 3);
        // Here the grace days come off inside the interest call and not from the days shown. From
        // 1 April to 30 April with the inclusive day is 29 + 1 = 30 days; with 5 grace days the
        // row shows 30 and the interest runs on 25. Entry rows differ: their days already have the
        // grace taken off.
        r.days = double(from.daysTo(to)) + (t.inclusiveDay ? 1 : 0);
        r.interest = Amount::rounded(interestOf(r.amount, r.debit ? t.debitRate : t.creditRate,
                                                r.days - (r.debit ? t.debitGrace : t.creditGrace)),
                                     PaiseRounding::HalfAway);
        rows << r;
    }
    double balance = openingBalance;
    for (const SimpleInterestEntry& e : entries) {
        SimpleInterestRow r;
        // The classic variant counts from the half-month date, so an entry of the 10th earns from
        // the 1st. The entry's real date is still kept in the row.
        const QDate runsFrom = classic ? classicInterestDate(e.date) : e.date;
        r.date = e.date;
        if (classic)
            r.interestDate = runsFrom;
        r.type = GetShortVoucherType(e.tranType);
        r.voucherId = e.voucherId;
        r.name = e.otherSide;
        r.debit = e.debit;
        r.amount = e.amount.toDouble();
        balance += e.debit ? r.amount : -r.amount;
        // An entry of 10 April with To on 30 April has 20 days; 5 grace days leave 15, and the
        // inclusive day makes 16. That extra day is withheld from entries when lastDateOnOpening
        // is set, while the opening row still gets it.
        r.days = double(runsFrom.daysTo(to)) - (e.debit ? t.debitGrace : t.creditGrace) +
                 (t.inclusiveDay && !t.lastDateOnOpening ? 1 : 0);
        // Kept unrounded for the sum with the balance below, so that figure is rounded once and
        // not built from an already rounded interest.
        const double interest = interestOf(r.amount, e.debit ? t.debitRate : t.creditRate, r.days);
        r.interest = Amount::rounded(interest, PaiseRounding::HalfAway);
        r.ledgerBalance = balance;
        // The side follows the sign of this sum in both variants, though the size may differ. A
        // balance of -1000 with interest of 20 sums to -980: the classic variant shows 980 and the
        // simple one 20 + 1000 = 1020, both credit. A sum of exactly zero leaves the two fields at
        // their defaults.
        const double withInterest = balance + interest;
        if (withInterest > 0) {
            r.balanceWithInterest = Amount::rounded(withInterest, PaiseRounding::HalfAway);
            r.balanceWithInterestSide = InterestSide::Debit;
        } else if (withInterest < 0) {
            // The simple window shows the interest less the balance; the classic one the sum's size.
            r.balanceWithInterest =
                Amount::rounded(classic ? -withInterest : interest - balance, PaiseRounding::HalfAway);
            r.balanceWithInterestSide = InterestSide::Credit;
        }
        if (classic && e.heldOut) {
            r.ticked = false;
            r.red = true;
        }
        rows << r;
    }
    return rows;
}

// Gives the text of one cell, shared by the list and the printing table. The opening row has no
// voucher and no ledger balance, so those cells stay empty.
QString simpleInterestCellText(const SimpleInterestRow& r, SimpleInterestColumn cell) {
    switch (cell) {
    case SiDate: return formatDate(r.date);
    case SiIntDate: return formatDate(r.interestDate);
    case SiType: return r.type;
    case SiVoucherId: return r.opening ? QString() : QString::number(r.voucherId);
    case SiName: return r.name;
    case SiDebit:
    // The comparison is true when the row's side matches the column asked for, so an amount
    // appears under Debit or Credit and the other cell is empty. The interest columns below use
    // the same test.
    case SiCredit: return r.debit == (cell == SiDebit) ? format00Third(r.amount) : QString();
    case SiDays: return plainNumber(r.days);
    case SiDrInterest:
    case SiCrInterest: return r.debit == (cell == SiDrInterest) ? r.interest.format00() : QString();
    case SiLedgerBal: return r.opening ? QString() : icSide(r.ledgerBalance, true);
    case SiBalInterest:
        switch (r.balanceWithInterestSide) {
        case InterestSide::Debit: return r.balanceWithInterest.format00() + QStringLiteral(" Dr.");
        case InterestSide::Credit: return r.balanceWithInterest.format00() + QStringLiteral(" Cr.");
        case InterestSide::None: return QString();
        }
        return QString();
    case SiColumnCount: break;
    }
    return QString();
}

// Adds up the ticked rows, keeping debit and credit apart. The net figures are debit less credit,
// so a negative one is on the credit side.
SimpleInterestTotals simpleInterestTotals(const QVector<SimpleInterestRow>& rows) {
    SimpleInterestTotals s;
    for (const SimpleInterestRow& r : rows) {
        if (!r.ticked)
            continue;
        s.anyTicked = true;
        (r.debit ? s.intDebit : s.intCredit) += r.interest;
        Amount& sum = r.debit ? s.totalDebit : s.totalCredit;
        // Rounds after each addition, because a row's amount may carry a third decimal. A first
        // row of 100.125 makes the sum 100.13, and the next row is added to that.
        sum = Amount::rounded(sum.toDouble() + r.amount, PaiseRounding::HalfAway);
    }
    s.netInterest = s.intDebit - s.intCredit;
    s.ledgerBalance = s.totalDebit - s.totalCredit;
    s.netBalance = s.ledgerBalance + s.netInterest;
    return s;
}

// With nothing ticked the box reads a plain "0"; ticked rows that sum to zero go through the
// normal amount format instead.
QString simpleInterestSumText(const SimpleInterestTotals& totals, Amount sum) {
    return totals.anyTicked ? sum.format00() : QStringLiteral("0");
}

// Builds the two lines of the interest journal from the net interest, with the same amount and
// opposite side flags so that they balance. Debit interest of 500 against credit interest of 120
// nets 380, which pairs the account with 990; a negative net pairs it with 991. A net of zero also
// takes 991, with an amount of zero, so a caller that wants no empty journal must check
// beforehand.
QVector<VoucherLine> simpleInterestJournalLines(Amount intDebit, Amount intCredit, qint64 accountId) {
    const Amount net = intDebit - intCredit;
    const bool owes = net.sign() > 0;
    const qint64 fixedId = owes ? 990 : 991;
    const QSqlDatabase db = companyDb();
    const QString nameSql = QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?");
    const QVariantMap party = firstRow(db, nameSql, {accountId});
    if (party.isEmpty())
        throw InterestError(QStringLiteral("The account was not found."));
    // The fixed account must exist in the company's books as well; its number goes into the error
    // text so the user can tell which one is absent.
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
    // These values are the same for the whole report and are copied into each printed row. The net
    // interest goes in as a size without its side.
    QVariantMap common{{QStringLiteral("T18"), b.debitRate},
                       {QStringLiteral("T19"), b.creditRate},
                       {QStringLiteral("T16"), b.accountName},
                       {QStringLiteral("t17"), QStringLiteral("From : ") + formatDate(b.from) + QStringLiteral(" To ") +
                                                   formatDate(b.to)},
                       {QStringLiteral("T11"), b.totals.totalDebit.toDouble()},
                       {QStringLiteral("T12"), b.totals.totalCredit.toDouble()},
                       {QStringLiteral("T13"), b.totals.intDebit.toDouble()},
                       {QStringLiteral("T14"), b.totals.intCredit.toDouble()},
                       {QStringLiteral("T15"), b.totals.netInterest.abs().toDouble()}};
    // The eight headings fill T23 to T30, in the order of the array.
    for (int i = 0; i < 8; ++i)
        common.insert(QStringLiteral("T%1").arg(23 + i), QString::fromLatin1(kIcPrintHeadings[i]));
    PrintingWriter w(HeaderColumn::TINNo);
    for (const SimpleInterestRow& r : rows) {
        QVariantMap m = common;
        const auto text = [&r](SimpleInterestColumn c) { return simpleInterestCellText(r, c); };
        m.insert(QStringLiteral("t1"), text(SiDate));
        m.insert(QStringLiteral("t2"), text(SiType));
        m.insert(QStringLiteral("t3"), text(SiName));
        // The amounts go in as numbers, with 0 on the side that does not apply, whereas the
        // interest fields are the list's texts and are empty there.
        m.insert(QStringLiteral("t4"), r.debit ? r.amount : 0.0);
        m.insert(QStringLiteral("T5"), r.debit ? 0.0 : r.amount);
        m.insert(QStringLiteral("T6"), text(SiDays));
        m.insert(QStringLiteral("T7"), text(SiDrInterest));
        m.insert(QStringLiteral("T8"), text(SiCrInterest));
        m.insert(QStringLiteral("t9"), text(SiLedgerBal));
        m.insert(QStringLiteral("T10"), text(SiBalInterest));
        w.addRow(m);
    }
    w.commit();
}

QString toggleInterestEntryBook(qint64 voucherId, qint64 accountId) {
    // Through the posting writer: the balance refresh and the change notice come with the move.
    const std::optional<bool> second = VoucherPosting::moveAccountLinesToOtherBook(voucherId, accountId);
    // No value means there is nothing to report, and the caller gets an empty string. Otherwise
    // true selects the removed message and false the restored one.
    if (!second)
        return QString();
    return QString::fromLatin1(*second ? kInterestEntryRemoved : kInterestEntryRestored);
}

// Splits the period wherever the account's balance changes and charges each stretch on the balance
// then standing. The first row is the opening balance from the account record; after it comes one
// row per date on which the account has lines.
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
        const QDate next = dateFromIso(scalar(db, nextSql, {isoDate(d)}));
        return d.daysTo(next.isValid() ? next : to);
    };
    BalanceInterest out;
    // The stored REALs summed as read: each row's interest is the product of this sum, rounded once.
    double running = 0;
    // Reads the running balance as it stands, so both it and the row's days must be set before the
    // call. The interest keeps the balance's sign: -6000 at a credit rate of 1.5 for 20 days gives
    // -60, and payable therefore gathers negative amounts. A zero balance takes the credit rate
    // and earns nothing.
    const auto addInterest = [&](BalanceInterestRow& r) {
        r.receivable = running > 0;
        r.interest = Amount::rounded(running * (r.receivable ? debitRate : creditRate) / 100.0 / 30.0 * double(r.days),
                                     PaiseRounding::HalfAway);
        (r.receivable ? out.receivable : out.payable) += r.interest;
        out.rows << r;
    };
    {
        BalanceInterestRow r;
        r.date = from;
        const double opBal = account.value(QStringLiteral("OpBal")).toDouble();
        // The opening row takes its side from DC, so a zero opening can still be marked debit;
        // later rows go by the sign of the running balance, where zero counts as credit.
        r.debitBalance = isDebit(account.value(QStringLiteral("DC")).toString());
        r.balance = Amount::rounded(opBal, PaiseRounding::HalfAway);
        running = r.debitBalance ? opBal : -opBal;
        r.days = daysFrom(from);
        addInterest(r);
    }
    // Lines of the same date are netted into one figure, since interest runs by whole days and
    // their order within a day cannot matter.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT EntryDate, SUM(CASE WHEN DC = 'D' COLLATE BINARY THEN IFNULL(Amount,0) "
                                      "ELSE -IFNULL(Amount,0) END) FROM Ledger "
                                      "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ? GROUP BY EntryDate ORDER BY EntryDate"),
                       {accountId, isoDate(from), isoDate(to)});
    while (q.next()) {
        BalanceInterestRow r;
        r.date = dateFromIso(q.value(0));
        // Rounding to 15 significant digits after each step stops binary residue from building up
        // over many dates: 0.1 + 0.2 is carried on as 0.3 and not 0.30000000000000004.
        running = round15(running + q.value(1).toDouble());
        r.debitBalance = running > 0;
        r.balance = Amount::rounded(r.debitBalance ? running : -running, PaiseRounding::HalfAway);
        r.days = daysFrom(r.date);
        addInterest(r);
    }
    return out;
}

}  // namespace hv
