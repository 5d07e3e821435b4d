// HTTP text requests, query addresses and downloads against a small server on 127.0.0.1.
#include "platform/Http.h"
#include "platform/Home.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>

using namespace hv;
using hv::test::LoopbackHttpServer;

namespace {

// "/text..." echoes the request line, "/missing" is a 404 with a body, "/file" sends a small
// file, "/slow" never answers; "/sized/N" sends N bytes with their length announced,
// "/stream/N" sends them without a length (the end of the connection ends them);
// "/moved/P" redirects to the path P, "/moved-ftp" to an ftp address, "/loop" to itself.
std::optional<std::string> answerTestPaths(const std::string& path) {
    // Checked before the rest, and an empty optional rather than an empty string is what stands
    // for no answer, so the time-out and cancel tests have a request that stays open.
    if (path.rfind("/slow", 0) == 0)
        return std::nullopt;
    // The announced length of 5 is the size of the body "moved", so the two have to change
    // together.
    auto redirect = [](const std::string& location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location +
               "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
    };
    // The prefix is 7 characters long, so substr(7) leaves just the count: "/sized/100" gives 100
    // bytes of 'x'. A path without a number there makes std::stoul throw.
    if (path.rfind("/sized/", 0) == 0)
        return LoopbackHttpServer::answer("200 OK", "text/plain", std::string(std::stoul(path.substr(7)), 'x'));
    // Written out by hand because the header must carry no Content-Length. The client then cannot
    // know the size beforehand and has to count the bytes as they come in.
    if (path.rfind("/stream/", 0) == 0)
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" +
               std::string(std::stoul(path.substr(8)), 'x');
    // Cutting 6 characters and not 7 keeps the slash that starts the target: "/moved/file"
    // redirects to "/file", and "/moved/text?a=1" to "/text?a=1" with its query.
    if (path.rfind("/moved/", 0) == 0)
        return redirect(path.substr(6));
    if (path == "/moved-ftp")
        return redirect("ftp://127.0.0.1/file");
    if (path == "/loop")
        return redirect("/loop");
    std::string status = "200 OK", body;
    // A prefix match, since the path arrives with its query: "/text?a=1" is answered too and
    // echoed whole.
    if (path.rfind("/text", 0) == 0)
        body = "echo " + path + " \xe2\x82\xb9";  // ends with the rupee sign in UTF-8
    else if (path == "/file")
        body = "FILEDATA";
    else {
        status = "404 Not Found";
        body = "not here";
    }
    return LoopbackHttpServer::answer(status, "text/plain; charset=utf-8", body);
}

// The time-outs and the home directory are set through free or static functions and outlive a
// single test, so both are set before each test and put back after it. A test may therefore
// shorten the time-outs without restoring them itself.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before the roomy limits are set, or TearDown would put those back instead
        // of the earlier ones.
        m_saved = httpTimeouts();
        // Roomy limits: an answer that comes is never cut short by a loaded machine; a test whose
        // point is the time-out sets its own short limit.
        setHttpTimeouts({30, 60, 60});
        Home::setDir(m_home.path());
    }
    void TearDown() override {
        setHttpTimeouts(m_saved);
        // TearDown runs before the fixture's members are destroyed, so the home directory no
        // longer points into m_home when that directory is deleted.
        Home::setDir(QString());
    }
    // Each test gets a new fixture object and with it a server of its own, so lastRequestLine()
    // never shows a request of another test.
    LoopbackHttpServer server{answerTestPaths};
    QTemporaryDir m_home;
    HttpTimeouts m_saved;
};

TEST_F(HttpTest, GetReturnsTheBodyWhateverTheStatus) {
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/text"))), QStringLiteral("echo /text \u20b9"));
    // A 404 is no failure for HttpGetText: it returns the body of the error page. DownloadFile
    // treats the same path as a failure.
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/missing"))), QStringLiteral("not here"));
}

TEST_F(HttpTest, QueryValuesArePercentEncoded) {
    const QString url = buildQueryUrl(server.url(QStringLiteral("/text")),
                                      {{QStringLiteral("type"), QStringLiteral("referral")},
                                       {QStringLiteral("name"), QStringLiteral("A & B #1 + co/op=x?")},
                                       {QStringLiteral("city"), QStringLiteral("Pune \u20b9")}});
    // The returned text is of no interest here; the request is sent so that the server records the
    // encoded address as it went over the wire.
    HttpGetText(url);
    // Inside a value, '&', '#', '=' and '?' must not keep their meaning in an address, or the name
    // would be cut at "A ". A space becomes %20 and a real plus %2B, so the two cannot be
    // confused, and the rupee sign becomes its three UTF-8 bytes.
    EXPECT_EQ(server.lastRequestLine(),
              "GET /text?type=referral&name=A%20%26%20B%20%231%20%2B%20co%2Fop%3Dx%3F&city=Pune%20%E2%82%B9 HTTP/1.1");
    // An address that already has a query is continued with '&' and not a second '?'. With no
    // values, as in the check below, it comes back unchanged without a trailing '?'.
    EXPECT_EQ(buildQueryUrl(QStringLiteral("http://h/p?companyid=7"), {{QStringLiteral("k"), QStringLiteral("v w")}}),
              QStringLiteral("http://h/p?companyid=7&k=v%20w"));
    EXPECT_EQ(buildQueryUrl(QStringLiteral("http://h/p"), {}), QStringLiteral("http://h/p"));
}

TEST_F(HttpTest, FailuresThrow) {
    // a port nothing listens on
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes bind pick a free one. getsockname then
    // reads back which port it was, and closing the socket leaves it without a listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    const int closedPort = ntohs(addr.sin_port);
    ::close(s);
    EXPECT_THROW(HttpGetText(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)), HttpError);
    // The next two fail because of the address itself: a scheme other than http and https, and
    // text with no scheme at all.
    EXPECT_THROW(HttpGetText(QStringLiteral("ftp://127.0.0.1/x")), HttpError);
    EXPECT_THROW(HttpGetText(QStringLiteral("not a url")), HttpError);
}

TEST_F(HttpTest, ASilentServerEndsInATimeOut) {
    // Replaces the roomy limits of SetUp so that the test ends after about a second.
    setHttpTimeouts({1, 1, 1});
    try {
        HttpGetText(server.url(QStringLiteral("/slow")));
        FAIL() << "no time-out";
    } catch (const HttpError& e) {
        // The request reached the server and ended because no answer came, not for any other fault.
        EXPECT_EQ(e.number(), int(CURLE_OPERATION_TIMEDOUT)) << e.message().toStdString();
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_EQ(server.lastRequestLine(), "GET /slow HTTP/1.1");
    }
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyOnSuccess) {
    const QString path = m_home.path() + QStringLiteral("/Updates/picture.jpg");
    ASSERT_TRUE(DownloadFile(server.url(QStringLiteral("/file")), path));
    // Opens the file anew on each call, so it reads what is at the path now and not a file that
    // has been replaced.
    auto contents = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    EXPECT_EQ(contents(), QByteArray("FILEDATA"));

    // Different contents from what the server sends, so that a file left alone can be told from
    // one downloaded again.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OLD");
    f.close();
    EXPECT_FALSE(DownloadFile(server.url(QStringLiteral("/missing")), path));
    EXPECT_EQ(contents(), QByteArray("OLD"));
    setHttpTimeouts({1, 1, 1});  // the silent server's answer never comes
    EXPECT_FALSE(DownloadFile(server.url(QStringLiteral("/slow")), path));
    EXPECT_EQ(contents(), QByteArray("OLD"));
    // The listing also shows that neither failed download left a partial file beside the picture.
    EXPECT_EQ(QDir(m_home.path() + QStringLiteral("/Updates")).entryList(QDir::Files), QStringList{QStringLiteral("picture.jpg")});
}

// The limit is inclusive: with 100 bytes allowed, a body of 100 is returned whole and one of 101
// throws. Both ways of sending are tried, as an announced length can be refused up front while a
// stream has to be counted.
TEST_F(HttpTest, AnswersOverTheLimitAreRefused) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"/sized/100", true},   {"/sized/101", false},  // length announced
        {"/stream/100", true},  {"/stream/101", false},  // no length: counted as it arrives
        {"/stream/100000", false},
    };
    for (const Case& c : cases) {
        const QString url = server.url(QString::fromUtf8(c.path));
        if (c.accepted) {
            EXPECT_EQ(HttpGetText(url, 100).size(), 100) << c.path;
            continue;
        }
        try {
            HttpGetText(url, 100);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << c.path << " was taken";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The answer is larger than 100 bytes and was refused.")) << c.path;
        }
    }
    // the default limit takes an ordinary answer
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/sized/5000"))).size(), 5000);
}

TEST_F(HttpTest, ADownloadOverTheLimitLeavesTheFileAlone) {
    const QString path = m_home.path() + QStringLiteral("/Updates/AutoUp.exe");
    ASSERT_TRUE(DownloadFile(server.url(QStringLiteral("/file")), path));
    // The same 101 bytes without and with an announced length; either way the result is false and
    // the earlier "FILEDATA" must survive.
    EXPECT_FALSE(DownloadFile(server.url(QStringLiteral("/stream/101")), path, 100));
    EXPECT_FALSE(DownloadFile(server.url(QStringLiteral("/sized/101")), path, 100));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("FILEDATA"));
    f.close();
    EXPECT_TRUE(DownloadFile(server.url(QStringLiteral("/moved/file")), path));  // redirects are followed
}

TEST_F(HttpTest, RedirectsAreFollowedWithinThePolicy) {
    // The echoed path and the last request line both name the target, so the query survived the
    // redirect and the second request really reached the server.
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/moved/text?a=1"))), QStringLiteral("echo /text?a=1 \u20b9"));
    EXPECT_EQ(server.lastRequestLine(), "GET /text?a=1 HTTP/1.1");
    EXPECT_THROW(HttpGetText(server.url(QStringLiteral("/moved-ftp"))), HttpError);
    // "/loop" redirects to itself, so only a bound on the number of redirects ends this request.
    try {
        HttpGetText(server.url(QStringLiteral("/loop")));
        ADD_FAILURE() << "an endless redirect was followed";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The request was redirected too many times."));
    }
}

// Calls the policy function directly, so it needs neither the fixture nor a server, and https
// addresses can be tried.
TEST(HttpRedirectPolicyTest, HttpsNeverFallsBackToHttp) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // The scheme decides, not the host: http may move up to https, https may not move down. The
    // upper-case HTTP row must not slip past the comparison, and an empty target is refused.
    const Case cases[] = {
        {"https://service.example/a", "http://service.example/a", false},
        {"https://service.example/a", "HTTP://service.example/a", false},
        {"https://service.example/a", "https://mirror.example/a", true},
        {"http://service.example/a", "https://service.example/a", true},
        {"http://service.example/a", "http://mirror.example/a", true},
        {"https://service.example/a", "ftp://service.example/a", false},
        {"http://service.example/a", "file:///etc/passwd", false},
        {"http://service.example/a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redirectAllowed(QUrl(QString::fromUtf8(c.from)), QUrl(QString::fromUtf8(c.to))), c.allowed)
            << c.from << " -> " << c.to;
}

TEST_F(HttpTest, ARequestCanBeCancelledFromAnotherThread) {
    // Should the flag be ignored, the request still ends after some seconds with a time-out, whose
    // different message fails the test instead of hanging it.
    setHttpTimeouts({5, 5, 5});
    std::atomic<bool> cancel{true};  // already set: the request ends at its first check
    try {
        HttpGetText(server.url(QStringLiteral("/slow")), kHttpTextLimit, &cancel);
        FAIL() << "not cancelled";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The request was cancelled."));
    }
}

TEST_F(HttpTest, WebServiceBaseIsEmptyUntilSet) {
    EXPECT_TRUE(webServiceBase().isEmpty());
    // The blanks around the address are there to be trimmed.
    setWebServiceBase(QStringLiteral(" https://service.example/api "));
    EXPECT_EQ(webServiceBase(), QStringLiteral("https://service.example/api"));
    // The base is shared by the whole program, so it is emptied again for the tests that follow.
    setWebServiceBase(QString());
    EXPECT_TRUE(webServiceBase().isEmpty());
}

}  // namespace
