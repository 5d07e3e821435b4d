#pragma once
// A small HTTP server on 127.0.0.1 for tests: answers one request at a time on its own thread
// and keeps the last request line.
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hv::test {

class LoopbackHttpServer {
public:
    // Gets the request path and returns the whole answer (see answer()), or nullopt to stay
    // silent until the client gives up.
    using Handler = std::function<std::optional<std::string>(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path) const;
    std::string lastRequestLine() const;
    // How many of the requests left unanswered (nullopt) the client has given up on: it closed the
    // connection while the server was still silent.
    int givenUp() const { return m_givenUp; }

    // An HTTP/1.1 answer with this status ("200 OK"), content type and body; the connection closes.
    static std::string answer(const std::string& status, const std::string& contentType, const std::string& body);

private:
    bool waitReadable(int fd);
    void run();
    void serve(int c);

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_givenUp{0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_lastLine;
};

}  // namespace hv::test
