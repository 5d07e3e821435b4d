// The log book's prints: the ledger, statement and T-ledger lists copied into `Printing` as they
// stand, with the boxes, title, period, account details, voucher fields and company header; and
// their templates render the rows.
#include "books/BooksFixture.h"
#include "books/LogBook.h"
#include "books/LogBookPrint.h"
#include "platform/Home.h"

#include <QFileInfo>

using namespace hv;
using namespace hv::test;

namespace {

// Every entry these tests post falls inside June 2024, so the opening balances they expect come
// from the account's OpBal columns and not from earlier entries.
const QDate kLbpFrom(2024, 6, 1);
const QDate kLbpTo(2024, 6, 30);

class LogBookPrintRowsTest : public BooksTest {
protected:
    // QVariantMap keys are case-sensitive, so the column name is lowered here and the tests may
    // write "T5" or "t5" alike. A column that isn't in the row also reads as an empty string, so
    // an expectation of "" can't tell a missing column from an empty one.
    static QString cell(const QVariantMap& row, const char* column) { return row.value(QString(column).toLower()).toString(); }
    static LogBookPrintHeader header(const QString& name = QStringLiteral("Party A")) {
        return LogBookPrintHeader{name, kLbpFrom, kLbpTo};
    }
    // Renders Printing with the built-in template into a PDF and gives its text.
    QString rendered(const char* templateName) {
        // The report is drawn from whatever `Printing` holds at that moment, so the rows must be
        // written first. The file name comes from the template alone, and rendering the same
        // template twice in a test uses the same path.
        const QString file = Home::path(QStringLiteral("Printed/%1.pdf").arg(templateName));
        ExportReportPdf(ReportTemplatePath(templateName), file);
        return pdfText(file);
    }
};

}  // namespace

TEST_F(LogBookPrintRowsTest, LedgerPrintCopiesTheListWithBoxesAccountAndVoucherFields) {
    // Each detail has its own value so that a swapped column shows up. They print in T20 to T29 in
    // the order listed here, which puts OT23 in T26, ahead of OT21 in T27 and OT22 in T28, with
    // OT20 last in T29.
    exec(companyDb(),
         "UPDATE Account SET address='12 Main Rd', address2='Near Fort', city='Pune', phone='020-1', mobile='98000', "
         "Email='a@x.in', OT23='27', OT21='27AAA', OT22='1234-5678', OT20='Camp' WHERE AccountID = ?",
         {kBkPartyA});
    // Of the three vouchers below, 11 alone gets a Voucher row; 12 and 13 exist as ledger lines,
    // so their custom fields must print empty instead of stopping the print.
    insertRow(companyDb(), "Voucher",
              {{"VoucherID", 11}, {"TransactionType", "Receipt"}, {"OT11", "f11"}, {"OT12", "f12"}, {"OT13", "f13"},
               {"OT14", "f14"}, {"OT15", "f15"}, {"OT16", "f16"}});
    ledger(11, "Receipt", QDate(2024, 6, 3), kBkPartyA, "Party A", 1234.5, "C", "paid");
    // A winner's credit prints in T7 and leaves T5 empty, yet it counts in the credit total:
    // 1234.50 + 300.00 = 1534.50, and less the debit of 99.50 the balance is 1435.00 Cr.
    ledger(12, "Winner Entry", QDate(2024, 6, 4), kBkPartyA, "Party A", 300, "C");
    ledger(13, "Payment", QDate(2024, 6, 5), kBkPartyA, "Party A", 99.5, "D");
    const LedgerView v = LogBook(kBkPartyA, Book::Main, kLbpFrom, kLbpTo).ledger();
    ASSERT_EQ(v.rows.size(), 3);
    QVector<LedgerListRow> rows = v.rows;
    // The copy keeps the date and amount of voucher 11. Its T30 must still be empty, which shows
    // that the custom fields are looked up by voucher ID.
    rows << rows[0];
    rows.last().voucherId = 0;  // a previous-year row: no voucher
    rows.last().type = "Quick Receipt";
    // The totals are handed over from the view, not summed from the rows: with the copied row the
    // credits would add up to 2769.00, but T9 stays at 1534.5.
    WriteLedgerPrinting(rows, {v.totals, v.closingBalance, v.openingBalance}, header());

    const QVector<QVariantMap> p = printingRows();
    ASSERT_EQ(p.size(), 4);
    const struct {
        const char* t1;
        const char* t2;
        const char* t4;
        const char* t5;
        const char* t7;
        const char* t30;
    } want[] = {{"03-06-2024", "Rect", "", "1234.50", "", "f11"},
                {"04-06-2024", "Winner", "", "", "300.00", ""},
                {"05-06-2024", "Pmnt", "99.50", "", "", ""},
                {"03-06-2024", "Quick Receipt", "", "1234.50", "", ""}};
    // The boxes, title, period, account details and company header are repeated on each row, so
    // they are checked inside the loop.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = p[i];
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(cell(r, "t1"), want[i].t1);
        EXPECT_EQ(cell(r, "t2"), want[i].t2);
        EXPECT_EQ(cell(r, "t4"), want[i].t4);
        EXPECT_EQ(cell(r, "T5"), want[i].t5);
        EXPECT_EQ(cell(r, "T7"), want[i].t7);
        EXPECT_EQ(cell(r, "T30"), want[i].t30);
        // Totals as numbers: 99.50 -> "99.5"; the credits with the winner: 1234.50 + 300 -> "1534.5".
        EXPECT_EQ(cell(r, "T8"), "99.5");
        EXPECT_EQ(cell(r, "t9"), "1534.5");
        EXPECT_EQ(cell(r, "T10"), "1435.00 Cr.");
        EXPECT_EQ(cell(r, "T11"), "1435.00 Cr.");
        EXPECT_EQ(cell(r, "T12"), "0.00 Cr.");
        EXPECT_EQ(cell(r, "M1"), "Account of Party A");
        EXPECT_EQ(cell(r, "t17"), "From 01-06-2024 To 30-06-2024");
        EXPECT_EQ(QStringList({cell(r, "T20"), cell(r, "T21"), cell(r, "T22"), cell(r, "T23"), cell(r, "T24"),
                               cell(r, "T25"), cell(r, "T26"), cell(r, "T27"), cell(r, "T28"), cell(r, "T29")}),
                  QStringList({"12 Main Rd", "Near Fort", "Pune", "020-1", "98000", "a@x.in", "27", "27AAA",
                               "1234-5678", "Camp"}));
        EXPECT_EQ(cell(r, "c1"), "Test Finance");
        EXPECT_EQ(cell(r, "c7"), "27GSTIN");
        EXPECT_EQ(cell(r, "c8"), "books@test.in");
    }
    EXPECT_EQ(cell(p[0], "M2"), "paid");
    EXPECT_EQ(QStringList({cell(p[0], "T31"), cell(p[0], "T32"), cell(p[0], "T33"), cell(p[0], "T34"), cell(p[0], "T35")}),
              QStringList({"f12", "f13", "f14", "f15", "f16"}));
    EXPECT_TRUE(rendered(LedgerTemplate).contains("Account of Party A"));

    // A name that matches no account leaves the account's details empty; an empty list leaves
    // Printing empty.
    WriteLedgerPrinting(v.rows, {v.totals, v.closingBalance, v.openingBalance}, header("Party%"));
    // The name "Party%" would find Party A if it were used as a LIKE pattern. T20 and T29, the
    // first and last of the ten details, stand for them all.
    for (const QVariantMap& r : printingRows())
        EXPECT_EQ(cell(r, "T20") + cell(r, "T29"), "");
    // The rows of the previous print must be gone after this call, and the template must still
    // render with no rows at all.
    WriteLedgerPrinting({}, {}, header());
    EXPECT_TRUE(printingRows().isEmpty());
    EXPECT_FALSE(rendered(LedgerTemplate).contains("Account of"));
}

TEST_F(LogBookPrintRowsTest, StatementPrintCopiesTheRowsAndASalesCustomFields) {
    // OpBal is unsigned with its side in DC, while OpBal1 carries the sign: positive for a debit
    // as here, negative for a credit as in the T-ledger test.
    exec(companyDb(), "UPDATE Account SET OpBal = 1000, DC = 'D', OpBal1 = 1000 WHERE AccountID = ?", {kBkPartyA});
    QVariantMap sale{{"VoucherID", 21}, {"TransactionType", "Sale"}, {"VatAmount", 9.0}};
    for (int i = 11; i <= 18; ++i)
        sale.insert(QString("OT%1").arg(i), QString("s%1").arg(i));
    insertRow(companyDb(), "Voucher", sale);
    // The purchase gets the same eight fields as the sale, with values of its own, so finding them
    // empty in print proves that they are left out by kind and not for lack of data.
    QVariantMap purchase{{"VoucherID", 22}, {"TransactionType", "Purchase"}};
    for (int i = 11; i <= 18; ++i)
        purchase.insert(QString("OT%1").arg(i), QString("p%1").arg(i));
    insertRow(companyDb(), "Voucher", purchase);
    // Items and tax come to 200 + 9 = 209, deliberately unlike the ledger line of 234.50: the
    // amount printed in t4 is that of the ledger line.
    insertRow(companyDb(), "Inventory",
              {{"VoucherID", 21}, {"TransactionID", 1}, {"ItemName", "Rice"}, {"AltQty", "5"}, {"PerUnitName", "Kg"},
               {"Qty", 5.0}, {"SelectedPrice", 40.0}, {"BasicAmount", 200.0}});
    ledger(21, "Sale", QDate(2024, 6, 2), kBkPartyA, "Party A", 234.5, "D", "bill");
    ledger(22, "Purchase", QDate(2024, 6, 3), kBkPartyA, "Party A", 100, "C");
    const StatementView v = LogBook(kBkPartyA, Book::Main, kLbpFrom, kLbpTo).statement();
    // The opening balance is a row of its own and counts in the totals: 1000.00 + 234.50 = 1234.50
    // debit, less 100.00 credit, gives 1134.50 Dr.
    ASSERT_EQ(v.rows.size(), 3);
    EXPECT_EQ(v.totalDebit(), "1234.50");
    WriteStatementPrinting(v.rows, {v.totals, v.closingBalance}, header());

    const QVector<QVariantMap> p = printingRows();
    ASSERT_EQ(p.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].value("n1").toInt(), i + 1);
        EXPECT_EQ(cell(p[i], "T8"), "1234.5");
        EXPECT_EQ(cell(p[i], "t9"), "100");
        EXPECT_EQ(cell(p[i], "T10"), "1134.50 Dr.");
        EXPECT_EQ(cell(p[i], "T11"), "1134.50 Dr.");
        EXPECT_EQ(cell(p[i], "M1"), "Account of Party A");
        EXPECT_EQ(cell(p[i], "t17"), "From 01-06-2024 To 30-06-2024");
        // The company columns differ by print: here and in the T-ledger c7 is "TIN-77" and c8 is
        // empty, while the ledger print has "27GSTIN" and an e-mail address there.
        EXPECT_EQ(cell(p[i], "c7"), "TIN-77");
        EXPECT_EQ(cell(p[i], "c8"), "");
    }
    // The opening row: From date, no type, "Opening Balance", its amount under debit.
    EXPECT_EQ(cell(p[0], "t1"), "01-06-2024");
    EXPECT_EQ(cell(p[0], "t2"), "");
    EXPECT_EQ(cell(p[0], "t3"), "Opening Balance");
    EXPECT_EQ(cell(p[0], "t4"), "1000.00");
    EXPECT_EQ(cell(p[0], "T7"), "1000.00 Dr.");
    EXPECT_EQ(cell(p[0], "T20"), "");
    // The sale: items, quantities with the tax line, and its custom fields.
    EXPECT_EQ(cell(p[1], "t2"), "Sale");
    EXPECT_EQ(cell(p[1], "t3"), " [bill]");
    // The carriage returns are part of the expected text: one ends the item, and in M3 two of them
    // set the tax line apart from the quantities.
    EXPECT_EQ(cell(p[1], "M2"), "Rice\r");
    EXPECT_EQ(cell(p[1], "M3"), "5 Kg(5 x 40 = 200)\r\r(+) Tax = 9");
    EXPECT_EQ(cell(p[1], "t4"), "234.50");
    QStringList fields;
    // OT11 to OT18 land in T20 to T27, columns that the ledger print uses for account details. The
    // byte array made by toLatin1() lives until the full expression ends, so its pointer stays
    // valid during the call to cell().
    for (int i = 20; i <= 27; ++i)
        fields << cell(p[1], QString("T%1").arg(i).toLatin1().constData());
    EXPECT_EQ(fields, QStringList({"s11", "s12", "s13", "s14", "s15", "s16", "s17", "s18"}));
    // A purchase keeps them empty.
    EXPECT_EQ(cell(p[2], "t2"), "Prch");
    EXPECT_EQ(cell(p[2], "T5"), "100.00");
    EXPECT_EQ(cell(p[2], "T20") + cell(p[2], "T27"), "");
    EXPECT_TRUE(rendered(StatementTemplate).contains("Opening Balance"));
}

TEST_F(LogBookPrintRowsTest, TLedgerPrintCopiesBothSidesAndTheFourBoxes) {
    // A credit opening works against the debit side: 50.00 - 10.00 - 2 x 7.25 = 25.50 Dr., the
    // balance expected in T13.
    exec(companyDb(), "UPDATE Account SET OpBal = 10, DC = 'C', OpBal1 = -10 WHERE AccountID = ?", {kBkPartyA});
    ledger(31, "Receipt", QDate(2024, 6, 2), kBkPartyA, "Party A", 50, "D", "in");
    for (int i = 0; i < 2; ++i)
        ledger(40 + i, "Payment", QDate(2024, 6, 10 + i), kBkPartyA, "Party A", 7.25, "C", QString("out%1").arg(i));
    const TLedgerView v = LogBook(kBkPartyA, Book::Main, kLbpFrom, kLbpTo).tLedger();
    // Debits and credits are paired by position and not by date, so one debit and two credits make
    // two rows, and the debit of 2 June shares its row with the credit of 10 June.
    ASSERT_EQ(v.rows.size(), 2);
    WriteTLedgerPrinting(v.rows, {v.opening, v.totalDebit, v.totalCredit, v.balance}, header());

    const QVector<QVariantMap> p = printingRows();
    ASSERT_EQ(p.size(), 2);
    for (const QVariantMap& r : p) {
        // The title goes to T16 here, not to M1 as in the other two prints, and M1 and M2 stay
        // empty.
        EXPECT_EQ(cell(r, "T16"), "Account of Party A");
        EXPECT_EQ(cell(r, "t17"), "From 01-06-2024 To 30-06-2024");
        EXPECT_EQ(cell(r, "T10"), "10.00 Cr.");
        EXPECT_EQ(cell(r, "T11"), "50.00");
        EXPECT_EQ(cell(r, "T12"), "14.50");
        EXPECT_EQ(cell(r, "T13"), "25.50 Dr.");
        EXPECT_EQ(cell(r, "M1") + cell(r, "M2"), "");
        EXPECT_EQ(cell(r, "c7"), "TIN-77");
        EXPECT_EQ(cell(r, "c8"), "");
    }
    EXPECT_EQ(QStringList({cell(p[0], "t1"), cell(p[0], "t2"), cell(p[0], "t3"), cell(p[0], "t4")}),
              QStringList({"02-06-2024", "Rect", "in", "50.00"}));
    // The credit side repeats the four debit columns in T6 to t9: date, type, narration, amount.
    EXPECT_EQ(QStringList({cell(p[0], "T6"), cell(p[0], "T7"), cell(p[0], "T8"), cell(p[0], "t9")}),
              QStringList({"10-06-2024", "Pmnt", "out0", "7.25"}));
    // A credit-only row prints an empty debit side.
    EXPECT_EQ(cell(p[1], "t1") + cell(p[1], "t2") + cell(p[1], "t3") + cell(p[1], "t4"), "");
    EXPECT_EQ(cell(p[1], "T8"), "out1");
    EXPECT_EQ(p[1].value("n1").toInt(), 2);
    // "out1" stands in the last row alone, so finding it shows that the template goes past the
    // first row.
    EXPECT_TRUE(rendered(TLedgerTemplate).contains("out1"));
}

TEST_F(LogBookPrintRowsTest, TheTemplatesAreBuiltIn) {
    // No rows are written here: the names and the loading of the templates are checked apart from
    // any data, and a template that throws fails under its own name while the loop goes on to the
    // next.
    for (const char* name : {LedgerTemplate, StatementTemplate, TLedgerTemplate}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(BuiltInReportNames().contains(name));
        EXPECT_NO_THROW(LoadReport(ReportTemplatePath(name)));
    }
}
