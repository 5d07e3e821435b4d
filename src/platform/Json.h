#pragma once
// Reading the web service's JSON answers.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

namespace hv {

// Reads one JSON value from the start of the text (leading blanks skipped): an object, an array,
// a string, a number, true/false or null (null gives a Null value). Text after the first complete
// value is ignored. A text that begins with anything else, or cannot be read, gives an Undefined
// value; nothing is thrown. Object keys are case-sensitive; a missing key reads as Undefined.
inline QJsonValue ParseJson(const QString& text) {
    QByteArray bytes = text.toUtf8();
    int start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' ||
                                    bytes[start] == '\r'))
        ++start;
    bytes = bytes.mid(start);
    if (bytes.isEmpty())
        return QJsonValue(QJsonValue::Undefined);

    const char first = bytes[0];
    if (first == '{' || first == '[') {
        QJsonParseError err;
        QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        if (err.error == QJsonParseError::GarbageAtEnd)
            doc = QJsonDocument::fromJson(bytes.left(err.offset), &err);
        if (err.error != QJsonParseError::NoError)
            return QJsonValue(QJsonValue::Undefined);
        if (doc.isObject())
            return doc.object();
        return doc.array();
    }

    // A single scalar: cut out its text and read it inside an array.
    QByteArray token;
    if (first == '"') {
        int i = 1;
        for (; i < bytes.size(); ++i) {
            if (bytes[i] == '\\')
                ++i;
            else if (bytes[i] == '"')
                break;
        }
        if (i >= bytes.size())
            return QJsonValue(QJsonValue::Undefined);
        token = bytes.left(i + 1);
    } else if (bytes.startsWith("true")) {
        token = "true";
    } else if (bytes.startsWith("false")) {
        token = "false";
    } else if (bytes.startsWith("null")) {
        return QJsonValue(QJsonValue::Null);
    } else {
        static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?"));
        auto m = number.match(QString::fromLatin1(bytes.left(64)));
        if (!m.hasMatch())
            return QJsonValue(QJsonValue::Undefined);
        token = m.captured(0).toLatin1();
    }
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson("[" + token + "]", &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().at(0);
}

// The JSON text with every number outside a string put in quotes, as it was written: read through
// ParseJson, a number then keeps all its digits (an id of sixteen digits is not rounded through a
// double) and is taken from its own text.
inline QByteArray JsonNumbersAsText(const QByteArray& json) {
    QByteArray out;
    out.reserve(json.size() + 16);
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype j = i;
            while (j < json.size() && (json[j] == '-' || json[j] == '+' || json[j] == '.' || json[j] == 'e' ||
                                       json[j] == 'E' || (json[j] >= '0' && json[j] <= '9')))
                ++j;
            out += '"';
            out += json.mid(i, j - i);
            out += '"';
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace hv
