// The quick entry's save from the button on: the voucher and its activity row stored together
// before the party's SMS, a failing gateway that loses nothing and posts nothing twice, the SMS of
// the entry's own event with its placeholders through the gateway, the day list's totals and
// browse buttons, deleting by ticks, by key and by the loaded entry, and reopening a receipt with
// its set-off rows, agent and tag.
#include "QuickWindowTestUtil.h"

#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "entries/QuickSms.h"
#include "entries/QuickStore.h"
#include "entries/VoucherDispatch.h"
#include "app/SmsGateway.h"
#include "platform/Http.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemoryKeyring.h"

#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using namespace hv;
using namespace hv::test;

namespace {

// Two parties added to those of the base fixture: one with a mobile number, and one with an empty
// number, to whom no SMS can go.
constexpr qint64 qsNewTraders = 3003, qsNoMobile = 3004;

// Drives the quick entry window against a company database, with a local web server in the place
// of the SMS gateway. The helpers fill the boxes and press Save; the tests then compare the stored
// rows, the message boxes and the requests the server counted. Time-outs and connectivity are
// process-wide settings, so SetUp replaces them and TearDown puts them back.
class QuickSaveTest : public QuickWindowTest {
protected:
    void SetUp() override {
        QuickWindowTest::SetUp();
        account(qsNewTraders, "NEW TRADERS", 99, "CUSTOMERS", {{"mobile", "9000000003"}});
        account(qsNoMobile, "Quiet Party", 99, "CUSTOMERS", {{"mobile", ""}});
        m_saved = httpTimeouts();
        // Roomy limits: an answer that comes is never cut short by a loaded machine; a test whose
        // point is the time-out sets its own short limit.
        setHttpTimeouts({30, 60, 60});
        // Makes the program take the machine as online, so whether an SMS is tried does not depend
        // on the network where the tests run.
        setConnectivityOverride(true);
        // The activity row test looks for this login number in the stored row.
        login().CurrentLoginNo = 7;
    }
    void TearDown() override {
        // Put back even though the next test of this class sets them again, because tests of other
        // classes run in the same process.
        setHttpTimeouts(m_saved);
        setConnectivityOverride(std::nullopt);
        QuickWindowTest::TearDown();
    }

    // The gateway settings of the company, pointing at the local server (or anywhere).
    void gateway(const QString& base) {
        // The request is the base address, then the two parameter parts, each followed by its
        // value. The base already carries a query, which is why both parts begin with an
        // ampersand.
        option("OM1", base);
        option("OT9", "&mobile=");
        option("OT10", "&message=");
    }
    QString localBase() const { return server.url("/sms/send.php?user=U&key=SECRET"); }
    // A template is a Material row named after its event: OM1 holds the text and ON2 the switch, 1
    // for on.
    void smsTemplate(const QString& event, const QString& text, bool on) {
        insertRow(db(), "Material",
                  {{"MaterialID", nextKey(db(), "Material", "MaterialID")}, {"MaterialName", event}, {"OM1", text},
                   {"ON2", on ? 1 : 0}});
    }
    // The server's handler writes the counter under the same lock, so the test must take it to
    // read.
    int requests() {
        std::lock_guard<std::mutex> lock(m_req);
        return m_count;
    }
    QUrl lastRequest() {
        std::lock_guard<std::mutex> lock(m_req);
        // The server hands over the path and query alone; a made-up scheme and host in front let
        // QUrl split them.
        return QUrl(QStringLiteral("http://x") + QString::fromStdString(m_path));
    }

    // Chooses the payment mode and confirms it with Enter.
    void mode(const QString& name) {
        // Setting the index alone does not confirm the mode. The Enter that follows does, and
        // after a failed reopening it is also what enables Save again.
        win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText(name));
        press(win->cboAccountName1, Qt::Key_Return);
        closeDropDown(win->cboAccountName1);
    }
    // Fills the entry boxes and presses Save.
    void save(const QString& party, const QString& amount, const QString& penalty = QString(),
              const QString& vchNo = QStringLiteral("1")) {
        // Puts the text straight into the boxes, without Enter in the party box. The party's
        // balance is therefore not looked up here, which the balance test relies on.
        win->txtVchNo->setText(vchNo);
        win->txtAccountName->setText(party);
        win->txtAmount->setText(amount);
        win->txtDiscountAmount->setText(penalty);
        win->cmdSave->click();
        QApplication::processEvents();
    }
    // A receipt of amount against Ravi Kumar's case "77", spread over its instalments, saved.
    void saveAgainstCase(const QString& amount, const QString& vchNo) {
        // The case number comes first and Enter in the party box next, so that the case is known
        // when the amount is given; cmdContinue then spreads the amount before Save stores the
        // set-off rows.
        enter(win->txtCaseNo, "77");
        press(win->txtAccountName, Qt::Key_Return);
        enter(win->txtAmount, amount);
        win->cmdContinue->click();
        win->txtVchNo->setText(vchNo);
        win->cmdSave->click();
        QApplication::processEvents();
    }
    // Gives the voucher just saved as long as new vouchers take the highest key; after an update
    // it may name another one. Without vouchers the result is 0.
    qint64 lastVoucher() const { return value("SELECT MAX(VoucherID) FROM Voucher").toLongLong(); }
    // The set-off rows of a voucher: (RefID, amount) in RefID order.
    QList<QPair<qint64, double>> setOffs(qint64 voucherId) const {
        QList<QPair<qint64, double>> out;
        // RefID order makes two readings comparable as lists, and follows the order of the
        // instalments in these tests.
        for (const QVariantMap& r : rows(db(),
                                         "SELECT RefID, RefAmount FROM Ref WHERE VoucherID = ? AND Method = "
                                         "'Adjustment' ORDER BY RefID",
                                         {voucherId}))
            out << qMakePair(r.value("RefID").toLongLong(), r.value("RefAmount").toDouble());
        return out;
    }
    // Sums in Amount and converts once at the end, so binary fractions do not build up over the
    // rows.
    static double pendingOfParty(qint64 party) {
        Amount sum;
        for (const PendingRef& r : QuickEntry::LvLoadRef(party))
            sum += r.pending;
        return sum.toDouble();
    }

    // Notes the request before answering, so the count is already right when the window gets its
    // answer. The answer is a plain success whatever the path is.
    LoopbackHttpServer server{[this](const std::string& path) -> std::optional<std::string> {
        {
            std::lock_guard<std::mutex> lock(m_req);
            ++m_count;
            m_path = path;
        }
        return LoopbackHttpServer::answer("200 OK", "text/plain", "OK");
    }};
    // Guards m_count and m_path, which the server's handler writes and the test reads.
    std::mutex m_req;
    int m_count = 0;
    std::string m_path;
    // The time-outs found at SetUp, which TearDown sets again.
    HttpTimeouts m_saved;
    MemoryKeyring keyring;  // the gateway's key moves here, never to a real keyring
};

// ---- the amount check ----

TEST_F(QuickSaveTest, ZeroAndNegativeAmountsAreRefused) {
    open("Quick Receipt");
    // Zero, zero with decimals and an empty box are all taken as zero and get the same message.
    for (const char* amount : {"0", "0.00", ""}) {
        SCOPED_TRACE(amount);
        msg->clear();
        save("Sita Devi", amount);
        // The whole list of messages is compared, so a second box, such as a confirmation of a
        // save, would fail the test too.
        EXPECT_EQ(msg->texts(), QStringList{"Amount can not be zero"});
        EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 0);
    }
    msg->clear();
    save("Sita Devi", "-500");
    // A negative amount has a text of its own, apart from the one for zero.
    EXPECT_EQ(msg->texts(), QStringList{QuickEntry::negativeAmountText()});
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 0);
}

// A window brought up by a reopen that found nothing holds no kind of entry: Save stores nothing
// until the menu gives it one.
TEST_F(QuickSaveTest, AWindowWithNoKindSavesNothing) {
    // This text is no voucher key, so nothing can be loaded, yet the window is brought up.
    LoadQuickEntryForUpdate(QString("abc"));
    win = openWindow<frmQuickPayment>("frmQuickPayment");
    ASSERT_TRUE(win);
    // Drops what the failed reopening showed, so that the message checked below comes from Save.
    msg->clear();
    save("Sita Devi", "500");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
    EXPECT_EQ(msg->texts(), QStringList{"Choose the kind of entry from the menu first."});
    // The same entry is saved again after the menu has given the window a kind, which shows that
    // the missing kind was the sole obstacle.
    ShowQuickEntry("Quick Receipt");
    msg->clear();
    save("Sita Devi", "500");
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(value("SELECT TransactionType FROM Voucher").toString(), "Quick Receipt");
}

// ---- the activity row ----

TEST_F(QuickSaveTest, EachSaveAddsItsActivityRowNewThenModify) {
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 5, 3));
    mode("Cash");
    // The number has leading zeros on purpose: the activity row keeps it as typed, while the
    // voucher stores a number.
    save("NEW TRADERS", "1500", "50", "007");
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    const qint64 id = lastVoucher();
    ASSERT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 1);
    const QVariantMap row = firstRow(db(), "SELECT * FROM TimeLine");
    EXPECT_EQ(row.value("VoucherID").toLongLong(), id);
    EXPECT_EQ(dateFromIso(row.value("EntryDate")), QDate(2024, 5, 3));
    // A twelve-hour clock with two-digit hours, minutes and seconds; the value itself depends on
    // the moment of saving, so its form is all that is checked.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d [AP]M$").match(row.value("EntryTime").toString()).hasMatch())
        << row.value("EntryTime").toString().toStdString();
    EXPECT_EQ(row.value("UserID").toString(), QString::number(login().CurrentUserID));
    EXPECT_EQ(row.value("UserName").toString(), login().CurrentUserName);
    EXPECT_EQ(row.value("LoginNo").toLongLong(), 7);
    EXPECT_EQ(row.value("TransactionType").toString(), "Quick Receipt");
    EXPECT_EQ(row.value("ActionTaken").toString(), "New");
    // The description is the party with amount and penalty, and the total is their sum, 1500 + 50
    // = 1550.
    EXPECT_EQ(row.value("Description").toString(), "NEW TRADERS (1500+50)");
    EXPECT_DOUBLE_EQ(row.value("TotalAmount").toDouble(), 1550.00);
    EXPECT_EQ(row.value("OT1").toString(), GetPCName());
    EXPECT_EQ(row.value("OT2").toString(), "007");

    // Reopened and saved twice: two "Modify" rows under the same key, the "New" row as it was.
    for (int i = 0; i < 2; ++i) {
        doubleClickRow(0);
        ASSERT_EQ(win->cmdSave->text(), "Updat&e");
        // The penalty goes to 0 and then to 25, so the two updates leave different descriptions
        // and can be told apart.
        win->txtDiscountAmount->setText(i == 0 ? "0" : "25");
        win->cmdSave->click();
        EXPECT_EQ(win->cmdSave->text(), "&Save");
        // After an update the window is back at a new entry and holds nothing that Delete could
        // act on.
        EXPECT_FALSE(win->cmdDelete->isEnabled());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    // The three rows share one VoucherID, so rowid is used to read them in the order they were
    // added.
    const QVector<QVariantMap> all = rows(db(), "SELECT * FROM TimeLine ORDER BY rowid");
    ASSERT_EQ(all.size(), 3);
    // Compares the whole first row with the copy read before the updates: an update adds a row and
    // does not rewrite an earlier one.
    EXPECT_EQ(all[0], row);
    for (int i : {1, 2}) {
        EXPECT_EQ(all[i].value("ActionTaken").toString(), "Modify");
        EXPECT_EQ(all[i].value("VoucherID").toLongLong(), id);
        EXPECT_EQ(all[i].value("OT2").toString(), "7");  // the reopened number as stored
    }
    EXPECT_EQ(all[1].value("Description").toString(), "NEW TRADERS (1500+0)");
    EXPECT_DOUBLE_EQ(all[1].value("TotalAmount").toDouble(), 1500);
    EXPECT_EQ(all[2].value("Description").toString(), "NEW TRADERS (1500+25)");
}

TEST_F(QuickSaveTest, AnActivityRowThatCannotBeStoredTakesTheVoucherWithIt) {
    open("Quick Receipt");
    mode("Cash");
    // With the table under another name the activity row cannot be written, while the voucher's
    // own tables still work. Voucher and activity row must be stored in one transaction for the
    // voucher to disappear with it.
    exec(db(), "ALTER TABLE TimeLine RENAME TO TimeLineGone");
    save("Sita Devi", "250");
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
    // The boxes keep the typed entry after the failure.
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    exec(db(), "ALTER TABLE TimeLineGone RENAME TO TimeLine");
    // Pressed without typing anything again, so it works solely because the failed save left the
    // boxes alone; the single voucher counted below shows nothing was left from the first try.
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 1);
}

// ---- the party SMS ----

TEST_F(QuickSaveTest, PlaceholdersAreFilledExactlyAsWritten) {
    QuickSmsValues v;
    v.date = QDate(2024, 4, 5);
    v.paymentMode = "Cash";
    v.receiptNo = "007";
    v.partyName = "Party A";
    v.dayTotal = Amount::fromStored(300.5);
    v.penalty = Amount::fromStored(0);
    v.amount = Amount::fromStored(1500.00);
    v.remarks = "EMI";
    v.chequeNo = "123456";
    v.chequeDate = "01-04-2024";
    v.bankName = "SBI";
    v.partyBalance = Amount::fromStored(500);
    v.companyName = "Test Finance";
    // Differs from the voucher's date, so a mix-up of {Date} and {Current Date} would show.
    v.today = QDate(2024, 6, 1);
    struct Case {
        const char* templ;
        const char* expected;
    };
    // Amounts go in without needless decimals, 1500.00 as 1500 and 300.5 as it is, while the
    // balance has two decimals and its side. Placeholders that are not known, or are written in
    // another letter case, stay in the text.
    const Case cases[] = {
        {"Received {Receipt Amount} from {Party Name} on {Date}", "Received 1500 from Party A on 05-04-2024"},
        {"{party name} paid", "{party name} paid"},  // another letter case stays
        {"{Payment Mode}|{Receipt No.}|{Total Amount}|{Discount Amount}|{Remarks}",
         "Cash|007|300.5|0|EMI"},
        {"{Cheque No.} {Cheque Date} {Bank Name}", "123456 01-04-2024 SBI"},
        {"{Current Ledger Balance}{Full Ledger Balance}{My Ledger Balance}",
         "(Bal : 500.00 Dr.)(Bal : 500.00 Dr.)(Bal : 500.00 Dr.)"},
        {"{Name of Company} {Current Date}", "Test Finance 01-06-2024"},
        {"{User Name} {Bank Account No.} {Current Time}", "{User Name} {Bank Account No.} {Current Time}"},
        {"a\r\nb {Date}{Date}", "a\r\nb 05-04-202405-04-2024"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickSms::message(c.templ, v), c.expected) << c.templ;
    // No balance shown: the balance placeholders are empty.
    v.partyBalance.reset();
    // Both placeholders vanish and leave the bar between them; no zero balance is put in their
    // place.
    EXPECT_EQ(QuickSms::message("{Current Ledger Balance}|{My Ledger Balance}", v), "|");
    // A value holding a placeholder text goes in as it is.
    v.partyName = "X {Date}";
    // A value that was put in is not searched again, or the party's name would turn into one with
    // a date.
    EXPECT_EQ(QuickSms::message("{Party Name}", v), "X {Date}");
}

TEST_F(QuickSaveTest, TheEventIsChosenByHeaderAndPaymentModeGroup) {
    struct Case {
        const char* header;
        qint64 group;  // 0: no payment mode found
        const char* event;
    };
    // Group 11 means cash and every other group here means bank, also when no mode was found.
    // Group 110 shows that the whole number is compared and not its first digits. Of these headers
    // QUICK PAYMENT alone gives a payment event; SIMPLE PAYMENT gives a receipt event.
    const Case cases[] = {
        {"QUICK PAYMENT", 11, "Cash Payment"},   {"QUICK PAYMENT", 12, "Bank Payment"},
        {"QUICK PAYMENT", 28, "Bank Payment"},   {"QUICK RECEIPT", 11, "Cash Receipt"},
        {"QUICK RECEIPT", 28, "Bank Receipt"},   {"QUICK RECEIPT", 20, "Bank Receipt"},
        {"SIMPLE PAYMENT", 11, "Cash Receipt"},  {"SIMPLE RECEIPT", 12, "Bank Receipt"},
        {"QUICK RECEIPT", 0, "Bank Receipt"},    {"QUICK PAYMENT", 0, "Bank Payment"},
        {"QUICK PAYMENT", 110, "Bank Payment"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickSms::eventFor(c.header, c.group), c.event) << c.header << " " << c.group;
}

TEST_F(QuickSaveTest, TheBalancePlaceholderIsTheBalanceShownForTheParty) {
    gateway(localBase());
    // The template repeats the balance, so the message shows which balance the save used.
    smsTemplate("Cash Receipt", "{Party Name}|{Current Ledger Balance}", true);
    setConnectivityOverride(true);
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    // The balance shown for the party when the entry is saved, before it counts.
    save("Ravi Kumar", "1000");
    ASSERT_EQ(requests(), 1);
    // The query is taken fully encoded and the single value decoded afterwards, so characters of
    // the text cannot be mistaken for separators.
    EXPECT_EQ(QUrlQuery(lastRequest().query(QUrl::FullyEncoded)).queryItemValue("message", QUrl::FullyDecoded),
              "Ravi Kumar|(Bal : 0.00 Cr.)");
    // Enter in the party box shows the balance, which the next message repeats.
    win->txtAccountName->setText("Ravi Kumar");
    press(win->txtAccountName, Qt::Key_Return);
    EXPECT_EQ(win->lblBalance->text(), "(Bal : 1000.00 Cr.)");
    // The message must say 1000.00 and not 1250.00: the entry being saved does not yet count in
    // the balance it reports.
    save("Ravi Kumar", "250");
    ASSERT_EQ(requests(), 2);
    EXPECT_EQ(QUrlQuery(lastRequest().query(QUrl::FullyEncoded)).queryItemValue("message", QUrl::FullyDecoded),
              "Ravi Kumar|(Bal : 1000.00 Cr.)");
}

TEST_F(QuickSaveTest, OnlyTheSwitchOfTheEntrysOwnEventSends) {
    gateway(localBase());
    // The text holds an ampersand and a hash sign, which would split or cut off the query if they
    // were not encoded.
    smsTemplate("Cash Receipt", "Received {Receipt Amount} from {Party Name} on {Date} & thanks #1", true);
    smsTemplate("Bank Receipt", "Bank {Receipt Amount}", false);
    smsTemplate("Cash Payment", "Paid {Receipt Amount}", true);
    open("Quick Receipt");
    EXPECT_TRUE(win->smsSwitch());
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));

    struct Case {
        const char* mode;
        const char* party;
        bool online;
        bool sends;
    };
    // Cash after bank and bank after cash: what was sent before in the window does not count.
    const Case cases[] = {
        {"Cash", "Ravi Kumar", true, true},      {"State Bank", "Ravi Kumar", true, false},
        {"Cash", "Quiet Party", true, false},    {"Cash", "Ravi Kumar", false, false},
        {"PayWallet", "Ravi Kumar", true, false}, {"Cash", "Ravi Kumar", true, true},
    };
    int expected = 0;
    // State Bank and PayWallet both lead to the Bank Receipt event, which is switched off; Quiet
    // Party has no number; the fourth case is offline. The first and last cases send, so the count
    // ends at 2, and the last one shows that the refusals between them leave nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.party);
        setConnectivityOverride(c.online);
        msg->clear();
        mode(c.mode);
        save(c.party, "1500.00");
        if (c.sends)
            ++expected;
        // The running total is checked after every case, so a request too many or too few is
        // reported with the case that caused it.
        EXPECT_EQ(requests(), expected);
        // Sent or not, the SMS shows nothing: the confirmation is the one box.
        EXPECT_EQ(msg->texts(), QStringList{"Quick Receipt Saved Sucessfully"});
    }
    // The request: the parts as typed, the number and the text encoded.
    const QUrl got = lastRequest();
    EXPECT_EQ(got.path(), "/sms/send.php");
    const QUrlQuery q(got.query(QUrl::FullyEncoded));
    EXPECT_EQ(q.queryItemValue("user"), "U");
    EXPECT_EQ(q.queryItemValue("key"), "SECRET");
    EXPECT_EQ(q.queryItemValue("mobile"), "9876500001");
    EXPECT_EQ(q.queryItemValue("message", QUrl::FullyDecoded),
              "Received 1500 from Ravi Kumar on 10-06-2024 & thanks #1");
    // User, key, number and text make four parts; an unencoded ampersand in the text would have
    // made a fifth.
    EXPECT_EQ(q.queryItems().size(), 4);

    // A payment window uses the payment events.
    exec(db(), "UPDATE Material SET ON2 = 0 WHERE MaterialName = 'Cash Receipt'");
    // The receipt window has to go before the payment window opens. With the Cash Receipt switch
    // now off, a further request can come from the Cash Payment event alone.
    delete win.data();
    open("Quick Payment");
    mode("Cash");
    save("Ravi Kumar", "200");
    EXPECT_EQ(requests(), expected + 1);
    EXPECT_EQ(QUrlQuery(lastRequest().query(QUrl::FullyEncoded)).queryItemValue("message", QUrl::FullyDecoded),
              "Paid 200");
}

// A gateway row an older version wrote, its key in clear: the first receipt's SMS goes out with it,
// the key moves into the keyring and leaves the row, and the next SMS takes it from there; the
// request the gateway receives is the same both times.
TEST_F(QuickSaveTest, AnOlderRowsGatewayKeyMovesToTheKeyringAtItsFirstSend) {
    gateway(localBase());
    smsTemplate("Cash Receipt", "Received {Receipt Amount}", true);
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    // The keyring entry is named after the company, so the keys of two companies do not share one
    // entry.
    const QString key = QStringLiteral("company-%1-sms-gateway").arg(login().CompanyID);
    // The first round reads the key from the row and the second from the keyring. The checks are
    // the same for both, as sender and receiver must see no difference.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        msg->clear();
        save("Ravi Kumar", "1500", QString(), QString::number(round));
        EXPECT_EQ(msg->texts(), QStringList{"Quick Receipt Saved Sucessfully"});
        ASSERT_EQ(requests(), round);
        EXPECT_EQ(lastRequest().path(), "/sms/send.php");
        const QUrlQuery q(lastRequest().query(QUrl::FullyEncoded));
        EXPECT_EQ(q.queryItemValue("user"), "U");
        EXPECT_EQ(q.queryItemValue("key"), "SECRET");
        EXPECT_EQ(q.queryItemValue("message", QUrl::FullyDecoded), "Received 1500");
        // The address stays in the row with asterisks in place of the key, so the second round
        // cannot get the key from here.
        EXPECT_EQ(value("SELECT OM1 FROM Options").toString(), server.url("/sms/send.php?user=U&key=********"));
        // The keyring holds a JSON object from parameter name to value, which tells the sender
        // where in the address the key belongs.
        EXPECT_EQ(keyring.value(key), R"({"key":"SECRET"})");
    }
}

TEST_F(QuickSaveTest, AFailingGatewayLosesNothingAndNothingPostsTwice) {
    // A gateway that refuses the connection; its key must not show in the report.
    gateway("http://127.0.0.1:1/sms/send.php?user=U&key=SECRET");
    // The switch is on and the party has a number, so the save does try to send and runs into the
    // refused connection.
    smsTemplate("Cash Receipt", "Received {Receipt Amount}", true);
    open("Quick Receipt");
    mode("Cash");
    msg->clear();
    save("Ravi Kumar", "1500", "50");

    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    // The penalty adds a third ledger row; an entry without one has two, as the delete key test
    // counts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'New'"), 1);
    // The failure is shown first and the confirmation after it, so the clerk learns that the entry
    // is stored although the SMS is not sent.
    ASSERT_EQ(msg->records().size(), 2u) << msg->texts().join(" | ").toStdString();
    const MsgRecord& failure = msg->records().front();
    EXPECT_EQ(failure.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(failure.text.startsWith("The entry is saved, but the SMS to the party could not be sent."))
        << failure.text.toStdString();
    // The report keeps the parameter names and masks their values, the party's number and the
    // message as well as the key.
    EXPECT_TRUE(failure.text.contains("user=***&key=***&mobile=***&message=***")) << failure.text.toStdString();
    EXPECT_FALSE(failure.text.contains("SECRET"));
    EXPECT_FALSE(failure.text.contains("9876500001"));
    EXPECT_EQ(msg->records().back().text, "Quick Receipt Saved Sucessfully");
    // Cleared and ready: a second press posts nothing.
    EXPECT_EQ(win->txtAccountName->text(), "");
    EXPECT_EQ(win->txtAmount->text(), "");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    EXPECT_EQ(win->Lv1Rows->rowCount(), 1);
    msg->clear();
    win->cmdSave->click();
    // The boxes were cleared after the save, so a second press is an entry without an amount and
    // stops at the amount check.
    EXPECT_EQ(msg->texts(), QStringList{"Amount can not be zero"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 1);
}

// ---- the day list ----

TEST_F(QuickSaveTest, DayListTotalsAddTheirColumnsWithOrWithoutTicks) {
    struct V {
        double amount, penalty;
    };
    // The first penalty has three decimals, so adding the stored values and adding the cells as
    // shown give different sums: 1.625 against 0.13 + 1.50 = 1.63.
    const V vouchers[] = {{100.00, 0.125}, {200.50, 1.5}, {0.00, 0}};
    qint64 id = 1;
    for (const V& v : vouchers) {
        // Inserted directly and not through the window, so the third decimal reaches the table.
        insertRow(db(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", "Quick Receipt"}, {"EntryDate", "2024-06-10"},
                   {"AccountName", "Cash"}, {"VchNo", double(id)}, {"PartyName", "Ravi Kumar"}, {"PartyID", qwRavi},
                   {"TotalAmount", v.amount}, {"BillSundryAmount", v.penalty}, {"BasicAmount", v.amount + v.penalty}});
        ++id;
    }
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    ASSERT_EQ(win->Lv1Rows->rowCount(), 3);
    // The same totals are expected both times: a tick marks a row for deleting and does not narrow
    // the sums.
    for (bool tick : {false, true}) {
        win->Lv1Rows->setTicked(1, tick);
        win->TotAmt();
        EXPECT_EQ(win->txtTotalAmount->text(), "300.50");
        // The cells are added as they show ("0.13"): two decimals.
        EXPECT_EQ(win->txtTotalDiscountAmt->text(), "1.63");
        // The rows show 100.13, 202.00 and 0.00, which add up to 302.13.
        EXPECT_EQ(win->txtTotalPaymentAmt->text(), "302.13");
    }
    // Refilling drops the ticks.
    win->Lvwload();
    EXPECT_FALSE(win->Lv1Rows->isTicked(1));
}

TEST_F(QuickSaveTest, BrowseButtonsMoveToTheKindsVoucherDates) {
    // The payments lie before the first receipt and after the last one. A search that ignored the
    // kind would stop at a payment date instead of the receipt date expected.
    const char* days[][2] = {{"Quick Receipt", "2024-04-10"}, {"Quick Receipt", "2024-05-02"},
                             {"Quick Receipt", "2024-06-15"}, {"Quick Payment", "2024-07-01"},
                             {"Quick Payment", "2024-04-02"}};
    qint64 id = 1;
    for (const auto& d : days)
        insertRow(db(), "Voucher",
                  {{"VoucherID", id++}, {"TransactionType", d[0]}, {"EntryDate", d[1]}, {"AccountName", "Cash"},
                   {"PartyName", "Ravi Kumar"}, {"TotalAmount", 10.0}});
    open("Quick Receipt");
    mode("Cash");
    struct Case {
        QDate from;
        // A pointer to member lets the table name a button before a particular window is at hand.
        QToolButton* frmQuickPayment::*button;
        QDate to;
    };
    // First and Last start from 20 May, a day without a voucher, so the start date itself need not
    // be in the list of dates.
    const Case cases[] = {
        {QDate(2024, 5, 2), &frmQuickPayment::cmdPrev, QDate(2024, 4, 10)},
        {QDate(2024, 5, 2), &frmQuickPayment::cmdNext, QDate(2024, 6, 15)},
        {QDate(2024, 5, 20), &frmQuickPayment::cmdFirst, QDate(2024, 4, 10)},
        {QDate(2024, 5, 20), &frmQuickPayment::cmdLast, QDate(2024, 6, 15)},
        {QDate(2024, 4, 10), &frmQuickPayment::cmdPrev, QDate(2024, 4, 10)},  // nothing earlier
        {QDate(2024, 6, 15), &frmQuickPayment::cmdNext, QDate(2024, 6, 15)},  // nothing later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString());
        setPickerDate(win->dtpDate, c.from);
        // The list is emptied first, so the one row found after the click shows that the move has
        // read the new day.
        win->Lv1Rows->clear();
        (win->*c.button)->click();
        EXPECT_EQ(win->dtpDate->date(), c.to);
        // Where there is nothing to move to the date stays, and what the click does to the list
        // and the focus is left open.
        if (c.to != c.from) {
            EXPECT_EQ(win->txtDate->text(), formatDate(c.to));
            EXPECT_EQ(QApplication::focusWidget(), win->txtDate);
            EXPECT_EQ(win->Lv1Rows->rowCount(), 1);
        }
    }
    // Reaching either end is silent; no case may have shown a box.
    EXPECT_TRUE(msg->records().empty());
}

// ---- deleting ----

TEST_F(QuickSaveTest, TwoTickedEntriesAreDeletedAndTheirInstalmentsArePendingAgain) {
    // Three instalments of 1500 make 4500 pending.
    loanCase("77", qwRavi, {1500, 1500, 1500});
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    // The 2000 settle the first instalment and 500 of the second; the next 1000 take the rest of
    // the second, so the third instalment, 1500, remains pending.
    saveAgainstCase("2000", "1");
    saveAgainstCase("1000", "2");
    save("Sita Devi", "300", "", "3");
    ASSERT_EQ(win->Lv1Rows->rowCount(), 3);
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 1500);

    // No: nothing deleted, the ticks go with the refill.
    win->Lv1Rows->setTicked(0, true);
    win->Lv1Rows->setTicked(1, true);
    msg->clear();
    // Queued before the click, since the question is asked and answered while the click is still
    // being handled.
    msg->answer(MsgResult::No);
    win->cmdDelete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'"), 3);
    EXPECT_FALSE(win->Lv1Rows->isTicked(0));

    win->Lv1Rows->setTicked(0, true);
    win->Lv1Rows->setTicked(1, true);
    // The voucher ids are read from the list's first column before the click, as the rows are gone
    // afterwards.
    const QString first = win->Lv1Rows->cellText(0, 0), second = win->Lv1Rows->cellText(1, 0);
    msg->clear();
    win->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text,
              "You have selected to delete 2 entries of Quick Receipt\r\n\r\nAre you sure to Delete these entries?");
    EXPECT_EQ(msg->records()[0].title, "Confirm Delete");
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Question);
    EXPECT_EQ(msg->records()[1].text, "Quick Receipt Delete Sucessfully");
    // Voucher, ledger and set-off rows must all go; set-off rows left behind would keep the
    // instalments settled by receipts that no longer exist.
    for (const QString& id : {first, second})
        for (const char* table : {"Voucher", "Ledger", "Ref"})
            EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(table), {id.toLongLong()}), 0)
                << table;
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 4500);
    EXPECT_EQ(QuickEntry::LvLoadRef(qwRavi).size(), 3);
    EXPECT_EQ(cells(win->Lv1Rows, 3), QStringList{"Sita Devi"});
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    // Deleting adds no activity row, unlike saving.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Delete'"), 0);
}

TEST_F(QuickSaveTest, WithNothingTickedOnlyTheLoadedEntryIsDeletedAndTheQuestionNamesIt) {
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    save("Ravi Kumar", "100", "", "5");
    save("Sita Devi", "200", "", "6");
    ASSERT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);

    // Just after a save the window holds no entry: nothing is asked and nothing deleted.
    msg->clear();
    // A disabled button ignores click(), so it is enabled by hand to reach the delete code with no
    // entry loaded.
    win->cmdDelete->setEnabled(true);
    win->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 1u);
    // Whatever box appears must not be the Yes/No question, because there is no entry it could be
    // about.
    EXPECT_NE(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);

    // A reopened entry: the question names its number and party.
    doubleClickRow(0);
    ASSERT_EQ(win->cmdSave->text(), "Updat&e");
    msg->clear();
    win->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text, "Are you sure to delete this entry\r\nEntry No.: 5\r\nName : Ravi Kumar");
    EXPECT_EQ(msg->records()[0].title, "Confirm Delete");
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::None);
    // The first box is the question and the second the confirmation; the entry left below shows
    // that the one named in the question was deleted.
    EXPECT_EQ(msg->records()[1].text, "Quick Receipt Delete Sucessfully");
    EXPECT_EQ(value("SELECT PartyName FROM Voucher").toString(), "Sita Devi");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(win->txtAccountName->text(), "");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    // After the delete the clerk starts over at the date.
    EXPECT_EQ(QApplication::focusWidget(), win->dtpDate);
    EXPECT_EQ(cells(win->Lv1Rows, 3), QStringList{"Sita Devi"});
}

TEST_F(QuickSaveTest, DeleteKeyDeletesTheSelectedRowAndKeepsTheEntry) {
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    save("Ravi Kumar", "100", "", "5");
    save("Sita Devi", "200", "", "6");
    // A half-typed entry, there to show that deleting from the list does not clear the boxes.
    win->txtAccountName->setText("Typed Party");
    win->Lv1->setCurrentIndex(win->Lv1Rows->index(1, 1));
    msg->clear();
    press(win->Lv1, Qt::Key_Delete);
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text, "Are you sure to delete this entry\r\nEntry No.: 6\r\nName : Sita Devi");
    EXPECT_EQ(msg->records()[0].title, "Confirm Delete");
    // The list's delete has its own wording, different from the one after the Delete button.
    EXPECT_EQ(msg->records()[1].text, "Entry has been deleted sucessfully");
    EXPECT_EQ(msg->records()[1].icon, MsgIcon::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    // The two ledger rows of the remaining receipt; those of the deleted one are gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 2);
    EXPECT_EQ(cells(win->Lv1Rows, 3), QStringList{"Ravi Kumar"});
    EXPECT_EQ(win->txtAccountName->text(), "Typed Party");
}

// Another window changed the entry after this one loaded it (or read its day list): Update, Delete
// and the list's delete act on nothing and say so once.
TEST_F(QuickSaveTest, UpdateAndDeletesOfAnEntryChangedElsewhereAreRefused) {
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    save("Ravi Kumar", "100", "", "5");
    const qint64 id = lastVoucher();
    doubleClickRow(0);
    ASSERT_EQ(win->cmdSave->text(), "Updat&e");

    // The other window saves the entry again under its key.
    std::optional<QuickStored> there = QuickStore::load(id);
    ASSERT_TRUE(there);
    QuickVoucher other;
    other.voucherId = id;
    // The stamp tells which state of the entry a save is based on. This save carries the current
    // one and is accepted, and that makes the stamp held by the window out of date.
    other.loaded = there->stamp;
    other.vchNo = "5";
    other.entryDate = QDate(2024, 6, 10);
    other.paymentMode = {1, "Cash"};
    other.party = {qwRavi, "Ravi Kumar"};
    other.amount = Amount::fromStored(150);
    QuickPosting::GetSaveRecord(other);
    // Taken after the other save, so the comparison below shows that neither the refused update
    // nor the refused delete touched the ledger.
    const QVector<QVariantMap> before = rows(db(), "SELECT * FROM Ledger ORDER BY rowid");

    msg->clear();
    win->txtAmount->setText("120");
    win->cmdSave->click();
    QApplication::processEvents();
    EXPECT_TRUE(msg->texts().contains(VoucherPosting::staleText())) << msg->texts().join('|').toStdString();
    msg->clear();
    // The window still holds the old stamp after the refused update, so Delete is refused for the
    // same reason.
    win->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), VoucherPosting::staleText()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(rows(db(), "SELECT * FROM Ledger ORDER BY rowid"), before);

    // The day list read before the other saves: its delete refuses too, and the list is read again.
    win->Lv1Rows->setTicked(0, true);
    // Saved once more by the other side, now with 175. The stamp is read afresh because the
    // earlier save has changed it, and the old one would be refused here as well.
    QuickPosting::GetSaveRecord([&] {
        QuickVoucher again = other;
        again.loaded = QuickStore::load(id)->stamp;
        again.amount = Amount::fromStored(175);
        return again;
    }());
    msg->clear();
    // The question is answered with Yes, so the entry survives because of the stamp and not
    // because of the answer.
    msg->answer(MsgResult::Yes);
    win->cmdDelete->click();
    EXPECT_TRUE(msg->texts().contains(VoucherPosting::staleText())) << msg->texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {id}), 1);
    // The stored amount is the other window's last one, not the 120 typed here.
    EXPECT_EQ(value("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?", {id}).toDouble(), 175);
}

// ---- reopening ----

TEST_F(QuickSaveTest, AReopenedReceiptKeepsItsSetOffAgentAndTagThroughAnUnchangedSave) {
    option("OT78", "Y");
    loanCase("77", qwRavi, {1500, 1500, 1500});
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    // An earlier receipt settles part of the first instalment.
    saveAgainstCase("500", "1");
    win->cboBrokerName->setCurrentIndex(win->cboBrokerName->findText("Mohan Agent"));
    win->txtTagID->setText("4411");
    // The earlier receipt left 1000 of the first instalment, so 2500 settle that and the whole
    // second one: two set-off rows, with 4500 - 500 - 2500 = 1500 still pending.
    saveAgainstCase("2500", "2");
    const qint64 id = lastVoucher();
    const auto stored = setOffs(id);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 1500);

    // Another entry on the screen, then the receipt reopened from the list.
    win->cboBrokerName->setCurrentIndex(0);
    // Agent, tag and party are changed to other values first; the reopening must replace them, and
    // fields left as they were would show up below.
    win->txtTagID->setText("9");
    win->txtAccountName->setText("Sita Devi");
    doubleClickRow(1);
    EXPECT_EQ(win->cmdSave->text(), "Updat&e");
    EXPECT_TRUE(win->cmdDelete->isEnabled());
    EXPECT_EQ(win->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(win->lblHeader->text(), "QUICK RECEIPT");
    EXPECT_EQ(win->txtVchNo->text(), "2");
    EXPECT_EQ(win->txtCaseNo->text(), "77");
    EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(win->txtAccountID->text(), QString::number(qwRavi));
    EXPECT_EQ(win->txtAmount->text(), "2500");
    EXPECT_EQ(win->txtPaymentAmount->text(), "2500");
    EXPECT_EQ(win->txtDiscountAmount->text(), "0");
    EXPECT_EQ(win->cboAccountName1->currentText(), "Cash");
    EXPECT_EQ(win->txtDate->text(), "10-06-2024");
    EXPECT_EQ(win->cboBrokerName->currentText(), "Mohan Agent");
    EXPECT_EQ(win->txtTagID->text(), "4411");
    EXPECT_EQ(QApplication::focusWidget(), win->txtDate);
    // The set-off rows with what was pending on each without this receipt.
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEmi), QStringList({"1", "2"}));
    // The receipt's own set-off is added back: the first instalment shows 1500 - 500 = 1000
    // although nothing of it is pending in the database.
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"1000.00", "1500.00"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), QStringList({"1000.00", "1500.00"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColBal), QStringList({"0.00", "0.00"}));

    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    // An unchanged save must give the same rows again; counting the old set-off as still taken
    // would push the amount on to the third instalment.
    EXPECT_EQ(setOffs(id), stored);
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 1500);
    const QVariantMap head = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(head.value("BrokerName").toString(), "Mohan Agent");
    EXPECT_EQ(head.value("BrokerID").toLongLong(), qwAgent);
    EXPECT_DOUBLE_EQ(head.value("TagID").toDouble(), 4411);

    // Reopened with another amount and saved at once: spread anew over the case's instalments.
    doubleClickRow(1);
    // The amount is changed without pressing cmdContinue, so Save itself has to spread it again.
    win->txtAmount->setText("3000");
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    // The 3000 split into the 1000 left of the first instalment, 1500 for the second and 500 for
    // the third. The third instalment's RefID is the one after the second's, as the case's rows
    // were added in a row.
    EXPECT_EQ(setOffs(id), (QList<QPair<qint64, double>>{stored[0], qMakePair(stored[1].first, 1500.0),
                                                         qMakePair(stored[1].first + 1, 500.0)}));
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 1000);

    // Deleted: the case's instalments are pending in full again, but for the first receipt.
    doubleClickRow(1);
    win->cmdDelete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {id}), 0);
    // 4500 less the 500 of the first receipt, which is still stored.
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 4000);
    doubleClickRow(0);
    win->cmdDelete->click();
    EXPECT_DOUBLE_EQ(pendingOfParty(qwRavi), 4500);
}

TEST_F(QuickSaveTest, TheDispatcherReopensAReceiptIntoAClosedWindow) {
    // Starts from an empty registry, so the reopening goes through the loaders registered on the
    // next line.
    clearVoucherLoaders();
    RegisterQuickEntryLoaders();
    // Stored directly so that no entry window is open yet; the dispatcher has to bring one up
    // itself.
    insertRow(db(), "Voucher",
              {{"VoucherID", 40}, {"TransactionType", "Quick Receipt"}, {"VchNo", 12.0}, {"EntryDate", "2024-06-10"},
               {"AccountID", 1}, {"AccountName", "Cash"}, {"PartyID", qwSita}, {"PartyName", "Sita Devi"},
               {"TotalAmount", 2500.0}, {"BillSundryAmount", 0.0}, {"BasicAmount", 2500.0}});
    LoadVoucherForUpdate("40");
    // The window was opened by the loader and not by the fixture, so it is looked up and kept in
    // win for the checks.
    win = openWindow<frmQuickPayment>("frmQuickPayment");
    ASSERT_FALSE(win.isNull());
    EXPECT_EQ(win->lblHeader->text(), "QUICK RECEIPT");
    EXPECT_EQ(win->windowTitle(), "QUICK RECEIPT");  // captioned as the receipt it took
    EXPECT_EQ(win->txtTranType->text(), "Quick Receipt");
    EXPECT_EQ(win->txtAmount->text(), "2500");
    EXPECT_EQ(win->txtCaseNo->text(), "");
    EXPECT_EQ(win->txtAccountID1->text(), "1");
    EXPECT_EQ(win->cmdSave->text(), "Updat&e");
    EXPECT_TRUE(win->cmdDelete->isEnabled());
    // The voucher has no set-off rows and names no case, so this list stays empty.
    EXPECT_EQ(win->LvRefRows->rowCount(), 0);
    // The TearDown of this class does not clear the loaders, so the test does it itself.
    clearVoucherLoaders();
}

TEST_F(QuickSaveTest, AFailedReopeningLeavesTheWindowEmptyWithSaveDisabled) {
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    save("Ravi Kumar", "100", "", "5");
    const qint64 id = lastVoucher();
    struct Case {
        const char* what;
        // Run while a good entry is on the screen, and returns the key to reopen next. It may
        // change the database for that.
        std::function<QString()> spoil;  // the key then reopened
    };
    // The case that moves the entry out of the year must come last: the others reopen this entry
    // from the day list first, and it would no longer be found under its day.
    const Case cases[] = {
        {"missing", [&] { return QString::number(id + 100); }},
        {"not a quick kind",
         [&] {
             insertRow(db(), "Voucher", {{"VoucherID", 90}, {"TransactionType", "Journal"}, {"EntryDate", "2024-06-10"}});
             return QString("90");
         }},
        {"out of the year",
         [&] {
             exec(db(), "UPDATE Voucher SET EntryDate = '2019-01-01' WHERE VoucherID = ?", {id});
             return QString::number(id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good entry is loaded first, so the empty boxes below show that the failed reopening
        // cleared it.
        doubleClickRow(0);
        ASSERT_EQ(win->cmdSave->text(), "Updat&e");
        const QString key = c.spoil();
        msg->clear();
        LoadQuickEntryForUpdate(key);
        // One message for each failure, whatever its cause.
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(win->txtAccountName->text(), "");
        EXPECT_EQ(win->txtAmount->text(), "");
        EXPECT_EQ(win->txtVoucherID->text(), "");
        // With Save disabled the emptied window cannot store anything by a stray click.
        EXPECT_FALSE(win->cmdSave->isEnabled());
        EXPECT_EQ(win->cmdSave->text(), "&Save");
        // Confirming the payment mode starts a new entry.
        mode("Cash");
        // Save comes back with a confirmed payment mode, which also lets the next round start from
        // a usable window.
        EXPECT_TRUE(win->cmdSave->isEnabled());
    }
}

}  // namespace
