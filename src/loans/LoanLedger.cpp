/*
 * Lists a party's loans, rebuilds the ledger of one chosen loan from its Voucher rows, and turns
 * ledgers into display and print texts. A loan comes from loansOfParty or loanByKey; its key goes
 * to loanVouchers, whose rows walkOneLoan passes through walkLoanLedger and lays out as two-sided
 * lines. loanLedger11Cells then gives the texts of each line in the column order of
 * loanLedger11Headings. The interest arithmetic is left to walkLoanLedger; walkOneLoan only places
 * its results. The print path stands apart: writeLoanLedgerPrinting takes rows that are already
 * text and stores them through PrintingWriter.
 */
#include "loans/LoanLedger.h"

#include "loans/LoanPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QMap>

#include <algorithm>

namespace hv {

namespace {

// Both the kind and the SubType must match. A loan receipt with another SubType counts as a
// principal row in walkOneLoan and lands in the credit column on the left.
bool llIsInterestReceipt(const LoanVoucherRow& r) {
    return r.kind == kLoanReceiptKind && r.subType == kInterestSubType;
}

LoanChoice llChoiceFrom(const QVariantMap& row) {
    LoanChoice c;
    c.voucherId = row.value(QStringLiteral("VoucherID")).toLongLong();
    c.vchNo = row.value(QStringLiteral("VchNo")).toDouble();
    c.date = dateFromIso(row.value(QStringLiteral("EntryDate")));
    c.amount = Amount::fromStored(row.value(QStringLiteral("TotalAmount")));
    c.rate = row.value(QStringLiteral("DiscountRate")).toDouble();
    return c;
}

// The names must match the keys llChoiceFrom looks up, since a missing key would read as zero or
// empty. The trailing space lets callers append their WHERE clause directly.
const QString kLlChoiceColumns = QStringLiteral("SELECT VoucherID, VchNo, EntryDate, TotalAmount, DiscountRate FROM Voucher ");

}  // namespace

std::array<QString, 4> loanLedgerTotalTexts(Amount leftDebit, Amount leftCredit, Amount rightDebit,
                                            Amount rightCredit) {
    return {leftDebit.format00(), leftCredit.format00(), rightDebit.format00(), rightCredit.format00()};
}

QString loanRateLabel(double rate) {
    return QStringLiteral("Interest @ : ") + plainNumber(rate) + QStringLiteral(" %");
}

// ---- the per-loan ledger ----

QString loanChoiceText(const LoanChoice& loan) {
    // An invalid date leaves its place blank; 5 April 2024 shows as 05-04-24.
    const QString date = loan.date.isValid() ? loan.date.toString(QStringLiteral("dd-MM-yy")) : QString();
    return plainNumber(loan.vchNo) + QStringLiteral("(-Dt. ") + date + QStringLiteral(") (") + loan.amount.plain() +
           QStringLiteral(" )");
}

QString loanChoiceNone() { return QStringLiteral("N.A."); }

QVector<LoanChoice> loansOfParty(qint64 partyId) {
    QVector<LoanChoice> out;
    // Voucher by (PartyID, TransactionType): ixVoucherParty.
    for (const QVariantMap& row :
         rows(companyDb(),
              kLlChoiceColumns + QStringLiteral("WHERE PartyID = ? AND TransactionType = ? "
                                                "ORDER BY VchNo, EntryDate, VoucherID"),
              {partyId, kLoanEntryKind}))
        out << llChoiceFrom(row);
    return out;
}

// The TransactionType condition makes the key of a receipt, or of another kind of voucher, give
// nullopt just as an unknown key does.
std::optional<LoanChoice> loanByKey(qint64 voucherId) {
    const QVariantMap row = firstRow(companyDb(), kLlChoiceColumns + QStringLiteral("WHERE VoucherID = ? AND TransactionType = ?"),
                                     {voucherId, kLoanEntryKind});
    if (row.isEmpty())
        return std::nullopt;
    return llChoiceFrom(row);
}

QVector<LoanVoucherRow> loanVouchers(qint64 loanId) {
    QVector<LoanVoucherRow> out;
    // The party is read from the loan entry itself, so a key that is not a loan entry returns no
    // rows.
    const QVariantMap loan = firstRow(companyDb(),
                                      QStringLiteral("SELECT PartyID FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
                                      {loanId, kLoanEntryKind});
    if (loan.isEmpty())
        return out;
    const qint64 partyId = loan.value(QStringLiteral("PartyID")).toLongLong();
    // A receipt that names no loan repays the party's only loan; with several loans it stays
    // with none of them.
    const bool onlyLoan =
        scalar(companyDb(), QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE PartyID = ? AND TransactionType = ?"),
               {partyId, kLoanEntryKind})
            .toLongLong() == 1;
    // Voucher by (PartyID, TransactionType): ixVoucherParty.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, StockID, TransactionType, SubType, EntryDate, VchNo, "
                                      "TotalAmount, LongNarration FROM Voucher "
                                      "WHERE PartyID = ? AND TransactionType IN (?, ?) ORDER BY EntryDate, VoucherID"),
                       {partyId, kLoanEntryKind, kLoanReceiptKind});
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        const qint64 tie = q.value(1).toLongLong();
        const QString kind = q.value(2).toString();
        // A row belongs when it is the loan entry, when its StockID names the loan, or when it is
        // an untied receipt of a party with one loan. A NULL StockID reads as 0 and so counts as
        // untied. The kind test keeps an untied loan entry from joining by that last route.
        const bool belongs = id == loanId || tie == loanId || (onlyLoan && tie == 0 && kind == kLoanReceiptKind);
        if (!belongs)
            continue;
        LoanVoucherRow r;
        r.voucherId = id;
        r.kind = kind;
        r.subType = q.value(3).toString();
        r.date = dateFromIso(q.value(4));
        r.vchNo = q.value(5).toDouble();
        r.amount = Amount::fromStored(q.value(6));
        r.remarks = q.value(7).toString();
        if (r.date.isValid())
            out << r;
    }
    return out;
}

// Rows may come in any order and may run past the end date; the result keeps its defaults when
// none falls on or before it. A rate that walkLoanLedger refuses throws std::invalid_argument,
// which is not caught here.
LoanLedger11Result walkOneLoan(const QVector<LoanVoucherRow>& given, const QDate& to, double rate) {
    LoanLedger11Result out;
    QVector<LoanVoucherRow> rows;
    for (const LoanVoucherRow& r : given)
        if (r.date.isValid() && r.date <= to)
            rows << r;
    if (rows.isEmpty())
        return out;
    // The walk's own order: date, then key.
    std::stable_sort(rows.begin(), rows.end(), [](const LoanVoucherRow& a, const LoanVoucherRow& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.voucherId < b.voucherId;
    });

    // The loan's rows as the party's ledger holds them: the loan debited to the party, the
    // receipts credited with their SubType.
    QVector<LoanLedgerRow> walkRows;
    walkRows.reserve(rows.size());
    for (const LoanVoucherRow& r : rows) {
        const bool lent = r.kind == kLoanEntryKind;
        walkRows << LoanLedgerRow{r.date, lent ? QStringLiteral("D") : QStringLiteral("C"), r.amount,
                                  lent ? QString() : r.subType, r.voucherId};
    }
    // The walk starts on the date of the first remaining voucher and is given no opening balance,
    // so the figures rest on these rows alone.
    const LoanWalkResult w = walkLoanLedger(walkRows, rows.first().date, to, rate);

    // Each interval the walk charged, by the principal date that opens it.
    struct LlCharge {
        QDate end;
        qint64 days = 0;
        Amount interest;
    };
    QMap<QDate, LlCharge> charges;
    for (const LoanWalkLine& l : w.lines) {
        if (!l.days || !l.interest)
            continue;
        // A walk line carries the length of its interval but not its start, so the start is
        // counted back from the end. A row of 11 April with 10 days opens on 1 April; the closing
        // line ends at the ledger's last day instead.
        const QDate end = l.closing ? to : l.rowDate;
        const QDate start = end.addDays(-*l.days);
        LlCharge& c = charges[start];
        // A new entry holds a null date, which QDate orders before valid ones, so the first end is
        // taken. Further intervals with the same start keep the latest end and add their days and
        // interest.
        c.end = std::max(c.end, end);
        c.days += *l.days;
        c.interest += *l.interest;
    }

    // The principal rows, each interval on the last principal row of the date that opens it.
    Amount shown;
    for (int i = 0; i < rows.size(); ++i) {
        const LoanVoucherRow& r = rows[i];
        if (llIsInterestReceipt(r))
            continue;
        LoanLedger11Line line;
        line.date = r.date;
        line.kind = r.kind;
        line.remarks = r.remarks;
        if (r.kind == kLoanEntryKind)
            line.debit = r.amount;
        else
            line.credit = r.amount;
        // Walk lines are read by row index, so walkRows must keep the order of rows, interest
        // receipts included, and the walk must return its row lines in that order.
        line.principal = w.lines[i].principal;
        line.separator = true;
        // With two principal rows on one date, only the second shows the interval, so its interest
        // enters the running balance once. Interest receipts between them do not count, as they
        // get no line here.
        bool lastOfDate = true;
        for (int j = i + 1; j < rows.size() && rows[j].date == r.date; ++j)
            if (!llIsInterestReceipt(rows[j]))
                lastOfDate = false;
        if (lastOfDate) {
            const auto it = charges.constFind(r.date);
            if (it != charges.constEnd()) {
                line.rightDate = it->end;
                line.days = it->days;
                line.interest = it->interest;
                shown += it->interest;
            }
        }
        line.interestBalance = shown;
        out.lines << line;
    }
    // The interest received, after the principal.
    for (const LoanVoucherRow& r : rows) {
        if (!llIsInterestReceipt(r))
            continue;
        LoanLedger11Line line;
        line.separator = true;
        line.rightDate = r.date;
        line.rightKind = r.kind;
        line.rightRemarks = r.remarks;
        line.received = r.amount;
        // The balance runs on from the total charged above: charges of 300 and 200 show 300 and
        // 500, and a receipt of 400 then leaves 100.
        shown -= r.amount;
        line.interestBalance = shown;
        out.lines << line;
    }
    // The closing figures and totals come from the walk itself, not from the lines laid out above.
    out.principal = w.principal;
    out.interest = w.interest;
    out.totalDebit = w.totalDebit;
    out.totalCredit = w.totalCredit;
    out.totalInterest = w.totalInterest;
    out.totalReceived = w.totalReceived;
    return out;
}

QStringList loanLedger11Headings() {
    return {QStringLiteral("Date"),    QStringLiteral("Type"),    QStringLiteral("Remarks"), QStringLiteral("Dr. Amt"),
            QStringLiteral("Cr. Amt"), QStringLiteral("Balance"), QStringLiteral("|"),       QStringLiteral("Date"),
            QStringLiteral("Type"),    QStringLiteral("Remarks"), QStringLiteral("Dr. Amt"), QStringLiteral("Cr. Amt"),
            QStringLiteral("Balance")};
}

// Gives 13 texts, with unset dates and amounts left blank. The right-hand remarks cell holds the
// rate and days when the line has an interval, as in "Int @ = 2% (30)", and the receipt's remarks
// otherwise.
QStringList loanLedger11Cells(const LoanLedger11Line& l, double rate) {
    const auto date = [](const QDate& d) { return d.isValid() ? formatDate(d) : QString(); };
    const auto amount = [](const std::optional<Amount>& a) { return a ? a->format00() : QString(); };
    QStringList c;
    c << date(l.date) << l.kind << l.remarks << amount(l.debit) << amount(l.credit) << amount(l.principal)
      << (l.separator ? QStringLiteral("|") : QString()) << date(l.rightDate) << l.rightKind
      << (l.days ? QStringLiteral("Int @ = %1% (%2)").arg(plainNumber(rate)).arg(*l.days) : l.rightRemarks)
      << amount(l.interest) << amount(l.received) << amount(l.interestBalance);
    return c;
}

// ---- the loan ledger report ----

QString loanLedgerPeriodText(const QDate& from, const QDate& to) {
    return QStringLiteral("FROM ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
}

void writeLoanLedgerPrinting(const LoanLedgerPrint& print) {
    static const char* const cells[] = {"t1", "t2", "t3", "t4",  "T5",  "T6", "T7",
                                        "T8", "t9", "T10", "T11", "T12", "T13"};
    static const char* const boxes[] = {"T20", "T21", "T22", "T23", "T24", "T25"};
    PrintingWriter w(HeaderColumn::TINNo);
    const QString period = loanLedgerPeriodText(print.from, print.to);
    for (const QStringList& row : print.rows) {
        QVariantMap m;
        // A short row is padded with empty text so that all 13 cells are set; texts beyond the
        // thirteenth are dropped.
        for (int i = 0; i < 13; ++i)
            m.insert(QString::fromLatin1(cells[i]), i < row.size() ? row[i] : QString());
        // The boxes, title and period are repeated on every row, so a print without rows stores
        // none of them.
        for (int i = 0; i < 6; ++i)
            m.insert(QString::fromLatin1(boxes[i]), print.boxes[size_t(i)]);
        m.insert(QStringLiteral("T16"), print.title);
        m.insert(QStringLiteral("t17"), period);
        w.addRow(m);
    }
    w.commit();
}

}  // namespace hv
