// Feedback, the what's-new list, help videos and referrals against a stand-in web service.
#include "WebStandIn.h"
#include "app/MailPassword.h"
#include "messaging/WebContent.h"
#include "messaging/WebService.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmVideos.h"
#include "messaging/frmYoutubeVideo.h"
#include "messaging/fraRefer.h"
#include <QFrame>
#include <QVBoxLayout>
#include "platform/Db.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Keeps the secrets in a map so that tests never reach the desktop's own keyring. A missing key
// answers NotFound, not Ok with an empty value, and write and remove always succeed. Tests may
// also fill values directly.
class WcKeyring : public KeyringBackend {
public:
    KeyringAnswer read(const QString& key) override {
        auto it = values.find(key);
        return it == values.end() ? KeyringAnswer{KeyringStatus::NotFound, {}, {}}
                                  : KeyringAnswer{KeyringStatus::Ok, it->second, {}};
    }
    KeyringAnswer write(const QString& key, const QString& value) override {
        values[key] = value;
        return {KeyringStatus::Ok, {}, {}};
    }
    KeyringAnswer remove(const QString& key) override {
        values.erase(key);
        return {KeyringStatus::Ok, {}, {}};
    }
    std::map<QString, QString> values;
};

class WebContentTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // ON1 is the stored customer id. NULL here makes the feedback request carry companyid 0,
        // until a test stores a number of its own.
        exec(db(), "UPDATE Company SET CompanyName = 'Sai & Sons', city = 'Pune', mobile = '98765', phone = '020', "
                   "Email = 'co@example.test', ON1 = NULL");
        exec(pkg(), "UPDATE Develop SET Mobile = '91111', Company = 'Dealer Co', CSTNo = 'P7', ON10 = 4, ON19 = 8, "
                    "VideoLink = 'http://channel.example'");
        setWebServiceBase(standIn.base());
        WebService::setPlainHttpAllowed(true);  // the stand-in speaks plain http on the loopback
        setKeyringBackend(&keyring);
        setKeyringEnabled(true);
    }
    // Undoes what outlives the fixture object. The keyring is switched off before its backend
    // pointer is cleared, because that pointer refers to a member of this fixture. Dropping the
    // url opener releases a lambda that may hold a reference to a finished test's local list.
    void TearDown() override {
        setKeyringEnabled(false);
        setKeyringBackend(nullptr);
        WebService::setOnlineForTests(std::nullopt);
        frmYoutubeVideo::setUrlOpener({});
        CompanyTest::TearDown();
    }
    static QString pkg() { return QString::fromUtf8(PackageDb); }
    static QString info() { return QString::fromUtf8(DbInfoDb); }
    // Keeps the order and any repeats of the query's keys, so comparing with a QStringList checks
    // the sequence of the parameters as well as their presence.
    static QStringList keyNames(const StandInRequest& r) {
        QStringList k;
        for (const auto& [name, value] : r.keys())
            k << name;
        return k;
    }

    // Built before SetUp runs, so its base address is ready there. Until a test chooses an answer
    // it replies 200 with "null".
    WebStandIn standIn;
    WcKeyring keyring;
};

// ---- feedback ----

TEST_F(WebContentTest, FeedbackChecksInOrder) {
    struct Case {
        FeedbackForm f;
        const char* says;
    };
    // The form's fields are name, mobile, city, comments and rating. Each row lacks just one
    // required field, so the message shows which check refused it. The last row has rating 0,
    // which passes the rating check and leaves the empty comments to be reported.
    const Case cases[] = {
        {{"A", "1", "c", "x", std::nullopt}, "Please rating the service"},
        {{"", "1", "c", "x", 3}, "Please Enter Service provider name"},
        {{"A", "", "c", "x", 3}, "Please Enter Service provider Mobile No"},
        {{"A", "1", "c", "", 0}, "Please Enter ur feedback then we will improve our services"},
    };
    for (const Case& c : cases) {
        const auto r = Feedback::refusal(c.f);
        ASSERT_TRUE(r.has_value()) << c.says;
        EXPECT_EQ(r->text, c.says);
    }
    EXPECT_FALSE(Feedback::refusal({"A", "1", "", "x", 0}).has_value()) << "star 0 is a rating; the city may be empty";
}

TEST_F(WebContentTest, FeedbackWindowSendsAndKeepsTheStars) {
    standIn.answerAll(200, "FB123");
    frmFeedbackRating w;
    w.show();
    // The whole form is still empty, so this message also shows that the rating is checked before
    // the name, the mobile number and the comments.
    QTest::mouseClick(w.cmdSubmit, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Please rating the service");
    // The index in ImgRate is the rating itself: index 2 gives "2". Index 0 therefore stands for a
    // rating of zero, not for the first star.
    QTest::keyClick(w.ImgRate[2], Qt::Key_Space);  // a star is rated from the keyboard too
    EXPECT_EQ(w.txtRatingCount->text(), "2");
    QTest::mouseClick(w.ImgRate[4], Qt::LeftButton);
    EXPECT_EQ(w.txtRatingCount->text(), "4");
    // Rating 4 lights stars 1 to 4. Star 5 stays dark, and so does star 0, which is not part of
    // the lit run.
    EXPECT_TRUE(w.starLit(1) && w.starLit(4) && !w.starLit(5) && !w.starLit(0));
    QTest::keyClicks(w.txtName, "Ramesh & Co");
    QTest::keyClick(w.txtName, Qt::Key_Return);
    // Return moves on to the mobile box. A window that the platform has not activated cannot hold
    // the focus, so the second condition keeps the test from failing on such a display.
    EXPECT_TRUE(w.txtMobile->hasFocus() || !w.isActiveWindow());
    w.txtMobile->setText("9000");
    w.txtCity->setText("Pune, MH");
    w.txtComments->setPlainText("good #1");
    // Rating, typing and the refused submit must not have sent anything. The next click is the
    // first one that may.
    EXPECT_EQ(standIn.count(), 0);
    QTest::mouseClick(w.cmdSubmit, Qt::LeftButton);
    ASSERT_EQ(standIn.count(), 1);
    const StandInRequest r = standIn.last();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path(), "/test/tstapi.php");
    // The exact order is part of the check: the type, the typed fields with the rating, the
    // company's data, then the partner's data with the software name between.
    EXPECT_EQ(keyNames(r),
              (QStringList{"type", "providername", "mobile", "city", "remarks", "rating", "companyid", "companyname",
                           "companyaddress", "companycity", "companystate", "companymobile", "companyphone",
                           "companyemail", "partnercode", "partnerdetail", "software", "partnermobile"}));
    EXPECT_EQ(r.key("type"), "addfeedback");
    // An unescaped & would end the value at "Ramesh " and an unescaped # would cut off the rest of
    // the address, so these two comparisons prove that the values are percent-encoded.
    EXPECT_EQ(r.key("providername"), "Ramesh & Co");
    EXPECT_EQ(r.key("remarks"), "good #1");
    EXPECT_EQ(r.key("rating"), "4");
    EXPECT_EQ(r.key("companyid"), "0");
    EXPECT_EQ(r.key("companyname"), "Sai & Sons");
    // SetUp stores no address, yet the key is still sent, with an empty value.
    EXPECT_EQ(r.key("companyaddress"), "");
    // The partner's code is read from Develop.CSTNo and the partner's mobile number from
    // Develop.Mobile.
    EXPECT_EQ(r.key("partnercode"), "P7");
    EXPECT_EQ(r.key("partnermobile"), "91111");
    EXPECT_EQ(msg->lastText(), "Thanks for feedback & rating us\rYour feedback & rating will help us to improve "
                               "services\r\rFeedback ID = FB123");
    EXPECT_TRUE(w.txtName->text().isEmpty() && w.txtMobile->text().isEmpty() && w.txtCity->text().isEmpty() &&
                w.txtComments->toPlainText().isEmpty());
    // Only the typed boxes are cleared after a successful send. The rating stays at 4, so the next
    // submit gets past the rating check and stops at the empty name.
    EXPECT_EQ(w.txtRatingCount->text(), "4");
    QTest::mouseClick(w.cmdSubmit, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Please Enter Service provider name");

    // An error page is no feedback id: the error box, the boxes kept.
    standIn.answerAll(500, "<html>oops</html>");
    w.txtName->setText("R");
    w.txtMobile->setText("9");
    w.txtComments->setPlainText("again");
    QTest::mouseClick(w.cmdSubmit, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().startsWith("Error 500")) << msg->lastText().toStdString();
    EXPECT_EQ(w.txtName->text(), "R");
}

TEST_F(WebContentTest, FeedbackSendsTheStarClickedAndTheStoredCustomerId) {
    standIn.answerAll(200, "FB9");
    exec(db(), "UPDATE Company SET ON1 = 4521");
    frmFeedbackRating w;
    // This window is never shown. The company data is loaded by a direct call, made after ON1 is
    // set, so that the request can carry 4521.
    w.CompnyInfo();
    // Rates with 0 and then writes 5 into the box. The request must still say 0, which shows that
    // the rating is held apart from the text displayed.
    w.ImgRate_Click(0);
    w.txtRatingCount->setText("5");  // the hidden box only shows the rating
    w.txtName->setText("A");
    w.txtMobile->setText("1");
    w.txtComments->setPlainText("x");
    w.cmdSubmit_Click();
    ASSERT_EQ(standIn.count(), 1);
    EXPECT_EQ(standIn.last().key("rating"), "0");
    EXPECT_EQ(standIn.last().key("companyid"), "4521");
}

TEST_F(WebContentTest, NothingIsAskedWithoutTheServicesAddress) {
    setWebServiceBase("");
    frmFeedbackRating feedback;
    // All required fields are filled, so no refusal of the form can stop the submit before it gets
    // to the question of the address.
    feedback.ImgRate_Click(5);
    feedback.txtName->setText("A");
    feedback.txtMobile->setText("1");
    feedback.txtComments->setPlainText("c");
    QTest::mouseClick(feedback.cmdSubmit, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), WebService::notConfiguredText());
    EXPECT_EQ(feedback.txtName->text(), "A") << "nothing typed is lost";
    // The next window shows the same text. Without clearing, the message left by the feedback
    // window would satisfy the second check.
    msg->clear();
    frmVideos news;
    QTest::mouseClick(news.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), WebService::notConfiguredText());
    HelpVideos::GetDownloadVideoLinks(4, 8, false);
    EXPECT_FALSE(HelpVideos::refreshList(4));
    // Covers all four attempts above: the feedback, the news refresh, the call after login and the
    // refresh of the video list.
    EXPECT_EQ(standIn.count(), 0);
}

// ---- what's new ----

TEST_F(WebContentTest, WhatsNewDownloadsAndFiltersByPeriod) {
    // The releases arrive oldest first, while the lists below expect the newest first. Their dates
    // lie around the reference day 10 March: two before it and one, 12 March, after it.
    standIn.answerAll(200, R"([{"releaseid":"1","releasedate":"2025-03-01","version":"9","title":"Old","whatsnew":""},)"
                           R"({"releaseid":"2","releasedate":"2025-03-03","version":"10","title":"Mid","whatsnew":"x"},)"
                           R"({"releaseid":"3","releasedate":"2025-03-12","version":"11","title":"New","whatsnew":"y"}])");
    EXPECT_TRUE(WhatsNew::download());
    EXPECT_EQ(standIn.last().target, "/test/json.php?type=dailyupdates&software=vorla");
    EXPECT_EQ(standIn.last().header("Accept"), "application/json");

    struct Case {
        ReleasePeriod p;
        QStringList versions;
    };
    // Today compares for the same day, so the release of 12 March does not match 10 March. The
    // longer periods have only a lower bound: Last7 starts at 3 March, Last15 at 23 February,
    // which takes in the release of 1 March.
    const Case cases[] = {
        {ReleasePeriod::All, {"11", "10", "9"}},
        {ReleasePeriod::Today, {}},
        {ReleasePeriod::Last7, {"11", "10"}},  // on or after 03-03, later ones too
        {ReleasePeriod::Last15, {"11", "10", "9"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const Release& r : WhatsNew::B2bload(c.p, QDate(2025, 3, 10)))
            got << r.version;
        EXPECT_EQ(got, c.versions) << int(c.p);
    }
    // On 3 March only version 10 matches. Version 11 is dated later and would be counted as well
    // if Today were a lower bound.
    EXPECT_EQ(WhatsNew::B2bload(ReleasePeriod::Today, QDate(2025, 3, 3)).size(), 1);

    // The window: a release with an empty text takes one row, one with text two.
    frmVideos w;
    EXPECT_EQ(w.cboDays->currentText(), "All Updates");
    // Versions 11 and 10 take two rows each and version 9 takes one: 2 + 2 + 1 = 5. Version 9
    // therefore stands in row 4.
    ASSERT_EQ(w.GridRows->rowCount(), 5);
    EXPECT_EQ(w.GridRows->cellText(0, 1), "11");
    EXPECT_EQ(w.GridRows->cellText(0, 2), "New");
    // The title row is bold and the text row below it is not, which is how the two kinds of row
    // are told apart.
    EXPECT_TRUE(w.GridRows->row(0).bold);
    EXPECT_EQ(w.GridRows->cellText(1, 2), "y");
    EXPECT_FALSE(w.GridRows->row(1).bold);
    EXPECT_EQ(w.GridRows->cellText(4, 1), "9");

    // A failed download leaves the table and the grid; "null" empties the table, not the grid.
    standIn.answerAll(500, "");
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().startsWith("Error 500"));
    EXPECT_EQ(scalar(info(), "SELECT count(*) FROM dailyupdates").toInt(), 3);
    EXPECT_EQ(w.GridRows->rowCount(), 5);
    // Valid JSON, but an object where a list is expected. It counts as a failure, so the three
    // stored releases remain.
    standIn.answerAll(200, R"({"releaseid":"9"})");
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(scalar(info(), "SELECT count(*) FROM dailyupdates").toInt(), 3) << "not a list: nothing replaced";
    standIn.answerAll(200, "null");
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(scalar(info(), "SELECT count(*) FROM dailyupdates").toInt(), 0);
    EXPECT_EQ(w.GridRows->rowCount(), 5);
}

// ---- help videos ----

TEST_F(WebContentTest, AfterLoginKeepsTheNewestVideoAndThePartner) {
    // The partner request's apikey is the partner id followed by this stored suffix: 8 and K3y
    // give 8K3y.
    keyring.values["web-partner-key-suffix"] = "K3y";
    // One call after login makes two requests that need different answers, so the handler chooses
    // by path.
    standIn.setHandler([](const StandInRequest& r) {
        if (r.path() == "/test/keyrecord.php")
            return StandInAnswer{200, R"([{"scompany_name":"O'Brien Soft","swebsite":"w","semail":"e","ssuportno":"555"}])"};
        return StandInAnswer{200, R"([{"id":"5","title":"T [new]","videolink":"http://v","description":"d"},{"id":"6"}])"};
    });
    HelpVideos::GetDownloadVideoLinks(4, 8, false);
    // The answer lists two videos, but only its first record is stored. The brackets are taken out
    // of the title on the way: "T [new]" becomes "T new".
    ASSERT_EQ(scalar(pkg(), "SELECT count(*) FROM MainVideos").toInt(), 1);
    const QVariantMap v = firstRow(pkg(), "SELECT * FROM MainVideos");
    EXPECT_EQ(v.value("VideoID").toDouble(), 5);
    EXPECT_EQ(v.value("Title").toString(), "T new");
    EXPECT_EQ(v.value("Description").toString(), "d");
    const auto reqs = standIn.requests();
    ASSERT_EQ(reqs.size(), 2);
    // The videos are asked for first with partner id 4, then the partner's details with id 8. The
    // first two arguments of the call are thus two separate ids.
    EXPECT_EQ(reqs[0].target, "/test/json.php?type=displayvideolinks&software=vorla&partnerid=4");
    EXPECT_EQ(reqs[1].target, "/test/keyrecord.php?type=getpartnerdetail&partnerid=8&apikey=8K3y");
    EXPECT_EQ(scalar(pkg(), "SELECT Company FROM Develop").toString(), "O'Brien Soft") << "an apostrophe is stored";
    EXPECT_EQ(scalar(pkg(), "SELECT Mobile FROM Develop").toString(), "555");

    // Own contact: no partner request. An empty support number leaves Develop as it was.
    HelpVideos::GetDownloadVideoLinks(4, 8, true);
    // Two requests were made before. The third argument, true, lets the video request through and
    // leaves out the partner request, so the total is 3.
    EXPECT_EQ(standIn.count(), 3);
    // A company name is present here, but without a support number it is not stored either: the
    // partner's details are taken together or not at all.
    standIn.answerAll(200, R"({"scompany_name":"X","ssuportno":""})");
    HelpVideos::GetDownloadVideoLinks(4, 8, false);
    EXPECT_EQ(scalar(pkg(), "SELECT Company FROM Develop").toString(), "O'Brien Soft");
    // Offline: nothing asked, the newest video kept.
    const int asked = standIn.count();
    exec(pkg(), "DELETE FROM MainVideos");
    // No answer in this test contains id 77. Finding it afterwards proves that the table was
    // neither emptied nor filled again.
    exec(pkg(), "INSERT INTO MainVideos (VideoID) VALUES (77)");
    WebService::setOnlineForTests(false);
    HelpVideos::GetDownloadVideoLinks(4, 8, false);
    EXPECT_EQ(standIn.count(), asked);
    EXPECT_EQ(scalar(pkg(), "SELECT VideoID FROM MainVideos").toInt(), 77);
}

TEST_F(WebContentTest, VideoWindowRefreshesViewsAndReports) {
    // The answer gives serial number 2 before 1, so the row order checked below shows that the
    // grid sorts by serialno and not by arrival.
    standIn.answerAll(200, R"([{"id":"9","serialno":"2","title":"B [x]","videolink":"http://v/9"},)"
                           R"({"id":"3","serialno":"1","title":"A","videolink":"http://v/3"}])");
    QList<QUrl> opened;
    // Takes the place of the browser and records each address. The lambda refers to the local
    // list, so it must not be called after this test; TearDown removes it.
    frmYoutubeVideo::setUrlOpener([&opened](const QUrl& u) {
        opened << u;
        return true;
    });
    frmYoutubeVideo w;
    w.show();
    EXPECT_EQ(w.GridRows->rowCount(), 0);
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(standIn.last().target, "/test/json.php?type=videolinks&software=vorla&partnerid=4");
    ASSERT_EQ(w.GridRows->rowCount(), 2);
    EXPECT_EQ(w.GridRows->cellText(0, frmYoutubeVideo::YtTitle), "A");
    EXPECT_EQ(w.GridRows->cellText(1, frmYoutubeVideo::YtTitle), "B [x]") << "the list keeps its brackets";
    EXPECT_EQ(w.GridRows->cellText(1, frmYoutubeVideo::YtSerial), "2");

    // The button is a widget laid over the cell, not data in the model, so it has to be fetched
    // through the view with the model's index. The cast gives null if the cell holds no button.
    auto* view = qobject_cast<QPushButton*>(w.Grid->indexWidget(w.GridRows->index(1, frmYoutubeVideo::YtView)));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), "http://v/9");
    // Viewing a video does two things: it opens the link and reports the view to the service. The
    // report is the latest request here.
    EXPECT_EQ(standIn.last().key("type"), "getwatchvideo");
    EXPECT_EQ(keyNames(standIn.last()).last(), "videoid");
    EXPECT_EQ(standIn.last().key("videoid"), "9");
    EXPECT_EQ(standIn.last().key("coname"), "Sai & Sons");

    QTest::mouseClick(w.lblVideoLink, Qt::LeftButton);
    // The channel's address comes from Develop.VideoLink, as set in SetUp.
    EXPECT_EQ(opened.last().toString(), "http://channel.example");

    // Offline: the list stays; "null" empties it; an object is a failure that changes nothing.
    WebService::setOnlineForTests(false);
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(w.GridRows->rowCount(), 2);
    // Needed before the next two answers, since an offline refresh would never ask for them.
    WebService::setOnlineForTests(true);
    standIn.answerAll(200, R"({"id":"1"})");
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(scalar(pkg(), "SELECT count(*) FROM VideosLink").toInt(), 2);
    standIn.answerAll(200, "null");
    QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(w.GridRows->rowCount(), 0);
    EXPECT_EQ(scalar(pkg(), "SELECT count(*) FROM VideosLink").toInt(), 0);
}

// ---- refer a friend ----

TEST_F(WebContentTest, ReferralCleansTheTypedTexts) {
    struct Case {
        ReferralForm f;
        const char* says;
    };
    // The form's fields are mobile, city, name, business and the sender's own number. Each row
    // spoils one of them. Name and business made only of spaces count as empty.
    const Case cases[] = {
        {{"9", "c", "   ", "b", "8"}, "Enter Refer Name"},
        {{"", "c", "n", "b", "8"}, "Enter Refer Mobile No."},
        {{"9", "", "n", "b", "8"}, "Enter Refer City"},
        {{"9", "c", "n", " ", "8"}, "Enter Refer Business"},
        {{"9", "c", "n", "b", ""}, "Enter You Mobile No."},
    };
    // The empty FormRefusal makes a form that is wrongly accepted fail on the text comparison,
    // instead of reading an optional that holds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(Referral::refusal(c.f).value_or(FormRefusal{}).text, c.says);

    standIn.answerAll(200, "ok");
    // Hyphens are dropped from the numbers, and & and the parentheses from the name:
    // "91-234-56780" becomes 9123456780 and "A&B (Co)" becomes "AB Co".
    Referral::send({"91-234-56780", "Pune", "A&B (Co)", "Shop", "98-1"});
    const StandInRequest r = standIn.last();
    EXPECT_EQ(keyNames(r), (QStringList{"type", "refmobile", "refcity", "refname", "refbusiness", "software", "coname",
                                        "cocity", "comobile", "cophone", "coemail", "bynumber"}));
    EXPECT_EQ(r.key("refname"), "AB Co");
    EXPECT_EQ(r.key("refmobile"), "9123456780");
    EXPECT_EQ(r.key("bynumber"), "981");
    EXPECT_EQ(r.key("coname"), "Sai & Sons") << "the company's name is not cleaned and keeps its key";
    standIn.answerAll(404, "");
    // A status of 404 reaches the caller as an exception, so whoever calls send has to catch it;
    // the panel turns such errors into a message.
    EXPECT_THROW(Referral::send({"9", "c", "n", "b", "8"}), HttpError);
}

TEST_F(WebContentTest, ReferralPanelSendsAndHides) {
    standIn.answerAll(200, "ok");
    QWidget login;
    // The box and the panel are children of login and are deleted with it, so the test frees
    // neither.
    auto* user = new QLineEdit(&login);
    auto* panel = new fraReferPanel(&login, user);
    auto* layout = new QVBoxLayout(&login);
    layout->addWidget(user);
    layout->addWidget(panel);
    login.show();
    // isVisible is also false while a parent is hidden. Since login is already shown, this proves
    // that the frame itself starts closed.
    EXPECT_FALSE(panel->fraRefer->isVisible());
    QTest::mouseClick(panel->cmdRefer, Qt::LeftButton);
    EXPECT_TRUE(panel->fraRefer->isVisible());
    QTest::keyClicks(panel->txtReferMobile, "98-765");
    QTest::keyClick(panel->txtReferMobile, Qt::Key_Return);
    QTest::keyClicks(panel->txtReferCity, "Pune");
    QTest::keyClick(panel->txtReferCity, Qt::Key_Return);
    // Business and own number are empty at this point too. The message about the name shows that
    // the name is checked before them.
    QTest::keyClicks(panel->txtReferName, "   ");
    QTest::mouseClick(panel->cmdSubmit, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Enter Refer Name");
    EXPECT_EQ(standIn.count(), 0);
    panel->txtReferName->setText("Asha's Shop");
    panel->txtReferBusiness->setText("Retail");
    panel->txtByNumber->setText("9000");
    QTest::keyClick(panel->txtByNumber, Qt::Key_Return);
    EXPECT_EQ(standIn.count(), 0) << "Enter in the last box does not send";
    QTest::mouseClick(panel->cmdSubmit, Qt::LeftButton);
    ASSERT_EQ(standIn.count(), 1);
    // The apostrophe is removed from the name, and the mobile number typed as 98-765 is sent as
    // 98765.
    EXPECT_EQ(standIn.last().key("refname"), "Ashas Shop");
    EXPECT_EQ(standIn.last().key("refmobile"), "98765");
    EXPECT_EQ(msg->lastText(), Referral::thanksText());
    EXPECT_FALSE(panel->fraRefer->isVisible());
    EXPECT_TRUE(panel->txtReferCity->text().isEmpty());

    // A failed request: its error, the boxes kept, the panel open.
    standIn.answerAll(503, "");
    QTest::mouseClick(panel->cmdRefer, Qt::LeftButton);
    // The successful send emptied the boxes. Each one is filled again so that no refusal stops the
    // form before it meets the 503.
    for (QLineEdit* e : {panel->txtReferMobile, panel->txtReferCity, panel->txtReferName, panel->txtReferBusiness,
                         panel->txtByNumber})
        e->setText("x");
    QTest::mouseClick(panel->cmdSubmit, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().startsWith("Error 503")) << msg->lastText().toStdString();
    EXPECT_EQ(panel->txtReferName->text(), "x");
    EXPECT_TRUE(panel->fraRefer->isVisible());
}

}  // namespace
}  // namespace hv::test
