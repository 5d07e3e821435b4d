#pragma once
// Mail through an SMTP server (libcurl): one message with a text body and file attachments, sent
// with a login. The server, its port and the kind of encryption are settings of the program; the
// password is never kept here (the caller reads it from the keyring or asks for it).
#include <QString>
#include <QStringList>

#include <atomic>
#include <stdexcept>

namespace hv {

// A mail that could not be sent (no connection, login refused, time-out, a refused address, an
// attachment that cannot be read, or sending cancelled). number is libcurl's code.
class SmtpError : public std::runtime_error {
public:
    SmtpError(int number, const QString& message, bool cancelled = false)
        : std::runtime_error(message.toStdString()), m_number(number), m_message(message), m_cancelled(cancelled) {}
    int number() const { return m_number; }
    QString message() const { return m_message; }
    // Sending was ended because the caller's cancel flag became true.
    bool cancelled() const { return m_cancelled; }

private:
    int m_number;
    QString m_message;
    bool m_cancelled;
};

// How the connection is encrypted: SSL from the first byte (port 465), STARTTLS after the
// greeting (port 587), or not at all (only for a server on the same computer).
enum class SmtpSecurity { Ssl, StartTls, None };

struct SmtpServer {
    QString host;
    int port = 465;
    SmtpSecurity security = SmtpSecurity::Ssl;
    int connectTimeoutSeconds = 40;
    int totalTimeoutSeconds = 300;  // the whole exchange, attachments included
    QString user;
    QString password;
};

// The mail server settings ("Mail/Server", "Mail/Port", "Mail/Security" = "ssl", "starttls" or
// "none"); by default smtp.gmail.com, port 465, SSL. User and password are left empty.
SmtpServer mailServerSettings();
void setMailServerSettings(const QString& host, int port, SmtpSecurity security);

struct MailMessage {
    QString fromName;     // display name of the sender (may be empty)
    QString fromAddress;
    QString toName;       // display name of the recipient (may be empty)
    QString toAddress;
    QString subject;
    QString body;         // plain text; line breaks (CR, LF or CR LF) are sent as CR LF
    QStringList attachments;  // full paths of files
};

// The header value "name<address>" as it goes into From and To: the name as typed when it is
// plain text, in quotes when it holds characters of the address syntax, encoded when it is not
// ASCII. Exposed for the tests.
QByteArray mailboxHeader(const QString& name, const QString& address);

// Sends the message (blocking, on the calling thread; any thread may send). Throws SmtpError on
// any failure; nothing counts as sent unless the server took the whole message. When cancel is
// given and becomes true, sending ends at once with a cancelled SmtpError.
void SendMail(const SmtpServer& server, const MailMessage& message, const std::atomic<bool>* cancel = nullptr);

// The box shown when the user cancelled sending: "The e-mail was not sent: sending was cancelled."
QString MailCancelledText();

}  // namespace hv
