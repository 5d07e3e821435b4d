#include "app/SmsGateway.h"

#include "app/CompanyOptions.h"
#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Http.h"
#include "platform/Msg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QVector>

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

// ---- the gateway's secret ----

// One secret value in the texts: its text, where it stands and its name.
struct GatewaySlot {
    int text = 0;
    int start = 0;
    int length = 0;
    QString name;
};

// Every secret value of the texts, in order: the password of an address
// (scheme://user:password@host) and the value of each query parameter whose name marks a secret.
// A parameter is a piece between "?" and "&" holding "=", its name before the first "=", which no
// "/" of a path holds; one of no value carries nothing.
QVector<GatewaySlot> gatewaySlots(const QStringList& texts) {
    static const QRegularExpression userInfo(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.\\-]*://[^/?#@:]*:([^/?#@]*)@"));
    QVector<GatewaySlot> out;
    QHash<QString, int> seen;
    const auto add = [&](int text, int start, int length, const QString& base) {
        const int n = ++seen[base];
        out.append({text, start, length, n == 1 ? base : base + QStringLiteral("#") + QString::number(n)});
    };
    for (int t = 0; t < texts.size(); ++t) {
        const QString& s = texts[t];
        const QRegularExpressionMatch m = userInfo.match(s);
        if (m.hasMatch() && m.capturedLength(1) > 0)
            add(t, int(m.capturedStart(1)), int(m.capturedLength(1)), QStringLiteral("@password"));
        qsizetype pos = 0;
        while (pos <= s.size()) {
            qsizetype end = pos;
            while (end < s.size() && s[end] != QLatin1Char('&') && s[end] != QLatin1Char('?'))
                ++end;
            const QString piece = s.mid(pos, end - pos);
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            if (eq > 0 && eq + 1 < piece.size()) {
                const QString name = piece.left(eq);
                if (!name.contains(QLatin1Char('/')) && isGatewaySecretName(name))
                    add(t, int(pos + eq + 1), int(piece.size() - eq - 1), name.trimmed().toLower());
            }
            pos = end + 1;
        }
    }
    return out;
}

// The texts with each slot's value given by value(slot) (the slot's own text when nullopt).
template <class F>
QStringList gatewayReplaced(const QStringList& texts, const QVector<GatewaySlot>& places, F value) {
    QStringList out = texts;
    for (auto it = places.crbegin(); it != places.crend(); ++it)
        if (const std::optional<QString> v = value(*it))
            out[it->text].replace(it->start, it->length, *v);
    return out;
}

QString gatewaySlotText(const QStringList& texts, const GatewaySlot& slot) {
    return texts[slot.text].mid(slot.start, slot.length);
}

QString gatewaySecretKey(int companyId) { return QStringLiteral("company-%1-sms-gateway").arg(companyId); }

QMap<QString, QString> gatewayKeptSecrets(int companyId) {
    QMap<QString, QString> out;
    const KeyringAnswer a = readSecret(gatewaySecretKey(companyId));
    if (a.status != KeyringStatus::Ok)
        return out;
    const QJsonObject o = QJsonDocument::fromJson(a.value.toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

KeyringAnswer gatewayKeepSecrets(int companyId, const QMap<QString, QString>& secrets) {
    if (secrets.isEmpty())
        return removeSecret(gatewaySecretKey(companyId));
    QJsonObject o;
    for (auto it = secrets.begin(); it != secrets.end(); ++it)
        o.insert(it.key(), it.value());
    return writeSecret(gatewaySecretKey(companyId), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

QStringList gatewayPartsOf(const SmsGatewayParts& p) { return {p.base, p.mobileKey, p.textKey}; }

// The secrets the options row that counts (the last) holds in clear, as an older version wrote it.
QMap<QString, QString> gatewayRowSecretsInClear(const QVector<SmsGatewayParts>& rows) {
    return rows.isEmpty() ? QMap<QString, QString>() : gatewaySecretsInClear(gatewayPartsOf(rows.last()));
}

}  // namespace

bool isGatewaySecretName(const QString& name) {
    QString letters;
    for (const QChar c : name.toLower())
        if (c.isLetter())
            letters += c;
    if (letters == QLatin1String("pin"))
        return true;
    for (const char* word : {"pass", "pwd", "psw", "secret", "token", "key", "auth", "hash"})
        if (letters.contains(QLatin1String(word)))
            return true;
    return false;
}

QStringList markedGatewayTexts(const QStringList& texts) {
    return gatewayReplaced(texts, gatewaySlots(texts),
                           [](const GatewaySlot&) { return std::optional<QString>(QString::fromLatin1(kGatewaySecretMark)); });
}

QMap<QString, QString> gatewaySecretsInClear(const QStringList& texts) {
    QMap<QString, QString> out;
    for (const GatewaySlot& slot : gatewaySlots(texts)) {
        const QString value = gatewaySlotText(texts, slot);
        if (value != QLatin1String(kGatewaySecretMark))
            out.insert(slot.name, value);
    }
    return out;
}

QString gatewaySecretNotKeptText() {
    return QStringLiteral("No desktop keyring is available, so the SMS gateway's password was not stored.\n"
                          "It will be asked for when an SMS is sent.");
}

QString gatewaySecretNotGivenText() {
    return QStringLiteral("The SMS gateway's password was not given, so the SMS was not sent.");
}

QMap<QString, QString> moveGatewaySecretsOutOfOptions() {
    if (!Db::isOpen(QString::fromUtf8(CompanyDb)))
        return {};
    const QVector<SmsGatewayParts> rows = readSmsGatewaysOfEveryRow(companyDb());
    bool inClear = false;
    for (const SmsGatewayParts& p : rows)
        inClear = inClear || !gatewaySecretsInClear(gatewayPartsOf(p)).isEmpty();
    if (!inClear)
        return {};
    const QMap<QString, QString> taken = gatewayRowSecretsInClear(rows);
    QMap<QString, QString> kept = gatewayKeptSecrets(login().CompanyID);
    for (auto it = taken.begin(); it != taken.end(); ++it)
        kept.insert(it.key(), it.value());
    // Without a keyring the secret is not stored: it serves this use and is asked for after.
    gatewayKeepSecrets(login().CompanyID, kept);
    rewriteSmsGatewayParts([](const SmsGatewayParts& p) {
        const QStringList marked = markedGatewayTexts(gatewayPartsOf(p));
        return SmsGatewayParts{marked[0], marked[1], marked[2]};
    });
    return taken;
}

std::optional<QStringList> GatewaySecrets::fill(const QStringList& texts) {
    if (!gatewaySecretsInClear(texts).isEmpty()) {
        try {
            const QMap<QString, QString> moved = moveGatewaySecretsOutOfOptions();
            for (auto it = moved.begin(); it != moved.end(); ++it)
                m_kept.insert(it.key(), it.value());
        } catch (const DbError&) {
            // The row keeps its secret until a later use moves it; this send goes on.
        }
    }
    // The keyring is read at the first mark to fill.
    const auto readKept = [this] {
        if (m_read)
            return;
        m_read = true;
        const QMap<QString, QString> kept = gatewayKeptSecrets(login().CompanyID);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (!m_kept.contains(it.key()))
                m_kept.insert(it.key(), it.value());
    };
    bool cancelled = false;
    const QVector<GatewaySlot> places = gatewaySlots(texts);
    const QStringList out = gatewayReplaced(texts, places, [&](const GatewaySlot& slot) -> std::optional<QString> {
        if (cancelled || gatewaySlotText(texts, slot) != QLatin1String(kGatewaySecretMark))
            return std::nullopt;
        if (m_asked.contains(slot.name))
            return m_asked.value(slot.name);
        readKept();
        if (m_kept.contains(slot.name))
            return m_kept.value(slot.name);
        const QString shown = slot.name == QLatin1String("@password") ? QStringLiteral("the password of its address")
                                                                       : slot.name.section(QLatin1Char('#'), 0, 0);
        const std::optional<QString> typed =
            Msg::secret(QStringLiteral("Enter the SMS gateway's %1 (its Part 1 shows %2 in its place)")
                            .arg(shown, QString::fromLatin1(kGatewaySecretMark)),
                        QStringLiteral("SMS Gateway Password"));
        if (!typed) {
            cancelled = true;
            return std::nullopt;
        }
        m_asked.insert(slot.name, *typed);
        return *typed;
    });
    if (cancelled)
        return std::nullopt;
    return out;
}

void GatewaySecrets::keepAsked() {
    if (m_asked.isEmpty())
        return;
    QMap<QString, QString> all = m_kept;
    for (auto it = m_asked.begin(); it != m_asked.end(); ++it)
        all.insert(it.key(), it.value());
    // Where no keyring runs they are asked for again at the next use.
    if (gatewayKeepSecrets(login().CompanyID, all).status == KeyringStatus::Ok) {
        m_kept = all;
        m_asked.clear();
    }
}

void carryGatewaySecrets(int fromCompanyId, int toCompanyId) {
    const QMap<QString, QString> kept = gatewayKeptSecrets(fromCompanyId);
    if (!kept.isEmpty())
        gatewayKeepSecrets(toCompanyId, kept);
}

void removeGatewaySecrets(int companyId) { removeSecret(gatewaySecretKey(companyId)); }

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

GatewaySecretKeeping storeGatewaySettings(const GatewaySettings& s) {
    const QStringList typed{s.part1, s.part2, s.part3};
    const QVector<GatewaySlot> places = gatewaySlots(typed);
    // A mark left as shown stands for the secret known: an older row's, still in clear, or the
    // keyring's.
    QMap<QString, QString> known = gatewayKeptSecrets(login().CompanyID);
    if (Db::isOpen(QString::fromUtf8(CompanyDb))) {
        const QMap<QString, QString> inRow = gatewayRowSecretsInClear(readSmsGatewaysOfEveryRow(companyDb()));
        for (auto it = inRow.begin(); it != inRow.end(); ++it)
            known.insert(it.key(), it.value());
    }
    QMap<QString, QString> keep;
    bool unknown = false;
    for (const GatewaySlot& slot : places) {
        const QString value = gatewaySlotText(typed, slot);
        if (value != QLatin1String(kGatewaySecretMark))
            keep.insert(slot.name, value);
        else if (known.contains(slot.name))
            keep.insert(slot.name, known.value(slot.name));
        else
            unknown = true;
    }
    const bool kept = gatewayKeepSecrets(login().CompanyID, keep).status == KeyringStatus::Ok;
    const QStringList marked = markedGatewayTexts(typed);
    CompanyOptions o;
    o.smsGatewayBase = marked[0];
    o.smsMobileKey = marked[1];
    o.smsTextKey = marked[2];
    o.smsOwnerMobile = s.ownerMobile;
    o.smsToOwner = s.sendOwner ? QStringLiteral("1") : QStringLiteral("0");
    storeSmsGatewayFields(o);
    if (places.isEmpty())
        return GatewaySecretKeeping::NoSecret;
    return kept && !unknown ? GatewaySecretKeeping::Kept : GatewaySecretKeeping::NotKept;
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
    GatewaySecrets secrets;
    const std::optional<QStringList> parts = secrets.fill({part1, part2, part3});
    if (!parts)
        throw HttpError(0, gatewaySecretNotGivenText());
    const QString reply = HttpGetText(gatewayRequestUrl((*parts)[0], (*parts)[1], mobile, (*parts)[2], text));
    secrets.keepAsked();
    return reply;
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
