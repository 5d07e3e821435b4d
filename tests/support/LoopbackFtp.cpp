/*
 * Plays an FTP server for one control connection at a time on a background thread and records what
 * the client sends. run() accepts a connection and serve() works through it command by command; a
 * PASV opens a second listening socket, from which the next STOR takes its data connection. The
 * files, paths and command lines are shared with the test's thread under m_mutex, and the flags
 * are atomics. Waits for input go through waitReadable(), which looks at m_stop at every turn, so
 * that the destructor can join the thread.
 */
#include "support/LoopbackFtp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace hv::test {

namespace {

// A socket listening on the loopback address; port receives the port chosen. A receive buffer
// given (bytes) is set before listening, so that the connections taken keep its small window.
int ftpListen(int& port, int receiveBuffer = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so that servers can run side by side; getsockname
    // below reads back which one it was.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// A path against the current folder: an absolute one as it is, a relative one below the folder.
std::string ftpResolve(const std::string& folder, const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    // "/home/ann" and "x.pdf" give "/home/ann/x.pdf"; the folder "/" gets no second slash. The
    // result is a key of m_files, not a place on disk, so "." and ".." stay as text.
    return folder + (folder.empty() || folder.back() != '/' ? "/" : "") + path;
}

// A file received in ASCII mode as a Unix server keeps it: every CR LF becomes LF.
std::string ftpAsciiToUnix(const std::string& data) {
    std::string out;
    out.reserve(data.size());
    // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR or one
    // at the very end of the data stays.
    for (size_t i = 0; i < data.size(); ++i)
        if (!(data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n'))
            out += data[i];
    return out;
}

}  // namespace

LoopbackFtp::LoopbackFtp(std::string user, std::string password, FtpTls tls)
    : m_user(std::move(user)), m_password(std::move(password)), m_tls(tls) {
    // The socket listens before the thread starts, so the port is known when the constructor
    // returns, and a client that connects at once waits in the backlog until run() accepts it.
    m_listen = ftpListen(m_port);
    m_thread = std::thread([this] { run(); });
}

LoopbackFtp::~LoopbackFtp() {
    // The thread sees the flag at its next 50 ms poll. It is joined before the listening socket is
    // closed, as run() may still be polling that descriptor.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

std::optional<std::string> LoopbackFtp::file(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_files.find(path);
    if (it == m_files.end())
        return std::nullopt;
    return it->second;
}

// A path stored twice stands here twice, whereas file() gives only the latest content.
std::vector<std::string> LoopbackFtp::paths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

std::vector<std::string> LoopbackFtp::commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

// The whole first word is compared, so "PASSIVE" does not count as "PASS". Only the received word
// is put in capitals; verb itself must be given in capitals.
bool LoopbackFtp::received(const std::string& verb) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& c : m_commands) {
        std::string head = c.substr(0, c.find(' '));
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
        if (head == verb)
            return true;
    }
    return false;
}

// Polls in steps of 50 ms so that m_stop is noticed; 10000 ms make 200 turns, and a negative
// timeout waits until the server stops. A closed connection counts as readable too: the recv after
// it then returns 0 and tells the caller.
bool LoopbackFtp::waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int waited = 0;
    while (!m_stop) {
        if (::poll(&p, 1, 50) > 0)
            return true;
        waited += 50;
        if (timeoutMs >= 0 && waited >= timeoutMs)
            return false;
    }
    return false;
}

void LoopbackFtp::run() {
    while (waitReadable(m_listen)) {
        int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        serve(c);
        ::close(c);
    }
}

// Bytes beyond the line stay in buffer for the next call, so commands sent together are still
// answered one by one; a session must therefore pass the same buffer each time. False after 10
// seconds of silence, a closed connection or a stop.
bool LoopbackFtp::readLine(int c, std::string& buffer, std::string& line) {
    char buf[1024];
    for (;;) {
        const size_t end = buffer.find("\r\n");
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        if (!waitReadable(c, 10000))
            return false;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        buffer.append(buf, size_t(n));
    }
}

void LoopbackFtp::reply(int c, const std::string& text) {
    // MSG_NOSIGNAL keeps a write to a client that has gone from raising SIGPIPE, which would by
    // default end the whole test process.
    const std::string line = text + "\r\n";
    ::send(c, line.data(), line.size(), MSG_NOSIGNAL);
}

// The client marks the end of the file by closing the data connection, so no length is needed. The
// result is empty when no data connection comes within 10 seconds.
std::string LoopbackFtp::receiveFile(int listenFd) {
    std::string data;
    if (!waitReadable(listenFd, 10000))
        return data;
    int d = ::accept(listenFd, nullptr, nullptr);
    if (d < 0)
        return data;
    char buf[8192];
    while (waitReadable(d, 10000)) {
        const ssize_t n = ::recv(d, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        data.append(buf, size_t(n));
    }
    ::close(d);
    return data;
}

void LoopbackFtp::holdStalledFile(int control, int listenFd) {
    if (!waitReadable(listenFd, 10000))
        return;
    int d = ::accept(listenFd, nullptr, nullptr);
    if (d < 0)
        return;
    // Set only once the data connection is taken, so a test that sees stalling() knows the
    // transfer has really begun.
    m_stalling = true;
    // nothing is read from d: the client's data backs up; the session ends when the client
    // closes the control connection (or sends anything on it) or the server stops
    waitReadable(control);
    m_stalling = false;
    ::close(d);
}

void LoopbackFtp::serve(int c) {
    reply(c, "220 Loopback FTP ready");
    std::string buffer, line, user;
    bool loggedIn = false;
    std::string folder;  // the session's current folder, as CWD left it: the login's home at first
    bool binary = false;       // TYPE I; a session begins in ASCII, as FTP's does
    int passive = -1;
    while (readLine(c, buffer, line)) {
        const size_t blank = line.find(' ');
        std::string verb = line.substr(0, blank);
        std::transform(verb.begin(), verb.end(), verb.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
        const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        {
            // Noted before the command is judged, so refused commands and wrong passwords are
            // listed as well. The lock ends here, so that a test can read the lists while a
            // transfer runs.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back(line);
        }
        if (verb == "USER") {
            user = arg;
            reply(c, "331 Password required");
        } else if (verb == "PASS") {
            loggedIn = user == m_user && arg == m_password;
            folder = "/home/" + user;
            reply(c, loggedIn ? "230 Logged in" : "530 Login incorrect");
        } else if (verb == "QUIT") {
            reply(c, "221 Bye");
            break;
        } else if (verb == "AUTH" && m_tls == FtpTls::Offered) {
            reply(c, "234 Proceed with the handshake");
            // a TLS handshake begins with a handshake record: 0x16, then version 3.x
            unsigned char head[2] = {0, 0};
            // MSG_WAITALL, as the two bytes may arrive apart. They are read past buffer: a client
            // that waits for the 234 has sent none of them earlier. The session ends whatever
            // arrives, since nothing here could answer a handshake.
            if (waitReadable(c, 10000) && ::recv(c, head, sizeof head, MSG_WAITALL) == 2 && head[0] == 0x16 &&
                head[1] == 0x03)
                m_tlsHandshake = true;
            break;
        } else if (verb == "AUTH") {
            // Unlike the accepted AUTH, this leaves the session open, so the client may go on and
            // log in unencrypted.
            reply(c, "502 No TLS here");
        } else if (!loggedIn) {
            reply(c, "530 Not logged in");
        } else if (verb == "PWD") {
            reply(c, "257 \"" + folder + "\" is the current folder");
        } else if (verb == "CWD") {
            folder = ftpResolve(folder, arg);
            reply(c, "250 Folder changed");
        } else if (verb == "TYPE") {
            std::string type = arg;
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
            binary = type == "I";
            reply(c, "200 Type set");
        } else if (verb == "PASV") {
            // A second PASV replaces the first one's socket, which would otherwise stay open.
            if (passive >= 0)
                ::close(passive);
            int port = 0;
            // m_stall is read here for the small buffer and again at STOR, so stallStores() has to
            // come before the PASV for the window to be small.
            passive = ftpListen(port, m_stall ? 4096 : 0);
            // The port travels as two numbers, high byte first: 50000 is sent as 195,80, since 195
            // * 256 + 80 = 50000.
            reply(c, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                         std::to_string(port % 256) + ")");
        } else if (verb == "STOR") {
            if (passive < 0) {
                reply(c, "425 Use PASV first");
                continue;
            }
            reply(c, "150 Ready for the file");
            if (m_stall) {
                // passive stays open on this way out and is closed after the loop.
                holdStalledFile(c, passive);
                break;
            }
            std::string data = receiveFile(passive);
            ::close(passive);
            // Each PASV serves one STOR; the next one is refused with 425 until a new PASV comes.
            passive = -1;
            if (!binary)
                data = ftpAsciiToUnix(data);
            const std::string path = ftpResolve(folder, arg);
            {
                // Stored before the 226 goes out, so a client that has been told of the end finds
                // its file already there.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_files[path] = std::move(data);
                m_paths.push_back(path);
            }
            reply(c, "226 Transfer complete");
        } else {
            reply(c, "502 Command not implemented");
        }
    }
    if (passive >= 0)
        ::close(passive);
}

}  // namespace hv::test
