#pragma once
// A stand-in for the maker's web service on 127.0.0.1 (the loopback HTTP server of the tests):
// records every request whole (method, target, headers, body) and answers each from a handler,
// on the server's thread, one at a time.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QPair>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>

namespace hv::test {

class LoopbackHttpServer;

struct StandInRequest {
    QString method;
    QString target;  // path and query as sent
    QStringList headers;
    QByteArray body;

    QString path() const { return target.section(QLatin1Char('?'), 0, 0); }
    QString query() const { return target.section(QLatin1Char('?'), 1); }
    // The keys of the query, decoded, in order.
    QList<QPair<QString, QString>> keys() const;
    QString key(const QString& name) const;
    QString header(const QString& name) const;
};

struct StandInAnswer {
    int status = 200;
    QByteArray body;
};

class WebStandIn {
public:
    using Handler = std::function<StandInAnswer(const StandInRequest&)>;
    explicit WebStandIn(Handler handler = {});
    ~WebStandIn();
    WebStandIn(const WebStandIn&) = delete;
    WebStandIn& operator=(const WebStandIn&) = delete;

    void setHandler(Handler handler);
    // Answers every request with this status and body.
    void answerAll(int status, const QByteArray& body);
    QString base() const;  // "http://127.0.0.1:<port>"
    QVector<StandInRequest> requests() const;
    StandInRequest last() const;
    int count() const;

private:
    Handler m_handler;
    mutable std::mutex m_mutex;
    QVector<StandInRequest> m_requests;
    std::unique_ptr<LoopbackHttpServer> m_server;  // last: stops before what it serves from goes
};

}  // namespace hv::test
