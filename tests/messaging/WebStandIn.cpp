/*
 * Runs a small HTTP server on the loopback address that records each request and answers as the
 * test has chosen. Raw text from LoopbackHttpServer is split into a StandInRequest, stored, and
 * handed to the current handler, whose answer is written back as an HTTP response. The server's
 * callback and the test share the request list and the handler, so one mutex guards both and the
 * test receives copies.
 */
#include "WebStandIn.h"

#include "support/LoopbackHttpServer.h"

namespace hv::test {

QList<QPair<QString, QString>> StandInRequest::keys() const {
    QList<QPair<QString, QString>> out;
    // Splits before decoding, so an encoded & stays inside its value. Only the first = separates:
    // "a=b=c" gives key a and value "b=c".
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
    if (!m_handler)
        answerAll(200, "null");
    m_server = std::make_unique<LoopbackHttpServer>(
        LoopbackHttpServer::RequestHandler([this](const LoopbackRequest& in) -> std::optional<std::string> {
            StandInRequest r;
            const QStringList first = QString::fromStdString(in.line).split(QLatin1Char(' '));
            r.method = first.value(0);
            r.target = first.value(1);
            r.headers = QString::fromStdString(in.head).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            r.body = QByteArray::fromStdString(in.body);
            Handler handler;
            {
                // The request is stored before the answer goes out, so a client that has its reply
                // can count on finding it. The handler is copied and called after the lock is
                // released, so it may itself use this object without a deadlock.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append(r);
                handler = m_handler;
            }
            const StandInAnswer a = handler(r);
            return "HTTP/1.1 " + std::to_string(a.status) + " Status\r\nContent-Type: text/html\r\nContent-Length: " +
                   std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body.toStdString();
        }));
}

WebStandIn::~WebStandIn() = default;

void WebStandIn::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void WebStandIn::answerAll(int status, const QByteArray& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Captures the body by value, because the answer is used long after the caller's argument is
    // gone.
    m_handler = [status, body](const StandInRequest&) { return StandInAnswer{status, body}; };
}

QString WebStandIn::base() const {
    return m_server->url(QString());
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

}  // namespace hv::test
