// The log book's data: the three books' openings, the ledger's order, running balance and
// winner rows, the period, the last-year ledger and statement across two company files, the
// T ledger, the statement with its bills, taxes and cash bills, the totals, the account lookup
// and the completion years.
#include "books/BooksFixture.h"
#include "books/LogBook.h"
#include "data/Schema.h"
#include "masters/Balances.h"
#include "masters/CarryForward.h"
#include "platform/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>

using namespace hv;
using namespace hv::test;

namespace {

// The period most of these tests load is June 2024. It lies inside the company's year of April
// 2024 to March 2025, so a line dated in May belongs to the opening and one dated in July stays
// out.
const QDate kLbtFrom(2024, 6, 1);
const QDate kLbtTo(2024, 6, 30);

// The helpers write straight into the company database, so a test can lay down states with exact
// dates, sides and empty columns. Rows must be written before the load under test, since each
// check builds its own LogBook and loads it at once.
class LogBookDataTest : public BooksTest {
protected:
    // Sets both masters' openings of an account whose row already exists, as an UPDATE for an
    // unknown id would change nothing. OpBal and DC are the main book's opening, MyOpBal and DC1
    // the second book's. OpBal1 repeats the main opening with a sign: 1000 on "D" is stored as
    // 1000, and 1000 on "C" as -1000.
    static void setOpenings(qint64 id, const QVariant& opBal, const QString& dc, const QVariant& myOpBal,
                            const QString& dc1) {
        exec(companyDb(), "UPDATE Account SET OpBal = ?, DC = ?, MyOpBal = ?, DC1 = ?, OpBal1 = ? WHERE AccountID = ?",
             {opBal, dc, myOpBal, dc1, dc == "D" ? opBal.toDouble() : -opBal.toDouble(), id});
    }
    // Writes the Voucher row alone; the Ledger lines of the same id are written apart, so a test
    // can leave out either. An entry in extra replaces a basic column of the same name, because
    // inserting into a QVariantMap overwrites the key.
    static void voucher(qint64 id, const QString& kind, const QDate& date, const QVariantMap& extra = {}) {
        QVariantMap v{{"VoucherID", id}, {"TransactionType", kind}, {"EntryDate", isoDate(date)}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v.insert(it.key(), it.value());
        insertRow(companyDb(), "Voucher", v);
    }
    // The last Ledger row written gets these columns.
    static void lastLedger(const QVariantMap& columns) {
        // Must follow directly on the ledger() call it is meant for, as the row is found by the
        // highest rowid. The column name goes into the text through ident because SQL can bind
        // values but not names.
        for (auto it = columns.begin(); it != columns.end(); ++it)
            exec(companyDb(), QStringLiteral("UPDATE Ledger SET %1 = ? WHERE rowid = (SELECT MAX(rowid) FROM Ledger)")
                                  .arg(ident(it.key())),
                 {it.value()});
    }
    // Works for ledger and statement rows alike, as both give a cell's text by column number. It
    // lets a whole column be compared with one list, which checks the number of rows and their
    // order together.
    template <class Row>
    static QStringList column(const QVector<Row>& rows, int c) {
        QStringList out;
        for (const Row& r : rows)
            out << r[c];
        return out;
    }
};

}  // namespace

// ---- books ----

TEST_F(LogBookDataTest, BooksOpenFromTheirOwnMasterBalanceAndF9CyclesTheCaptions) {
    // With debits counted as positive, the main book opens at -1000 and the second at +200. The
    // full book adds the two, -1000 + 200 = -800, which reads 800.00 Cr.
    setOpenings(kBkPartyA, 1000, "C", 200, "D");
    const struct {
        Book book;
        const char* caption;
        const char* opening;
    } cases[] = {{Book::Main, "LOG BOOK", "1000.00 Cr."},
                 {Book::Second, "MY LOG BOOK", "200.00 Dr."},
                 {Book::Full, "FULL LOG BOOK", "800.00 Cr."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(logBookCaption(c.book), c.caption);
        EXPECT_EQ(logBookFromCaption(c.caption), c.book);
        const LedgerView v = LogBook(kBkPartyA, c.book, kLbtFrom, kLbtTo).ledger();
        // No line is written, so the closing has to repeat the opening. The totals of an empty
        // list read "0", not "0.00".
        EXPECT_TRUE(v.rows.isEmpty());
        EXPECT_EQ(v.opening(), c.opening);
        EXPECT_EQ(v.closing(), c.opening);
        EXPECT_EQ(v.totalDebit(), "0");
        EXPECT_EQ(v.totalCredit(), "0");
    }
    // Starting from the main book, three steps must pass through the other two and come back to
    // it, so the last caption seen is the first book's again.
    Book b = Book::Main;
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        b = nextLogBook(b);
        seen << logBookCaption(b);
    }
    EXPECT_EQ(seen, QStringList({"MY LOG BOOK", "FULL LOG BOOK", "LOG BOOK"}));
    // A caption is matched in its exact case: "LOG BOOK" names a book, while "Log Book" and an
    // empty text give no value.
    EXPECT_FALSE(logBookFromCaption("Log Book").has_value());
    EXPECT_FALSE(logBookFromCaption("").has_value());
}

TEST_F(LogBookDataTest, ZeroOpeningReadsCredit) {
    // No opening is set and no line written here. A balance of zero has no side of its own, and
    // the text puts it on the credit side.
    const LedgerView v = LogBook(kBkPartyA, Book::Main, kLbtFrom, kLbtTo).ledger();
    EXPECT_EQ(v.opening(), "0.00 Cr.");
    EXPECT_EQ(v.closing(), "0.00 Cr.");
}

// ---- ledger ----

TEST_F(LogBookDataTest, LedgerOrderRunningBalanceWinnerRowsAndRemarks) {
    // The second book's 40 Cr. must not enter the main book's opening. It comes into play at the
    // end of the test, where the same lines are loaded from the second book.
    setOpenings(kBkPartyA, 100, "D", 40, "C");
    // Before the period: every book and kind moves the opening, the winner entry too.
    ledger(1, "Receipt", QDate(2024, 5, 2), kBkPartyA, "Party A", 50, "D");
    // The trailing 1 is the line's ON5, which the statement uses to split the books. The ledger
    // does not split by it: this line counts in the opening of both books loaded below.
    ledger(2, "Receipt", QDate(2024, 5, 3), kBkPartyA, "Party A", 30, "C", "", 1);
    // Dated the day before From, the last day that still belongs to the opening.
    ledger(3, "Winner Entry", QDate(2024, 5, 31), kBkPartyA, "Party A", 10, "C");
    // In the period, written out of order; two on one date list by voucher id.
    ledger(12, "Journal", QDate(2024, 6, 10), kBkPartyA, "Party A", 25.5, "C", "second");
    // These two columns belong to voucher 12, just written. OT5 comes out as the row's name and
    // OM7 as its adjustments.
    lastLedger({{"OT5", "Cash"}, {"OM7", "adj 12"}});
    ledger(11, "Quick Receipt", QDate(2024, 6, 10), kBkPartyA, "Party A", 200, "D", "first");
    ledger(13, "Winner Entry", QDate(2024, 6, 15), kBkPartyA, "Party A", 300, "C", "won");
    ledger(14, "Payment", QDate(2024, 6, 5), kBkPartyA, "Party A", 1000, "C", "loan", 1);
    ledger(15, "Payment", QDate(2024, 6, 20), kBkPartyA, "Party A", QVariant(), "D", "empty amount");
    // Another account's row never shows.
    ledger(16, "Receipt", QDate(2024, 6, 10), kBkPartyB, "Party B", 999, "D");
    // Vouchers 13 and 15 get no Voucher row, and their remarks come out empty although their lines
    // hold "won" and "empty amount". For voucher 11 the finance amount and surcharge are added
    // behind the line's own text; the zero finance amount of voucher 12 adds nothing.
    voucher(11, "Quick Receipt", QDate(2024, 6, 10), {{"FinanceAmt", 50000.0}, {"Surcharge", 2.5}});
    voucher(12, "Journal", QDate(2024, 6, 10), {{"FinanceAmt", 0.0}});
    voucher(14, "Payment", QDate(2024, 6, 5));

    const LedgerView v = LogBook(kBkPartyA, Book::Main, kLbtFrom, kLbtTo).ledger();
    // 100 + 50 - 30 - 10 = 110 Dr.
    EXPECT_EQ(v.opening(), "110.00 Dr.");
    struct Want {
        const char* date;
        const char* type;
        const char* id;
        const char* remarks;
        const char* debit;
        const char* credit;
        const char* winner;
        const char* balance;
    };
    // The balance runs on from 110 Dr.: 110 - 1000 = -890, + 200 = -690, - 25.50 = -715.50, - 300
    // = -1015.50. The empty amount counts as zero, shows as 0.00 on its side and leaves the
    // balance as it was. The winner's amount stands in its own column, not under credit.
    const Want want[] = {
        {"05-06-2024", "Pmnt", "14", "loan", "", "1000.00", "", "890.00 Cr."},
        {"10-06-2024", "Rect", "11", "first, Fin. Amt : 50000,Plenty 2.5", "200.00", "", "", "690.00 Cr."},
        {"10-06-2024", "Jrnl", "12", "second", "", "25.50", "", "715.50 Cr."},
        {"15-06-2024", "Winner", "13", "", "", "", "300.00", "1015.50 Cr."},
        {"20-06-2024", "Pmnt", "15", "", "0.00", "", "", "1015.50 Cr."},
    };
    // The loop below indexes five rows, so a wrong count has to end the test here.
    ASSERT_EQ(v.rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const LedgerListRow& r = v.rows[i];
        EXPECT_EQ(r[LgDate], want[i].date);
        EXPECT_EQ(r[LgType], want[i].type);
        EXPECT_EQ(r[LgVoucherId], want[i].id);
        EXPECT_EQ(r[LgRemarks], want[i].remarks);
        EXPECT_EQ(r[LgDebit], want[i].debit);
        EXPECT_EQ(r[LgCredit], want[i].credit);
        EXPECT_EQ(r[LgWinner], want[i].winner);
        EXPECT_EQ(r[LgBalance], want[i].balance);
        EXPECT_EQ(r[LgReceipts], "");
    }
    EXPECT_EQ(v.rows[2][LgName], "Cash");
    EXPECT_EQ(v.rows[2][LgAdjustments], "adj 12");
    EXPECT_EQ(v.closing(), "1015.50 Cr.");
    // The winner entry counts on its side: Total Cr. 1025.50 + 300, and the opening plus Total Dr.
    // less Total Cr. is the closing balance.
    EXPECT_EQ(v.totalDebit(), "200.00");
    EXPECT_EQ(v.totalCredit(), "1325.50");
    // Signed amounts hold debits as positive: 110 + 200 - 1325.50 = -1015.50. The totals leave the
    // opening out, which is why it has to be added here.
    EXPECT_EQ(v.openingBalance + v.totals.debit - v.totals.credit, v.closingBalance);
    // The books list the same rows; only the opening and with it every balance differs.
    const LedgerView my = LogBook(kBkPartyA, Book::Second, kLbtFrom, kLbtTo).ledger();
    EXPECT_EQ(my.opening(), "30.00 Cr.");  // -40 + 50 - 30 - 10
    EXPECT_EQ(column(my.rows, LgVoucherId), column(v.rows, LgVoucherId));
    // The same movements from the other opening: -30 + 200 - 1325.50 = -1155.50.
    EXPECT_EQ(my.closing(), "1155.50 Cr.");
}

TEST_F(LogBookDataTest, LedgerPeriodTakesBothEndsAndNothingOutside) {
    // One line of 10 Cr. on each side of both limits, on the limits themselves and in the middle.
    // The line of 31 May makes the opening 10 Cr., the three listed ones bring the closing to 40
    // Cr., and the line of 1 July counts nowhere.
    const struct {
        QDate date;
        bool listed;
    } cases[] = {{QDate(2024, 5, 31), false}, {kLbtFrom, true}, {QDate(2024, 6, 15), true}, {kLbtTo, true},
                 {QDate(2024, 7, 1), false}};
    qint64 id = 100;
    for (const auto& c : cases)
        ledger(++id, "Receipt", c.date, kBkPartyA, "Party A", 10, "C");
    const LedgerView v = LogBook(kBkPartyA, Book::Main, kLbtFrom, kLbtTo).ledger();
    EXPECT_EQ(column(v.rows, LgDate), QStringList({"01-06-2024", "15-06-2024", "30-06-2024"}));
    EXPECT_EQ(v.opening(), "10.00 Cr.");
    EXPECT_EQ(v.closing(), "40.00 Cr.");
    // A one-day period.
    EXPECT_EQ(LogBook(kBkPartyA, Book::Main, kLbtTo, kLbtTo).ledger().rows.size(), 1);
}

TEST_F(LogBookDataTest, UnknownAccountIdFailsTheLoad) {
    // An id with no account, zero included, is an error and not an empty ledger. Each of the three
    // views has to report it, since each is loaded on its own.
    EXPECT_THROW(LogBook(777777, Book::Main, kLbtFrom, kLbtTo).ledger(), LogBookError);
    EXPECT_THROW(LogBook(0, Book::Main, kLbtFrom, kLbtTo).tLedger(), LogBookError);
    EXPECT_THROW(LogBook(777777, Book::Full, kLbtFrom, kLbtTo).statement(), LogBookError);
}

// ---- totals ----

TEST_F(LogBookDataTest, LedgerAndStatementTotalsAsTheBoxesKeepThem) {
    // The totals need no more of a row than its side and its amount in paise, so the other cells
    // stay empty.
    auto ledgerRow = [](LedgerSide side, qint64 paise) {
        LedgerListRow r;
        r.side = side;
        r.amount = Amount::fromPaise(paise);
        return r;
    };
    EXPECT_EQ(ledgerTotals({}).debitText(), "0");
    EXPECT_EQ(ledgerTotals({}).creditText(), "0");
    // Credit is 1000.00 + 250.50 + 300.00 = 1550.50 with the winner's credit, and debit is 12.35 +
    // 5.00 = 17.35 with the row on the plain Winner side.
    const LedgerTotals t =
        ledgerTotals({ledgerRow(LedgerSide::Credit, 100000), ledgerRow(LedgerSide::Credit, 25050),
                      ledgerRow(LedgerSide::WinnerCredit, 30000), ledgerRow(LedgerSide::Debit, 1235),
                      ledgerRow(LedgerSide::Winner, 500)});
    // Winner entries count on their side.
    EXPECT_EQ(t.creditText(), "1550.50");
    EXPECT_EQ(t.debitText(), "17.35");
    // A list of zero amounts shows its totals, unlike an empty list.
    EXPECT_EQ(ledgerTotals({ledgerRow(LedgerSide::Debit, 0)}).debitText(), "0.00");

    auto stRow = [](StatementSide side, qint64 paise) {
        StatementRow r;
        r.side = side;
        r.amount = Amount::fromPaise(paise);
        return r;
    };
    const StatementTotals e = statementTotals({});
    EXPECT_EQ(QStringList({e.debitText(), e.creditText(), e.cashText()}), QStringList({"0", "0", "0"}));
    // The debits add up to 500 + 100 + 50 = 650. A cash bill goes to its own total and to neither
    // side. Credit reads "0.00" and not "0" because the list has rows, though none of them is a
    // credit.
    const StatementTotals s =
        statementTotals({stRow(StatementSide::Debit, 50000), stRow(StatementSide::Debit, 10000),
                         stRow(StatementSide::Debit, 5000), stRow(StatementSide::CashBill, 7500)});
    EXPECT_EQ(QStringList({s.debitText(), s.creditText(), s.cashText()}), QStringList({"650.00", "0.00", "75.00"}));
}

// ---- T ledger ----

TEST_F(LogBookDataTest, TLedgerPairsCreditsBesideDebitsByPosition) {
    // Debits and credits each fill their half from the top, so the number of rows is the larger of
    // the two counts.
    const struct {
        const char* name;
        int debits;
        int credits;
        int rows;
    } cases[] = {{"3 debits, 1 credit", 3, 1, 3}, {"1 debit, 3 credits", 1, 3, 3}, {"credits only", 0, 2, 2},
                 {"nothing", 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the lines of the case before have to go or they would
        // be counted again.
        exec(companyDb(), "DELETE FROM Ledger");
        for (int i = 0; i < c.debits; ++i)
            ledger(200 + i, "Receipt", kLbtFrom.addDays(i), kBkPartyA, "Party A", 10 * (i + 1), "D", QString("dr%1").arg(i));
        for (int i = 0; i < c.credits; ++i)
            ledger(300 + i, "Journal", kLbtFrom.addDays(5 + i), kBkPartyA, "Party A", 1.5, "C", QString("cr%1").arg(i));
        // The T ledger takes neither the book nor the last-year setting into account. It lists
        // lines the second book's statement would leave out, and the folder that does not exist
        // raises no error, whereas the plain ledger throws for a missing one.
        const TLedgerView v = LogBook(kBkPartyA, Book::Second, kLbtFrom, kLbtTo, true, "/nowhere").tLedger();
        ASSERT_EQ(v.rows.size(), c.rows);
        for (int r = 0; r < c.rows; ++r) {
            SCOPED_TRACE(r);
            const QStringList& row = v.rows[r];
            ASSERT_EQ(row.size(), TLedgerColumnCount);
            EXPECT_EQ(row[TlSeparator], "|");
            EXPECT_EQ(row[TlDrRemarks], "");
            EXPECT_EQ(row[TlCrRemarks], "");
            if (r < c.debits) {
                // The debits start on 1 June and the credits on 6 June, so a row pairs lines of
                // different dates. This shows that the position in each half decides, and not the
                // day.
                EXPECT_EQ(row[TlDrDate], kLbtFrom.addDays(r).toString("dd-MM-yyyy"));
                EXPECT_EQ(row[TlDrType], "Rect");
                EXPECT_EQ(row[TlDrParticulars], QString("dr%1").arg(r));
                EXPECT_EQ(row[TlDrAmount], format00(10 * (r + 1)));
            } else {
                // Where a side has run out, its four cells must all be empty; joining them checks
                // that in one comparison.
                EXPECT_EQ(row[TlDrDate] + row[TlDrType] + row[TlDrParticulars] + row[TlDrAmount], "");
            }
            if (r < c.credits) {
                EXPECT_EQ(row[TlCrParticulars], QString("cr%1").arg(r));
                EXPECT_EQ(row[TlCrType], "Jrnl");
                EXPECT_EQ(row[TlCrAmount], "1.50");
            } else {
                EXPECT_EQ(row[TlCrDate] + row[TlCrType] + row[TlCrParticulars] + row[TlCrAmount], "");
            }
        }
    }
}

TEST_F(LogBookDataTest, TLedgerOpeningKeepsAThirdDecimalAndTheBalanceRoundsToPaise) {
    // The opening shows two decimals and a third where there is one: 1234.5678 gives 1234.568 and
    // 1234.5 gives 1234.50. The balance is rounded to paise, with a half going away from zero, so
    // 12.125 becomes 12.13.
    const struct {
        double opBal;
        const char* dc;
        const char* opening;
        const char* balance;
    } cases[] = {{1234.5678, "D", "1234.568 Dr.", "1234.57 Dr."},
                 {1234.5, "D", "1234.50 Dr.", "1234.50 Dr."},
                 {0, "D", "0.00 Cr.", "0.00 Cr."},
                 {12.125, "C", "12.125 Cr.", "12.13 Cr."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        setOpenings(kBkPartyA, c.opBal, c.dc, 999, "D");  // the second book's opening plays no part
        const TLedgerView v = LogBook(kBkPartyA, Book::Full, kLbtFrom, kLbtTo).tLedger();
        EXPECT_EQ(v.opening, c.opening);
        EXPECT_EQ(v.balance, c.balance);
        EXPECT_EQ(v.totalDebit, "0");
        EXPECT_EQ(v.totalCredit, "0");
    }
}

TEST_F(LogBookDataTest, TLedgerTotalsBalanceAndOddSides) {
    // The opening is 100 - 40 = 60 Dr., as any side but "D" takes away before the period. Within
    // it, the line on "X" is neither listed nor totalled, so the balance is 60 + 70.25 - 20.50 =
    // 109.75 Dr.
    setOpenings(kBkPartyA, 100, "D", 0, "D");
    ledger(1, "Receipt", QDate(2024, 5, 1), kBkPartyA, "Party A", 40, "X");  // before: counts as credit
    ledger(2, "Receipt", QDate(2024, 6, 2), kBkPartyA, "Party A", 70.25, "D");
    ledger(3, "Receipt", QDate(2024, 6, 3), kBkPartyA, "Party A", 500, "X");  // in the period: neither side
    ledger(4, "Payment", QDate(2024, 6, 4), kBkPartyA, "Party A", 20.5, "C", "", 1);
    const TLedgerView v = LogBook(kBkPartyA, Book::Main, kLbtFrom, kLbtTo).tLedger();
    EXPECT_EQ(v.opening, "60.00 Dr.");
    // The debit of 2 June and the credit of 4 June share the single row. The credit has ON5 = 1
    // and is still taken, as the T ledger does not split by book.
    ASSERT_EQ(v.rows.size(), 1);
    EXPECT_EQ(v.totalDebit, "70.25");
    EXPECT_EQ(v.totalCredit, "20.50");
    EXPECT_EQ(v.balance, "109.75 Dr.");
}

// ---- statement ----

TEST_F(LogBookDataTest, StatementRowsItemsTaxesSundriesAndCashBills) {
    // The 77 Cr. of the second book must not show up anywhere: the statement opens from the main
    // balance whichever book is loaded.
    setOpenings(kBkPartyA, 500, "D", 77, "C");
    // Vouchers of the period.
    ledger(21, "Sale", QDate(2024, 6, 2), kBkPartyA, "Party A", 100, "D", "bill 21");
    lastLedger({{"OT5", "Sales"}});
    // VatAmount becomes the first line of the long narration, ahead of the bill sundries.
    voucher(21, "Sale", QDate(2024, 6, 2), {{"VatAmount", 18.0}, {"PaymentTerms", "Credit"}});
    // The items are written as 2, 1, 3 to tell the order of TransactionID from the order of
    // writing. They are read by ascending id and each is put in front of the last, so the cell
    // starts with item 3. That item's empty price reads as 0.
    for (int t : {2, 1, 3})
        insertRow(companyDb(), "Inventory",
                  {{"VoucherID", 21}, {"TransactionID", t}, {"ItemName", QString("Item %1").arg(t)}, {"AltQty", "2"},
                   {"PerUnitName", "Pcs"}, {"Qty", 2.0}, {"SelectedPrice", t == 3 ? QVariant() : QVariant(12.5)},
                   {"BasicAmount", 25.0}});
    insertRow(companyDb(), "BillSundryTransaction",
              {{"VoucherID", 21}, {"BillSundryType", "Add"}, {"BillSundryName", "Freight"}, {"OnValue", 100.0},
               {"Percentage", 5.0}, {"Amount", 5.0}});
    ledger(22, "Purchase", QDate(2024, 6, 3), kBkPartyA, "Party A", 50, "D");
    voucher(22, "Purchase", QDate(2024, 6, 3));  // no VatAmount
    // A journal with two lines on the account: one row, the first line's amount.
    ledger(23, "Journal", QDate(2024, 6, 4), kBkPartyA, "Party A", 30, "C", "first");
    // The second line of the voucher adds neither a row nor an amount. The balance after it is 650
    // - 30 = 620 Dr., without the 45.
    ledger(23, "Journal", QDate(2024, 6, 4), kBkPartyA, "Party A", 45, "D", "second");
    // A row with no Voucher row: no tax line.
    ledger(24, "Receipt", QDate(2024, 6, 5), kBkPartyA, "Party A", 20, "C");
    // The party's cash bill of the period (its lines on the sales and cash accounts).
    voucher(25, "Sale", QDate(2024, 6, 6), {{"PaymentTerms", "Cash"}, {"PartyName", "party a"}, {"TotalAmount", 75.0}});
    // None of this bill's lines is on the party's account. The statement finds it by the payment
    // terms and party name in the Voucher row, and the name matches in any case.
    ledger(25, "Sale", QDate(2024, 6, 6), kBkCash, "Cash", 75, "D");
    ledger(25, "Sale", QDate(2024, 6, 6), kBkRent, "Rent", 75, "C");
    // A cash bill of the party outside the period stays out (the period bounds the cash bills).
    voucher(26, "Sale", QDate(2024, 7, 6), {{"PaymentTerms", "Cash"}, {"PartyName", "Party A"}, {"TotalAmount", 999.0}});
    ledger(26, "Sale", QDate(2024, 7, 6), kBkCash, "Cash", 999, "D");
    // The second book's row.
    ledger(27, "Receipt", QDate(2024, 6, 7), kBkPartyA, "Party A", 10, "C", "", 1);

    // The six rows are the opening, vouchers 21 to 24 and the cash bill 25. Voucher 27 has ON5 = 1
    // and so is left out of the main book.
    const StatementView v = LogBook(kBkPartyA, Book::Main, kLbtFrom, kLbtTo).statement();
    ASSERT_EQ(v.rows.size(), 6);
    // The opening is a row of its own, dated the first day of the period and without id or type.
    // Its amount stands in the column of its side.
    const StatementRow& open = v.rows[0];
    EXPECT_EQ(open[StId], "");
    EXPECT_EQ(open[StDate], "01-06-2024");
    EXPECT_EQ(open[StType], "");
    EXPECT_EQ(open[StName], "Opening Balance");
    EXPECT_EQ(open[StDebit], "500.00");
    EXPECT_EQ(open[StCredit], "");
    EXPECT_EQ(open[StBalance], "500.00 Dr.");

    const StatementRow& sale = v.rows[1];
    EXPECT_EQ(sale[StId], "21");
    EXPECT_EQ(sale[StType], "Sale");
    // The name is OT5 with the line's narration in brackets. The brackets stay when both are
    // empty, as the next voucher shows.
    EXPECT_EQ(sale[StName], "Sales [bill 21]");
    EXPECT_EQ(sale[StItem], "Item 3\rItem 2\rItem 1\r");
    EXPECT_EQ(sale[StQtyIn], "2 Pcs(2 x 0 = 25)\r2 Pcs(2 x 12.5 = 25)\r2 Pcs(2 x 12.5 = 25)\r");
    EXPECT_EQ(sale[StLongNarration], "(+) Tax = 18\r(Add) Freight (100 x 5)  = 5.00");
    EXPECT_EQ(sale[StDebit], "100.00");
    EXPECT_EQ(sale[StBalance], "600.00 Dr.");

    EXPECT_EQ(v.rows[2][StType], "Prch");
    EXPECT_EQ(v.rows[2][StLongNarration], "(+) Tax = 0");
    EXPECT_EQ(v.rows[2][StName], " []");
    EXPECT_EQ(v.rows[3][StCredit], "30.00");
    EXPECT_EQ(v.rows[3][StDebit], "");
    EXPECT_EQ(v.rows[3][StBalance], "620.00 Dr.");
    // Voucher 24 has no Voucher row and so gets no tax line at all, while voucher 22 has the row
    // without an amount and reads "Tax = 0".
    EXPECT_EQ(v.rows[4][StLongNarration], "");
    EXPECT_EQ(v.rows[4][StBalance], "600.00 Dr.");

    const StatementRow& cash = v.rows[5];
    EXPECT_EQ(cash[StId], "25");
    // A cash bill is shown for information: its amount stands in the cash column, and the running
    // balance stays at 600 Dr.
    EXPECT_EQ(cash[StCashBill], "75.00");
    EXPECT_EQ(cash[StDebit] + cash[StCredit] + cash[StItem] + cash[StLongNarration], "");
    EXPECT_EQ(cash[StBalance], "600.00 Dr.");

    EXPECT_EQ(v.closing(), "600.00 Dr.");
    // Unlike the ledger's totals, the statement's include the opening row: 500 + 100 + 50 = 650
    // debit, against 30 + 20 = 50 credit.
    EXPECT_EQ(v.totalDebit(), "650.00");
    EXPECT_EQ(v.totalCredit(), "50.00");
    EXPECT_EQ(v.totalCash(), "75.00");

    // The second book: the main book's opening, the rows with ON5 = 1 only, no cash bills.
    const StatementView my = LogBook(kBkPartyA, Book::Second, kLbtFrom, kLbtTo).statement();
    EXPECT_EQ(column(my.rows, StId), QStringList({"", "27"}));
    EXPECT_EQ(my.rows[0][StBalance], "500.00 Dr.");
    EXPECT_EQ(my.closing(), "490.00 Dr.");
    // The full book: every row, no cash-bill clause.
    const StatementView full = LogBook(kBkPartyA, Book::Full, kLbtFrom, kLbtTo).statement();
    EXPECT_EQ(column(full.rows, StId), QStringList({"", "21", "22", "23", "24", "27"}));
}

TEST_F(LogBookDataTest, StatementOpeningTakesTheBooksRowsBeforeThePeriod) {
    setOpenings(kBkPartyA, 100, "C", 0, "D");
    ledger(1, "Receipt", QDate(2024, 5, 1), kBkPartyA, "Party A", 60, "D");
    ledger(2, "Receipt", QDate(2024, 5, 2), kBkPartyA, "Party A", 500, "D", "", 1);
    // Each book starts from the main opening of 100 Cr. and adds its own earlier lines: -100 + 60
    // = -40 for the main book, -100 + 500 = 400 for the second and -100 + 560 = 460 for the full
    // one. The ledger differs here, as there each book counts every earlier line.
    const struct {
        Book book;
        const char* balance;
        const char* debit;
        const char* credit;
    } cases[] = {{Book::Main, "40.00 Cr.", "", "40.00"},
                 {Book::Second, "400.00 Dr.", "400.00", ""},
                 {Book::Full, "460.00 Dr.", "460.00", ""}};
    for (const auto& c : cases) {
        const StatementView v = LogBook(kBkPartyA, c.book, kLbtFrom, kLbtTo).statement();
        ASSERT_EQ(v.rows.size(), 1);
        EXPECT_EQ(v.rows[0][StBalance], c.balance);
        EXPECT_EQ(v.rows[0][StDebit], c.debit);
        EXPECT_EQ(v.rows[0][StCredit], c.credit);
    }
    // A zero opening is put in the credit column as "0.00", in keeping with a zero balance reading
    // Cr.
    setOpenings(kBkPartyB, 0, "D", 0, "D");
    const StatementView zero = LogBook(kBkPartyB, Book::Main, kLbtFrom, kLbtTo).statement();
    EXPECT_EQ(zero.rows[0][StCredit], "0.00");
    EXPECT_EQ(zero.closing(), "0.00 Cr.");
}

// ---- last year ----

namespace {

// A previous year's company file in a folder of its own, written through its own connection.
class LbtPreviousYear {
public:
    // Creates the file with the full company schema, then empties the year and account tables, so
    // that they hold just the year 2023-24 and the accounts a test adds.
    explicit LbtPreviousYear(const QString& folder) : m_folder(folder) {
        QDir().mkpath(folder);
        QSqlDatabase db = Db::open(m_conn, PreviousYearDatabaseFile(folder));
        schema::createCompanyDatabase(db);
        exec(db, "DELETE FROM FinancialYear");
        exec(db, "DELETE FROM Account");
        insertRow(db, "FinancialYear", {{"StartDate", "2023-04-01"}, {"EndDate", "2024-03-31"}});
    }
    // The tests keep the object in a block of its own, so this connection is closed before the log
    // book opens the file. The file itself stays on disk.
    ~LbtPreviousYear() { Db::close(m_conn); }
    QSqlDatabase db() const { return Db::get(m_conn); }
    void account(qint64 id, const QString& name, const QVariant& opBal, const QString& dc) {
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"OpBal", opBal}, {"DC", dc}});
    }
    // OM6 is filled with "old " and the kind, so that a remark in the list can be traced to this
    // file. ON5 is 0 on each line, which leaves the kind as the only thing by which the books can
    // split these rows.
    void ledger(qint64 voucher, const QString& kind, const QDate& date, qint64 account, const QString& name,
                double amount, const QString& dc, const QString& ot5 = {}) {
        insertRow(db(), "Ledger",
                  {{"VoucherID", voucher}, {"TranType", kind}, {"EntryDate", isoDate(date)}, {"AccountID", account},
                   {"AccountName", name}, {"Amount", amount}, {"DC", dc}, {"OT5", ot5}, {"OM6", "old " + kind},
                   {"ON5", 0}});
    }

private:
    QString m_folder;
    // The name is ready before the constructor's body opens the database under it, as member
    // initialisers run first. A unique name keeps it apart from the company's own connection.
    QString m_conn = Db::uniqueName("LbtPrev");
};

// Reads the file whole for a byte-by-byte comparison, and gives an empty array when it cannot be
// opened.
QByteArray lbtFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(LogBookDataTest, LastYearLedgerRunsOneBalanceThroughBothFiles) {
    const QString folder = home->path() + "/PrevYear";
    {
        LbtPreviousYear prev(folder);
        // The same account under another id in the previous year; found by its name.
        prev.account(55, "PARTY A", 100, "D");
        prev.ledger(1, "Journal", QDate(2024, 1, 10), 55, "PARTY A", 100, "C");  // before From: 0 left
        prev.ledger(2, "Quick Receipt", QDate(2024, 2, 10), 55, "PARTY A", 30, "C", "Cash");
        // The main book leaves out a Stock Issue of the previous year, the second book takes that
        // kind alone from these lines, and the full book takes them all.
        prev.ledger(3, "Stock Issue", QDate(2024, 3, 1), 55, "PARTY A", 80, "D");
        prev.ledger(4, "Winner Entry", QDate(2024, 3, 2), 55, "PARTY A", 5, "C");
        prev.ledger(5, "Receipt", QDate(2024, 2, 1), 56, "Other", 999, "D");  // another account
    }
    setOpenings(kBkPartyA, 7777, "D", 0, "D");  // this year's opening plays no part
    ledger(31, "Quick Receipt", QDate(2024, 4, 5), kBkPartyA, "Party A", 20, "C");
    const QDate from(2024, 2, 1), to(2024, 4, 30);

    // The main book runs 0 - 30 = -30, then - 5 = -35 in the old file, and on to -35 - 20 = -55
    // with this year's line.
    const LedgerView v = LogBook(kBkPartyA, Book::Main, from, to, true, folder).ledger();
    EXPECT_EQ(v.opening(), "0.00 Cr.");
    ASSERT_EQ(v.rows.size(), 3);
    // Rows of the previous year show their kind in full and no voucher id. Rows of this year show
    // the short type and the id.
    EXPECT_EQ(v.rows[0][LgType], "Quick Receipt");
    EXPECT_EQ(v.rows[0][LgVoucherId], "");
    EXPECT_EQ(v.rows[0][LgName], "Cash");
    EXPECT_EQ(v.rows[0][LgRemarks], "old Quick Receipt");
    EXPECT_EQ(v.rows[0][LgBalance], "30.00 Cr.");
    // A previous-year winner entry moves the balance as a credit and leaves "Winner" empty.
    EXPECT_EQ(v.rows[1][LgType], "Winner Entry");
    EXPECT_EQ(v.rows[1][LgCredit], "5.00");
    EXPECT_EQ(v.rows[1][LgWinner], "");
    EXPECT_EQ(v.rows[1][LgBalance], "35.00 Cr.");
    EXPECT_EQ(v.rows[2][LgType], "Rect");
    EXPECT_EQ(v.rows[2][LgVoucherId], "31");
    EXPECT_EQ(v.rows[2][LgBalance], "55.00 Cr.");
    EXPECT_EQ(v.closing(), "55.00 Cr.");
    EXPECT_EQ(v.totalCredit(), "55.00");

    const LedgerView my = LogBook(kBkPartyA, Book::Second, from, to, true, folder).ledger();
    EXPECT_EQ(column(my.rows, LgType), QStringList({"Stock Issue", "Rect"}));
    EXPECT_EQ(my.opening(), "0.00 Cr.");  // the same opening in every book
    const LedgerView full = LogBook(kBkPartyA, Book::Full, from, to, true, folder).ledger();
    EXPECT_EQ(column(full.rows, LgType), QStringList({"Quick Receipt", "Stock Issue", "Winner Entry", "Rect"}));

    // With From inside this year: the previous year's closing opens, this year's rows before
    // From move the first balance but not the opening box.
    ledger(30, "Receipt", QDate(2024, 4, 2), kBkPartyA, "Party A", 10, "D");
    const LedgerView late = LogBook(kBkPartyA, Book::Full, QDate(2024, 4, 3), to, true, folder).ledger();
    EXPECT_EQ(late.opening(), "45.00 Dr.");  // 0 - 30 + 80 - 5 = 45 Dr.
    ASSERT_EQ(late.rows.size(), 1);
    EXPECT_EQ(late.rows[0][LgBalance], "35.00 Dr.");  // 45 + 10 - 20

    // The previous year's file is closed again after each load.
    for (const QString& c : QSqlDatabase::connectionNames())
        EXPECT_FALSE(c.startsWith("LogBookLastYear")) << c.toStdString();
}

TEST_F(LogBookDataTest, AFailingPreviousYearPartFailsTheWholeLoad) {
    ledger(31, "Receipt", QDate(2024, 4, 5), kBkPartyA, "Party A", 20, "C");
    const QDate from(2024, 2, 1), to(2024, 4, 30);
    const QString folder = home->path() + "/PrevYear";
    // No folder, no file, no account of that name in the file.
    EXPECT_THROW(LogBook(kBkPartyA, Book::Main, from, to, true, QString()).ledger(), LogBookError);
    // The folder does not exist yet. The load has to fail without making it, which the next check
    // confirms by the file's absence.
    EXPECT_THROW(LogBook(kBkPartyA, Book::Main, from, to, true, folder).ledger(), LogBookError);
    EXPECT_FALSE(QFileInfo::exists(PreviousYearDatabaseFile(folder)));  // nothing was created
    {
        LbtPreviousYear prev(folder);
        prev.account(55, "Someone Else", 0, "D");
    }
    EXPECT_THROW(LogBook(kBkPartyA, Book::Main, from, to, true, folder).ledger(), LogBookError);
    EXPECT_THROW(LogBook(kBkPartyA, Book::Main, from, to, true, folder).statement(), LogBookError);
    // The check above already demands that this same call throws. Here the error is caught to read
    // its text, which has to name the account that was not found.
    try {
        LogBook(kBkPartyA, Book::Main, from, to, true, folder).ledger();
    } catch (const LogBookError& e) {
        EXPECT_TRUE(logBookLoadErrorText(e).endsWith(" \r\n"));
        EXPECT_TRUE(e.message().contains("Party A"));
    }
}

TEST_F(LogBookDataTest, TheLastYearLoadNeverWritesThePreviousYearsFile) {
    const QString folder = home->path() + "/PrevYear";
    {
        LbtPreviousYear prev(folder);
        prev.account(55, "Party A", 10, "D");
    }
    // Taken after the block has closed the writing connection, so the bytes are those of the
    // finished file.
    const QByteArray before = lbtFileBytes(PreviousYearDatabaseFile(folder));
    const LedgerView v = LogBook(kBkPartyA, Book::Main, QDate(2024, 2, 1), kLbtTo, true, folder).ledger();
    EXPECT_EQ(v.opening(), "10.00 Dr.");
    EXPECT_EQ(previousYearStart(folder), QDate(2023, 4, 1));
    EXPECT_EQ(lbtFileBytes(PreviousYearDatabaseFile(folder)), before);
    // SQLite keeps a rollback journal of this name beside a database while it is being written, so
    // one left behind would point to a write.
    EXPECT_FALSE(QFileInfo::exists(PreviousYearDatabaseFile(folder) + "-journal"));
    EXPECT_THROW(previousYearStart(home->path() + "/None"), LogBookError);
}

TEST_F(LogBookDataTest, LastYearStatementStartsFromThePreviousYearAndCarriesOn) {
    const QString folder = home->path() + "/PrevYear";
    {
        LbtPreviousYear prev(folder);
        prev.account(55, "Party A", 200, "C");
        prev.ledger(1, "Receipt", QDate(2024, 1, 5), 55, "Party A", 50, "D");
        prev.ledger(2, "Sale", QDate(2024, 3, 5), 55, "Party A", 120, "D", "Sales");
        insertRow(prev.db(), "Voucher", {{"VoucherID", 2}, {"TransactionType", "Sale"}, {"EntryDate", "2024-03-05"},
                                         {"VatAmount", 3.0}});
        // The items are written as 2, 1, and the expected cell shows that the previous year's
        // items are read in that order and not by TransactionID as this year's are.
        for (int t : {2, 1})
            insertRow(prev.db(), "Inventory", {{"VoucherID", 2}, {"TransactionID", t}, {"ItemName", QString("Old %1").arg(t)}});
    }
    setOpenings(kBkPartyA, 9999, "D", 0, "D");
    ledger(40, "Receipt", QDate(2024, 1, 30), kBkPartyA, "Party A", 1, "D");  // before From: never counted
    ledger(41, "Receipt", QDate(2024, 4, 10), kBkPartyA, "Party A", 20, "C");
    // The opening is -200 + 50 = -150, as the payment of January lies before From. The sale brings
    // it to -30 and this year's receipt to -50.
    const StatementView v = LogBook(kBkPartyA, Book::Main, QDate(2024, 2, 1), kLbtTo, true, folder).statement();
    ASSERT_EQ(v.rows.size(), 3);
    EXPECT_EQ(v.rows[0][StName], "Opening Balance");
    EXPECT_EQ(v.rows[0][StBalance], "150.00 Cr.");
    EXPECT_EQ(v.rows[1][StId], "");
    EXPECT_EQ(v.rows[1][StType], "Sale");
    EXPECT_EQ(v.rows[1][StItem], "Old 1\rOld 2\r");  // the table's order, each line put in front
    EXPECT_EQ(v.rows[1][StLongNarration], "(+) Tax = 3");
    EXPECT_EQ(v.rows[1][StBalance], "30.00 Cr.");
    EXPECT_EQ(v.rows[2][StId], "41");
    EXPECT_EQ(v.rows[2][StBalance], "50.00 Cr.");
    EXPECT_EQ(v.closing(), "50.00 Cr.");
    EXPECT_EQ(v.totalDebit(), "120.00");
    // The credit total is the opening's 150 and the receipt's 20, as the opening row counts here
    // too.
    EXPECT_EQ(v.totalCredit(), "170.00");
}

// ---- account and years ----

TEST_F(LogBookDataTest, AccountNamesAreMatchedWholeAndBound) {
    exec(companyDb(), "UPDATE Account SET OM5 = '7, 9' WHERE AccountID = ?", {kBkPartyA});
    // An id of 0 stands for no account found. The signs %, _ and * are taken as plain characters,
    // so no part of a name matches, and a quote in the typed text neither breaks nor widens the
    // search.
    const struct {
        const char* typed;
        qint64 id;
    } cases[] = {{"Party A", kBkPartyA}, {"party a", kBkPartyA}, {"O'Neil Traders", kBkONeil},
                 {"Party%", 0},          {"Party _", 0},         {"Party*", 0},
                 {"", 0},                {"x' OR '1'='1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<LogBookAccount> a = findLogBookAccount(c.typed);
        EXPECT_EQ(a ? a->id : 0, c.id);
    }
    EXPECT_EQ(drawNoCaption(*findLogBookAccount("Party A")), "Draw No.7, 9");
    const QStringList names = logBookAccountNames();
    QStringList sorted = names;
    // The copy is sorted without regard to case, the order the list is expected to come in
    // already.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains("O'Neil Traders"));
}

TEST_F(LogBookDataTest, FinancialYearAndOwnCompletionYears) {
    const std::optional<DateRange> fy = companyFinancialYear();
    ASSERT_TRUE(fy.has_value());
    EXPECT_EQ(fy->start, QDate(2024, 4, 1));
    EXPECT_EQ(fy->end, QDate(2025, 3, 31));
    const CompletionYears y = logBookCompletionYears(*fy);
    EXPECT_EQ(y.start, 2024);
    EXPECT_EQ(y.end, 2025);
    // A range that starts a year earlier, as when last year is included, moves the first
    // completion year back to 2023.
    const CompletionYears last = logBookCompletionYears({QDate(2023, 4, 1), fy->end});
    EXPECT_EQ(last.start, 2023);
    // Loading never touches the login state's years.
    const QString before = login().FyStartYear() + login().FyEndYear();
    LogBook(kBkPartyA, Book::Main, QDate(2024, 6, 1), QDate(2024, 12, 15)).ledger();
    EXPECT_EQ(login().FyStartYear() + login().FyEndYear(), before);
}

// ---- a year of generated entries ----

TEST_F(LogBookDataTest, LedgerClosingOverAGeneratedYearEqualsTheBalanceAsOn) {
    setOpenings(kBkPartyA, 2500, "C", 320, "D");
    // The fixed seed gives the same 600 entries on each run, so a failure can be repeated. Adding,
    // removing or reordering a draw in the loop changes all the entries after it.
    QRandomGenerator rng(20240402);
    const char* kinds[] = {"Receipt", "Payment", "Journal", "Winner Entry", "Quick Receipt"};
    for (int n = 0; n < 600; ++n) {
        // The draw gives 0 to 364 days, which runs from 1 April 2024 to 31 March 2025 exactly, so
        // no entry falls outside the year.
        const QDate date = QDate(2024, 4, 1).addDays(rng.bounded(365));
        const double amount = double(rng.bounded(1, 900000)) / 100.0;
        const QString kind = kinds[rng.bounded(5)];
        // A winner entry is a credit here, and the test stops before the second draw for it. The
        // other kinds fall on either side with equal chance.
        const bool debit = kind != "Winner Entry" && rng.bounded(2) == 0;
        ledger(1000 + n, kind, date, kBkPartyA, "Party A", amount, debit ? "D" : "C", "", rng.bounded(3) == 0 ? 1 : 0);
        ledger(1000 + n, kind, date, kBkPartyB, "Party B", amount, debit ? "C" : "D");
    }
    const QDate to(2025, 3, 31);
    // A whole year, a period with entries on both sides of it, and the last quarter. Entries
    // before From reach the closing through the opening, so the closing depends on To alone.
    const struct {
        QDate from;
        QDate to;
    } periods[] = {{QDate(2024, 4, 1), to}, {QDate(2024, 9, 15), QDate(2024, 12, 31)}, {QDate(2025, 1, 1), to}};
    for (Book book : {Book::Main, Book::Second, Book::Full}) {
        for (const auto& p : periods) {
            SCOPED_TRACE(logBookCaption(book).toStdString() + " " + p.from.toString().toStdString());
            const LedgerView v = LogBook(kBkPartyA, book, p.from, p.to).ledger();
            // The balance as on To counts every line and the main opening (2500 Cr.); the second
            // book opens from its own (320 Dr.) instead, the full book from both.
            Amount expected = *GetBalanceAsOn(kBkPartyA, p.to);
            // Taking out the main opening of -2500 and putting in +320 raises the balance by 2820.
            // The full book keeps the -2500 and needs just the 320 added.
            if (book == Book::Second)
                expected += Amount::fromPaise((2500 + 320) * 100);
            if (book == Book::Full)
                expected += Amount::fromPaise(320 * 100);
            // Winner entries of the period move the ledger's balance like every line.
            int winnerRows = 0;
            // Counted so that the equalities below are known to be tried on a period that does
            // hold winner entries.
            for (const LedgerListRow& r : v.rows)
                if (isWinnerSide(r.side))
                    ++winnerRows;
            EXPECT_GT(winnerRows, 0);
            EXPECT_EQ(v.openingBalance + v.totals.debit - v.totals.credit, v.closingBalance);
            EXPECT_EQ(v.closing(), expected.balanceText());
            EXPECT_EQ(v.closingBalance, expected);
            if (!v.rows.isEmpty()) {
                EXPECT_EQ(v.rows.last()[LgBalance], v.closing());
            }
        }
    }
}
