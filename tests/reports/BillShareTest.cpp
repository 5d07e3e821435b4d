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
#include "support/LoopbackHttpServer.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QUrlQuery>

using namespace hv;
using namespace hv::test;

namespace {

const char* const kBsUser = "billshare";
const char* const kBsPassword = "Kelp#8675%";

class BillShareTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        savedHooks = billShareHooks();
        billShareHooks().openAddress = [this](const QString& a) {
            openedAddresses << a;
            return true;
        };
        billShareHooks().sendMail = [this](const BillMail& m) { mails.push_back(m); };
        billValues() = BillValues{"Sale", "12", "05-11-2024", "1250", "buyer@x.in"};
        login().CurrentCompanyName = "Test Finance";
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPrintBill*>(w) || qobject_cast<frmPrint1*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        billShareHooks() = savedHooks;
        billValues() = BillValues{};
        ReportTest::TearDown();
    }

    static BillShareSettings settingsFor(const LoopbackFtp& ftp, const QString& web = QString()) {
        BillShareSettings s;
        s.ftpHost = "127.0.0.1";
        s.ftpPort = ftp.port();
        s.ftpUser = kBsUser;
        s.ftpPassword = kBsPassword;
        s.publicHost = "https://bills.example.in";
        s.shortenerHost = web;
        s.whatsAppHost = "https://wa.example.com";
        return s;
    }
    static QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = Home::path(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The window over a two-line bill with the built-in bill format located.
    frmPrintBill* openBill() {
        insertRow(QString::fromUtf8(CompanyListDb), "Design",
                  {{"DesignID", 1}, {"DesignName", "GST Invoice"}, {"TransactionType", "Sale"}, {"path", "Report\\Bill.rpt"}});
        PrintingWriter w;
        w.addRow({{"t1", "Mehta & Sons"}, {"t4", 1250}, {"T10", "12"}, {"t9", "05-11-2024"}, {"T11", 1250}});
        w.addRow({{"t1", "Sales"}, {"T5", 1250}, {"T10", "12"}, {"t9", "05-11-2024"}, {"T11", 1250}});
        w.commit();
        auto* f = new frmPrintBill;
        f->formatlocation();
        f->txtMobile->setText("98 765&43210");
        return f;
    }
    // The package's gateway pieces pointing at a test server.
    static void setGateway(const QString& base) {
        exec(QString::fromUtf8(PackageDb), "UPDATE Develop SET OM1=?, OT3=?, OT4=?, Mobile=?, Website=?",
             {base + "/sms?user=u&key=k", "&mobile=", "&text=", "9800000000", "www.partner.in"});
    }
    static QString queryValue(const QString& url, const QString& key) {
        return QUrlQuery(QUrl(url).query()).queryItemValue(key, QUrl::FullyDecoded);
    }

    BillShareHooks savedHooks;
    QStringList openedAddresses;
    std::vector<BillMail> mails;
};

TEST_F(BillShareTest, UploadStoresTheFileAndWaitsForIt) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    QByteArray bytes("%PDF-1.4 bill\r\n");
    bytes.append(QByteArray(70000, 'x'));
    const QString local = writeFile("0511101530.pdf", bytes);
    const QString remote = UploadNameFor(local);
    UploadBillPdf(settingsFor(ftp), local, remote);
    const std::optional<std::string> stored = ftp.file(std::string(kBillUploadFolder) + remote.toStdString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(QByteArray::fromStdString(*stored), bytes);
    // the password never travels in a command the server keeps
    for (const std::string& c : ftp.commands())
        EXPECT_EQ(c.find("Kelp"), std::string::npos);
}

TEST_F(BillShareTest, UploadFailuresAreReported) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    const QString local = writeFile("0511101531.pdf", "%PDF");
    BillShareSettings wrong = settingsFor(ftp);
    wrong.ftpPassword = "other";
    EXPECT_THROW(UploadBillPdf(wrong, local, "a.pdf"), BillShareError);
    BillShareSettings none = settingsFor(ftp);
    none.ftpHost.clear();
    EXPECT_THROW(UploadBillPdf(none, local, "b.pdf"), BillShareError);
    EXPECT_THROW(UploadBillPdf(settingsFor(ftp), Home::path("missing.pdf"), "c.pdf"), BillShareError);
    EXPECT_TRUE(ftp.paths().empty());
}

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
    EXPECT_EQ(s.ftpPassword, "Kelp#8675%");
    BillShareSettings changed = s;
    changed.ftpHost = "files.example.in";
    changed.ftpPassword = "new";
    storeBillShareSettings(changed);
    EXPECT_EQ(loadBillShareSettings().ftpHost, "files.example.in");
    EXPECT_EQ(loadBillShareSettings().ftpPassword, "new");
}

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

TEST_F(BillShareTest, TheShortenerQueryCarriesTheAddressEncoded) {
    BillShareSettings s;
    s.shortenerHost = "https://is.gd";
    const QString request = ShortenerRequest(s, "https://bills.example.in/cloud/pdfs/a_b.pdf?x=1&y=2");
    EXPECT_TRUE(request.startsWith("https://is.gd/create.php?format=simple&url=https%3A%2F%2F")) << request.toStdString();
    EXPECT_EQ(queryValue(request, "url"), "https://bills.example.in/cloud/pdfs/a_b.pdf?x=1&y=2");
}

TEST_F(BillShareTest, SmsAndWhatsAppTexts) {
    const BillShareValues v{"12", "05-11-2024", "1250", "Mehta & Sons"};
    const QString sms = BillSmsText(v, "https://sho.rt/x", "www.partner.in");
    EXPECT_EQ(sms, "Bill No. 12 Dated : 05-11-2024 Amount = 1250.00 Download from : https://sho.rt/x Thanks From : "
                   "Mehta & SonsSoftware Provied By :www.partner.in");
    const QString wa = BillWhatsAppText(v, "https://sho.rt/x", "www.partner.in", "Mobile :  98");
    EXPECT_TRUE(wa.startsWith("Invoice No. :12 Dated : 05-11-2024 Amounting To : 1250 Issued By : Mehta & Sons "
                              "Download PDF Copy From : https://sho.rt/x .....Whatsapp message sent from"));
    EXPECT_TRUE(wa.endsWith("Available By www.partner.in Call for More details: Mobile: Mobile :  98"));
}

TEST_F(BillShareTest, EveryValueOfTheAddressesIsEncoded) {
    const QString text = "Bill #12 & more + ₹ 50%";
    // SMS through the gateway pieces
    BillPartner p;
    p.gatewayPart1 = "https://sms.example.in/send?user=u&key=k";
    p.gatewayPart2 = "&mobile=";
    p.gatewayPart3 = "&text=";
    const QString sms = BillSmsRequest(p, "98765 43210&x", text);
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
    for (const auto& c : cases)
        EXPECT_EQ(SendMySmsAddress(c.mob, c.msg, "https://g.in/api?k=1", c.mobText, "msg=", c.fullApi), c.address)
            << c.mob << " " << c.fullApi;
}

TEST_F(BillShareTest, MailChecksAndMessage) {
    EXPECT_EQ(BillMailRefusal("shop@yahoo.com", "buyer@x.in"),
              "Email address is not a valid gmail address. Please enter correct gmail address like yourname@gmail.com.");
    EXPECT_EQ(BillMailRefusal("shop@Gmail.com", "buyer@x.in").left(40), "Email address is not a valid gmail addre");
    EXPECT_EQ(BillMailRefusal("shop@gmail.com", "buyer"),
              "Receiver's email address is not a valid email address. Please enter correct address like "
              "yourname@gmail.com.");
    EXPECT_EQ(BillMailRefusal("shop@gmail.com", "buyer@x.in"), "");
    const BillMail m = ComposeBillMail("Test Finance", "shop@gmail.com", "buyer@x.in", "12", "/p/a.pdf");
    EXPECT_EQ(m.to, "Hello<buyer@x.in>");
    EXPECT_EQ(m.from, "Test Finance<shop@gmail.com>");
    EXPECT_EQ(m.subject, "Kindly Find Attached herewith Invoice No. :12");
    EXPECT_TRUE(m.body.startsWith("Kindly Find Attached herewith Invoice No. :\r\r......Mail Sent Via Halvane"));
}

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
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text, "No Email ID given for \rWould you like to define Email ID in Account master....?");
    EXPECT_TRUE(msg->records()[1].text.startsWith("Receiver's email address is not a valid email address."));

    // a failing sender
    msg->clear();
    billValues().BillCustomerEmail = "buyer@x.in";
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
    billShareHooks().sendMail = savedHooks.sendMail;
    login().MailSenderAddress = "shop@gmail.com";
    frmPrintBill* w = openBill();

    msg->answerInput(QStringLiteral("pass 1"));
    w->cmdEmail_Click();
    auto received = smtp.mails();
    ASSERT_EQ(received.size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(received[0].authUser, "shop@gmail.com");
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
    EXPECT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(msg->records().back().title, "Error");
    setKeyringEnabled(keyringWas);
}

TEST_F(BillShareTest, PdfSmsUploadsLinksAndSendsEncoded) {
    LoopbackFtp ftp(kBsUser, kBsPassword);
    std::string gatewayPath, shortenerPath;
    LoopbackHttpServer web([&](const std::string& path) -> std::optional<std::string> {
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
    w->cmdPDFSMS_Click();
    ASSERT_EQ(msg->records().size(), 1u) << msg->lastText().toStdString();
    EXPECT_EQ(msg->lastText(), "Sent 1");
    // the PDF was stored whole before the link was asked for
    ASSERT_EQ(ftp.paths().size(), 1u);
    const std::string stored = ftp.paths()[0];
    EXPECT_EQ(stored.rfind(kBillUploadFolder, 0), 0u);
    const QString remote = QString::fromStdString(stored.substr(std::string(kBillUploadFolder).size()));
    const QDir pdfs(Home::path("PDFs"));
    const QStringList locals = pdfs.entryList({"*.pdf"});
    ASSERT_EQ(locals.size(), 1);
    QFile local(pdfs.filePath(locals[0]));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromStdString(*ftp.file(stored)), local.readAll());
    EXPECT_EQ(queryValue(QString::fromStdString(shortenerPath), "url"), "https://bills.example.in/cloud/pdfs/" + remote);
    const QString gateway = QString::fromStdString(gatewayPath);
    EXPECT_EQ(queryValue(gateway, "mobile"), "98 765&43210");
    EXPECT_EQ(queryValue(gateway, "text"),
              "Bill No. 12 Dated : 05-11-2024 Amount = 1250.00 Download from : https://sho.rt/b12 Thanks From : "
              "Test FinanceSoftware Provied By :www.partner.in");
    EXPECT_EQ(w->txtBrandingMobile->text(), "Mobile :  9800000000");
}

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
        BillShareSettings s = settingsFor(ftp, web.url(""));
        if (c.badLogin)
            s.ftpPassword = "wrong";
        storeBillShareSettings(s);
        setGateway(web.url(""));
        msg->clear();
        openedAddresses.clear();
        frmPrintBill* w = openBill();
        w->cmdPDFSMS_Click();
        w->imgWhatsapp_Click();
        EXPECT_FALSE(gatewayCalled) << c.what;
        EXPECT_TRUE(openedAddresses.isEmpty()) << c.what;
        EXPECT_EQ(shortenerCalled, !c.badLogin) << c.what;
        ASSERT_EQ(msg->records().size(), 2u) << c.what;
        for (const MsgRecord& r : msg->records())
            EXPECT_TRUE(r.text.startsWith("Error ")) << r.text.toStdString();
        EXPECT_TRUE(w->isEnabled());
        delete w;
        exec(QString::fromUtf8(CompanyListDb), "DELETE FROM Design");
    }
}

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
    w->txtMobile->setText("9876543210");
    w->imgWhatsapp_Click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    ASSERT_EQ(openedAddresses.size(), 1);
    const QString a = openedAddresses[0];
    EXPECT_TRUE(a.startsWith("https://wa.example.com/send?phone=919876543210&text=Invoice%20No.%20%3A12")) << a.toStdString();
    EXPECT_TRUE(queryValue(a, "text").contains(" Amounting To : 1250 Issued By : Test Finance Download PDF Copy From : "
                                               "https://sho.rt/w1 ....."));
    EXPECT_EQ(ftp.paths().size(), 1u);
}

}  // namespace
