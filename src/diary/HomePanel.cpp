/*
 * Prepares what the home panel shows: the status line's texts, the branding, the featured video
 * and the address for watching it. The text functions work only on their arguments, while
 * homeEntryTextNow, lastBackupOfOpenCompany and the readers fetch current values at each call and
 * keep nothing. Branding and video come from PackageDb; the voucher count and the caller's details
 * in the address come from the open company's database.
 */
#include "diary/HomePanel.h"

#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Http.h"

namespace hv {

QString homePrinterPlaceholder() { return QStringLiteral("\"Default '"); }

QString homePrinterText(const QString& printerName) {
    return printerName.isEmpty() ? homePrinterPlaceholder() : QStringLiteral("Printer: ") + printerName;
}

QString homeBackupText(const QDateTime& lastBackup) {
    if (!lastBackup.isValid())
        return QString();
    QString text = formatDateShort(lastBackup.date());
    // Midnight stands for a backup known by date only, so one made at exactly 00:00:00 also shows
    // without a time.
    if (lastBackup.time() != QTime(0, 0))
        text += QLatin1Char(' ') + formatTime12(lastBackup.time());
    return text;
}

QString homeEntryText(const std::optional<QDate>& latest, qint64 vouchers) {
    if (!latest)
        return QString();
    return QStringLiteral("Entry Upto: ") + formatDate(*latest) + QLatin1Char(',') + QString::number(vouchers);
}

// An empty part keeps its place: with no backup the line still has "Last Bkp: " and both bars.
QString homeStatusLine(const QString& printerText, const QString& backupText, const QString& entryText) {
    const QString bar = QStringLiteral("     |     ");
    return printerText + bar + QStringLiteral("Last Bkp: ") + backupText + bar + entryText;
}

QDateTime lastBackupOfOpenCompany() { return lastCompanyBackup(login().CompanyFolder); }

// Every voucher has its key: counted as rows, which SQLite does from the smallest index's pages
// without reading a row.
qint64 voucherCount() { return scalar(companyDb(), QStringLiteral("SELECT count(*) FROM Voucher")).toLongLong(); }

QString homeEntryTextNow() {
    // The latest voucher date is the one every book opens on.
    const std::optional<QDate> latest = latestVoucherDate();
    // Without a date homeEntryText returns an empty text whatever the count, so the vouchers are
    // not counted then.
    return homeEntryText(latest, latest ? voucherCount() : 0);
}

HomeBranding readHomeBranding() {
    HomeBranding b;
    const QVariantMap row = firstRow(PackageDb, QStringLiteral("SELECT MainPicture, OM2, OM3, Email, OT7 FROM Develop LIMIT 1"));
    if (row.isEmpty())
        return b;
    const QVariant pic = row.value(QStringLiteral("MainPicture"));
    // Only a blob is taken as the picture; a value stored as text or NULL gives an empty one.
    b.picture = pic.typeId() == QMetaType::QByteArray ? pic.toByteArray() : QByteArray();
    b.website = row.value(QStringLiteral("OM2")).toString();
    b.liveChat = row.value(QStringLiteral("OM3")).toString();
    b.email = row.value(QStringLiteral("Email")).toString();
    const QString dateBlock = row.value(QStringLiteral("OT7")).toString();
    // Shown for NULL, empty or exactly "N"; any other value, a lower-case "n" included, hides the
    // block.
    b.showDateBlock = dateBlock.isEmpty() || dateBlock == QLatin1String("N");
    return b;
}

std::optional<HomeVideo> featuredVideo() {
    const QVariantMap row =
        firstRow(PackageDb, QStringLiteral("SELECT VideoID, Title, Description, VideoLink FROM MainVideos LIMIT 1"));
    if (row.isEmpty())
        return std::nullopt;
    HomeVideo v;
    // Going through double also accepts an id stored as a real or as text like "7.0", which gives
    // 7; text that is no number gives 0.
    v.id = qint64(row.value(QStringLiteral("VideoID")).toDouble());
    v.title = row.value(QStringLiteral("Title")).toString();
    v.description = row.value(QStringLiteral("Description")).toString();
    v.link = row.value(QStringLiteral("VideoLink")).toString();
    return v;
}

QString watchVideoUrl(const QString& base, qint64 videoId) {
    // An empty base gives an empty address before the company is read.
    if (base.trimmed().isEmpty())
        return QString();
    const QVariantMap c = firstRow(companyDb(), QStringLiteral("SELECT CompanyName, city, Email, phone, mobile FROM Company LIMIT 1"));
    // If Company has no row, each of these values is empty and the address is still built.
    const auto v = [&c](const char* col) { return c.value(QString::fromLatin1(col)).toString(); };
    QString root = base.trimmed();
    // The path added below starts with its own slash, so a base ending in "//" loses both first.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return buildQueryUrl(root + QStringLiteral("/test/json.php"),
                         {{QStringLiteral("type"), QStringLiteral("getwatchvideo")},
                          {QStringLiteral("coname"), v("CompanyName")},
                          {QStringLiteral("mobile"), v("mobile")},
                          {QStringLiteral("phone"), v("phone")},
                          {QStringLiteral("cocity"), v("city")},
                          {QStringLiteral("coemail"), v("Email")},
                          {QStringLiteral("software"), QStringLiteral("vorla")},
                          {QStringLiteral("videoid"), QString::number(videoId)}});
}

}  // namespace hv
