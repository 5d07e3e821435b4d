// HTTP text requests, query addresses and downloads against a small server on 127.0.0.1.
#include "platform/Http.h"
#include "platform/Home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

using namespace hv;

namespace {

// Answers one request at a time: "/text..." echoes the request line, "/missing" is a 404 with a
// body, "/file" sends a small file, "/slow" never answers.
class LoopbackServer {
public:
    LoopbackServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    std::string lastRequestLine() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastLine;
    }

private:
    bool waitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }
    void run() {
        while (waitReadable(m_listen)) {
            int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0)
                continue;
            serve(c);
            ::close(c);
        }
    }
    void serve(int c) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && waitReadable(c)) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, size_t(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastLine = line;
        }
        const std::string path = line.substr(4, line.rfind(' ') - 4);
        if (path.rfind("/slow", 0) == 0) {
            while (waitReadable(c) && ::recv(c, buf, sizeof buf, 0) > 0) {
            }
            return;  // the client gave up
        }
        std::string status = "200 OK", body;
        if (path.rfind("/text", 0) == 0)
            body = "echo " + path + " \xe2\x82\xb9";  // ends with the rupee sign in UTF-8
        else if (path == "/file")
            body = "FILEDATA";
        else {
            status = "404 Not Found";
            body = "not here";
        }
        const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\n" +
                                   "Content-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_lastLine;
};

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
    LoopbackServer server;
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
