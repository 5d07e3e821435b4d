#include "app/SmsGateway.h"

#include "app/CompanyOptions.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Http.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace hv {

namespace {

std::mutex g_gatewayOnlineMutex;
std::optional<bool> g_gatewayOnlineOverride;

bool gatewayYes(const QVariant& v) {
    const QString s = v.toString().trimmed();
    return s == QLatin1String("1") || s == QLatin1String("-1") || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString gatewayValue(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("%0a"), QLatin1String("\n"), Qt::CaseInsensitive);
    return QString::fromLatin1(QUrl::toPercentEncoding(t));
}

// An interface other than the loopback one that reports itself up (or "unknown", as point-to-point
// and some virtual interfaces do while they carry traffic).
bool gatewayInterfaceUp() {
    QDir net(QStringLiteral("/sys/class/net"));
    if (!net.exists())
        return true;  // nothing to ask: the request itself will tell
    for (const QString& name : net.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (name == QLatin1String("lo"))
            continue;
        QFile f(net.filePath(name + QStringLiteral("/operstate")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray state = f.readAll().trimmed();
        if (state == "up" || state == "unknown")
            return true;
    }
    return false;
}

}  // namespace

GatewaySettings loadGatewaySettings() {
    const CompanyOptions& o = companyOptions();
    GatewaySettings s;
    s.part1 = o.smsGatewayBase;
    s.part2 = o.smsMobileKey;
    s.part3 = o.smsTextKey;
    s.ownerMobile = o.smsOwnerMobile;
    s.sendOwner = gatewayYes(o.smsToOwner);
    return s;
}

void storeGatewaySettings(const GatewaySettings& s) {
    CompanyOptions o;
    o.smsGatewayBase = s.part1;
    o.smsMobileKey = s.part2;
    o.smsTextKey = s.part3;
    o.smsOwnerMobile = s.ownerMobile;
    o.smsToOwner = s.sendOwner ? QStringLiteral("1") : QStringLiteral("0");
    storeSmsGatewayFields(o);
}

QString gatewayRequestUrl(const QString& part1, const QString& part2, const QString& mobile, const QString& part3,
                          const QString& text) {
    return part1 + part2 + gatewayValue(mobile) + part3 + gatewayValue(text);
}

QString maskedGatewayUrl(const QString& url) {
    QString head = url;
    QString query;
    const int q = url.indexOf(QLatin1Char('?'));
    if (q >= 0) {
        head = url.left(q);
        query = url.mid(q + 1);
    }
    static const QRegularExpression userInfo(QStringLiteral("://[^/@]*@"));
    head.replace(userInfo, QStringLiteral("://***@"));
    if (q < 0)
        return head;
    QStringList items;
    for (const QString& item : query.split(QLatin1Char('&'))) {
        if (item.isEmpty())
            continue;
        const int eq = item.indexOf(QLatin1Char('='));
        items << (eq < 0 ? QStringLiteral("***") : item.left(eq) + QStringLiteral("=***"));
    }
    return head + QLatin1Char('?') + items.join(QLatin1Char('&'));
}

QString SendGatewaySMS(const QString& part1, const QString& part2, const QString& part3, const QString& mobile,
                       const QString& text) {
    return HttpGetText(gatewayRequestUrl(part1, part2, mobile, part3, text));
}

void writeSmsLog(const QString& gatewayUrl, const QString& reply, const QString& mobile, const QString& text,
                 const QDateTime& when) {
    const QString connection = QString::fromUtf8(SmsDb);
    if (!Db::isOpen(connection))
        return;
    insertRow(connection, QStringLiteral("Printing1"),
              {{QStringLiteral("FromDate"), isoDate(when.date())},
               {QStringLiteral("ToDate"), when.time().toString(QStringLiteral("HH:mm"))},
               {QStringLiteral("M1"), maskedGatewayUrl(gatewayUrl)},
               {QStringLiteral("M2"), reply},
               {QStringLiteral("M3"), mobile},
               {QStringLiteral("M4"), text}});
}

bool internetConnected() {
    {
        std::lock_guard<std::mutex> lock(g_gatewayOnlineMutex);
        if (g_gatewayOnlineOverride)
            return *g_gatewayOnlineOverride;
    }
    return gatewayInterfaceUp();
}

void setConnectivityOverride(std::optional<bool> online) {
    std::lock_guard<std::mutex> lock(g_gatewayOnlineMutex);
    g_gatewayOnlineOverride = online;
}

std::optional<QString> SendGatewaySMSWhenOnline(const QString& part1, const QString& part2, const QString& part3,
                                                const QString& mobile, const QString& text) {
    if (!internetConnected())
        return std::nullopt;
    return SendGatewaySMS(part1, part2, part3, mobile, text);
}

}  // namespace hv
