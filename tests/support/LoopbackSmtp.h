#pragma once
// A small SMTP server on 127.0.0.1 for tests: one session at a time on its own thread, no TLS.
// It speaks EHLO/HELO, AUTH PLAIN and AUTH LOGIN, MAIL, RCPT, DATA, RSET, NOOP and QUIT, and keeps
// every message it took and every login as the client sent it. A login with another user or
// password than the expected one is refused.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace hv::test {

// One part of a received MIME message, its body decoded (base64 or quoted-printable).
struct MailPart {
    QByteArray headers;  // the part's header lines, unfolded
    QByteArray body;
    QByteArray header(const QByteArray& name) const;  // value of the first header of that name
};

// A login as the client sent it, refused or not.
struct ReceivedLogin {
    QByteArray mechanism;  // "PLAIN" or "LOGIN"
    QString user;
    QString password;
    bool accepted = false;
};

struct ReceivedMail {
    QString authUser;      // the login of the session, as sent
    QString authPassword;
    QString mailFrom;     // the address of MAIL FROM, without angle brackets
    QStringList rcptTo;   // the addresses of RCPT TO
    QByteArray data;      // the message as sent after DATA (dots unstuffed, ending CR LF)

    QByteArray header(const QByteArray& name) const;  // a header of the message itself
    // The parts of a multipart message (the message itself as one part otherwise).
    QList<MailPart> parts() const;
};

class LoopbackSmtp {
public:
    // Accepts a login as user with password; AUTH mechanisms offered: "PLAIN LOGIN" by default.
    LoopbackSmtp(const QString& user, const QString& password, const QByteArray& mechanisms = "PLAIN LOGIN");
    ~LoopbackSmtp();
    LoopbackSmtp(const LoopbackSmtp&) = delete;
    LoopbackSmtp& operator=(const LoopbackSmtp&) = delete;

    int port() const { return m_port; }
    std::vector<ReceivedMail> mails() const;
    // How many logins were refused.
    int refusedLogins() const;
    // Every login tried, in order, as sent.
    std::vector<ReceivedLogin> logins() const;

    // From now on each mail is held after its end of data, unanswered, until release() (20
    // seconds at most); a mail whose client gives up meanwhile is not kept.
    void holdMails() { m_hold = true; }
    // Whether a mail is being held now.
    bool holding() const { return m_holding; }
    void release() { m_released = true; }

    // A loopback port on which nothing listens (it was free a moment ago).
    static int closedPort();

private:
    void run();

    QString m_user;
    QString m_password;
    QByteArray m_mechanisms;
    std::atomic<int> m_port{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<ReceivedMail> m_mails;
    std::vector<ReceivedLogin> m_logins;
    int m_refused = 0;
};

}  // namespace hv::test
