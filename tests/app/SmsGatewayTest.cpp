// The SMS gateway: the settings panel's storing and loading of Options, and one SMS sent to a
// gateway stand-in on the loopback address.
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/SmsGateway.h"
#include "messaging/SmsGatewayPanel.h"
#include "messaging/frmSMSTemplate.h"
#include "platform/Db.h"
#include "platform/Http.h"
#include "app/WindowHost.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemoryKeyring.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <curl/curl.h>

#include <atomic>
#include <mutex>

using namespace hv;
using namespace hv::test;

namespace {

class GatewayPanelTest : public CompanyTest {
protected:
    QVariantMap options() { return firstRow(db(), "SELECT * FROM Options"); }
};

struct GatewayStoreCase {
    const char* part1;
    const char* part2;
    const char* part3;
    const char* owner;
    bool send;
    const char* yn3;
    const char* storedPart1 = nullptr;  // what Options holds when it is not part1 as typed
};

TEST_F(GatewayPanelTest, OkStoresTheBoxesAsTypedAndConfirms) {
    MemoryKeyring keyring;
    exec(db(), "UPDATE Options SET OT15='Show Current Date', OT78='Y'");
    const GatewayStoreCase cases[] = {
        {"http://sms.example.com/send.php?user=O'Brien&key=K1", "&mobile=", "&message=", "98765 43210", true, "1",
         "http://sms.example.com/send.php?user=O'Brien&key=********"},  // the key is in the keyring
        {" http://h/a?x=\"q\",y ", " &to=", "&text= ", "", false, "0"},
        {"", "", "", "9123456780,'x'", true, "1"},
        {"http://h/\xe2\x82\xb9?a=1;DROP TABLE Options;--", "'", "''", "\"", false, "0"},
    };
    for (const GatewayStoreCase& c : cases) {
        const QString stored1 = QString::fromUtf8(c.storedPart1 ? c.storedPart1 : c.part1);
        msg->clear();
        {
            frmSMSTemplate w;
            SmsGatewayPanel* p = w.fraSMSAPI;
            p->txtSMSAPI->setText(QString::fromUtf8(c.part1));
            p->txtPart2->setText(QString::fromUtf8(c.part2));
            p->txtPart3->setText(QString::fromUtf8(c.part3));
            p->txtOwnerMobile->setText(QString::fromUtf8(c.owner));
            p->chkSendOwner->setChecked(c.send);
            p->txtSchedulePart->setText("not stored");
            p->cmdOK1->click();
            ASSERT_EQ(msg->records().size(), 1u) << c.part1;
            EXPECT_EQ(msg->records()[0].text, "SMS API Sucessfully Integrated");
            EXPECT_EQ(msg->records()[0].title, "");
            EXPECT_EQ(msg->records()[0].icon, MsgIcon::Information);
        }
        QVariantMap o = options();
        EXPECT_EQ(o["OM1"].toString(), stored1);
        EXPECT_EQ(o["OT9"].toString(), QString::fromUtf8(c.part2));
        EXPECT_EQ(o["OT10"].toString(), QString::fromUtf8(c.part3));
        EXPECT_EQ(o["OT11"].toString(), QString::fromUtf8(c.owner));
        EXPECT_EQ(o["YN3"].toString(), QString::fromUtf8(c.yn3));
        EXPECT_EQ(o["OT15"].toString(), "Show Current Date");  // the rest of the row stays
        EXPECT_EQ(o["OT78"].toString(), "Y");
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Options").toInt(), 1);

        // The next opening shows what was stored.
        frmSMSTemplate again;
        EXPECT_EQ(again.fraSMSAPI->txtSMSAPI->text(), stored1);
        EXPECT_EQ(again.fraSMSAPI->txtPart2->text(), QString::fromUtf8(c.part2));
        EXPECT_EQ(again.fraSMSAPI->txtPart3->text(), QString::fromUtf8(c.part3));
        EXPECT_EQ(again.fraSMSAPI->txtOwnerMobile->text(), QString::fromUtf8(c.owner));
        EXPECT_EQ(again.fraSMSAPI->chkSendOwner->isChecked(), c.send);
        EXPECT_EQ(again.fraSMSAPI->txtSchedulePart->text(), "");
    }
}

// A gateway on the loopback that answers "Submitted" and keeps the path of each request.
struct SubmittingGateway {
    QString last() {
        std::lock_guard<std::mutex> lock(m);
        return paths.isEmpty() ? QString() : paths.last();
    }
    qsizetype count() {
        std::lock_guard<std::mutex> lock(m);
        return paths.size();
    }
    std::mutex m;
    QStringList paths;
    LoopbackHttpServer server{[this](const std::string& path) -> std::optional<std::string> {
        std::lock_guard<std::mutex> lock(m);
        paths << QString::fromStdString(path);
        return LoopbackHttpServer::answer("200 OK", "text/plain", "Submitted");
    }};
};

// The provider's request pasted whole into the settings, its password included: Options holds the
// request with the mark in the password's place, the keyring holds the password, the boxes show
// the mark, and an SMS goes out with the request as the provider gave it. A mark left as shown
// keeps the password; one typed in its place changes it; a request without one leaves nothing in
// the keyring.
TEST_F(GatewayPanelTest, TheGatewaysPasswordIsKeptInTheKeyringNotInOptions) {
    MemoryKeyring keyring;
    SubmittingGateway gateway;
    LoopbackHttpServer& server = gateway.server;
    const QString key = QStringLiteral("company-%1-sms-gateway").arg(login().CompanyID);
    const QString typed = server.url("/api/pushsms.php?usr=USERNAME&pwd=kite5790&sndr=MYHOTEL&type=4");
    const QString marked = server.url("/api/pushsms.php?usr=USERNAME&pwd=********&sndr=MYHOTEL&type=4");
    const auto rowHolds = [&](const QString& text) {
        for (const QVariant& v : options())
            if (v.toString().contains(text))
                return true;
        return false;
    };
    // The quick receipt's road: the parts read from Options, one SMS.
    const auto send = [&] {
        EXPECT_TRUE(GetSmsGatewayOptions());
        const LoginState& ls = login();
        EXPECT_EQ(SendGatewaySMS(ls.SmsGatewayBase, ls.SmsMobileKey, ls.SmsTextKey, "9123456780", "Hello"), "Submitted");
    };

    {
        frmSMSTemplate w;
        ASSERT_TRUE(showActive(&w));
        w.cmdSMSAPI->click();
        SmsGatewayPanel* p = w.fraSMSAPI;
        EXPECT_TRUE(p->lblSecretNote->isVisible());
        p->txtSMSAPI->setText(typed);
        p->txtPart2->setText("&mobile=");
        p->txtPart3->setText("&message=");
        p->cmdOK1->click();
        EXPECT_EQ(msg->texts(), QStringList{"SMS API Sucessfully Integrated"});
        EXPECT_EQ(p->txtSMSAPI->text(), marked);
    }
    EXPECT_EQ(options()["OM1"].toString(), marked);
    EXPECT_FALSE(rowHolds("kite5790"));
    EXPECT_EQ(keyring.value(key), R"({"pwd":"kite5790"})");
    {
        frmSMSTemplate again;
        EXPECT_EQ(again.fraSMSAPI->txtSMSAPI->text(), marked);
    }
    send();
    EXPECT_EQ(gateway.last(), "/api/pushsms.php?usr=USERNAME&pwd=kite5790&sndr=MYHOTEL&type=4&mobile=9123456780&message=Hello");

    // Saved again with the mark as shown (the owner's mobile changed): the password stays.
    {
        frmSMSTemplate w;
        w.fraSMSAPI->txtOwnerMobile->setText("9800000001");
        msg->clear();
        w.fraSMSAPI->cmdOK1->click();
        EXPECT_EQ(msg->texts(), QStringList{"SMS API Sucessfully Integrated"});
    }
    EXPECT_EQ(options()["OM1"].toString(), marked);
    EXPECT_EQ(keyring.value(key), R"({"pwd":"kite5790"})");
    // A new password typed in the mark's place.
    {
        frmSMSTemplate w;
        w.fraSMSAPI->txtSMSAPI->setText(server.url("/api/pushsms.php?usr=USERNAME&pwd=NewPass&sndr=MYHOTEL&type=4"));
        w.fraSMSAPI->cmdOK1->click();
    }
    EXPECT_EQ(options()["OM1"].toString(), marked);
    EXPECT_EQ(keyring.value(key), R"({"pwd":"NewPass"})");
    send();
    EXPECT_EQ(gateway.last(), "/api/pushsms.php?usr=USERNAME&pwd=NewPass&sndr=MYHOTEL&type=4&mobile=9123456780&message=Hello");
    // A provider that takes no password: nothing is kept.
    {
        frmSMSTemplate w;
        w.fraSMSAPI->txtSMSAPI->setText(server.url("/send?usr=USERNAME"));
        w.fraSMSAPI->cmdOK1->click();
    }
    EXPECT_EQ(keyring.value(key), "");
}

// Which values are the secret: a parameter named as a password, key or token, and the password of
// an address; every other part of the request stays as typed.
TEST_F(GatewayPanelTest, TheSecretIsTheValueOfAPasswordKeyOrTokenParameter) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/api/pushsms.php?usr=USERNAME&pwd=kite5790 &sndr=MYHOTEL&type=4",
         "http://h/api/pushsms.php?usr=USERNAME&pwd=********&sndr=MYHOTEL&type=4"},  // its blank is of the value
        {"https://api.example.in/send?apikey=AbC123==&sender=TXTLCL", "https://api.example.in/send?apikey=********&sender=TXTLCL"},
        {"https://h/s?authkey=1a2b&route=4&Password=x&API_KEY=y&token=t&user=u",
         "https://h/s?authkey=********&route=4&Password=********&API_KEY=********&token=********&user=u"},
        {"https://user:pa55@h/s?to=", "https://user:********@h/s?to="},
        {"http://h/key=v/send?pwd=", "http://h/key=v/send?pwd="},  // a path is no parameter; no value, no secret
        {"http://h/send?mobile=&message=&type=4", "http://h/send?mobile=&message=&type=4"},
    };
    for (const auto& [typed, marked] : cases)
        EXPECT_EQ(markedGatewayTexts({QString::fromUtf8(typed)}).first(), QString::fromUtf8(marked)) << typed;
    EXPECT_EQ(gatewaySecretsInClear({"https://user:pa55@h/s?key=1&key=2", "&pwd=3&to="}),
              (QMap<QString, QString>{{"@password", "pa55"}, {"key", "1"}, {"key#2", "2"}, {"pwd", "3"}}));
}

// Where no keyring runs: the settings say the password is not stored, Options holds only the
// mark, and each SMS asks for it (in a box that does not show it); a cancelled box sends nothing.
TEST_F(GatewayPanelTest, WithoutAKeyringThePasswordIsAskedForAtEachSend) {
    ASSERT_FALSE(keyringEnabled());
    SubmittingGateway gateway;
    LoopbackHttpServer& server = gateway.server;
    {
        frmSMSTemplate w;
        w.fraSMSAPI->txtSMSAPI->setText(server.url("/s?user=U&key=K9"));
        w.fraSMSAPI->txtPart2->setText("&mobile=");
        w.fraSMSAPI->txtPart3->setText("&message=");
        w.fraSMSAPI->cmdOK1->click();
        EXPECT_EQ(msg->texts(), QStringList({"SMS API Sucessfully Integrated", gatewaySecretNotKeptText()}));
    }
    EXPECT_EQ(options()["OM1"].toString(), server.url("/s?user=U&key=********"));
    ASSERT_TRUE(GetSmsGatewayOptions());
    const LoginState& ls = login();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        msg->clear();
        msg->answerInput(QStringLiteral("K9"));
        EXPECT_EQ(SendGatewaySMS(ls.SmsGatewayBase, ls.SmsMobileKey, ls.SmsTextKey, "98", "Hi"), "Submitted");
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->records()[0].kind, MsgRecord::Input);
        EXPECT_EQ(msg->records()[0].text, "Enter the SMS gateway's key (its Part 1 shows ******** in its place)");
        EXPECT_EQ(gateway.count(), round);
        EXPECT_EQ(gateway.last(), "/s?user=U&key=K9&mobile=98&message=Hi");
    }
    msg->clear();
    msg->answerInput(std::nullopt);
    try {
        SendGatewaySMS(ls.SmsGatewayBase, ls.SmsMobileKey, ls.SmsTextKey, "98", "Hi");
        ADD_FAILURE() << "sent";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.message(), gatewaySecretNotGivenText());
    }
    EXPECT_EQ(gateway.count(), 2);
}

TEST_F(GatewayPanelTest, StoredSwitchAsTheCheckBoxShowsIt) {
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false}, {"0", false}, {"N", false}, {"1", true}, {"-1", true}, {"Y", true}, {"yes", true},
    };
    for (const auto& [stored, ticked] : cases) {
        exec(db(), "UPDATE Options SET YN3=?, OM1=NULL, OT11=NULL", {stored});
        refreshCompanyOptions();
        frmSMSTemplate w;
        EXPECT_EQ(w.fraSMSAPI->chkSendOwner->isChecked(), ticked) << stored.toString().toStdString();
        EXPECT_EQ(w.fraSMSAPI->txtSMSAPI->text(), "");
        EXPECT_EQ(w.fraSMSAPI->txtOwnerMobile->text(), "");
    }
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(GatewayPanelTest, ACompanyWithoutItsOptionsRowGetsOne) {
    exec(db(), "DELETE FROM Options");
    frmSMSTemplate w;
    w.fraSMSAPI->txtSMSAPI->setText("http://h/s?u=1");
    w.fraSMSAPI->cmdOK1->click();
    EXPECT_EQ(msg->texts(), QStringList({"SMS API Sucessfully Integrated"}));
    EXPECT_EQ(scalar(db(), "SELECT OM1 FROM Options").toString(), "http://h/s?u=1");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Options").toInt(), 1);
}

TEST_F(GatewayPanelTest, AFailedStoreShowsTheErrorBoxAndNoSuccess) {
    frmSMSTemplate w;
    exec(db(), "CREATE TRIGGER no_options BEFORE UPDATE ON Options BEGIN SELECT RAISE(ABORT, 'locked'); END");
    w.fraSMSAPI->txtSMSAPI->setText("http://h/s?u=1");
    w.fraSMSAPI->cmdOK1->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_TRUE(msg->lastText().contains("locked"));
    EXPECT_FALSE(msg->saw("SMS API Sucessfully Integrated"));
    EXPECT_NE(scalar(db(), "SELECT COALESCE(OM1,'') FROM Options").toString(), "http://h/s?u=1");
}

TEST_F(GatewayPanelTest, BarButtonsLinksAndEsc) {
    frmSMSTemplate w;
    ASSERT_TRUE(showActive(&w));
    SmsGatewayPanel* p = w.fraSMSAPI;
    EXPECT_EQ(p->objectName(), "fraSMSAPI");
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(p->fraHelp->isHidden());
    w.cmdSMSAPI->click();
    EXPECT_FALSE(p->isHidden());
    w.cmdSMSAPI->click();
    EXPECT_TRUE(p->isHidden());
    w.cmdSMSAPI->click();
    p->txtPart2->setText("&to=");
    p->lblClose1->click();
    EXPECT_TRUE(p->isHidden());
    w.cmdSMSAPI->click();
    EXPECT_EQ(p->txtPart2->text(), "&to=");  // hiding keeps the typing
    p->lblhelp->click();
    EXPECT_FALSE(p->fraHelp->isHidden());
    p->lblClose2->click();
    EXPECT_TRUE(p->fraHelp->isHidden());

    // Esc hides the panel first, then closes the window.
    p->txtPart2->setFocus();
    pressKey(p->txtPart2, Qt::Key_Escape);
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(w.isVisible());
    pressKey(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(msg->records().empty());
}

// The settings take the place of the list and the editor while the panel or its help shows; the
// editor comes back as it was, its text kept.
TEST_F(GatewayPanelTest, SettingsTakeThePlaceOfTheListAndTheEditorWhileShown) {
    frmSMSTemplate w;
    ASSERT_TRUE(showActive(&w));
    auto* list = w.findChild<QWidget*>("fraDefaultSetting");
    auto* editor = w.findChild<QWidget*>("fraMessage");
    ASSERT_TRUE(list && editor);
    struct Case {
        bool editorOpen;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.editorOpen);
        if (c.editorOpen) {
            emit w.Lv1->doubleClicked(w.Lv1->model()->index(1, frmSMSTemplate::ColText));
            w.txtMessage->setPlainText("Dear {Party Name}, it's \"paid\"");
        }
        ASSERT_EQ(editor->isVisible(), c.editorOpen);
        w.cmdSMSAPI->click();
        EXPECT_TRUE(w.fraSMSAPI->isVisible());
        EXPECT_FALSE(list->isVisible());
        EXPECT_FALSE(editor->isVisible());
        w.fraSMSAPI->lblhelp->click();
        w.fraSMSAPI->lblClose1->click();  // the help alone still holds the place
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(w.fraSMSAPI->fraHelp->isVisible());
        w.fraSMSAPI->lblClose2->click();
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(editor->isVisible(), c.editorOpen);
        if (c.editorOpen) {
            EXPECT_EQ(w.txtMessage->toPlainText(), "Dear {Party Name}, it's \"paid\"");
        }
    }
}

TEST_F(GatewayPanelTest, HelpMenuItemOpensThePanelWindowAfterLogin) {
    MDIForm1 main;
    EXPECT_FALSE(main.item("mnusmstemplate")->isEnabled());  // no company open yet
    main.LoggedIn();
    ASSERT_TRUE(main.item("mnusmstemplate")->isEnabled());
    main.item("mnusmstemplate")->trigger();
    QPointer<frmSMSTemplate> w = openWindow<frmSMSTemplate>("frmSMSTemplate");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cmdSMSAPI->text(), "Configure SMS API");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- sending ----

struct GatewayRequest {
    std::mutex m;
    int count = 0;
    std::string path;
};

class GatewaySendTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = httpTimeouts();
        // Roomy limits: an answer that comes is never cut short by a loaded machine; a test whose
        // point is the time-out sets its own short limit.
        setHttpTimeouts({30, 60, 60});
    }
    void TearDown() override {
        setHttpTimeouts(m_saved);
        setConnectivityOverride(std::nullopt);
    }
    QString part1() const {
        return server.url("/sms/send.php?user=U&key=K");
    }
    GatewayRequest req;
    LoopbackHttpServer server{[this](const std::string& path) -> std::optional<std::string> {
        {
            std::lock_guard<std::mutex> lock(req.m);
            ++req.count;
            req.path = path;
        }
        if (path.rfind("/slow", 0) == 0)
            return std::nullopt;
        return LoopbackHttpServer::answer("200 OK", "text/plain; charset=utf-8", "Message Submitted \xe2\x82\xb9");
    }};
    HttpTimeouts m_saved;
};

TEST_F(GatewaySendTest, TheGatewayReceivesTheMobileAndTheTextDecoded) {
    const QString texts[] = {
        QStringLiteral("Dear O'Brien, paid Rs. 1,500 & \"thanks\" = #1 at 5% \u20b9 done"),
        QStringLiteral("a+b=c?d/e;f"),
        QStringLiteral("  two  blanks  "),
        QStringLiteral("line 1\nline 2"),
        QString(),
    };
    for (const QString& text : texts) {
        const QString reply = SendGatewaySMS(part1(), "&mobile=", "&message=", "9123456780", text);
        EXPECT_EQ(reply, QStringLiteral("Message Submitted \u20b9"));
        std::lock_guard<std::mutex> lock(req.m);
        const QUrl got(QStringLiteral("http://x") + QString::fromStdString(req.path));
        EXPECT_EQ(got.path(), "/sms/send.php");
        const QUrlQuery q(got.query(QUrl::FullyEncoded));
        EXPECT_EQ(q.queryItemValue("user"), "U");
        EXPECT_EQ(q.queryItemValue("key"), "K");
        EXPECT_EQ(q.queryItemValue("mobile", QUrl::FullyDecoded), "9123456780");
        EXPECT_EQ(q.queryItemValue("message", QUrl::FullyDecoded), text) << req.path;
        EXPECT_EQ(q.queryItems().size(), 4) << req.path;  // nothing in the text starts a parameter
    }
}

TEST_F(GatewaySendTest, RequestTextsAreJoinedInOrderAndTheValuesEncoded) {
    struct Case {
        QString mobile, text, expected;
    };
    const Case cases[] = {
        {"9123456780", "Hi", "P1&m=9123456780&t=Hi"},
        {"91 234", "a&b#c", "P1&m=91%20234&t=a%26b%23c"},
        {"1", "x%0ay%0Az", "P1&m=1&t=x%0Ay%0Az"},  // a written line break goes as one
        {"1", "50%", "P1&m=1&t=50%25"},
        {"1", QStringLiteral("\u20b9"), "P1&m=1&t=%E2%82%B9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gatewayRequestUrl("P1", "&m=", c.mobile, "&t=", c.text), c.expected) << c.text.toStdString();
    // The parts go in as typed, nothing added between them.
    EXPECT_EQ(gatewayRequestUrl("http://h/a?u=x y", "&mob=", "1", "&msg=", "t"), "http://h/a?u=x y&mob=1&msg=t");
}

TEST_F(GatewaySendTest, OfflineSendsNothing) {
    setConnectivityOverride(false);
    EXPECT_FALSE(internetConnected());
    EXPECT_EQ(SendGatewaySMSWhenOnline(part1(), "&mobile=", "&message=", "9123456780", "Hello"), std::nullopt);
    {
        std::lock_guard<std::mutex> lock(req.m);
        EXPECT_EQ(req.count, 0);
    }
    setConnectivityOverride(true);
    EXPECT_EQ(SendGatewaySMSWhenOnline(part1(), "&mobile=", "&message=", "9123456780", "Hello"),
              std::optional<QString>(QStringLiteral("Message Submitted \u20b9")));
    std::lock_guard<std::mutex> lock(req.m);
    EXPECT_EQ(req.count, 1);
}

TEST_F(GatewaySendTest, AGatewayThatDoesNotAnswerGivesTheErrorInTime) {
    // A gateway that takes the request and never answers: the send ends in the program's time-out
    // error, after one request, within a generous bound of that time-out (a send that ignored it,
    // or asked again, would take many times longer), and the error shows no key.
    setHttpTimeouts({1, 1, 1});
    constexpr qint64 kGenerousMs = 10000;
    QElapsedTimer clock;
    clock.start();
    try {
        SendGatewaySMS(server.url("/slow?user=U&key=SECRETKEY"), "&mobile=", "&message=", "9123456780", "Hello");
        FAIL() << "no error";
    } catch (const HttpError& e) {
        const qint64 took = clock.elapsed();
        EXPECT_EQ(e.number(), int(CURLE_OPERATION_TIMEDOUT)) << e.message().toStdString();
        EXPECT_LT(took, kGenerousMs);
        EXPECT_FALSE(e.message().contains("SECRETKEY")) << e.message().toStdString();
    }
    std::lock_guard<std::mutex> lock(req.m);
    EXPECT_EQ(req.count, 1);
    EXPECT_EQ(req.path, "/slow?user=U&key=SECRETKEY&mobile=9123456780&message=Hello");
}

TEST_F(GatewaySendTest, MaskedAddressKeepsNoKeyInClear) {
    const std::pair<QString, QString> cases[] = {
        {"http://h.example/api/pushsms.php?usr=USERNAME&pwd=kite5790 &sndr=MYHOTEL&mobile=98&message=Hi",
         "http://h.example/api/pushsms.php?usr=***&pwd=***&sndr=***&mobile=***&message=***"},
        {"https://user:pass@h/x?key", "https://***@h/x?***"},
        {"http://h/send", "http://h/send"},
    };
    for (const auto& [url, masked] : cases)
        EXPECT_EQ(maskedGatewayUrl(url), masked);
}

}  // namespace
