// The address book's SMS frame: recipients, templates, the SMS count and the one request.
#include "contacts/AddressBook.h"
#include "contacts/AddressBookSms.h"
#include "contacts/AddressBookTestUtil.h"
#include "support/LoopbackHttpServer.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <mutex>

namespace hv::test {
namespace {

// Covers the way from ticked accounts to a sent SMS. The counting, recipient and request functions
// are first called directly; the window tests then press the SMS buttons against a small HTTP
// server run by the test, or an address where none is expected. The ticks give the recipients, a
// row of Material gives the message text, and OM1, OT9 and OT10 of Options give the address and
// the two parameter names, so these are stored before the send.
TEST(AddressBookSmsCount, ByLength) {
    // The count is len / 160 + 1 in whole numbers, at most 10: 159 gives 1 but 160 already 2, 1439
    // / 160 = 8 gives 9, and 5000 would give 32 without the limit.
    const std::pair<int, int> cases[] = {{0, 1}, {159, 1}, {160, 2}, {319, 2}, {320, 3}, {1439, 9}, {1440, 10}, {5000, 10}};
    for (const auto& [len, n] : cases)
        EXPECT_EQ(smsCountOf(len), n) << len;
}

TEST(AddressBookSmsRecipients, CutOnlyBetweenNumbers) {
    EXPECT_EQ(smsRecipients({"111", "", "222", "111"}, 100, false).list, "111,222,111");
    EXPECT_EQ(smsRecipients({"111", "", "222"}, 100, true).list, "111,,222");
    // Two numbers and a comma take 21 of the 25 characters; a third would need 32, so it is left
    // out whole and counted in leftOut.
    const SmsRecipients r = smsRecipients({"1234567890", "2234567890", "3234567890"}, 25, false);
    EXPECT_EQ(r.list, "1234567890,2234567890");
    EXPECT_EQ(r.leftOut, 1);
    EXPECT_EQ(mobileNumbersOf(QStringList(60, "123456789")).size(), 499) << "49 whole numbers, no cut one";
}

TEST(AddressBookSmsRequest, BuiltFromTheParts) {
    struct Case { const char* recipients; const char* message; const char* mobilePart; const char* complete; const char* want; };
    // The 91 in to=91 is put before each number, not just the first, and the message is
    // percent-encoded so that its & starts no new parameter. A complete text longer than one
    // character replaces the whole request.
    const Case cases[] = {
        {"111,222", "Hi & bye", "to=91", "", "http://gw/s?u=1&to=91111,91222&msg=Hi%20%26%20bye"},
        {"111", "x", "to=", "", "http://gw/s?u=1&to=111&msg=x"},
        {"", "x", "to=", "", "http://gw/s?u=1&to=&msg=x"},
        {"111", "x", "to=", "h", "http://gw/s?u=1&to=111&msg=x"},  // one character is no complete request
        {"111", "x", "to=", "http://full", "http://full"},
        {"111", "{Party Name}", "to=", "", "http://gw/s?u=1&to=111&msg=%7BParty%20Name%7D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(multiSendRequest(c.recipients, c.message, "http://gw/s?u=1", c.mobilePart, "msg=", c.complete), c.want)
            << c.want;
}

class AddressBookSmsTest : public AddressBookTest {};

TEST_F(AddressBookSmsTest, SendsOneRequestForTheTickedNumbers) {
    add("Asha", {{"mobile", "9000000001"}});
    add("Bala", {{"mobile", "9000000002"}});
    add("Chand");
    exec(db(), "DELETE FROM Material");
    insertRow(db(), "Material", {{"MaterialID", 1}, {"MaterialName", "Account Master"}, {"OM1", "Dear {Party Name} & co"}});
    insertRow(db(), "Material", {{"MaterialID", 2}, {"MaterialName", "Receipt"}, {"OM1", "not this"}});

    std::mutex m;
    std::vector<std::string> paths;
    // The handler uses the mutex and paths by reference, so both are declared before the server
    // and outlive it.
    LoopbackHttpServer server([&](const std::string& path) -> std::optional<std::string> {
        std::lock_guard<std::mutex> lock(m);
        paths.push_back(path);
        return LoopbackHttpServer::answer("200 OK", "text/plain", "Sent 2");
    });
    exec(db(), "UPDATE Options SET OM1=?, OT9=?, OT10=?", {server.url("/sms/send.php?user=U"), " &mobile= ", "&message="});
    open();
    setTick("Bala", Qt::Unchecked);
    setTick("Bala", Qt::Checked);
    QTest::mouseClick(book->cmdSMS, Qt::LeftButton);
    ASSERT_TRUE(book->fraSMS->isVisible());
    // Chand is ticked but has no number, and here no empty place or trailing comma is left for it.
    EXPECT_EQ(book->txtMobileNumbers->text(), "9000000001,9000000002");
    EXPECT_EQ(book->lblStatus->text(), "To Enable sending SMS, make sure you have correctly entered SMS API in Options");

    QTest::mouseClick(book->lblSelect, Qt::LeftButton);
    ASSERT_EQ(book->GridSMS->count(), 1);
    book->GridSMS->setCurrentRow(0);
    emit book->GridSMS->itemDoubleClicked(book->GridSMS->item(0));
    EXPECT_EQ(book->txtMessage->toPlainText(), "Dear {Party Name} & co");
    EXPECT_EQ(book->lblLength->text(), "22");
    EXPECT_EQ(book->lblSMS->text(), "1");

    QTest::mouseClick(book->cmdSendSMS, Qt::LeftButton);
    // The server's answer is expected as soon as the click returns, so the send has to wait for
    // it.
    EXPECT_EQ(book->lblStatus->text(), "Sent 2");
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    std::lock_guard<std::mutex> lock(m);
    const int n = scalar(db(), "SELECT COUNT(*) FROM Options").toInt();
    ASSERT_EQ(int(paths.size()), n) << "one request a row of Options";
    const QUrl url(QStringLiteral("http://h") + QString::fromStdString(paths.front()));
    EXPECT_EQ(url.path(), "/sms/send.php");
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue("mobile", QUrl::FullyDecoded), "9000000001,9000000002");
    EXPECT_EQ(q.queryItemValue("message", QUrl::FullyDecoded), "Dear {Party Name} & co");

    QTest::keyClick(book->Lv1, Qt::Key_Escape);
}

TEST_F(AddressBookSmsTest, UnreachableGatewayShowsTheSendingError) {
    add("Asha", {{"mobile", "9000000001"}});
    // Nothing is expected to listen on port 1 of the local machine, so the connection fails
    // without any outside network.
    exec(db(), "UPDATE Options SET OM1='http://127.0.0.1:1/x', OT9='mobile=', OT10='message='");
    open();
    QTest::mouseClick(book->cmdSMS, Qt::LeftButton);
    QTest::mouseClick(book->cmdSendSMS, Qt::LeftButton);
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->lastText().startsWith("Sorry there is some error while sending sms\r\n")) << msg->lastText().toStdString();
}

}  // namespace
}  // namespace hv::test
