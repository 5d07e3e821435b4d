/*
 * Seeds voucher, item, tax and account rows for a few parties and checks the party overview that
 * the log book window builds from them. Two tests go through frmLogBook: account name and period
 * are set first, then cmdNutshell is clicked and lists lv14, lv8, lv9 and lv10 are read back as
 * text. The third test calls loadPartyOverview directly. Sales, items and taxes are written to
 * separate tables, so a wrong figure points to one source.
 */
#include "books/BooksFixture.h"
#include "books/PartyOverview.h"
#include "books/frmLogBook.h"

#include "support/KeyPress.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace hv;
using namespace hv::test;

namespace {

// A std::string is printed as readable text when a gtest comparison fails, which a QString is not.
std::string potStr(const QString& s) { return s.toStdString(); }

class PartyOverviewTest : public BooksTest {
protected:
    // The total is a QVariant so that a bill can be stored with a null total.
    static void potSale(qint64 id, const QString& kind, const QString& party, const QVariant& total) {
        insertRow(companyDb(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", kind}, {"PartyName", party}, {"TotalAmount", total},
                   {"EntryDate", isoDate(QDate(2024, 5, 1))}});
    }
    // The item rows carry no date, so the item list cannot follow the period.
    static void potItem(const QString& kind, const QString& party, const QString& item, const QVariant& qty,
                        const QVariant& taxable) {
        insertRow(companyDb(), "Inventory",
                  {{"TransactionType", kind}, {"PartyName", party}, {"ItemName", item}, {"Qty", qty},
                   {"TaxableAmt", taxable}});
    }
    // The date is a parameter here because the tax list is the one cut by the period. The rate
    // goes into IGSTPercentage alone.
    static void potTax(const QDate& date, const QString& kind, const QString& party, const QVariant& rate,
                       const QVariant& taxable, const QVariant& tax) {
        insertRow(companyDb(), "VAT",
                  {{"EntryDate", isoDate(date)}, {"TransactionType", kind}, {"PartyName", party},
                   {"IGSTPercentage", rate}, {"TaxableAmt", taxable}, {"TaxAmount", tax}});
    }
    // Reads all rows in display order, so a comparison with the result checks order and row count
    // as well as the texts.
    static QVector<QStringList> potRows(const QTreeView* list) {
        QVector<QStringList> out;
        for (int r = 0; r < rowCount(list); ++r)
            out << cells(list, r);
        return out;
    }
};

// The rule of the contact list; the sales list has its own of 26 and 15 dashes.
const QString kPotRule(28, '-');

}  // namespace

// The contact block of the account, its sales of every date, its items in name order and its
// taxes per rate within the period only; other parties and other kinds stay out; pressing the
// view button loads it at once.
TEST_F(PartyOverviewTest, ContactSalesItemsAndTaxes) {
    // The columns set to NULL must still take up their lines: address2 an empty one, phone and
    // Anniversary their bare prefixes.
    exec(companyDb(),
         "UPDATE Account SET address = '12 Main Rd', address2 = NULL, city = 'Pune', phone = NULL, mobile = '98200', "
         "State = 'Maharashtra', OT23 = '27', OT21 = '27AAAPA1234A1Z5', ITPAN = 'AAAPA1234A', ContactPerson = 'Ravi', "
         "Birthday = '05-06-1980', Anniversary = NULL, CreditLimit = 25000.5 WHERE AccountID = ?",
         {kBkPartyA});
    potSale(701, "Sale", "Party A", 1180);
    // Letter case is ignored in the party name, so this sale counts: 1180 + 590.5 = 1770.50.
    potSale(702, "Sale", "party a", 590.5);
    potSale(703, "Sale", "Party B", 100);
    potSale(704, "Purchase", "Party A", 50);
    potSale(705, "Sale", "Party A", QVariant());  // a bill without a total still counts
    // The two Soap rows join into one: 2 + 3 = 5 pieces and 100 + 150 = 250. The purchase of 9 and
    // the 4 of Party B would show up in these sums if let in.
    potItem("Sale", "Party A", "Soap", 2, 100);
    potItem("Sale", "Party A", "Soap", 3, 150);
    potItem("Sale", "Party A", "Brush", 1, 40.5);
    potItem("Sale", "Party A", "Comb", QVariant(), QVariant());
    potItem("Purchase", "Party A", "Soap", 9, 900);
    potItem("Sale", "Party B", "Soap", 4, 400);
    potTax(QDate(2024, 5, 1), "Sale", "Party A", 18, 1000, 180);
    // This is the To date itself, which belongs to the period: 1000 + 500 = 1500 taxable and 180 +
    // 90 = 270 tax at 18%.
    potTax(QDate(2024, 6, 30), "Sale", "Party A", 18, 500, 90);
    // A rate of 0 is a rate like the others and gets its two lines.
    potTax(QDate(2024, 5, 2), "Sale", "Party A", 0, 300, 0);
    potTax(QDate(2024, 7, 1), "Sale", "Party A", 5, 100, 5);       // after the period
    potTax(QDate(2024, 5, 1), "Purchase", "Party A", 12, 100, 12);  // not a sale
    potTax(QDate(2024, 5, 1), "Sale", "Party B", 28, 100, 28);

    frmLogBook w;
    w.cboAccountName->setEditText("Party A");
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 4, 1)));
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2024, 6, 30)));
    w.lv1->setFocus();
    ASSERT_TRUE(showActive(&w));
    QTest::mouseClick(w.cmdNutshell, Qt::LeftButton);
    EXPECT_EQ(w.viewArea->currentWidget(), w.fraNutshell);
    ASSERT_TRUE(msg->records().empty()) << potStr(msg->lastText());

    QStringList contact;
    for (const QStringList& r : potRows(w.lv14))
        contact << r.value(0);
    // The credit limit is shown as stored, 25000.5, while the sales total below is padded to two
    // decimals.
    EXPECT_EQ(contact, (QStringList{"12 Main Rd", "", "Pune", "Ph. ", "M. 98200", "State. Maharashtra", "S.Code : 27",
                                    "GST No. 27AAAPA1234A1Z5", "PAN No. AAAPA1234A", kPotRule, "Cont.:Ravi",
                                    "Birthday On 05-06-1980", "Anniversary On ", kPotRule, "Cr. Limit:25000.5", "",
                                    kPotRule, kPotRule, kPotRule}));
    EXPECT_EQ(potRows(w.lv8), (QVector<QStringList>{{"Total Sales:", "1770.50"},
                                                    {"No. of Bills", "3"},
                                                    {QString(26, '-'), QString(15, '-')}}));
    // Null quantity and amount read as 0, so Comb keeps its row.
    EXPECT_EQ(potRows(w.lv9), (QVector<QStringList>{{"Brush", "1", "40.5"}, {"Comb", "0", "0"}, {"Soap", "5", "250"}}));
    EXPECT_EQ(potRows(w.lv10), (QVector<QStringList>{{"Sales @ 0%", "300"},
                                                     {"Tax @ 0%", "0"},
                                                     {"Sales @ 18%", "1500"},
                                                     {"Tax @ 18%", "270"}}));

    // Only the tax list follows the period.
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2024, 7, 31)));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The row of 1 July now falls in the period, giving two lines each for 0%, 5% and 18%.
    EXPECT_EQ(rowCount(w.lv10), 6);
    // The order is by number; sorted as text, 18 would come before 5.
    EXPECT_EQ(potStr(cells(w.lv10, 2)[0]), "Sales @ 5%");  // rates in ascending order
    EXPECT_EQ(rowCount(w.lv9), 3);
    EXPECT_EQ(potStr(cells(w.lv8, 0)[1]), "1770.50");
    EXPECT_TRUE(msg->records().empty()) << potStr(msg->lastText());
}

// Without sales: "0.00" and 0, empty item and tax lists; a missing credit limit reads 0 and a
// missing phone leaves the prefix alone. A name of no account: no contact lines, zero sales.
TEST_F(PartyOverviewTest, NoSalesAndNoAccount) {
    struct Case {
        const char* name;
        int contactLines;
    };
    for (const Case& c : {Case{"Rent", 19}, Case{"Nobody", 0}}) {
        const PartyOverview o = loadPartyOverview(c.name, QDate(2024, 4, 1), QDate(2025, 3, 31));
        EXPECT_EQ(o.contact.size(), c.contactLines) << c.name;
        EXPECT_EQ(o.sales, (QVector<QStringList>{{"Total Sales:", "0.00"},
                                                 {"No. of Bills", "0"},
                                                 {QString(26, '-'), QString(15, '-')}}))
            << c.name;
        EXPECT_TRUE(o.items.isEmpty()) << c.name;
        EXPECT_TRUE(o.taxes.isEmpty()) << c.name;
        // The contact block of an unknown name is empty, so indexing into it would run out of
        // range.
        if (c.contactLines) {
            EXPECT_EQ(potStr(o.contact[3]), "Ph. ");
            EXPECT_EQ(potStr(o.contact[14]), "Cr. Limit:0");
        }
    }
}

// A party whose name holds an apostrophe (or pattern characters) is plain text: its figures show
// and no other party's do.
TEST_F(PartyOverviewTest, ApostropheInTheName) {
    potSale(801, "Sale", "O'Neil Traders", 450);
    // If this name were matched too, the total would be 549.00 and the count 2.
    potSale(802, "Sale", "O_Neil Traders", 99);
    potTax(QDate(2024, 5, 1), "Sale", "O'Neil Traders", 12, 400, 48);
    frmLogBook w;
    w.cboAccountName->setEditText("O'Neil Traders");
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 4, 1)));
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2025, 3, 31)));
    w.lv1->setFocus();
    ASSERT_TRUE(showActive(&w));
    QTest::mouseClick(w.cmdNutshell, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << potStr(msg->lastText());
    EXPECT_EQ(potStr(cells(w.lv8, 0)[1]), "450.00");
    EXPECT_EQ(potStr(cells(w.lv8, 1)[1]), "1");
    EXPECT_EQ(potRows(w.lv10), (QVector<QStringList>{{"Sales @ 12%", "400"}, {"Tax @ 12%", "48"}}));
    // An unknown name gives no contact lines, so 19 lines show that the account itself was found.
    // The test inserts no such account and relies on the fixture for it.
    EXPECT_EQ(rowCount(w.lv14), 19);
}
