// The schedule of a case: case total, proposals, generated rows and dates, the terms as typed,
// the receipt guard of a row, and the interest calculator.
#include "cases/CaseSchedule.h"
#include "cases/OldCaseSchedule.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Checks the schedule functions on plain values, without a window. The terms come either from
// numbers through schedTerms or from typed texts through schedTexts, and the rows made from them
// are turned back into texts, so that amounts and dates are compared as the user sees them. Data
// takes the window's own path: the case total gives the first instalment, that gives the rest
// amount, and both go into GenerateEMIChart. Most checks are tables whose rows are named by
// SCOPED_TRACE; the receipt guard is the one part that needs a database.
QDate schedDate(const char* ddMMyyyy) { return QDate::fromString(QString::fromLatin1(ddMMyyyy), "dd-MM-yyyy"); }

// The defaults describe a daily schedule from 10-04-2024 without charges, so a row of the table
// names a start, a step or charges when its case depends on them.
ScheduleTerms schedTerms(double finance, double interest, int count, double first, double rest,
                         const char* start = "10-04-2024", StepUnit unit = StepUnit::Day, int step = 1,
                         double charges = 0, const char* chargesType = "Paid") {
    ScheduleTerms t;
    t.finance = Amount::fromStored(finance);
    t.interest = Amount::fromStored(interest);
    t.count = count;
    t.first = Amount::fromStored(first);
    t.rest = Amount::fromStored(rest);
    t.start = schedDate(start);
    t.unit = unit;
    t.step = step;
    t.charges = Amount::fromStored(charges);
    t.chargesType = QString::fromLatin1(chargesType);
    return t;
}

// Compares text and not numbers, so the two decimals and the rounding of each row are checked too.
QStringList schedAmounts(const Schedule& s) {
    QStringList out;
    for (const ScheduleRow& r : s.rows)
        out << r.amountText();
    return out;
}

QStringList schedDues(const Schedule& s) {
    QStringList out;
    for (const ScheduleRow& r : s.rows)
        out << r.dueText();
    return out;
}

// ---- generation ----

struct ScheduleCase {
    const char* what;
    ScheduleTerms terms;
    // As with the dues, an empty list means that the amounts are not checked in this row.
    QStringList amounts;
    QStringList dues;  // empty: not checked
};

// The first due comes from stepping back once from the start and then forward again. From
// 31-03-2025 one month back is 28-02, so the first due is 28-03. From 31-01-2025 the way back and
// forth returns to the 31st, February shortens it to the 28th, and the later months keep the 28th
// because each date is built on the one before. A single row is different: it falls one full step
// after the start, so 10-04 gives 11-04.
TEST(CaseSchedule, GeneratedRowsTable) {
    // The last row is the case total less all the rows before it. Under "Adjustment" the total is
    // 1000 + 200 + 60 = 1260, and 315 and twice 300 leave 345. Under "Pending" the 60 stays out,
    // so three times 315 leaves 255 of 1200. Amounts are brought to the paisa before they are
    // subtracted: 33.335 becomes 33.34 and 33.333 becomes 33.33, which leaves 33.33 of 100.
    const ScheduleCase cases[] = {
        {"one row: the whole total, one step after the start",
         schedTerms(5000, 500, 1, 100, 0), {"5500.00"}, {"11-04-2024"}},
        {"1000 over 3: the last row takes the paise left",
         schedTerms(1000, 0, 3, 333.33, 333.33), {"333.33", "333.33", "333.34"}, {}},
        {"month steps from the 31st clamp and chain from the shortened date",
         schedTerms(1000, 0, 4, 250, 250, "31-01-2025", StepUnit::Month),
         {"250.00", "250.00", "250.00", "250.00"}, {"31-01-2025", "28-02-2025", "28-03-2025", "28-04-2025"}},
        {"a leap February takes the 29th",
         schedTerms(300, 0, 3, 100, 100, "31-01-2024", StepUnit::Month), {},
         {"31-01-2024", "29-02-2024", "29-03-2024"}},
        {"the seed a month before the 31st of March is the 28th of February",
         schedTerms(1200, 0, 3, 400, 400, "31-03-2025", StepUnit::Month), {},
         {"28-03-2025", "28-04-2025", "28-05-2025"}},
        {"every two months",
         schedTerms(300, 0, 3, 100, 100, "15-01-2025", StepUnit::Month, 2), {},
         {"15-01-2025", "15-03-2025", "15-05-2025"}},
        {"weekly: every 7 days, the first due on the start",
         schedTerms(300, 0, 3, 100, 100, "10-04-2024", StepUnit::Day, 7), {},
         {"10-04-2024", "17-04-2024", "24-04-2024"}},
        {"daily across the month's end",
         schedTerms(400, 0, 4, 100, 100, "30-04-2024"), {},
         {"30-04-2024", "01-05-2024", "02-05-2024", "03-05-2024"}},
        {"every 3 days, one row: three days after the start",
         schedTerms(400, 0, 1, 400, 0, "30-04-2024", StepUnit::Day, 3), {"400.00"}, {"03-05-2024"}},
        {"an empty rest amount: the last row takes everything left",
         schedTerms(1000, 200, 4, 300, 0), {"300.00", "0.00", "0.00", "900.00"}, {}},
        {"charges added under Adjustment",
         schedTerms(1000, 200, 4, 315, 315, "10-04-2024", StepUnit::Day, 1, 60, "Adjustment"),
         {"315.00", "315.00", "315.00", "315.00"}, {}},
        {"Adjustment with 300 as the rest",
         schedTerms(1000, 200, 4, 315, 300, "10-04-2024", StepUnit::Day, 1, 60, "Adjustment"),
         {"315.00", "300.00", "300.00", "345.00"}, {}},
        {"charges left out when Paid",
         schedTerms(1000, 200, 4, 300, 300, "10-04-2024", StepUnit::Day, 1, 60, "Paid"),
         {"300.00", "300.00", "300.00", "300.00"}, {}},
        {"charges left out when Pending",
         schedTerms(1000, 200, 4, 315, 315, "10-04-2024", StepUnit::Day, 1, 60, "Pending"),
         {"315.00", "315.00", "315.00", "255.00"}, {}},
        {"amounts with more decimals are written as shown; the last row completes the total",
         schedTerms(100, 0, 3, 33.335, 33.333), {"33.34", "33.33", "33.33"}, {}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Schedule s = GenerateEMIChart(c.terms);
        // Stops before the rows are indexed, and before last() is called, which needs at least one
        // row.
        ASSERT_EQ(s.rows.size(), c.terms.count);
        for (int i = 0; i < s.rows.size(); ++i)
            EXPECT_EQ(s.rows[i].numberText(), QString::number(i + 1));
        if (!c.amounts.isEmpty()) {
            EXPECT_EQ(schedAmounts(s), c.amounts);
        }
        if (!c.dues.isEmpty()) {
            EXPECT_EQ(schedDues(s), c.dues);
        }
        EXPECT_EQ(s.endDate, s.rows.last().due) << "the case end date is the last due";
    }
}

// Runs the proposals and the generator one after the other, as the window does, and checks that no
// paisa is lost or added. For 1 over 3 the first is 0.33, the rest 0.34 from 0.335, and the last
// row takes the 0.33 that is left.
TEST(CaseSchedule, RowsAddUpToTheCaseTotalWithTheProposals) {
    struct Case {
        double finance, interest, charges;
        const char* type;
        int count;
    };
    const Case cases[] = {{1000, 0, 0, "Paid", 3},          {10000, 1234.56, 0, "Paid", 7},
                          {50000, 12000, 500, "Adjustment", 12}, {99999.99, 0.01, 0, "Pending", 365},
                          {1, 0, 0, "Paid", 3},             {2500.5, 333.33, 17.17, "Adjustment", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const double total = caseTotal(c.finance, c.interest, c.charges, c.type);
        const QString first = GetCalculateEMI(total, c.count).value();
        const QString rest = CalculateRestEMI(total, first.toDouble(), c.count).value();
        ScheduleTerms t = schedTerms(c.finance, c.interest, c.count, first.toDouble(), rest.toDouble(), "01-04-2024",
                                     StepUnit::Month, 1, c.charges, c.type);
        const Schedule s = GenerateEMIChart(t);
        // Added up in whole paise, since a sum of 365 doubles could drift away from the exact
        // total.
        qint64 paise = 0;
        for (const ScheduleRow& r : s.rows)
            paise += r.amount.paise();
        EXPECT_EQ(paise, toPaise(total));
        // The proposal reaches the first row unchanged.
        EXPECT_EQ(s.rows.first().amountText(), first);
    }
}

TEST(CaseSchedule, CountIsCappedAtTheCounterLimit) {
    // The generator limits the count itself. These terms are built directly and have not passed
    // the checks of readScheduleTerms, so 40000 instalments arrive here and are cut to the limit.
    const Schedule s = GenerateEMIChart(schedTerms(100000, 0, 40000, 1, 1));
    EXPECT_EQ(s.rows.size(), kMaxInstalments);
}

// ---- proposals ----

TEST(CaseSchedule, ProposalsTable) {
    // Charges count towards the total for the exact text "Adjustment" and for no other type: 1000
    // + 200 + 60 is 1260, and otherwise it stays 1200.
    EXPECT_EQ(caseTotal(1000, 200, 60, "Adjustment"), 1260);
    EXPECT_EQ(caseTotal(1000, 200, 60, "Paid"), 1200);
    EXPECT_EQ(caseTotal(1000, 200, 60, "Pending"), 1200);
    EXPECT_EQ(caseTotal(1000, 200, 60, "adjustment"), 1200) << "the charges type is compared exactly";

    // The result is an optional text. The "-" stands in for no proposal, so a missing one shows up
    // as a failed comparison.
    EXPECT_EQ(GetCalculateEMI(1260, 4).value_or("-"), "315.00");
    EXPECT_EQ(GetCalculateEMI(1200, 4).value_or("-"), "300.00");
    EXPECT_EQ(GetCalculateEMI(1000, 3).value_or("-"), "333.33");
    EXPECT_EQ(GetCalculateEMI(2000, 3).value_or("-"), "666.67");
    // No instalments means no proposal, and no division by zero.
    EXPECT_FALSE(GetCalculateEMI(1000, 0));

    // What is left after the first instalment is spread over the others. For 1000 over 3 that is
    // 1000 - 333.33 = 666.67, divided by 2 is 333.335, and the half goes up to 333.34.
    EXPECT_EQ(CalculateRestEMI(1260, 315, 4).value_or("-"), "315.00");
    EXPECT_EQ(CalculateRestEMI(1200, 300, 4).value_or("-"), "300.00");
    EXPECT_EQ(CalculateRestEMI(1000, 333.33, 3).value_or("-"), "333.34");
    EXPECT_FALSE(CalculateRestEMI(5500, 100, 1)) << "one instalment: the rest box keeps its text";
}

// Proposals whose spread falls between two paise: half away from zero, half to even and toward
// zero give different instalments, and the decimal half (100.10 / 4 = 25.025, held in binary just
// below) still goes up.
TEST(CaseSchedule, ProposalsRoundHalvesAwayFromZero) {
    struct Case {
        double total;
        int count;
        const char* first;  // half away (half even, toward zero)
    };
    const Case firsts[] = {
        {2000, 3, "666.67"},     // 666.666..: toward zero 666.66
        {1000.5, 4, "250.13"},   // 250.125: half even and toward zero 250.12
        {100.1, 4, "25.03"},     // 25.025: half even and toward zero 25.02
        {1000.02, 8, "125.00"},  // 125.0025: below the half, every rule 125.00
    };
    // The proposal for an old case has to round by the same rule, so both functions are held to
    // the same figures.
    for (const Case& c : firsts) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(GetCalculateEMI(c.total, c.count).value_or("-"), c.first);
        EXPECT_EQ(oldCaseEmi(Amount::fromStored(c.total), c.count).value_or("-"), c.first);
    }
    // The same rule for the rest amount: 1001 - 250.50 = 750.50 over 4 is 187.625 and goes up to
    // 187.63.
    EXPECT_EQ(CalculateRestEMI(1001, 250.5, 5).value_or("-"), "187.63");     // 187.625
    EXPECT_EQ(CalculateRestEMI(2000, 666.67, 3).value_or("-"), "666.67");    // 666.665
    EXPECT_EQ(CalculateRestEMI(1000.5, 250.13, 4).value_or("-"), "250.12");  // 250.1233..

    // The proposals as the window runs them, then the rows: the last row takes the paise left.
    const QString first = GetCalculateEMI(1000.5, 4).value();
    const QString rest = CalculateRestEMI(1000.5, first.toDouble(), 4).value();
    const Schedule s = GenerateEMIChart(schedTerms(1000.5, 0, 4, first.toDouble(), rest.toDouble()));
    // Both proposals were rounded, one up and one down, and the last row evens it out: 1000.50 -
    // 250.13 - 250.12 - 250.12 = 250.13.
    EXPECT_EQ(schedAmounts(s), (QStringList{"250.13", "250.12", "250.12", "250.13"}));
}

// Takes the boxes the tests vary. The start date and the frequency are filled in with valid
// values, so they do not cause a refusal unless a test changes them.
ScheduleTexts schedTexts(const char* finance, const char* interest, const char* count, const char* first,
                         const char* rest = "", const char* charges = "", const char* type = "Paid") {
    ScheduleTexts t;
    t.finance = QString::fromLatin1(finance);
    t.interest = QString::fromLatin1(interest);
    t.count = QString::fromLatin1(count);
    t.first = QString::fromLatin1(first);
    t.rest = QString::fromLatin1(rest);
    t.charges = QString::fromLatin1(charges);
    t.chargesType = QString::fromLatin1(type);
    t.startText = "10-04-2024";
    // The start is held twice, as text and as a date. A test that wants it missing clears the text
    // alone, and that is enough for the check to report it.
    t.start = schedDate("10-04-2024");
    t.step = "1";
    t.unit = "Day";
    return t;
}

TEST(CaseSchedule, ProposalsFromTypedTexts) {
    struct Case {
        ScheduleTexts texts;
        const char* first;  // "-": no proposal
        const char* rest;
    };
    // An empty first instalment counts as 0 for the rest amount: 12000 over the 11 others is
    // 1090.91. An unreadable first instalment stops the rest proposal but not the first one, which
    // does not use it. An unreadable finance or interest amount stops both.
    const Case cases[] = {
        {schedTexts("1000", "200", "4", "315", "", "60", "Adjustment"), "315.00", "315.00"},
        {schedTexts("1,000", "200", "4", "300", "", "60", "Paid"), "300.00", "300.00"},
        {schedTexts("1,00,000", "", "10", "10,000"), "10000.00", "10000.00"},
        {schedTexts(" 12000 ", "", "12", ""), "1000.00", "1090.91"},
        {schedTexts("1,5", "", "3", "100"), "-", "-"},      // no amount: nothing proposed
        {schedTexts("1000", "12A", "3", "100"), "-", "-"},
        {schedTexts("1000", "", "2.5", "100"), "-", "-"},   // no whole count
        {schedTexts("1000", "", "", "100"), "-", "-"},       // no instalments yet: nothing proposed
        {schedTexts("1000", "", "1", "100"), "1000.00", "-"},
        {schedTexts("1000", "", "3", "1.2.3"), "333.33", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.finance.toStdString() + " / " + c.texts.count.toStdString());
        EXPECT_EQ(proposeFirstEMI(c.texts).value_or("-"), c.first);
        EXPECT_EQ(proposeRestEMI(c.texts).value_or("-"), c.rest);
    }
}

TEST(CaseSchedule, CashFromFinanceIsThePlainNumber) {
    // The result has no separators and no zeros at the end: "1,50,000.50" gives "150000.5". An
    // empty box gives "0", while a text that is no amount gives no value at all, so the two can be
    // told apart.
    EXPECT_EQ(cashFromFinance("10000").value_or("-"), "10000");
    EXPECT_EQ(cashFromFinance("10,000").value_or("-"), "10000");
    EXPECT_EQ(cashFromFinance("1,50,000.50").value_or("-"), "150000.5");
    EXPECT_EQ(cashFromFinance("2500.50").value_or("-"), "2500.5");
    EXPECT_EQ(cashFromFinance("").value_or("-"), "0");
    EXPECT_FALSE(cashFromFinance("1,5"));
    EXPECT_FALSE(cashFromFinance("abc"));
}

// ---- the terms as typed ----

TEST(CaseSchedule, ChecksComeInTheirOrder) {
    struct Case {
        ScheduleTexts texts;
        // Matched as a beginning, so a row can stop after the box and the text it quotes and leave
        // out the rest of the wording.
        const char* message;  // "" = accepted; otherwise the message begins with it
        const char* field;
        bool emptyTitle;
        // Separates a text or a schedule that is turned down from a box that is merely not filled
        // in yet.
        bool refusal;
    };
    ScheduleTexts noStart = schedTexts("1000", "", "3", "100");
    noStart.startText.clear();
    // The count and the start are both missing here, and the count has to be reported first.
    ScheduleTexts emptyAll = schedTexts("", "", "", "");
    emptyAll.startText.clear();
    ScheduleTexts badStep = schedTexts("1000", "", "3", "100");
    badStep.step = "0";
    ScheduleTexts halfStep = schedTexts("1000", "", "3", "100");
    halfStep.step = "1.5";
    // An empty rest amount counts as 0.00. With three instalments and a first of 100 that gives
    // 100, 0.00 and 900, which is refused. With two instalments there is no row between the first
    // and the last, so the rest amount is not used and 400 with 600 is accepted. When the first
    // instalment and the finance amount are both empty, the instalment is the one reported.
    const Case cases[] = {
        {emptyAll, "Enter No. of Installments", "txtNoOfInstallment", false, false},
        {schedTexts("1000", "", "0", "100"), "Enter No. of Installments", "txtNoOfInstallment", false, false},
        {noStart, "Enter Start On Date", "txtStartOnDate", true, false},
        {schedTexts("", "", "3", ""), "Enter First Installment Amt.", "txtFirstEMI", false, false},
        {schedTexts("", "", "3", "0.00"), "Enter First Installment Amt.", "txtFirstEMI", false, false},
        {schedTexts("", "", "3", "100"), "Enter Finance Amt.  Can't leave blank section", "txtFinanceAmt", false,
         false},
        {schedTexts("1000", "", "3", "100", "450"), "", "", false, false},
        // a schedule with an instalment of nothing: 100, 0.00, 900 / 100, -5, 905 / 500, 500, 0.00 /
        // 1000, 0.00
        {schedTexts("1000", "", "3", "100"), "Rest Installment Amt is 0.00: installment 2 would be 0.00 and the last "
                                             "one 900.00.", "txtRestEMI", false, true},
        {schedTexts("1000", "", "3", "100", "-5"), "Rest Installment Amt is -5.00: installment 2 would be -5.00 and "
                                                   "the last one 905.00.", "txtRestEMI", false, true},
        {schedTexts("1000", "", "3", "500", "500"), "The last installment would be 0.00: the installments before it "
                                                    "come to 1000.00 of a case total of 1000.00.", "txtRestEMI", false,
         true},
        {schedTexts("1000", "", "2", "1000"), "The last installment would be 0.00", "txtRestEMI", false, true},
        {schedTexts("1000", "", "2", "400"), "", "", false, false},  // two instalments: no rest amount between
        // refused texts, each naming its box
        {schedTexts("1000", "", "three", "100"), "No. of Installments: \"three\"", "txtNoOfInstallment", false, true},
        {schedTexts("1000", "", "-2", "100"), "No. of Installments: \"-2\"", "txtNoOfInstallment", false, true},
        {schedTexts("1000", "", "3", "12A"), "1st Installment Amt: \"12A\"", "txtFirstEMI", false, true},
        {schedTexts("1,5", "", "3", "100"), "Finance Amount: \"1,5\"", "txtFinanceAmt", false, true},
        {schedTexts("1000", "1.2.3", "3", "100"), "Interrest Amount: \"1.2.3\"", "txtInterestAmt", false, true},
        {schedTexts("1000", "", "3", "100", "x"), "Rest Installment Amt: \"x\"", "txtRestEMI", false, true},
        {schedTexts("1000", "", "3", "100", "", "5%"), "File Charges: \"5%\"", "txtFileCharge", false, true},
        {badStep, "Frequency: \"0\"", "txtDays", false, true},
        {halfStep, "Frequency: \"1.5\"", "txtDays", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScheduleTerms terms;
        const std::optional<ScheduleProblem> p = readScheduleTerms(c.texts, terms);
        // An accepted row must give no problem at all, so there is no message or field left to
        // compare.
        if (QString::fromLatin1(c.message).isEmpty()) {
            EXPECT_FALSE(p) << (p ? p->message.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->message.startsWith(QString::fromLatin1(c.message))) << p->message.toStdString();
        EXPECT_EQ(p->field, c.field);
        EXPECT_EQ(p->emptyTitle, c.emptyTitle);
        EXPECT_EQ(p->refusal, c.refusal);
    }
}

TEST(CaseSchedule, TermsAreReadByTheAmountRule) {
    // The grouping of "1,00,000" and of the count "1,200" is read as typed. The terms also have to
    // pass the check on the last instalment: 113500.50 less 100 and 1198 times 94.50 leaves
    // 189.50, which is above 0.
    ScheduleTexts in = schedTexts("1,00,000", "12,000.50", "1,200", "100", "94.5", "1,500", "Adjustment");
    in.step = "7";
    in.unit = "Month";
    ScheduleTerms t;
    // No value returned means that the terms were accepted and t has been filled.
    ASSERT_FALSE(readScheduleTerms(in, t));
    EXPECT_EQ(t.finance, Amount::fromStored(100000));
    EXPECT_EQ(t.interest, Amount::fromStored(12000.5));
    EXPECT_EQ(t.count, 1200);
    EXPECT_EQ(t.first, Amount::fromStored(100));
    EXPECT_EQ(t.rest, Amount::fromStored(94.5));
    EXPECT_EQ(t.charges, Amount::fromStored(1500));
    EXPECT_EQ(t.chargesType, "Adjustment");
    EXPECT_EQ(t.step, 7);
    EXPECT_EQ(t.unit, StepUnit::Month);
    EXPECT_EQ(t.start, schedDate("10-04-2024"));
    // The charges of 1500 are included because the type is "Adjustment": 100000 + 12000.50 + 1500.
    EXPECT_EQ(caseTotal(t), Amount::fromStored(113500.5));
}

// ---- the receipt guard ----

class CaseScheduleDbTest : public CompanyTest {};

TEST_F(CaseScheduleDbTest, ReceiptGuardFindsOnlyAdjustmentsOfThatInstalment) {
    // The rows differ in RefID and Method alone, so these two decide what the guard finds.
    auto ref = [&](double refId, const char* method) {
        insertRow(db(), "Ref", {{"RefID", refId}, {"RefNo", 1.0}, {"VoucherID", 7.0}, {"Method", method},
                                {"RefAmount", 100.0}});
    };
    ref(5, "New Ref");
    ref(5, "Adjustment");
    ref(6, "New Ref");
    ref(8, "Adjustment");  // a receipt against an instalment of another case
    ref(0, "Adjustment");
    // RefID 5 has the instalment and a receipt, 6 the instalment alone, 8 a receipt alone, and 9
    // no row at all. A row with Method 'Adjustment' under the RefID is what counts.
    EXPECT_TRUE(instalmentHasReceipts(db(), 5));
    EXPECT_FALSE(instalmentHasReceipts(db(), 6));
    EXPECT_TRUE(instalmentHasReceipts(db(), 8));
    EXPECT_FALSE(instalmentHasReceipts(db(), 9));
    // There is an 'Adjustment' row with RefID 0 in the table, so a plain lookup would find it. 0
    // has to be answered as no receipts, or every unsaved row would look paid.
    EXPECT_FALSE(instalmentHasReceipts(db(), 0)) << "a row not yet saved has no receipts";
}

// ---- the interest calculator ----

TEST(CaseInterest, UnitsTable) {
    struct Case {
        double amount, rate, period;
        const char* unit;
        const char* interest;
    };
    // The rate is a percentage for one month. 50000 at 2 for 12 months is 12000, and one year
    // gives the same. For days the yearly interest is shared out: 10000 at 3 is 3600 a year, so
    // 100 days come to 986.30 over 365 and to 1000.00 over 360.
    const Case cases[] = {
        {50000, 2, 12, "Months", "12000.00"},
        {50000, 2, 1, "Years", "12000.00"},
        {50000, 2, 2, "Years", "24000.00"},
        {10000, 3, 100, "Days (365)", "986.30"},
        {10000, 3, 100, "Days (360)", "1000.00"},
        {10000, 2, 30, "Days (365)", "197.26"},
        {10000, 1.5, 7, "Months", "1050.00"},
        {12345, 1.25, 45, "Days (360)", "231.47"},
        {10000, 0, 12, "Months", "0.00"},
        {10000, 2, 0, "Days (365)", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::optional<Amount> v = CalculateCaseInterest(c.amount, c.rate, c.period, c.unit);
        // A rate or a period of 0 still gives a value, 0.00. No value is kept for a unit that is
        // not known.
        ASSERT_TRUE(v);
        EXPECT_EQ(v->format00(), c.interest) << c.amount << " @ " << c.rate << " for " << c.period;
    }
    // The unit is compared exactly, including its capital letter. An empty or unknown one gives no
    // value instead of an interest of 0.
    EXPECT_FALSE(CalculateCaseInterest(10000, 2, 12, ""));
    EXPECT_FALSE(CalculateCaseInterest(10000, 2, 12, "months"));
}

}  // namespace
