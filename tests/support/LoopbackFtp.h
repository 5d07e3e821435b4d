#pragma once
// A small FTP server on 127.0.0.1 for tests: one client at a time on its own thread, one account,
// passive mode only. It knows USER, PASS, PWD, CWD, TYPE, PASV, STOR and QUIT and keeps every
// command line exactly as it arrived (a PASS line with its password), so that a test sees what
// travelled. It has no TLS of its own: AUTH is refused with 502, as a plain old server does, or
// (FtpTls::Offered) accepted with 234, after which the server records whether the client began a
// TLS handshake and ends the session. Stored files are kept in memory by path, a relative STOR
// path taken below the folder CWD last chose (at first the login's home, "/home/" + user); a file sent before "TYPE I" is kept as a Unix server
// keeps an ASCII transfer, its CR LF turned into LF.
#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hv::test {

enum class FtpTls { Refused, Offered };

class LoopbackFtp {
public:
    LoopbackFtp(std::string user, std::string password, FtpTls tls = FtpTls::Refused);
    ~LoopbackFtp();
    LoopbackFtp(const LoopbackFtp&) = delete;
    LoopbackFtp& operator=(const LoopbackFtp&) = delete;

    int port() const { return m_port; }
    // The content of a stored file ("/public_html/x.pdf"), nullopt when none was stored there.
    std::optional<std::string> file(const std::string& path) const;
    // Every stored path, in order.
    std::vector<std::string> paths() const;
    // Every command line received, in order, as it arrived ("PASS secret" included).
    std::vector<std::string> commands() const;
    // Whether a received command line begins with verb ("PASS", "STOR").
    bool received(const std::string& verb) const;
    // Whether the client began a TLS handshake after AUTH was accepted.
    bool tlsHandshakeSeen() const { return m_tlsHandshake; }

    // From now on a STOR takes the data connection and then stops reading from it (its receive
    // window shut small), as a server that hangs; the session ends when the client gives up.
    void stallStores() { m_stall = true; }
    // Whether a stalled STOR is holding its data connection now.
    bool stalling() const { return m_stalling; }

private:
    bool waitReadable(int fd, int timeoutMs = -1);
    void run();
    void serve(int c);
    bool readLine(int c, std::string& buffer, std::string& line);
    void reply(int c, const std::string& text);
    std::string receiveFile(int listenFd);
    void holdStalledFile(int control, int listenFd);

    std::string m_user, m_password;
    FtpTls m_tls;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stall{false};
    std::atomic<bool> m_stalling{false};
    std::atomic<bool> m_tlsHandshake{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_commands;
};

}  // namespace hv::test
