#include "loans/LoanWalk.h"

#include "loans/CarriedLoans.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace hv {

namespace {

const QString kLwInterest = QStringLiteral("Interest");
const QString kLwLoan = QStringLiteral("Loan");
const QString kLwLoanEntry = QStringLiteral("Loan Entry");

bool lwIsInterestRow(const LoanLedgerRow& r) { return r.subType == kLwInterest; }
// A row whose date starts an interval: SubType empty or "Loan".
bool lwIsPrincipalDateRow(const LoanLedgerRow& r) { return r.subType.isEmpty() || r.subType == kLwLoan; }

// A figure carried between the steps as its decimal text of 15 significant digits.
double lwCarry(double x) { return QString::number(x, 'g', 15).toDouble(); }

// The latest principal date before d (or on or before it), from the sorted principal dates.
std::optional<QDate> lwLatestBefore(const QVector<QDate>& dates, const QDate& d, bool inclusive) {
    const auto it = inclusive ? std::upper_bound(dates.begin(), dates.end(), d)
                              : std::lower_bound(dates.begin(), dates.end(), d);
    if (it == dates.begin())
        return std::nullopt;
    return *(it - 1);
}

}  // namespace

Amount loanPerDayInterest(Amount principal, double rate) {
    // Rate products are carried as doubles between the steps and taken to paise once, at the end.
    const double withRate = lwCarry(principal.toDouble() * rate);
    const double perMonth = lwCarry(withRate / 100.0);
    const double perDay = lwCarry(perMonth / 30.0);
    return Amount::rounded(perDay, PaiseRounding::HalfAway);
}

QStringList loanWalkHeadings() {
    return {QStringLiteral("Date"),    QStringLiteral("Date"),    QStringLiteral("Type"),
            QStringLiteral("Remarks"), QStringLiteral("Dr. Amt"), QStringLiteral("Cr. Amt"),
            QStringLiteral("Balance"), QStringLiteral("|"),       QStringLiteral("Date"),
            QStringLiteral("Type"),    QStringLiteral("Remarks"), QStringLiteral("Dr. Amt"),
            QStringLiteral("Cr. Amt"), QStringLiteral("Balance")};
}

QStringList loanWalkCells(const LoanWalkLine& l) {
    QStringList c;
    for (int i = 0; i < kLoanWalkColumns; ++i)
        c << QString();
    const auto date = [](const QDate& d) { return d.isValid() ? formatDate(d) : QString(); };
    const auto amount = [](const std::optional<Amount>& a) { return a ? a->format00() : QString(); };
    c[0] = date(l.rowDate);
    c[1] = date(l.movementDate);
    c[4] = amount(l.debit);
    c[3] = l.remarks;
    c[5] = amount(l.credit);
    c[6] = amount(l.principal);
    c[7] = QStringLiteral(" | ");
    c[8] = date(l.intervalDate);
    if (l.days)
        c[10] = QStringLiteral("(%1)").arg(*l.days);
    c[11] = amount(l.interest);
    c[12] = amount(l.received);
    c[13] = l.interestBalance.format00();
    return c;
}

QString loanOpeningText() { return QStringLiteral("Opening"); }

LoanWalkResult walkLoanLedger(const QVector<LoanLedgerRow>& given, const QDate& from, const QDate& to, double rate,
                              const std::optional<LoanOpening>& carried) {
    // A rate outside 0..100 (an old row, a box typed past the rule) charges nothing wrong: it is refused.
    if (!isRateInRange(rate))
        throw std::invalid_argument(rateRefusal(QStringLiteral("Interest {%}"), plainNumber(rate)).toStdString());
    // Rows in date order and, within a date, in voucher order: the same list whatever order
    // the rows were read in.
    QVector<LoanLedgerRow> rows = given;
    std::stable_sort(rows.begin(), rows.end(), [](const LoanLedgerRow& a, const LoanLedgerRow& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.voucherId < b.voucherId;
    });
    QVector<QDate> principalDates;
    for (const LoanLedgerRow& r : rows)
        if (lwIsPrincipalDateRow(r) && (principalDates.isEmpty() || principalDates.last() != r.date))
            principalDates.append(r.date);

    LoanWalkResult out;
    Amount principal;
    Amount interest;
    QDate lastWalked;
    QDate chargedDate;  // the date whose interval was charged last
    if (carried && carried->date.isValid() && carried->date >= from && carried->date <= to) {
        // The carried loan's interval runs on from the closing year's last day.
        if (carried->intervalStart.isValid()) {
            const auto at = std::lower_bound(principalDates.begin(), principalDates.end(), carried->intervalStart);
            if (at == principalDates.end() || *at != carried->intervalStart)
                principalDates.insert(at, carried->intervalStart);
        }
        principal = carried->principal;
        interest = carried->interest;
        LoanWalkLine line;
        line.opening = true;
        line.rowDate = carried->date;
        line.movementDate = carried->date;
        line.remarks = loanOpeningText();
        if (principal.sign() < 0) {
            line.credit = -principal;
            out.totalCredit += -principal;
        } else {
            line.debit = principal;
            out.totalDebit += principal;
        }
        line.principal = principal;
        line.intervalDate = carried->date;
        if (interest.sign() < 0) {
            line.received = -interest;
            out.totalReceived += -interest;
        } else {
            line.interest = interest;
            out.totalInterest += interest;
        }
        line.interestBalance = interest;
        out.lines.append(line);
        lastWalked = carried->date;
    }
    for (const LoanLedgerRow& r : rows) {
        if (r.date < from || r.date > to)
            continue;
        LoanWalkLine line;
        line.rowDate = r.date;
        const bool interestRow = lwIsInterestRow(r);
        if (!interestRow && chargedDate != r.date) {
            if (const std::optional<QDate> start = lwLatestBefore(principalDates, r.date, false)) {
                const qint64 days = start->daysTo(r.date);
                const Amount charged = Amount::timesCount(loanPerDayInterest(principal, rate), days);
                line.intervalDate = *start;
                line.days = days;
                line.interest = charged;
                interest += charged;
                out.totalInterest += charged;
            }
            chargedDate = r.date;
        }
        if (r.dc == QLatin1String("D")) {
            line.movementDate = r.date;
            line.debit = r.amount;
            principal += r.amount;
            out.totalDebit += r.amount;
        } else if (r.dc == QLatin1String("C") && interestRow) {
            line.intervalDate = r.date;
            line.received = r.amount;
            interest -= r.amount;
            out.totalReceived += r.amount;
        } else if (r.dc == QLatin1String("C")) {
            line.movementDate = r.date;
            line.credit = r.amount;
            principal -= r.amount;
            out.totalCredit += r.amount;
        }
        line.principal = principal;
        line.interestBalance = interest;
        out.lines.append(line);
        lastWalked = r.date;
    }

    // The closing row: from the last principal date up to the To date, while principal is owed.
    if (lastWalked.isValid() && !principal.isZero()) {
        if (const std::optional<QDate> start = lwLatestBefore(principalDates, lastWalked, true)) {
            LoanWalkLine line;
            line.closing = true;
            const qint64 days = start->daysTo(to);
            const Amount charged = Amount::timesCount(loanPerDayInterest(principal, rate), days);
            line.intervalDate = to;
            line.days = days;
            line.interest = charged;
            interest += charged;
            out.totalInterest += charged;
            line.interestBalance = interest;
            out.lines.append(line);
        }
    }
    out.principal = principal;
    out.interest = interest;
    return out;
}

// ---- the company's rows ----

QVector<LoanLedgerRow> loanLedgerRows(qint64 accountId) { return loanLedgerRows(companyDb(), accountId); }

QVector<LoanLedgerRow> loanLedgerRows(const QSqlDatabase& db, qint64 accountId) {
    return loanLedgerRowsOf(db, {accountId}).value(accountId);
}

QHash<qint64, QVector<LoanLedgerRow>> loanLedgerRowsOf(const QSqlDatabase& db, const QList<qint64>& accountIds) {
    QHash<qint64, QVector<LoanLedgerRow>> out;
    if (accountIds.isEmpty())
        return out;
    QByteArray list = "[";
    for (qint64 id : accountIds)
        list += (list.size() > 1 ? "," : "") + QByteArray::number(id);
    list += ']';
    // Ledger by (AccountID, EntryDate): ixLedgerAccountOrder, account after account; each line's
    // voucher by its key. A case and a draw scheme keep their own instalments, dues and fines: the
    // lines of their vouchers (a new or old case, a month's draw posting, a draw receipt, a winner
    // entry) are none of the running loan's, and of a quick entry only what it did not set against
    // a case's instalment or a draw due (the set-offs of the voucher, by ixRefVoucher, their items
    // by ixRefItem). Every other line of the party takes part.
    SqlRows r(db,
              QStringLiteral(
                  "SELECT L.AccountID, L.EntryDate, L.DC, L.Amount, L.SubType, L.VoucherID, "
                  "  CASE WHEN V.TransactionType IN ('Quick Receipt', 'Quick Payment') THEN "
                  "    (SELECT SUM(a.RefAmount) FROM Ref a WHERE a.VoucherID = L.VoucherID AND a.Method = 'Adjustment' "
                  "      AND a.AccountID = L.AccountID AND EXISTS (SELECT 1 FROM Ref n WHERE n.RefID = a.RefID "
                  "        AND n.Method = 'New Ref' AND (n.TransactionType IN ('New Case', 'Old Case') "
                  "          OR IFNULL(n.DrawNo, 0) <> 0 OR n.SubType = 'Draw'))) END "
                  "FROM Ledger L LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID "
                  "WHERE L.AccountID IN (SELECT value FROM json_each(?)) "
                  "  AND NOT (IFNULL(V.TransactionType, '') IN ('New Case', 'Old Case', 'Draw Receipt', 'Winner Entry') "
                  "    OR (V.TransactionType = 'Journal' AND IFNULL(V.SubType, '') = 'Draw')) "
                  "ORDER BY L.AccountID, L.EntryDate, L.VoucherID, L.rowid"),
              {QString::fromLatin1(list)});
    qint64 lastId = 0;
    QVector<LoanLedgerRow>* rows = nullptr;
    while (r.next()) {
        const qint64 id = r.value(0).toLongLong();
        if (!rows || id != lastId) {
            rows = &out[id];
            lastId = id;
        }
        LoanLedgerRow row;
        row.date = dateFromIso(r.value(1));
        row.dc = r.value(2).toString();
        row.amount = Amount::fromStored(r.value(3));
        row.subType = r.value(4).toString();
        row.voucherId = r.value(5).toLongLong();
        // A quick entry's line less what it paid of instalments and draw dues; nothing left, no line.
        if (!r.value(6).isNull()) {
            const Amount setOff = Amount::fromStored(r.value(6));
            if (setOff.sign() > 0) {
                row.amount = row.amount - setOff;
                if (row.amount.sign() <= 0)
                    continue;
            }
        }
        if (row.date.isValid())
            rows->append(row);
    }
    return out;
}

std::optional<double> loanRateOf(qint64 partyId) {
    if (const std::optional<CarriedLoan> carried = carriedLoanOf(partyId))
        return carried->rate;
    const QVariantMap row = firstRow(companyDb(),
                                     QStringLiteral("SELECT DiscountRate FROM Voucher WHERE TransactionType = ? AND "
                                                    "PartyID = ? ORDER BY EntryDate, VoucherID LIMIT 1"),
                                     {kLwLoanEntry, partyId});
    if (row.isEmpty())
        return std::nullopt;
    return row.value(QStringLiteral("DiscountRate")).toDouble();
}

std::optional<QDate> loanStartDateOf(qint64 partyId) {
    if (const std::optional<CarriedLoan> carried = carriedLoanOf(partyId))
        return carried->openingDate;
    const QVariantMap row = firstRow(companyDb(),
                                     QStringLiteral("SELECT EntryDate FROM Voucher WHERE TransactionType = ? AND "
                                                    "PartyID = ? ORDER BY EntryDate, VoucherID LIMIT 1"),
                                     {kLwLoanEntry, partyId});
    if (row.isEmpty())
        return std::nullopt;
    const QDate d = dateFromIso(row.value(QStringLiteral("EntryDate")));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// ---- calendar and number routines ----

int IsLeapYear(int year) {
    return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 1 : 0;
}

const std::array<int, 13>& MonthDays() {
    static const std::array<int, 13> days{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days;
}

QString GetDaysPart(const QDate& first, const QDate& second) {
    QDate a = first;
    QDate b = second;
    if (b < a)
        std::swap(a, b);
    int bDay = b.day();
    if (bDay < a.day()) {
        int month = b.month() - 1;
        int year = b.year();
        if (month == 0) {
            month = 12;
            --year;
        }
        bDay += MonthDays()[month] + (month == 2 ? IsLeapYear(year) : 0);
    }
    return QString::number(bDay - a.day());
}

double roundUp(double x) {
    const QString text = plainNumber(x);
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return x;
    return text.left(point).toDouble() + 1.0;
}

double XLMod(double a, double b) {
    if (b == 0)
        throw std::domain_error("Division by zero");
    return a - b * std::floor(a / b);
}

}  // namespace hv
