/*
 * Runs the repair, year reset and owner summary functions on a company database and checks what
 * they leave in its tables. The database tests write damaged or unusual rows with plain SQL, call
 * one function on db(), and read the rows back. Deleting by key takes two steps that belong
 * together: rowsUnderVoucherKey reports what a key holds along with the voucher's stamp, and
 * DeleteVoucherById or DeleteOrphanRowsByKey then acts on that reading and refuses if the books
 * have moved on. Rebuilding the states, adding columns and deleting the zero account are each
 * called twice, because a repair must also run cleanly over its own result.
 */
#include "app/LoginState.h"
#include "app/DataEvents.h"
#include "app/SmsGateway.h"
#include "entries/VoucherPosting.h"
#include "maintenance/OwnerSummary.h"
#include "maintenance/Repair.h"
#include "maintenance/YearReset.h"
#include "platform/Db.h"
#include "support/Fixture.h"
#include "support/KeptSums.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

using RepairTest = CompanyTest;

TEST_F(RepairTest, StatesRebuiltToExactlyTheThirtySeven) {
    exec(db(), "INSERT INTO State (StateID, StateName, StateType, StateCode) VALUES ('99', 'Nowhere', 'X', '99')");
    exec(db(), "UPDATE State SET StateCode = '00' WHERE StateName = 'Assam'");
    // The first run meets the stray state and the altered code; the second meets a table that is
    // already right and must neither add to it nor empty it.
    for (int run = 0; run < 2; ++run) {
        RebuildStates(db());
        EXPECT_EQ(scalar(db(), "SELECT count(*) FROM State").toInt(), 37);
        EXPECT_EQ(scalar(db(), "SELECT StateCode FROM State WHERE StateName = 'Assam'").toString(), "18");
        // Two rows share code 37 and none carries 28, so StateCode does not identify a single row;
        // a lookup by code has to allow for both.
        EXPECT_EQ(scalar(db(), "SELECT count(*) FROM State WHERE StateCode = '37'").toInt(), 2);
        EXPECT_EQ(scalar(db(), "SELECT count(*) FROM State WHERE StateCode = '28'").toInt(), 0);
        // BINARY makes the comparison exact in case whatever collation the column has, so a
        // lower-case 'o' would not be counted.
        EXPECT_EQ(scalar(db(), "SELECT count(*) FROM State WHERE StateType = 'O' COLLATE BINARY").toInt(), 37);
    }
}

TEST_F(RepairTest, GroupColumnsAndSignedAmounts) {
    struct AccountCase {
        int id;
        QVariant opBal;
        const char* dc;
        double expect;
    };
    // Only an exact "D" keeps the opening positive. An empty side and a lower-case "d" both come
    // out as credit, so 500 becomes -500, and an opening of NULL counts as 0 rather than staying
    // NULL.
    const AccountCase accounts[] = {
        {201, 500, "C", -500}, {202, 500, "D", 500}, {203, 500, "", -500}, {204, QVariant(), "D", 0}, {205, 500, "d", -500}};
    for (const AccountCase& a : accounts)
        exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName,"
                   " OpBal, DC) VALUES (?, ?, 16, 'Debtor''s Group', 6, 'Current Assets', ?, ?)",
             {a.id, "A" + QString::number(a.id), a.opBal, a.dc});
    struct LineCase {
        double amount;
        const char* dc;
        double expect;
    };
    // The lines follow the same side rule as the openings: 10 with an empty side becomes -10. They
    // go in under group 1, 'x', so the group checked further down can only have come from account
    // 201.
    const LineCase lines[] = {{250.5, "C", -250.5}, {250.5, "D", 250.5}, {10, "", -10}};
    int v = 1;
    for (const LineCase& l : lines)
        exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, AccountsGroupID, AccountsGroupName) VALUES (?, 201, ?, ?, 1, 'x')",
             {v++, l.amount, l.dc});
    // One call fills both tables: the signed opening on Account, and the signed amount and group
    // columns on Ledger.
    UpdateGroupColumns(db());
    for (const AccountCase& a : accounts)
        EXPECT_EQ(scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountID = ?", {a.id}).toDouble(), a.expect) << a.id;
    v = 1;
    for (const LineCase& l : lines) {
        // The vouchers are numbered 1, 2, 3 in the order of the array, so restarting v at 1 pairs
        // each stored line with its case again.
        const QVariantMap r = firstRow(db(), "SELECT * FROM Ledger WHERE VoucherID = ?", {v++});
        EXPECT_EQ(r.value("Amount1").toDouble(), l.expect);
        EXPECT_EQ(r.value("AccountsGroupName").toString(), "Debtor's Group");  // an apostrophe is no fault
        EXPECT_EQ(r.value("UnderGroupID").toInt(), 6);
    }
}

// A file left inconsistent (kept sums a tool or a cut-short write left wrong, lines without their
// signed amounts): "Update Groups" makes each line's signed amount from its amount as the program
// reads it, and counts every kept table again from the lines, in its transaction.
TEST_F(RepairTest, UpdateGroupsCountsEveryKeptSumAgain) {
    exec(db(), "UPDATE Account SET LedgerPaise = 0 WHERE AccountID IN (1, 7)");
    // Both amounts end on half a paisa, where binary storage matters: 1.005 is held slightly below
    // its written value, so rounding the raw double gives 1.00. The program's reading must give
    // 1.01 and 0.29 instead.
    for (const auto& [account, amount, dc] : {std::tuple{1, 1.005, "D"}, std::tuple{7, 1.005, "C"},
                                              std::tuple{1, 0.285, "C"}, std::tuple{7, 0.285, "D"}})
        exec(db(), "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, Amount, DC) "
                   "VALUES (51, 'Journal', '2024-06-10', ?, ?, ?)",
             {account, amount, dc});
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, AccountID, Method, RefAmount) VALUES (61, 51, 7, 'New Ref', 90)");
    // Each kept table is spoiled in its own way: wrong counts, rows deleted outright, or sums that
    // are off. The emptied tables matter most, since a repair that only updated existing rows
    // would leave them empty.
    exec(db(), "UPDATE LedgerDays SET Lines = Lines + 3, DebitPaise = 1");
    exec(db(), "DELETE FROM LedgerBookMonthSums");
    exec(db(), "UPDATE LedgerMonthSums SET Paise = Paise + 1");
    exec(db(), "DELETE FROM LedgerTrialSums");
    exec(db(), "UPDATE RefDueSums SET Paise = 1");
    // This comes after the lines are inserted, so the 5 is what the repair finds; the right figure
    // for these lines is 72.
    exec(db(), "UPDATE Account SET LedgerPaise = 5 WHERE AccountID = 1");
    UpdateGroupColumns(db());
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Ledger WHERE AccountID = 1 AND DC = 'D'").toDouble(), 1.01);
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Ledger WHERE AccountID = 1 AND DC = 'C'").toDouble(), -0.29);
    // In whole paise, 101 debit less 29 credit leaves 72. Adding the unrounded amounts would give
    // 1.005 - 0.285 = 0.72 as well, so the two Amount1 checks above are what pin the rounding of
    // each line.
    EXPECT_EQ(scalar(db(), "SELECT LedgerPaise FROM Account WHERE AccountID = 1").toLongLong(), 72);
}

TEST_F(RepairTest, EntryDatesKeepAScheduleAndDateEveryOtherLineByItsVoucher) {
    // Voucher 30 carries a time of day and 33 has no date, so the repair has to cut the time off
    // one and has nothing to copy from the other.
    exec(db(), "INSERT INTO Voucher (VoucherID, EntryDate) VALUES (30, '2024-09-05 10:30:00'), (31, '2024-09-05'), "
               "(32, '2024-10-01'), (33, NULL)");
    struct Line {
        int voucher;
        QVariant date;
        const char* expect;
    };
    // Voucher 30 has a line on its own day and keeps its later dates, losing only the time part.
    // Voucher 31 has no line on its day, and both its lines move from August to 2024-09-05.
    const Line lines[] = {
        // A plan: its posting line on the voucher's day, its instalments a month apart.
        {30, "2024-09-05", "2024-09-05"},
        {30, "2024-10-05", "2024-10-05"},
        {30, "2024-11-05 00:00:00", "2024-11-05"},
        {30, QVariant(), "2024-09-05"},  // no date: the voucher's
        // A plain voucher whose lines were left on another day.
        {31, "2024-08-01", "2024-09-05"},
        {31, "2024-08-01 09:00:00", "2024-09-05"},
        {32, QVariant(), "2024-10-01"},
        {32, "", "2024-10-01"},
        {33, "2024-07-07", "2024-07-07"},  // a voucher without a date is left alone
    };
    for (const Line& l : lines)
        exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, EntryDate) VALUES (?, 1, 5, 'D', ?)", {l.voucher, l.date});
    exec(db(), "INSERT INTO VAT (VoucherID, EntryDate) VALUES (31, '2024-08-01'), (30, '2024-12-05'), (30, '2024-09-05')");
    // Four matches the voucher rows in the table, the undated 33 included. It is not the number of
    // ledger lines altered, which is six here.
    EXPECT_EQ(UpdateEntryDates(db()), 4);
    // Reading in rowid order returns the lines as they were inserted, which is what lets got[i] be
    // compared with lines[i].
    const auto got = rows(db(), "SELECT EntryDate FROM Ledger ORDER BY rowid");
    ASSERT_EQ(got.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(got[i].value("EntryDate").toString(), lines[i].expect) << i;
    EXPECT_EQ(scalar(db(), "SELECT EntryDate FROM Voucher WHERE VoucherID = 30").toString(), "2024-09-05");
    // Only the first VAT row moves, from 2024-08-01 to the day of voucher 31. The December row of
    // voucher 30 keeps its later date, as the instalments in the ledger do.
    EXPECT_EQ(scalar(db(), "SELECT group_concat(EntryDate) FROM (SELECT EntryDate FROM VAT ORDER BY rowid)").toString(),
              "2024-09-05,2024-12-05,2024-09-05");
}

TEST_F(RepairTest, VoucherDeletedWithItsRowsOnly) {
    exec(db(), "INSERT INTO Voucher (VoucherID, TransactionType, EditStamp, EntryDate) VALUES (17, 'Journal', 4, "
               "'2024-05-01'), (18, 'Journal', 4, '2024-05-01')");
    // Both lines post to account 1, so its cached balance must fall from 12 to 7 when voucher 17
    // goes.
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, Amount1, DC) VALUES (17, 1, 5, 5, 'D'), (18, 1, 7, 7, 'D')");
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, Method) VALUES (1, 17, 'New Ref'), (-1, 0, 'New Ref')");
    // The two attachments numbered 17 differ only in ON5. Deleting by ItemId alone would take
    // both, and counting by it alone would report 2.
    exec(db(), "INSERT INTO Barcode (ItemId, ON5) VALUES (17, 0), (17, 1), (18, 0)");
    // Key 0 is refused outright: the carried reference above is stored under VoucherID 0 and would
    // otherwise be taken for a voucher's row.
    EXPECT_THROW(rowsUnderVoucherKey(0), std::invalid_argument);
    const VoucherKeyRows found = rowsUnderVoucherKey(17);
    EXPECT_EQ(found.voucher.voucherId, 17);
    EXPECT_EQ(found.voucher.kind, "Journal");
    EXPECT_EQ(found.ledgerLines, 1);
    EXPECT_EQ(found.refs, 1);
    EXPECT_EQ(found.attachments, 1);
    EXPECT_FALSE(found.orphans());

    QVector<qint64> removed;
    // The lambda writes to a local variable by reference, so this connection must be gone before
    // the test returns; a later notice would write to a dead object.
    QObject::connect(&DataEvents::instance(), &DataEvents::vouchersChanged, &DataEvents::instance(),
                     [&removed](const QVector<DataEvents::ChangedVoucher>& changed) {
                         for (const DataEvents::ChangedVoucher& v : changed)
                             if (v.change == DataEvents::Change::Removed)
                                 removed << v.voucherId;
                     });
    DeleteVoucherById(found.voucher);
    // With no receiver named, this drops every connection to the signal, not just the one made
    // above.
    QObject::disconnect(&DataEvents::instance(), &DataEvents::vouchersChanged, nullptr, nullptr);
    EXPECT_EQ(removed, QVector<qint64>{17});  // the change notice of the posting writer
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher").toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 17").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref WHERE VoucherID = 17").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref WHERE VoucherID = 0").toInt(), 1);  // carried item stays
    // The account's attachment with the same number stays.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Barcode WHERE ItemId = 17").toInt(), 1);
    // The cached balance follows the lines left.
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = 1").toDouble(), 7);
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // Text without a number gives 0, the key that rowsUnderVoucherKey rejects.
    EXPECT_EQ(leadingVoucherNumber(" 17abc"), 17);
    EXPECT_EQ(leadingVoucherNumber("abc"), 0);
    EXPECT_EQ(leadingVoucherNumber(""), 0);
}

TEST_F(RepairTest, DeleteByKeyRefusesAsThePostingWriterDoes) {
    // Voucher 20 holds a due that receipt 21 is set off against.
    exec(db(), "INSERT INTO Voucher (VoucherID, TransactionType, EditStamp, EntryDate) VALUES (20, 'New Case', 3, "
               "'2024-05-01'), (21, 'Quick Receipt', 3, '2024-05-02')");
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, Amount1, DC) VALUES (20, 1, 500, 500, 'D')");
    // The shared RefID 9 is what ties the receipt to the due: voucher 20 opens the item with 500
    // and voucher 21 sets 100 off against it.
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, Method, RefAmount) VALUES (9, 20, 'New Ref', 500), "
               "(9, 21, 'Adjustment', 100)");
    const VoucherKeyRows found = rowsUnderVoucherKey(20);
    // The exception is caught by hand because its message is compared too: the user must get the
    // same text as from the posting writer.
    try {
        DeleteVoucherById(found.voucher);
        ADD_FAILURE() << "a due set off against was deleted";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), VoucherPosting::setOffsText());
    }
    // The refusal has to leave the voucher, its line and its reference all in place, not just the
    // voucher row.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher WHERE VoucherID = 20").toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 20").toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref WHERE VoucherID = 20").toInt(), 1);

    // A voucher changed since it was read is not deleted either.
    VoucherStamp stale = rowsUnderVoucherKey(21).voucher;
    // The stamp was read while EditStamp was 3; moving the row to 4 stands for an edit made
    // between the reading and the delete.
    exec(db(), "UPDATE Voucher SET EditStamp = 4 WHERE VoucherID = 21");
    EXPECT_THROW(DeleteVoucherById(stale), PostingRefused);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher WHERE VoucherID = 21").toInt(), 1);
}

TEST_F(RepairTest, OrphanRowsAreDescribedAndDeletedOnlyAsCounted) {
    // Rows under key 30, whose voucher row is gone: the writer cannot load them.
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, Amount1, DC) VALUES (30, 1, 5, 5, 'D'), (30, 1, 5, 5, 'D')");
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, Method) VALUES (3, 30, 'New Ref')");
    const VoucherKeyRows found = rowsUnderVoucherKey(30);
    EXPECT_TRUE(found.orphans());
    EXPECT_EQ(orphanRowsQuestion(30, found),
              "No voucher is stored under number 30, but 2 ledger lines, 1 reference row and 0 attachments carry it. "
              "Delete exactly these rows?");
    // Another line came under the key after the count: nothing is deleted.
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC) VALUES (30, 1, 1, 'D')");
    // The reading says 2 lines and 1 reference, but 3 lines are stored now. The user agreed to the
    // smaller number, so a fresh count is needed before anything goes.
    EXPECT_THROW(DeleteOrphanRowsByKey(30, found), PostingRefused);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 30").toInt(), 3);
    const VoucherKeyRows again = rowsUnderVoucherKey(30);
    // The result counts rows from all the tables together: 3 ledger lines and 1 reference make 4.
    EXPECT_EQ(DeleteOrphanRowsByKey(30, again), 4);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 30").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref WHERE VoucherID = 30").toInt(), 0);
    // A key with neither a voucher nor rows is not an orphan; there is nothing to ask about.
    EXPECT_FALSE(rowsUnderVoucherKey(30).orphans());
}

TEST_F(RepairTest, AdjustmentsLinkedToTheirItems) {
    // Item 5 was opened by voucher 40, so both its adjustments must point there, whether ON6 was
    // empty or held the wrong 3. Item 6 has no 'New Ref' row to supply a voucher.
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, Method, ON6) VALUES (5, 40, 'New Ref', NULL), (5, 90, 'Adjustment', NULL),"
               " (5, 91, 'Adjustment', 3), (6, 92, 'Adjustment', 8)");
    LinkAdjustmentsToItems(db());
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref WHERE RefID = 5 AND Method = 'Adjustment' AND ON6 = 40").toInt(), 2);
    EXPECT_EQ(scalar(db(), "SELECT ON6 FROM Ref WHERE RefID = 6").toInt(), 8);  // no item: kept
}

TEST_F(RepairTest, EntryDatesFollowTheVoucher) {
    exec(db(), "INSERT INTO Voucher (VoucherID, EntryDate) VALUES (1, '2025-02-14 10:30:00')");
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, EntryDate) VALUES (1, 1, 5, 'D', '2025-01-01')");
    exec(db(), "INSERT INTO Inventory (VoucherID, EntryDate) VALUES (1, '2024-01-01')");
    exec(db(), "INSERT INTO VAT (VoucherID, EntryDate) VALUES (1, NULL)");
    EXPECT_EQ(UpdateEntryDates(db()), 1);
    // Each of these tables holds a single row here, so reading one value is enough. The voucher's
    // own date is checked as well, since it loses its time part.
    for (const char* t : {"Voucher", "Ledger", "Inventory", "VAT"})
        EXPECT_EQ(scalar(db(), QString("SELECT EntryDate FROM %1").arg(t)).toString(), "2025-02-14") << t;
    // Without a stock table nothing is re-dated at all.
    exec(db(), "UPDATE Ledger SET EntryDate = '2025-01-01'");
    exec(db(), "DROP TABLE Inventory");
    EXPECT_ANY_THROW(UpdateEntryDates(db()));
    // The ledger still shows the wrong date, so a run that fails leaves no table re-dated while
    // another is not.
    EXPECT_EQ(scalar(db(), "SELECT EntryDate FROM Ledger").toString(), "2025-01-01");
}

TEST_F(RepairTest, MissingColumnsAddedAllOrNonePerStatement) {
    // A voucher table with the e-way bill number but none of the five later columns (and none of
    // the triggers of today's schema that name them).
    exec(db(), "DROP TRIGGER trBooksChangeVoucherUpdate");
    // SQLite refuses to drop a column that a trigger still names, which is why the trigger goes
    // first. Distance is dropped along with the five but is not expected back.
    for (const char* c : {"EWBTransporter", "EWBVehicle", "EWBSubType", "EWBDocType", "EWBDate", "Distance"})
        exec(db(), QString("ALTER TABLE Voucher DROP COLUMN %1").arg(c));
    AddMissingColumns(db());
    for (const char* c : {"EWBTransporter", "EWBVehicle", "EWBSubType", "EWBDocType", "EWBDate"})
        EXPECT_TRUE(columnExists(db(), "Voucher", c)) << c;
    EXPECT_FALSE(columnExists(db(), "Voucher", "Distance"));  // its statement found EWBNo in place
    AddMissingColumns(db());  // a second run finds everything and changes nothing
}

TEST_F(RepairTest, ZeroAccountDeleted) {
    exec(db(), "INSERT INTO Account (AccountID, AccountName) VALUES (0, 'Zero')");
    DeleteZeroAccount(db());
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Account WHERE AccountID = 0").toInt(), 0);
    // With no such account left, the call must pass quietly.
    DeleteZeroAccount(db());
}

TEST_F(RepairTest, YearResetOnlyForTheCompanyShown) {
    const QString file = login().CompanyFolder + "/Brevant12.db";
    // The new year has to reach both the FinancialYear table and the login state in memory; if
    // only the table changed, the running program would go on using the old year.
    ResetFinancialYear(file, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(scalar(db(), "SELECT StartDate || ' ' || EndDate FROM FinancialYear").toString(), "2024-01-01 2024-12-31");
    EXPECT_EQ(login().FyStartYear(), "2024");
    EXPECT_EQ(login().FyEndYear(), "2024");
    EXPECT_THROW(ResetFinancialYear(file, QDate(2024, 12, 31), QDate(2024, 1, 1)), std::runtime_error);
    // The dates are valid here, so the refusal can only come from the path, which is not the open
    // company's file.
    EXPECT_THROW(ResetFinancialYear(home->path() + "/Other/Brevant12.db", QDate(2025, 4, 1), QDate(2026, 3, 31)),
                 std::runtime_error);
    EXPECT_EQ(scalar(db(), "SELECT StartDate FROM FinancialYear").toString(), "2024-01-01");
}

TEST(OwnerSummaryRules, CashBalanceAndText) {
    const auto rs = [](double v) { return Amount::fromStored(v); };
    // The opening takes its sign from its side and the signed movement is added: 500 D and 250
    // give 750, while 500 C and -100 give -600.
    EXPECT_EQ(ownerCashBalance(rs(500), "D", rs(250)), rs(750));
    EXPECT_EQ(ownerCashBalance(rs(500), "D", rs(400)), rs(900));
    EXPECT_EQ(ownerCashBalance(rs(500), "C", rs(250)), rs(-250));
    EXPECT_EQ(ownerCashBalance(rs(500), "C", rs(-100)), rs(-600));
    DailySummary s;
    s.cashCount = 2;
    s.cashAmount = rs(1500);
    s.totalCount = 2;
    s.totalAmount = rs(1500);
    s.openingCash = rs(750);
    s.closingCash = rs(-900.5);
    // The line breaks are written as %0a, the URL-encoded form. The credit figures were never set
    // and must still print as (0) and 0.00, and -900.5 gets its second decimal.
    EXPECT_EQ(dailySummaryText("Sai Traders", QDate(2025, 2, 14), s),
              "Co. Name Sai Traders%0aDate : 14-02-2025%0aCash Sale (2)  Amt : 1500.00%0aCredit Sale (0)  Amt : 0.00%0a"
              "Total Sale (2)  Amt : 1500.00%0a Op. Bal. 750.00%0a Clo. Bal. -900.50");
}

TEST_F(RepairTest, DailySummaryFiguresOfToday) {
    const QDate today(2025, 2, 14);
    exec(db(), "UPDATE Account SET OpBal = 500, DC = 'D' WHERE AccountID = 1");
    // Vouchers 4 and 5 must stay out, one for its date and the other for its type. Voucher 3 has
    // no number, so its 7 enters the cash amount (100 + 7 = 107) but not the count.
    exec(db(), "INSERT INTO Voucher (VoucherID, VchNo, TransactionType, PaymentTerms, EntryDate, TotalAmount) VALUES"
               " (1, 1, 'Sale', 'Cash', '2025-02-14', 100), (2, 2, 'Sale', 'Credit', '2025-02-14', 40.5),"
               " (3, NULL, 'Sale', 'Cash', '2025-02-14', 7), (4, 4, 'Sale', 'Cash', '2025-02-13', 1000),"
               " (5, 5, 'Receipt', 'Cash', '2025-02-14', 9)");
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount1, EntryDate, ON5) VALUES (4, 1, 250, '2025-02-13', 0),"
               " (1, 1, 100, '2025-02-14', 1), (2, 1, 50, '2025-02-14', 0), (9, 1, 1, '2025-02-15', 0)");
    const DailySummary s = readDailySummary(db(), today);
    EXPECT_EQ(s.cashCount, 1);  // counted by number: the one without is not counted
    EXPECT_EQ(s.cashAmount, Amount::fromStored(107));
    EXPECT_EQ(s.creditCount, 1);
    EXPECT_EQ(s.creditAmount, Amount::fromStored(40.5));
    EXPECT_EQ(s.totalCount, 2);
    EXPECT_EQ(s.totalAmount, Amount::fromStored(147.5));
    EXPECT_EQ(s.openingCash, Amount::fromStored(750));
    // The opening is 500 plus yesterday's 250. Today adds 100 and 50, giving 900, so the line with
    // ON5 = 1 counts here, while the line dated the 15th does not.
    EXPECT_EQ(s.closingCash, Amount::fromStored(900));
}

}  // namespace
