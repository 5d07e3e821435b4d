#pragma once
// Small web transfer helpers: the parts of a URL, random alphanumeric texts, and a complete
// HTTP/1.0 multipart/form-data upload request built around one file. Downloads of a URL into a
// file are platform/Http's DownloadFile.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace hv {

// The parts of one URL.
struct UrlParts {
    QString UrlScheme;   // text before "://"; empty when there is none
    QString UrlHost;     // the host name, without port
    quint16 UrlPort = 0; // the number written after the host; 0 when none is written
    QString UrlPath;     // from the first "/" after the host up to the first "?"; "/" when none
    QString UrlQuery;    // the text after that first "?"; empty when there is none
};

// A port number past 65535, or a file that cannot be read.
class WebTransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits a URL: the scheme before the first "://"; a ":" before the first "/" ends the host, and
// the digits between it and the "/" are the port (anything else leaves the port 0); a rest
// without "/" is the whole host (so "h:8080" without a path is a host "h:8080", port 0); the path
// runs from the first "/" to the first "?", the query is the rest. Throws WebTransferError for a
// port above 65535.
UrlParts ParseUrl(const QString& url);

// count characters drawn from "A"-"Z", "a"-"z" and "0"-"9"; empty for a count of 0 or less.
QString RandomAlphaNumeric(int count);

// The whole upload request: "POST " path "?" query " HTTP/1.0", "Host: ", the content type
// "multipart/form-data, boundary=" (a comma, as the upload service reads it), the length of the
// body, an empty line, then the body (one file part, its data carried byte for byte). The
// boundary is a new RandomAlphaNumeric(32) unless one is given.
QByteArray BuildMultipartPost(const QByteArray& fileData, const UrlParts& url, const QString& fieldName,
                              const QString& fileName, const QString& contentType,
                              const QString& boundary = QString());

// The whole content of a file. Throws WebTransferError when the file does not exist; a failure
// to open or read it shows the error ("ERROR", critical icon) and gives an empty array.
QByteArray ReadFileBinary(const QString& path);

}  // namespace hv
