/*
 * Fetches http and https addresses with libcurl, into memory as text or into a file, and keeps the
 * web service's base address in the settings. Both fetches fill a Transfer with a limit and a
 * sink, have makeHandle build a handle around it, and let perform run the request, during which
 * receive passes the body to the sink piece by piece. The time-outs are shared under a mutex and
 * copied out for each use. Failures travel as HttpError, which HttpGetText lets through and
 * DownloadFile turns into false.
 */
#include "platform/Http.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace hv {

namespace {
std::mutex g_httpMutex;
HttpTimeouts g_timeouts;

void ensureCurl() {
    // Concurrent first requests wait here until libcurl's global set-up has finished, which must
    // come before a handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// One request in flight: where the body goes, how much of it may come, and who may cancel it.
struct Transfer {
    CURL* handle = nullptr;
    qint64 limit = 0;
    // Runs on over the whole redirect chain; the bodies of redirects are not counted.
    qint64 received = 0;
    bool overLimit = false;
    const std::atomic<bool>* cancel = nullptr;
    std::function<bool(const char*, qint64)> sink;  // false ends the transfer
};

// The write callback of libcurl: returning a count other than the one offered makes libcurl end
// the transfer with a write error, so 0 is how it stops.
size_t receive(char* data, size_t size, size_t count, void* target) {
    auto* t = static_cast<Transfer*>(target);
    const qint64 n = qint64(size * count);
    long status = 0;
    curl_easy_getinfo(t->handle, CURLINFO_RESPONSE_CODE, &status);
    if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
        return size * count;  // the body of a redirect is not the answer
    // Tested before the sink runs, so a piece that crosses the limit is refused whole: with a
    // limit of 1000 and 900 received, 100 more bytes still fit, while 200 store nothing.
    if (t->received + n > t->limit) {
        t->overLimit = true;
        return 0;
    }
    t->received += n;
    return t->sink(data, n) ? size * count : 0;
}

// A result other than 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which perform looks
// for. A null flag means the transfer cannot be cancelled.
int checkCancel(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(flag);
    return cancel && cancel->load() ? 1 : 0;
}

// A handle set up for GETs with the program's connection time-out; only http and https are
// allowed, and redirects are followed by perform() so that each one can be checked.
CurlHandle makeHandle(Transfer& t, char* errorBuffer) {
    // The handle keeps plain pointers to the Transfer and the error buffer, so the caller must
    // keep both in place for as long as the handle is used.
    ensureCurl();
    CurlHandle h(curl_easy_init());
    if (!h)
        throw HttpError(CURLE_FAILED_INIT, QStringLiteral("The connection could not be prepared."));
    t.handle = h.get();
    const HttpTimeouts timeouts = httpTimeouts();
    curl_easy_setopt(h.get(), CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Refuses an answer by its announced size, before its body is read; receive covers those that
    // announce none.
    curl_easy_setopt(h.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.limit));
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &t);
    setTransferCancel(h.get(), t.cancel);
    curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    return h;
}

QString describe(CURLcode rc, const char* errorBuffer) {
    // The buffer can stay empty on a failure, and then the general text for the code is used.
    QString s = QString::fromUtf8(errorBuffer);
    return s.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : s;
}

constexpr int kMaxRedirects = 5;

// Runs the GET of url, following redirects the policy allows, within totalSeconds for the whole
// chain. Throws HttpError on any failure.
void perform(CURL* h, Transfer& t, QString url, int totalSeconds, char* errorBuffer) {
    using Clock = std::chrono::steady_clock;
    // One deadline serves every hop: with 30 seconds in all and 12 spent on the first, the second
    // gets 18000 ms.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(totalSeconds);
    for (int redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Zero must not reach CURLOPT_TIMEOUT_MS, where it means no time limit at all.
        if (left <= 0)
            throw HttpError(CURLE_OPERATION_TIMEDOUT, QStringLiteral("The request did not finish in time."));
        const QByteArray address = url.toUtf8();
        curl_easy_setopt(h, CURLOPT_URL, address.constData());
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(left));
        errorBuffer[0] = 0;
        const CURLcode rc = curl_easy_perform(h);
        // Comes before the general failure test because a stop made by receive arrives as a plain
        // write error; overLimit tells it from a sink that failed.
        if (t.overLimit || rc == CURLE_FILESIZE_EXCEEDED)
            throw HttpError(CURLE_FILESIZE_EXCEEDED,
                            QStringLiteral("The answer is larger than %1 bytes and was refused.").arg(t.limit));
        if (rc == CURLE_ABORTED_BY_CALLBACK && t.cancel && t.cancel->load())
            throw HttpError(int(rc), QStringLiteral("The request was cancelled."));
        if (rc != CURLE_OK)
            throw HttpError(int(rc), describe(rc, errorBuffer));
        // With FOLLOWLOCATION off, libcurl reports here the address it would have gone to, and
        // null means the answer is final. The text belongs to the handle, so it is copied into
        // target before the next request.
        char* next = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
            return;
        // Counts the redirects already followed: five are followed, and a sixth throws.
        if (redirects >= kMaxRedirects)
            throw HttpError(CURLE_TOO_MANY_REDIRECTS, QStringLiteral("The request was redirected too many times."));
        const QString target = QString::fromUtf8(next);
        if (!redirectAllowed(QUrl(url), QUrl(target)))
            throw HttpError(CURLE_UNSUPPORTED_PROTOCOL,
                            QStringLiteral("The redirect from %1 to %2 was refused: a secure request is never sent on "
                                           "to an insecure address.")
                                .arg(QUrl(url).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                                     QUrl(target).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        url = target;
    }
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

void setTransferCancel(void* handle, const std::atomic<bool>* cancel) {
    // Without this libcurl does not call the progress callback, and a cancel would go unnoticed.
    // The flag is kept by pointer and must outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
}

QString HttpGetText(const QString& url, qint64 maxBytes, const std::atomic<bool>* cancel) {
    char errorBuffer[CURL_ERROR_SIZE];
    QByteArray body;
    Transfer t;
    t.limit = maxBytes;
    t.cancel = cancel;
    t.sink = [&body](const char* data, qint64 n) {
        body.append(data, n);
        return true;
    };
    CurlHandle h = makeHandle(t, errorBuffer);
    perform(h.get(), t, url, httpTimeouts().totalSeconds, errorBuffer);
    return QString::fromUtf8(body);
}

// From http either scheme may follow, from https only https; an invalid target or another scheme
// is refused.
bool redirectAllowed(const QUrl& from, const QUrl& to) {
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return from.scheme().toLower() != QLatin1String("https") || scheme == QLatin1String("https");
}

QString buildQueryUrl(const QString& base, const QueryItems& items) {
    QString url = base;
    // A base that already has a query is continued with "&": the items a=1 and b="x y" turn "page"
    // into "page?a=1&b=x%20y", and "page?z=0" into "page?z=0&a=1&b=x%20y".
    bool first = !base.contains(QLatin1Char('?'));
    for (const auto& [key, value] : items) {
        url += first ? QLatin1Char('?') : QLatin1Char('&');
        first = false;
        url += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
               QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return url;
}

bool DownloadFile(const QString& url, const QString& path, qint64 maxBytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces path only at commit, so a failed download
    // leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    try {
        char errorBuffer[CURL_ERROR_SIZE];
        Transfer t;
        t.limit = maxBytes;
        t.sink = [&file](const char* data, qint64 n) { return file.write(data, n) == n; };  // a short write ends it
        CurlHandle h = makeHandle(t, errorBuffer);
        // Statuses from 400 up become an HttpError here; HttpGetText does not set this and returns
        // the body of such an answer as text.
        curl_easy_setopt(h.get(), CURLOPT_FAILONERROR, 1L);  // an error page is no file
        perform(h.get(), t, url, httpTimeouts().downloadSeconds, errorBuffer);
    } catch (const HttpError&) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString webServiceBase() {
    // Gives an empty text when no address has been stored.
    return openSettings()->value(QStringLiteral("WebService/BaseUrl")).toString().trimmed();
}

void setWebServiceBase(const QString& url) {
    openSettings()->setValue(QStringLiteral("WebService/BaseUrl"), url.trimmed());
}

}  // namespace hv
