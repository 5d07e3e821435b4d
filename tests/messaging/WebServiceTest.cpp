// Requests to the web service: the address, the answers' two readings, one request with its
// method, headers and body against a stand-in on the loopback address.
#include "WebStandIn.h"
#include "messaging/WebService.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Reading a single record is lenient: the first object in the text is taken, whatever follows it,
// and a text without one gives no record.
TEST(WebServiceReadTest, SingleRecordAnswers) {
    struct Case {
        const char* answer;
        bool record;
        const char* title;
    };
    // Two objects with no comma between them are not valid JSON, yet the first is still read. All
    // spellings of null give no record here, unlike in the list reading below.
    const Case cases[] = {
        {R"([{"id":"5","title":"A [b]"}])", true, "A b"},       // brackets go, also inside texts
        {R"({"title":"first"}{"title":"second"})", true, "first"},
        {R"([{"title":"one"},{"title":"two"}])", true, "one"},
        {"null", false, ""},
        {"Null", false, ""},
        {" null", false, ""},
        {"<html>error</html>", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<QJsonObject> r = WebService::readSingleRecord(QString::fromUtf8(c.answer));
        EXPECT_EQ(r.has_value(), c.record) << c.answer;
        if (r) {
            EXPECT_EQ(WebService::text(*r, "title"), c.title) << c.answer;
        }
    }
}

// Reading a list is strict: the text must be an array of objects or exactly "null". An empty list
// and a failure must stay apart, because callers empty their table on the first and keep it on the
// second.
TEST(WebServiceReadTest, ListAnswers) {
    struct Case {
        const char* answer;
        int size;  // -1: a failure
    };
    const Case cases[] = {
        {R"([{"a":1},{"a":2}])", 2}, {"[]", 0}, {"null", 0}, {"Null", -1}, {" null", -1},
        {R"({"a":1})", -1},          {"[1,2]", -1}, {"oops", -1},
    };
    for (const Case& c : cases) {
        const auto list = WebService::readList(QString::fromUtf8(c.answer));
        // Maps a missing list to -1, so that a failure cannot be mistaken for an empty list of
        // size 0.
        EXPECT_EQ(list ? int(list->size()) : -1, c.size) << c.answer;
    }
    // Numbers are turned into text as they stand, null and missing fields into an empty text.
    // number() takes the leading digits, so "7x" gives 7, and a missing field gives 0.
    const QJsonObject o = WebService::readList(R"([{"n":12.5,"s":"7x","z":null}])")->first();
    EXPECT_EQ(WebService::text(o, "n"), "12.5");
    EXPECT_EQ(WebService::text(o, "z"), "");
    EXPECT_EQ(WebService::text(o, "missing"), "");
    EXPECT_EQ(WebService::number(o, "s"), 7);
    EXPECT_EQ(WebService::number(o, "missing"), 0);
}

class WebServiceTest : public HomeTest {};

TEST_F(WebServiceTest, AddressEncodesEveryValue) {
    // The slash ending the base is not doubled. A space becomes %20, and a plus sign becomes %2B,
    // since many servers would read a bare plus as a space.
    const QString url = WebService::address("http://h/", "test/json.php",
                                            {{"type", "addfeedback"}, {"coname", "A&B Traders #1"}, {"x", "1+1"}});
    EXPECT_EQ(url, "http://h/test/json.php?type=addfeedback&coname=A%26B%20Traders%20%231&x=1%2B1");
}

TEST_F(WebServiceTest, BasesAreSettingsEmptyByDefault) {
    EXPECT_FALSE(WebService::configured());
    EXPECT_EQ(WebService::companionBase(), "");
    setWebServiceBase("http://main.example");
    EXPECT_TRUE(WebService::configured());
    // The companion and secure bases follow the main one until they are given values of their own.
    EXPECT_EQ(WebService::companionBase(), "http://main.example");
    EXPECT_EQ(WebService::secureBase(), "http://main.example");
    WebService::setCompanionBase("http://second.example");
    WebService::setSecureBase("https://main.example");
    EXPECT_EQ(WebService::companionBase(), "http://second.example");
    EXPECT_EQ(WebService::secureBase(), "https://main.example");
}

TEST_F(WebServiceTest, SendsMethodHeadersAndBody) {
    WebStandIn standIn;
    // 201 instead of 200 shows that the status is passed on as received and that it does not count
    // as an error.
    standIn.answerAll(201, "made");
    WebRequest r;
    r.method = "POST";
    r.url = standIn.base() + "/ostrel/upload/settings.php?companyid=7";
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "Firefox 3.6.4"}};
    r.body = QByteArray("myapppassword={}");
    const WebAnswer a = WebService::send(r);
    EXPECT_EQ(a.status, 201);
    EXPECT_EQ(a.body, "made");
    const StandInRequest got = standIn.last();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.target, "/ostrel/upload/settings.php?companyid=7");
    EXPECT_EQ(got.header("User-Agent"), "Firefox 3.6.4");
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
    // The body goes out byte for byte; its braces are not percent-encoded as a query value would
    // be.
    EXPECT_EQ(got.body, "myapppassword={}");

    const WebAnswer g = WebService::get(standIn.base() + "/x?type=a");
    EXPECT_EQ(standIn.last().method, "GET");
    EXPECT_EQ(g.status, 201);
}

TEST_F(WebServiceTest, RequestThatCannotBeMadeThrows) {
    // A port nothing listens on: the stand-in is gone.
    QString base;
    {
        // The address must be copied inside this block, because the server's port is released when
        // the block ends.
        WebStandIn gone;
        base = gone.base();
    }
    EXPECT_THROW(WebService::get(base + "/x"), HttpError);
}

}  // namespace
}  // namespace hv::test
