// The EMI collection book: the instalments due up to an as-on date with what was received, the
// balance, the days, the party balance, the two search fields, the total, the print and the
// workbook of the ticked lines.
#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/CollectionBook.h"
#include "casebooks/frmCollectionRegister.h"
#include "entries/QuickEntry.h"
#include "platform/XlsxReadBack.h"
#include "platform/Db.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "reports/frmPrint1.h"
#include "support/OpenpyxlSheets.h"

#include <tuple>
#include <QCheckBox>
#include <QProgressBar>

namespace hv::test {

namespace {

// Account ids for parties the tests insert themselves through ecbParty; cwRavi, cwSita and
// cwSupplier are used here without being inserted. The id fixes no name: ecbObrien is "Mohan Lal"
// in the as-on date test and "Zero Party" in the print test, so each test sets the name it
// expects.
inline constexpr qint64 ecbObrien = 4101, ecbAnil = 4102, ecbDeep = 4103;

// The helpers write Account, Voucher, Ref and Ledger rows straight into the company database, so a
// test can set up states without going through a case save. A test then checks the result either
// from CollectionBook::load, which returns plain lines, or from the window through openBook, which
// adds the list, the ticks, the total and the messages. The rows must be in place before the load
// or the click on OK that is to show them.
class CollectionBookTest : public CaseSaveTest {
protected:
    // The window goes before the base fixture is torn down. A window that closed and deleted
    // itself during the test has already set the QPointer to null, so it is not deleted twice.
    void TearDown() override {
        if (book)
            delete book.data();
        CaseSaveTest::TearDown();
    }

    // A party of group (16, or a group under it) with the given extra columns.
    static void ecbParty(qint64 id, const QString& name, int group, const QString& groupName, QVariantMap more = {}) {
        more.insert("AccountID", id);
        more.insert("AccountName", name);
        more.insert("AccountsGroupID", group);
        more.insert("AccountsGroupName", groupName);
        more.insert("UnderGroupID", 16);
        // The defaults apply only to a key that is absent, not to one holding null. The party
        // balance test needs this: its "No Side" party passes a null DC that must reach the table
        // as null and not become "D".
        if (!more.contains("OpBal"))
            more.insert("OpBal", 0.0);
        if (!more.contains("DC"))
            more.insert("DC", "D");
        insertRow(companyConnection(), "Account", more);
    }
    // A loan case's voucher: the case number and the agent the searches read.
    static void ecbCase(qint64 voucherId, qint64 party, const QString& caseNo, const QVariant& agent = {}) {
        // The case number here is what the CaseNo search is tested against, while ecbInstalment
        // puts a number of its own in OT1. Tests that search by case must give both helpers the
        // same number, since nothing ties the two together.
        insertRow(companyConnection(), "Voucher",
                  {{"VoucherID", voucherId}, {"TransactionType", "New Case"}, {"EntryDate", "2024-04-10"},
                   {"PartyID", party}, {"PurchaseBillNo", caseNo}, {"BrokerName", agent}});
    }
    // An instalment ("New Ref", debit) of a party.
    static void ecbInstalment(qint64 refId, qint64 voucherId, qint64 party, const QString& partyName, double amount,
                              const QString& due, const QString& caseNo = {}, int no = 1, int underGroup = 16) {
        // OT1 supplies the shown case number even when no voucher row exists, as the workbook
        // tests rely on. The row carries UnderGroupID but no AccountsGroupID; a test that needs
        // both group columns writes its own Ref row. The default of 16 marks a debtor, and the
        // search test passes 17 for a creditor.
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"RefNo", double(no)}, {"VoucherID", double(voucherId)},
                   {"TransactionType", "New Case"}, {"AccountID", double(party)}, {"AccountName", partyName},
                   {"Method", "New Ref"}, {"RefAmount", amount}, {"DC", "D"}, {"DueDate", due},
                   {"EntryDate", "2024-04-10"}, {"OT1", caseNo}, {"UnderGroupID", double(underGroup)}});
    }
    // A set-off against an instalment.
    static void ecbSetOff(qint64 refId, double amount, const QString& dc = "C", const QString& date = "2024-05-10") {
        // A set-off belongs to its instalment through the shared RefID alone; Method tells the two
        // kinds of row apart. No account is written, so the RefID passed must be the one given to
        // ecbInstalment.
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"VoucherID", 9000.0}, {"Method", "Adjustment"}, {"RefAmount", amount},
                   {"DC", dc}, {"EntryDate", date}, {"TransactionType", "Quick Receipt"}});
    }
    static void ecbLedger(qint64 account, double amount1, const QString& date = "2024-05-01",
                          const QString& kind = "Journal") {
        // One signed figure fills three columns: -750.25 is stored as Amount 750.25, DC "C" and
        // Amount1 -750.25. Zero counts as a debit.
        insertRow(companyConnection(), "Ledger",
                  {{"VoucherID", 9100.0}, {"TranType", kind}, {"EntryDate", date}, {"AccountID", double(account)},
                   {"Amount", std::abs(amount1)}, {"DC", amount1 >= 0 ? "D" : "C"}, {"Amount1", amount1}});
    }

    // The window as the menu opens it, filled as on asOn.
    frmCollectionRegister* openBook(const QDate& asOn, bool clear = false) {
        // The date and "Clear" are set before OK is clicked because the click is what fills the
        // list. The window check is an EXPECT, since an ASSERT cannot be used in a function that
        // returns a value. The fixture keeps ownership, so callers must not delete the pointer
        // they get.
        book = ShowCollectionRegister();
        EXPECT_TRUE(showActive(book));
        book->dtpToDate->setDate(asOn);
        book->chkClear->setChecked(clear);
        book->cmdOK->click();
        QApplication::processEvents();
        return book.data();
    }
    // "name/case no." of every line.
    static QStringList ecbKeys(const QVector<CollectionLine>& lines) {
        // A line without a case number ends in a bare slash, such as "Sita Devi/", so expected
        // lists must include it.
        QStringList out;
        for (const CollectionLine& l : lines)
            out << l.cells[ColName] + "/" + l.cells[ColCaseNo];
        return out;
    }
    // Reads only the rows the model holds at that moment. That is the whole book in the short
    // tests, but a list that is still paging would give a partial column.
    static QStringList ecbColumn(const QTreeView* list, int column) {
        QStringList out;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            out << list->model()->index(i, column).data().toString();
        return out;
    }
    // A cell of the list as it shows it.
    static QString ecbCell(const QTreeView* list, int row, int column) {
        return list->model()->index(row, column).data().toString();
    }

    // A QPointer turns null when the window is destroyed, which lets the Esc test and TearDown ask
    // whether it still exists.
    QPointer<frmCollectionRegister> book;
};

}  // namespace

// ---- the lines, the clearing and the total (real case save and quick receipt) ----

TEST_F(CollectionBookTest, ListsTheDueInstalmentsOfASavedCaseWithTheQuickReceiptSetAgainstThem) {
    const CaseSaved saved = CaseSave::save(goodCase());  // 12 monthly instalments from 01-05-2024
    // The pending instalments are loaded first, then the 5000 is spread over them in order:
    // 4666.67 clears the first and 333.33 is left for the second. The receipt takes the list only
    // after that, because the set-offs to be posted come from these amounts.
    QVector<PendingRef> pending = QuickEntry::LvLoadRef(cwRavi, saved.voucherId);
    QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(5000));  // the first instalment and 333.33 of the second
    QuickVoucher receipt;
    receipt.vchNo = "1";
    receipt.entryDate = QDate(2024, 6, 20);
    receipt.paymentMode = {1, "Cash"};
    receipt.party = {cwRavi, "Ravi Kumar"};
    receipt.amount = Amount::fromStored(5000);
    receipt.caseNo = "23";
    receipt.refs = pending;
    QuickPosting::GetSaveRecord(receipt);
    // The expected party balance is read from the ledger after both postings, so this test does
    // not repeat how the case save and the receipt post. The checks below add a fixed " Dr.", so
    // the sum has to stay a debit.
    const double ledger = scalar(companyConnection(), "SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?",
                                 {cwRavi}).toDouble();

    frmCollectionRegister* w = openBook(QDate(2024, 7, 1));
    // Three instalments are due by 1 July: 1 May, 1 June and 1 July. With "Clear" off the paid one
    // drops out, so row 0 is the second instalment and row 1 the third.
    ASSERT_EQ(w->lv1->model()->rowCount(), 2);  // the first instalment is received in full
    const auto second = [w](int column) { return ecbCell(w->lv1, 0, column); };
    // refIds counts from 0, so index 1 is the second instalment.
    EXPECT_EQ(second(ColRefID), QString::number(saved.refIds.at(1)));
    EXPECT_EQ(second(ColGroup), "CUSTOMERS");
    EXPECT_EQ(second(ColName), "Ravi Kumar");
    EXPECT_EQ(second(ColType), "New Case");
    EXPECT_EQ(second(ColCaseDate), "10-04-2024");
    EXPECT_EQ(second(ColCaseNo), "23");
    EXPECT_EQ(second(ColEmiAmt), "4666.67");
    EXPECT_EQ(second(ColRecdAmt), "333.33");
    EXPECT_EQ(second(ColBalance), "4333.34");
    EXPECT_EQ(second(ColDueDate), "01-06-2024");
    // From 1 June to 1 July is 30 days; the due date itself counts as day 0.
    EXPECT_EQ(second(ColDays), "30");
    EXPECT_EQ(second(ColEmiNo), "2");
    EXPECT_EQ(second(ColPartyBalance), plainNumber(ledger) + " Dr.");
    EXPECT_EQ(second(ColPartyBal), plainNumber(ledger));
    EXPECT_EQ(second(ColCity), "Pune");
    EXPECT_EQ(second(ColMobile), "9876500001");
    EXPECT_EQ(w->lv1->model()->index(0, ColRefID).data(Qt::CheckStateRole).toInt(), Qt::Checked);  // "Select All"
    EXPECT_EQ(ecbCell(w->lv1, 1, ColDays), "0");  // due on the as-on date
    // 4333.34 left on the second instalment plus 4666.67 on the third.
    EXPECT_EQ(w->txtBalance->text(), "9000.01");

    // "Clear" keeps the instalment received in full.
    w->chkClear->setChecked(true);
    w->cmdOK->click();
    // The paid line comes back in front with a balance of 0.00, so the total below does not move.
    EXPECT_EQ(ecbColumn(w->lv1, ColBalance), QStringList({"0.00", "4333.34", "4666.67"}));
    EXPECT_EQ(w->txtBalance->text(), "9000.01");

    // A receipt dated after the as-on date still counts.
    w->dtpToDate->setDate(QDate(2024, 6, 10));
    // "Clear" is still ticked, so the paid first instalment is listed too. Only the instalments of
    // 1 May and 1 June are due by 10 June, yet the receipt of 20 June counts in full against both.
    w->cmdOK->click();
    EXPECT_EQ(ecbColumn(w->lv1, ColRecdAmt), QStringList({"4666.67", "333.33"}));
    EXPECT_TRUE(msg->records().empty());
}

// Each table row becomes one party with one instalment and its set-offs, and the book is loaded
// twice, with and without the paid-off lines. The kept load proves the amounts, and the uncleared
// load proves which lines disappear.
TEST_F(CollectionBookTest, ReceivedIsEveryCreditSetOffAndClearDecidesOnTheShownBalance) {
    struct Row {
        const char* name;
        double amount;
        QVector<std::tuple<double, QString, QString>> setOffs;  // amount, DC, date
        const char* recd;
        const char* balance;
        bool listedUncleared;
    };
    // The edge cases carry the rules. A debit set-off of 300 adds nothing to the received amount.
    // An overpaid line at -100.00 stays, because only a zero balance is left out. 999.999 against
    // 1000 shows a balance of 0.00 and is left out, though the raw difference is 0.001.
    const QVector<Row> rows = {
        {"A Part Paid", 1000, {{400, "C", "2024-05-10"}}, "400.00", "600.00", true},
        {"B Paid In Full", 1000, {{600, "C", "2024-05-10"}, {400, "C", "2024-05-20"}}, "1000.00", "0.00", false},
        {"C Over Paid", 500, {{600, "C", "2024-05-10"}}, "600.00", "-100.00", true},
        {"D Paid After The Date", 1000, {{1000, "C", "2025-01-15"}}, "1000.00", "0.00", false},
        {"E Payment Not Receipt", 1000, {{300, "D", "2024-05-10"}}, "0.00", "1000.00", true},
        {"F Paisa Short", 1000, {{999.999, "C", "2024-05-10"}}, "1000.00", "0.00", false},
        {"G Nothing Received", 250.5, {}, "0.00", "250.50", true},
    };
    qint64 id = 4200;
    for (const Row& r : rows) {
        // Every row gets its own party id, and id * 10 serves as the RefID shared by its
        // instalment and set-offs: the first row is party 4201 with RefID 42010. Reusing a RefID
        // would mix the receipts of two rows.
        ++id;
        ecbParty(id, r.name, 99, "CUSTOMERS");
        ecbInstalment(id * 10, id, id, r.name, r.amount, "2024-05-01", QString::number(id));
        for (const auto& [amount, dc, date] : r.setOffs)
            ecbSetOff(id * 10, amount, dc, date);
    }
    const QDate asOn(2024, 5, 31);
    // Empty search texts put no condition on the load, so the two calls differ only in the last
    // argument, which keeps or drops the lines with a zero balance.
    const auto kept = CollectionBook::load(asOn, {"AccountName", ""}, {"Group", ""}, true);
    const auto uncleared = CollectionBook::load(asOn, {"AccountName", ""}, {"Group", ""}, false);
    QStringList keptNames, unclearedNames;
    for (const auto& l : kept)
        keptNames << l.cells[ColName];
    for (const auto& l : uncleared)
        unclearedNames << l.cells[ColName];
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& r = rows.at(i);
        SCOPED_TRACE(r.name);
        const qsizetype at = keptNames.indexOf(r.name);
        // Guards the indexing below, as indexOf gives -1 for a name that is not listed.
        ASSERT_GE(at, 0);
        EXPECT_EQ(kept.at(at).cells[ColRecdAmt], r.recd);
        EXPECT_EQ(kept.at(at).cells[ColBalance], r.balance);
        EXPECT_EQ(unclearedNames.contains(r.name), r.listedUncleared);
    }
    // 600 - 100 + 1000 + 250.50
    QVector<Amount> balances;
    // The total is taken from the Amount in each line rather than from the cell text, and the
    // overpaid line lowers it by 100.
    for (const auto& l : uncleared)
        balances << l.balance;
    EXPECT_EQ(CollectionBook::total(balances), "1750.50");
}

// The three instalments share a party and differ only in due date, so each as-on date moves the
// cut by a known number of lines. An instalment due on the date itself is included with 0 days.
TEST_F(CollectionBookTest, TheAsOnDateCutsTheDueInstalmentsAndCountsTheDays) {
    ecbParty(ecbObrien, "Mohan Lal", 99, "CUSTOMERS");
    ecbInstalment(501, 50, ecbObrien, "Mohan Lal", 100, "2024-04-16", "5", 1);
    ecbInstalment(502, 50, ecbObrien, "Mohan Lal", 100, "2024-05-31", "5", 2);
    ecbInstalment(503, 50, ecbObrien, "Mohan Lal", 100, "2024-06-01", "5", 3);
    struct Case {
        QDate asOn;
        QStringList days;
    };
    // For 31 May the first instalment, due 16 April, has 14 days left in April plus 31 in May,
    // which makes 45. One day later it shows 46, the second shows 1 and the third appears with 0.
    const Case cases[] = {
        {QDate(2024, 4, 15), {}},                 // before every due date
        {QDate(2024, 4, 16), {"0"}},              // due on the as-on date
        {QDate(2024, 5, 31), {"45", "0"}},
        {QDate(2024, 6, 1), {"46", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatDate(c.asOn).toStdString());
        QStringList days;
        for (const auto& l : CollectionBook::load(c.asOn, {"AccountName", ""}, {"Group", ""}, false))
            days << l.cells[ColDays];
        EXPECT_EQ(days, c.days);
    }
    frmCollectionRegister* w = openBook(QDate(2024, 4, 15));
    EXPECT_EQ(w->lv1->model()->rowCount(), 0);
    // With no lines the total reads "0" without decimals, unlike the two-decimal text of a filled
    // book.
    EXPECT_EQ(w->txtBalance->text(), "0");
}

// Each party gets an opening balance, ledger rows and one due instalment, since a party without an
// instalment would have no line to read the balance from. The same balance is checked twice: as
// text with its side, and as a signed number where credit is negative.
TEST_F(CollectionBookTest, PartyBalanceIsTheOpeningAndEveryLedgerRowAsDrOrCr) {
    struct Row {
        const char* name;
        double opening;
        // A QVariant rather than a string, so that a party with no side at all can be stored.
        QVariant dc;
        QVector<double> ledger;
        const char* text;
        const char* signedText;
    };
    // The signs follow from the sums: a credit opening of 1000 with a debit of 500 gives -500,
    // shown as "500 Cr.". An opening without a side counts as a credit, so 1234.5 - 200 = 1034.5.
    // Zero is written "0 Cr.". The "Noise" row adds 0.1 + 0.2 - 0.3, which leaves a tiny remainder
    // in doubles that must not appear or turn the side to "Dr.".
    const QVector<Row> rows = {
        {"Nil", 0, "D", {}, "0 Cr.", "0"},
        {"Debit Opening", 1000, "D", {500}, "1500 Dr.", "1500"},
        {"Credit Opening", 1000, "C", {500}, "500 Cr.", "-500"},
        {"No Side", 200, QVariant(), {1234.5}, "1034.5 Dr.", "1034.5"},
        {"Settled", 0, "D", {2500, -2500}, "0 Cr.", "0"},
        {"Noise", 0, "D", {0.1, 0.2, -0.3}, "0 Cr.", "0"},
        {"Advance", 0, "D", {-750.25}, "750.25 Cr.", "-750.25"},
    };
    qint64 id = 4300;
    for (const Row& r : rows) {
        ++id;
        ecbParty(id, r.name, 99, "CUSTOMERS", {{"OpBal", r.opening}, {"DC", r.dc}});
        ecbInstalment(id * 10, id, id, r.name, 100, "2024-05-01");
        // rows of any date and any book count
        for (double a : r.ledger)
            ecbLedger(id, a, "2030-01-01", "Sale");
    }
    const auto lines = CollectionBook::load(QDate(2024, 5, 31), {"AccountName", ""}, {"Group", ""}, false);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Lines are looked up by name because the book's order need not be the table's order.
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const CollectionLine& l) { return l.cells[ColName] == r.name; });
        ASSERT_NE(it, lines.end());
        EXPECT_EQ(it->cells[ColPartyBalance], r.text);
        EXPECT_EQ(it->cells[ColPartyBal], r.signedText);
    }
}

// ---- the search fields ----

TEST_F(CollectionBookTest, SearchFieldsNarrowThePartiesAndTheFirstAlsoTheCases) {
    // The two groups sit at different depths: 130 directly under the debtors' group 16, and 131
    // under 99, the group the other tests name CUSTOMERS.
    insertRow(companyConnection(), "AccountsGroup",
              {{"AccountsGroupID", 130}, {"AccountsGroupName", "Village Debtors"}, {"UnderGroupID", 16}});
    insertRow(companyConnection(), "AccountsGroup",
              {{"AccountsGroupID", 131}, {"AccountsGroupName", "Hamlet Debtors"}, {"UnderGroupID", 99}});
    // The name holds both an apostrophe and a percent sign, so the searches below prove that
    // neither is read as part of the query.
    ecbParty(ecbObrien, "O'Brien 50% Stores", 16, "Sundry Debtors",
             {{"OT20", "Kothrud"}, {"Address", "12 Main Road"}, {"city", "Mumbai"}});
    ecbParty(ecbAnil, "Anil Rao", 130, "Village Debtors", {{"OT20", "Baner"}});
    ecbParty(ecbDeep, "Deep Child", 131, "Hamlet Debtors");  // two levels under the debtors
    // The agent is given for only one of Ravi Kumar's two cases. That is what separates a search
    // that narrows the cases from one that narrows the parties.
    ecbCase(501, cwRavi, "1", "Mohan Agent");
    ecbCase(502, cwRavi, "12");
    ecbCase(503, ecbObrien, "2", "Manoj");
    ecbCase(504, ecbAnil, "21", "Mohan Agent");
    ecbCase(506, ecbDeep, "30");
    ecbInstalment(5010, 501, cwRavi, "Ravi Kumar", 100, "2024-05-01", "1");
    ecbInstalment(5020, 502, cwRavi, "Ravi Kumar", 100, "2024-05-01", "12");
    ecbInstalment(5030, 503, ecbObrien, "O'Brien 50% Stores", 100, "2024-05-01", "2");
    ecbInstalment(5040, 504, ecbAnil, "Anil Rao", 100, "2024-05-01", "21");
    ecbInstalment(5050, 505, cwSita, "Sita Devi", 100, "2024-05-01", "");  // no loan case
    ecbInstalment(5060, 506, ecbDeep, "Deep Child", 100, "2024-05-01", "30");
    // This creditor is due like the others but must be missing from every expected list, including
    // the ones with no condition.
    ecbInstalment(5070, 507, cwSupplier, "Gopal Traders", 100, "2024-05-01", "", 1, 17);  // a creditor

    // The groups under the debtors count at any depth: Deep Child's group stands under CUSTOMERS.
    const QStringList all = {"Ravi Kumar/1",         "Ravi Kumar/12", "Sita Devi/", "Deep Child/30",
                             "O'Brien 50% Stores/2", "Anil Rao/21"};
    struct Case {
        CollectionSearch first;
        CollectionSearch second;
        QStringList listed;
    };
    // The two fields differ for agent and case number. "Moh" in the first field lists only the
    // cases of that agent, so Ravi Kumar/12 drops out; in the second it picks the parties having
    // such a case and lists all their instalments. CaseNo "2" in the first field is a prefix and
    // finds 2 and 21; in the second it must equal the whole number and finds only the party of
    // case 2. Letter case does not matter, as "o'b" and "cust" show.
    const QVector<Case> cases = {
        {{"AccountName", ""}, {"Group", ""}, all},
        {{"AccountName", "o'b"}, {"Group", ""}, {"O'Brien 50% Stores/2"}},
        {{"AccountName", "O'Brien 5%"}, {"Group", ""}, {}},  // "%" is a plain character
        {{"AccountName", "O'Brien 50%"}, {"Group", ""}, {"O'Brien 50% Stores/2"}},
        {{"Group", "cust"}, {"Group", ""}, {"Ravi Kumar/1", "Ravi Kumar/12", "Sita Devi/"}},
        {{"AccountName", ""}, {"Group", "Vill"}, {"Anil Rao/21"}},
        {{"Area", ""}, {"Group", ""}, all},  // an empty text applies no condition
        {{"Area", "ko"}, {"Group", ""}, {"O'Brien 50% Stores/2"}},
        {{"Address", "12 M"}, {"Group", ""}, {"O'Brien 50% Stores/2"}},
        {{"City", ""}, {"Group", ""}, all},  // parties without a city stay
        {{"City", "pu"}, {"Group", ""}, {"Ravi Kumar/1", "Ravi Kumar/12"}},
        {{"AccountName", ""}, {"City", "Mum"}, {"O'Brien 50% Stores/2"}},
        {{"Agent Name", "Moh"}, {"Group", ""}, {"Ravi Kumar/1", "Anil Rao/21"}},
        {{"AccountName", ""}, {"Agent Name", "Moh"}, {"Ravi Kumar/1", "Ravi Kumar/12", "Anil Rao/21"}},
        {{"CaseNo", "1"}, {"Group", ""}, {"Ravi Kumar/1", "Ravi Kumar/12"}},
        {{"CaseNo", "2"}, {"Group", ""}, {"O'Brien 50% Stores/2", "Anil Rao/21"}},
        {{"AccountName", ""}, {"CaseNo", "2"}, {"O'Brien 50% Stores/2"}},  // the whole case number
        {{"AccountName", ""}, {"CaseNo", "1"}, {"Ravi Kumar/1", "Ravi Kumar/12"}},
        {{"City", "pu"}, {"AccountName", "Sita"}, {}},
        {{"Phone", ""}, {"Mobile", ""}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first.pick + "=" + c.first.text + " / " + c.second.pick + "=" + c.second.text).toStdString());
        // Comparing string lists checks the order as well. In the full list the lines run by group
        // name, then party name: CUSTOMERS, Hamlet Debtors, Sundry Debtors, Village Debtors.
        EXPECT_EQ(ecbKeys(CollectionBook::load(QDate(2024, 5, 31), c.first, c.second, false)), c.listed);
    }
}

// A party of a group three levels under the debtors, its instalment written with the group columns
// the account save gives it (its parent, not the debtors, as the parent columns), is in the book;
// one of a group that stands under no debtors' group is not.
TEST_F(CollectionBookTest, APartyOfAGroupAtAnyDepthUnderTheDebtorsIsListed) {
    // The chain climbs from 141 to 140 to 99 and so reaches the debtors, while 142 hangs under 25
    // and does not.
    insertRow(companyConnection(), "AccountsGroup",
              {{"AccountsGroupID", 140}, {"AccountsGroupName", "North Debtors"}, {"UnderGroupID", 99}});
    insertRow(companyConnection(), "AccountsGroup",
              {{"AccountsGroupID", 141}, {"AccountsGroupName", "North Villages"}, {"UnderGroupID", 140}});
    insertRow(companyConnection(), "AccountsGroup",
              {{"AccountsGroupID", 142}, {"AccountsGroupName", "Office Expenses"}, {"UnderGroupID", 25}});
    ecbParty(ecbDeep, "Deep Village", 141, "North Villages", {{"UnderGroupID", 140}});
    ecbParty(ecbAnil, "Stationery", 142, "Office Expenses", {{"UnderGroupID", 25}});
    for (const auto& [ref, party, name, group, under] :
         {std::tuple{6010, ecbDeep, "Deep Village", 141, 140}, std::tuple{6020, ecbAnil, "Stationery", 142, 25}}) {
        // Written out instead of using ecbInstalment, because the instalment must carry both its
        // group and that group's direct parent. With 140 as the parent, a filter that only
        // compared UnderGroupID with 16 would miss this party.
        insertRow(companyConnection(), "Ref",
                  {{"RefID", ref}, {"RefNo", 1}, {"VoucherID", ref}, {"TransactionType", "New Case"},
                   {"AccountID", party}, {"AccountName", name}, {"Method", "New Ref"}, {"RefAmount", 100},
                   {"DC", "D"}, {"DueDate", "2024-05-01"}, {"EntryDate", "2024-04-10"}, {"AccountsGroupID", group},
                   {"UnderGroupID", under}});
    }
    const QStringList listed = ecbKeys(CollectionBook::load(QDate(2024, 5, 31), {"AccountName", ""}, {"Group", ""}, false));
    // Only the two parties in question are checked, so other lines in the book cannot fail this
    // test. The trailing slash is there because these rows have no case number.
    EXPECT_TRUE(listed.contains("Deep Village/")) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains("Stationery/"));
}

// Runs through each entry that has no condition behind it, in either field. A text typed there
// must give exactly one message naming the entry and leave the earlier fill untouched, not an
// empty list or an unfiltered one.
TEST_F(CollectionBookTest, AnEntryWithoutAConditionExplainsItselfAndKeepsTheList) {
    ecbInstalment(5010, 501, cwRavi, "Ravi Kumar", 100, "2024-05-01", "1");
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 1);
    for (const char* entry : {"Phone", "Mobile", "Sale Type", "Supplier Name", "Remarks"}) {
        for (bool second : {false, true}) {
            SCOPED_TRACE(std::string(entry) + (second ? " (second field)" : ""));
            // Clears the message of the previous round, so the count of one below belongs to this
            // click.
            msg->clear();
            QComboBox* combo = second ? w->cboSearch1 : w->cboSearch;
            QLineEdit* box = second ? w->txtSearch1 : w->txtSearch;
            combo->setCurrentIndex(combo->findText(entry));
            box->setText("98");
            w->cmdOK->click();
            ASSERT_EQ(msg->records().size(), 1u);
            EXPECT_EQ(msg->lastText(), CollectionBook::noSearchText(entry));
            EXPECT_TRUE(msg->lastText().contains(entry));
            EXPECT_EQ(w->lv1->model()->rowCount(), 1);
            // Both the text and the entry are put back, so that the next round tests one field
            // alone.
            box->clear();
            combo->setCurrentIndex(second ? 1 : 0);
        }
    }
}

TEST_F(CollectionBookTest, AFailingFillShowsTheErrorBoxAndKeepsTheList) {
    ecbInstalment(5010, 501, cwRavi, "Ravi Kumar", 100, "2024-05-01", "1");
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 1);
    // The party balance is summed from Ledger, so dropping the table after a good first fill makes
    // the second one fail midway. The old line must still be there and the progress bar hidden
    // again, which shows that a failed fill tidies up after itself.
    exec(companyConnection(), "DROP TABLE Ledger");
    w->cmdOK->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error "));
    EXPECT_EQ(w->lv1->model()->rowCount(), 1);
    EXPECT_TRUE(w->ProgressBar1->isHidden());
}

// ---- the window ----

TEST_F(CollectionBookTest, OpensEmptyWithItsColumnsEntriesAndDates) {
    // This voucher's date is the one the to-date is expected to open with, so it must be inserted
    // before the window is created.
    insertRow(companyConnection(), "Voucher",
              {{"VoucherID", 77}, {"TransactionType", "Journal"}, {"EntryDate", "2024-08-14"}});
    // The window is opened here without openBook, which would set the date and fill the list and
    // so hide the opening state.
    book = ShowCollectionRegister();
    ASSERT_TRUE(showActive(book));
    frmCollectionRegister* w = book.data();
    EXPECT_EQ(w->windowTitle(), "EMI COLLECTION BOOK");
    EXPECT_EQ(w->lblHeader->text(), "EMI COLLECTION BOOK");
    ASSERT_EQ(w->lv1->model()->columnCount(), 20);
    const QStringList heads = CollectionBook::headings();
    EXPECT_EQ(heads.first(), "RefID");
    // Two columns share the heading "Balance": the instalment's own and the party's. Code must
    // find them by index, never by heading.
    EXPECT_EQ(heads.at(ColBalance), "Balance");
    EXPECT_EQ(heads.at(ColPartyBalance), "Balance");
    EXPECT_EQ(heads.last(), "Mobile");
    for (int c : {ColType, ColCaseDate, ColPartyBalance, ColPartyBal, ColSaleType, ColSupplierName, ColDetails, ColID})
        EXPECT_TRUE(w->lv1->isColumnHidden(c)) << c;
    for (int c : {ColRefID, ColGroup, ColName, ColCaseNo, ColEmiAmt, ColBalance, ColDays, ColCity, ColMobile})
        EXPECT_FALSE(w->lv1->isColumnHidden(c)) << c;
    EXPECT_EQ(w->lv1->model()->rowCount(), 0);
    EXPECT_EQ(w->cboSearch->currentText(), "AccountName");
    EXPECT_EQ(w->cboSearch1->currentText(), "Group");
    EXPECT_EQ(w->cboSearch->count(), 12);
    EXPECT_EQ(w->cboSearch1->itemText(11), "CaseNo");
    EXPECT_TRUE(w->chkSelectAll->isChecked());
    EXPECT_FALSE(w->chkClear->isChecked());
    EXPECT_TRUE(w->chkPending->isChecked());
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 8, 14));
    EXPECT_EQ(w->txtToDate->text(), "14-08-2024");
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_TRUE(w->Frame1->isHidden());

    // Enter on a typed date moves to OK without filling; Esc closes at once.
    ecbInstalment(5010, 501, cwRavi, "Ravi Kumar", 100, "2024-05-01", "1");
    // A due instalment was added just above, so a fill would now show a row. The list staying at 0
    // rows therefore proves that Enter only takes over the date and moves the focus.
    w->txtToDate->setFocus();
    w->txtToDate->setText("31-05-2024");
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 5, 31));
    EXPECT_TRUE(w->cmdOK->hasFocus());
    EXPECT_EQ(w->lv1->model()->rowCount(), 0);
    QTest::keyClick(keyTarget(w->cmdOK), Qt::Key_Escape);
    QApplication::processEvents();
    // Closing may destroy the window or merely hide it; the test accepts either.
    EXPECT_TRUE(book.isNull() || !book->isVisible());
}

// The lines a fill lists are ticked as "Select All" stands, at opening (ticked) and after it is
// cleared or ticked again.
TEST_F(CollectionBookTest, SelectAllTicksAndClearsEveryLineAndAFillTicksAsItStands) {
    ecbInstalment(5010, 501, cwRavi, "Ravi Kumar", 100, "2024-05-01", "1");
    ecbInstalment(5020, 502, cwRavi, "Ravi Kumar", 100, "2024-05-02", "1");
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 2);
    // The tick lives in the check state of the RefID column, one per row, and is read from the
    // model rather than from the drawn list.
    const auto ticks = [w] {
        QVector<Qt::CheckState> out;
        for (int i = 0; i < w->lv1->model()->rowCount(); ++i)
            out << Qt::CheckState(w->lv1->model()->index(i, ColRefID).data(Qt::CheckStateRole).toInt());
        return out;
    };
    EXPECT_EQ(ticks(), QVector<Qt::CheckState>({Qt::Checked, Qt::Checked}));
    w->chkSelectAll->click();  // now unticked
    EXPECT_EQ(ticks(), QVector<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked}));
    // The refill builds the lines anew; they stay unticked only because the fill follows the
    // checkbox.
    w->cmdOK->click();
    EXPECT_EQ(ticks(), QVector<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked}));
    w->chkSelectAll->click();
    EXPECT_EQ(ticks(), QVector<Qt::CheckState>({Qt::Checked, Qt::Checked}));
    // Changes one line through the model, as a click on its box would. "Select All" itself stays
    // ticked, which is why the next fill ticks this line again.
    w->lv1->model()->setData(w->lv1->model()->index(1, ColRefID), Qt::Unchecked, Qt::CheckStateRole);
    w->cmdOK->click();  // a line unticked by hand comes ticked again with the next fill
    EXPECT_EQ(ticks(), QVector<Qt::CheckState>({Qt::Checked, Qt::Checked}));
}

// ---- print and workbook ----

TEST_F(CollectionBookTest, PrintsEveryLineWithTheAmountInN1AndTheTotalInON3) {
    // The addresses are 60 and 55 characters long to overrun the 50 that the print row keeps; the
    // checks on c2 and c3 expect exactly 50.
    exec(companyConnection(), "UPDATE Company SET address = ?, address2 = ?, TINNo = ?",
         {QString(60, 'A'), QString(55, 'B'), "TIN-9"});
    ecbParty(ecbObrien, "Zero Party", 99, "CUSTOMERS", {{"city", "Pune"}, {"mobile", "9000000001"}});
    ecbInstalment(5010, 501, cwRavi, "Ravi Kumar", 1200, "2024-05-01", "1", 3);
    ecbSetOff(5010, 200);
    ecbInstalment(5020, 502, ecbObrien, "Zero Party", 800.5, "2024-05-21", "7", 1);
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 2);
    w->lv1->model()->setData(w->lv1->model()->index(1, ColRefID), Qt::Checked, Qt::CheckStateRole);  // ticks do not matter
    w->cmdPrint->click();
    QApplication::processEvents();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();

    // The print hands its lines over through a table, so the test reads the rows back instead of
    // looking at the preview.
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap& r = rows.at(0);
    EXPECT_EQ(r.value("t1").toString(), "CUSTOMERS");
    EXPECT_EQ(r.value("t2").toString(), "Ravi Kumar");
    EXPECT_EQ(r.value("t3").toString(), "10-04-2024");
    EXPECT_EQ(r.value("t4").toString(), "1");
    EXPECT_EQ(r.value("t5").toString(), "New Case");
    // The party has neither an opening balance nor ledger rows here, and zero is written as a
    // credit.
    EXPECT_EQ(r.value("t6").toString(), "0 Cr.");
    EXPECT_EQ(r.value("t7").toString(), "01-05-2024");
    EXPECT_EQ(r.value("t8").toString(), "Pune");
    EXPECT_EQ(r.value("t19").toString(), "9876500001");
    // The three amounts belong together: 1200 due less 200 received leaves 1000.
    EXPECT_EQ(r.value("n1").toDouble(), 1200);
    EXPECT_EQ(r.value("n2").toDouble(), 200);
    EXPECT_EQ(r.value("n3").toDouble(), 1000);
    EXPECT_EQ(r.value("n4").toDouble(), 30);
    EXPECT_EQ(r.value("n5").toDouble(), 3);
    EXPECT_EQ(r.value("n6").toDouble(), 0);
    EXPECT_EQ(r.value("n7").toDouble(), 0);
    // The total, 1000 + 800.5, is repeated on every row and is not a running sum, so the first row
    // already holds the full figure.
    EXPECT_EQ(r.value("on3").toDouble(), 1800.5);
    EXPECT_EQ(rows.at(1).value("on3").toDouble(), 1800.5);
    EXPECT_EQ(rows.at(1).value("n1").toDouble(), 800.5);
    EXPECT_EQ(rows.at(1).value("n4").toDouble(), 10);
    EXPECT_EQ(r.value("t16").toString(), "COLLECTION REGISTER AS ON ");
    EXPECT_EQ(r.value("t17").toString(), "31-05-2024");
    EXPECT_EQ(r.value("c1").toString(), login().CurrentCompanyName);
    EXPECT_EQ(r.value("c2").toString(), QString(50, 'A'));
    EXPECT_EQ(r.value("c3").toString(), QString(50, 'B'));
    EXPECT_EQ(r.value("c7").toString(), "TIN-9");
    frmPrint1* preview = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(preview, nullptr);
    // The preview is a window of its own, and TearDown deletes only the book.
    delete preview;
}

// "Select All" starts ticked and the lines a fill lists come ticked with it, so the workbook of a
// book just filled holds every line: each amount a number shown "0.00" that a spreadsheet sums,
// and under the lines the book's total. Hand-counted: Asha Thakur's 1,500.50 and Sunita Pawar's
// two instalments of 800 with 300 received against the first, so 1,500.50 + 500.00 + 800.00 =
// 2,800.50.
TEST_F(CollectionBookTest, AFilledBookExportsEveryLineWithItsAmountsAsNumbersAndTheTotal) {
    ecbParty(4501, "Asha Thakur", 99, "CUSTOMERS");
    ecbParty(4502, "Sunita Pawar", 99, "CUSTOMERS");
    ecbInstalment(45010, 451, 4501, "Asha Thakur", 1500.5, "2024-05-01", "1");
    ecbInstalment(45020, 452, 4502, "Sunita Pawar", 800, "2024-05-02", "2", 1);
    ecbInstalment(45021, 452, 4502, "Sunita Pawar", 800, "2024-05-20", "2", 2);
    ecbSetOff(45020, 300);
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 3);
    ASSERT_EQ(w->txtBalance->text(), "2800.50");
    ASSERT_TRUE(w->chkSelectAll->isChecked());

    // The slot is called directly because it returns the path of the workbook. An empty path means
    // that no workbook was made, and the last message is then printed as the reason.
    const QString path = w->cmdExcel_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->lastText().toStdString();
    const QJsonArray rows = openpyxlRows(path);
    ASSERT_EQ(rows.size(), 8);  // two titles, the headings, three lines, an empty row, the total
    struct Line {
        const char* name;
        double emi, received, balance;
        int days;
    };
    // Days run to 31 May: 30 from 1 May, 29 from 2 May and 11 from 20 May. The 300 counts only
    // against the first of the two instalments, through its RefID.
    const Line lines[] = {{"Asha Thakur", 1500.5, 0, 1500.5, 30}, {"Sunita Pawar", 800, 300, 500, 29},
                          {"Sunita Pawar", 800, 0, 800, 11}};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const Line& l = lines[i];
        // Sheet rows count from 1 and the first three hold the titles and headings, so the first
        // line is in row 4.
        const int row = 4 + i;
        SCOPED_TRACE(row);
        EXPECT_EQ(sheetCell(rows, row, 2).at(1).toString(), l.name);
        // A sheet cell comes back as type, value and number format. Type "n" is what lets a
        // spreadsheet add the column up; a text cell could show the same digits and fail here.
        for (const auto& [col, value] : {std::pair{6, l.emi}, std::pair{7, l.received}, std::pair{8, l.balance}}) {
            EXPECT_EQ(sheetCell(rows, row, col).at(0).toString(), "n") << col;
            EXPECT_EQ(sheetCell(rows, row, col).at(1).toDouble(), value) << col;
            EXPECT_EQ(sheetCell(rows, row, col).at(2).toString(), "0.00") << col;
        }
        EXPECT_EQ(sheetCell(rows, row, 10).at(0).toString(), "n");  // the days
        EXPECT_EQ(sheetCell(rows, row, 10).at(1).toInt(), l.days);
        // Summed from the cells themselves, so that the total in row 8 is compared with what the
        // sheet really holds.
        sum += sheetCell(rows, row, 8).at(1).toDouble();
    }
    EXPECT_DOUBLE_EQ(sum, 2800.5);
    EXPECT_EQ(sheetCell(rows, 7, 1).at(0).toString(), "");
    EXPECT_EQ(sheetCell(rows, 8, 1).at(1).toString(), "Total");
    EXPECT_EQ(sheetCell(rows, 8, 2).at(0).toString(), "n");
    EXPECT_EQ(sheetCell(rows, 8, 2).at(1).toDouble(), 2800.5);
    EXPECT_EQ(sheetCell(rows, 8, 2).at(2).toString(), "0.00");
}

TEST_F(CollectionBookTest, TheWorkbookHoldsTheTickedLinesInTheirListRows) {
    for (int i = 1; i <= 6; ++i) {
        const qint64 id = 4400 + i;
        const QString name = QString("Party %1").arg(i);
        // The number is padded to two digits, so party 1 gets 9000000001 and each party has a
        // ten-digit mobile of its own.
        ecbParty(id, name, 99, "CUSTOMERS", {{"mobile", QString("90000000%1").arg(i, 2, 10, QChar('0'))}});
        ecbInstalment(id * 10, id, id, name, 100.0 * i, "2024-05-01", QString::number(i));
    }
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_EQ(w->lv1->model()->rowCount(), 6);

    struct Case {
        QVector<int> ticked;       // list positions from 1
        QVector<int> filledRows;   // sheet rows from 1 below the headings
    };
    // A ticked line keeps its place in the sheet: position p goes to row p + 3, so 2 and 5 fill
    // rows 5 and 8 and the rows between stay blank. With nothing ticked a workbook is still
    // written, holding the titles and headings.
    const Case cases[] = {{{2, 5}, {5, 8}}, {{}, {}}, {{1, 6}, {4, 9}}};
    for (const Case& c : cases) {
        // Sets all six ticks each time, so nothing is carried over from the case before.
        for (int i = 0; i < 6; ++i)
            w->lv1->model()->setData(w->lv1->model()->index(i, ColRefID),
                                     c.ticked.contains(i + 1) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        const QString path = w->cmdExcel_Click();
        ASSERT_FALSE(path.isEmpty()) << msg->lastText().toStdString();
        // the only word of the export is where the workbook went
        EXPECT_EQ(msg->texts(), QStringList{exportedFileText(path)});
        // Emptied for each case, because the check above expects exactly one message.
        msg->clear();
        const QMap<QString, QString> cells = readSheetCells(path);
        EXPECT_EQ(cells.value("A1"), login().CurrentCompanyName);
        // The from-date is the one the window opened with, as openBook sets only the to-date.
        EXPECT_EQ(cells.value("A2"), "EMI COLLECTION BOOK From : 01-04-2024 To : 31-05-2024");
        EXPECT_EQ(cells.value("A3"), "Group");
        EXPECT_EQ(cells.value("B3"), "Name");
        EXPECT_EQ(cells.value("F3"), "EMI Amt.");
        EXPECT_EQ(cells.value("H3"), "Balance");
        EXPECT_EQ(cells.value("I3"), "Due Dt.");
        EXPECT_EQ(cells.value("S3"), "Mobile");
        // The list has 20 columns but the sheet leaves out the RefID, so it ends at S. A list
        // column's index is therefore also its sheet column number: column 1, the group, is A.
        EXPECT_FALSE(cells.contains("T3"));
        // Runs to row 10, one below the sixth line, to show that nothing spills past the list.
        for (int row = 4; row <= 10; ++row) {
            const int position = row - 3;
            const bool filled = c.filledRows.contains(row);
            SCOPED_TRACE(row);
            EXPECT_EQ(cells.value(QString("B%1").arg(row)), filled ? QString("Party %1").arg(position) : QString());
            if (filled) {
                EXPECT_EQ(cells.value(QString("A%1").arg(row)), "CUSTOMERS");
                EXPECT_EQ(cells.value(QString("E%1").arg(row)), QString::number(position));
                EXPECT_EQ(cells.value(QString("F%1").arg(row)), QString::number(100 * position));  // a number
                EXPECT_EQ(cells.value(QString("S%1").arg(row)), QString("90000000%1").arg(position, 2, 10, QChar('0')));
            }
        }
        // An xlsx file is a zip of XML parts; merged cells and fill colours are not in the cell
        // values, so they are looked up in the raw parts.
        const auto zip = readZip(path);
        const QByteArray sheet = zip.value("xl/worksheets/sheet1.xml");
        EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:I1\"/>"));
        EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A2:I2\"/>"));
        EXPECT_TRUE(zip.value("xl/styles.xml").contains("FF308DB1"));  // the headings' fill
    }
    EXPECT_TRUE(msg->records().empty());
}

// A book longer than the first pages the list lays out: the lines paid off are left out before
// the pages are cut, the total counts every listed line at once, and the print and the
// workbook reach the lines not yet read, in the book's order.
TEST_F(CollectionBookTest, ALongBookPagesItsLinesWithTheTotalOfAllAtOnce) {
    // Tied to the page size rather than a fixed count, so the book stays longer than the first
    // pages if that size changes.
    const int n = 4 * TypedListModel::kPageRows;
    {
        // The inserts share one transaction, which must be committed before the window opens and
        // reads them.
        Transaction t(companyDb());
        for (int i = 1; i <= n; ++i) {
            ecbInstalment(20000 + i, 501, cwRavi, "Ravi Kumar", 10.25, "2024-05-01", "1", i);
            if (i % 3 == 0)
                ecbSetOff(20000 + i, 10.25);  // paid off: not listed
        }
        t.commit();
    }
    // Integer division counts the multiples of 3 up to n: with n = 400, 133 lines are paid off and
    // 267 are listed.
    const int listed = n - n / 3;
    frmCollectionRegister* w = openBook(QDate(2024, 5, 31));
    ASSERT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    // totalRows counts the whole book while rowCount counts only the rows read so far. The strict
    // comparison makes sure that paging is really at work in this test.
    EXPECT_EQ(w->lv1Rows->totalRows(), listed);
    EXPECT_LT(w->lv1Rows->rowCount(), listed);
    // Worked out in whole paise to avoid rounding: 267 lines of 1025 paise would be 273675, or
    // 2736.75. It must be right while most lines are still unread.
    EXPECT_EQ(w->txtBalance->text(), Amount::fromPaise(1025 * listed).format00());

    w->cmdPrint->click();
    QApplication::processEvents();
    ASSERT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_EQ(ReadPrintingRows().size(), listed);
    // Printing has pulled in the remaining pages, so the model now holds every line and the order
    // can be checked over the whole book.
    ASSERT_EQ(w->lv1Rows->rowCount(), listed);
    QStringList keys;
    for (int i = 0; i < w->lv1Rows->rowCount(); ++i)
        keys << w->lv1Rows->cellText(i, ColRefID);
    QStringList expected;
    for (int i = 1; i <= n; ++i)
        if (i % 3 != 0)
            expected << QString::number(20000 + i);
    EXPECT_EQ(keys, expected);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));

    // the workbook, from a fresh fill, holds every ticked line in its list row
    w->cmdOK->click();
    // The new fill starts again with the first pages only. Without it the rows read for the print
    // would still be there, and the export would not have to fetch any.
    ASSERT_LT(w->lv1Rows->rowCount(), listed);
    // setChecked does not emit clicked, so the slot is called by hand to tick the lines, those not
    // yet read included.
    w->chkSelectAll->setChecked(true);
    w->chkSelectAll_Click();
    const QString path = w->cmdExcel_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->lastText().toStdString();
    const QMap<QString, QString> cells = readSheetCells(path);
    // Three rows of titles and headings put the last line in row listed + 3. The row after it is
    // the empty one above the total.
    EXPECT_EQ(cells.value(QStringLiteral("B%1").arg(listed + 3)), "Ravi Kumar");
    EXPECT_FALSE(cells.contains(QStringLiteral("B%1").arg(listed + 4)));
}

}  // namespace hv::test
