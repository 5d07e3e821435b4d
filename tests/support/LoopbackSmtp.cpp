/*
 * Plays a mail server on the loopback address for one client at a time, checks logins against one
 * account and keeps the mails and login attempts for the test. run() creates the listening server
 * and its sockets on the background thread and drives them with Qt's blocking waits, as no event
 * loop runs there. Received mails are kept as raw text; ReceivedMail::parts() and the header()
 * methods take them apart only when asked. The lists are shared under m_mutex, and the accessors
 * return copies.
 */
#include "support/LoopbackSmtp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace hv::test {

namespace {
// The header lines of a block of headers, continuation lines joined to their line.
QList<QByteArray> smtpTestHeaderLines(const QByteArray& block) {
    QList<QByteArray> lines;
    for (const QByteArray& raw : block.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        // A line that begins with a blank or a tab continues the one before: "Subject: a" followed
        // by "  b" becomes "Subject: a b". Such a line at the very start has nothing to join and
        // stands as its own.
        if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t'))
            lines.last() += ' ' + line.trimmed();
        else if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// The name matches in any letter case, and the colon is part of the match, so "To" does not find
// "To-Other:". The first of several equal headers wins; an absent header and an empty one both
// give an empty value.
QByteArray smtpTestHeader(const QByteArray& block, const QByteArray& name) {
    const QByteArray want = name.toLower() + ':';
    for (const QByteArray& line : smtpTestHeaderLines(block))
        if (line.toLower().startsWith(want))
            return line.mid(want.size()).trimmed();
    return {};
}

// Headers and body of a message or part.
std::pair<QByteArray, QByteArray> smtpTestSplit(const QByteArray& text) {
    // The first blank line parts the two; a text without one is taken as headers alone.
    const int at = text.indexOf("\r\n\r\n");
    if (at < 0)
        return {text, {}};
    return {text.left(at), text.mid(at + 4)};
}

QByteArray smtpTestQuotedPrintable(const QByteArray& in) {
    QByteArray out;
    for (int i = 0; i < in.size(); ++i) {
        // "=3D" becomes the byte 0x3D; the step of 2 here and the loop's own 1 pass over all three
        // characters. An "=" with fewer than two characters after it is kept as it is.
        if (in[i] == '=' && i + 2 < in.size()) {
            if (in.mid(i + 1, 2) != "\r\n")  // "=" at a line end only joins the lines
                out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

// The body is given decoded, so a test compares plain content. Base64 loses its line breaks first;
// an encoding other than the two named here leaves the body unchanged.
MailPart smtpTestPart(const QByteArray& text) {
    auto [headers, body] = smtpTestSplit(text);
    MailPart p{headers, body};
    const QByteArray encoding = p.header("Content-Transfer-Encoding").toLower();
    if (encoding == "base64")
        p.body = QByteArray::fromBase64(body.simplified().replace(' ', ""));
    else if (encoding == "quoted-printable")
        p.body = smtpTestQuotedPrintable(body);
    return p;
}

// Reads one line (with its CR LF); false when the client went away or the server stops.
bool smtpTestReadLine(QTcpSocket& s, const std::atomic<bool>& stop, QByteArray* line) {
    // A complete line already buffered is returned even if the client has since gone; the stop and
    // the connection are looked at only when none is there. The short wait lets a stop be noticed
    // soon.
    while (!s.canReadLine()) {
        if (stop || s.state() != QAbstractSocket::ConnectedState)
            return false;
        s.waitForReadyRead(50);
    }
    *line = s.readLine();
    return true;
}

// Without an event loop on this thread, the wait is what pushes the bytes out.
void smtpTestSend(QTcpSocket& s, const QByteArray& text) {
    s.write(text);
    s.waitForBytesWritten(2000);
}

// "FROM:<x> SIZE=10" gives "x", and the empty sender "<>" gives an empty address. Without angle
// brackets the whole argument comes back, trimmed.
QByteArray smtpTestAddress(const QByteArray& arg) {
    const int open = arg.indexOf('<');
    const int close = arg.indexOf('>', open);
    return open >= 0 && close > open ? arg.mid(open + 1, close - open - 1) : arg.trimmed();
}
}  // namespace

QByteArray MailPart::header(const QByteArray& name) const { return smtpTestHeader(headers, name); }

QByteArray ReceivedMail::header(const QByteArray& name) const { return smtpTestHeader(smtpTestSplit(data).first, name); }

QList<MailPart> ReceivedMail::parts() const {
    const QByteArray type = header("Content-Type");
    const int at = type.indexOf("boundary=");
    // A mail that is not multipart, or names no boundary, counts as a single part made of the
    // whole mail.
    if (!type.toLower().startsWith("multipart/") || at < 0)
        return {smtpTestPart(data)};
    // The 9 is the length of "boundary=". From boundary="b1"; charset=x the steps below leave
    // first "b1" with its quotes, then b1 alone.
    QByteArray boundary = type.mid(at + 9);
    const int semicolon = boundary.indexOf(';');
    if (semicolon >= 0)
        boundary.truncate(semicolon);
    boundary = boundary.trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray body = smtpTestSplit(data).second;
    const QByteArray marker = "--" + boundary;
    QList<MailPart> out;
    int from = body.indexOf(marker);
    while (from >= 0) {
        from += marker.size();
        // Two dashes after the marker mark the last one, so the text behind it is not taken as a
        // part.
        if (body.mid(from, 2) == "--")
            break;
        from = body.indexOf("\r\n", from) + 2;
        // The CR LF before a marker belongs to the marker, so a part's body does not end with it.
        // A part with no marker after it is left out.
        int next = body.indexOf("\r\n" + marker, from);
        if (next < 0)
            break;
        out << smtpTestPart(body.mid(from, next - from));
        // Steps over that CR LF and lands on the next marker, where the loop expects to be.
        from = next + 2;
    }
    return out;
}

LoopbackSmtp::LoopbackSmtp(const QString& user, const QString& password, const QByteArray& mechanisms)
    : m_user(user), m_password(password), m_mechanisms(mechanisms) {
    m_thread = std::thread([this] { run(); });
    // The port is chosen on the server's thread, so the constructor waits until run() is
    // listening; a test can then connect at once.
    while (!m_ready)
        std::this_thread::yield();
}

LoopbackSmtp::~LoopbackSmtp() {
    m_stop = true;
    m_thread.join();
}

std::vector<ReceivedMail> LoopbackSmtp::mails() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mails;
}

int LoopbackSmtp::refusedLogins() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

std::vector<ReceivedLogin> LoopbackSmtp::logins() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins;
}

// Lets the system pick a free port and gives it up again, so that a connection to it should be
// refused. Nothing reserves the port afterwards, so use it straight away.
int LoopbackSmtp::closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

void LoopbackSmtp::run() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // Set before m_ready, which the constructor waits for, so the port is there when that wait
    // ends.
    m_port = server.serverPort();
    m_ready = true;
    while (!m_stop) {
        if (!server.waitForNewConnection(50))
            continue;
        std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
        if (!s)
            continue;
        smtpTestSend(*s, "220 loopback ESMTP\r\n");
        bool authenticated = false;
        // Both live as long as the connection: one login covers all its mails, and each mail kept
        // carries that login's name and password.
        ReceivedMail mail;
        QByteArray line;
        // Records each attempt, accepted or not. It returns the answer instead of sending it, so
        // m_mutex is free again before the network is touched.
        auto login = [&](const QByteArray& mechanism, const QByteArray& user, const QByteArray& password) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ReceivedLogin sent{mechanism, QString::fromUtf8(user), QString::fromUtf8(password), false};
            sent.accepted = sent.user == m_user && sent.password == m_password;
            m_logins.push_back(sent);
            if (sent.accepted) {
                authenticated = true;
                mail.authUser = sent.user;
                mail.authPassword = sent.password;
                return QByteArray("235 2.7.0 Authentication successful\r\n");
            }
            ++m_refused;
            return QByteArray("535 5.7.8 Authentication credentials invalid\r\n");
        };
        while (smtpTestReadLine(*s, m_stop, &line)) {
            const QByteArray text = line.trimmed();
            const int blank = text.indexOf(' ');
            const QByteArray verb = (blank < 0 ? text : text.left(blank)).toUpper();
            const QByteArray arg = blank < 0 ? QByteArray() : text.mid(blank + 1);
            if (verb == "EHLO") {
                // A dash after the code says that more lines follow, a blank marks the last one.
                smtpTestSend(*s, "250-loopback\r\n250-AUTH " + m_mechanisms + "\r\n250 8BITMIME\r\n");
            } else if (verb == "HELO") {
                smtpTestSend(*s, "250 loopback\r\n");
            } else if (verb == "AUTH") {
                const QList<QByteArray> words = arg.split(' ');
                const QByteArray mechanism = words.value(0).toUpper();
                QByteArray initial = words.value(1);
                if (mechanism == "PLAIN") {
                    if (initial.isEmpty()) {
                        smtpTestSend(*s, "334 \r\n");
                        if (!smtpTestReadLine(*s, m_stop, &initial))
                            break;
                    }
                    // The decoded text holds three fields parted by zero bytes, the first often
                    // empty, so the user is field 1 and the password field 2. Missing fields come
                    // out empty and are judged like any other login.
                    const QList<QByteArray> fields = QByteArray::fromBase64(initial.trimmed()).split('\0');
                    smtpTestSend(*s, login(mechanism, fields.value(1), fields.value(2)));
                } else if (mechanism == "LOGIN") {
                    // A client may send the name along with AUTH LOGIN; only when it did not is it
                    // asked for first. The password is always asked for.
                    QByteArray user = initial;
                    QByteArray password;
                    if (user.isEmpty()) {
                        smtpTestSend(*s, "334 VXNlcm5hbWU6\r\n");
                        if (!smtpTestReadLine(*s, m_stop, &user))
                            break;
                    }
                    smtpTestSend(*s, "334 UGFzc3dvcmQ6\r\n");
                    if (!smtpTestReadLine(*s, m_stop, &password))
                        break;
                    smtpTestSend(*s, login(mechanism, QByteArray::fromBase64(user.trimmed()), QByteArray::fromBase64(password.trimmed())));
                } else {
                    smtpTestSend(*s, "504 5.5.4 Unrecognized authentication type\r\n");
                }
            } else if (verb == "MAIL") {
                if (!authenticated) {
                    smtpTestSend(*s, "530 5.7.0 Authentication required\r\n");
                    continue;
                }
                // MAIL starts a new mail: sender, recipients and text are set afresh, while the
                // login's name and password stay.
                mail.mailFrom = QString::fromUtf8(smtpTestAddress(arg));
                mail.rcptTo.clear();
                mail.data.clear();
                smtpTestSend(*s, "250 2.1.0 OK\r\n");
            } else if (verb == "RCPT") {
                mail.rcptTo << QString::fromUtf8(smtpTestAddress(arg));
                smtpTestSend(*s, "250 2.1.5 OK\r\n");
            } else if (verb == "DATA") {
                if (mail.rcptTo.isEmpty()) {
                    smtpTestSend(*s, "503 5.5.1 No recipient\r\n");
                    continue;
                }
                smtpTestSend(*s, "354 End data with <CR><LF>.<CR><LF>\r\n");
                bool ended = false;
                while (smtpTestReadLine(*s, m_stop, &line)) {
                    // A dot alone on its line ends the mail. A client doubles the dot of a text
                    // line that begins with one, so one is taken off below: "..x" is kept as ".x".
                    if (line == ".\r\n" || line == ".\n") {
                        ended = true;
                        break;
                    }
                    mail.data += line.startsWith('.') ? line.mid(1) : line;
                }
                // The client went away or the server is stopping in the middle of the text: the
                // mail is not kept and the session ends.
                if (!ended)
                    break;
                if (m_hold) {
                    m_holding = true;
                    QElapsedTimer held;
                    held.start();
                    // The whole mail has arrived but its answer is held back, until a release, a
                    // stop, the client's leaving or 20 seconds. The wait for data inside also
                    // keeps the socket's state up to date, so that a client's leaving is seen.
                    while (!m_released && !m_stop && s->state() == QAbstractSocket::ConnectedState &&
                           held.elapsed() < 20000)
                        s->waitForReadyRead(20);
                    m_holding = false;
                    // Reading the release also uses it up, so one release lets one mail go. A
                    // client that left without a release has its mail dropped; with one, the mail
                    // is kept even if the client has gone.
                    const bool given = m_released.exchange(false);
                    if (!given && s->state() != QAbstractSocket::ConnectedState)
                        break;
                }
                {
                    // Kept before the 250 is sent, so a client that has its answer can count on
                    // mails() holding the mail.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_mails.push_back(mail);
                }
                smtpTestSend(*s, "250 2.0.0 OK queued\r\n");
            } else if (verb == "RSET" || verb == "NOOP") {
                // RSET changes nothing here; it is the next MAIL that clears the recipients and
                // the text.
                smtpTestSend(*s, "250 2.0.0 OK\r\n");
            } else if (verb == "QUIT") {
                smtpTestSend(*s, "221 2.0.0 Bye\r\n");
                break;
            } else {
                smtpTestSend(*s, "502 5.5.2 Command not recognized\r\n");
            }
        }
        s->disconnectFromHost();
        // The client may already be gone, and then there is no disconnection left to wait for;
        // otherwise the wait lets the last answer go out before the socket is deleted.
        if (s->state() != QAbstractSocket::UnconnectedState)
            s->waitForDisconnected(1000);
    }
}

}  // namespace hv::test
