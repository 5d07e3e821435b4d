#include "messaging/WebTransfer.h"

#include "platform/Msg.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace hv {

UrlParts ParseUrl(const QString& url) {
    UrlParts p;
    QString rest = url;
    const int schemeEnd = url.indexOf(QStringLiteral("://"));
    if (schemeEnd >= 0) {
        p.UrlScheme = url.left(schemeEnd);
        rest = url.mid(schemeEnd + 3);
    }
    const int colon = rest.indexOf(QLatin1Char(':'));
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (colon >= 0 && slash >= 0 && colon < slash) {
        p.UrlHost = rest.left(colon);
        const QString port = rest.mid(colon + 1, slash - colon - 1);
        bool digits = !port.isEmpty();
        for (QChar c : port)
            digits = digits && c.isDigit() && c.unicode() < 128;
        if (digits) {
            bool ok = false;
            const qulonglong n = port.size() <= 18 ? port.toULongLong(&ok) : 0;
            if (!ok || n > 65535)
                throw WebTransferError("The port number " + port.toStdString() + " of the address is out of range.");
            p.UrlPort = quint16(n);
        }
    } else if (slash < 0) {
        p.UrlHost = rest;
        p.UrlPath = QStringLiteral("/");
        return p;
    } else {
        p.UrlHost = rest.left(slash);
    }
    const QString from = rest.mid(slash);
    const int q = from.indexOf(QLatin1Char('?'));
    if (q >= 0) {
        p.UrlPath = from.left(q);
        p.UrlQuery = from.mid(q + 1);
    } else {
        p.UrlPath = from;
    }
    return p;
}

QString RandomAlphaNumeric(int count) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < count; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return s;
}

QByteArray BuildMultipartPost(const QByteArray& fileData, const UrlParts& url, const QString& fieldName,
                              const QString& fileName, const QString& contentType, const QString& boundary) {
    const QByteArray b = (boundary.isEmpty() ? RandomAlphaNumeric(32) : boundary).toUtf8();
    QByteArray body;
    body += "--" + b + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + fieldName.toUtf8() + "\"; filename=\"" + fileName.toUtf8() +
            "\"\r\n";
    body += "Content-Type: " + contentType.toUtf8() + "\r\n";
    body += "\r\n";
    body += fileData + "\r\n";
    body += "--" + b + "--";

    QByteArray head;
    head += "POST " + url.UrlPath.toUtf8() + "?" + url.UrlQuery.toUtf8() + " HTTP/1.0\r\n";
    head += "Host: " + url.UrlHost.toUtf8() + "\r\n";
    head += "Content-Type: multipart/form-data, boundary=" + b + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "\r\n";
    return head + body;
}

QByteArray ReadFileBinary(const QString& path) {
    if (!QFileInfo::exists(path))
        throw WebTransferError("File not found: " + path.toStdString());
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Msg::critical(f.errorString(), QStringLiteral("ERROR"));
        return {};
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        Msg::critical(f.errorString(), QStringLiteral("ERROR"));
        return {};
    }
    return data;
}

}  // namespace hv
