/*
 * Builds one mail and hands it to libcurl, and keeps the server settings that such a mail needs.
 * SendMail checks the addresses and attachments before it connects, then sets up the connection,
 * the envelope, the headers and the MIME parts, and runs the transfer on the calling thread.
 * mailServerSettings leaves user and password empty, so a caller that needs a login fills them in
 * before sending. The failures SendMail detects are thrown as SmtpError, and the curl objects sit
 * in owning pointers that free them on that way out too. libcurl keeps just pointers to the lists,
 * the MIME tree and the error buffer, so these must live until the transfer has ended.
 */
#include "platform/Smtp.h"
#include "platform/Clock.h"

#include "platform/Http.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace hv {

namespace {
const QString kSmtpDefaultHost = QStringLiteral("smtp.gmail.com");
constexpr int kSmtpDefaultPort = 465;

void smtpEnsureCurl() {
    // libcurl's global set-up has to be finished before a handle is made. Threads that send their
    // first mail at the same moment wait here for the one that runs it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString smtpSecurityName(SmtpSecurity s) {
    switch (s) {
    case SmtpSecurity::StartTls: return QStringLiteral("starttls");
    case SmtpSecurity::None: return QStringLiteral("none");
    // Ssl leaves the switch and shares the final return, so a value outside the enum is also
    // written as "ssl".
    case SmtpSecurity::Ssl: break;
    }
    return QStringLiteral("ssl");
}

// An address goes into the envelope and the headers as it is, so it may hold no line break, no
// angle bracket and no blank.
void smtpCheckAddress(const QString& address, const QString& role) {
    static const QRegularExpression bad(QStringLiteral("[\\r\\n<>\\s]"));
    // An address with a blank at either end is refused, not trimmed. simplified() keeps the error
    // message on one line even when the address holds line breaks.
    if (address.trimmed().isEmpty() || address.contains(bad))
        throw SmtpError(CURLE_BAD_FUNCTION_ARGUMENT,
                        QStringLiteral("The %1 address \"%2\" cannot be used.").arg(role, address.simplified()));
}

// A header text: ASCII as it is, anything else as an RFC 2047 encoded word. Line breaks become blanks.
QByteArray smtpHeaderText(const QString& text) {
    QString t = text;
    // A line break left in the text would end the header and turn the rest into a header line of
    // its own. CR LF becomes two blanks.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    // Control characters such as a tab count as not plain too, and send the whole text into the
    // encoded form.
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii)
        return t.toLatin1();
    return "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}

// The three deleters let unique_ptr call libcurl's own free functions, whichever way SendMail is
// left.
struct SmtpCurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SmtpMimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct SmtpListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using SmtpList = std::unique_ptr<curl_slist, SmtpListDeleter>;

void smtpAppend(SmtpList& list, const QByteArray& line) {
    // On failure the old list is untouched and still owned by list. On success next is usually the
    // same head, so the old pointer must be released before reset, which would otherwise free the
    // list just extended.
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    if (!next)
        throw SmtpError(CURLE_OUT_OF_MEMORY, QStringLiteral("The mail could not be prepared."));
    (void)list.release();
    list.reset(next);
}

void smtpCheck(CURLcode code, const char* errorBuffer) {
    if (code == CURLE_OK)
        return;
    // The error buffer holds the more exact text, often the server's answer. It is empty when
    // libcurl wrote nothing, and then the general text of the code serves.
    QString text = QString::fromUtf8(errorBuffer).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    throw SmtpError(int(code), text);
}
}  // namespace

SmtpServer mailServerSettings() {
    auto s = openSettings();
    SmtpServer server;
    server.host = s->value(QStringLiteral("Mail/Server"), kSmtpDefaultHost).toString().trimmed();
    // The default given to value() covers a missing key alone; a key that is there but blank is
    // caught here.
    if (server.host.isEmpty())
        server.host = kSmtpDefaultHost;
    bool ok = false;
    const int port = s->value(QStringLiteral("Mail/Port"), kSmtpDefaultPort).toInt(&ok);
    // A port that is no number, or is outside 1 to 65535, falls back to 465: both "abc" and 70000
    // do.
    server.port = ok && port > 0 && port < 65536 ? port : kSmtpDefaultPort;
    const QString security = s->value(QStringLiteral("Mail/Security")).toString().trimmed().toLower();
    if (security == QLatin1String("starttls"))
        server.security = SmtpSecurity::StartTls;
    else if (security == QLatin1String("none"))
        server.security = SmtpSecurity::None;
    else
        server.security = SmtpSecurity::Ssl;
    return server;
}

// Values are stored unchecked; mailServerSettings trims and range-checks them on reading.
void setMailServerSettings(const QString& host, int port, SmtpSecurity security) {
    auto s = openSettings();
    s->setValue(QStringLiteral("Mail/Server"), host);
    s->setValue(QStringLiteral("Mail/Port"), port);
    s->setValue(QStringLiteral("Mail/Security"), smtpSecurityName(security));
}

QByteArray mailboxHeader(const QString& name, const QString& address) {
    QString n = name;
    n.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray shown;
    bool ascii = true;
    for (QChar c : n)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    // These characters have a meaning in the address syntax, so a name such as Sales, North would
    // be read as two entries if it were not quoted.
    static const QRegularExpression special(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]"));
    // This test comes before the one for special characters because an encoded word is not decoded
    // inside quotes.
    if (!ascii) {
        shown = smtpHeaderText(n);
    } else if (n.contains(special)) {
        QString quoted = n;
        // Backslashes are doubled first; the other way round, those added before the quotes would
        // be doubled as well.
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        shown = '"' + quoted.toLatin1() + '"';
    } else {
        shown = n.toLatin1();
    }
    return shown + '<' + address.toUtf8() + '>';
}

void SendMail(const SmtpServer& server, const MailMessage& message, const std::atomic<bool>* cancel) {
    smtpCheckAddress(message.fromAddress, QStringLiteral("sender's"));
    smtpCheckAddress(message.toAddress, QStringLiteral("recipient's"));
    for (const QString& path : message.attachments) {
        // Opening each file here names an unreadable one before a connection is made. It is closed
        // again at once, and libcurl reads it later by its path.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw SmtpError(CURLE_READ_ERROR,
                            QStringLiteral("The attachment %1 cannot be read: %2").arg(path, f.errorString()));
    }
    smtpEnsureCurl();
    std::unique_ptr<CURL, SmtpCurlDeleter> h(curl_easy_init());
    if (!h)
        throw SmtpError(CURLE_FAILED_INIT, QStringLiteral("The connection could not be prepared."));
    CURL* c = h.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    QUrl url;
    // STARTTLS begins as plain smtp and is raised to encryption by CURLOPT_USE_SSL below.
    url.setScheme(server.security == SmtpSecurity::Ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(server.host);
    url.setPort(server.port);
    const QByteArray urlText = url.toEncoded();
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    // The envelope takes the bare address in angle brackets; display names go into the headers
    // only.
    const QByteArray from = '<' + message.fromAddress.toUtf8() + '>';
    SmtpList recipients;
    smtpAppend(recipients, '<' + message.toAddress.toUtf8() + '>');

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its time-outs, which would disturb a program that sends
    // from several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(server.totalTimeoutSeconds));
    // The connection is closed by this handle when the mail is done, so that its goodbye too
    // can be cancelled (a kept connection is closed later without the cancel check, waiting for
    // the server's answer to QUIT).
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    setTransferCancel(c, cancel);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, so login and mail
    // do not go out in the clear.
    if (server.security == SmtpSecurity::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // Without a user no login is set up and the password is ignored.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    SmtpList headers;
    const QDateTime now = clockNow();
    // Minutes from UTC, with the sign taken apart from the digits: 330 gives +0530 and -210 gives
    // -0330.
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps the day and month names English, as the mail format demands, whatever the
    // user's language.
    smtpAppend(headers, "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
                            zone.toLatin1());
    smtpAppend(headers, "From: " + mailboxHeader(message.fromName, message.fromAddress));
    smtpAppend(headers, "To: " + mailboxHeader(message.toName, message.toAddress));
    smtpAppend(headers, "Subject: " + smtpHeaderText(message.subject));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, SmtpMimeDeleter> mime(curl_mime_init(c));
    QString body = message.body;
    // CR LF pairs are folded to LF before single CRs, otherwise a pair would count as two line
    // breaks. After that each LF can become CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray bodyData = body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, bodyData.constData(), size_t(bodyData.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    // Keeps the lines short and pure ASCII, so that servers which take neither long lines nor
    // 8-bit text accept the body.
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& path : message.attachments) {
        const QByteArray local = QFile::encodeName(path);
        curl_mimepart* part = curl_mime_addpart(mime.get());
        smtpCheck(curl_mime_filedata(part, local.constData()), errorBuffer);
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        // Must follow curl_mime_filedata, which sets a file name of its own from the path; this
        // one replaces it with the UTF-8 name.
        curl_mime_filename(part, name.constData());
        const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        curl_mime_type(part, pdf ? "application/pdf" : "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode sent = curl_easy_perform(c);
    // Both tests are needed: the code tells that a callback stopped the transfer, the flag that
    // the caller asked for it. Any other abort is reported by smtpCheck.
    if (sent == CURLE_ABORTED_BY_CALLBACK && cancel && cancel->load())
        throw SmtpError(int(sent), QStringLiteral("Sending the mail was cancelled."), true);
    smtpCheck(sent, errorBuffer);
}

QString MailCancelledText() { return QStringLiteral("The e-mail was not sent: sending was cancelled."); }

}  // namespace hv
