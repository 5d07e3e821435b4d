#pragma once
// What the home panel shows, read as values: the status line (default printer, time of the last
// backup of the company open, date of the latest voucher and the number of vouchers), the partner's branding
// and the featured help video; and the address of the video-view report.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace hv {

// The status line's printer part before a default printer is known.
QString homePrinterPlaceholder();
// "Printer: " and the printer's name; the placeholder when there is none.
QString homePrinterText(const QString& printerName);
// The time of the last backup as "dd-MMM-yy", with the time ("hh:mm:ss AM/PM") unless it is
// midnight; empty when there was none.
QString homeBackupText(const QDateTime& lastBackup);
// "Entry Upto: dd-MM-yyyy,count"; empty when the company has no voucher.
QString homeEntryText(const std::optional<QDate>& latest, qint64 vouchers);
// The status line: printer, backup and entry parts between "|" with five blanks each side.
QString homeStatusLine(const QString& printerText, const QString& backupText, const QString& entryText);

// Read from the open databases (each throws DbError).
// The last backup of the company open, manual or closing (lastCompanyBackup); invalid when it
// has none, or no company is open.
QDateTime lastBackupOfOpenCompany();
qint64 voucherCount();                     // the company's vouchers
QString homeEntryTextNow();                // the entry part for the open company

struct HomeBranding {
    QByteArray picture;    // the background picture file's bytes; empty for none
    QString website;       // OM2
    QString liveChat;      // OM3
    QString email;
    bool showDateBlock = true;  // OT7 empty or "N"
};
HomeBranding readHomeBranding();

struct HomeVideo {
    qint64 id = 0;
    QString title, description, link;
};
// The featured video (first row); nullopt when there is none.
std::optional<HomeVideo> featuredVideo();

// The address of the video-view report: base + "/test/json.php" with type=getwatchvideo and the
// company's name, mobile, phone, city, e-mail, the product and the video, every value encoded.
// Empty when base is empty (nothing is reported).
QString watchVideoUrl(const QString& base, qint64 videoId);

}  // namespace hv
