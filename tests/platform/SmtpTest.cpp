/*
 * Sends mail through SendMail to an SMTP server on the loopback address and compares what arrived
 * with what was built, for accepted and for failing sends. The fixture supplies the server
 * settings, a message and an attachment file in the home folder, and the tests vary the port, the
 * password or the message from there. The last two tests need no server: they read the mail
 * settings back and check how a display name is written into a header.
 */
#include "platform/Home.h"
#include "platform/Smtp.h"
#include "support/Fixture.h"
#include "support/LoopbackSmtp.h"

#include <QFile>

#include <curl/curl.h>

using namespace hv;
using namespace hv::test;

namespace {

class SmtpTest : public HomeTest {
protected:
    // Unencrypted, with short timeouts so that a hung send fails the test instead of stalling it.
    // Port and password are the parts that the cases vary.
    static SmtpServer smtpTestServer(int port, const QString& password) {
        SmtpServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.security = SmtpSecurity::None;
        s.connectTimeoutSeconds = 10;
        s.totalTimeoutSeconds = 30;
        s.user = QStringLiteral("firm@gmail.com");
        s.password = password;
        return s;
    }
    // Awkward on purpose: the subject ends in a blank, the body has bare CRs for line ends, and
    // its last line starts with a dot, which SMTP has to escape on the way and restore on arrival.
    MailMessage smtpTestMessage() const {
        MailMessage m;
        m.fromName = QStringLiteral("Test Finance");
        m.fromAddress = QStringLiteral("firm@gmail.com");
        m.toName = QStringLiteral("Hello");
        m.toAddress = QStringLiteral("rcpt@x.in");
        m.subject = QStringLiteral("Kindly Find Attached herewith ");
        m.body = QStringLiteral("Kindly Find Attached here with\r\r......");
        m.attachments << attachment();
        return m;
    }
    // The file is written on the first call and found again on later ones. The inner block closes
    // it, and so flushes the bytes, before the path is handed out.
    QString attachment() const {
        const QString path = Home::path(QStringLiteral("0112103000.pdf"));
        if (!QFile::exists(path)) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(kSmtpTestBytes);
        }
        return path;
    }
    // Bytes that no encoding may change: a line of text, binary bytes, a lone dot line, CR LF.
    static constexpr char kSmtpTestRaw[] = "%PDF-1.4\n\x00\x01\xff\xfe\r\n.\r\nend";
    // The length is given because the bytes hold a NUL after the first nine, where a plain C
    // string would end. The minus one leaves out the literal's own terminator, giving 21 bytes.
    inline static const QByteArray kSmtpTestBytes = QByteArray(kSmtpTestRaw, sizeof kSmtpTestRaw - 1);
};

}  // namespace

TEST_F(SmtpTest, SendsTheMessageAndItsAttachmentWithEitherLogin) {
    for (const QByteArray& mechanism : {QByteArray("PLAIN"), QByteArray("LOGIN")}) {
        SCOPED_TRACE(mechanism.toStdString());
        // A new server for each mechanism, so the counts of one mail and one login below start
        // from zero. The colon and blank in the password must arrive unchanged.
        LoopbackSmtp server(QStringLiteral("firm@gmail.com"), QStringLiteral("pa:ss word"), mechanism);
        SendMail(smtpTestServer(server.port(), QStringLiteral("pa:ss word")), smtpTestMessage());

        const auto mails = server.mails();
        ASSERT_EQ(mails.size(), 1u);
        const ReceivedMail& m = mails[0];
        EXPECT_EQ(m.authUser, "firm@gmail.com");
        EXPECT_EQ(m.authPassword, "pa:ss word");
        const auto logins = server.logins();
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].mechanism, mechanism);
        EXPECT_TRUE(logins[0].accepted);
        EXPECT_EQ(m.mailFrom, "firm@gmail.com");
        EXPECT_EQ(m.rcptTo, QStringList{"rcpt@x.in"});
        EXPECT_EQ(m.header("From"), "Test Finance<firm@gmail.com>");
        EXPECT_EQ(m.header("To"), "Hello<rcpt@x.in>");
        // Searched in the raw data with both line ends, so the blank at the end of the subject is
        // compared too.
        EXPECT_TRUE(m.data.contains("\r\nSubject: Kindly Find Attached herewith \r\n")) << m.data.left(600).toStdString();
        EXPECT_FALSE(m.header("Date").isEmpty());

        const QList<MailPart> parts = m.parts();
        ASSERT_EQ(parts.size(), 2);
        EXPECT_TRUE(parts[0].header("Content-Type").startsWith("text/plain"));
        // Each lone CR of the body has become CR LF, and the line of six dots still has six.
        EXPECT_EQ(parts[0].body, "Kindly Find Attached here with\r\n\r\n......");
        EXPECT_EQ(parts[1].header("Content-Type"), "application/pdf");
        EXPECT_TRUE(parts[1].header("Content-Disposition").contains("filename=\"0112103000.pdf\""));
        EXPECT_EQ(parts[1].body, kSmtpTestBytes);
    }
}

TEST_F(SmtpTest, AFailedSendThrowsAndDeliversNothing) {
    LoopbackSmtp server(QStringLiteral("firm@gmail.com"), QStringLiteral("right"));
    // One way to fail: change spoils a good message, port and password spoil the connection or
    // login, and number is the libcurl code the error must carry. The line break case matters
    // because the text after it would otherwise become a header of its own.
    struct Case {
        const char* name;
        int port;
        QString password;
        std::function<void(MailMessage&)> change;
        int number;
    } cases[] = {
        {"refused login", server.port(), QStringLiteral("wrong"), [](MailMessage&) {}, CURLE_LOGIN_DENIED},
        {"closed port", LoopbackSmtp::closedPort(), QStringLiteral("right"), [](MailMessage&) {}, CURLE_COULDNT_CONNECT},
        {"missing attachment", server.port(), QStringLiteral("right"),
         [](MailMessage& m) { m.attachments = {Home::path(QStringLiteral("gone.pdf"))}; }, CURLE_READ_ERROR},
        {"line break in the recipient", server.port(), QStringLiteral("right"),
         [](MailMessage& m) { m.toAddress = QStringLiteral("rcpt@x.in\r\nBcc: other@x.in"); }, CURLE_BAD_FUNCTION_ARGUMENT},
        {"empty recipient", server.port(), QStringLiteral("right"), [](MailMessage& m) { m.toAddress.clear(); },
         CURLE_BAD_FUNCTION_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailMessage m = smtpTestMessage();
        c.change(m);
        try {
            SendMail(smtpTestServer(c.port, c.password), m);
            // Reached when SendMail returns without throwing. It records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "sent";
        } catch (const SmtpError& e) {
            EXPECT_EQ(e.number(), c.number) << e.message().toStdString();
        }
    }
    // The cases share one server, so these totals cover them all: no mail from any, and one
    // refusal, from the wrong password.
    EXPECT_TRUE(server.mails().empty());
    EXPECT_EQ(server.refusedLogins(), 1);
    // the refused login reached the server as typed; no other case got as far as a login
    const auto logins = server.logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].user, "firm@gmail.com");
    EXPECT_EQ(logins[0].password, "wrong");
    EXPECT_FALSE(logins[0].accepted);
}

TEST_F(SmtpTest, ServerSettingsDefaultToGmailOverSsl) {
    // Read before anything is stored, so these are the defaults; the calls below overwrite them.
    SmtpServer s = mailServerSettings();
    EXPECT_EQ(s.host, "smtp.gmail.com");
    EXPECT_EQ(s.port, 465);
    EXPECT_EQ(s.security, SmtpSecurity::Ssl);
    EXPECT_EQ(s.connectTimeoutSeconds, 40);
    EXPECT_TRUE(s.password.isEmpty());

    setMailServerSettings(QStringLiteral("mail.example.in"), 587, SmtpSecurity::StartTls);
    s = mailServerSettings();
    EXPECT_EQ(s.host, "mail.example.in");
    EXPECT_EQ(s.port, 587);
    EXPECT_EQ(s.security, SmtpSecurity::StartTls);
    setMailServerSettings(QStringLiteral("127.0.0.1"), 2525, SmtpSecurity::None);
    EXPECT_EQ(mailServerSettings().security, SmtpSecurity::None);
}

// Plain names, even with an ampersand, stay bare. Dots and quotes force quoting, with inner quotes
// escaped by a backslash. CR and LF turn into two blanks, so a name can't start a new header. Text
// beyond ASCII becomes base64 of its UTF-8: Café gives =?UTF-8?B?Q2Fmw6k=?=. An empty name leaves
// just the address in angle brackets.
TEST_F(SmtpTest, DisplayNamesAreQuotedOrEncodedWhenTheyMustBe) {
    const struct {
        QString name;
        QByteArray header;
    } cases[] = {
        {QStringLiteral("Hello"), "Hello<a@b.in>"},
        {QStringLiteral("Mehta & Sons"), "Mehta & Sons<a@b.in>"},
        {QStringLiteral("A. K. \"Best\" Traders"), "\"A. K. \\\"Best\\\" Traders\"<a@b.in>"},
        {QStringLiteral("Line\r\nBcc: x@y.in"), "\"Line  Bcc: x@y.in\"<a@b.in>"},
        {QStringLiteral("Café"), "=?UTF-8?B?" + QStringLiteral("Café").toUtf8().toBase64() + "?=<a@b.in>"},
        {QString(), "<a@b.in>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mailboxHeader(c.name, QStringLiteral("a@b.in")), c.header) << c.name.toStdString();
}
