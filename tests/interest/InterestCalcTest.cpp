// The interest calculators' figures: rows, days and interest of both variants, the totals, the
// journal lines, the print rows, the book toggle and interest on a running balance.
#include "interest/InterestCalc.h"
#include "plans/PlanInterestFixture.h"

namespace hv::test {
namespace {

// Builds one ledger entry as input for simpleInterestRows. The amount is a plain size and the side
// goes in debit, so a credit of 200 is entry(date, false, 200) with no minus sign. Type, voucher
// and other side are fixed because no test that uses this helper checks them.
SimpleInterestEntry entry(const QDate& date, bool debit, double amount, bool heldOut = false) {
    SimpleInterestEntry e;
    e.date = date;
    e.tranType = QStringLiteral("Journal");
    e.voucherId = 7;
    e.otherSide = QStringLiteral("Cash");
    e.amount = Amount::fromStored(amount);
    e.debit = debit;
    e.heldOut = heldOut;
    return e;
}

QString icCellText(const SimpleInterestRow& r, SimpleInterestColumn c) { return simpleInterestCellText(r, c); }

// Each case puts one entry after a zero opening balance. The interest is amount / 30 x rate % x
// days: 3000 at 2 % for 45 - 15 = 30 days gives 100 x 0.02 x 30 = 60.00. A day count below zero is
// carried through and not cut off, so 10 - 15 = -5 days gives -10.00.
TEST(InterestRows, DaysAndInterestOfOneEntry) {
    const QDate to(2024, 5, 16);
    struct Case {
        const char* what;
        InterestVariant variant;
        QDate date;
        bool debit;
        double amount;
        // The cases fill this by position: debit rate, credit rate, debit grace days, credit grace
        // days, the inclusive day, and a flag that keeps the inclusive day for the opening row.
        // The rates are percent per 30 days. A new field in the middle would shift the meaning of
        // the lists below.
        SimpleInterestTerms terms;
        const char* days;
        const char* drInterest;
        const char* crInterest;
    };
    // The classic cases count from the half-month date and not from the entry's own: 30 April
    // counts from 15 April, which is 31 days to 16 May, and 4500 / 30 x 2 % x 31 = 93.00. The 1st
    // stays where it is and gives 45 days, 135.00.
    const Case cases[] = {
        {"45 days less 15 grace", InterestVariant::Simple, to.addDays(-45), true, 3000, {2, 0, 15, 0}, "30", "60.00", ""},
        {"grace beyond the days", InterestVariant::Simple, to.addDays(-10), true, 3000, {2, 0, 15, 0}, "-5", "-10.00", ""},
        {"credit grace leaves a debit alone", InterestVariant::Simple, to.addDays(-45), true, 3000, {2, 0, 0, 15}, "45", "90.00", ""},
        {"credit at the credit rate", InterestVariant::Simple, to.addDays(-10), false, 200, {2, 1, 0, 0}, "10", "", "0.67"},
        {"on the To date", InterestVariant::Simple, to, true, 3000, {2, 0, 0, 0}, "0", "0.00", ""},
        {"inclusive day kept for the opening row", InterestVariant::Simple, to, true, 3000, {2, 0, 0, 0, true, true}, "0", "0.00", ""},
        {"inclusive day on every row", InterestVariant::Simple, to, true, 3000, {2, 0, 0, 0, true, false}, "1", "2.00", ""},
        {"classic from the 1st", InterestVariant::Classic, QDate(2024, 4, 1), true, 4500, {2, 0, 0, 0}, "45", "135.00", ""},
        {"classic, debit grace", InterestVariant::Classic, QDate(2024, 4, 1), true, 4500, {2, 0, 5, 0}, "40", "120.00", ""},
        {"classic, credit grace", InterestVariant::Classic, QDate(2024, 4, 1), true, 4500, {2, 0, 0, 5}, "45", "135.00", ""},
        {"classic from the 15th", InterestVariant::Classic, QDate(2024, 4, 30), true, 4500, {2, 0, 0, 0}, "31", "93.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = simpleInterestRows(c.variant, 0, QDate(2024, 4, 1), to, {entry(c.date, c.debit, c.amount)}, c.terms);
        // The opening row is there even for a zero balance, so one entry gives two rows and its
        // figures are at index 1. The assertion ends the test before a shorter list could be
        // indexed.
        ASSERT_EQ(rows.size(), 2);
        const SimpleInterestRow& r = rows[1];
        EXPECT_EQ(icCellText(r, SiDays), c.days);
        EXPECT_EQ(icCellText(r, SiDrInterest), c.drInterest);
        EXPECT_EQ(icCellText(r, SiCrInterest), c.crInterest);
        EXPECT_EQ(icCellText(r, c.debit ? SiCredit : SiDebit), "");
    }
}

TEST(InterestRows, OpeningRowAndBalances) {
    const QDate from(2024, 5, 1), to(2024, 6, 15);
    const SimpleInterestTerms terms{2, 1, 15, 0};
    // A positive opening balance is a debit. The entries are in date order and each ledger balance
    // builds on the row before: 1500 + 3000 = 4500 Dr, less 4700 = 200 Cr, plus 200 = 0.
    auto rows = simpleInterestRows(InterestVariant::Simple, 1500, from, to,
                                   {entry(QDate(2024, 5, 1), true, 3000), entry(QDate(2024, 6, 5), false, 4700),
                                    entry(QDate(2024, 6, 6), true, 200)},
                                   terms);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].ticked);
    EXPECT_EQ(icCellText(rows[0], SiDate), "01-05-2024");
    EXPECT_EQ(icCellText(rows[0], SiName), "Opening Balance");
    EXPECT_EQ(icCellText(rows[0], SiDebit), "1500.00");
    EXPECT_EQ(icCellText(rows[0], SiDays), "45");  // grace days are not taken off the shown days
    // The grace days do count in the interest, though not in the days shown: 1500 / 30 x 2 % x (45
    // - 15) = 30.00, where the full 45 days would give 45.00.
    EXPECT_EQ(icCellText(rows[0], SiDrInterest), "30.00");
    EXPECT_EQ(icCellText(rows[0], SiLedgerBal), "");
    EXPECT_EQ(icCellText(rows[1], SiLedgerBal), "4500.00 Dr.");
    // The balance with interest takes in this row's own interest only: 4500 + 60 = 4560. The
    // opening row's 30.00 is not carried down, or this would be 4590.
    EXPECT_EQ(icCellText(rows[1], SiBalInterest), "4560.00 Dr.");
    EXPECT_EQ(icCellText(rows[2], SiLedgerBal), "200.00 Cr.");
    // The simple window shows the interest less the balance on the credit side.
    EXPECT_EQ(icCellText(rows[2], SiCrInterest), "15.67");
    // 4700 / 30 x 1 % x 10 days is 15.666.., rounded to 15.67. Less the signed balance of -200
    // that makes 15.67 + 200 = 215.67.
    EXPECT_EQ(icCellText(rows[2], SiBalInterest), "215.67 Cr.");
    EXPECT_EQ(icCellText(rows[3], SiLedgerBal), "0.00 Dr.");
    // Grace days beyond the days: a negative interest, which the same rule shows on the credit side.
    EXPECT_EQ(icCellText(rows[3], SiDays), "-6");
    // 6 June to 15 June is 9 days, less 15 of grace is -6, and 200 / 30 x 2 % x -6 = -0.80. With a
    // balance of zero, the interest alone decides the side of the next figure.
    EXPECT_EQ(icCellText(rows[3], SiDrInterest), "-0.80");
    EXPECT_EQ(icCellText(rows[3], SiBalInterest), "-0.80 Cr.");

    // A credit opening balance, a zero one and a three-decimal one.
    rows = simpleInterestRows(InterestVariant::Simple, -600, from, to, {}, SimpleInterestTerms{0, 2, 0, 15});
    // A negative opening balance is shown by its size on the credit side, and takes the credit
    // rate and the credit grace: 600 / 30 x 2 % x (45 - 15) = 12.00.
    EXPECT_EQ(icCellText(rows[0], SiCredit), "600.00");
    EXPECT_EQ(icCellText(rows[0], SiCrInterest), "12.00");
    rows = simpleInterestRows(InterestVariant::Simple, 0, from, to, {}, terms);
    // A zero opening balance falls on the credit side, while a running ledger balance that comes
    // to zero, as in rows[3] above, reads Dr.
    EXPECT_EQ(icCellText(rows[0], SiCredit), "0.00");
    EXPECT_EQ(icCellText(rows[0], SiCrInterest), "0.00");
    rows = simpleInterestRows(InterestVariant::Simple, 100.125, from, to, {}, terms);
    // The cell keeps a third decimal of the amount. The rounding to two decimals happens in the
    // totals, see TickedRowsOnly.
    EXPECT_EQ(icCellText(rows[0], SiDebit), "100.125");

    // The classic list: the opening row unticked, held-out entries unticked and red, the sum's size.
    rows = simpleInterestRows(InterestVariant::Classic, -100, from, to,
                              {entry(QDate(2024, 5, 20), false, 50, true), entry(QDate(2024, 5, 21), true, 10)},
                              SimpleInterestTerms{0, 30, 0, 0});
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_FALSE(rows[1].ticked);
    EXPECT_TRUE(rows[1].red);
    EXPECT_EQ(icCellText(rows[1], SiIntDate), "15-05-2024");
    // From the half-month date of 15 May to 15 June is 31 days: 50 / 30 x 30 % x 31 = 15.50. The
    // entry's own date, 20 May, would give 26 days.
    EXPECT_EQ(icCellText(rows[1], SiCrInterest), "15.50");
    // A held-out entry still moves the balance: -100 - 50 = -150. The classic list adds the
    // interest to that signed balance, -150 + 15.50 = -134.50, and shows the size; the rule of the
    // simple list would give 165.50.
    EXPECT_EQ(icCellText(rows[1], SiBalInterest), "134.50 Cr.");
    EXPECT_TRUE(rows[2].ticked);
    EXPECT_FALSE(rows[2].red);
}

// With From and To both on 10 April the opening row has 0 days, but the entry counts from 1 April
// and has 9. The inclusive day adds one to the opening row, and to the entry as well only when the
// last flag is off. The lambda returns both counts as "opening/entry".
TEST(InterestRows, BothDatesOnTheSameDayInTheClassicList) {
    const QDate day(2024, 4, 10);
    const auto days = [&](bool inclusive, bool lastDate) {
        const auto rows = simpleInterestRows(InterestVariant::Classic, 0, day, day, {entry(day, true, 100)},
                                             SimpleInterestTerms{0, 0, 0, 0, inclusive, lastDate});
        return icCellText(rows[0], SiDays) + "/" + icCellText(rows[1], SiDays);
    };
    EXPECT_EQ(days(false, true), "0/9");
    EXPECT_EQ(days(true, true), "1/9");
    EXPECT_EQ(days(true, false), "1/10");
}

// Days 1 to 15 go back to the 1st and days 16 to the month's end go back to the 15th. The pairs
// sit on both sides of that step, so the 15th itself still belongs to the first half.
TEST(InterestRows, HalfMonthDates) {
    const struct {
        QDate date, expected;
    } cases[] = {{QDate(2024, 5, 1), QDate(2024, 5, 1)},   {QDate(2024, 5, 15), QDate(2024, 5, 1)},
                 {QDate(2024, 5, 16), QDate(2024, 5, 15)}, {QDate(2024, 5, 31), QDate(2024, 5, 15)},
                 {QDate(2024, 2, 29), QDate(2024, 2, 15)}};
    for (const auto& c : cases)
        EXPECT_EQ(classicInterestDate(c.date), c.expected) << c.date.toString().toStdString();
}

TEST(InterestTotals, TickedRowsOnly) {
    // Sets the side, amount, interest and tick. The amount is a plain double, so a third decimal
    // gets as far as the totals.
    const auto row = [](bool debit, double amount, double interest, bool ticked = true) {
        SimpleInterestRow r;
        r.debit = debit;
        r.amount = amount;
        r.interest = Amount::fromStored(interest);
        r.ticked = ticked;
        return r;
    };
    struct Case {
        QVector<SimpleInterestRow> rows;
        const char *totalDr, *totalCr, *intDr, *intCr, *net, *ledger, *netBal;
    };
    // Without a ticked row the four sums read "0"; one ticked row is enough to give both sides two
    // decimals, the unused one as 0.00. Net figures are debit less credit: 150 - 30.50 = 119.50
    // and 1000 - 200 = 800, together 919.50 Dr. A net of zero reads Cr.
    const Case cases[] = {
        {{}, "0", "0", "0", "0", "0.00 Cr.", "0.00 Cr.", "0.00 Cr."},
        {{row(true, 1000, 150), row(false, 200, 30.5)},
         "1000.00", "200.00", "150.00", "30.50", "119.50 Dr.", "800.00 Dr.", "919.50 Dr."},
        {{row(true, 100, 20), row(false, 500, 45.25)},
         "100.00", "500.00", "20.00", "45.25", "25.25 Cr.", "400.00 Cr.", "425.25 Cr."},
        {{row(true, 1000, 150), row(false, 200, 30.5, false)},
         "1000.00", "0.00", "150.00", "0.00", "150.00 Dr.", "1000.00 Dr.", "1150.00 Dr."},
        {{row(true, 1000, 150, false)}, "0", "0", "0", "0", "0.00 Cr.", "0.00 Cr.", "0.00 Cr."},
        {{row(true, 100.125, 1)}, "100.13", "0.00", "1.00", "0.00", "1.00 Dr.", "100.13 Dr.", "101.13 Dr."},
        // Each thousandth is taken to the paisa as it is added.
        {{row(true, 100.125, 0), row(true, 100.125, 0)}, "200.26", "0.00", "0.00", "0.00", "0.00 Cr.", "200.26 Dr.", "200.26 Dr."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        // The order of rounding and adding shows in the last case: 100.125 becomes 100.13 twice
        // and makes 200.26, where rounding the finished sum would give 200.25.
        const SimpleInterestTotals t = simpleInterestTotals(c.rows);
        // The text needs the whole totals beside the one figure, since the same zero reads "0" or
        // "0.00" depending on whether a row was ticked.
        EXPECT_EQ(simpleInterestSumText(t, t.totalDebit), c.totalDr);
        EXPECT_EQ(simpleInterestSumText(t, t.totalCredit), c.totalCr);
        EXPECT_EQ(simpleInterestSumText(t, t.intDebit), c.intDr);
        EXPECT_EQ(simpleInterestSumText(t, t.intCredit), c.intCr);
        EXPECT_EQ(t.netInterest.balanceText(), c.net);
        EXPECT_EQ(t.ledgerBalance.balanceText(), c.ledger);
        EXPECT_EQ(t.netBalance.balanceText(), c.netBal);
    }
}

// An interest of exactly half a paisa (3075 / 30 x 1 % x 1 day = 1.025, held in binary just
// below): half away from zero gives 1.03 on either side, where half to even and toward zero give
// 1.02 and the next lower paisa gives 1.02 above zero.
TEST(InterestRows, HalfAPaisaGoesAwayFromZero) {
    const QDate from(2024, 4, 1), to(2024, 5, 16);
    struct Case {
        const char* what;
        bool debit;
        SimpleInterestTerms terms;
        const char* drInterest;
        const char* crInterest;
    };
    // The rounding works on the size and leaves the sign: 1 day less 2 of grace is -1 day, and
    // -1.025 becomes -1.03.
    const Case cases[] = {
        {"debit, one day", true, {1, 0, 0, 0}, "1.03", ""},
        {"credit, one day", false, {0, 1, 0, 0}, "", "1.03"},
        {"grace one day beyond: minus one day", true, {1, 0, 2, 0}, "-1.03", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (InterestVariant v : {InterestVariant::Simple, InterestVariant::Classic}) {
            // The classic list runs from the half-month date: the 15th for the 16th.
            const QDate date = v == InterestVariant::Simple ? to.addDays(-1) : to;
            const auto rows = simpleInterestRows(v, 0, from, to, {entry(date, c.debit, 3075)}, c.terms);
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(icCellText(rows[1], SiDrInterest), c.drInterest);
            EXPECT_EQ(icCellText(rows[1], SiCrInterest), c.crInterest);
        }
    }
    // The opening row of 3075 for one day.
    const auto rows = simpleInterestRows(InterestVariant::Simple, 3075, to.addDays(-1), to, {}, {1, 0, 0, 0});
    EXPECT_EQ(icCellText(rows[0], SiDrInterest), "1.03");
}

// ---- against the company ----

class InterestCalcTest : public PlanInterestTest {};

TEST_F(InterestCalcTest, SourceReadsByKeyAllBooksAndKinds) {
    opening(kPiQuote, 1000, "D");
    ledger(1, "Journal", QDate(2024, 4, 10), kPiQuote, "D'Souza", 500, "D", "Cash", 1);  // before From, held out
    ledger(2, "Quick Receipt", QDate(2024, 5, 2), kPiQuote, "D'Souza", 300, "C", "Cash");
    ledger(3, "Plan", QDate(2024, 5, 1), kPiQuote, "D'Souza", 100, "D", "Plan Collection", 1);
    ledger(4, "Journal", QDate(2024, 7, 1), kPiQuote, "D'Souza", 999, "D");  // after To
    ledger(5, "Journal", QDate(2024, 5, 3), kPiParty, "Ravi Kumar", 999, "D");  // another account
    const SimpleInterestSource s = readSimpleInterestSource(kPiQuote, QDate(2024, 5, 1), QDate(2024, 6, 30));
    // 1000 of opening plus the 500 of 10 April. The held-out mark does not keep a line out of the
    // opening balance; inside the period it is only passed on with the entry.
    EXPECT_EQ(s.openingBalance, 1500);
    ASSERT_EQ(s.entries.size(), 2);
    // The entries come by date and not by voucher number: voucher 3 of 1 May stands before voucher
    // 2 of 2 May.
    EXPECT_EQ(s.entries[0].voucherId, 3);
    EXPECT_TRUE(s.entries[0].heldOut);
    EXPECT_EQ(s.entries[1].tranType, "Quick Receipt");
    EXPECT_FALSE(s.entries[1].debit);
    // An unknown account is an error, not an empty list with a zero balance.
    EXPECT_THROW(readSimpleInterestSource(424242, QDate(2024, 5, 1), QDate(2024, 6, 30)), InterestError);
}

// The first line is the party's and the second the fixed account's, with the same size on opposite
// sides, so the journal balances. The side comes from debit interest less credit interest, and the
// amounts themselves carry no sign.
TEST_F(InterestCalcTest, JournalLinesBookTheNetAgainstTheFixedAccounts) {
    struct Case {
        double intDr, intCr;
        bool partyDebit;
        qint64 fixed;
        double amount;
    };
    // 150 - 30.50 = 119.50 debits the party against account 990; 20 - 45.25 = -25.25 credits it
    // against 991. Equal interests take the credit branch and still give two lines, of zero.
    const Case cases[] = {{150, 30.5, true, 990, 119.5}, {20, 45.25, false, 991, 25.25}, {10, 10, false, 991, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intDr);
        const QVector<VoucherLine> l = simpleInterestJournalLines(Amount::fromStored(c.intDr), Amount::fromStored(c.intCr), kPiQuote);
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0].accountId, kPiQuote);
        EXPECT_EQ(l[0].accountName, "D'Souza");
        EXPECT_EQ(l[0].debit, c.partyDebit);
        EXPECT_EQ(l[0].amount.toDouble(), c.amount);
        EXPECT_EQ(l[1].accountId, c.fixed);
        EXPECT_EQ(l[1].debit, !c.partyDebit);
        EXPECT_EQ(l[1].amount.toDouble(), c.amount);
    }
    // This has to come after the loop, where two cases book to 991. The first call below has a net
    // credit of 1 and needs the deleted account; the second has a net debit and would use 990, so
    // there it is the unknown party that throws.
    exec(db(), "DELETE FROM Account WHERE AccountID = 991");
    EXPECT_THROW(simpleInterestJournalLines(Amount::fromStored(1), Amount::fromStored(2), kPiQuote), InterestError);
    EXPECT_THROW(simpleInterestJournalLines(Amount::fromStored(2), Amount::fromStored(1), 424242), InterestError);
}

TEST_F(InterestCalcTest, PrintWritesEveryRowWithTheBoxes) {
    // The opening credit of 1000 at 1.5 % over 30 days earns 15.00, and the debit of 250 at 3 %
    // over 20 days earns 5.00.
    const auto rows = simpleInterestRows(InterestVariant::Simple, -1000, QDate(2024, 5, 1), QDate(2024, 5, 31),
                                         {entry(QDate(2024, 5, 11), true, 250)}, SimpleInterestTerms{3, 1.5, 0, 0});
    auto shown = rows;
    // Unticking takes the row out of the totals but not out of the print. The net interest is then
    // the opening row's -15 alone, where both rows together would give -10.
    shown[1].ticked = false;
    const SimpleInterestTotals t = simpleInterestTotals(shown);
    writeSimpleInterestPrinting(InterestVariant::Simple, shown,
                                SimpleInterestPrintBoxes{"D'Souza", QDate(2024, 5, 1), QDate(2024, 5, 31), 3, 1.5, t});
    const QVector<QVariantMap> p = ReadPrintingRows();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0]["n1"].toInt(), 1);
    EXPECT_EQ(p[1]["n1"].toInt(), 2);
    EXPECT_EQ(p[0]["t3"].toString(), "Opening Balance");
    // The amounts are printed as bare numbers, 0 and 1000 without decimals, while the interest in
    // t7 keeps its two.
    EXPECT_EQ(p[0]["t4"].toString(), "0");
    EXPECT_EQ(p[0]["t5"].toString(), "1000");
    EXPECT_EQ(p[0]["t9"].toString(), "");
    EXPECT_EQ(p[1]["t4"].toString(), "250");
    EXPECT_EQ(p[1]["t5"].toString(), "0");
    EXPECT_EQ(p[1]["t6"].toString(), "20");
    EXPECT_EQ(p[1]["t7"].toString(), "5.00");
    EXPECT_EQ(p[1]["t9"].toString(), "750.00 Cr.");
    EXPECT_EQ(p[1]["t16"].toString(), "D'Souza");
    EXPECT_EQ(p[1]["t17"].toString(), "From : 01-05-2024 To 31-05-2024");
    EXPECT_EQ(p[1]["t15"].toString(), "15");  // a credit net interest prints its size
    EXPECT_EQ(p[1]["t19"].toString(), "1.5");
    const char* headings[] = {"Date", "Type", "Account", "Dr Amt", "Cr Amt", "Days", "Dr Int", "Cr Int"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[1][QString("t%1").arg(23 + i)].toString(), headings[i]);
    // The rows of one print run share the same c1 value, and it must not be empty.
    EXPECT_EQ(p[1]["c1"].toString(), p[0]["c1"].toString());
    EXPECT_FALSE(p[1]["c1"].toString().isEmpty());
}

TEST_F(InterestCalcTest, BookToggleMovesTheAccountsRowsOfTheVoucher) {
    ledger(11, "Journal", QDate(2024, 5, 2), kPiQuote, "D'Souza", 300, "D", "Cash");
    ledger(11, "Journal", QDate(2024, 5, 2), 1, "Cash", 300, "C", "D'Souza");
    // Queries the table again at each call, so the checks see what the toggle stored and not what
    // it returned. Null and 0 both count as not set.
    const auto on5 = [&](qint64 account) {
        return scalar(db(), "SELECT IFNULL(ON5, 0) FROM Ledger WHERE VoucherID = 11 AND AccountID = ?", {account}).toInt();
    };
    // The toggle finds its rows by voucher and account together and tells by its return value
    // which way it went. The first call sets ON5 to 1, the second puts it back to 0.
    EXPECT_EQ(toggleInterestEntryBook(11, kPiQuote), kInterestEntryRemoved);
    EXPECT_EQ(on5(kPiQuote), 1);
    EXPECT_EQ(on5(1), 0);  // the voucher's other rows keep theirs
    EXPECT_EQ(toggleInterestEntryBook(11, kPiQuote), kInterestEntryRestored);
    EXPECT_EQ(on5(kPiQuote), 0);
    EXPECT_EQ(toggleInterestEntryBook(0, kPiQuote), "");  // the opening row
    // Voucher 11 exists but has no row of this account, so there is nothing to toggle.
    EXPECT_EQ(toggleInterestEntryBook(11, kPiParty), "");
}

// The source of the simple list: a line on the From or the To date is in the list; the day
// before From goes into the opening balance, the day after To nowhere.
TEST_F(InterestCalcTest, SourceTakesBothEndsOfThePeriod) {
    // The amounts differ by a power of ten or more, so a line taken on the wrong side of a
    // boundary shows in the figures: with the line of 1 May in it, the opening balance would be
    // 1210 and not 1010.
    opening(kPiQuote, 1000, "D");
    ledger(1, "Journal", QDate(2024, 4, 30), kPiQuote, "D'Souza", 10, "D");   // the day before From
    ledger(2, "Journal", QDate(2024, 5, 1), kPiQuote, "D'Souza", 200, "D");   // on From
    ledger(3, "Journal", QDate(2024, 5, 31), kPiQuote, "D'Souza", 3000, "C"); // on To
    ledger(4, "Journal", QDate(2024, 6, 1), kPiQuote, "D'Souza", 40000, "D"); // the day after To
    const SimpleInterestSource s = readSimpleInterestSource(kPiQuote, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(s.openingBalance, 1010);
    ASSERT_EQ(s.entries.size(), 2);
    EXPECT_EQ(s.entries[0].date, QDate(2024, 5, 1));
    EXPECT_EQ(s.entries[0].amount.format00(), "200.00");
    EXPECT_EQ(s.entries[1].date, QDate(2024, 5, 31));
    EXPECT_EQ(s.entries[1].amount.format00(), "3000.00");
}

// The balance is held as a size with its side in debitBalance, unlike the interest of the same
// row, which carries a sign.
QString icBalanceText(const BalanceInterestRow& r) {
    return r.balance.format00() + (r.debitBalance ? " Dr." : " Cr.");
}

TEST_F(InterestCalcTest, RunningBalanceRowsDaysAndInterest) {
    opening(kPiParty, 10000, "C");
    // Three lines on one date make one row; another account's line ends a period.
    ledger(1, "Journal", QDate(2024, 5, 5), kPiParty, "Ravi Kumar", 1000, "D");
    ledger(1, "Journal", QDate(2024, 5, 5), kPiParty, "Ravi Kumar", 500, "D");
    ledger(2, "Journal", QDate(2024, 5, 5), kPiParty, "Ravi Kumar", 500, "C");
    ledger(3, "Journal", QDate(2024, 5, 10), kPiParty2, "Sita Devi", 10, "D");
    ledger(4, "Journal", QDate(2024, 5, 20), kPiParty, "Ravi Kumar", 20000, "D");
    // The last two arguments are the debit rate and the credit rate. The balance's side picks the
    // rate: credit balances here earn at 2 %, the debit one at 3 %.
    const BalanceInterest b = balanceInterest(kPiParty, QDate(2024, 4, 5), QDate(2024, 5, 31), 3, 2);
    ASSERT_EQ(b.rows.size(), 3);
    EXPECT_EQ(icBalanceText(b.rows[0]), "10000.00 Cr.");
    EXPECT_EQ(b.rows[0].days, 30);
    EXPECT_FALSE(b.rows[0].receivable);
    // Interest on a credit balance is payable and is held negative: 10000 / 30 x 2 % x 30 days =
    // 200, from 5 April to the next line on 5 May.
    EXPECT_EQ(b.rows[0].interest.format00(), "-200.00");
    EXPECT_EQ(b.rows[1].date, QDate(2024, 5, 5));
    // -10000 + 1000 + 500 - 500 = -9000, the balance after the last of the day's three lines.
    EXPECT_EQ(icBalanceText(b.rows[1]), "9000.00 Cr.");
    // 5 May to 10 May, the date of the other account's line. Up to this account's own next line on
    // 20 May it would be 15 days.
    EXPECT_EQ(b.rows[1].days, 5);
    EXPECT_FALSE(b.rows[1].receivable);
    EXPECT_EQ(b.rows[1].interest.format00(), "-30.00");
    EXPECT_EQ(icBalanceText(b.rows[2]), "11000.00 Dr.");
    EXPECT_EQ(b.rows[2].days, 11);  // no later line: up to the To date
    EXPECT_TRUE(b.rows[2].receivable);
    // 11000 / 30 x 3 % x 11 days = 121.00. The balance has crossed to the debit side, so the rate
    // changes and the sign turns positive.
    EXPECT_EQ(b.rows[2].interest.format00(), "121.00");
    EXPECT_EQ(b.receivable.format00(), "121.00");
    // The two sums are kept apart and not netted; this one stays negative, -200 - 30.
    EXPECT_EQ(b.payable.format00(), "-230.00");

    // Empty rates give zero interest; a zero balance is payable.
    const BalanceInterest z = balanceInterest(kPiParty2, QDate(2024, 4, 1), QDate(2024, 4, 30), 0, 0);
    ASSERT_EQ(z.rows.size(), 1);
    // A zero balance reads Dr. and yet is not receivable, so the side in the text cannot stand in
    // for the receivable flag.
    EXPECT_EQ(icBalanceText(z.rows[0]), "0.00 Dr.");
    EXPECT_FALSE(z.rows[0].receivable);
    EXPECT_TRUE(z.rows[0].interest.isZero());
    EXPECT_TRUE(z.payable.isZero());
    EXPECT_THROW(balanceInterest(424242, QDate(2024, 4, 1), QDate(2024, 4, 30), 0, 0), InterestError);
}

// The running balance over a period: the account's line on the From date and on the To date make
// rows; the day before From counts neither in a row nor in the balance (the balance starts from
// the opening), the day after To makes no row but still ends the To date's days. The opening of
// 3075 for one day is 1.025 of interest, half a paisa: 1.03.
TEST_F(InterestCalcTest, RunningBalanceTakesBothEndsAndRoundsHalvesAway) {
    opening(kPiParty, 3075, "D");
    ledger(1, "Journal", QDate(2024, 4, 30), kPiParty, "Ravi Kumar", 100, "D");  // the day before From
    ledger(2, "Journal", QDate(2024, 5, 1), kPiParty, "Ravi Kumar", 1000, "D");  // on From
    ledger(3, "Journal", QDate(2024, 5, 2), kPiParty2, "Sita Devi", 10, "D");    // ends the From date's days
    ledger(4, "Journal", QDate(2024, 5, 31), kPiParty, "Ravi Kumar", 500, "C");  // on To
    ledger(5, "Journal", QDate(2024, 6, 1), kPiParty, "Ravi Kumar", 9000, "D");  // the day after To
    const BalanceInterest b = balanceInterest(kPiParty, QDate(2024, 5, 1), QDate(2024, 5, 31), 1, 1);
    ASSERT_EQ(b.rows.size(), 3);
    EXPECT_EQ(b.rows[0].date, QDate(2024, 5, 1));
    // Still 3075 and not 3175: the line of 30 April is left out here, whereas
    // readSimpleInterestSource adds such a line to its opening balance.
    EXPECT_EQ(icBalanceText(b.rows[0]), "3075.00 Dr.");
    // The days run to the next later date that has a line. The account's own line on 1 May does
    // not end them at zero, so this row and the next both run to 2 May.
    EXPECT_EQ(b.rows[0].days, 1);
    EXPECT_EQ(b.rows[0].interest.format00(), "1.03");  // 1.025
    EXPECT_EQ(b.rows[1].date, QDate(2024, 5, 1));
    EXPECT_EQ(icBalanceText(b.rows[1]), "4075.00 Dr.");
    EXPECT_EQ(b.rows[1].interest.format00(), "1.36");  // 1.3583..
    EXPECT_EQ(b.rows[2].date, QDate(2024, 5, 31));
    EXPECT_EQ(icBalanceText(b.rows[2]), "3575.00 Dr.");
    // 31 May to the line of 1 June. Counting only up to the To date would leave this row with no
    // days and no interest.
    EXPECT_EQ(b.rows[2].days, 1);
    EXPECT_EQ(b.rows[2].interest.format00(), "1.19");  // 1.1916..
    // 1.03 + 1.36 + 1.19. The balance stays on the debit side throughout, so each row counts as
    // receivable.
    EXPECT_EQ(b.receivable.format00(), "3.58");
}

}  // namespace
}  // namespace hv::test
