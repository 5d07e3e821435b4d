// The trial balance views without the window: which lines count, the sides, the filters, the
// grouped rows, the opening difference and the totals, the printed rows.
#include "data/Schema.h"
#include "masters/Balances.h"
#include "statements/TrialFixture.h"
#include "support/KeptSums.h"

using namespace hv;
using namespace hv::test;

namespace {

// Checks the trial balance views by seeding accounts and ledger lines through the fixture and
// loading the views directly: closing by name, opening by name, and closing by group over a
// period. The tests follow a figure from a signed ledger line to its debit or credit cell, then to
// the group total, the difference row and the printing table. The closing figures rest on sums
// kept by month, so several tests change ledger rows after seeding and compare the views or the
// kept sums with the lines again. This date closes most of the views and falls inside a month, so
// lines of the same month can lie beyond it.
const QDate kTbTo(2024, 11, 20);

// One account per case, each with its own opening and lines, all loaded in one closing view.
struct TbBalanceCase {
    const char* name;
    // The opening and its side are variants so that a case can store a database null, as case J
    // does.
    QVariant opBal;
    QVariant dc;
    QVector<std::tuple<QDate, double, QVariant, int>> lines;  // date, signed amount, kind, book
    const char* debit;
    const char* credit;
};

// An account's balance is its signed opening plus its counted lines up to the date; a positive
// result goes to the debit side. Case C is -200 + 300 = 100 debit and case D is -200 + 50 = -150,
// shown as 150 credit. Only a capital D makes an opening a debit. In case G the line without a
// kind is dropped with the four named kinds, leaving 7.
TEST_F(TrialTest, ClosingAlphabeticalBalancesFollowTheLinesCounted) {
    group(16, "Sundry Debtors");
    const QVector<TbBalanceCase> cases = {
        {"A Debit opening only", 100.0, "D", {}, "100.00", ""},
        {"B Credit opening only", 100.0, "C", {}, "", "100.00"},
        {"C Credit opening passed by debits", 200.0, "C", {{QDate(2024, 5, 1), 300.0, "Journal", 0}}, "100.00", ""},
        {"D Credit opening less a debit", 200.0, "C", {{QDate(2024, 5, 1), 50.0, "Journal", 0}}, "", "150.00"},
        {"E Line after the To date", 10.0, "D", {{QDate(2024, 11, 21), 500.0, "Journal", 0}}, "10.00", ""},
        {"F Line on the To date", 0.0, "D", {{kTbTo, 25.5, "Receipt", 0}}, "25.50", ""},
        {"G Kinds left out", 0.0, "D",
         {{QDate(2024, 6, 1), 10.0, "Stock Issue", 0}, {QDate(2024, 6, 1), 20.0, "Stock Receive", 0},
          {QDate(2024, 6, 1), 30.0, "Simple Payment", 0}, {QDate(2024, 6, 1), 40.0, "Simple Receipt", 0},
          {QDate(2024, 6, 1), 50.0, QVariant(), 0}, {QDate(2024, 6, 1), 7.0, "Payment", 0}},
         "7.00", ""},
        {"H Second book counted", 0.0, "D", {{QDate(2024, 7, 7), -77.7, "Receipt", 1}}, "", "77.70"},
        {"I Lower-case d is credit", 60.0, "d", {}, "", "60.00"},
        {"J Null opening", QVariant(), QVariant(), {{QDate(2024, 4, 1), 5.0, "Journal", 0}}, "5.00", ""},
    };
    // Account keys run from 101 in the order of the cases, which the key check at the end of the
    // loop relies on. The voucher number rises with each line across the cases.
    qint64 id = 100, vch = 1;
    for (const TbBalanceCase& c : cases) {
        account(++id, c.name, 16, c.opBal, c.dc);
        for (const auto& [date, amount, kind, book] : c.lines)
            line(++vch, date, id, amount, kind, book);
    }
    const TrialView v = LoadClosingTrialAlphabetic(kTbTo, {}, true);
    for (const TbBalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TrialRow* r = rowNamed(v, c.name);
        // The row is found by name because the view sorts by name and adds a difference row;
        // stopping here on a missing one keeps the lines below from reading through a null
        // pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(dr(*r), c.debit);
        EXPECT_EQ(cr(*r), c.credit);
        EXPECT_TRUE(r->bold);
        // The position of the case in the vector gives back the key it was seeded with: the first
        // case is 101, the second 102.
        EXPECT_EQ(r->key, qint64(101 + (&c - cases.data())));
    }
}

// The opening of 1000 and a line of -1000 cancel, so the account has a history but no balance; the
// last argument of the view decides whether it is listed.
TEST_F(TrialTest, ClosingAlphabeticalHidesOnlyZeroBalancesWhenAsked) {
    group(16, "Sundry Debtors");
    account(1, "Nil Account", 16, 1000.0, "D");
    line(1, QDate(2024, 5, 1), 1, -1000.0);
    account(2, "Other", 16, 5.0, "D");
    // "Nil Account" sorts before "Other", so finding "Other" first shows that the nil row is gone.
    EXPECT_EQ(heads(LoadClosingTrialAlphabetic(kTbTo, {}, true)).first(), "Other");
    const TrialView shown = LoadClosingTrialAlphabetic(kTbTo, {}, false);
    const TrialRow* nil = rowNamed(shown, "Nil Account");
    ASSERT_NE(nil, nullptr);
    EXPECT_EQ(dr(*nil), "");
    // A zero balance that is shown takes the credit side, written 0.00, and leaves the debit cell
    // empty.
    EXPECT_EQ(cr(*nil), "0.00");
}

// The cells are those of the difference row; the total is expected on both sides once that row is
// counted.
struct TbDifferenceCase {
    double debitOpening;
    double creditOpening;
    const char* debitCell;
    const char* creditCell;
    const char* label;
    const char* total;
};

// The difference goes to the smaller side: 1150.50 debit against 1000 credit puts 150.50 in the
// credit cell, and both totals become 1150.50.
TEST_F(TrialTest, OpeningDifferenceRowMakesTheSidesMeet) {
    group(1, "Capital");
    const QVector<TbDifferenceCase> cases = {
        {1150.5, 1000.0, "", "150.50", "Difference in Op. Balances = 150.50 Cr.", "1150.50"},
        {1000.0, 1020.0, "20.00", "", "Difference in Op. Balances = 20.00 Dr.", "1020.00"},
    };
    for (const TbDifferenceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both cases use account numbers 1 and 2, so the accounts of the case before have to go
        // first.
        exec(db(), "DELETE FROM Account");
        account(1, "Debit Side", 1, c.debitOpening, "D");
        account(2, "Credit Side", 1, c.creditOpening, "C");
        // With no ledger lines the closing balances equal the openings, so both views must give
        // the same rows, label and totals.
        for (const TrialView& v : {LoadClosingTrialAlphabetic(kTbTo, {}, true), LoadOpeningTrialAlpha({})}) {
            // Two accounts, the difference row and a blank row. The count is asserted because the
            // checks below index the rows directly.
            ASSERT_EQ(v.rows.size(), 4);
            const TrialRow& diff = v.rows[2];
            EXPECT_EQ(diff.head, TrialDifferenceCaption);
            // The difference belongs to no account and so has no key; tbFigures further down uses
            // this to leave it out.
            EXPECT_FALSE(diff.key.has_value());
            EXPECT_FALSE(diff.bold);
            EXPECT_EQ(dr(diff), c.debitCell);
            EXPECT_EQ(cr(diff), c.creditCell);
            EXPECT_EQ(v.rows[3].head, "");
            EXPECT_FALSE(v.rows[3].debit || v.rows[3].credit);
            EXPECT_EQ(v.difference, c.label);
            EXPECT_EQ(v.totalDr(), c.total);
            EXPECT_EQ(v.totalCr(), c.total);
        }
    }
}

// An empty view totals "0" without decimals, while a view with rows totals "500.00"; the two texts
// are compared exactly.
TEST_F(TrialTest, BalancedOrEmptyViewsHaveNoDifferenceAndEmptyTotalsReadZero) {
    group(1, "Capital");
    TrialView empty = LoadClosingTrialAlphabetic(kTbTo, {}, true);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.totalDr(), "0");
    EXPECT_EQ(empty.totalCr(), "0");
    EXPECT_EQ(empty.difference, "");
    EXPECT_EQ(LoadOpeningTrialAlpha({}).totalDr(), "0");
    EXPECT_EQ(LoadClosingTrialGroup(QDate(2024, 4, 1), kTbTo).totalCr(), "0");

    account(1, "Owner", 1, 500.0, "C");
    account(2, "Cash", 1, 500.0, "D");
    const TrialView v = LoadClosingTrialAlphabetic(kTbTo, {}, true);
    // The exact list of heads also shows that a balanced view gets neither the difference row nor
    // the blank one after it.
    EXPECT_EQ(heads(v), QStringList({"Cash", "Owner"}));
    EXPECT_EQ(v.difference, "");
    EXPECT_EQ(v.totalDr(), "500.00");
    EXPECT_EQ(v.totalCr(), "500.00");
}

// The closing and opening lists are kept apart because the city condition applies to the opening
// view alone.
struct TbFilterCase {
    TrialFilters filters;
    QStringList closing;
    QStringList opening;
};

// Matching ignores letter case and is anchored at the start: "ra" finds RAMESH but not Bharat. The
// names with an apostrophe, an underscore and a percent sign catch typed text that reaches the
// query as syntax or as a wildcard.
TEST_F(TrialTest, FiltersMatchFromTheStartTakingTypedCharactersLiterally) {
    group(16, "Sundry Debtors");
    group(17, "Sundry Creditors");
    account(1, "Rahul", 16, 10.0, "D", "Pune");
    account(2, "RAMESH", 17, 10.0, "D", "Nashik");
    account(3, "Bharat", 16, 10.0, "D", "Pune");
    account(4, "O'Neil Traders", 17, 10.0, "D", QVariant());
    account(5, "R_x 50%", 16, 10.0, "D", "");
    // Inserted directly so that the account has no group at all, which would lose it if an empty
    // group box still required a group.
    insertRow(db(), "Account", {{"AccountID", 6}, {"AccountName", "Ravi No Group"}, {"OpBal", 10.0}, {"DC", "D"},
                                {"city", "Pune"}});
    // If the underscore acted as a wildcard, "R_" would also find Rahul and RAMESH, and "%" would
    // find all six accounts. With "pu" the closing view still lists the six, while the opening
    // view keeps the three in Pune.
    const QVector<TbFilterCase> cases = {
        // An empty box applies no condition: an account without a group or a city stays.
        {{"ra", "", ""}, {"Rahul", "RAMESH", "Ravi No Group"}, {"Rahul", "RAMESH", "Ravi No Group"}},
        {{"", "sundry c", ""}, {"O'Neil Traders", "RAMESH"}, {"O'Neil Traders", "RAMESH"}},
        {{"ra", "sundry c", ""}, {"RAMESH"}, {"RAMESH"}},
        {{"o'n", "", ""}, {"O'Neil Traders"}, {"O'Neil Traders"}},
        {{"R_", "", ""}, {"R_x 50%"}, {"R_x 50%"}},
        {{"%", "", ""}, {}, {}},
        {{"", "", "pu"}, {"Bharat", "O'Neil Traders", "R_x 50%", "Rahul", "RAMESH", "Ravi No Group"},
         {"Bharat", "Rahul", "Ravi No Group"}},
        {{"", "", ""}, {"Bharat", "O'Neil Traders", "R_x 50%", "Rahul", "RAMESH", "Ravi No Group"},
         {"Bharat", "O'Neil Traders", "R_x 50%", "Rahul", "RAMESH", "Ravi No Group"}},
    };
    for (const TbFilterCase& c : cases) {
        SCOPED_TRACE((c.filters.account + "|" + c.filters.group + "|" + c.filters.city).toStdString());
        // The openings are all debits, so the views also carry a difference; the expected lists
        // name accounts only.
        EXPECT_EQ(accountHeads(LoadClosingTrialAlphabetic(kTbTo, c.filters, true)), c.closing);
        EXPECT_EQ(accountHeads(LoadOpeningTrialAlpha(c.filters)), c.opening);
    }
}

// Zero, null and negative openings are left out, and a side other than capital D counts as credit.
// The credits 30 + 40 meet the debit 70, so no difference row disturbs the list of heads.
TEST_F(TrialTest, OpeningViewListsPositiveOpeningsOnTheirSide) {
    group(1, "Capital");
    account(1, "Zero", 1, 0.0, "D");
    account(2, "Null", 1, QVariant(), "D");
    account(3, "Negative", 1, -5.0, "D");
    account(4, "Debit", 1, 70.0, "D");
    account(5, "Lower d", 1, 30.0, "d");
    account(6, "Other side", 1, 40.0, "X");
    line(1, QDate(2024, 5, 1), 4, 999.0);  // lines play no part
    const TrialView v = LoadOpeningTrialAlpha({});
    EXPECT_EQ(heads(v), QStringList({"Debit", "Lower d", "Other side"}));
    EXPECT_EQ(dr(v.rows[0]), "70.00");
    EXPECT_EQ(cr(v.rows[1]), "30.00");
    EXPECT_EQ(cr(v.rows[2]), "40.00");
    EXPECT_EQ(v.totalDr(), "70.00");
    EXPECT_EQ(v.totalCr(), "70.00");
}

// Groups are listed by name and accounts by name within them. A group whose lines and openings add
// up to zero is dropped together with its accounts: "Cancelling" is missing although Plus and
// Minus hold 500 each.
TEST_F(TrialTest, GroupedViewListsEachGroupWithItsAccountsAndTotal) {
    group(16, "Sundry Debtors");
    group(1, "Capital");
    group(40, "Branch Debtors", 16);   // under Sundry Debtors, yet a group of its own
    group(20, "Cancelling");
    group(21, "Moved Away");
    group(22, "Empty");
    account(1, "Owner", 1, 1000.0, "C");
    account(2, "Zed Party", 16, 600.0, "D");
    account(3, "Alpha Party", 16, 200.0, "C");
    // The last argument of line, where given, is the group stored on the line; it can differ from
    // the account's present group.
    line(1, QDate(2024, 6, 1), 3, 50.0);           // 200 Cr less 50 = 150 Cr
    account(4, "Branch One", 40, 250.0, "D");
    account(5, "Plus", 20, 500.0, "D");
    account(6, "Minus", 20, 500.0, "C");
    account(7, "Nil", 16, 0.0, "D");
    // Zed Party ends at 600 + 10 + 40 = 650: both end dates of the period count, the line of the
    // day before it does not, and the stock line is ignored.
    line(2, QDate(2024, 3, 31), 2, 999.0);          // before the From date
    line(3, QDate(2024, 4, 1), 2, 10.0);            // on the From date
    line(4, kTbTo, 2, -10.0, "Stock Issue");        // a kind left out
    line(5, kTbTo, 2, 40.0);                        // on the To date
    // Lines that carry a group whose accounts now belong elsewhere.
    line(6, QDate(2024, 5, 5), 1, 300.0, "Journal", 0, 21);
    // Owner's two lines cancel, so the account stays at 1000 credit, but the 300 left on group 21
    // makes "Moved Away" appear with a heading and a total and no account between them.
    line(7, QDate(2024, 5, 5), 1, -300.0, "Journal", 0, 1);

    const TrialView v = LoadClosingTrialGroup(QDate(2024, 4, 1), kTbTo);
    const QString total = TrialGroupTotalCaption();
    // The caption is compared with its 39 leading spaces, so a change of the padding shows up
    // here.
    EXPECT_EQ(total, QString(39, ' ') + "Group Total : ");
    EXPECT_EQ(heads(v), QStringList({"Branch Debtors", "Branch One", total, "Capital", "Owner", total, "Moved Away",
                                     total, "Sundry Debtors", "Alpha Party", "Zed Party", total,
                                     TrialDifferenceCaption, ""}));
    // The key is written as text so that a row without one can be expected as an empty string.
    struct Expect {
        int row;
        const char* kind;
        const char* key;
        const char* debit;
        const char* credit;
        const char* groupName;
    };
    // The rows are addressed by their place in the list of heads checked above. Row 12, the
    // difference, is of the kind "Account" but has no key and no group name; row 13 is blank
    // throughout.
    for (const Expect& e : {Expect{0, "Group", "40", "", "", "Branch Debtors"},
                            Expect{1, "Account", "4", "250.00", "", "Branch Debtors"},
                            Expect{2, "Total", "40", "250.00", "0.00", "Branch Debtors"},
                            Expect{4, "Account", "1", "", "1000.00", "Capital"},
                            Expect{6, "Group", "21", "", "", "Moved Away"},
                            Expect{7, "Total", "21", "0.00", "0.00", "Moved Away"},
                            Expect{9, "Account", "3", "", "150.00", "Sundry Debtors"},
                            Expect{10, "Account", "2", "650.00", "", "Sundry Debtors"},
                            Expect{11, "Total", "16", "650.00", "150.00", "Sundry Debtors"},
                            Expect{12, "Account", "", "250.00", "", ""},
                            Expect{13, "", "", "", "", ""}}) {
        SCOPED_TRACE(e.row);
        const TrialRow& r = v.rows[e.row];
        EXPECT_EQ(r.kind, e.kind);
        EXPECT_EQ(r.key ? QString::number(*r.key) : QString(), e.key);
        EXPECT_EQ(dr(r), e.debit);
        EXPECT_EQ(cr(r), e.credit);
        EXPECT_EQ(r.groupName, e.groupName);
    }
    // Group headings have the special look and bold type, and the account rows in this view have
    // neither, unlike the bold accounts of the alphabetical view.
    EXPECT_TRUE(v.rows[0].groupLook && v.rows[0].bold);
    EXPECT_FALSE(v.rows[1].groupLook || v.rows[1].bold);
    // Debits 250 + 650 against credits 1000 + 150: the smaller debit side takes the 250.
    EXPECT_EQ(v.difference, "Difference in Op. Balances = 250.00 Dr.");
    EXPECT_EQ(v.totalDr(), "1150.00");
    EXPECT_EQ(v.totalCr(), "1150.00");
}

// The figure of each account as on a day, by name ("" for none listed).
QString tbFigures(const QDate& asOn) {
    QStringList out;
    // The loop uses the rows of a view returned by value; binding directly to that member keeps
    // the whole view alive until the loop ends.
    for (const TrialRow& r : LoadClosingTrialAlphabetic(asOn, {}, true).rows)
        if (r.key)
            out << r.head + "=" + (r.debit ? r.debit->format00() : "-" + r.credit->format00());
    return out.join(' ');
}

// Each step changes the ledger by a plain SQL statement and reads the view at once, with no
// recalculation asked for in between, so the kept sums have to follow the change themselves.
TEST_F(TrialTest, KeptMonthSumsFollowChangedLinesAndAreRebuiltForOlderFiles) {
    group(16, "Sundry Debtors");
    account(1, "A", 16);
    account(2, "B", 16);
    line(1, QDate(2024, 5, 10), 1, 100.0);
    line(2, QDate(2024, 6, 10), 1, 50.0);
    line(3, QDate(2024, 7, 10), 2, 30.0, "Stock Issue");
    line(4, QDate(2024, 7, 11), 2, -0.25, "Receipt", 1);
    const QDate sep30(2024, 9, 30), oct31(2024, 10, 31);
    // The 30 of voucher 3 is a stock issue and not counted; B has just the -0.25 of its receipt.
    EXPECT_EQ(tbFigures(sep30), "A=150.00 B=-0.25");
    // Moving the line to another account has to take 100 from A and give it to B: -0.25 + 100 =
    // 99.75.
    exec(db(), "UPDATE Ledger SET AccountID = 2 WHERE VoucherID = 1");
    EXPECT_EQ(tbFigures(sep30), "A=50.00 B=99.75");
    // A line that changes from a left-out kind to a counted one enters the sums for the first
    // time: 99.75 + 30 = 129.75.
    exec(db(), "UPDATE Ledger SET TranType = 'Journal' WHERE VoucherID = 3");
    EXPECT_EQ(tbFigures(sep30), "A=50.00 B=129.75");
    // The line leaves June for October, so A has nothing at the end of September and its 50 again
    // at the end of October.
    exec(db(), "UPDATE Ledger SET EntryDate = '2024-10-05' WHERE VoucherID = 2");
    EXPECT_EQ(tbFigures(sep30), "B=129.75");
    EXPECT_EQ(tbFigures(oct31), "A=50.00 B=129.75");
    // Amount and group change in one statement, so the old 50 must be taken out under the old
    // group and the -20 put in under the new one.
    exec(db(), "UPDATE Ledger SET Amount1 = -20, AccountsGroupID = 40 WHERE VoucherID = 2");
    exec(db(), "DELETE FROM Ledger WHERE VoucherID = 1");
    EXPECT_EQ(tbFigures(oct31), "A=-20.00 B=29.75");
    // The group the lines carry moved with the line.
    const TrialView g = LoadClosingTrialGroup(QDate(2024, 4, 1), QDate(2025, 3, 31));
    // Group 40 is not defined in this test, so the line carrying it adds no heading of its own.
    EXPECT_EQ(g.rows.size(), 4 + 2);  // Sundry Debtors with A, B and its total; the difference and a blank
    // A file whose kept sums are missing gets them from its lines when its schema is brought up to date.
    exec(db(), "DELETE FROM LedgerMonthSums");
    exec(db(), "DELETE FROM LedgerTrialSums");
    // With the kept sums emptied the view shows nothing although the lines are still there: the
    // figures at a month's end are read from the sums, not from the ledger.
    EXPECT_EQ(tbFigures(oct31), "");
    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(tbFigures(oct31), "A=-20.00 B=29.75");
    // A's line is dated 5 October, so the day before it shows that a date inside a month is also
    // right after the rebuild.
    EXPECT_EQ(tbFigures(QDate(2024, 10, 4)), "B=29.75");
}

// Lines of the kinds an older version wrote and the books leave out (its simple payments and
// receipts, its stock lines), deleted or moved to another such kind: the kept sums never held
// them, so Cash stays at its counted 1,000.00 and every kept figure agrees with the lines left.
TEST_F(TrialTest, LinesOfTheKindsLeftOutGoWithoutTouchingTheKeptSums) {
    group(16, "Sundry Debtors");
    account(1, "Cash", 16);
    const QDate yearEnd(2025, 3, 31);
    for (const char* kind : {"Simple Payment", "Simple Receipt", "Stock Issue", "Stock Receive"}) {
        SCOPED_TRACE(kind);
        // The rounds reuse voucher numbers 1 to 3, so the ledger is emptied first; the account
        // stays.
        exec(db(), "DELETE FROM Ledger");
        line(1, QDate(2024, 5, 10), 1, 1000.0);
        line(2, QDate(2024, 6, 12), 1, 250.0, kind);
        line(3, QDate(2024, 6, 13), 1, 250.0, kind);
        EXPECT_EQ(tbFigures(yearEnd), "Cash=1000.00");
        exec(db(), "DELETE FROM Ledger WHERE VoucherID = 2");
        // The new kind comes from the other family, so the update is a real change in each round
        // and still ends in a kind that is not counted.
        exec(db(), "UPDATE Ledger SET TranType = ? WHERE VoucherID = 3",
             {QString::fromUtf8(kind).startsWith("Simple") ? "Stock Issue" : "Simple Payment"});
        EXPECT_EQ(tbFigures(yearEnd), "Cash=1000.00");
        // June is the month of the left-out lines, so its end is read as well as the year's: a
        // wrong June sum shows here directly.
        EXPECT_EQ(tbFigures(QDate(2024, 6, 30)), "Cash=1000.00");
        // The comparison returns a list of disagreements; an empty list means that the kept sums
        // match the rows.
        EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
        exec(db(), "DELETE FROM Ledger WHERE VoucherID = 3");
        EXPECT_EQ(tbFigures(yearEnd), "Cash=1000.00");
        EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    }
}

// A line a day around two month ends, and periods that cut those months every way: short and
// long parts of a month, a period inside one month, whole months, an empty period. Each account's
// figure is the sum of its counted lines of the period's days, however the months are read.
TEST_F(TrialTest, PeriodsCuttingMonthsSumTheLinesOfTheirDays) {
    group(16, "Sundry Debtors");
    group(20, "Creditors");
    group(21, "Moved Away");
    account(1, "A", 16);
    account(2, "B", 20);
    // Amounts are kept in whole paise so that the expected sums are exact and free of
    // floating-point drift.
    struct TbDayLine {
        QDate date;
        qint64 account;
        qint64 paise;
    };
    QVector<TbDayLine> counted;
    qint64 vch = 0;
    for (QDate d(2024, 9, 25); d <= QDate(2024, 12, 5); d = d.addDays(1)) {
        // A's amount grows by 7 paise a day from 1.00 and B's changes with the day of the month,
        // so a day too many or too few changes the sum. 25 September gives 100 and -75 paise.
        const qint64 a = 100 + 7 * QDate(2024, 9, 25).daysTo(d), b = -(50 + d.day());
        line(++vch, d, 1, a / 100.0);
        line(++vch, d, 2, b / 100.0, "Receipt", 1);
        // This line is left out of the expected list on purpose: a single one counted by mistake
        // would be 1000 rupees too much.
        line(++vch, d, 1, 1000.0, "Stock Issue");
        counted << TbDayLine{d, 1, a} << TbDayLine{d, 2, b};
    }
    // Two lines of A that carry another group and cancel each other: that group has a figure of
    // its own only in a period holding one of them.
    const QDate movedIn(2024, 10, 3), movedOut(2024, 10, 28);
    // These carry group 21 while A itself belongs to group 16; the amounts still count towards A's
    // own figure.
    line(++vch, movedIn, 1, 5.0, "Journal", 0, 21);
    line(++vch, movedOut, 1, -5.0, "Journal", 0, 21);
    counted << TbDayLine{movedIn, 1, 500} << TbDayLine{movedOut, 1, -500};

    // An invalid From means no lower limit. Zero sums are skipped as the view skips them, and a
    // From after To matches no line and gives an empty string.
    const auto expected = [&](const QDate& from, const QDate& to) {
        QStringList out;
        for (const auto& [id, name] : {std::pair{qint64(1), "A"}, std::pair{qint64(2), "B"}}) {
            qint64 sum = 0;
            for (const TbDayLine& l : counted)
                if (l.account == id && (!from.isValid() || l.date >= from) && l.date <= to)
                    sum += l.paise;
            if (sum != 0)
                out << QString::fromLatin1(name) + "=" + Amount::fromPaise(sum).format00();
        }
        return out.join(' ');
    };
    // The alphabetical view leaves the kind of its rows empty and the grouped view writes
    // "Account", so both are accepted while headings and totals, which have a key too, stay out.
    const auto figures = [](const TrialView& v) {
        QStringList out;
        for (const TrialRow& r : v.rows)
            if (r.key && (r.kind.isEmpty() || r.kind == QLatin1String("Account")))
                out << r.head + "=" + (r.debit ? r.debit->format00() : "-" + r.credit->format00());
        // The grouped view lists Creditors with B before Sundry Debtors with A; sorting gives the
        // order in which the expected string is built.
        out.sort();
        return out.join(' ');
    };
    // As on a day: from the start of the books.
    for (const QDate& to : {QDate(2024, 9, 30), QDate(2024, 10, 1), QDate(2024, 10, 10), QDate(2024, 10, 15),
                            QDate(2024, 10, 16), QDate(2024, 10, 22), QDate(2024, 10, 31), QDate(2024, 11, 1),
                            QDate(2024, 11, 29), QDate(2024, 12, 3)}) {
        SCOPED_TRACE(to.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(figures(LoadClosingTrialAlphabetic(to, {}, true)), expected(QDate(), to));
    }
    // Over a period, by groups.
    const QVector<std::pair<QDate, QDate>> periods = {
        {QDate(2024, 10, 2), QDate(2024, 10, 3)},    // a few days inside a month
        {QDate(2024, 10, 2), QDate(2024, 10, 30)},   // most of a month, cut at both ends
        {QDate(2024, 10, 1), QDate(2024, 10, 30)},   {QDate(2024, 10, 2), QDate(2024, 10, 31)},
        {QDate(2024, 10, 1), QDate(2024, 10, 31)},   // a whole month
        {QDate(2024, 10, 5), QDate(2024, 11, 25)},   // long parts of both cut months
        {QDate(2024, 10, 25), QDate(2024, 11, 3)},   // short parts of both
        {QDate(2024, 10, 20), QDate(2024, 11, 5)},   {QDate(2024, 9, 26), QDate(2024, 12, 2)},
        {QDate(2024, 10, 16), QDate(2024, 11, 16)},  {QDate(2024, 11, 5), QDate(2024, 10, 5)},  // From after To
    };
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE((from.toString(Qt::ISODate) + " " + to.toString(Qt::ISODate)).toStdString());
        const TrialView v = LoadClosingTrialGroup(from, to);
        // For 2 to 3 October A has 1.49 + 1.56 and the 5.00 of the moved line, 8.05 in all, and B
        // has -0.52 - 0.53 = -1.05.
        EXPECT_EQ(figures(v), expected(from, to));
        // The two lines cancel when the period holds both and are absent when it holds neither, so
        // the group appears when exactly one falls inside: 16 October to 16 November holds just
        // the one of the 28th.
        const bool movedShown = (from <= movedIn && movedIn <= to) != (from <= movedOut && movedOut <= to);
        EXPECT_EQ(rowNamed(v, "Moved Away") != nullptr, movedShown);
    }
}

// Writes the grouped view to the printing table and reads it back. The group heading, its total
// and the closing blank row are not written, which leaves two accounts and the difference.
TEST_F(TrialTest, PrintedRowsAreTheAccountRowsOfTheGroupedView) {
    group(16, "Sundry Debtors");
    account(1, "Zed Party", 16, 600.0, "D");
    account(2, "Alpha Party", 16, 150.0, "C");
    const TrialView v = LoadClosingTrialGroup(QDate(2024, 4, 1), kTbTo);
    // The date passed here is the one for the printed heading; it need not be the To date of the
    // view.
    WriteTrialGroupedPrinting(v.rows, v.totals, QDate(2025, 1, 31));
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("t1").toString(), "Alpha Party");
    EXPECT_EQ(rows[0].value("n2").toDouble(), 0.0);
    EXPECT_EQ(rows[0].value("n3").toDouble(), 150.0);
    EXPECT_EQ(rows[0].value("t4").toString(), "Sundry Debtors");
    EXPECT_EQ(rows[1].value("t1").toString(), "Zed Party");
    EXPECT_EQ(rows[1].value("n2").toDouble(), 600.0);
    EXPECT_EQ(rows[2].value("t1").toString(), TrialDifferenceCaption);
    EXPECT_EQ(rows[2].value("t4").toString(), "");
    // Debits of 600 against credits of 150 leave 450 for the credit side, printed as a row with an
    // empty group name.
    EXPECT_EQ(rows[2].value("n3").toDouble(), 450.0);
    for (const QVariantMap& r : rows) {
        EXPECT_TRUE(r.value("n1").isNull());
        // The totals, the heading and the company name are repeated on each printed row, so they
        // are checked on all three.
        EXPECT_EQ(r.value("t11").toString(), "600.00");
        EXPECT_EQ(r.value("t12").toString(), "600.00");
        EXPECT_EQ(r.value("t17").toString(), "CLOSING TRAIL BALANCE AS ON : 31-01-2025");
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
    }
}

}  // namespace
