/*
 * Answers HTTP requests on a background thread, one request for each connection. run() accepts a
 * connection; serve() reads the head, then the body, notes the request line, waits while the
 * server is held and only then asks the handler. m_mutex guards the hold and the last request
 * line, and m_released wakes the waiting thread. The handler runs on the server's thread without
 * that lock, so it must itself guard what it shares with the test.
 */
#include "support/LoopbackHttpServer.h"

#include <cctype>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hv::test {

namespace {

// The request's path: the first line's target.
std::string lhsPath(const std::string& line) {
    // Takes what lies between the first and the last blank, so a query stays: "GET /a?x=1
    // HTTP/1.1" gives "/a?x=1". A line with fewer than two blanks gives an empty path.
    const size_t from = line.find(' ');
    const size_t to = line.rfind(' ');
    return from == std::string::npos || to <= from ? std::string() : line.substr(from + 1, to - from - 1);
}

// The value of the Content-Length header line (any letter case), 0 when there is none.
size_t lhsContentLength(const std::string& head) {
    size_t at = 0;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        // The last header line has no CR LF of its own, as serve() cuts the head before the blank
        // line.
        if (end == std::string::npos)
            end = head.size();
        const std::string h = head.substr(at, end - at);
        const size_t colon = h.find(':');
        if (colon != std::string::npos) {
            std::string name = h.substr(0, colon);
            for (char& ch : name)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            if (name == "content-length")
                return size_t(std::strtoul(h.c_str() + colon + 1, nullptr, 10));
        }
        at = end + 2;
    }
    return 0;
}

}  // namespace

// The path form is only a wrapper round the handler of whole requests, so serve() has one kind to
// call.
LoopbackHttpServer::LoopbackHttpServer(Handler handler)
    : LoopbackHttpServer(RequestHandler([h = std::move(handler)](const LoopbackRequest& r) { return h(lhsPath(r.line)); })) {}

LoopbackHttpServer::LoopbackHttpServer(RequestHandler handler) : m_handler(std::move(handler)) {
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

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // m_stop is set under the mutex although it is atomic: otherwise serve() could find it
        // unset, miss the notify just before falling asleep, and the join below would never
        // return.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_released.notify_all();
    m_thread.join();
    ::close(m_listen);
}

QString LoopbackHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

std::string LoopbackHttpServer::lastRequestLine() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastLine;
}

// Holds back requests that have not yet passed the wait in serve(); one already with its handler
// goes on.
void LoopbackHttpServer::hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = true;
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
    }
    m_released.notify_all();
}

std::string LoopbackHttpServer::answer(const std::string& status, const std::string& contentType, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Has no time limit: it ends with data, with the client closing the connection or with the server
// stopping.
bool LoopbackHttpServer::waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!m_stop) {
        if (::poll(&p, 1, 50) > 0)
            return true;
    }
    return false;
}

void LoopbackHttpServer::run() {
    while (waitReadable(m_listen)) {
        int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        serve(c);
        ::close(c);
    }
}

void LoopbackHttpServer::serve(int c) {
    std::string request;
    char buf[4096];
    // The head may come in several pieces, and the last piece may already hold the start of the
    // body.
    while (request.find("\r\n\r\n") == std::string::npos && waitReadable(c)) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, size_t(n));
    }
    const size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return;
    LoopbackRequest r;
    const size_t lineEnd = request.find("\r\n");
    r.line = request.substr(0, lineEnd);
    // Without header lines the first CR LF is also the start of the blank line; the length would
    // then fall below zero and wrap round, hence the test.
    r.head = lineEnd < headEnd ? request.substr(lineEnd + 2, headEnd - lineEnd - 2) : std::string();
    const size_t length = lhsContentLength(r.head);
    // The 4 is the blank line's CR LF CR LF. With headEnd 100 and 150 bytes read, 46 belong to the
    // body; a Content-Length of 60 waits for 14 more.
    while (request.size() - headEnd - 4 < length && waitReadable(c)) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        request.append(buf, size_t(n));
    }
    r.body = request.substr(headEnd + 4, length);
    const std::string& line = r.line;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Noted before the wait, so a test can see that a held request has arrived. The wait gives
        // up the mutex while it sleeps, which lets release() take it.
        m_lastLine = line;
        m_released.wait(lock, [this] { return !m_held || m_stop; });
    }
    const std::optional<std::string> reply = m_handler(r);
    if (!reply) {
        // Whatever the client still sends is thrown away; only the end of its connection counts as
        // giving up.
        while (waitReadable(c)) {
            if (::recv(c, buf, sizeof buf, 0) <= 0) {
                ++m_givenUp;  // the client gave up
                return;
            }
        }
        return;  // the server is stopping
    }
    ::send(c, reply->data(), reply->size(), MSG_NOSIGNAL);
}

}  // namespace hv::test
