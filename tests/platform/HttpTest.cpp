// HTTP text requests, query addresses and downloads against a small server on 127.0.0.1.
#include "platform/Http.h"
#include "platform/Home.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

using namespace hv;
using hv::test::LoopbackHttpServer;

namespace {

// "/text..." echoes the request line, "/missing" is a 404 with a body, "/file" sends a small
// file, "/slow" never answers.
std::optional<std::string> answerTestPaths(const std::string& path) {
    if (path.rfind("/slow", 0) == 0)
        return std::nullopt;
    std::string status = "200 OK", body;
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

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = httpTimeouts();
        setHttpTimeouts({2, 2, 2});
        Home::setDir(m_home.path());
    }
    void TearDown() override {
        setHttpTimeouts(m_saved);
        Home::setDir(QString());
    }
    LoopbackHttpServer server{answerTestPaths};
    QTemporaryDir m_home;
    HttpTimeouts m_saved;
};

TEST_F(HttpTest, GetReturnsTheBodyWhateverTheStatus) {
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/text"))), QStringLiteral("echo /text \u20b9"));
    EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/missing"))), QStringLiteral("not here"));
}

TEST_F(HttpTest, QueryValuesArePercentEncoded) {
    const QString url = buildQueryUrl(server.url(QStringLiteral("/text")),
                                      {{QStringLiteral("type"), QStringLiteral("referral")},
                                       {QStringLiteral("name"), QStringLiteral("A & B #1 + co/op=x?")},
                                       {QStringLiteral("city"), QStringLiteral("Pune \u20b9")}});
    HttpGetText(url);
    EXPECT_EQ(server.lastRequestLine(),
              "GET /text?type=referral&name=A%20%26%20B%20%231%20%2B%20co%2Fop%3Dx%3F&city=Pune%20%E2%82%B9 HTTP/1.1");
    EXPECT_EQ(buildQueryUrl(QStringLiteral("http://h/p?companyid=7"), {{QStringLiteral("k"), QStringLiteral("v w")}}),
              QStringLiteral("http://h/p?companyid=7&k=v%20w"));
    EXPECT_EQ(buildQueryUrl(QStringLiteral("http://h/p"), {}), QStringLiteral("http://h/p"));
}

TEST_F(HttpTest, FailuresThrow) {
    // a port nothing listens on
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    const int closedPort = ntohs(addr.sin_port);
    ::close(s);
    EXPECT_THROW(HttpGetText(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)), HttpError);
    EXPECT_THROW(HttpGetText(QStringLiteral("ftp://127.0.0.1/x")), HttpError);
    EXPECT_THROW(HttpGetText(QStringLiteral("not a url")), HttpError);
}

TEST_F(HttpTest, ASilentServerEndsInATimeOut) {
    setHttpTimeouts({1, 1, 1});
    try {
        HttpGetText(server.url(QStringLiteral("/slow")));
        FAIL() << "no time-out";
    } catch (const HttpError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyOnSuccess) {
    const QString path = m_home.path() + QStringLiteral("/Updates/picture.jpg");
    ASSERT_TRUE(DownloadFile(server.url(QStringLiteral("/file")), path));
    auto contents = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    EXPECT_EQ(contents(), QByteArray("FILEDATA"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OLD");
    f.close();
    EXPECT_FALSE(DownloadFile(server.url(QStringLiteral("/missing")), path));
    EXPECT_EQ(contents(), QByteArray("OLD"));
    EXPECT_FALSE(DownloadFile(server.url(QStringLiteral("/slow")), path));
    EXPECT_EQ(contents(), QByteArray("OLD"));
    EXPECT_EQ(QDir(m_home.path() + QStringLiteral("/Updates")).entryList(QDir::Files), QStringList{QStringLiteral("picture.jpg")});
}

TEST_F(HttpTest, WebServiceBaseIsEmptyUntilSet) {
    EXPECT_TRUE(webServiceBase().isEmpty());
    setWebServiceBase(QStringLiteral(" https://service.example/api "));
    EXPECT_EQ(webServiceBase(), QStringLiteral("https://service.example/api"));
    setWebServiceBase(QString());
    EXPECT_TRUE(webServiceBase().isEmpty());
}

}  // namespace
