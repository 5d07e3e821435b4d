// The running-balance loan ledger walk: the worked example to the paisa, the closing row, the
// intervals, the order of rows within a date, and the calendar and number routines.
#include "loans/LoanWalk.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hv {
namespace {

LoanLedgerRow lwRow(const QDate& d, const char* dc, double amount, const char* subType = "", qint64 voucherId = 0) {
    return LoanLedgerRow{d, QString::fromLatin1(dc), Amount::fromStored(amount), QString::fromLatin1(subType), voucherId};
}

QDate lwDay(int y, int m, int d) { return QDate(y, m, d); }

// 700 lent on 1 April, 200 of principal repaid on 1 May, 10 of interest paid on 11 May.
QVector<LoanLedgerRow> lwWorkedRows() {
    return {lwRow(lwDay(2024, 4, 1), "D", 700, "", 1), lwRow(lwDay(2024, 5, 1), "C", 200, "Loan", 2),
            lwRow(lwDay(2024, 5, 11), "C", 10, "Interest", 3)};
}

TEST(LoanWalk, WorkedExampleToThePaisa) {
    const LoanWalkResult r = walkLoanLedger(lwWorkedRows(), lwDay(2024, 4, 1), lwDay(2024, 5, 21), 2);
    ASSERT_EQ(r.lines.size(), 4);
    const QStringList row1 = loanWalkCells(r.lines[0]);
    EXPECT_EQ(row1[0], "01-04-2024");
    EXPECT_EQ(row1[1], "01-04-2024");
    EXPECT_EQ(row1[4], "700.00");
    EXPECT_EQ(row1[6], "700.00");
    EXPECT_EQ(row1[8], "");
    EXPECT_EQ(row1[10], "");
    EXPECT_EQ(row1[11], "");
    EXPECT_EQ(row1[13], "0.00");

    const QStringList row2 = loanWalkCells(r.lines[1]);
    EXPECT_EQ(row2[8], "01-04-2024");
    EXPECT_EQ(row2[10], "(30)");
    EXPECT_EQ(row2[11], "14.10");  // 0.4667 a day taken as 0.47 before the 30 days
    EXPECT_EQ(row2[13], "14.10");
    EXPECT_EQ(row2[5], "200.00");
    EXPECT_EQ(row2[6], "500.00");

    const QStringList row3 = loanWalkCells(r.lines[2]);
    EXPECT_EQ(row3[1], "");
    EXPECT_EQ(row3[6], "500.00");
    EXPECT_EQ(row3[8], "11-05-2024");
    EXPECT_EQ(row3[12], "10.00");
    EXPECT_EQ(row3[13], "4.10");

    const QStringList closing = loanWalkCells(r.lines[3]);
    EXPECT_TRUE(r.lines[3].closing);
    EXPECT_EQ(closing[0], "");
    EXPECT_EQ(closing[7], " | ");
    EXPECT_EQ(closing[8], "21-05-2024");
    EXPECT_EQ(closing[10], "(20)");
    EXPECT_EQ(closing[11], "6.60");
    EXPECT_EQ(closing[13], "10.70");

    EXPECT_EQ(r.principal.format00(), "500.00");
    EXPECT_EQ(r.interest.format00(), "10.70");
    EXPECT_EQ(r.totalDebit.plain(), "700");
    EXPECT_EQ(r.totalCredit.plain(), "200");
    EXPECT_EQ(r.totalInterest.plain(), "20.7");
    EXPECT_EQ(r.totalReceived.plain(), "10");
}

// The same rows read in another order walk the same way.
TEST(LoanWalk, RowOrderOfTheReadDoesNotMatter) {
    QVector<LoanLedgerRow> rows = lwWorkedRows();
    std::reverse(rows.begin(), rows.end());
    const LoanWalkResult r = walkLoanLedger(rows, lwDay(2024, 4, 1), lwDay(2024, 5, 21), 2);
    EXPECT_EQ(r.interest.format00(), "10.70");
    EXPECT_EQ(loanWalkCells(r.lines[1])[11], "14.10");
}

struct LwCase {
    const char* name;
    QVector<LoanLedgerRow> rows;
    QDate from, to;
    double rate;
    int lines;
    const char* principal;
    const char* interest;
    bool closing;
};

class LoanWalkCases : public ::testing::TestWithParam<LwCase> {};

TEST_P(LoanWalkCases, BalancesAndClosingRow) {
    const LwCase& c = GetParam();
    const LoanWalkResult r = walkLoanLedger(c.rows, c.from, c.to, c.rate);
    EXPECT_EQ(r.lines.size(), c.lines) << c.name;
    EXPECT_EQ(r.principal.format00(), c.principal) << c.name;
    EXPECT_EQ(r.interest.format00(), c.interest) << c.name;
    EXPECT_EQ(!r.lines.isEmpty() && r.lines.last().closing, c.closing) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoanWalkCases,
    ::testing::Values(
        // no row in the period: an empty list, zero balances
        LwCase{"empty period", lwWorkedRows(), lwDay(2024, 6, 1), lwDay(2024, 6, 30), 2, 0, "0.00", "0.00", false},
        // a principal repaid in full leaves no closing row
        LwCase{"repaid in full",
               {lwRow(lwDay(2024, 4, 1), "D", 1000, "", 1), lwRow(lwDay(2024, 5, 1), "C", 1000, "Loan", 2)},
               lwDay(2024, 4, 1), lwDay(2024, 6, 30), 2, 2, "0.00", "20.10", false},
        // the last principal date on the To date: a closing row of (0) days
        LwCase{"closing on the To date", {lwRow(lwDay(2024, 4, 1), "D", 1000, "", 1)}, lwDay(2024, 4, 1),
               lwDay(2024, 4, 1), 2, 2, "1000.00", "0.00", true},
        // interest paid beyond the interest charged turns the balance negative
        LwCase{"interest overpaid",
               {lwRow(lwDay(2024, 4, 1), "D", 100, "", 1), lwRow(lwDay(2024, 4, 2), "C", 100, "Interest", 2)},
               lwDay(2024, 4, 1), lwDay(2024, 4, 2), 3, 3, "100.00", "-99.90", true},
        // a later row of the party after the To date still gives a closing row up to the To date
        LwCase{"rows after the To date",
               {lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1), lwRow(lwDay(2024, 6, 1), "C", 1000, "Loan", 2)},
               lwDay(2024, 4, 1), lwDay(2024, 5, 1), 2, 2, "3000.00", "60.00", true},
        // a From date after the first loan starts the principal at zero; the first row in the
        // period still counts its days from the loan before it, on that zero balance
        LwCase{"From after the first loan",
               {lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1), lwRow(lwDay(2024, 5, 1), "D", 1000, "", 2)},
               lwDay(2024, 4, 15), lwDay(2024, 5, 31), 2, 2, "1000.00", "20.10", true},
        // an empty rate: the days are counted, every interest is 0.00
        LwCase{"no rate",
               {lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1), lwRow(lwDay(2024, 5, 1), "C", 1000, "Loan", 2)},
               lwDay(2024, 4, 1), lwDay(2024, 5, 31), 0, 3, "2000.00", "0.00", true},
        // the period's ends, both counted, against the day outside each: 3000 at 2 % is 2.00 a day
        LwCase{"loan one day before From",
               {lwRow(lwDay(2024, 3, 31), "D", 3000, "", 1)}, lwDay(2024, 4, 1), lwDay(2024, 4, 30), 2, 0,
               "0.00", "0.00", false},
        LwCase{"loan on the From date",
               {lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1)}, lwDay(2024, 4, 1), lwDay(2024, 4, 30), 2, 2,
               "3000.00", "58.00", true},
        LwCase{"repayment on the To date",
               {lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1), lwRow(lwDay(2024, 4, 30), "C", 1000, "Loan", 2)},
               lwDay(2024, 4, 1), lwDay(2024, 4, 30), 2, 3, "2000.00", "58.00", true},
        LwCase{"repayment one day after To",
               {lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1), lwRow(lwDay(2024, 5, 1), "C", 1000, "Loan", 2)},
               lwDay(2024, 4, 1), lwDay(2024, 4, 30), 2, 2, "3000.00", "58.00", true},
        // a negative principal balance charges negative interest
        LwCase{"negative principal", {lwRow(lwDay(2024, 4, 1), "C", 1500, "Loan", 1)}, lwDay(2024, 4, 1),
               lwDay(2024, 5, 1), 2, 2, "-1500.00", "-30.00", true}),
    [](const ::testing::TestParamInfo<LwCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// An interest payment does not close an interval: the next principal row counts from the last
// principal date before it.
TEST(LoanWalk, InterestPaymentDoesNotCloseAnInterval) {
    const LoanWalkResult r = walkLoanLedger({lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1),
                                             lwRow(lwDay(2024, 4, 16), "C", 30, "Interest", 2),
                                             lwRow(lwDay(2024, 5, 1), "C", 1000, "Loan", 3)},
                                            lwDay(2024, 4, 1), lwDay(2024, 5, 1), 2);
    ASSERT_GE(r.lines.size(), 3);
    const QStringList third = loanWalkCells(r.lines[2]);
    EXPECT_EQ(third[8], "01-04-2024");
    EXPECT_EQ(third[10], "(30)");
    EXPECT_EQ(third[11], "60.00");
    EXPECT_EQ(third[13], "30.00");
}

// Two principal rows on one date: the interval is charged once, on the principal held over it,
// and the rows are walked in voucher order.
TEST(LoanWalk, TwoPrincipalRowsOfOneDateChargeTheIntervalOnce) {
    const LoanWalkResult r = walkLoanLedger({lwRow(lwDay(2024, 5, 1), "D", 500, "", 9),
                                             lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1),
                                             lwRow(lwDay(2024, 5, 1), "C", 1000, "Loan", 5)},
                                            lwDay(2024, 4, 1), lwDay(2024, 5, 1), 2);
    ASSERT_EQ(r.lines.size(), 4);
    const QStringList second = loanWalkCells(r.lines[1]);
    const QStringList third = loanWalkCells(r.lines[2]);
    EXPECT_EQ(second[5], "1000.00");  // voucher 5 before voucher 9
    EXPECT_EQ(second[11], "60.00");
    EXPECT_EQ(third[4], "500.00");
    EXPECT_EQ(third[10], "");
    EXPECT_EQ(third[11], "");
    EXPECT_EQ(r.interest.format00(), "60.00");  // closing row: 0 days
}

// A row of another side fills only the balances and the separator.
TEST(LoanWalk, RowOfAnotherSideChangesNothing) {
    const LoanWalkResult r = walkLoanLedger({lwRow(lwDay(2024, 4, 1), "D", 300, "", 1),
                                             lwRow(lwDay(2024, 4, 5), "X", 999, "Interest", 2)},
                                            lwDay(2024, 4, 1), lwDay(2024, 4, 5), 2);
    const QStringList c = loanWalkCells(r.lines[1]);
    EXPECT_EQ(c[0], "05-04-2024");
    EXPECT_EQ(c[4] + c[5] + c[8] + c[12], "");
    EXPECT_EQ(c[6], "300.00");
    EXPECT_EQ(c[7], " | ");
}

TEST(LoanWalk, PerDayInterestRoundsHalvesAwayFromZero) {
    EXPECT_EQ(loanPerDayInterest(Amount::fromStored(700.0), 2).format00(), "0.47");
    EXPECT_EQ(loanPerDayInterest(Amount::fromStored(750.0), 2).format00(), "0.50");
    EXPECT_EQ(loanPerDayInterest(Amount::fromStored(10000.0), 2).format00(), "6.67");
    EXPECT_EQ(loanPerDayInterest(Amount::fromStored(-700.0), 2).format00(), "-0.47");
    EXPECT_EQ(loanPerDayInterest(Amount::fromStored(675.0), 1).format00(), "0.23");  // 0.225
}

TEST(LoanWalk, RatesOutsideAPercentageAreRefusedAndProductsNeverWrap) {
    for (double rate : {1e15, 1e9, 1e5, 100.5, -50.0, -0.01}) {
        EXPECT_THROW(walkLoanLedger(lwWorkedRows(), lwDay(2024, 4, 1), lwDay(2024, 6, 30), rate), std::invalid_argument)
            << rate;
    }
    // The largest rate over the largest principal for many years stays exact.
    const QVector<LoanLedgerRow> big{lwRow(lwDay(2000, 1, 1), "D", 999999999.99, "", 1)};
    const LoanWalkResult w = walkLoanLedger(big, lwDay(2000, 1, 1), lwDay(2099, 12, 31), 100);
    EXPECT_GT(w.totalInterest.paise(), 0);
    // A product beyond 64 bits throws instead of wrapping.
    EXPECT_THROW(Amount::timesCount(Amount::fromPaise(Q_INT64_C(4000000000000000000)), 3), std::overflow_error);
    EXPECT_EQ(Amount::timesCount(Amount::fromPaise(-7), 3).paise(), -21);
}

TEST(LoanWalkRoutines, CalendarAndNumbers) {
    EXPECT_EQ(IsLeapYear(2024), 1);
    EXPECT_EQ(IsLeapYear(1900), 0);
    EXPECT_EQ(IsLeapYear(2000), 1);
    EXPECT_EQ(IsLeapYear(2023), 0);
    EXPECT_EQ(GetDaysPart(lwDay(2023, 1, 15), lwDay(2023, 3, 10)), "23");
    EXPECT_EQ(GetDaysPart(lwDay(2024, 1, 15), lwDay(2024, 3, 10)), "24");
    EXPECT_EQ(GetDaysPart(lwDay(2024, 5, 10), lwDay(2024, 4, 15)), "25");
    EXPECT_EQ(GetDaysPart(lwDay(2024, 6, 5), lwDay(2024, 6, 20)), "15");
    EXPECT_EQ(GetDaysPart(lwDay(2024, 6, 5), lwDay(2024, 6, 5)), "0");
    EXPECT_EQ(GetDaysPart(lwDay(2023, 12, 20), lwDay(2024, 1, 5)), "16");
    EXPECT_DOUBLE_EQ(roundUp(12.5), 13);
    EXPECT_DOUBLE_EQ(roundUp(12.01), 13);
    EXPECT_DOUBLE_EQ(roundUp(-2.5), -1);
    EXPECT_DOUBLE_EQ(roundUp(12), 12);
    EXPECT_DOUBLE_EQ(roundUp(3), 3);
    EXPECT_DOUBLE_EQ(roundUp(2.999), 3);
    EXPECT_DOUBLE_EQ(XLMod(7, 3), 1);
    EXPECT_DOUBLE_EQ(XLMod(-7, 3), 2);
    EXPECT_DOUBLE_EQ(XLMod(7, -3), -2);
    EXPECT_THROW(XLMod(7, 0), std::domain_error);
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

// The first row of a period that starts after the first loan shows its days and 0.00.
TEST(LoanWalk, FirstRowAfterTheFromDateShowsItsDaysOnZero) {
    const LoanWalkResult r = walkLoanLedger({lwRow(lwDay(2024, 4, 1), "D", 3000, "", 1),
                                             lwRow(lwDay(2024, 5, 1), "D", 1000, "", 2)},
                                            lwDay(2024, 4, 15), lwDay(2024, 5, 31), 2);
    ASSERT_FALSE(r.lines.isEmpty());
    const QStringList first = loanWalkCells(r.lines[0]);
    EXPECT_EQ(first[8], "01-04-2024");
    EXPECT_EQ(first[10], "(30)");
    EXPECT_EQ(first[11], "0.00");
}

}  // namespace
}  // namespace hv
