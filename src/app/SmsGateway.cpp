#include "app/SmsGateway.h"

#include "platform/Db.h"
#include "platform/Http.h"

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
    GatewaySettings s;
    for (const QVariantMap& row : rows(companyDb(), QStringLiteral("SELECT OM1, OT9, OT10, OT11, YN3 FROM Options"))) {
        s.part1 = row.value(QStringLiteral("OM1")).toString();
        s.part2 = row.value(QStringLiteral("OT9")).toString();
        s.part3 = row.value(QStringLiteral("OT10")).toString();
        s.ownerMobile = row.value(QStringLiteral("OT11")).toString();
        s.sendOwner = gatewayYes(row.value(QStringLiteral("YN3")));
    }
    return s;
}

void storeGatewaySettings(const GatewaySettings& s) {
    QSqlDatabase db = companyDb();
    Transaction t(db);
    const QVariantList values{s.part1, s.part2, s.part3, s.ownerMobile,
                              s.sendOwner ? QStringLiteral("1") : QStringLiteral("0")};
    QSqlQuery q = exec(db, QStringLiteral("UPDATE Options SET OM1=?, OT9=?, OT10=?, OT11=?, YN3=?"), values);
    if (q.numRowsAffected() == 0)  // a company without its Options row keeps the settings all the same
        exec(db, QStringLiteral("INSERT INTO Options (OM1, OT9, OT10, OT11, YN3) VALUES (?, ?, ?, ?, ?)"), values);
    t.commit();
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
