#pragma once
// A small HTTP server on 127.0.0.1 for tests: answers one request at a time on its own thread
// and keeps the last request line. A handler gets the request's path, or the whole request. Held, it keeps every answer back until released, so that a
// test can look at the client while a request is outstanding for as long as it likes.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hv::test {

// A request as it came: its first line, its header lines (without the blank line) and its body
// (as long as its Content-Length says).
struct LoopbackRequest {
    std::string line;
    std::string head;
    std::string body;
};

class LoopbackHttpServer {
public:
    // Gets the request path and returns the whole answer (see answer()), or nullopt to stay
    // silent until the client gives up.
    using Handler = std::function<std::optional<std::string>(const std::string& path)>;
    using RequestHandler = std::function<std::optional<std::string>(const LoopbackRequest& request)>;

    explicit LoopbackHttpServer(Handler handler);
    explicit LoopbackHttpServer(RequestHandler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path) const;
    std::string lastRequestLine() const;
    // How many of the requests left unanswered (nullopt) the client has given up on: it closed the
    // connection while the server was still silent.
    int givenUp() const { return m_givenUp; }

    // From hold() on, answers wait until release() (or the server's end); release() lets the
    // waiting answer and every later one go.
    void hold();
    void release();

    // An HTTP/1.1 answer with this status ("200 OK"), content type and body; the connection closes.
    static std::string answer(const std::string& status, const std::string& contentType, const std::string& body);

private:
    bool waitReadable(int fd);
    void run();
    void serve(int c);

    RequestHandler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_givenUp{0};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    std::string m_lastLine;
};

}  // namespace hv::test
