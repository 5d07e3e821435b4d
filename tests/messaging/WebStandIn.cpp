#include "WebStandIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hv::test {

QList<QPair<QString, QString>> StandInRequest::keys() const {
    QList<QPair<QString, QString>> out;
    for (const QString& part : query().split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString k = part.section(QLatin1Char('='), 0, 0);
        const QString v = part.section(QLatin1Char('='), 1);
        out.append({QUrl::fromPercentEncoding(k.toUtf8()), QUrl::fromPercentEncoding(v.toUtf8())});
    }
    return out;
}

QString StandInRequest::key(const QString& name) const {
    for (const auto& [k, v] : keys())
        if (k == name)
            return v;
    return QString();
}

QString StandInRequest::header(const QString& name) const {
    for (const QString& h : headers)
        if (h.section(QLatin1Char(':'), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return h.section(QLatin1Char(':'), 1).trimmed();
    return QString();
}

WebStandIn::WebStandIn(Handler handler) : m_handler(std::move(handler)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 8);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    if (!m_handler)
        answerAll(200, "null");
    m_thread = std::thread([this] { run(); });
}

WebStandIn::~WebStandIn() {
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void WebStandIn::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void WebStandIn::answerAll(int status, const QByteArray& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = [status, body](const StandInRequest&) { return StandInAnswer{status, body}; };
}

QString WebStandIn::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QVector<StandInRequest> WebStandIn::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

StandInRequest WebStandIn::last() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.isEmpty() ? StandInRequest{} : m_requests.back();
}

int WebStandIn::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void WebStandIn::run() {
    pollfd p{m_listen, POLLIN, 0};
    while (!m_stop) {
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        serve(c);
        ::close(c);
    }
}

void WebStandIn::serve(int c) {
    QByteArray data;
    char buf[4096];
    auto readMore = [&] {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        data.append(buf, int(n));
        return true;
    };
    while (!data.contains("\r\n\r\n"))
        if (!readMore())
            return;
    const int headEnd = int(data.indexOf("\r\n\r\n"));
    const QStringList lines = QString::fromUtf8(data.left(headEnd)).split(QStringLiteral("\r\n"));
    StandInRequest r;
    const QStringList first = lines.value(0).split(QLatin1Char(' '));
    r.method = first.value(0);
    r.target = first.value(1);
    r.headers = lines.mid(1);
    const int length = r.header(QStringLiteral("Content-Length")).toInt();
    while (data.size() - headEnd - 4 < length)
        if (!readMore())
            break;
    r.body = data.mid(headEnd + 4, length);
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.append(r);
        handler = m_handler;
    }
    const StandInAnswer a = handler(r);
    const QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " Status\r\nContent-Type: text/html\r\n" +
                             "Content-Length: " + QByteArray::number(a.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + a.body;
    ::send(c, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
}

}  // namespace hv::test
