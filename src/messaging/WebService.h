#pragma once
// Requests to the maker's web service and to its mobile companion service: the addresses, one
// blocking request with its status and answer, and the two ways answers are read.
//
// The addresses are settings, empty by default; while the main address is empty nothing is asked
// of either service. The companion service and the secure (https) address of the partner-detail
// request default to the main address. Every value is percent-encoded in the address, so that
// "&", "#", "+" and blanks inside a value cannot split it into further keys.
#include "platform/Http.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace hv {

// The product word the requests about the program carry ("software=vorla").
inline constexpr const char* kProductWord = "vorla";

struct WebAnswer {
    int status = 0;  // the HTTP status
    QString body;    // read as UTF-8
};

struct WebRequest {
    QString method = QStringLiteral("GET");  // GET or POST
    QString url;
    QueryItems headers;                       // name, value
    std::optional<QByteArray> body;           // a POST without one sends no body
    // The request carries a password or key (in its address or body): it goes only over https,
    // unless plain HTTP is allowed in the settings.
    bool carriesSecret = false;
};

class WebService {
public:
    // The base addresses (settings "WebService/BaseUrl", "WebService/CompanionUrl",
    // "WebService/SecureUrl"); the last two fall back to the first.
    static QString mainBase();
    static QString companionBase();
    static QString secureBase();
    static void setCompanionBase(const QString& url);
    static void setSecureBase(const QString& url);
    // True when the main address is set.
    static bool configured();
    // "The web service's address is not set: nothing was sent."
    static QString notConfiguredText();

    // Whether a request that carries a password or key may go over plain http (setting
    // "WebService/AllowPlainHttp", off by default), and the warning the windows show while it may.
    static bool plainHttpAllowed();
    static void setPlainHttpAllowed(bool allowed);
    static QString plainHttpWarning();
    // The refusal of such a request over plain http; the address itself is never shown.
    static QString plainHttpRefusedText();

    // The computer's connection state, asked before the requests that test it (the background
    // ones); online unless a test says otherwise.
    static bool online();
    static void setOnlineForTests(std::optional<bool> online);

    // base + path + "?" + first key=value, then "&" key=value for the rest, values encoded.
    static QString address(const QString& base, const QString& path, const QueryItems& keys);

    // One request, bounded by the program's time-outs. Throws HttpError when it cannot be made,
    // or when it carries a secret over plain http that the settings do not allow (nothing sent).
    static WebAnswer send(const WebRequest& request);
    // A plain GET.
    static WebAnswer get(const QString& url, bool carriesSecret = false);
    // A test may answer every request itself (nullptr: the network).
    using Sender = std::function<WebAnswer(const WebRequest&)>;
    static void setSenderForTests(Sender sender);

    // The answer text is exactly "null": there is nothing for the request.
    static bool isNullAnswer(const QString& text);
    // A single-record answer: every "[" and "]" removed from the whole text, then the first JSON
    // object read; nullopt for "null" or a text that does not begin with an object.
    static std::optional<QJsonObject> readSingleRecord(const QString& text);
    // A list answer: a JSON array of objects, in order; "null" is an empty list; nullopt for
    // anything else (a failure of the request).
    static std::optional<QVector<QJsonObject>> readList(const QString& text);

    // A member as text: strings as they are, numbers in plain digits, missing or null empty.
    static QString text(const QJsonObject& o, const QString& key);
    // A member as a number: numbers as they are, texts by their leading number; missing 0.
    static double number(const QJsonObject& o, const QString& key);
};

// The error of a request answered with a status other than 200.
class WebStatusError : public HttpError {
public:
    explicit WebStatusError(int status)
        : HttpError(status, QStringLiteral("The web service answered with status %1.").arg(status)) {}
};

}  // namespace hv
