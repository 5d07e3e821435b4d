/*
 * Fills the open company database with a repeatable lending book, drawing every random choice from
 * one seeded generator and saving through the program's own case, receipt and bank posting.
 * Customers, a loan type and perhaps a bank are inserted first, because the later entries refer to
 * them by id or name. Saved cases are collected in the returned book, and receipts then pick from
 * that list, so at least one case must exist before any receipt is made. Adding, removing or
 * moving a random draw changes everything generated after it for the same seed.
 */
#include "book/GeneratedBook.h"

#include "bank/BankEntry.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/CaseSave.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QRandomGenerator>
#include <memory>

namespace hv::test {

namespace {

// These ids are written explicitly, and customers run upward from the first: index 4 gets 700005.
// The bank's id lies below that range, so no number of customers can reach it.
constexpr qint64 gbFirstCustomer = 700001;
constexpr qint64 gbLoanType = 7001;
constexpr qint64 gbBank = 699001;

// Runs in a transaction of its own, committed before the caller opens its first batch. The
// customer names built here must keep the same pattern as those the caller rebuilds from the
// index.
void gbMasters(const BookSize& size) {
    const QString conn = QString::fromUtf8(CompanyDb);
    Transaction tx(conn);
    for (int i = 0; i < size.customers; ++i) {
        const QString name = QStringLiteral("Customer %1").arg(i + 1, 5, 10, QLatin1Char('0'));
        insertRow(conn, QStringLiteral("Account"),
                  {{"AccountID", gbFirstCustomer + i},
                   {"AccountName", name},
                   {"PrintName", name},
                   {"AccountsGroupID", 16},
                   {"AccountsGroupName", "Sundry Debtors"},
                   {"UnderGroupID", 16},
                   {"UnderGroupName", "Sundry Debtors"},
                   {"OpBal", 0.0},
                   {"DC", "D"},
                   {"Amount1", 0.0},
                   {"mobile", QStringLiteral("98%1").arg(10000000 + i, 8, 10, QLatin1Char('0'))},
                   {"city", i % 2 ? "Pune" : "Agra"}});
    }
    insertRow(conn, QStringLiteral("LoanMaster"),
              {{"LoanMasterID", gbLoanType}, {"LoanMasterName", "Generated Loan"}, {"NoOfFields", 0}});
    if (size.bankEntries > 0)
        insertRow(conn, QStringLiteral("Account"),
                  {{"AccountID", gbBank},
                   {"AccountName", "Generated Bank"},
                   {"PrintName", "Generated Bank"},
                   {"AccountsGroupID", 12},
                   {"AccountsGroupName", "Bank Accounts"},
                   {"UnderGroupID", 6},
                   {"UnderGroupName", "Current Assets"},
                   {"OpBal", 50000.0},
                   {"DC", "D"},
                   {"OpBal1", 50000.0},
                   {"Amount1", 0.0}});
    tx.commit();
}

}  // namespace

// Interest is a flat 12% whatever the number of instalments, which must be at least 1. The last
// instalment absorbs the rounding: 10000 over 12 gives a total of 11200, eleven instalments of
// 933.33 and a last one of 933.37, so the schedule adds up exactly.
CaseValues generatedCaseValues(int index, qint64 customerId, const QString& customerName, double finance,
                               const QDate& date, int instalments) {
    const double interest = roundToPaise(finance * 0.12);
    const double total = finance + interest;
    const double emi = roundToPaise(total / instalments);
    const double last = roundToPaise(total - emi * (instalments - 1));
    CaseValues v;
    v.vchNo = index + 1;
    v.caseNo = QString::number(index + 1);
    v.entryDate = date;
    v.customer = {customerId, customerName};
    v.paying = {1, QStringLiteral("Cash")};
    v.loanType = QStringLiteral("Generated Loan");
    v.agent = QStringLiteral("--Select Agent--");
    v.finance = Amount::fromStored(finance);
    v.interest = Amount::fromStored(interest);
    v.installments = instalments;
    v.fileCharge = Amount();
    v.chargesType = QStringLiteral("Paid");
    v.firstEmi = Amount::fromStored(emi);
    v.restEmi = Amount::fromStored(emi);
    v.startOn = date.addMonths(1);
    v.caseEnd = date.addMonths(instalments);
    v.days = 1;
    v.frequencyType = QStringLiteral("Month");
    // Cycles through 0, 1 and 2, so every third case carries no fine.
    v.fine = index % 3;
    v.fineType = QStringLiteral("Day");
    v.graceDays = 0;
    v.yearsUnit = QStringLiteral("Months");
    v.cash = Amount::fromStored(finance);
    v.chequeDate = date;
    for (int i = 0; i < instalments; ++i)
        v.instalments.append(CaseInstalment{0, double(i + 1), Amount::fromStored(i == instalments - 1 ? last : emi),
                                            v.startOn.addMonths(i), QString()});
    return v;
}

// Builds the voucher without posting it. `amount` is both input and output: zero, a negative or
// more than is pending becomes the whole pending sum, so asking 2000 against 933.37 leaves 933.37.
// When nothing is pending the result is empty and `amount` is unchanged. `refs` is taken by value,
// so the caller's list is not altered.
std::optional<QuickVoucher> caseReceiptVoucher(const GeneratedCase& c, QVector<PendingRef> refs, double& amount,
                                               const QDate& date, const ReceiptAccount& into, double penalty,
                                               const QString& vchNo) {
    Amount pendingTotal;
    for (const PendingRef& p : refs)
        pendingTotal += p.pending;
    const double pending = pendingTotal.toDouble();
    if (pending <= 0)
        return std::nullopt;
    if (amount <= 0 || amount > pending)
        amount = pending;
    // Spreads the amount over `refs` in place, so it has to come after the amount is capped and
    // before the refs are copied into the voucher.
    QuickEntry::GetRectAmtCalculate(refs, Amount::fromStored(amount));
    QuickVoucher q;
    q.vchNo = vchNo;
    q.entryDate = date;
    q.paymentMode = {into.id, into.name};
    q.party = {c.customerId, c.customerName};
    q.amount = Amount::fromStored(amount);
    q.penalty = Amount::fromStored(penalty);
    q.caseNo = c.caseNo;
    q.refs = refs;
    return q;
}

// Loads the pending instalments afresh on each call, so earlier receipts count. Returns what was
// really posted, without the penalty, or 0 when the case owes nothing; `voucherId` is then left
// untouched.
double postCaseReceipt(const GeneratedCase& c, double amount, const QDate& date, const ReceiptAccount& into,
                       double penalty, const QString& vchNo, qint64* voucherId) {
    const std::optional<QuickVoucher> q =
        caseReceiptVoucher(c, QuickEntry::LvLoadRef(c.customerId, c.voucherId), amount, date, into, penalty, vchNo);
    if (!q)
        return 0;
    const QuickPosted posted = QuickPosting::GetSaveRecord(*q);
    if (voucherId)
        *voucherId = posted.voucherId;
    return amount;
}

GeneratedBook generateLendingBook(const BookSize& size) {
    QRandomGenerator rng(size.seed);
    gbMasters(size);
    const QString conn = QString::fromUtf8(CompanyDb);
    GeneratedBook book;
    std::unique_ptr<Transaction> tx;
    int inTransaction = 0;
    // Called after each successful save. With a batch size of 3, the third call commits and drops
    // the transaction, and the next loop pass opens a new one before it saves.
    const auto step = [&] {
        if (!tx)
            tx = std::make_unique<Transaction>(conn);
        if (++inTransaction >= size.savesPerTransaction) {
            tx->commit();
            tx.reset();
            inTransaction = 0;
        }
    };
    // Cases over the first five months of the year.
    for (int i = 0; i < size.cases; ++i) {
        const int c = int(rng.bounded(size.customers));
        const qint64 customerId = gbFirstCustomer + c;
        const QString name = QStringLiteral("Customer %1").arg(c + 1, 5, 10, QLatin1Char('0'));
        const double finance = 1000.0 * (10 + rng.bounded(90));
        const QDate date = size.yearStart.addDays(rng.bounded(150));
        if (tx == nullptr)
            tx = std::make_unique<Transaction>(conn);
        const CaseSaved saved = CaseSave::save(generatedCaseValues(i, customerId, name, finance, date, size.instalments));
        // The total kept here matches the sum of the case's instalments, and the case number
        // matches the one set in generatedCaseValues.
        book.cases.append({saved.voucherId, customerId, name, QString::number(i + 1), roundToPaise(finance * 1.12)});
        step();
    }
    // Receipts: a case picked at random pays half an instalment's worth up to three, or now and
    // then all it still owes, spread over its pending instalments in their order; some with a
    // penalty.
    for (int r = 0; r < size.receipts; ++r) {
        // The pick may fall on a case already paid up. Nothing is posted then, and its voucher
        // number is skipped.
        const GeneratedCase& gc = book.cases.at(int(rng.bounded(qint64(book.cases.size()))));
        if (tx == nullptr)
            tx = std::make_unique<Transaction>(conn);
        const double emi = roundToPaise(gc.total / size.instalments);
        const double wanted = roundToPaise(emi * (0.5 * double(1 + rng.bounded(6))));
        // One receipt in twenty closes the case early: all that is pending at once.
        const bool closing = rng.bounded(20) == 0;
        // Cases fall on days 0 to 149 of the year and receipts on days 150 to 349, so no receipt
        // comes before its case.
        const QDate date = size.yearStart.addDays(150 + rng.bounded(200));
        const double penalty = rng.bounded(10) == 0 ? 10.0 * double(1 + rng.bounded(5)) : 0.0;
        // Passing 0 for a closing receipt asks for everything still pending.
        const double amount = postCaseReceipt(gc, closing ? 0.0 : wanted, date, ReceiptAccount(), penalty,
                                              QString::number(r + 1));
        if (amount <= 0)
            continue;
        ++book.receipts;
        // Rounding after each addition stops floating-point error from building up over many
        // receipts. Penalties are not included.
        book.received = roundToPaise(book.received + amount);
        step();
    }
    // Bank entries, the seven kinds in turn, each through the bank entry's own posting.
    for (int b = 0; b < size.bankEntries; ++b) {
        if (tx == nullptr)
            tx = std::make_unique<Transaction>(conn);
        const BankKind& kind = bankKinds().at(b % int(bankKinds().size()));
        // Drawn even for kinds whose party is Cash, where it goes unused.
        const int c = int(rng.bounded(size.customers));
        BankEntryInput e;
        e.kindText = kind.textQ();
        e.entryDate = size.yearStart.addDays(rng.bounded(360));
        e.bank = {gbBank, QStringLiteral("Generated Bank")};
        e.party = kind.cashParty ? AccountPick{1, QStringLiteral("Cash")}
                                 : AccountPick{gbFirstCustomer + c,
                                               QStringLiteral("Customer %1").arg(c + 1, 5, 10, QLatin1Char('0'))};
        // Ranges from 100.00 to 9999.75 in quarter steps, which a double holds exactly.
        e.amount = Amount::fromStored(double(100 + rng.bounded(9900)) + 0.25 * rng.bounded(4));
        e.expenses = Amount::fromStored(kind.expenses ? 5.0 * double(1 + rng.bounded(10)) : 0.0);
        if (kind.cheque)
            e.chequeNo = QString::number(500000 + b);
        e.narration = QStringLiteral("Generated");
        BankPosting::save(e);
        ++book.bankEntries;
        step();
    }
    // Commits the last, partly filled batch, which `step` had not reached the count to commit.
    if (tx)
        tx->commit();
    return book;
}

}  // namespace hv::test
