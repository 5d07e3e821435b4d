#include "books/BooksFixture.h"
#include "app/Helpers.h"
#include "books/LogBookInterest.h"
#include "books/LogBookPrint.h"
#include "entries/VoucherPosting.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

std::string lidStr(const QString& s) { return s.toStdString(); }

const QDate kLidFrom(2024, 4, 1);
const QDate kLidTo(2025, 3, 31);

InterestEntry lidEntry(const QDate& date, double amount, bool debit) {
    return InterestEntry{date, QStringLiteral("Pymt"), 7, QStringLiteral("Cash"), Amount::fromStored(amount), debit, {}};
}

QStringList lidCells(const InterestRow& row) {
    QStringList cells;
    for (int c = 0; c < InterestColumnCount; ++c)
        cells << interestCellText(row, c);
    return cells;
}

}  // namespace

// The worked example: 1.5 % per 30 days on debits with 10 grace days, 1.2 % on credits without
// grace, over 01-04-2024..31-03-2025. A debit of 5000.00 of 01-01-2025 earns 79 days and 197.50
// (80 days and 200.00 with the inclusive day); a credit of 3000.00 of 15-02-2025 earns 44 days and
// 52.80. Each amount's interest lands in its own side's column only.
TEST(LogBookInterestWalk, ReproducesTheWorkedExample) {
    struct Case {
        const char* what;
        InterestEntry entry;
        bool inclusive;
        const char* days;
        const char* drInt;
        const char* crInt;
    };
    const Case cases[] = {
        {"debit", lidEntry(QDate(2025, 1, 1), 5000, true), false, "79", "197.50", ""},
        {"debit, inclusive day", lidEntry(QDate(2025, 1, 1), 5000, true), true, "80", "200.00", ""},
        {"credit", lidEntry(QDate(2025, 2, 15), 3000, false), false, "44", "", "52.80"},
        {"credit, inclusive day", lidEntry(QDate(2025, 2, 15), 3000, false), true, "45", "", "54.00"},
    };
    for (const Case& c : cases) {
        InterestTerms t{1.5, 1.2, 10, 0, c.inclusive};
        const InterestWalk w = interestWalk(0, kLidFrom, kLidTo, {c.entry}, t);
        ASSERT_EQ(w.rows.size(), 2) << c.what;
        const QStringList r = lidCells(w.rows[1]);
        EXPECT_EQ(lidStr(r[InVoucherId]), "7") << c.what;
        EXPECT_EQ(lidStr(r[InDays]), c.days) << c.what;
        EXPECT_EQ(lidStr(r[InDrInt]), c.drInt) << c.what;
        EXPECT_EQ(lidStr(r[InCrInt]), c.crInt) << c.what;
        EXPECT_EQ(lidStr(r[c.entry.debit ? InDebit : InCredit]), c.entry.debit ? "5000.00" : "3000.00") << c.what;
        EXPECT_TRUE(r[c.entry.debit ? InCredit : InDebit].isEmpty()) << c.what;
    }
}

// The opening row comes first, dated From, named "Opening Balance", without type or voucher; its
// amount in "##0.00#" on the side of the balance (a zero balance on the credit side), its days
// the whole period less that side's grace days, and its interest over those days.
TEST(LogBookInterestWalk, OpeningRowTakesTheBalancesSideAndItsGraceDays) {
    struct Case {
        const char* what;
        double opening;
        const char* debit;
        const char* credit;
        const char* days;
        const char* drInt;
        const char* crInt;
    };
    // 364 days less 4 debit grace days or 14 credit grace days; 3 % and 1.5 % per 30 days.
    const Case cases[] = {
        {"debit", 1000, "1000.00", "", "360", "360.00", ""},
        {"three decimals", 1000.125, "1000.125", "", "360", "360.05", ""},
        {"credit", -600, "", "600.00", "350", "", "105.00"},
        {"zero", 0, "", "0.00", "350", "", "0.00"},
    };
    for (const Case& c : cases) {
        const InterestWalk w = interestWalk(c.opening, kLidFrom, kLidTo, {}, InterestTerms{3, 1.5, 4, 14, false});
        ASSERT_EQ(w.rows.size(), 1) << c.what;
        const QStringList r = lidCells(w.rows[0]);
        EXPECT_EQ(lidStr(r[InDate]), "01-04-2024") << c.what;
        EXPECT_EQ(lidStr(r[InName]), "Opening Balance") << c.what;
        EXPECT_TRUE(r[InType].isEmpty() && r[InVoucherId].isEmpty()) << c.what;
        EXPECT_EQ(lidStr(r[InDebit]), c.debit) << c.what;
        EXPECT_EQ(lidStr(r[InCredit]), c.credit) << c.what;
        EXPECT_EQ(lidStr(r[InDays]), c.days) << c.what;
        EXPECT_EQ(lidStr(r[InDrInt]), c.drInt) << c.what;
        EXPECT_EQ(lidStr(r[InCrInt]), c.crInt) << c.what;
    }
}

// Days are not limited: a movement on the To date with more grace days than that gives negative
// days and interest; empty rates give "0.00" with the days still filled; the closing balance is
// the opening moved by every entry.
TEST(LogBookInterestWalk, GraceBeyondThePeriodGoesNegativeAndNoRateGivesZero) {
    const QVector<InterestEntry> entries = {lidEntry(kLidTo, 3000, true), lidEntry(QDate(2025, 3, 1), 500, false)};
    InterestWalk w = interestWalk(250, kLidFrom, kLidTo, entries, InterestTerms{1, 0, 3, 0, true});
    ASSERT_EQ(w.rows.size(), 3);
    EXPECT_EQ(lidStr(lidCells(w.rows[1])[InDays]), "-2");
    EXPECT_EQ(lidStr(lidCells(w.rows[1])[InDrInt]), "-2.00");
    EXPECT_EQ(w.rows[1].interest, Amount::fromPaise(-200));
    EXPECT_EQ(lidStr(lidCells(w.rows[2])[InDays]), "31");
    EXPECT_EQ(lidStr(lidCells(w.rows[2])[InCrInt]), "0.00");
    EXPECT_EQ(w.closingBalance, Amount::fromPaise(275000));
}

// The boxes add the ticked rows only; the net is " Dr." only when strictly positive, and nothing
// ticked leaves "0" in the four sums with "0.00 Cr." as the net. An opening balance of three
// decimals counts in paise.
TEST(LogBookInterestTotals, AddTheTickedRowsAndStateTheNet) {
    auto row = [](double amount, bool debit, double interest) {
        InterestRow r;
        r.debit = debit;
        r.amount = Amount::fromStored(amount);
        r.interest = Amount::fromStored(interest);
        return r;
    };
    QVector<InterestRow> rows = {row(1000.125, true, 10.5), row(300, false, 52.80), row(5000, true, 197.50),
                                 row(0, false, 0)};
    rows[0].opening = 1000.125;
    struct Case {
        const char* what;
        QVector<bool> ticks;
        const char* totalDr;
        const char* totalCr;
        const char* intDr;
        const char* intCr;
        const char* net;
    };
    const Case cases[] = {
        {"all", {true, true, true, true}, "6000.13", "300.00", "208.00", "52.80", "155.20 Dr."},
        {"credit wins", {false, true, false, true}, "0.00", "300.00", "0.00", "52.80", "52.80 Cr."},
        {"equal is credit", {false, false, false, true}, "0.00", "0.00", "0.00", "0.00", "0.00 Cr."},
        {"none", {false, false, false, false}, "0", "0", "0", "0", "0.00 Cr."},
    };
    for (const Case& c : cases) {
        const InterestTotals t = interestTotals(rows, c.ticks);
        EXPECT_EQ(lidStr(t.totalDebit), c.totalDr) << c.what;
        EXPECT_EQ(lidStr(t.totalCredit), c.totalCr) << c.what;
        EXPECT_EQ(lidStr(t.intDebit), c.intDr) << c.what;
        EXPECT_EQ(lidStr(t.intCredit), c.intCr) << c.what;
        EXPECT_EQ(lidStr(t.net), c.net) << c.what;
    }
    const InterestTotals all = interestTotals(rows, {true, true, true, true});
    EXPECT_EQ(all.netSize(), Amount::fromPaise(15520));
    EXPECT_EQ(all.debit, Amount::fromPaise(600013));
}

class LogBookInterestDataTest : public BooksTest {};

// The journal books the net against account 990 when the account owes interest, otherwise
// against 991, both lines for the net's size as a plain number.
TEST_F(LogBookInterestDataTest, JournalLinesBookTheNetAgainst990Or991) {
    struct Case {
        const char* intDr;
        const char* intCr;
        const char* ownDc;
        qint64 fixedId;
        const char* fixedDc;
        const char* amount;
    };
    const Case cases[] = {
        {"100.00", "30.00", "D", 990, "C", "70"},
        {"0.00", "40.00", "C", 991, "D", "40"},
        {"197.50", "52.80", "D", 990, "C", "144.7"},
        {"0.00", "52.80", "C", 991, "D", "52.8"},
        {"12.00", "12.00", "C", 991, "D", "0"},
    };
    for (const Case& c : cases) {
        const QVector<VoucherLine> l = interestJournalLines(*Amount::fromTyped(c.intDr), *Amount::fromTyped(c.intCr),
                                                            kBkONeil, "O'Neil Traders");
        ASSERT_EQ(l.size(), 2);
        const std::string what = std::string(c.intDr) + " / " + c.intCr;
        EXPECT_EQ(l[0].accountId, kBkONeil) << what;
        EXPECT_EQ(lidStr(l[0].accountName), "O'Neil Traders") << what;
        EXPECT_EQ(l[0].debit, std::string(c.ownDc) == "D") << what;
        EXPECT_EQ(l[1].accountId, c.fixedId) << what;
        EXPECT_EQ(lidStr(l[1].accountName), c.fixedId == 990 ? "Interest Received" : "Interest Paid") << what;
        EXPECT_EQ(l[1].debit, std::string(c.fixedDc) == "D") << what;
        EXPECT_EQ(lidStr(l[0].amount.plain()), c.amount) << what;
        EXPECT_EQ(lidStr(l[1].amount.plain()), c.amount) << what;
    }
    exec(companyDb(), "DELETE FROM Account WHERE AccountID = 991");
    EXPECT_THROW(interestJournalLines(Amount(), Amount::fromPaise(500), kBkONeil, "O'Neil Traders"), LogBookError);
}

// The source reads the account by its id, so a name with an apostrophe is no trouble: the opening
// is OpBal/DC with every row before From, the period rows come by date.
TEST_F(LogBookInterestDataTest, SourceReadsOpeningAndPeriodOfTheAccount) {
    exec(companyDb(), "UPDATE Account SET OpBal = 400, DC = 'C' WHERE AccountID = ?", {kBkONeil});
    ledger(901, "Payment", QDate(2024, 3, 20), kBkONeil, "O'Neil Traders", 1000, "D");
    ledger(902, "Receipt", QDate(2024, 6, 2), kBkONeil, "O'Neil Traders", 250, "C");
    ledger(903, "Payment", QDate(2024, 5, 1), kBkONeil, "O'Neil Traders", QVariant(), "D");
    ledger(904, "Payment", QDate(2025, 4, 1), kBkONeil, "O'Neil Traders", 99, "D");  // after To: not read
    ledger(905, "Payment", QDate(2024, 6, 2), kBkPartyA, "Party A", 77, "D");
    const InterestSource s = readInterestSource(kBkONeil, kLidFrom, kLidTo);
    EXPECT_DOUBLE_EQ(s.openingBalance, 600);
    ASSERT_EQ(s.entries.size(), 2);
    EXPECT_EQ(s.entries[0].date, QDate(2024, 5, 1));
    EXPECT_TRUE(s.entries[0].amount.isZero());
    EXPECT_EQ(s.entries[0].voucherId, 903);
    EXPECT_EQ(lidStr(s.entries[0].type), lidStr(GetShortVoucherType("Payment")));
    EXPECT_FALSE(s.entries[1].debit);
    EXPECT_EQ(s.entries[1].amount, Amount::fromPaise(25000));
    EXPECT_THROW(readInterestSource(777777, kLidFrom, kLidTo), LogBookError);
}

// Each period row carries its voucher as stored when read (kind and edit stamp), which a deletion
// from the list checks; a row without a Voucher row carries none.
TEST_F(LogBookInterestDataTest, SourceRowsCarryTheirVoucherAsStored) {
    const qint64 posted = post("Payment", QDate(2024, 7, 1), {dr(kBkONeil, "O'Neil Traders", 75), cr(kBkCash, "Cash", 75)});
    ledger(906, "Receipt", QDate(2024, 7, 2), kBkONeil, "O'Neil Traders", 5, "C");
    const InterestSource s = readInterestSource(kBkONeil, kLidFrom, kLidTo);
    ASSERT_EQ(s.entries.size(), 2);
    const VoucherStamp stored = VoucherPosting::stampOf(posted);
    EXPECT_EQ(s.entries[0].voucherId, posted);
    EXPECT_EQ(s.entries[0].loaded.voucherId, posted);
    EXPECT_EQ(lidStr(s.entries[0].loaded.kind), "Payment");
    EXPECT_EQ(s.entries[0].loaded.stamp, stored.stamp);
    EXPECT_EQ(s.entries[1].voucherId, 906);
    EXPECT_EQ(s.entries[1].loaded.voucherId, 0);
}
