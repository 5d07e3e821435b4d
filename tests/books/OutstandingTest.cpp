// The outstanding analysis (receivable with its agent rule, filters and pick-lists, grouped,
// payable), its prints, the SMS queue and the WhatsApp and ledger hand-overs; and the over-all
// balance report with its workbook.
#include "app/Helpers.h"
#include "app/SmsGateway.h"
#include "app/SmsTemplateStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemoryKeyring.h"
#include "books/BooksFixture.h"
#include "books/Outstanding.h"
#include "books/frmLogBook.h"
#include "books/frmOutstanding.h"
#include "books/frmOverAllBalanceReport.h"
#include "support/OpenpyxlSheets.h"
#include "support/ScriptedMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kOsCreditor = 8201, kOsSubDebtor = 8202, kOsNoCase = 8203;

class OutstandingTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 61}, {"AccountsGroupName", "Village Debtors"}, {"UnderGroupID", 16}});
        struct P {
            qint64 id;
            const char *name, *group, *city, *mobile, *area;
            int groupId;
        };
        exec(db(), "UPDATE Account SET AccountsGroupName = 'Sundry Debtors', City = 'Pune', Mobile = '98000000', OT20 = 'East' "
                   "WHERE AccountsGroupID = 16");
        exec(db(), "UPDATE Account SET City = 'O''Town', Mobile = '' WHERE AccountID = ?", {kBkONeil});
        for (const P& p : {P{kOsCreditor, "Creditor C", "Sundry Creditors", "Nasik", "97000000", "West", 17},
                           P{kOsSubDebtor, "Village D", "Village Debtors", "Satara", "96000000", "West", 61},
                           P{kOsNoCase, "Walk-in E", "Sundry Debtors", "Pune", "95000000", "East", 16}})
            insertRow(db(), "Account",
                      {{"AccountID", p.id}, {"AccountName", p.name}, {"AccountsGroupID", p.groupId},
                       {"AccountsGroupName", p.group}, {"City", p.city}, {"Mobile", p.mobile}, {"OT20", p.area},
                       {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}});
        // Loan cases: Party A through agent Ravi, Party B without an agent, O'Neil through Sunil,
        // the creditor and the sub-group debtor through Ravi; Walk-in E has none.
        qint64 v = 700;
        for (auto [party, broker] : {std::pair<qint64, QVariant>{kBkPartyA, "Ravi"}, {kBkPartyB, QVariant()},
                                     {kBkONeil, "Sunil"}, {kOsCreditor, "Ravi"}, {kOsSubDebtor, "Ravi"}})
            insertRow(db(), "Voucher", {{"VoucherID", ++v}, {"TransactionType", "New Case"}, {"PartyID", party},
                                        {"BrokerName", broker}, {"EntryDate", "2024-04-02"}});
        insertRow(db(), "Voucher", {{"VoucherID", ++v}, {"TransactionType", "New Case"}, {"PartyID", kBkPartyA},
                                    {"BrokerName", "Ravi"}, {"EntryDate", "2024-04-03"}});
        ledger(1, "New Case", QDate(2024, 5, 1), kBkPartyA, "Party A", 5000, "D");
        ledger(1, "Stock Issue", QDate(2024, 5, 2), kBkPartyA, "Party A", 700, "D");
        ledger(2, "New Case", QDate(2024, 5, 1), kBkPartyB, "Party B", 1250.5, "D");
        ledger(2, QString(), QDate(2024, 5, 1), kBkPartyB, "Party B", 50, "D");   // a line of no kind
        ledger(3, "New Case", QDate(2024, 5, 1), kBkONeil, "O'Neil Traders", 800, "D");
        ledger(4, "Journal", QDate(2024, 5, 1), kOsCreditor, "Creditor C", 300, "D");
        ledger(5, "New Case", QDate(2024, 5, 1), kOsSubDebtor, "Village D", 400, "D");
        ledger(5, "Quick Receipt", QDate(2024, 5, 3), kOsSubDebtor, "Village D", 400, "C");  // back to zero
        ledger(6, "Journal", QDate(2024, 5, 1), kOsNoCase, "Walk-in E", 900, "D");
        ledger(7, "Journal", QDate(2024, 5, 1), kBkRent, "Rent", 900, "D");
        ledger(8, "Journal", QDate(2024, 6, 1), kBkPartyA, "Party A", 6500, "C");   // after the as-on date below
    }
    static QDate asOn() { return QDate(2024, 5, 31); }
    // The window shown as on asOn() with OK pressed on its first view: four receivables, 7,350.50.
    static void loadReceivables(frmOutstanding& w) {
        showNow(&w);
        setPickerDate(w.dtpDate, asOn());
        w.cmdOK->click();
        ASSERT_EQ(w.receivableRows->rowCount(), 4);
        EXPECT_EQ(w.txtBalance->text(), "7,350.50");
    }
    static QStringList names(const QVector<OutstandingParty>& ps) {
        QStringList out;
        for (const OutstandingParty& p : ps)
            out << p.name + " " + p.balance.format00();
        return out;
    }
};

// The receivable list under each filter: the agent rule of loan cases (dropped with both
// families, which also count stock lines and lines of no kind), the families, the limit and the
// begins-with boxes taking typed text literally.
TEST_F(OutstandingTest, ReceivableListFollowsItsRulesAndFilters) {
    struct Case {
        const char* what;
        OutstandingFilter filter;
        QStringList expected;
    };
    OutstandingFilter limit;
    limit.limit = Amount::fromTyped("1,250.50");
    OutstandingFilter both;
    both.customers = both.suppliers = true;
    OutstandingFilter customers;
    customers.customers = true;
    OutstandingFilter suppliers;
    suppliers.suppliers = true;
    OutstandingFilter agent;
    agent.agent = "ra";
    OutstandingFilter apostrophe;
    apostrophe.account = "O'N";
    OutstandingFilter wildcard;
    wildcard.account = "%";
    const Case cases[] = {
        {"plain: loan-case parties, no stock or kind-less lines", {},
         {"Creditor C 300.00", "O'Neil Traders 800.00", "Party A 5000.00", "Party B 1250.50"}},
        {"limit 1,250.50 includes 1250.50", limit, {"Creditor C 300.00", "O'Neil Traders 800.00", "Party B 1250.50"}},
        {"both families: every party, every line", both,
         {"Creditor C 300.00", "O'Neil Traders 800.00", "Party A 5700.00", "Party B 1300.50", "Walk-in E 900.00"}},
        {"customers only", customers, {"O'Neil Traders 800.00", "Party A 5000.00", "Party B 1250.50"}},
        {"suppliers only", suppliers, {"Creditor C 300.00"}},
        {"agent prefix or no agent", agent, {"Creditor C 300.00", "Party A 5000.00", "Party B 1250.50"}},
        {"an apostrophe is text", apostrophe, {"O'Neil Traders 800.00"}},
        {"a wildcard is text", wildcard, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(joined(names(LoadOutstandingReceivable(asOn(), c.filter))), joined(c.expected));
    }
    // A line after the as-on date counts in no balance.
    EXPECT_EQ(names(LoadOutstandingReceivable(QDate(2024, 6, 30), {})),
              QStringList({"Creditor C 300.00", "O'Neil Traders 800.00", "Party B 1250.50"}));
}

// Pick-list selections are bound values: a city with an apostrophe, two cities, groups by key.
TEST_F(OutstandingTest, PickListSelectionsChooseByBoundValues) {
    OutstandingFilter f;
    f.pick = OutstandingPick::City;
    f.picked = {"O'Town", "Nasik"};
    EXPECT_EQ(joined(names(LoadOutstandingReceivable(asOn(), f))), joined(QStringList({"Creditor C 300.00", "O'Neil Traders 800.00"})));
    f.pick = OutstandingPick::Group;
    f.pickedGroups = {17, 61};
    EXPECT_EQ(joined(names(LoadOutstandingReceivable(asOn(), f))), joined(QStringList({"Creditor C 300.00"})));
    EXPECT_TRUE(OutstandingCityChoices().contains("O'Town"));
    EXPECT_EQ(joined(OutstandingAreaChoices()), "East\nWest");
    const auto groups = OutstandingGroupChoices();
    ASSERT_EQ(groups.size(), 4);  // with the company's own group under the debtors
    EXPECT_EQ(groups[3], qMakePair(QStringLiteral("Village Debtors"), qint64(61)));
}

TEST_F(OutstandingTest, GroupedAndPayableListsCountEveryLine) {
    ledger(9, "Journal", QDate(2024, 5, 5), kOsCreditor, "Creditor C", 1300, "C");  // creditor now 1000 Cr
    QStringList grouped;
    for (const OutstandingGroupRow& r : LoadOutstandingReceivableGroups(asOn()))
        grouped << (r.heading ? "# " + r.name : r.name + " " + r.balance.format00() + " " + r.groupName);
    EXPECT_EQ(joined(grouped), joined(QStringList({"# Sundry Debtors", "O'Neil Traders 800.00 Sundry Debtors", "Party A 5700.00 Sundry Debtors",
                                    "Party B 1300.50 Sundry Debtors", "Walk-in E 900.00 Sundry Debtors", "# Sundry Creditors",
                                    "# Village Debtors", "# CUSTOMERS"})));
    EXPECT_EQ(joined(names(LoadOutstandingPayable(asOn(), false, false))), joined(QStringList({"Creditor C -1000.00"})));
    EXPECT_TRUE(LoadOutstandingPayable(asOn(), true, false).isEmpty());
    EXPECT_EQ(OutstandingTotalText({}), "0.00");
    EXPECT_EQ(OutstandingTotalText({Amount::fromPaise(100000000), Amount::fromPaise(23456750)}), "12,34,567.50");
}

// A group two levels below the debtors' and the creditors' groups: its parties are the analysis's
// own, in every list and among the group choices.
TEST_F(OutstandingTest, PartiesOfGroupsAtAnyDepthBelowDebtorsAndCreditorsAreListed) {
    insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 62}, {"AccountsGroupName", "Hamlet Debtors"}, {"UnderGroupID", 61}});
    insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 63}, {"AccountsGroupName", "Mill Suppliers"}, {"UnderGroupID", 17}});
    insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 64}, {"AccountsGroupName", "Grain Mills"}, {"UnderGroupID", 63}});
    for (auto [id, name, group, groupName] :
         {std::tuple<qint64, const char*, int, const char*>{8301, "Hamlet H", 62, "Hamlet Debtors"},
          {8302, "Mill M", 64, "Grain Mills"}})
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group},
                                    {"AccountsGroupName", groupName}, {"City", "Pune"}, {"OpBal", 0.0}, {"DC", "D"},
                                    {"OpBal1", 0.0}});
    insertRow(db(), "Voucher", {{"VoucherID", 790}, {"TransactionType", "New Case"}, {"PartyID", 8301},
                                {"EntryDate", "2024-04-02"}});
    ledger(20, "Journal", QDate(2024, 5, 6), 8301, "Hamlet H", 250, "D");
    ledger(21, "Journal", QDate(2024, 5, 6), 8302, "Mill M", 400, "C");
    EXPECT_TRUE(names(LoadOutstandingReceivable(asOn(), {})).contains("Hamlet H 250.00"));
    EXPECT_TRUE(names(LoadOutstandingPayable(asOn(), false, false)).contains("Mill M -400.00"));
    QStringList grouped;
    for (const OutstandingGroupRow& r : LoadOutstandingReceivableGroups(asOn()))
        grouped << (r.heading ? "# " + r.name : r.name + " " + r.balance.format00());
    const qsizetype hamlet = grouped.indexOf("# Hamlet Debtors");
    ASSERT_GE(hamlet, 0) << joined(grouped);
    EXPECT_EQ(grouped.value(hamlet + 1), "Hamlet H 250.00");
    QStringList choices;
    for (const auto& [name, id] : OutstandingGroupChoices())
        choices << name;
    for (const char* g : {"Hamlet Debtors", "Mill Suppliers", "Grain Mills"})
        EXPECT_TRUE(choices.contains(QString::fromLatin1(g))) << g;
    // A picked group takes the groups below it: Village Debtors reaches Hamlet H one level down.
    OutstandingFilter f;
    f.pick = OutstandingPick::Group;
    f.pickedGroups = {61};
    EXPECT_EQ(joined(names(LoadOutstandingReceivable(asOn(), f))), joined(QStringList({"Hamlet H 250.00"})));
}

// After the payables, the grouped receivables show their own parties' total, not the payables'.
TEST_F(OutstandingTest, GroupedReceivableTotalIsItsOwnAfterTheSwitch) {
    ledger(9, "Journal", QDate(2024, 5, 5), kOsCreditor, "Creditor C", 1300, "C");  // creditor now 1000 Cr
    frmOutstanding w;
    showNow(&w);
    setPickerDate(w.dtpDate, asOn());
    w.cmdPayable->click();
    w.cmdOK->click();
    EXPECT_EQ(w.txtBalance->text(), "1,000.00");
    w.cmdReceivable->click();
    w.chkGroups->setChecked(true);
    w.cmdOK->click();
    EXPECT_EQ(w.txtBalance->text(), "8,700.50");  // 800 + 5700 + 1300.50 + 900
}

// The total under a list is that list's: a view chosen shows the total of the rows it holds, and
// nothing over a list not loaded yet, never the total the view before left.
TEST_F(OutstandingTest, TheTotalIsTheShownListsWhenTheViewChanges) {
    frmOutstanding w;
    loadReceivables(w);
    ledger(9, "Journal", QDate(2024, 5, 5), kOsCreditor, "Creditor C", 1300, "C");  // creditor now 1000 Cr

    w.cmdPayable->click();
    EXPECT_EQ(w.payableRows->rowCount(), 0);
    EXPECT_EQ(w.txtBalance->text(), "");
    w.cmdOK->click();
    EXPECT_EQ(w.txtBalance->text(), "1,000.00");
    w.chkGroups->setChecked(true);  // the payables have no grouped list
    EXPECT_EQ(w.txtBalance->text(), "");

    w.cmdReceivable->click();
    EXPECT_EQ(w.groupRows->rowCount(), 0);
    EXPECT_EQ(w.txtBalance->text(), "");
    w.chkGroups->setChecked(false);
    EXPECT_EQ(w.receivableRows->rowCount(), 4);
    EXPECT_EQ(w.txtBalance->text(), "7,350.50");
    w.cmdPayable->click();
    EXPECT_EQ(w.txtBalance->text(), "1,000.00");
}

// The window: OK loads the view, the total; Print takes the ticked receivable rows; the grouped
// print takes every party row; the payable print every row; a refused limit keeps the list.
TEST_F(OutstandingTest, WindowLoadsAndPrintsEachView) {
    ScriptedMsg msg;
    frmOutstanding w;
    loadReceivables(w);
    w.receivableRows->setTicked(3, true);  // Party B
    w.cmdPrint->click();
    auto printed = printingRows();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].value("t1").toString(), "Party B");
    EXPECT_DOUBLE_EQ(printed[0].value("n1").toDouble(), 1250.5);
    EXPECT_EQ(printed[0].value("t20").toString(), "Pune");
    EXPECT_EQ(printed[0].value("t31").toString(), "Sundry Debtors");
    EXPECT_EQ(printed[0].value("t17").toString(), "OUTSTANDING RECEIVABLE REPORT AS ON : 31-05-2024");
    w.cmdSlips->click();
    EXPECT_EQ(printingRows().size(), 1);

    w.chkGroups->setChecked(true);
    w.cmdOK->click();
    w.cmdPrint->click();
    printed = printingRows();
    ASSERT_EQ(printed.size(), 5);  // the party rows (the creditor in debit too), never the headings
    EXPECT_EQ(printed[0].value("t20").toString(), "");

    w.cmdPayable->click();
    w.chkGroups->setChecked(false);
    ledger(9, "Journal", QDate(2024, 5, 5), kOsCreditor, "Creditor C", 1300, "C");
    w.cmdOK->click();
    w.cmdPrint->click();
    printed = printingRows();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].value("t17").toString(), "OUTSTANDING PAYABLE REPORT AS ON : 31-05-2024");
    EXPECT_DOUBLE_EQ(printed[0].value("n1").toDouble(), 1000.0);

    // A limit that is no amount is refused and the list stays.
    w.cmdReceivable->click();
    w.txtMin->setText("1,5");
    w.cmdOK->click();
    EXPECT_TRUE(msg.lastText().contains("1,5"));
    EXPECT_EQ(w.receivableRows->rowCount(), 4);
}

// Pick-list: ticks apply to the next OK and are dropped after it; Esc closes the pop-up first.
TEST_F(OutstandingTest, WindowPickListAppliesOnceAndEscClosesItFirst) {
    frmOutstanding w;
    showNow(&w);
    setPickerDate(w.dtpDate, asOn());
    w.cmdEdit2->click();
    ASSERT_TRUE(w.fraSearch->isVisible());
    const int nasik = w.lv1Rows->rowCount() > 0 ? 0 : -1;
    ASSERT_EQ(w.lv1Rows->cellText(nasik, 0), "Nasik");
    w.lv1Rows->setTicked(nasik, true);
    QTest::keyClick(w.lv1, Qt::Key_Escape);
    EXPECT_FALSE(w.fraSearch->isVisible());
    EXPECT_TRUE(w.isVisible());
    w.cmdOK->click();
    EXPECT_EQ(w.receivableRows->rowCount(), 1);
    w.cmdOK->click();
    EXPECT_EQ(w.receivableRows->rowCount(), 4);
}

// The SMS queue: one encoded request per ticked party with a mobile, the placeholders filled,
// parties without a mobile left out, nothing queued without a gateway or a template.
TEST_F(OutstandingTest, SmsQueueHoldsOneEncodedRequestPerPartyWithAMobile) {
    ScriptedMsg msg;
    MemoryKeyring keyring;  // the gateway's key
    const qint64 id = SaveSmsTemplate(db(), 0, "Outstanding Receivable",
                                      "{Party Name} & {Party Name}: Rs.{Balance as on Date} on {Date} {Unknown}", "");
    SetSmsTemplateSwitch(db(), id, true);
    frmOutstanding w;
    showNow(&w);
    setPickerDate(w.dtpDate, asOn());
    w.cmdOK->click();
    w.cmdSMS->click();
    EXPECT_TRUE(w.fraSMS->isVisible());

    // No gateway: refused, nothing queued.
    w.receivableRows->tickAll(true);
    w.cmdSendSMS->click();
    EXPECT_EQ(msg.lastText(), OutstandingSmsNoGatewayText());
    // A gateway that cannot be reached: each request is logged as not sent and stays queued.
    storeGatewaySettings({"http://127.0.0.1:1/send?key=k", "&to=", "&text=", "", false});
    w.cmdSendSMS->click();
    EXPECT_TRUE(msg.lastText().startsWith("0 SMS sent\r1 parties without a mobile number are left out.\r3 SMS could "
                                          "not be sent and stay in the queue"))
        << msg.lastText().toStdString();
    EXPECT_EQ(scalar(QString::fromUtf8(SmsDb), "SELECT COUNT(*) FROM Printing1 WHERE M2 LIKE 'Not sent: %'").toInt(), 3);
    const auto queue = rows(QString::fromUtf8(SmsDb), "SELECT M1, M3, M4 FROM Printing ORDER BY rowid");
    ASSERT_EQ(queue.size(), 3);
    EXPECT_EQ(queue[2].value("M3").toString(), "98000000");
    EXPECT_EQ(queue[2].value("M4").toString(), "1250.50");
    EXPECT_TRUE(queue[2].value("M1").toString().startsWith("http://127.0.0.1:1/send?key=********&to=98000000&text="))
        << "the queue holds the key's mark";
    const QUrl url(queue[2].value("M1").toString());
    EXPECT_EQ(QUrlQuery(url).queryItemValue("to"), "98000000");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded),
              "Party B & Party B: Rs.1250.50 on 31-05-2024 {Unknown}");

    // A gateway on the loopback: every queued request goes out, each reply is in the SMS log with
    // its text and the request masked, and the queue is empty; the count shown is the count sent.
    std::mutex seenMutex;
    QStringList seen;
    LoopbackHttpServer gateway([&](const std::string& path) -> std::optional<std::string> {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen << QString::fromStdString(path);
        return LoopbackHttpServer::answer("200 OK", "text/plain", "OK:" + std::to_string(seen.size()));
    });
    storeGatewaySettings({gateway.url("/send?key=k"), "&to=", "&text=", "", false});
    w.cmdSendSMS->click();
    EXPECT_TRUE(msg.lastText().startsWith("3 SMS sent\r1 parties without")) << msg.lastText().toStdString();
    EXPECT_EQ(seen.size(), 3);
    // The gateway receives its key, which neither the queue nor the log holds.
    EXPECT_TRUE(seen[2].startsWith("/send?key=k&to=98000000&text=")) << seen[2].toStdString();
    EXPECT_EQ(scalar(QString::fromUtf8(SmsDb), "SELECT COUNT(*) FROM Printing").toInt(), 0);
    const auto log = rows(QString::fromUtf8(SmsDb), "SELECT M1, M2, M3, M4 FROM Printing1 WHERE M2 LIKE 'OK:%' "
                                                    "ORDER BY rowid");
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].value("M3").toString(), "98000000");
    EXPECT_EQ(log[2].value("M4").toString(), "Party B & Party B: Rs.1250.50 on 31-05-2024 {Unknown}");
    EXPECT_FALSE(log[2].value("M1").toString().contains("key=k")) << "the gateway's key is masked";

    // The template switched off: refused, the last batch stays.
    SetSmsTemplateSwitch(db(), id, false);
    frmOutstanding w2;
    w2.receivableRows->setRows({TypedRow{{QString("Party A"), kBkPartyA, QString(), QString("98"), Amount::fromPaise(100)}}});
    w2.receivableRows->setTicked(0, true);
    exec(QString::fromUtf8(SmsDb), "INSERT INTO Printing (M1, M3) VALUES ('x', '98')");
    w2.cmdSendSMS_Click();
    EXPECT_EQ(msg.lastText(), OutstandingSmsNoTemplateText());
    EXPECT_EQ(rows(QString::fromUtf8(SmsDb), "SELECT M1 FROM Printing").size(), 1);
}

// A W.App cell hands the party to the WhatsApp window; a double-click opens the party's ledger;
// an account gone since the load is named, and no ledger opens.
TEST_F(OutstandingTest, WhatsAppAndLedgerHandOvers) {
    ScriptedMsg msg;
    QStringList handed;
    setOutstandingWhatsAppOpener([&](const QString& m, const QString& n, Amount b) { handed << m << n << b.format00(); });
    frmOutstanding w;
    showNow(&w);
    setPickerDate(w.dtpDate, asOn());
    w.cmdOK->click();
    w.whatsAppClicked(3);
    EXPECT_EQ(handed, QStringList({"98000000", "Party B", "1250.50"}));
    setOutstandingWhatsAppOpener({});

    w.GridReceivableAlphabetical->setCurrentIndex(w.receivableRows->index(2, 0));
    w.drillDown(w.GridReceivableAlphabetical);
    auto* book = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->cboAccountName->currentText(), "Party A");
    book->close();

    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kBkPartyB});
    w.GridReceivableAlphabetical->setCurrentIndex(w.receivableRows->index(3, 0));
    w.drillDown(w.GridReceivableAlphabetical);
    EXPECT_EQ(msg.lastText(), "The account Party B is no longer in the books. Load the list again.");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow<frmLogBook>("frmLogBook"), nullptr);
}

// The over-all balance: each party's balance as on the date, its opening on its side and every
// line (winner entries, both books), debit less credit; the zero-balance switch; the draw search
// lists a party once.
TEST_F(OutstandingTest, OverAllBalanceIsEachPartysBalanceAsOnTheDate) {
    exec(db(), "UPDATE Account SET OpBal = 999, OpBal1 = 999, OM5 = '7, 9' WHERE AccountID = ?", {kBkPartyA});
    ledger(10, "Winner Entry", QDate(2024, 5, 1), kBkPartyA, "Party A", 100000, "C");
    ledger(11, "Journal", QDate(2024, 5, 1), kBkPartyA, "Party A", 200, "C", "", 1);  // second book
    for (int d : {7, 9, 71})
        insertRow(db(), "Ref1", {{"AccountID", kBkPartyA}, {"DrawNo", d}, {"DrawName", "Gold"}});
    const auto all = LoadOverAllBalance(asOn(), "AccountName", "", true);
    QStringList got;
    for (const OverAllBalanceRow& r : all)
        got << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.name, r.drawNumbers).arg(r.drawCount)
                   .arg(r.debit.format00(), r.credit.format00(), r.balance.format00());
    EXPECT_EQ(joined(got), joined(QStringList({"Creditor C||0|300.00|0.00|300.00", "O'Neil Traders||0|800.00|0.00|800.00",
                                "Party A|7, 9|3|6699.00|100200.00|-93501.00", "Party B||0|1300.50|0.00|1300.50",
                                "Village D||0|400.00|400.00|0.00", "Walk-in E||0|900.00|0.00|900.00"})));
    EXPECT_EQ(LoadOverAllBalance(asOn(), "AccountName", "", false).size(), 5);
    // Before every entry only the opening stands.
    const auto first = LoadOverAllBalance(QDate(2024, 4, 1), "AccountName", "", false);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].balance.format00(), "999.00");
    const auto draw = LoadOverAllBalance(asOn(), "Draw No.", "7", true);
    ASSERT_EQ(draw.size(), 1);
    EXPECT_EQ(draw[0].name, "Party A");
    EXPECT_EQ(LoadOverAllBalance(asOn(), "AccountName", "O'", true).size(), 1);

    ScriptedMsg msg;
    frmOverAllBalanceReport w;
    showNow(&w);
    EXPECT_TRUE(w.chkZeroBalance->isChecked());
    setPickerDate(w.dtpDate, asOn());
    w.cmdOK->click();
    EXPECT_EQ(w.lv1Rows->rowCount(), 6);
    EXPECT_EQ(w.txtBalance->text(), "-90200.5");
    const QString path = w.cmdPrint_Click();
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The count and the amounts are numbers, money shown "0.00"; the three totals the window shows
    // stand under the parties after an empty row.
    const QJsonArray sheet = openpyxlRows(path);
    ASSERT_EQ(sheet.size(), 13);
    EXPECT_EQ(sheetCell(sheet, 6, 1).at(1).toString(), "Party A");
    EXPECT_EQ(sheetCell(sheet, 6, 3), (QJsonArray{"n", 3, "General"}));
    EXPECT_EQ(sheetCell(sheet, 6, 4), (QJsonArray{"n", 6699, "0.00"}));
    EXPECT_EQ(sheetCell(sheet, 6, 6), (QJsonArray{"n", -93501, "0.00"}));
    double balances = 0;
    for (int row = 4; row <= 9; ++row)
        balances += sheetCell(sheet, row, 6).at(1).toDouble();
    EXPECT_DOUBLE_EQ(balances, -90200.5);
    EXPECT_EQ(sheetCell(sheet, 10, 1).at(0).toString(), "");
    EXPECT_EQ(sheetCell(sheet, 13, 1).at(1).toString(), "Balance Amt");
    EXPECT_EQ(sheetCell(sheet, 13, 2), (QJsonArray{"n", -90200.5, "0.00"}));
    // Without a program to open it, the user still learns where the workbook went.
    EXPECT_EQ(msg.texts(), QStringList{exportedFileText(path)});
    EXPECT_TRUE(msg.lastText().contains(QFileInfo(path).fileName()));
}

}  // namespace
