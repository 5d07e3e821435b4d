#pragma once
// HTTP requests of the program (gateway SMS, web service, downloads): one blocking request at a
// time, always bounded by a connection time-out, a total time-out and a size limit on the answer.
// Redirects are followed (at most five), never from https to http.
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <stdexcept>

class QUrl;

namespace hv {

// A request that could not be made (no connection, unknown host, refused, timed out).
class HttpError : public std::runtime_error {
public:
    HttpError(int number, const QString& message)
        : std::runtime_error(message.toStdString()), m_number(number), m_message(message) {}
    int number() const { return m_number; }
    QString message() const { return m_message; }

private:
    int m_number;
    QString m_message;
};

struct HttpTimeouts {
    int connectSeconds = 10;   // to establish the connection
    int totalSeconds = 30;     // for a whole text request
    int downloadSeconds = 300; // for a whole download
};
HttpTimeouts httpTimeouts();
void setHttpTimeouts(const HttpTimeouts& t);

// The largest answer body taken by default: a text answer, and a downloaded file.
inline constexpr qint64 kHttpTextLimit = qint64(4) * 1024 * 1024;
inline constexpr qint64 kHttpDownloadLimit = qint64(64) * 1024 * 1024;

// One GET; returns the answer's body (read as UTF-8) whatever the HTTP status.
// Throws HttpError when the request cannot be made, does not finish in time, its answer is larger
// than maxBytes, a redirect is refused, or cancel (when given) becomes true; the request may run
// on any thread.
// Lets a libcurl transfer on handle (a CURL*) end as soon as *cancel becomes true (never, when
// cancel is null): its progress callback aborts the transfer, which then ends in
// CURLE_ABORTED_BY_CALLBACK. The mail and the file transfer share it with the requests here.
void setTransferCancel(void* handle, const std::atomic<bool>* cancel);

QString HttpGetText(const QString& url, qint64 maxBytes = kHttpTextLimit, const std::atomic<bool>* cancel = nullptr);

// Whether a request for from may follow a redirect to to: only to http or https, and a request
// made over https stays on https.
bool redirectAllowed(const QUrl& from, const QUrl& to);

// The address base + "?" + key=value pairs joined by "&", in the given order, every key and value
// percent-encoded ("&", "#", "+", blanks and non-ASCII letters cannot split or corrupt a key).
// When base already holds a "?", the pairs are appended with "&".
using QueryItems = QList<QPair<QString, QString>>;
QString buildQueryUrl(const QString& base, const QueryItems& items);

// Downloads url into path (blocking). The file is replaced only when the whole answer arrived
// with a success status and within maxBytes; otherwise an existing file is left as it was.
// True on success.
bool DownloadFile(const QString& url, const QString& path, qint64 maxBytes = kHttpDownloadLimit);

// The base address of the maker's web service (settings key "WebService/BaseUrl"); empty by
// default, and while it is empty nothing is asked of the service.
QString webServiceBase();
void setWebServiceBase(const QString& url);

}  // namespace hv
