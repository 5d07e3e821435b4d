#include "messaging/WebService.h"

#include "platform/Format.h"
#include "platform/Json.h"
#include "platform/Settings.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace hv {

namespace {

std::optional<bool>& wsOnline() {
    static std::optional<bool> v;
    return v;
}

WebService::Sender& wsSender() {
    static WebService::Sender s;
    return s;
}

QString wsSetting(const char* key) {
    return openSettings()->value(QString::fromUtf8(key)).toString().trimmed();
}

size_t wsReceive(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<QByteArray*>(target);
    const qint64 n = qint64(size * count);
    if (body->size() + n > kHttpTextLimit)
        return 0;
    body->append(data, n);
    return size * count;
}

struct WsCurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct WsListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

QString WebService::mainBase() {
    return webServiceBase();
}

QString WebService::companionBase() {
    const QString s = wsSetting("WebService/CompanionUrl");
    return s.isEmpty() ? mainBase() : s;
}

QString WebService::secureBase() {
    const QString s = wsSetting("WebService/SecureUrl");
    return s.isEmpty() ? mainBase() : s;
}

void WebService::setCompanionBase(const QString& url) {
    openSettings()->setValue(QStringLiteral("WebService/CompanionUrl"), url.trimmed());
}

void WebService::setSecureBase(const QString& url) {
    openSettings()->setValue(QStringLiteral("WebService/SecureUrl"), url.trimmed());
}

bool WebService::configured() {
    return !mainBase().isEmpty();
}

QString WebService::notConfiguredText() {
    return QStringLiteral("The web service's address is not set: nothing was sent.");
}

bool WebService::plainHttpAllowed() {
    return openSettings()->value(QStringLiteral("WebService/AllowPlainHttp"), false).toBool();
}

void WebService::setPlainHttpAllowed(bool allowed) {
    openSettings()->setValue(QStringLiteral("WebService/AllowPlainHttp"), allowed);
}

QString WebService::plainHttpWarning() {
    return QStringLiteral("Plain HTTP is allowed (setting WebService/AllowPlainHttp): the mobile-app password and the "
                          "web-service keys go to the server unencrypted.");
}

QString WebService::plainHttpRefusedText() {
    return QStringLiteral("The web service's address is not secure (https), and this request carries a password or "
                          "key: nothing was sent. Use an https address, or allow plain HTTP in the settings "
                          "(WebService/AllowPlainHttp).");
}

bool WebService::online() {
    return wsOnline().value_or(true);
}

void WebService::setOnlineForTests(std::optional<bool> online) {
    wsOnline() = online;
}

QString WebService::address(const QString& base, const QString& path, const QueryItems& keys) {
    QString b = base;
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    QString p = path;
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    return buildQueryUrl(b + p, keys);
}

WebAnswer WebService::send(const WebRequest& r) {
    if (r.carriesSecret && QUrl(r.url).scheme().toLower() != QLatin1String("https") && !plainHttpAllowed())
        throw HttpError(CURLE_UNSUPPORTED_PROTOCOL, plainHttpRefusedText());
    if (wsSender())
        return wsSender()(r);
    // The request holds the window until it ends (bounded by the time-outs): the busy cursor says so.
    struct BusyCursor {
        bool on = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        BusyCursor() {
            if (on)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~BusyCursor() {
            if (on)
                QGuiApplication::restoreOverrideCursor();
        }
    } busy;
    static const bool inited = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    Q_UNUSED(inited);
    std::unique_ptr<CURL, WsCurlDeleter> h(curl_easy_init());
    if (!h)
        throw HttpError(CURLE_FAILED_INIT, QStringLiteral("The connection could not be prepared."));
    char errorBuffer[CURL_ERROR_SIZE];
    errorBuffer[0] = 0;
    QByteArray answer;
    const HttpTimeouts t = httpTimeouts();
    const QByteArray url = r.url.toUtf8();
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, long(t.connectSeconds));
    curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, long(t.totalSeconds));
    curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, wsReceive);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    if (r.method == QLatin1String("POST")) {
        curl_easy_setopt(h.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(h.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body ? r.body->size() : 0));
        curl_easy_setopt(h.get(), CURLOPT_COPYPOSTFIELDS, r.body ? r.body->constData() : "");
    } else {
        curl_easy_setopt(h.get(), CURLOPT_HTTPGET, 1L);
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : r.headers)
        list = curl_slist_append(list, (name + QStringLiteral(": ") + value).toUtf8().constData());
    std::unique_ptr<curl_slist, WsListDeleter> headers(list);
    if (list)
        curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, list);
    const CURLcode rc = curl_easy_perform(h.get());
    if (rc != CURLE_OK) {
        const QString text = QString::fromUtf8(errorBuffer);
        throw HttpError(int(rc), text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : text);
    }
    long status = 0;
    curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
    return WebAnswer{int(status), QString::fromUtf8(answer)};
}

WebAnswer WebService::get(const QString& url, bool carriesSecret) {
    WebRequest r;
    r.url = url;
    r.carriesSecret = carriesSecret;
    return send(r);
}

void WebService::setSenderForTests(Sender sender) {
    wsSender() = std::move(sender);
}

bool WebService::isNullAnswer(const QString& text) {
    return text == QLatin1String("null");
}

std::optional<QJsonObject> WebService::readSingleRecord(const QString& text) {
    if (isNullAnswer(text))
        return std::nullopt;
    QString t = text;
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QJsonValue v = ParseJson(QString::fromUtf8(JsonNumbersAsText(t.toUtf8())));
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

std::optional<QVector<QJsonObject>> WebService::readList(const QString& text) {
    QVector<QJsonObject> out;
    if (isNullAnswer(text))
        return out;
    // Numbers are read from their own text (see text() and number()).
    const QJsonValue v = ParseJson(QString::fromUtf8(JsonNumbersAsText(text.toUtf8())));
    if (!v.isArray())
        return std::nullopt;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject())
            return std::nullopt;
        out.append(e.toObject());
    }
    return out;
}

QString WebService::text(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return plainNumber(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

double WebService::number(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return Val(v.toString());
    return 0;
}

}  // namespace hv
