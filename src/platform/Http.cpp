#include "platform/Http.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace hv {

namespace {
std::mutex g_httpMutex;
HttpTimeouts g_timeouts;

void ensureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

size_t appendToBuffer(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t appendToFile(char* data, size_t size, size_t count, void* target) {
    auto* file = static_cast<QSaveFile*>(target);
    const qint64 n = qint64(size * count);
    return file->write(data, n) == n ? size * count : 0;  // a short write ends the transfer
}

// A handle set up for one GET with the program's time-outs; only http and https are allowed.
CurlHandle makeHandle(const QByteArray& url, long totalSeconds, char* errorBuffer) {
    ensureCurl();
    CurlHandle h(curl_easy_init());
    if (!h)
        throw HttpError(CURLE_FAILED_INIT, QStringLiteral("The connection could not be prepared."));
    const HttpTimeouts t = httpTimeouts();
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(h.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, long(t.connectSeconds));
    curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, totalSeconds);
    curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    errorBuffer[0] = 0;
    return h;
}

QString describe(CURLcode rc, const char* errorBuffer) {
    QString s = QString::fromUtf8(errorBuffer);
    return s.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : s;
}
}  // namespace

HttpTimeouts httpTimeouts() {
    std::lock_guard<std::mutex> lock(g_httpMutex);
    return g_timeouts;
}

void setHttpTimeouts(const HttpTimeouts& t) {
    std::lock_guard<std::mutex> lock(g_httpMutex);
    g_timeouts = t;
}

QString HttpGetText(const QString& url) {
    char errorBuffer[CURL_ERROR_SIZE];
    QByteArray body;
    CurlHandle h = makeHandle(url.toUtf8(), long(httpTimeouts().totalSeconds), errorBuffer);
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, appendToBuffer);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(h.get());
    if (rc != CURLE_OK)
        throw HttpError(int(rc), describe(rc, errorBuffer));
    return QString::fromUtf8(body);
}

QString buildQueryUrl(const QString& base, const QueryItems& items) {
    QString url = base;
    bool first = !base.contains(QLatin1Char('?'));
    for (const auto& [key, value] : items) {
        url += first ? QLatin1Char('?') : QLatin1Char('&');
        first = false;
        url += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
               QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return url;
}

bool DownloadFile(const QString& url, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    try {
        char errorBuffer[CURL_ERROR_SIZE];
        CurlHandle h = makeHandle(url.toUtf8(), long(httpTimeouts().downloadSeconds), errorBuffer);
        curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, appendToFile);
        curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &file);
        curl_easy_setopt(h.get(), CURLOPT_FAILONERROR, 1L);  // an error page is no file
        if (curl_easy_perform(h.get()) != CURLE_OK) {
            file.cancelWriting();
            return false;
        }
    } catch (const HttpError&) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString webServiceBase() {
    return openSettings()->value(QStringLiteral("WebService/BaseUrl")).toString().trimmed();
}

void setWebServiceBase(const QString& url) {
    openSettings()->setValue(QStringLiteral("WebService/BaseUrl"), url.trimmed());
}

}  // namespace hv
