// The bill-by-bill collection report: the set-off of receipts against the opening balance and the
// bills oldest first, which debtors are listed, the field filters (bound, an empty text narrowing
// nothing), the city panel (bound city names, no limit on the selection), the total and the print.
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherPosting.h"
#include "support/PostedColumns.h"
#include "casebooks/BillByBill.h"
#include "casebooks/frmCollectionRegisterAuto.h"
#include "platform/Db.h"
#include "reports/PrintingTable.h"
#include "reports/frmPrint1.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"
#include "support/PageCeiling.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

namespace hv::test {
namespace {

// The accounts that take the other side of each posted voucher. Their ids lie below the debtors'
// ids, which start in the 7000s.
constexpr qint64 bbSales = 5001, bbCash = 5002;

// Gives the tests helpers to create accounts, post vouchers and work the report window. The window
// is held in a QPointer, which turns null when the window is deleted, so TearDown does not delete
// it twice and the Esc test can see that it is gone.
class BillByBillTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // A subgroup of group 16. Accounts placed in it must be listed as debtors although their
        // own group id is not 16.
        insertRow(QString::fromUtf8(CompanyDb), "AccountsGroup",
                  {{"AccountsGroupID", 60}, {"AccountsGroupName", "Delhi Debtors"}, {"UnderGroupID", 16}});
        bbAccount(bbSales, "Sales", 23, "Sales Accounts");
        bbAccount(bbCash, "Cash Box", 11, "Cash-in-hand");
    }
    void TearDown() override {
        // The windows go before the base class tears down, so that none outlives the fixture it
        // was opened on.
        if (win)
            delete win.data();
        delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
        CompanyTest::TearDown();
    }

    // The extra columns come by value, so filling in the fixed ones leaves the caller's map alone.
    // Id, name and group overwrite whatever the map holds, while OpBal and DC are only defaults:
    // no opening balance, on the debit side.
    static void bbAccount(qint64 id, const QString& name, int group, const QString& groupName, QVariantMap more = {}) {
        more.insert("AccountID", id);
        more.insert("AccountName", name);
        more.insert("AccountsGroupID", group);
        more.insert("AccountsGroupName", groupName);
        if (!more.contains("OpBal"))
            more.insert("OpBal", 0.0);
        if (!more.contains("DC"))
            more.insert("DC", "D");
        insertRow(QString::fromUtf8(CompanyDb), "Account", more);
    }
    // A debtor of group 16.
    static void bbDebtor(qint64 id, const QString& name, QVariantMap more = {}) {
        bbAccount(id, name, 16, "Sundry Debtors", more);
    }
    // A voucher with one line on the party (D: a bill, C: a receipt) and the other side on sales
    // or cash, written by the posting writer.
    static qint64 bbEntry(qint64 party, const QString& date, const QString& dc, double amount,
                          const QString& kind = {}, const QString& narration = {}, qint64 voucherId = 0) {
        // Whatever is not "D" is posted as a receipt.
        const bool bill = dc == QLatin1String("D");
        // With no kind given, a bill becomes a Sale and a receipt a Quick Receipt. The report
        // shows a bill's kind in its Entry column, so the expected texts depend on this default.
        const QString k = !kind.isEmpty() ? kind : bill ? QStringLiteral("Sale") : QStringLiteral("Quick Receipt");
        const QVariantMap head{{"TransactionType", k}, {"EntryDate", date}, {"PartyID", party}};
        // Both lines carry the same amount on opposite sides, so each voucher balances. The
        // narration goes into OM6, from which the report takes the bill number.
        auto line = [&](qint64 account, const char* side) {
            return QVariantMap{{"TranType", k},       {"EntryDate", date}, {"AccountID", account},
                               {"DC", side},          {"Amount", amount},  {"OM6", narration}};
        };
        // The party's line comes first. A bill credits sales and a receipt debits cash. A caller
        // passes a voucher key of its own where the order of bills within one day matters, as in
        // Case 08.
        return moveVoucherKey(postColumns(head, {line(party, bill ? "D" : "C"), line(bill ? bbSales : bbCash, bill ? "C" : "D")}),
                              voucherId);
    }

    frmCollectionRegisterAuto* bbOpen() {
        win = ShowCollectionRegisterAuto();
        // EXPECT and not ASSERT, because a gtest ASSERT can only stand in a function that returns
        // void.
        EXPECT_TRUE(showActive(win));
        return win.data();
    }
    // Fills both filter pairs on each call, so nothing typed for an earlier list stays behind. The
    // second pair defaults to an empty account name, which narrows nothing.
    static void bbList(frmCollectionRegisterAuto* w, const QString& pick1, const QString& text1,
                       const QString& pick2 = QStringLiteral("AccountName"), const QString& text2 = {}) {
        w->cboSearch->setCurrentText(pick1);
        w->txtSearch->setText(text1);
        w->cboSearch1->setCurrentText(pick2);
        w->txtSearch1->setText(text2);
        w->cmdOK->click();
        // Lets the view handle its pending events before the caller looks at the rows.
        QApplication::processEvents();
    }
    // The party names of the list, in list order.
    static QStringList bbParties(const TypedListModel* rows) {
        QStringList out;
        // Only a party line has a name, so skipping the empty cells leaves one entry per debtor.
        // The loop sees just the rows read so far, which is enough for short lists.
        for (int i = 0; i < rows->rowCount(); ++i)
            if (!rows->cellText(i, BbPartyName).isEmpty())
                out << rows->cellText(i, BbPartyName);
        return out;
    }
    // Ticks a city's box in the panel as a click on it does.
    static void bbTick(frmCollectionRegisterAuto* w, const QString& city, bool on = true) {
        QAbstractItemModel* m = w->Lv3->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == city) {
                // Setting the check state role on the model has the same effect as a click,
                // without having to find the box on the screen.
                m->setData(m->index(i, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                return;
            }
        // Records a failure but lets the test run on, so the checks after it may fail as well.
        ADD_FAILURE() << "no city " << city.toStdString();
    }

    QPointer<frmCollectionRegisterAuto> win;
};

// A line of the report in short, as the list shows it: the party line as its balance, every
// other as "Entry|Days|Bill Amt|Adj. Amt|Balance".
QString bbShort(const BillByBillLine& l) {
    // Each cell is formatted by the kind of its column, as the list does it, so the expected texts
    // are what a user reads.
    const TypedRow row = l.typedRow();
    const auto c = [&](int column) { return formatCell(row.cells[column], billByBillColumns()[column].kind); };
    // The expected text of a party line is its balance alone, such as "450.00 Dr.".
    if (l.kind == BillByBillLine::Party)
        return c(BbPartyBalance);
    return QStringList{c(BbEntry), c(BbDays), c(BbBillAmt), c(BbAdjAmt), c(BbBalance)}.join('|');
}

// ---- the set-off ----

struct BbLedger {
    // Tables in the test below fill this by position, so a new field belongs at the end with a
    // default.
    const char* date;
    const char* dc;
    double amount;
    // Empty and 0 leave the kind and the voucher key to the defaults of bbEntry.
    const char* kind = "";
    qint64 voucherId = 0;
};

// The expected texts start with the party line, followed by the opening line, if it shows, and the
// unpaid bills.
struct BbCase {
    const char* name;
    double opening;
    const char* openingDc;
    QVector<BbLedger> entries;
    QStringList expected;  // empty: the debtor is not listed
};

// Case 01 traced: of the receipts of 250, 100 settles the opening, 100 the first bill, and the
// last 50 goes against the bill of 200, leaving 150. With the untouched 300 the debtor owes
// 450.00. Days run from the bill to the as-on date, so 06-04 to 30-04 is 24.
TEST_F(BillByBillTest, ReceiptsSetOffOldestFirstAndOnlyUnpaidBillsShow) {
    // Party balance and bill lines can differ. In Case 09 the balance stops at 30-04 and is
    // 100.00, while the set-off uses the later receipt too: 150 - 100 = 50 against the bill of
    // 200, leaving 150. In Case 12 the receipt of the next day settles the only bill, so the party
    // line stands alone. In Case 08 key 910 comes before 920, so the Journal takes 100 and the
    // Sale the remaining 50.
    const BbCase cases[] = {
        // receipts 250 against an opening 100 and bills 100, 200, 300
        {"Case 01 example", 100, "D",
         {{"2024-04-05", "D", 100}, {"2024-04-06", "D", 200}, {"2024-04-07", "D", 300}, {"2024-04-08", "C", 250}},
         {"450.00 Dr.", "Sale|24|200.00|50.00|150.00", "Sale|23|300.00|0.00|300.00"}},
        // receipts equal to the opening settle it: no opening line, the first bill unadjusted
        {"Case 02 exact opening", 100, "D",
         {{"2024-04-10", "D", 200}, {"2024-04-11", "C", 100}},
         {"200.00 Dr.", "Sale|20|200.00|0.00|200.00"}},
        // receipts below the opening: the opening line, then the bills in full
        {"Case 03 part opening", 500, "D",
         {{"2024-04-10", "D", 100}, {"2024-04-11", "C", 200}},
         {"400.00 Dr.", "Op. Bal||500.00|200.00|300.00", "Sale|20|100.00|0.00|100.00"}},
        // nothing owed, or a credit balance: no line at all, debit entries notwithstanding
        {"Case 04 settled", 0, "D", {{"2024-04-10", "D", 100}, {"2024-04-11", "C", 100}}, {}},
        {"Case 05 paid ahead", 0, "D", {{"2024-04-10", "D", 100}, {"2024-04-11", "C", 300}}, {}},
        {"Case 06 credit opening", 500, "C", {{"2024-04-10", "D", 200}}, {}},
        // a credit opening balance lowers the balance but is not set off against the bills
        {"Case 07 small credit opening", 50, "C", {{"2024-04-10", "D", 200}},
         {"150.00 Dr.", "Sale|20|200.00|0.00|200.00"}},
        // bills of one date go by their voucher keys, not by the order they were written in
        {"Case 08 same day", 0, "D",
         {{"2024-04-12", "D", 300, "Sale", 920}, {"2024-04-12", "D", 100, "Journal", 910}, {"2024-04-13", "C", 150}},
         {"250.00 Dr.", "Sale|18|300.00|50.00|250.00"}},
        // a bill and a receipt after the as-on date: the bill has negative days, the receipt counts
        {"Case 09 after the date", 0, "D",
         {{"2024-04-05", "D", 100}, {"2024-05-10", "D", 200}, {"2024-05-12", "C", 150}},
         {"100.00 Dr.", "Sale|-10|200.00|50.00|150.00"}},
        // a bill of 0 is never shown
        {"Case 10 zero bill", 0, "D", {{"2024-04-05", "D", 0}, {"2024-04-06", "D", 50}},
         {"50.00 Dr.", "Sale|24|50.00|0.00|50.00"}},
        // The balance as on 30-04 counts the lines of that day, not those of the day after.
        {"Case 11 paid on the as-on date", 0, "D", {{"2024-04-10", "D", 100}, {"2024-04-30", "C", 100}}, {}},
        {"Case 12 paid the day after", 0, "D", {{"2024-04-10", "D", 100}, {"2024-05-01", "C", 100}}, {"100.00 Dr."}},
        {"Case 13 billed on the as-on date", 0, "D", {{"2024-04-30", "D", 50}}, {"50.00 Dr.", "Sale|0|50.00|0.00|50.00"}},
        {"Case 14 billed the day after", 0, "D", {{"2024-05-01", "D", 70}}, {}},
    };
    // Raised before use, so the first debtor is 7001.
    qint64 id = 7000;
    // All cases are posted before the first is read, so each load also has to keep the other
    // debtors out.
    for (const BbCase& c : cases) {
        bbDebtor(++id, c.name, {{"OpBal", c.opening}, {"DC", c.openingDc}});
        for (const BbLedger& e : c.entries)
            bbEntry(id, e.date, e.dc, e.amount, e.kind, {}, e.voucherId);
    }
    for (const BbCase& c : cases) {
        BillByBillFilter f;
        f.pick1 = QStringLiteral("AccountName");
        // The text is matched as a prefix. The number in each name keeps one case from matching
        // another.
        f.text1 = QString::fromUtf8(c.name);
        const BillByBillResult r = loadBillByBill(f, QDate(2024, 4, 30));
        QStringList got;
        for (const BillByBillLine& l : r.lines)
            got << bbShort(l);
        EXPECT_EQ(got.join(" / ").toStdString(), c.expected.join(" / ").toStdString()) << c.name;
        // The count is of debtors found by the filter, not of those listed: the settled cases
        // expect 1 here as well, with no line.
        EXPECT_EQ(r.debtors, 1) << c.name;
    }
}

TEST(BillByBillTotal, SumsTheBalancesOrGivesZeroForNoLine) {
    const auto rs = [](double r) { return Amount::fromStored(r); };
    // No line at all gives a bare "0", while a list whose balances are zero gives "0.00".
    EXPECT_EQ(billByBillTotal({}), "0");
    EXPECT_EQ(billByBillTotal({Amount(), rs(150), rs(300), Amount()}), "450.00");
    EXPECT_EQ(billByBillTotal({Amount()}), "0.00");
    // As doubles, 0.1 + 0.2 is slightly more than 0.3; the total must not show it.
    EXPECT_EQ(billByBillTotal({rs(0.1), rs(0.2)}), "0.30");
}

// ---- the window ----

TEST_F(BillByBillTest, ListsTheExampleWithItsCellsAndTotal) {
    // The same figures as Case 01, now read from the window: 100 + 600 - 250 = 450.00.
    bbDebtor(7101, "Ramesh Traders", {{"OpBal", 100.0}, {"city", "Agra"}, {"mobile", "9000011111"}});
    bbEntry(7101, "2024-04-05", "D", 100, "Sale", "Bill No. 11");
    bbEntry(7101, "2024-04-06", "D", 200, "Sale", "Bill No. 12");
    // Only the exact text "Bill No. " is taken out of a narration. The lower-case one stays, which
    // gives "Ref 13 / bill no. 14".
    bbEntry(7101, "2024-04-07", "D", 300, "Journal", "Ref Bill No. 13 / bill no. 14");
    // As the latest voucher this also sets the starting date of the window, so the days below
    // count to 08-04 and not to the month's end.
    bbEntry(7101, "2024-04-08", "C", 250);
    frmCollectionRegisterAuto* w = bbOpen();
    EXPECT_EQ(w->windowTitle(), "Auto Bill By Bill Report");
    EXPECT_EQ(w->cboSearch->currentText(), "City");
    EXPECT_EQ(w->cboSearch->count(), 8);
    EXPECT_EQ(w->cboSearch1->currentText(), "AccountName");
    EXPECT_EQ(w->cboSearch1->count(), 7);
    EXPECT_FALSE(w->fraSearch->isVisible());
    EXPECT_TRUE(w->CityFilterMode.isEmpty());
    EXPECT_EQ(w->txtDate->text(), "08-04-2024");  // the latest voucher date
    // Opening the window loads nothing; the list waits for OK.
    EXPECT_EQ(w->lv1Rows->rowCount(), 0);
    EXPECT_TRUE(w->lv1->isColumnHidden(BbAccountID));
    EXPECT_EQ(w->lv1Rows->columnCount(), BbColumnCount);
    EXPECT_TRUE(w->lv1->isColumnHidden(BbCity));

    w->cmdOK->click();
    // The party line and two bills. The opening and the first bill are fully settled and take no
    // line.
    ASSERT_EQ(w->lv1Rows->rowCount(), 3);
    const QVector<QStringList> shown = w->lv1Rows->displayRows();
    const QStringList& party = shown.at(0);
    // The party line fills the first five cells and leaves the bill cells blank. The bill line
    // does the reverse but repeats the account id. The hidden id and city are among these cells,
    // so hiding a column does not empty it.
    EXPECT_EQ(party, QStringList({"7101", "Ramesh Traders", "Agra", "9000011111", "450.00 Dr.", "", "", "", "", "",
                                  "", ""}));
    EXPECT_EQ(shown.at(1), QStringList({"7101", "", "", "", "", "06-04-2024", "2", "Sale", "12", "200.00", "50.00",
                                   "150.00"}));
    EXPECT_EQ(w->lv1Rows->cellText(2, BbEntry), "Journal");
    EXPECT_EQ(w->lv1Rows->cellText(2, BbBillNo), "Ref 13 / bill no. 14");
    // Checked as typed values besides the text, since the model keeps numbers, dates and amounts
    // as such. The receipts ran out on the bill before, so this one still owes its full 300.00.
    EXPECT_EQ(w->lv1Rows->cellInteger(2, BbDays), 1);
    EXPECT_EQ(w->lv1Rows->cellDate(2, BbBillDate), QDate(2024, 4, 7));
    EXPECT_EQ(w->lv1Rows->cellAmount(2, BbBalance), Amount::fromPaise(30000));
    EXPECT_EQ(w->txtBalance->text(), "450.00");
    EXPECT_FALSE(w->ProgressBar1->isVisible());

    // A list with no debtor totals "0".
    bbList(w, "City", "Zzz");
    EXPECT_EQ(w->lv1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtBalance->text(), "0");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(BillByBillTest, FieldFiltersAreBoundPrefixesAndAnEmptyTextNarrowsNothing) {
    // The address holds "MG" but does not begin with it, so the Address filter "MG" must pass this
    // debtor by. OT20 and OT22 are the columns behind the Area and AdharCardNo filters.
    bbDebtor(7201, "Anil Agra",
             {{"city", "Agra"}, {"address", "12 MG Road"}, {"phone", "0562"}, {"mobile", "9000000001"},
              {"OT20", "North"}, {"OT22", "1111"}});
    // In the subgroup, so this account comes first in the list: Delhi Debtors sorts before Sundry
    // Debtors.
    bbAccount(7202, "Bina Delhi", 60, "Delhi Debtors", {{"city", "Delhi"}, {"address", "MG Road 4"}});
    // The percent sign is a pattern character in SQL and the apostrophe ends a literal there; both
    // must be taken as plain text.
    bbDebtor(7203, "O'Brien 50% Co", {{"city", "O'Hara Town"}});
    bbDebtor(7204, "Chetan NoCity");
    bbAccount(7205, "Gopal Creditor", 17, "Sundry Creditors", {{"city", "Surat"}});
    // Each account needs an unpaid bill, as one without a balance would be missing for that reason
    // and the filter would prove nothing. The creditor gets one too.
    for (qint64 id = 7201; id <= 7205; ++id)
        bbEntry(id, "2024-04-05", "D", 100);
    frmCollectionRegisterAuto* w = bbOpen();

    struct Case {
        const char* pick1;
        const char* text1;
        const char* pick2;
        const char* text2;
        QStringList expected;
    };
    // In "O'Brien 5_" the underscore would match the 0 if it worked as a pattern, so the empty
    // result shows that it does not. "Agra" with "Bina" finds nobody because both filters must
    // hold at once.
    const Case cases[] = {
        // by group name, then account name; a debtor without a city is listed, a creditor never
        {"City", "", "AccountName", "", {"Bina Delhi", "Anil Agra", "Chetan NoCity", "O'Brien 50% Co"}},
        {"City", "ag", "AccountName", "", {"Anil Agra"}},
        {"City", "O'Ha", "AccountName", "O'B", {"O'Brien 50% Co"}},
        {"AccountName", "O'Brien 50%", "City", "", {"O'Brien 50% Co"}},
        {"AccountName", "O'Brien 5_", "City", "", {}},
        {"Address", "MG", "AccountName", "", {"Bina Delhi"}},
        {"Phone", "0562", "AccountName", "", {"Anil Agra"}},
        {"Mobile", "9000", "AccountName", "", {"Anil Agra"}},
        {"AccountsGroupName", "delhi", "AccountName", "", {"Bina Delhi"}},
        {"Area", "nor", "AccountName", "", {"Anil Agra"}},
        {"AdharCardNo", "1111", "AccountName", "", {"Anil Agra"}},
        {"City", "Agra", "AccountName", "Bina", {}},
        {"City", "Surat", "AccountName", "", {}},
    };
    // All cases run in the same window, so each list must also replace the one before it.
    for (const Case& c : cases) {
        bbList(w, c.pick1, c.text1, c.pick2, c.text2);
        EXPECT_EQ(bbParties(w->lv1Rows), c.expected) << c.pick1 << " " << c.text1 << " / " << c.pick2 << " " << c.text2;
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(BillByBillTest, TickedCitiesChooseTheDebtorsUntilContinueFindsNoneTicked) {
    bbDebtor(7301, "Anil Agra", {{"city", "Agra"}});
    // The same city in another spelling: one entry in the panel, but ticking it must bring both
    // debtors.
    bbDebtor(7302, "Amit Agra", {{"city", "agra"}});
    bbAccount(7303, "Bina Delhi", 60, "Delhi Debtors", {{"city", "Delhi"}});
    bbDebtor(7304, "O'Brien Co", {{"city", "O'Hara Town"}});
    bbDebtor(7305, "Chetan NoCity");
    // The panel offers a creditor's city although the report never lists the creditor.
    bbAccount(7306, "Gopal Creditor", 17, "Sundry Creditors", {{"city", "Surat"}});
    // Neither debtor nor creditor, so Pune must not be offered.
    bbAccount(7307, "Sales Pune", 23, "Sales Accounts", {{"city", "Pune"}});
    for (qint64 id = 7301; id <= 7305; ++id)
        bbEntry(id, "2024-04-05", "D", 100);
    frmCollectionRegisterAuto* w = bbOpen();

    w->cmdCity->click();
    ASSERT_TRUE(w->fraSearch->isVisible());
    QAbstractItemModel* m = w->Lv3->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Select Source");
    EXPECT_TRUE(w->Lv3->isColumnHidden(1));
    // the cities of debtors and creditors once each, letter case ignored; none ticked
    QStringList cities;
    for (int i = 0; i < m->rowCount(); ++i) {
        cities << m->index(i, 0).data().toString();
        EXPECT_EQ(m->index(i, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    }
    // The blank entry of the debtor without a city, then Agra, Delhi, O'Hara Town and Surat.
    ASSERT_EQ(cities.size(), 5);
    EXPECT_EQ(cities.mid(0, 1), QStringList({""}));
    // Which of the two spellings stands for the city is left open, so it is compared in lower case
    // and later ticked by the text found here.
    EXPECT_EQ(cities.mid(1, 1).value(0).toLower(), "agra");
    EXPECT_EQ(cities.mid(2), QStringList({"Delhi", "O'Hara Town", "Surat"}));

    bbTick(w, cities.at(1));
    bbTick(w, "Delhi");
    EXPECT_EQ(w->txtIndex->text(), "'" + cities.at(1) + "','Delhi'");
    EXPECT_TRUE(w->CityFilterMode.isEmpty());  // only Continue applies it
    w->cmdContine->click();
    EXPECT_FALSE(w->fraSearch->isVisible());
    EXPECT_EQ(w->CityFilterMode, "GroupIndex");
    // Group name first, then account name: Delhi Debtors, then Amit before Anil. Amit is there
    // although only one spelling of the city was ticked.
    EXPECT_EQ(bbParties(w->lv1Rows), QStringList({"Bina Delhi", "Amit Agra", "Anil Agra"}));

    // OK keeps to the cities, whatever the filter fields say.
    bbList(w, "AccountName", "Chetan");
    EXPECT_EQ(bbParties(w->lv1Rows), QStringList({"Bina Delhi", "Amit Agra", "Anil Agra"}));

    // A city with an apostrophe.
    w->cmdCity->click();
    // Opening the panel again does not drop the city filter in force.
    EXPECT_EQ(w->CityFilterMode, "GroupIndex");
    bbTick(w, "O'Hara Town");
    // Agra and Delhi are gone from the text, so reopening the panel cleared the earlier ticks. The
    // apostrophe stands undoubled; inside an SQL literal it would end the text early, yet the list
    // below still finds O'Brien Co.
    EXPECT_EQ(w->txtIndex->text(), "'O'Hara Town'");
    w->cmdContine->click();
    EXPECT_EQ(bbParties(w->lv1Rows), QStringList({"O'Brien Co"}));

    // Continue with nothing ticked goes back to the filter fields.
    w->cmdCity->click();
    bbTick(w, "Delhi");
    bbTick(w, "Delhi", false);
    // Taking a tick away removes its city from the text, so this counts as nothing ticked.
    EXPECT_TRUE(w->txtIndex->text().isEmpty());
    w->cmdContine->click();
    EXPECT_TRUE(w->CityFilterMode.isEmpty());
    // The filter fields still hold the account name "Chetan" from the list made earlier, and they
    // apply again now that the cities are gone.
    EXPECT_EQ(bbParties(w->lv1Rows), QStringList({"Chetan NoCity"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(BillByBillTest, ASelectionOfMoreThanFiveHundredCharactersKeepsEveryCity) {
    // Each name has 26 characters, 28 with its quotes. Thirty of them with 29 commas make 869,
    // well past 500.
    const int n = 30;
    for (int i = 0; i < n; ++i) {
        const qint64 id = 7400 + i;
        // The numbers are padded to two digits so that order by text is order by number, which
        // puts 29 last in the selection.
        bbDebtor(id, QString("Debtor %1").arg(i, 2, 10, QChar('0')),
                 {{"city", QString("A Rather Long City Name %1").arg(i, 2, 10, QChar('0'))}});
        bbEntry(id, "2024-04-05", "D", 10);
    }
    frmCollectionRegisterAuto* w = bbOpen();
    w->cmdCity->click();
    // Only the debtors' cities appear. The sales and cash accounts have no city but add no blank
    // entry, being neither debtors nor creditors.
    ASSERT_EQ(w->Lv3->model()->rowCount(), n);
    for (int i = 0; i < n; ++i)
        w->Lv3->model()->setData(w->Lv3->model()->index(i, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_GT(w->txtIndex->text().size(), 500);
    EXPECT_TRUE(w->txtIndex->text().endsWith("'A Rather Long City Name 29'"));
    EXPECT_EQ(w->selectedCities().size(), n);
    w->cmdContine->click();
    EXPECT_EQ(bbParties(w->lv1Rows).size(), n);
    // Thirty debtors of 10 each; a city dropped from the selection would lower the total.
    EXPECT_EQ(w->txtBalance->text(), "300.00");
}

TEST_F(BillByBillTest, PrintWritesEveryLineWithSerialAccountAndDate) {
    // This number must come out in c7 of each printed row.
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC'");
    // Three lines for this debtor, the party and the bills of 200 and 300, and two for Zeta Stores
    // make the five rows.
    bbDebtor(7501, "Ramesh Traders", {{"OpBal", 100.0}, {"city", "Agra"}, {"mobile", "9000011111"}});
    bbEntry(7501, "2024-04-05", "D", 100);
    bbEntry(7501, "2024-04-06", "D", 200, "Sale", "Bill No. 12");
    bbEntry(7501, "2024-04-07", "D", 300);
    bbEntry(7501, "2024-04-08", "C", 250);
    bbDebtor(7502, "Zeta Stores", {{"city", "Agra"}});
    bbEntry(7502, "2024-04-02", "D", 75);
    frmCollectionRegisterAuto* w = bbOpen();
    // Without this the window would stay on the latest voucher date, 08-04, and the days printed
    // would be 2 and not 24.
    w->dtpToDate->setDate(QDate(2024, 4, 30));
    w->cmdOK->click();
    ASSERT_EQ(w->lv1Rows->rowCount(), 5);
    w->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 5);
    const qint64 accounts[] = {7501, 7501, 7501, 7502, 7502};
    for (int i = 0; i < 5; ++i) {
        const QVariantMap& r = rows.at(i);
        // The serial runs on over the debtors and does not start again with each of them.
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(r.value("n2").toLongLong(), accounts[i]);
        EXPECT_EQ(r.value("t16").toString(), "AUTO COLLECTION REPORT : ");
        EXPECT_EQ(r.value("t17").toString(), "As on Date : 30-04-2024");
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
        EXPECT_EQ(r.value("c7").toString(), "27ABC");
        // The party lines do have the city Agra in the list, but its column is hidden and so its
        // field stays blank.
        EXPECT_TRUE(r.value("t2").toString().isEmpty());  // the hidden city is not printed
    }
    EXPECT_EQ(rows.at(0).value("t1").toString(), "Ramesh Traders");
    EXPECT_EQ(rows.at(0).value("t3").toString(), "9000011111");
    EXPECT_EQ(rows.at(0).value("t4").toString(), "450.00 Dr.");
    // The second row is the first unpaid bill: 250 less the opening 100 and the bill of 100 leaves
    // 50 against 200.
    const QVariantMap& bill = rows.at(1);
    EXPECT_EQ(bill.value("t5").toString(), "06-04-2024");
    EXPECT_EQ(bill.value("t6").toString(), "24");
    EXPECT_EQ(bill.value("t7").toString(), "Sale");
    EXPECT_EQ(bill.value("t8").toString(), "12");
    EXPECT_EQ(bill.value("t9").toString(), "200.00");
    EXPECT_EQ(bill.value("t10").toString(), "50.00");
    EXPECT_EQ(bill.value("t11").toString(), "150.00");
    EXPECT_TRUE(bill.value("t1").toString().isEmpty());

    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/Auto Collection.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    // Closed here so that the second print starts without a report window left from the first.
    delete report;

    // The date printed is the picker's when printing.
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    // OK is not clicked after the date change, so the heading follows the picker even when the
    // list was made for another date.
    w->cmdPrint->click();
    EXPECT_EQ(ReadPrintingRows().at(0).value("t17").toString(), "As on Date : 31-05-2024");
}

// Debtors "Debtor 000" … of three bills each (100, 200, 300.25 on the 5th, 6th and 7th of April)
// and a receipt of 50, their Ledger lines written directly (the party's side only): four lines
// of the report each.
void bbManyDebtors(qint64 firstId, int n) {
    // One transaction around the five inserts per debtor, so that they are not committed one at a
    // time. The commit at the end is what keeps the rows.
    Transaction tx(companyDb());
    // Raised for each line, so that every line has a voucher key of its own.
    qint64 voucher = 90000;
    for (int i = 0; i < n; ++i) {
        const qint64 id = firstId + i;
        insertRow(QString::fromUtf8(CompanyDb), "Account",
                  {{"AccountID", id}, {"AccountName", QString("Debtor %1").arg(i, 3, 10, QChar('0'))},
                   {"AccountsGroupID", 16}, {"AccountsGroupName", "Sundry Debtors"}, {"OpBal", 0.0}, {"DC", "D"},
                   {"city", "Agra"}});
        // Amount1 repeats the amount with a sign, plus for a debit and minus for a credit, and has
        // to agree with DC.
        const auto line = [&](const char* date, const char* dc, double amount, const char* bill) {
            exec(companyDb(),
                 "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, Amount, DC, Amount1, OM6) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {++voucher, *dc == 'D' ? "Sale" : "Quick Receipt", date, id, amount, dc,
                  *dc == 'D' ? amount : -amount, bill});
        };
        line("2024-04-05", "D", 100, "Bill No. A");
        line("2024-04-06", "D", 200, "Bill No. B");
        line("2024-04-07", "D", 300.25, "Bill No. C");
        // Goes against the first bill and leaves 50, so each debtor owes 50 + 200 + 300.25 =
        // 550.25 and no bill drops out.
        line("2024-04-08", "C", 50, "");
    }
    tx.commit();
}

// A list longer than the pages the view reads as it lays itself out.
TEST_F(BillByBillTest, ALongListShowsItsFirstPageAndTheWholeTotalThenReadsOnAsItScrolls) {
    const int n = TypedListModel::kPageRows;  // 4 lines each
    bbManyDebtors(7600, n);
    frmCollectionRegisterAuto* w = bbOpen();
    w->dtpToDate->setDate(QDate(2024, 4, 30));
    bbList(w, "City", "Agra");
    TypedListModel* rows = w->lv1Rows;
    // The model knows the full length from the start, while rowCount covers only the rows read so
    // far.
    EXPECT_EQ(rows->totalRows(), n * 4);
    EXPECT_LT(rows->rowCount(), n * 4);  // the first pages only
    EXPECT_GT(rows->rowCount(), 0);
    // 550.25 a debtor is 55025 paise. The total covers every debtor although most rows are not
    // read yet, so it cannot come from the visible rows.
    EXPECT_EQ(w->txtBalance->text(), Amount::fromPaise(n * 55025LL).format00());  // every line's balance

    // The pages join into the lines that one full read gives.
    BillByBillFilter f;
    f.pick1 = QStringLiteral("City");
    f.text1 = QStringLiteral("Agra");
    const BillByBillResult whole = loadBillByBill(f, QDate(2024, 4, 30));
    ASSERT_EQ(whole.lines.size(), n * 4);
    w->lv1->scrollToBottom();
    PageCeiling ceiling(n * 4);
    // Each scroll to the end makes the view ask for more rows, and handling the events lets it do
    // so before the next check.
    while (ceiling.more(rows->canFetchMore()))
        w->lv1->scrollToBottom(), QApplication::processEvents();
    ASSERT_EQ(rows->rowCount(), n * 4);
    // Comparing cell by cell would show a line lost, doubled or out of order where two pages meet.
    for (int i = 0; i < n * 4; ++i)
        for (int c = 0; c < BbColumnCount; ++c)
            ASSERT_EQ(rows->cellText(i, c), formatCell(whole.lines[i].typedRow().cells[c], billByBillColumns()[c].kind))
                << i << "/" << c;
    // Four lines a debtor put the party line of Debtor 177 at row 708, and its three bills in the
    // rows after it. This needs a page size above 177.
    EXPECT_EQ(rows->cellText(4 * 177, BbPartyName), "Debtor 177");
    EXPECT_EQ(rows->cellText(4 * 177, BbPartyBalance), "550.25 Dr.");
    EXPECT_EQ(rows->cellText(4 * 177 + 1, BbBillNo), "A");
    EXPECT_EQ(rows->cellText(4 * 177 + 1, BbAdjAmt), "50.00");
    EXPECT_EQ(rows->cellText(4 * 177 + 1, BbBalance), "50.00");
    // From 07-04 to 30-04.
    EXPECT_EQ(rows->cellText(4 * 177 + 3, BbDays), "23");

    // The print writes every line, however far the list was scrolled.
    bbList(w, "City", "Agra");
    // Listing again goes back to the first pages. The print must therefore start from a list that
    // is only partly read, or it would prove nothing.
    ASSERT_LT(rows->rowCount(), n * 4);
    w->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), n * 4);
    // The number is not padded here, so the name matches only while n - 1 has three digits.
    EXPECT_EQ(printed.at(4 * (n - 1)).value("t1").toString(), QString("Debtor %1").arg(n - 1));
    // The last row is a bill line, which has no party name; its account is in n2.
    EXPECT_EQ(printed.last().value("t1").toString(), "");
    EXPECT_EQ(printed.last().value("t11").toString(), "300.25");
    EXPECT_EQ(printed.last().value("n2").toLongLong(), 7600 + n - 1);
}

TEST_F(BillByBillTest, ABillDeletedAfterTheListingIsLeftOutOfTheLaterPages) {
    const int n = TypedListModel::kPageRows;
    bbManyDebtors(7900, n);
    frmCollectionRegisterAuto* w = bbOpen();
    bbList(w, "AccountName", "Debtor");
    TypedListModel* rows = w->lv1Rows;
    ASSERT_EQ(rows->totalRows(), n * 4);
    // The row about to be deleted must not have been read yet, or it would already stand in the
    // list.
    ASSERT_LT(rows->rowCount(), n * 4 - 1);
    // The last debtor's last bill goes; the total stays as listed.
    exec(companyDb(), "DELETE FROM Ledger WHERE AccountID = ? AND OM6 = 'Bill No. C'", {7900 + n - 1});
    // Reads all remaining pages. They are taken from the ledger as it is now, so the deleted bill
    // does not come.
    rows->fetchAll();
    // One row fewer than announced: the missing bill leaves no blank line behind.
    EXPECT_EQ(rows->rowCount(), n * 4 - 1);
    EXPECT_EQ(rows->cellText(rows->rowCount() - 1, BbBillAmt), "200.00");
    // The last debtor now has three lines, the party and bills A and B, so the party line is third
    // from the end.
    EXPECT_EQ(rows->cellText(rows->rowCount() - 3, BbPartyName), QString("Debtor %1").arg(n - 1));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(BillByBillTest, EscClosesTheWindowAlsoOverTheCityPanel) {
    frmCollectionRegisterAuto* w = bbOpen();
    w->cmdCity->click();
    ASSERT_TRUE(w->fraSearch->isVisible());
    // The key goes to the widget that has the focus, as a real one would, and to the window if
    // none has it.
    QTest::keyClick(keyTarget(QApplication::focusWidget() ? QApplication::focusWidget() : w), Qt::Key_Escape);
    // Qt carries out a deferred deletion only when its event is delivered. Sending it here
    // destroys the closed window at once, and the QPointer can be checked on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull());
}

}  // namespace
}  // namespace hv::test
