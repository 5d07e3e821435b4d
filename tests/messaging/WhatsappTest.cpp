// The one-off WhatsApp window: the reminder it is filled with and the link it opens.
#include "app/LoginState.h"
#include "messaging/frmWhatsapp.h"
#include "support/Fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Fixture for the tests that open the window. The link opener is set through a static call and not
// on one window, so it has to be put back after each test.
class WhatsappTest : public CompanyTest {
protected:
    void TearDown() override {
        // Reset first: an opener left here may hold a reference to a local variable of the
        // finished test.
        frmWhatsapp::setUrlOpener({});
        CompanyTest::TearDown();
    }
};

// Amounts are given in paise and shown in rupees with both decimals: 1250 becomes "12.50", 0
// becomes "0.00", and the minus sign stays in front, as in "-40.05".
TEST(WhatsappReminder, BalanceTakesTwoDecimals) {
    struct Case { qint64 paise; const char* shown; };
    for (const Case& c : {Case{1250, "12.50"}, Case{0, "0.00"}, Case{125050, "1250.50"}, Case{-4005, "-40.05"}}) {
        EXPECT_EQ(whatsAppReminder("Suresh", Amount::fromPaise(c.paise), "Sai Traders"),
                  QString("Dear Suresh Your Balance is %1. Kindly Pay on time. Ignore this message if already paid.  "
                          "From: Sai Traders").arg(c.shown)) << c.paise;
    }
}

TEST(WhatsappLink, ValuesAreEncodedAndDecodeToWhatWasTyped) {
    struct Case { const char* mobile; const char* text; };
    // Characters with a meaning of their own in a URL: a raw "&" would begin a new key, "#" would
    // cut off the rest as a fragment, and "+" can be read as a space. Decoding the finished link
    // has to give back the typed text, with the trailer behind it.
    for (const Case& c : {Case{"919123456780", "Pay & smile #1 + more\nline two"}, Case{"", ""}, Case{"+91 98", "a=b?c"}}) {
        const QUrl url = whatsAppLink(c.mobile, c.text);
        EXPECT_EQ(url.scheme(), "https");
        EXPECT_EQ(url.path(), "/send");
        const QUrlQuery q(url);
        EXPECT_EQ(q.queryItemValue("phone", QUrl::FullyDecoded), QString(c.mobile));
        EXPECT_EQ(q.queryItemValue("text", QUrl::FullyDecoded), QString(c.text) + kWhatsAppTrailer);
        // Both keys are written even when mobile and text are empty, so the count is 2 in every
        // case.
        EXPECT_EQ(q.queryItems().size(), 2) << "an & in the text starts no new key";
    }
}

TEST_F(WhatsappTest, FilledReminderIsSentAsTheLink) {
    login().WhatsAppCountryCode = "91";
    login().CurrentCompanyName = "Sai Traders";
    QUrl opened;
    // This opener keeps the link for the checks below and starts no program; returning true
    // reports that the link was opened.
    frmWhatsapp::setUrlOpener([&](const QUrl& u) {
        opened = u;
        return true;
    });
    frmWhatsapp w;
    w.show();
    w.fillReminder("9123456780", "Suresh", Amount::fromPaise(1250));
    // The country code is put straight in front of the mobile: "91" and "9123456780" give
    // "919123456780", without a plus sign.
    EXPECT_EQ(w.findChild<QLineEdit*>("txtMobile")->text(), "919123456780");
    const QString text = "Dear Suresh Your Balance is 12.50. Kindly Pay on time. Ignore this message if already paid.  "
                         "From: Sai Traders";
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("txtMessage")->toPlainText(), text);
    QTest::mouseClick(w.findChild<QPushButton*>("cmdSend"), Qt::LeftButton);
    const QUrlQuery q(opened);
    EXPECT_EQ(opened.path(), "/send");
    EXPECT_EQ(q.queryItemValue("phone", QUrl::FullyDecoded), "919123456780");
    EXPECT_EQ(q.queryItemValue("text", QUrl::FullyDecoded), text + kWhatsAppTrailer);
    EXPECT_TRUE(w.isVisible()) << "the window stays open";
    // A link that was opened brings up no message box.
    EXPECT_TRUE(msg->records().empty());
}

// Without a program to open the link, Send says what to do instead; the window and its texts stay.
TEST_F(WhatsappTest, SendWithoutABrowserSaysWhatToDo) {
    frmWhatsapp::setUrlOpener([](const QUrl&) { return false; });
    frmWhatsapp w;
    w.show();
    w.fillReminder("9123456780", "Suresh", Amount::fromPaise(1250));
    // Taken before the click, so the last check can tell whether Send changed the text.
    const QString message = w.txtMessage->toPlainText();
    QTest::mouseClick(w.cmdSend, Qt::LeftButton);
    // An assertion that ends the test, because the next lines read record 0.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().at(0).text, QString::fromLatin1(kWhatsAppNoBrowserText));
    EXPECT_EQ(msg->records().at(0).icon, MsgIcon::Exclamation);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtMessage->toPlainText(), message);
}

TEST_F(WhatsappTest, EmptyCountryCodeLeavesTheMobileAlone) {
    // With an empty code there is nothing to put in front, and the number is shown as it was
    // passed.
    login().WhatsAppCountryCode = "";
    frmWhatsapp w;
    w.fillReminder("9123456780", "A", Amount::fromPaise(100));
    EXPECT_EQ(w.txtMobile->text(), "9123456780");
}

}  // namespace
}  // namespace hv::test
