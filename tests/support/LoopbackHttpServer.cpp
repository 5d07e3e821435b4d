#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hv::test {

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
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
    while (request.find("\r\n\r\n") == std::string::npos && waitReadable(c)) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, size_t(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_lastLine = line;
        m_released.wait(lock, [this] { return !m_held || m_stop; });
    }
    const std::string path = line.size() > 4 ? line.substr(4, line.rfind(' ') - 4) : std::string();
    const std::optional<std::string> reply = m_handler(path);
    if (!reply) {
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
