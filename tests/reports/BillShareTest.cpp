/*
 * Exercises the sending of a bill by SMS link, click-to-chat and mail, from the single functions
 * up to the buttons of the bill window. A button that shares a link exports the PDF, asks for or
 * looks up the password, uploads by FTP, has the public address shortened and puts the short link
 * into the message; a failing step must stop those after it. Loopback servers stand in for the
 * network and record what they receive. Settings, login data, bill values and hooks are shared by
 * the whole program, so the fixture sets them before each test and resets hooks and bill values
 * after it.
 */
#include "reports/ReportTestSupport.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "platform/Smtp.h"
#include "support/LoopbackSmtp.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "reports/BillShare.h"
#include "reports/PrintBill.h"
#include "reports/frmPrint1.h"
#include "reports/frmPrintBill.h"
#include "support/LoopbackFtp.h"
#include "support/SecretService.h"
#include "support/LoopbackHttpServer.h"
#include "support/WaitWindowDriver.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <map>

using namespace hv;
using namespace hv::test;

namespace {

// The # and % in the password have a meaning in addresses, so an upload that puts the login into
// an address without escaping it would fail against the loopback server.
const char* const kBsUser = "billshare";
const char* const kBsPassword = "Kelp#8675%";
// passwordPrompts compares with this text for equality, so a change of the program's wording makes
// the counts drop to 0.
const QString kBsPasswordPrompt = QStringLiteral("Enter the password of the file-transfer account billshare at 127.0.0.1");

// The file-transfer password the keyring holds for the loopback account, read past the program.
QString bsKept(bool* found = nullptr) {
    // Keeps the answer in a local flag, so a caller that wants just the value need not pass one;
    // the flag tells a missing entry from an empty password.
    bool kept = false;
    const QString value = secretToolLookup(QStringLiteral("file-transfer-billshare@127.0.0.1"), &kept);
    if (found)
        *found = kept;
    return value;
}

bool bsKeeps() {
    bool found = false;
    bsKept(&found);
    return found;
}

// Prepares a bill and a company, and swaps the two hooks that would reach outside the program:
// opened addresses and mails are collected in lists instead. The keyring is off by default, so a
// test that uploads must queue a password answer before each click.
class BillShareTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        keyringWas = keyringEnabled();
        setKeyringEnabled(false);  // as where no keyring runs: the password is asked for
        // Saved before the replacement, both for TearDown and for the mail tests, which put the
        // real sender back for themselves.
        savedHooks = billShareHooks();
        billShareHooks().openAddress = [this](const QString& a) {
            openedAddresses << a;
            return true;
        };
        billShareHooks().sendMail = [this](const BillMail& m) { mails.push_back(m); };
        // The amount is given in paise: 125000 is 1250.00.
        billValues() = BillValues{"Sale", "12", "05-11-2024", Amount::fromPaise(125000), "buyer@x.in"};
        login().CurrentCompanyName = "Test Finance";
    }
    void TearDown() override {
        // The windows are held by QPointer because deleting one may take another with it; that
        // pointer then turns null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPrintBill*>(w) || qobject_cast<frmPrint1*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // The replaced hooks capture this fixture, so they must be gone before the object is
        // destroyed.
        billShareHooks() = savedHooks;
        billValues() = BillValues{};
        setKeyringEnabled(keyringWas);
        ReportTest::TearDown();
    }

    // The loopback server has no TLS of its own, so a transfer that is to succeed there runs
    // with plain FTP allowed; the tests of the TLS rule pass plain = false.
    static BillShareSettings settingsFor(const LoopbackFtp& ftp, const QString& web = QString(), bool plain = true) {
        BillShareSettings s;
        s.ftpHost = "127.0.0.1";
        s.ftpPort = ftp.port();
        s.ftpUser = kBsUser;
        s.allowPlainFtp = plain;
        s.publicHost = "https://bills.example.in";
        s.shortenerHost = web;
        s.whatsAppHost = "https://wa.example.com";
        return s;
    }
    // Puts the file into the test's temporary home and returns its full path.
    static QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = Home::path(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The window over a two-line bill with the built-in bill format located.
    frmPrintBill* openBill() {
        // The row belongs to DesignID 1, so a test that opens the window in a loop deletes it from
        // the Design table before the next round.
        insertRow(QString::fromUtf8(CompanyListDb), "Design",
                  {{"DesignID", 1}, {"DesignName", "GST Invoice"}, {"TransactionType", "Sale"}, {"path", "Report\\Bill.rpt"}});
        PrintingWriter w;
        w.addRow({{"t1", "Mehta & Sons"}, {"t4", 1250}, {"T10", "12"}, {"t9", "05-11-2024"}, {"T11", 1250}});
        w.addRow({{"t1", "Sales"}, {"T5", 1250}, {"T10", "12"}, {"t9", "05-11-2024"}, {"T11", 1250}});
        w.commit();
        auto* f = new frmPrintBill;
        f->formatlocation();
        // The space and the & show later whether the number is encoded when it is put into an
        // address.
        f->txtMobile->setText("98 765&43210");
        // The caller may delete the window; TearDown collects the ones left open.
        return f;
    }
    // The package's gateway pieces pointing at a test server.
    static void setGateway(const QString& base) {
        // The address is built by joining pieces: base with login, "&mobile=", the number,
        // "&text=", the message. Mobile and Website supply the partner's details quoted in the
        // texts.
        exec(QString::fromUtf8(PackageDb), "UPDATE Develop SET OM1=?, OT3=?, OT4=?, Mobile=?, Website=?",
             {base + "/sms?user=u&key=k", "&mobile=", "&text=", "9800000000", "www.partner.in"});
    }
    static QString queryValue(const QString& url, const QString& key) {
        // Decodes the value as the receiving server would, so a test compares with the plain text
        // and an unescaped & or # shows up as a value cut short.
        return QUrlQuery(QUrl(url).query()).queryItemValue(key, QUrl::FullyDecoded);
    }

    static QByteArray settingsFileText() {
        // Reads the raw text rather than the settings object, so a password would be found under
        // whatever key it was written.
        QFile f(Home::path("Halvane.ini"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The password prompts shown.
    int passwordPrompts() const {
        int n = 0;
        for (const MsgRecord& r : msg->records())
            if (r.kind == MsgRecord::Input && r.text == kBsPasswordPrompt)
                ++n;
        return n;
    }
    QStringList boxTexts() const {
        // Input prompts are left out, so a test can state the exact list of boxes although a
        // password was asked for on the way.
        QStringList out;
        for (const MsgRecord& r : msg->records())
            if (r.kind == MsgRecord::Box)
                out << r.text;
        return out;
    }
    // A web server whose every answer is the short link.
    static std::unique_ptr<LoopbackHttpServer> shortener() {
        return std::make_unique<LoopbackHttpServer>([](const std::string&) -> std::optional<std::string> {
            return LoopbackHttpServer::answer("200 OK", "text/plain", "https://sho.rt/w1");
        });
    }

    BillShareHooks savedHooks;
    QStringList openedAddresses;
    std::vector<BillMail> mails;
    bool keyringWas = true;
};

TEST_F(BillShareTest, WithPlainFtpAllowedTheFileIsStoredAfterTlsWasAskedFor) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    // The CR LF and the size above 64 KB show up a transfer that changes line ends or loses a
    // part.
    QByteArray bytes("%PDF-1.4 bill\r\n");
    bytes.append(QByteArray(70000, 'x'));
    const QString local = writeFile("0511101530.pdf", bytes);
    const QString remote = UploadNameFor(local);
    UploadBillPdf(settingsFor(ftp), kBsPassword, local, remote);
    // The key is the upload folder with the remote name, which also proves the place where the
    // file was stored.
    const std::optional<std::string> stored = ftp.file(std::string(kBillUploadFolder) + remote.toStdString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(QByteArray::fromStdString(*stored), bytes);
    // TLS was asked for first; refused, the login went in clear, as the setting allows
    const std::vector<std::string> commands = ftp.commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0].rfind("AUTH ", 0), 0u) << commands[0];
    EXPECT_NE(std::find(commands.begin(), commands.end(), std::string("PASS ") + kBsPassword), commands.end());
    // sent in binary mode (the stored bytes above are whole, CR LF included), into the upload
    // folder counted from the server's root, not from the login's home
    const auto stor = std::find_if(commands.begin(), commands.end(), [](const std::string& c) { return c.rfind("STOR ", 0) == 0; });
    ASSERT_NE(stor, commands.end());
    // The last TYPE before STOR is the one in force for the transfer, so earlier ones are
    // overwritten by the loop.
    std::string type;
    for (auto it = commands.begin(); it != stor; ++it)
        if (it->rfind("TYPE ", 0) == 0)
            type = *it;
    EXPECT_EQ(type, "TYPE I");
    EXPECT_EQ(ftp.paths(), std::vector<std::string>{std::string(kBillUploadFolder) + remote.toStdString()});
}

// With plain FTP not allowed, a refused AUTH has to end the session before any login. The message
// names the setting, so the user learns what decides this.
TEST_F(BillShareTest, AServerWithoutTlsNeverReceivesThePassword) {
    LoopbackFtp ftp(kBsUser, kBsPassword, FtpTls::Refused);
    const QString local = writeFile("0511101532.pdf", "%PDF-1.4 bill");
    try {
        UploadBillPdf(settingsFor(ftp, QString(), false), kBsPassword, local, "a.pdf");
        ADD_FAILURE() << "stored without TLS";
    } catch (const BillShareError& e) {
        EXPECT_EQ(e.message(), "The file-transfer server 127.0.0.1 offers no encrypted connection (TLS), so neither the "
                               "password nor the PDF was sent. Plain FTP is used only when the setting "
                               "BillShare/AllowPlainFtp allows it.");
    }
    // the server saw the requests for TLS and nothing else of the session
    EXPECT_FALSE(ftp.received("USER"));
    EXPECT_FALSE(ftp.received("PASS"));
    EXPECT_FALSE(ftp.received("STOR"));
    // Looks at each command for a part of the password too, so a leak inside some other command
    // would also be noticed.
    for (const std::string& c : ftp.commands()) {
        EXPECT_EQ(c.find("Kelp"), std::string::npos) << c;
        EXPECT_TRUE(c.rfind("AUTH ", 0) == 0 || c == "QUIT") << c;
    }
    EXPECT_FALSE(ftp.commands().empty());
    EXPECT_TRUE(ftp.paths().empty());
}

TEST_F(BillShareTest, AServerOfferingTlsGetsTheHandshakeBeforeAnyLogin) {
    // the loopback server takes AUTH but cannot finish a handshake: the login must still not
    // come in clear, whether plain FTP is allowed or not
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain FTP allowed" : "TLS required");
        LoopbackFtp ftp(kBsUser, kBsPassword, FtpTls::Offered);
        const QString local = writeFile("0511101533.pdf", "%PDF-1.4 bill");
        EXPECT_THROW(UploadBillPdf(settingsFor(ftp, QString(), plain), kBsPassword, local, "a.pdf"), BillShareError);
        EXPECT_TRUE(ftp.tlsHandshakeSeen());
        EXPECT_FALSE(ftp.received("USER"));
        EXPECT_FALSE(ftp.received("PASS"));
        EXPECT_TRUE(ftp.paths().empty());
    }
}

// IsLoginRefused separates a wrong password from the other failures. The difference matters beyond
// the message, because a refused login is what makes the program drop a kept password from the
// keyring.
TEST_F(BillShareTest, UploadFailuresAreReported) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    const QString local = writeFile("0511101531.pdf", "%PDF");
    try {
        UploadBillPdf(settingsFor(ftp), "other", local, "a.pdf");
        ADD_FAILURE() << "stored with a wrong password";
    } catch (const BillShareError& e) {
        EXPECT_TRUE(IsLoginRefused(e)) << e.message().toStdString();
    }
    BillShareSettings none = settingsFor(ftp);
    none.ftpHost.clear();
    // With no host there is nowhere to connect to, so the upload must fail by itself and not fall
    // back to some built-in server.
    EXPECT_THROW(UploadBillPdf(none, kBsPassword, local, "b.pdf"), BillShareError);
    try {
        UploadBillPdf(settingsFor(ftp), kBsPassword, Home::path("missing.pdf"), "c.pdf");
        ADD_FAILURE() << "a missing file was sent";
    } catch (const BillShareError& e) {
        EXPECT_FALSE(IsLoginRefused(e));
    }
    EXPECT_TRUE(ftp.paths().empty());
}

// A server that goes silent must not hold the window for good. Two limits guard against it, an
// overall time and a minimum speed, and both have to end in the same message with nothing stored.
TEST_F(BillShareTest, AServerThatStopsReadingEndsTheTransferWithAMessage) {
    // the file is larger than what the connection's buffers can hold, so the transfer itself stalls
    const QString local = writeFile("0511101534.pdf", QByteArray(8 * 1024 * 1024, 'x'));
    // Each case leaves just one limit within reach. The first asks for 1 MB a second measured over
    // one second, with 120 seconds overall; the second ends after 3 seconds, long before its speed
    // rule of 120 seconds could act.
    const struct {
        const char* limit;
        int total, lowSpeedLimit, lowSpeedSeconds;
    } cases[] = {
        {"low-speed limit", 120, 1024 * 1024, 1},
        {"overall limit", 3, 1, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        LoopbackFtp ftp(kBsUser, kBsPassword);
        ftp.stallStores();
        BillShareSettings s = settingsFor(ftp);
        s.ftpTimeoutSeconds = c.total;
        s.ftpLowSpeedLimit = c.lowSpeedLimit;
        s.ftpLowSpeedSeconds = c.lowSpeedSeconds;
        try {
            UploadBillPdf(s, kBsPassword, local, "big.pdf");
            ADD_FAILURE() << "the stalled transfer was taken as stored";
        } catch (const BillShareError& e) {
            EXPECT_EQ(e.message(), "The file transfer was ended because the server stopped answering or taking the PDF; "
                                   "the PDF was not sent.");
        }
        // STOR was received, so the transfer itself had begun and the error does not come from the
        // login.
        EXPECT_TRUE(ftp.received("STOR"));
        EXPECT_TRUE(ftp.paths().empty());
    }
}

// The same local name given twice must yield two remote names, or a later bill would replace the
// one behind a link already sent. The unique part goes between the local name and the ending.
TEST_F(BillShareTest, UploadedNamesAreUniqueAndKeepTheLocalName) {
    const QString a = UploadNameFor("/x/PDFs/0511101530.pdf");
    const QString b = UploadNameFor("/x/PDFs/0511101530.pdf");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("0511101530_"));
    EXPECT_TRUE(a.endsWith(".pdf"));
}

TEST_F(BillShareTest, TheSettingsDefaults) {
    const BillShareSettings s = loadBillShareSettings();
    EXPECT_EQ(s.ftpHost, "");
    EXPECT_EQ(s.ftpUser, "");
    EXPECT_EQ(s.ftpPort, 21);
    EXPECT_FALSE(s.allowPlainFtp);
    EXPECT_EQ(s.ftpTimeoutSeconds, 300);
    EXPECT_EQ(s.ftpLowSpeedLimit, 512);
    EXPECT_EQ(s.ftpLowSpeedSeconds, 30);
    // no password is built in
    EXPECT_FALSE(settingDefault("BillShare/FtpPassword").isValid());
    BillShareSettings changed = s;
    changed.ftpHost = "files.example.in";
    changed.allowPlainFtp = true;
    changed.ftpTimeoutSeconds = 20;
    storeBillShareSettings(changed);
    const BillShareSettings read = loadBillShareSettings();
    EXPECT_EQ(read.ftpHost, "files.example.in");
    EXPECT_TRUE(read.allowPlainFtp);
    EXPECT_EQ(read.ftpTimeoutSeconds, 20);
    // Storing the settings must not write a password entry, not even an empty one.
    EXPECT_FALSE(settingsFileText().contains("Password"));
    // a limit that is no positive number gives the default
    openSettings()->setValue("BillShare/FtpTimeout", "0");
    EXPECT_EQ(loadBillShareSettings().ftpTimeoutSeconds, 300);
}

// The shortener answers errors as ordinary text, so the reply itself has to be judged. White space
// around it is trimmed; after that it needs an http or https scheme, a host and no blank inside.
TEST_F(BillShareTest, OnlyAnHttpAddressIsTakenAsTheShortLink) {
    const struct {
        const char* reply;
        const char* link;  // nullptr: refused
    } cases[] = {
        {"https://sho.rt/aB3", "https://sho.rt/aB3"},
        {"  http://sho.rt/x\r\n", "http://sho.rt/x"},
        {"Error: Please enter a valid URL to shorten", nullptr},
        {"", nullptr},
        {"ftp://sho.rt/x", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://sho.rt/a b", nullptr},
        {"https://", nullptr},
        {"<html>Service unavailable</html>", nullptr},
    };
    for (const auto& c : cases) {
        if (c.link)
            EXPECT_EQ(AcceptShortLink(c.reply), c.link) << c.reply;
        else
            EXPECT_THROW(AcceptShortLink(c.reply), BillShareError) << c.reply;
    }
}

// The bill's address has a query of its own. Unencoded, its "&y=2" would be read as a parameter of
// the shortener and be missing from the short link.
TEST_F(BillShareTest, TheShortenerQueryCarriesTheAddressEncoded) {
    BillShareSettings s;
    s.shortenerHost = "https://is.gd";
    const QString request = ShortenerRequest(s, "https://bills.example.in/cloud/pdfs/a_b.pdf?x=1&y=2");
    EXPECT_TRUE(request.startsWith("https://is.gd/create.php?format=simple&url=https%3A%2F%2F")) << request.toStdString();
    EXPECT_EQ(queryValue(request, "url"), "https://bills.example.in/cloud/pdfs/a_b.pdf?x=1&y=2");
}

// The texts are compared to the letter, spacing and spelling included. From the same amount the
// SMS shows 1250.00 and the chat text 1250.
TEST_F(BillShareTest, SmsAndWhatsAppTexts) {
    const BillShareValues v{"12", "05-11-2024", Amount::fromPaise(125000), "Mehta & Sons"};
    const QString sms = BillSmsText(v, "https://sho.rt/x", "www.partner.in");
    EXPECT_EQ(sms, "Bill No. 12 Dated : 05-11-2024 Amount = 1250.00 Download from : https://sho.rt/x Thanks From : "
                   "Mehta & SonsSoftware Provied By :www.partner.in");
    const QString wa = BillWhatsAppText(v, "https://sho.rt/x", "www.partner.in", "Mobile :  98");
    EXPECT_TRUE(wa.startsWith("Invoice No. :12 Dated : 05-11-2024 Amounting To : 1250 Issued By : Mehta & Sons "
                              "Download PDF Copy From : https://sho.rt/x .....Whatsapp message sent from"));
    EXPECT_TRUE(wa.endsWith("Available By www.partner.in Call for More details: Mobile: Mobile :  98"));
}

// The text holds a #, which would start the fragment, an &, which would end the value, a % and a
// character beyond ASCII. Each must arrive unchanged after decoding.
TEST_F(BillShareTest, EveryValueOfTheAddressesIsEncoded) {
    const QString text = "Bill #12 & more + ₹ 50%";
    // SMS through the gateway pieces
    BillPartner p;
    p.gatewayPart1 = "https://sms.example.in/send?user=u&key=k";
    p.gatewayPart2 = "&mobile=";
    p.gatewayPart3 = "&text=";
    const QString sms = BillSmsRequest(p, "98765 43210&x", text);
    // The ready-made pieces keep their own & and = signs; just the number and the text between
    // them are encoded, with %20 for a blank.
    EXPECT_TRUE(sms.startsWith("https://sms.example.in/send?user=u&key=k&mobile=98765%2043210%26x&text=Bill%20%2312%20%26"))
        << sms.toStdString();
    EXPECT_EQ(queryValue(sms, "text"), text);
    // click-to-chat, with and without a country code
    BillShareSettings s;
    s.whatsAppHost = "https://api.whatsapp.com";
    const struct {
        const char* code;
        const char* phone;
    } phones[] = {{"91", "919876543210"}, {"", "9876543210"}};
    // The country code is put directly before the number; an empty one leaves the number as it was
    // typed.
    for (const auto& c : phones) {
        const QString wa = BillWhatsAppAddress(s, c.code, "9876543210", text);
        EXPECT_TRUE(wa.startsWith("https://api.whatsapp.com/send?phone=")) << wa.toStdString();
        EXPECT_EQ(queryValue(wa, "phone"), c.phone);
        EXPECT_EQ(queryValue(wa, "text"), text);
        EXPECT_FALSE(wa.contains(' '));
        EXPECT_FALSE(wa.contains('#'));
    }
}

TEST_F(BillShareTest, GeneralSmsSenderAddress) {
    const struct {
        const char* mob;
        const char* msg;
        const char* mobText;
        const char* fullApi;
        const char* address;
    } cases[] = {
        {"9800000001,9800000002", "Hi", "mobile=91", "",
         "https://g.in/api?k=1&mobile=919800000001,919800000002&msg=Hi"},
        {"9800000001", "Dues & fine", "mobile=", "",
         "https://g.in/api?k=1&mobile=9800000001&msg=Dues%20%26%20fine"},
        {"9800000001", "Hi", "mobile=", "x", "https://g.in/api?k=1&mobile=9800000001&msg=Hi"},
        {"9800000001", "Hi", "mobile=", "https://full.in/a", "https://full.in/a"},
    };
    // The 91 at the end of "mobile=91" is a prefix that is repeated after each comma, so two
    // numbers both get it. A full address replaces the built one, while the short "x" is ignored.
    for (const auto& c : cases)
        EXPECT_EQ(SendMySmsAddress(c.mob, c.msg, "https://g.in/api?k=1", c.mobText, "msg=", c.fullApi), c.address)
            << c.mob << " " << c.fullApi;
}

TEST_F(BillShareTest, MailChecksAndMessage) {
    EXPECT_EQ(BillMailRefusal("shop@yahoo.com", "buyer@x.in"),
              "Email address is not a valid gmail address. Please enter correct gmail address like yourname@gmail.com.");
    // The domain is compared with its case, so a capital G is refused. The first 40 characters are
    // enough to tell which of the two messages came.
    EXPECT_EQ(BillMailRefusal("shop@Gmail.com", "buyer@x.in").left(40), "Email address is not a valid gmail addre");
    EXPECT_EQ(BillMailRefusal("shop@gmail.com", "buyer"),
              "Receiver's email address is not a valid email address. Please enter correct address like "
              "yourname@gmail.com.");
    // An empty text means both addresses are accepted.
    EXPECT_EQ(BillMailRefusal("shop@gmail.com", "buyer@x.in"), "");
    const BillMail m = ComposeBillMail("Test Finance", "shop@gmail.com", "buyer@x.in", "12", "/p/a.pdf");
    EXPECT_EQ(m.to, "Hello<buyer@x.in>");
    EXPECT_EQ(m.from, "Test Finance<shop@gmail.com>");
    EXPECT_EQ(m.subject, "Kindly Find Attached herewith Invoice No. :12");
    EXPECT_TRUE(m.body.startsWith("Kindly Find Attached herewith Invoice No. :\r\r......Mail Sent Via Halvane"));
}

// The button exports the bill to PDF and hands the finished mail to the hook, so no mail server is
// needed. The three parts cover a sent mail, a customer without an address and a sender that
// fails.
TEST_F(BillShareTest, MailButtonExportsAndSends) {
    login().MailSenderAddress = "shop@gmail.com";
    frmPrintBill* w = openBill();
    w->cmdEmail_Click();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "Hello<buyer@x.in>");
    EXPECT_TRUE(QFileInfo(mails[0].attachment).size() > 0);
    EXPECT_EQ(w->lblAttachment->text(), mails[0].attachment);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "Email(s) sent sucessfully.");
    EXPECT_EQ(msg->records()[0].title, "Sucess");

    // no address for the customer: both boxes, nothing sent
    msg->clear();
    billValues().BillCustomerEmail.clear();
    w->cmdEmail_Click();
    EXPECT_EQ(mails.size(), 1u);
    // The question about the missing address does not end the action; the address check after it
    // brings the second box and stops the mail.
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text, "No Email ID given for \rWould you like to define Email ID in Account master....?");
    EXPECT_TRUE(msg->records()[1].text.startsWith("Receiver's email address is not a valid email address."));

    // a failing sender
    msg->clear();
    billValues().BillCustomerEmail = "buyer@x.in";
    // The exception from the sender has to be caught by the window and shown, not leave the click
    // handler.
    billShareHooks().sendMail = [](const BillMail&) { throw std::runtime_error("refused"); };
    w->cmdEmail_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].title, "Error");
    EXPECT_TRUE(msg->records()[0].text.startsWith("An error occoured when sending email. Please try again.\r\n"));
}

TEST_F(BillShareTest, TheBillMailGoesThroughTheMailServerOfTheSettings) {
    LoopbackSmtp smtp(QStringLiteral("shop@gmail.com"), QStringLiteral("pass 1"));
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    const bool keyringWas = keyringEnabled();
    setKeyringEnabled(false);  // the password is asked for, as where no keyring runs
    // SetUp replaced the sender by a recorder; here the real one is needed to reach the loopback
    // mail server.
    billShareHooks().sendMail = savedHooks.sendMail;
    login().MailSenderAddress = "shop@gmail.com";
    frmPrintBill* w = openBill();

    // Queued before the click, because the click runs the prompt and the whole sending before it
    // returns.
    msg->answerInput(QStringLiteral("pass 1"));
    w->cmdEmail_Click();
    auto received = smtp.mails();
    ASSERT_EQ(received.size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(received[0].authUser, "shop@gmail.com");
    EXPECT_EQ(received[0].authPassword, "pass 1");
    EXPECT_EQ(smtp.logins().size(), 1u);
    // The envelope takes the bare address, while the header keeps the form with the name in front.
    EXPECT_EQ(received[0].rcptTo, QStringList{"buyer@x.in"});
    EXPECT_EQ(received[0].header("To"), "Hello<buyer@x.in>");
    EXPECT_EQ(received[0].header("From"), "Test Finance<shop@gmail.com>");
    const QList<MailPart> parts = received[0].parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[1].body.startsWith("%PDF"));
    EXPECT_EQ(msg->records().back().text, "Email(s) sent sucessfully.");

    // A wrong password is a failed mail, not a sent one.
    msg->clear();
    msg->answerInput(QStringLiteral("wrong"));
    w->cmdEmail_Click();
    // Still the one mail from before, so the refused login delivered nothing.
    EXPECT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(msg->records().back().title, "Error");
    setKeyringEnabled(keyringWas);
}

// Follows a bill from the button to the gateway: PDF made, uploaded, linked, shortened and sent.
// What each server received is compared with the step before it.
TEST_F(BillShareTest, PdfSmsUploadsLinksAndSendsEncoded) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    std::string gatewayPath, shortenerPath;
    LoopbackHttpServer web([&](const std::string& path) -> std::optional<std::string> {
        // One web server plays both the shortener and the SMS gateway; the path tells which of
        // them is called.
        if (path.rfind("/create.php", 0) == 0) {
            shortenerPath = path;
            return LoopbackHttpServer::answer("200 OK", "text/plain", "https://sho.rt/b12");
        }
        gatewayPath = path;
        return LoopbackHttpServer::answer("200 OK", "text/plain", "Sent 1");
    });
    storeBillShareSettings(settingsFor(ftp, web.url("")));
    setGateway(web.url(""));
    frmPrintBill* w = openBill();
    msg->answerInput(QString::fromUtf8(kBsPassword));
    w->cmdPDFSMS_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Sent 1"});
    EXPECT_EQ(passwordPrompts(), 1);
    // the PDF was stored whole before the link was asked for
    ASSERT_EQ(ftp.paths().size(), 1u);
    const std::string stored = ftp.paths()[0];
    EXPECT_EQ(stored.rfind(kBillUploadFolder, 0), 0u);
    // The remote name has a unique part, so it is taken from what the server stored and then
    // looked for in the public address.
    const QString remote = QString::fromStdString(stored.substr(std::string(kBillUploadFolder).size()));
    const QDir pdfs(Home::path("PDFs"));
    const QStringList locals = pdfs.entryList({"*.pdf"});
    ASSERT_EQ(locals.size(), 1);
    QFile local(pdfs.filePath(locals[0]));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    // Byte for byte the same as the exported file, so the transfer neither cut nor converted the
    // PDF.
    EXPECT_EQ(QByteArray::fromStdString(*ftp.file(stored)), local.readAll());
    EXPECT_EQ(queryValue(QString::fromStdString(shortenerPath), "url"), "https://bills.example.in/cloud/pdfs/" + remote);
    const QString gateway = QString::fromStdString(gatewayPath);
    // The number typed with a space and an & comes back whole, so it was encoded on the way out.
    EXPECT_EQ(queryValue(gateway, "mobile"), "98 765&43210");
    EXPECT_EQ(queryValue(gateway, "text"),
              "Bill No. 12 Dated : 05-11-2024 Amount = 1250.00 Download from : https://sho.rt/b12 Thanks From : "
              "Test FinanceSoftware Provied By :www.partner.in");
    EXPECT_EQ(w->txtBrandingMobile->text(), "Mobile :  9800000000");
}

// A link must not go out when the PDF is not on the server or the short link is an error text.
// Both buttons are tried in each case, so one box for each click is expected.
TEST_F(BillShareTest, AFailedStepSendsNothing) {
    const struct {
        const char* what;
        bool badLogin;
        const char* shortReply;
    } cases[] = {
        {"refused login", true, "https://sho.rt/b12"},
        {"shortener error text", false, "Error: rate limit"},
    };
    for (const auto& c : cases) {
        LoopbackFtp ftp(kBsUser, kBsPassword);
        bool gatewayCalled = false, shortenerCalled = false;
        LoopbackHttpServer web([&](const std::string& path) -> std::optional<std::string> {
            if (path.rfind("/create.php", 0) == 0) {
                shortenerCalled = true;
                return LoopbackHttpServer::answer("200 OK", "text/plain", c.shortReply);
            }
            gatewayCalled = true;
            return LoopbackHttpServer::answer("200 OK", "text/plain", "Sent 1");
        });
        storeBillShareSettings(settingsFor(ftp, web.url("")));
        setGateway(web.url(""));
        msg->clear();
        openedAddresses.clear();
        frmPrintBill* w = openBill();
        // One answer for each of the two clicks, since without a keyring both of them ask.
        for (int click = 0; click < 2; ++click)
            msg->answerInput(QString::fromUtf8(c.badLogin ? "wrong" : kBsPassword));
        w->cmdPDFSMS_Click();
        w->imgWhatsapp_Click();
        EXPECT_FALSE(gatewayCalled) << c.what;
        EXPECT_TRUE(openedAddresses.isEmpty()) << c.what;
        // With a refused login the chain stops before the shortener; with a good one it gets there
        // and stops at its reply.
        EXPECT_EQ(shortenerCalled, !c.badLogin) << c.what;
        const QStringList boxes = boxTexts();
        ASSERT_EQ(boxes.size(), 2) << c.what;
        for (const QString& b : boxes)
            EXPECT_TRUE(b.startsWith("Error ")) << b.toStdString();
        // The window must be usable again after a failure.
        EXPECT_TRUE(w->isEnabled());
        delete w;
        // openBill inserts the same row in the next round, so it is removed here along with the
        // window.
        exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design");
    }
}

// No settings are stored here, and the default host is empty. The check comes before the password
// prompt and the export, so one message is the only record and no PDF is made.
TEST_F(BillShareTest, NoServerSetStopsBeforeThePdf) {
    frmPrintBill* w = openBill();
    w->imgWhatsapp_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("BillShare/FtpHost")) << msg->lastText().toStdString();
    EXPECT_TRUE(QDir(Home::path("PDFs")).entryList({"*.pdf"}).isEmpty());
}

TEST_F(BillShareTest, WhatsAppOpensTheClickToChatAddress) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    LoopbackHttpServer web([](const std::string&) -> std::optional<std::string> {
        return LoopbackHttpServer::answer("200 OK", "text/plain", "https://sho.rt/w1\n");
    });
    storeBillShareSettings(settingsFor(ftp, web.url("")));
    setGateway(web.url(""));
    login().WhatsAppCountryCode = "91";
    frmPrintBill* w = openBill();
    // Replaces the number with the odd characters by a plain one, so the expected address can be
    // written out.
    w->txtMobile->setText("9876543210");
    msg->answerInput(QString::fromUtf8(kBsPassword));
    w->imgWhatsapp_Click();
    EXPECT_TRUE(boxTexts().isEmpty()) << msg->lastText().toStdString();
    ASSERT_EQ(openedAddresses.size(), 1);
    const QString a = openedAddresses[0];
    // The stored country code 91 goes in front of the ten digits, giving 919876543210.
    EXPECT_TRUE(a.startsWith("https://wa.example.com/send?phone=919876543210&text=Invoice%20No.%20%3A12")) << a.toStdString();
    EXPECT_TRUE(queryValue(a, "text").contains(" Amounting To : 1250 Issued By : Test Finance Download PDF Copy From : "
                                               "https://sho.rt/w1 ....."));
    EXPECT_EQ(ftp.paths().size(), 1u);
}

// The server refuses TLS in both rounds, so the setting alone decides whether the bill is sent.
// The warning in the window has to follow the same setting.
TEST_F(BillShareTest, TheWindowRefusesAServerWithoutTlsAndWarnsWhilePlainFtpIsAllowed) {
    const struct {
        bool plain;
        bool sent;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain ? "plain FTP allowed" : "TLS required");
        LoopbackFtp ftp(kBsUser, kBsPassword, FtpTls::Refused);
        auto web = shortener();
        storeBillShareSettings(settingsFor(ftp, web->url(""), c.plain));
        msg->clear();
        openedAddresses.clear();
        frmPrintBill* w = openBill();
        // isVisibleTo tells whether the label would show within its window, so the check does not
        // depend on the window being on the screen.
        EXPECT_EQ(w->lblPlainFtp->isVisibleTo(w), c.plain);
        EXPECT_EQ(w->lblPlainFtp->text(), PlainFtpWarning());
        msg->answerInput(QString::fromUtf8(kBsPassword));
        w->imgWhatsapp_Click();
        EXPECT_EQ(ftp.received("PASS"), c.sent);
        EXPECT_EQ(openedAddresses.size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
        } else {
            EXPECT_EQ(boxTexts(), QStringList{"Error 64\r The file-transfer server 127.0.0.1 offers no encrypted "
                                              "connection (TLS), so neither the password nor the PDF was sent. Plain "
                                              "FTP is used only when the setting BillShare/AllowPlainFtp allows it."});
            EXPECT_TRUE(ftp.paths().empty());
        }
        EXPECT_TRUE(w->isEnabled());
        delete w;
        exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design");
    }
}

// Without a keyring the password lives for one upload only: each click asks again, and neither the
// settings file nor the window's own password box holds it afterwards.
TEST_F(BillShareTest, ThePasswordIsAskedWhereNoKeyringRunsAndWrittenNowhere) {
    LoopbackFtp ftp(kBsUser, "typed pass 7");
    auto web = shortener();
    storeBillShareSettings(settingsFor(ftp, web->url("")));
    frmPrintBill* w = openBill();
    for (int click = 1; click <= 2; ++click) {
        msg->answerInput(QStringLiteral("typed pass 7"));
        w->imgWhatsapp_Click();
        EXPECT_EQ(passwordPrompts(), click);  // asked each time
        EXPECT_EQ(openedAddresses.size(), click);
    }
    ASSERT_FALSE(msg->records().empty());
    EXPECT_EQ(msg->records()[0].title, "File Transfer Password");
    EXPECT_TRUE(ftp.received("PASS"));
    EXPECT_FALSE(settingsFileText().contains("typed pass 7"));
    EXPECT_FALSE(w->txtPassword->text().contains("typed"));

    // a cancelled box sends nothing and makes no PDF
    const int pdfs = QDir(Home::path("PDFs")).entryList({"*.pdf"}).size();
    // Counted before the cancelled click; an unchanged number means the server was not even spoken
    // to.
    const size_t commands = ftp.commands().size();
    msg->clear();
    w->imgWhatsapp_Click();
    EXPECT_EQ(boxTexts(), QStringList{"Error 0\r No password was given for the file-transfer account; the PDF was not sent."});
    EXPECT_EQ(ftp.commands().size(), commands);
    EXPECT_EQ(QDir(Home::path("PDFs")).entryList({"*.pdf"}).size(), pdfs);
}

// Goes through the life of a kept password against a real keyring: typed and kept after a
// successful upload, used without asking, dropped once the server refuses it, and replaced by the
// next one that works.
TEST_F(BillShareTest, AKeptPasswordIsUsedAndOneTheServerRefusesLeavesTheKeyring) {
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    // Starts from a known state, as an entry left by an earlier test would suppress the first
    // prompt.
    removeFileTransferPassword(QStringLiteral("127.0.0.1"), QString::fromUtf8(kBsUser));
    ASSERT_FALSE(bsKeeps());
    auto web = shortener();
    frmPrintBill* w = openBill();
    {
        LoopbackFtp ftp(kBsUser, kBsPassword);
        storeBillShareSettings(settingsFor(ftp, web->url("")));
        // a typed password that served is kept; the next upload does not ask
        msg->answerInput(QString::fromUtf8(kBsPassword));
        w->imgWhatsapp_Click();
        // Drops the prompt of the first click from the records, so the count of 0 speaks of the
        // second one.
        msg->clear();
        w->imgWhatsapp_Click();
        EXPECT_EQ(passwordPrompts(), 0);
        EXPECT_EQ(ftp.paths().size(), 2u);
        EXPECT_EQ(bsKept(), kBsPassword);
    }
    {
        // the server's password changed: the kept one is refused and leaves the keyring
        LoopbackFtp ftp(kBsUser, "changed");
        storeBillShareSettings(settingsFor(ftp, web->url("")));
        msg->clear();
        w->imgWhatsapp_Click();
        EXPECT_EQ(passwordPrompts(), 0);
        ASSERT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts()[0].startsWith("Error 67\r")) << boxTexts()[0].toStdString();
        // Leaving the refused password in place would make each later upload fail without a chance
        // to type the right one.
        EXPECT_FALSE(bsKeeps());
        // a typed password that the server refuses is not kept either
        msg->clear();
        msg->answerInput(QStringLiteral("still wrong"));
        w->imgWhatsapp_Click();
        EXPECT_EQ(passwordPrompts(), 1);
        EXPECT_FALSE(bsKeeps());
        // The prompt comes again because nothing is kept now; this password serves, so it is the
        // one that stays.
        msg->answerInput(QStringLiteral("changed"));
        w->imgWhatsapp_Click();
        EXPECT_EQ(bsKept(), "changed");
    }
    EXPECT_FALSE(settingsFileText().contains(kBsPassword));
    EXPECT_FALSE(settingsFileText().contains("changed"));
    removeFileTransferPassword(QStringLiteral("127.0.0.1"), QString::fromUtf8(kBsUser));
}

// A password found under the old settings key is used without asking. By the end of the upload it
// sits in the keyring and its key is gone from the file.
TEST_F(BillShareTest, APasswordLeftInTheSettingsFileMovesToTheKeyring) {
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    removeFileTransferPassword(QStringLiteral("127.0.0.1"), QString::fromUtf8(kBsUser));
    ASSERT_FALSE(bsKeeps());
    LoopbackFtp ftp(kBsUser, kBsPassword);
    auto web = shortener();
    storeBillShareSettings(settingsFor(ftp, web->url("")));
    openSettings()->setValue("BillShare/FtpPassword", QString::fromUtf8(kBsPassword));
    frmPrintBill* w = openBill();
    w->imgWhatsapp_Click();
    EXPECT_EQ(passwordPrompts(), 0);
    EXPECT_EQ(openedAddresses.size(), 1);
    EXPECT_FALSE(settingsFileText().contains("FtpPassword"));
    // Checked together with the file above: the entry has moved and not just been deleted.
    EXPECT_EQ(bsKept(), kBsPassword);
    removeFileTransferPassword(QStringLiteral("127.0.0.1"), QString::fromUtf8(kBsUser));
}

// While a transfer waits, a modal window offers to cancel it. The button and the Esc key must both
// end the upload, close that window and report it as a cancel and not as a server failure.
TEST_F(BillShareTest, TheWaitingTransferCanBeCancelled) {
    const struct {
        const char* how;
        std::function<void(QDialog*)> cancel;
    } cases[] = {
        {"Cancel button", [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); }},
        {"Esc", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        LoopbackFtp ftp(kBsUser, kBsPassword);
        ftp.stallStores();
        auto web = shortener();
        BillShareSettings s = settingsFor(ftp, web->url(""));
        s.ftpTimeoutSeconds = 120;  // only the cancel ends it
        storeBillShareSettings(s);
        msg->clear();
        openedAddresses.clear();
        frmPrintBill* w = openBill();
        // Has to exist before the click, which does not return until the transfer ends. The driver
        // waits for the server to report the stall and then acts on the open window.
        WaitWindowDriver driver([&ftp] { return ftp.stalling(); }, c.cancel);
        msg->answerInput(QString::fromUtf8(kBsPassword));
        w->imgWhatsapp_Click();
        EXPECT_TRUE(driver.acted());
        EXPECT_EQ(boxTexts(), QStringList{"Error 42\r The file transfer was cancelled; the PDF was not sent."});
        EXPECT_TRUE(openedAddresses.isEmpty());
        EXPECT_TRUE(ftp.paths().empty());
        // A wait window left open would block all other windows of the program.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        delete w;
        exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design");
    }
}

// The mail server holds the message back, so the cancel arrives in the middle of the sending. The
// only box expected is the cancel text, with neither the success nor the error message beside it.
TEST_F(BillShareTest, TheBillMailCanBeCancelledWhileItIsSent) {
    LoopbackSmtp smtp(QStringLiteral("shop@gmail.com"), QStringLiteral("pass 1"));
    smtp.holdMails();
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    // The waiting belongs to the real sender, so the recorder from SetUp is taken out.
    billShareHooks().sendMail = savedHooks.sendMail;
    login().MailSenderAddress = "shop@gmail.com";
    frmPrintBill* w = openBill();
    WaitWindowDriver driver([&smtp] { return smtp.holding(); },
                            [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); });
    msg->answerInput(QStringLiteral("pass 1"));
    w->cmdEmail_Click();
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(boxTexts(), QStringList{MailCancelledText()});
    // The server must not count the interrupted message as a received mail.
    EXPECT_TRUE(smtp.mails().empty());
}

}  // namespace
