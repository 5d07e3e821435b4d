// The day book's and the log book's totals come from the kept day sums: whatever writes, changes
// or removes the lines, the kept rows equal the lines summed directly, and the totals the windows
// show equal the totals of the lines they list.
#include "bank/BankReco.h"
#include "books/AccountCashBook.h"
#include "books/BooksFixture.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/SqlRows.h"
#include "masters/Balances.h"
#include "support/KeptSums.h"

using namespace hv;
using namespace hv::test;

namespace {

class KeptDaySumsTest : public BooksTest {
protected:
    // Every kept figure of the lines and items (the day sums, the account day sums, the month
    // sums of both kinds, each account's line sum, the due sums) against the rows counted one by
    // one, each amount read as the program reads it.
    static void expectKeptEqualsLines() { EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList()); }
    // The log book's totals of an account's period against the rows it lists.
    static void expectLogBookTotalsOfRows(qint64 account, const QDate& from, const QDate& to) {
        LedgerReader reader(account, Book::Main, from, to);
        reader.readMore(-1);
        const LedgerTotals listed = ledgerTotals(reader.rows());
        EXPECT_EQ(reader.totals().rows, reader.rows().size()) << account;
        EXPECT_EQ(reader.totals().debit, listed.debit) << account;
        EXPECT_EQ(reader.totals().credit, listed.credit) << account;
    }
    static void expectDayBookTotalsOfLines(const QDate& from, const QDate& to) {
        const DayBookReader reader(from, to, {});
        const QVector<DayBookLine> lines = LoadDayBook(from, to, {});
        const DayBookTotals listed = dayBookTotals(lines);
        EXPECT_EQ(reader.totals().rows, lines.size());
        EXPECT_EQ(reader.totals().debit, listed.debit);
        EXPECT_EQ(reader.totals().credit, listed.credit);
    }
};

}  // namespace

TEST_F(KeptDaySumsTest, FollowEveryWriteOfTheLines) {
    post("Receipt", QDate(2024, 6, 1), {dr(kBkCash, "Cash", 1500), cr(kBkPartyA, "Party A", 1500)});
    const qint64 later = post("Payment", QDate(2024, 6, 2), {dr(kBkRent, "Rent", 250.75), cr(kBkCash, "Cash", 250.75)});
    // Lines no entry window writes: an empty amount, a lower-case and an empty side, another book.
    ledger(9100, "Journal", QDate(2024, 6, 2), kBkPartyB, "Party B", QVariant(), "D");
    ledger(9100, "Journal", QDate(2024, 6, 2), kBkCash, "Cash", 40, "d");
    ledger(9100, "Journal", QDate(2024, 6, 2), kBkCash, "Cash", 60, "", {}, 1);
    expectKeptEqualsLines();
    expectDayBookTotalsOfLines(QDate(2024, 6, 1), QDate(2024, 6, 30));
    expectLogBookTotalsOfRows(kBkCash, QDate(2024, 4, 1), QDate(2024, 6, 30));

    // Lines moved to another day, side, amount and account, then some removed.
    exec(companyDb(), "UPDATE Ledger SET EntryDate = '2024-06-05' WHERE VoucherID = ?", {later});
    exec(companyDb(), "UPDATE Ledger SET DC = 'C' WHERE VoucherID = 9100 AND DC = 'd'");
    exec(companyDb(), "UPDATE Ledger SET Amount = 41.5 WHERE VoucherID = 9100 AND AccountID = ? AND Amount = 40", {kBkCash});
    exec(companyDb(), "UPDATE Ledger SET AccountID = ? WHERE VoucherID = 9100 AND AccountName = 'Party B'", {kBkPartyA});
    exec(companyDb(), "DELETE FROM Ledger WHERE VoucherID = 9100 AND Amount = 60");
    expectKeptEqualsLines();
    expectDayBookTotalsOfLines(QDate(2024, 6, 1), QDate(2024, 6, 4));
    expectDayBookTotalsOfLines(QDate(2024, 6, 1), QDate(2024, 6, 30));
    for (qint64 account : {kBkCash, kBkPartyA, kBkRent})
        expectLogBookTotalsOfRows(account, QDate(2024, 6, 2), QDate(2024, 6, 5));

    // Lines changed in place: a signed amount from 200 to 500 (both books' month sums take the
    // old amount off and the new one on), a line moved to the other book and back to another
    // month, a line of part of a paisa, and a kind the trial balance leaves out.
    const qint64 rent = post("Journal", QDate(2024, 4, 3), {dr(kBkPartyB, "Party B", 200), cr(kBkRent, "Rent", 200)});
    post("Journal", QDate(2024, 4, 20), {dr(kBkRent, "Rent", 100), cr(kBkPartyB, "Party B", 100)});
    exec(companyDb(), "UPDATE Ledger SET Amount = 500, Amount1 = 500 WHERE VoucherID = ? AND AccountID = ?", {rent, kBkPartyB});
    exec(companyDb(), "UPDATE Ledger SET Amount = 500, Amount1 = -500 WHERE VoucherID = ? AND AccountID = ?", {rent, kBkRent});
    expectKeptEqualsLines();
    // Party B as on 09-04: 500 Dr then; the month's later line is taken off the kept month.
    const std::optional<QHash<qint64, double>> early = MasterBalancesAsOn(QDate(2024, 4, 9));
    ASSERT_TRUE(early);
    EXPECT_EQ(Amount::fromStored(early->value(kBkPartyB)), Amount::fromPaise(50000));
    EXPECT_EQ(Amount::fromStored(early->value(kBkRent)), Amount::fromPaise(-50000));
    exec(companyDb(), "UPDATE Ledger SET ON5 = 1 WHERE VoucherID = ? AND AccountID = ?", {rent, kBkRent});
    expectKeptEqualsLines();
    exec(companyDb(), "UPDATE Ledger SET ON5 = 0, EntryDate = '2024-05-31', Amount = 1.005, Amount1 = -1.005 "
                      "WHERE VoucherID = ? AND AccountID = ?",
         {rent, kBkRent});
    exec(companyDb(), "UPDATE Ledger SET TranType = 'Stock Issue', AccountsGroupID = 27 WHERE VoucherID = ?", {later});
    expectKeptEqualsLines();

    // The items' due sums: a due, receipts set off against it, one changed, one moved to another
    // item, one removed.
    const auto ref = [](double refId, const char* method, const QVariant& amount) {
        insertRow(companyDb(), "Ref", {{"RefID", refId}, {"RefNo", 1}, {"VoucherID", 9100}, {"AccountID", kBkPartyA},
                                       {"Method", method}, {"RefAmount", amount}, {"DueDate", "2024-06-30"}});
    };
    ref(501, "New Ref", 1000);
    ref(502, "New Ref", 0.285);
    ref(501, "Adjustment", 250.5);
    ref(501, "adjustment", 1.005);
    ref(502, "Adjustment", 0.285);
    expectKeptEqualsLines();
    exec(companyDb(), "UPDATE Ref SET RefAmount = 300 WHERE RefID = 501 AND RefAmount = 250.5");
    exec(companyDb(), "UPDATE Ref SET RefID = 502 WHERE RefAmount = 1.005");
    exec(companyDb(), "DELETE FROM Ref WHERE RefID = 502 AND RefAmount = 0.285 AND Method = 'Adjustment'");
    expectKeptEqualsLines();
}

// A line holding part of a paisa is taken to paise by the log book as its row takes it: such a
// period is summed from its lines, and the totals still equal the rows'.
TEST_F(KeptDaySumsTest, AThirdDecimalIsSummedAsTheRowsTakeIt) {
    ledger(9200, "Journal", QDate(2024, 7, 1), kBkCash, "Cash", 12.375, "D");
    ledger(9200, "Journal", QDate(2024, 7, 1), kBkCash, "Cash", 0.005, "D");
    ledger(9200, "Journal", QDate(2024, 7, 2), kBkCash, "Cash", 10, "C");
    EXPECT_EQ(scalar(companyDb(), "SELECT SUM(OddLines) FROM LedgerAccountDays WHERE AccountID = ?", {kBkCash}).toInt(), 2);
    expectLogBookTotalsOfRows(kBkCash, QDate(2024, 7, 1), QDate(2024, 7, 2));
    LedgerReader reader(kBkCash, Book::Main, QDate(2024, 7, 1), QDate(2024, 7, 2));
    EXPECT_EQ(reader.totals().debit, Amount::fromStored(12.375) + Amount::fromStored(0.005));
    expectDayBookTotalsOfLines(QDate(2024, 7, 1), QDate(2024, 7, 2));
}

// A file whose lines were written before the kept tables existed gets them filled once.
TEST_F(KeptDaySumsTest, AFileWithoutThemGetsThemFilled) {
    post("Receipt", QDate(2024, 6, 1), {dr(kBkCash, "Cash", 1500), cr(kBkPartyA, "Party A", 1500)});
    ledger(9300, "Journal", QDate(2024, 6, 3), kBkCash, "Cash", 7.125, "C");
    exec(companyDb(), "DELETE FROM LedgerDays");
    exec(companyDb(), "DELETE FROM LedgerAccountDays");
    schema::UpdateDatabaseSchema(companyDb());
    expectKeptEqualsLines();
    EXPECT_EQ(scalar(companyDb(), "SELECT SUM(Lines) FROM LedgerDays").toInt(), 3);
}

// The totals of an account's period (log book, account cash book, bank reconciliation) against
// the same totals summed from every line of the period, read from the table itself: periods of
// whole paise (which the books take from the kept day sums), periods holding a line of part of a
// paisa or no number (which they sum from the lines), odd and empty sides, another book, an empty
// amount, an empty period.
TEST_F(KeptDaySumsTest, PeriodTotalsEqualTheirLinesSummed) {
    post("Receipt", QDate(2024, 6, 1), {dr(kBkBank, "State Bank", 1500), cr(kBkPartyA, "Party A", 1500)});
    post("Payment", QDate(2024, 6, 1), {dr(kBkRent, "Rent", 250.75), cr(kBkBank, "State Bank", 250.75)});
    ledger(9400, "Journal", QDate(2024, 6, 2), kBkBank, "State Bank", QVariant(), "D");
    ledger(9400, "Journal", QDate(2024, 6, 2), kBkBank, "State Bank", 40, "d");
    ledger(9400, "Journal", QDate(2024, 6, 2), kBkBank, "State Bank", 60, "", {}, 1);
    ledger(9400, "Journal", QDate(2024, 6, 2), kBkBank, "State Bank", 12.5, "c");
    ledger(9400, "Journal", QDate(2024, 6, 2), kBkBank, "State Bank", 33.33, QString());
    ledger(9401, "Journal", QDate(2024, 6, 3), kBkBank, "State Bank", 12.375, "D");
    // Amounts that SQL's round(x * 100) reads a paisa short (the program reads 1.01 and 0.29).
    ledger(9401, "Journal", QDate(2024, 6, 3), kBkBank, "State Bank", 1.005, "D");
    ledger(9401, "Journal", QDate(2024, 6, 3), kBkBank, "State Bank", 0.285, "C");
    ledger(9402, "Journal", QDate(2024, 6, 4), kBkBank, "State Bank", QStringLiteral("abc"), "C");
    post("Payment", QDate(2024, 6, 5), {dr(kBkRent, "Rent", 99.99), cr(kBkBank, "State Bank", 99.99)});
    ledger(9403, "Journal", QDate(2024, 6, 30), kBkBank, "State Bank", 0.005, "D");
    post("Receipt", QDate(2024, 7, 1), {dr(kBkBank, "State Bank", 10), cr(kBkPartyA, "Party A", 10)});
    ASSERT_EQ(scalar(companyDb(), "SELECT SUM(OddLines) FROM LedgerAccountDays WHERE AccountID = ?", {kBkBank}).toInt(), 5);

    struct Period {
        QDate from, to;
        bool odd;  // holds a line the kept sums leave out
    };
    const Period periods[] = {
        {QDate(2024, 6, 1), QDate(2024, 6, 1), false}, {QDate(2024, 6, 1), QDate(2024, 6, 2), false},
        {QDate(2024, 6, 1), QDate(2024, 6, 3), true},  {QDate(2024, 6, 4), QDate(2024, 6, 5), true},
        {QDate(2024, 6, 5), QDate(2024, 6, 29), false}, {QDate(2024, 6, 1), QDate(2024, 7, 31), true},
        {QDate(2024, 7, 1), QDate(2024, 7, 31), false}, {QDate(2024, 8, 1), QDate(2024, 8, 31), false},
        {QDate(2024, 4, 1), QDate(2025, 3, 31), true},
    };
    for (const qint64 account : {kBkBank, kBkRent, kBkPartyA})
        for (const Period& p : periods) {
            const std::string where = std::to_string(account) + " " + isoDate(p.from).toStdString() + ".." +
                                      isoDate(p.to).toStdString();
            const QVariantList params{account, isoDate(p.from), isoDate(p.to)};
            const qint64 odd = scalar(companyDb(),
                                      "SELECT COALESCE(SUM(OddLines), 0) FROM LedgerAccountDays WHERE AccountID = ? "
                                      "AND EntryDate BETWEEN ? AND ?",
                                      params)
                                   .toLongLong();
            EXPECT_EQ(odd > 0, account == kBkBank && p.odd) << where;

            // Every line taken to paise as its row takes it, on its side: "D" exactly for the log
            // book and the cash book, any side but "C" (in any case) for the bank reconciliation.
            Amount debit, credit, deposit, withdrawal;
            qint64 lines = 0;
            QSqlQuery q = exec(companyDb(),
                               "SELECT DC = 'D' COLLATE BINARY, DC = 'C', Amount FROM Ledger NOT INDEXED "
                               "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ?",
                               params);
            while (q.next()) {
                ++lines;
                const Amount amount = Amount::fromStored(q.value(2));
                (q.value(0).toInt() ? debit : credit) += amount;
                (q.value(1).toInt() ? withdrawal : deposit) += amount;
            }
            const LedgerReader log(account, Book::Main, p.from, p.to);
            EXPECT_EQ(log.totals().rows, lines) << where;
            EXPECT_EQ(log.totals().debit, debit) << where;
            EXPECT_EQ(log.totals().credit, credit) << where;

            // The account cash book's columns.
            const AccountBookReader book(account, p.from, p.to);
            EXPECT_EQ(book.lineCount(), lines) << where;
            EXPECT_EQ(book.receipts(), debit) << where;
            EXPECT_EQ(book.payments(), credit) << where;

            // The bank reconciliation's deposits (any side but "C") and withdrawals of the period's
            // own lines (it lists those waiting from before the period too).
            const BankRecoTotals reco = bankRecoSums(account, p.from, p.to);
            EXPECT_EQ(reco.rows - reco.before - reco.carried, lines) << where;
            EXPECT_EQ(reco.deposit, deposit) << where;
            EXPECT_EQ(reco.withdrawal, withdrawal) << where;
        }
}

// The narrow account index the totals were once summed over is dropped from a file that has it.
TEST_F(KeptDaySumsTest, TheRetiredAccountSumsIndexIsDropped) {
    exec(companyDb(), "CREATE INDEX ixLedgerAccountSums ON Ledger(AccountID, EntryDate, DC, TranType, Amount)");
    schema::UpdateDatabaseSchema(companyDb());
    EXPECT_EQ(scalar(companyDb(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'ixLedgerAccountSums'").toInt(), 0);
}
