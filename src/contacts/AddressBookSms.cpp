/*
 * Builds the pieces of a bulk SMS: the bounded list of recipients, the count of messages a text
 * takes, the stored templates and the final request string. The comma-joined list made by
 * smsRecipients has the form that multiSendRequest splits again.
 */
#include "contacts/AddressBookSms.h"

#include "platform/Db.h"

#include <QUrl>

#include <algorithm>

namespace hv {

namespace {

QString absmsEncode(const QString& v) {
    QString t = v;
    // Done before encoding, as the percent sign would itself be encoded otherwise: "Hi%0aAll"
    // becomes "Hi%0AAll", not "Hi%250aAll".
    t.replace(QLatin1String("%0a"), QLatin1String("\n"), Qt::CaseInsensitive);
    return QString::fromLatin1(QUrl::toPercentEncoding(t));
}

}  // namespace

SmsRecipients smsRecipients(const QStringList& mobiles, int limit, bool keepEmpty) {
    SmsRecipients out;
    // A flag, not a test for an empty list: a kept empty first entry leaves the list empty, yet
    // the next number still needs its comma.
    bool first = true;
    for (const QString& m : mobiles) {
        if (m.isEmpty() && !keepEmpty)
            continue;
        const int added = (first ? 0 : 1) + int(m.size());
        // Once one number fails to fit, all later ones are left out too, even shorter ones. With
        // limit 21, two numbers of 10 digits fit exactly (10 + 1 + 10).
        if (out.leftOut > 0 || out.list.size() + added > limit) {
            if (!m.isEmpty())
                ++out.leftOut;
            continue;
        }
        if (!first)
            out.list += QLatin1Char(',');
        out.list += m;
        first = false;
    }
    return out;
}

int smsCountOf(int characters) {
    // 159 characters give 1, 160 give 2, and from 1440 on the result stays 10.
    return std::min(characters / 160 + 1, 10);
}

QStringList accountMasterTemplates() {
    QStringList out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT OM1 FROM Material WHERE MaterialName = ? ORDER BY rowid"),
                       {QStringLiteral("Account Master")});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString multiSendRequest(const QString& recipients, const QString& text, const QString& gatewayPrefix,
                         const QString& mobilePart, const QString& messagePart, const QString& completeRequest) {
    if (completeRequest.size() >= 2)
        return completeRequest;
    QString numberPrefix;
    const int eq = mobilePart.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        const int next = mobilePart.indexOf(QLatin1Char('='), eq + 1);
        // Takes the text up to a second "=" or, without one, to the end.
        numberPrefix = mobilePart.mid(eq + 1, next < 0 ? -1 : next - eq - 1);
    }
    // Split and encoded singly so that the commas between numbers stay plain. With "to=91", the
    // list "111,222" becomes "to=91111,91222"; the first number gets its prefix from the mobile
    // part itself.
    const QStringList numbers = recipients.split(QLatin1Char(','));
    QStringList encoded;
    for (int i = 0; i < numbers.size(); ++i)
        encoded << absmsEncode(i > 0 && numbers.size() >= 2 ? numberPrefix + numbers.at(i) : numbers.at(i));
    return gatewayPrefix + QLatin1Char('&') + mobilePart + encoded.join(QLatin1Char(',')) + QLatin1Char('&') +
           messagePart + absmsEncode(text);
}

}  // namespace hv
