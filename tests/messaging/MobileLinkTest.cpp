// The companion link: the checks before anything is sent, the id check and the settings upload
// against a stand-in, the synchronisation row, and the window's states.
#include "WebStandIn.h"
#include "app/MailPassword.h"
#include "messaging/MobileLink.h"
#include "messaging/WebService.h"
#include "messaging/frmMobileApp.h"
#include "platform/Db.h"
#include "support/Fixture.h"
#include "support/SecretService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class MobileLinkTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // The upload test expects this mobile number back in its request. An empty one would stop
        // link before it sends anything, as the first refusal case shows.
        exec(db(), "UPDATE Company SET mobile = '9876500000', phone = '020-1', Email = 'co@example.test'");
        setWebServiceBase(standIn.base());
        // The stand-in speaks plain http on the loopback.
        WebService::setPlainHttpAllowed(true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs on a
        // keyring that did not start.
        ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
        // The private keyring lives as long as the program: each test starts without the
        // company's kept password.
        removeSecret(QStringLiteral("web-company-%1-mobile-app").arg(login().CompanyID));
    }
    // Returned as a QVariant so that a null column, meaning no id was stored, can be told from a
    // stored 0.
    QVariant storedId() { return scalar(db(), "SELECT OstrelID FROM DBInfo"); }

    // Both are members because SetUp uses them: they are built before it runs and destroyed after
    // TearDown.
    WebStandIn standIn;
    RealKeyring keyring;
};

// Each case spoils one input and keeps the other two valid, so the message shows which check
// refused. The id "31a" is refused although it starts with digits, and so is "0".
TEST_F(MobileLinkTest, RefusalsBeforeAnythingIsSent) {
    struct Case {
        const char* companyMobile;
        const char* id;
        const char* password;
        const char* says;
    };
    const Case cases[] = {
        {"", "318", "1234", "Enter Regd. Mobile No."},
        {"98765", "", "1234", "Enter Organization ID"},
        {"98765", "318", "", "Enter Mobile App Login Password"},
        {"98765", "31a", "1234", "is not one"},
        {"98765", "0", "1234", "is not one"},
    };
    for (const Case& c : cases) {
        exec(db(), "UPDATE Company SET mobile = ?", {QString::fromUtf8(c.companyMobile)});
        try {
            MobileLink::link(c.id, c.password);
            // Reached when link returns without throwing. It records the failure and lets the
            // remaining cases run, where an ASSERT would end the test.
            ADD_FAILURE() << c.says;
        } catch (const LinkRefused& e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text().toStdString();
        }
    }
    // Counted once after the loop, so it covers all five cases.
    EXPECT_EQ(standIn.count(), 0);
    EXPECT_TRUE(storedId().isNull());
}

// Status 200 alone does not make an id valid: the JSON word null, an empty body and an HTML page
// are refused with the same text as a status 500.
TEST_F(MobileLinkTest, IdCheckRefusesNullAndFailedAnswers) {
    for (auto [status, body] : {std::pair{200, "null"}, std::pair{500, "<html>error</html>"}, std::pair{200, ""},
                                std::pair{200, "<html>not found</html>"}}) {
        standIn.answerAll(status, body);
        try {
            MobileLink::link("318", "1234");
            ADD_FAILURE() << body;
        } catch (const LinkRefused& e) {
            EXPECT_EQ(e.text(), "Invalid Request\rOrganization ID not valid Pls Check your Organization id");
        }
        EXPECT_TRUE(storedId().isNull()) << body;
    }
    // Four answers give four requests, one each. A link that goes through sends two, so a larger
    // count would mean that the settings were uploaded after a failed check.
    EXPECT_EQ(standIn.count(), 4) << "only the id check went out";
    EXPECT_EQ(standIn.last().method, "POST");
    EXPECT_EQ(standIn.last().target, "/ostrel/tstapi/json.php?type=checkcompanyid1&companyid=318");
}

// The id and the password are treated differently: "00318" is stored, sent and reported as 318,
// while "0042pass" must come back from the keyring unchanged.
TEST_F(MobileLinkTest, LinkStoresTheIdAndUploadsTheSettings) {
    exec(db(), "UPDATE Company SET CompanyName = 'A&B Finance'");
    // The same answer serves both requests, the id check and the upload after it.
    standIn.answerAll(200, "{\"ok\":1}");
    const QString done = MobileLink::link("00318", "0042pass");
    EXPECT_EQ(done, "Request Received Successfully\rYour request for Online Cloud service has been processed "
                    "successfully\rYour CompanyID is shown here = 318");
    EXPECT_EQ(storedId().toDouble(), 318);
    EXPECT_TRUE(scalar(db(), "SELECT OstrelPassword FROM DBInfo").isNull()) << "the password is not kept in the books";
    EXPECT_EQ(MobileLink::keptPassword(), "0042pass") << "kept as typed, leading zeros and letters included";

    // The id check goes first, so last() is the settings upload. An ASSERT guards the count
    // because the lines below read that request.
    ASSERT_EQ(standIn.count(), 2);
    const StandInRequest up = standIn.last();
    EXPECT_EQ(up.method, "POST");
    EXPECT_EQ(up.path(), "/ostrel/upload/settings.php");
    QStringList keys;
    for (const auto& [k, v] : up.keys())
        keys << k;
    // Comparing whole lists fixes the order of the keys as well as their names.
    EXPECT_EQ(keys, (QStringList{"companyid", "cloudpassword", "companyname", "city", "phone", "mobile", "email",
                                 "software", "fy", "gstno", "dealer"}));
    EXPECT_EQ(up.key("companyid"), "318");
    // Unencoded, the ampersand would end the value at "A" and start another key.
    EXPECT_EQ(up.key("companyname"), "A&B Finance") << "an ampersand stays inside its value";
    EXPECT_EQ(up.key("software"), "vorla");
    EXPECT_EQ(up.key("fy"), "2024-2025");
    EXPECT_EQ(up.key("mobile"), "9876500000");
    EXPECT_EQ(up.body, R"(myapppassword={"type":"table","name":"Fees Voucher","data":})");
    // The field name with its equals sign takes 14 characters and the value 46, so the body is 60
    // bytes long.
    EXPECT_EQ(up.body.size(), 14 + 46);
    EXPECT_EQ(up.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(up.header("User-Agent"), "Firefox 3.6.4");
}

// Ledger and reminder are switched on, stock and user activity left off, so a mix-up between the
// two pairs would show in N1 to N4 and again in GetOptions.
TEST_F(MobileLinkTest, SynchronisationWritesTheToolsRow) {
    SyncChoices c;
    c.ledger = true;
    c.reminder = true;
    c.companyOpen = true;
    MobileLink::GetDataSynch("00318", c, QDate(2025, 2, 14));
    // Printing3 is read through DbInfoDb, whereas ON5 further down is read from the company's own
    // database.
    const QString info = QString::fromUtf8(DbInfoDb);
    ASSERT_EQ(scalar(info, "SELECT count(*) FROM Printing3").toInt(), 1);
    const QVariantMap row = firstRow(info, "SELECT * FROM Printing3");
    EXPECT_EQ(row.value("T20").toString(), "vorla");
    EXPECT_EQ(row.value("T21").toString(), "318");
    EXPECT_EQ(row.value("T22").toString(), "01-04-2024");
    EXPECT_EQ(row.value("M3").toString(), login().CompanyFolder);
    EXPECT_EQ(row.value("N1").toInt(), 1);
    EXPECT_EQ(row.value("N2").toInt(), 0);
    EXPECT_EQ(row.value("N3").toInt(), 1);
    EXPECT_EQ(row.value("N4").toInt(), 0);
    const MobileLinkState s = MobileLink::GetOptions();
    EXPECT_EQ(s.lastSync, QDate(2025, 2, 14));
    EXPECT_TRUE(s.ledger && s.reminder && !s.stock && !s.userActivity);
    EXPECT_EQ(scalar(db(), "SELECT ON5 FROM DBInfo").toInt(), 1);
    EXPECT_EQ(MobileLink::statusText(s.lastSync), "Last Synch Date on : 14-Feb-25");
    // An invalid date leaves the text bare after the colon. The window test relies on this to tell
    // that a synchronisation date is shown.
    EXPECT_EQ(MobileLink::statusText({}), "Last Synch Date on : ");

    // Unlike link, which refuses "31a", this call takes the leading digits: "12ab" is stored as
    // 12. The count stays at 1 because a second run replaces the row and does not add another.
    MobileLink::GetDataSynch("12ab", c, QDate(2025, 2, 15));
    EXPECT_EQ(scalar(info, "SELECT T21 FROM Printing3").toString(), "12");
    EXPECT_EQ(scalar(info, "SELECT count(*) FROM Printing3").toInt(), 1);

    // None of these ids starts with a number above zero. The 16th is passed so that a write
    // despite the refusal would show in lastSync, which has to stay at the 15th.
    for (const char* id : {"0", "abc", ""}) {
        try {
            MobileLink::GetDataSynch(id, c, QDate(2025, 2, 16));
            ADD_FAILURE() << id;
        } catch (const LinkRefused& e) {
            EXPECT_EQ(e.text(), "Activate your company first");
        }
    }
    EXPECT_EQ(MobileLink::GetOptions().lastSync, QDate(2025, 2, 15)) << "nothing written";
}

TEST_F(MobileLinkTest, WindowLinksAndThenLocksTheId) {
    standIn.answerAll(200, "{\"ok\":1}");
    frmMobileApp w;
    // isVisible is false for a child of a window that is not shown, so the label checks need this
    // call.
    w.show();
    EXPECT_TRUE(w.cmdSendRequest->isEnabled());
    EXPECT_FALSE(w.lblRecheckStatus->isVisible());
    EXPECT_EQ(w.txtOrganizationID->echoMode(), QLineEdit::Password);
    QTest::mouseClick(w.lblSee1, Qt::LeftButton);
    EXPECT_EQ(w.txtOrganizationID->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.lblSee1->text(), "Hide");

    QTest::keyClicks(w.txtOrganizationID, "318");
    QTest::mouseClick(w.cmdSendRequest, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Enter Mobile App Login Password");
    // A widget has focus only in the active window, and some platforms do not activate a test
    // window, so the focus counts only when the window is active.
    EXPECT_TRUE(w.txtPassword->hasFocus() || !w.isActiveWindow());
    // The id typed before is still in its box, so adding the password is enough for the second
    // click to link.
    QTest::keyClicks(w.txtPassword, "99");
    QTest::mouseClick(w.cmdSendRequest, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().startsWith("Request Received Successfully")) << msg->texts().join("|").toStdString();
    EXPECT_TRUE(w.txtOrganizationID->isReadOnly());
    EXPECT_FALSE(w.cmdSendRequest->isEnabled());
    EXPECT_TRUE(w.lblRecheckStatus->isVisible());

    w.chkLedger->setChecked(true);
    w.chkStock->setChecked(false);
    w.chkReminder->setChecked(true);
    w.chkUserActivity->setChecked(false);
    QTest::mouseClick(w.cmdSynchronize, Qt::LeftButton);
    EXPECT_TRUE(msg->saw("Synchronization process has been started in the background."));
    // A second window, built while the first still exists, has to take its ticks, password and
    // date from what was stored.
    frmMobileApp again;
    EXPECT_TRUE(again.chkLedger->isChecked());
    EXPECT_FALSE(again.chkStock->isChecked());
    EXPECT_TRUE(again.chkReminder->isChecked());
    EXPECT_FALSE(again.chkUserActivity->isChecked());
    EXPECT_EQ(again.txtPassword->text(), "99");
    EXPECT_NE(again.lblStatus->text(), "Last Synch Date on : ");
}

// The password goes only over https unless plain HTTP is switched on, and the window warns in red
// while it is; a refused request sends nothing and never shows the address with the password.
TEST_F(MobileLinkTest, ThePasswordGoesOnlyOverHttpsUnlessPlainHttpIsAllowed) {
    standIn.answerAll(200, "{\"ok\":1}");
    // Undoes what SetUp allowed. The setting belongs to WebService and not to a window, so it also
    // holds for the windows created below.
    WebService::setPlainHttpAllowed(false);
    {
        frmMobileApp w;
        w.show();
        EXPECT_FALSE(w.lblPlainHttp->isVisible());
    }
    try {
        MobileLink::link("318", "s3cret&x");
        ADD_FAILURE() << "linked";
    } catch (const LinkRefused& e) {
        EXPECT_EQ(e.text(), WebService::plainHttpRefusedText());
    }
    EXPECT_EQ(standIn.count(), 0);
    // Null and 0 both count as not linked here.
    EXPECT_TRUE(storedId().isNull() || storedId().toDouble() == 0);

    // Any request that carries a secret is held back at the one sender.
    WebRequest r;
    // The key is put in the address so that the check on the error message has something to find
    // if the address were quoted.
    r.url = standIn.base() + "/x?apikey=k1";
    r.carriesSecret = true;
    try {
        WebService::send(r);
        ADD_FAILURE() << "sent";
    } catch (const HttpError& e) {
        EXPECT_FALSE(e.message().contains("k1"));
    }
    EXPECT_EQ(standIn.count(), 0);
    // Only the flag changes and the same request now goes out, with plain HTTP still disallowed:
    // the refusal depends on the secret, not on the address alone.
    r.carriesSecret = false;
    EXPECT_EQ(WebService::send(r).status, 200);

    WebService::setPlainHttpAllowed(true);
    // A new window is built after the switch, and its warning has to match the setting at that
    // time.
    frmMobileApp w;
    w.show();
    EXPECT_TRUE(w.lblPlainHttp->isVisible());
    EXPECT_EQ(w.lblPlainHttp->text(), WebService::plainHttpWarning());
    EXPECT_TRUE(MobileLink::link("318", "s3cret").startsWith("Request Received Successfully"));
}

}  // namespace
}  // namespace hv::test
