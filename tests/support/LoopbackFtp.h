#pragma once
// A small FTP server on 127.0.0.1 for tests: one client at a time on its own thread, one account,
// passive mode only. It knows USER, PASS, PWD, CWD, TYPE, PASV, STOR and QUIT; it refuses AUTH
// (no TLS) and EPSV, as a plain old server does. Stored files are kept in memory by path.
#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hv::test {

class LoopbackFtp {
public:
    LoopbackFtp(std::string user, std::string password);
    ~LoopbackFtp();
    LoopbackFtp(const LoopbackFtp&) = delete;
    LoopbackFtp& operator=(const LoopbackFtp&) = delete;

    int port() const { return m_port; }
    // The content of a stored file ("/public_html/x.pdf"), nullopt when none was stored there.
    std::optional<std::string> file(const std::string& path) const;
    // Every stored path, in order.
    std::vector<std::string> paths() const;
    // Every command received ("PASS" lines without their password), in order.
    std::vector<std::string> commands() const;

private:
    bool waitReadable(int fd, int timeoutMs = -1);
    void run();
    void serve(int c);
    bool readLine(int c, std::string& buffer, std::string& line);
    void reply(int c, const std::string& text);
    std::string receiveFile(int listenFd);

    std::string m_user, m_password;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_commands;
};

}  // namespace hv::test
