/*
 * Takes a printed bill's PDF to the customer: it uploads the file by FTP, derives its public
 * address, has that shortened, and builds the texts and request addresses for SMS, WhatsApp and
 * e-mail. The functions are separate steps for a caller to chain: one name from UploadNameFor
 * serves both UploadBillPdf and PublicPdfAddress, and the short link then goes into a message
 * text. A password has to be fetched before the upload, and AfterFileTransfer is told the outcome
 * afterwards. The same BillShareSettings value is meant to travel through a whole send, since its
 * host and user also identify the keyring entry. Browser and mail sender are reached through one
 * replaceable, process-wide set of hooks.
 */
#include "reports/BillShare.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "app/SmsGateway.h"
#include "app/WaitWindow.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Http.h"
#include "platform/Msg.h"
#include "platform/Settings.h"
#include "platform/Smtp.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>

namespace hv {

namespace {

// Loading and storing both append their key names directly to this prefix, so the closing slash,
// which separates group from key, has to stay.
const QString kBillShareGroup = QStringLiteral("BillShare/");

// A setting of bill sharing; the port, the transfer's limits, the plain-FTP switch (off) and
// WhatsApp's click-to-chat host have defaults in the program's settings defaults. The other hosts
// and the user name stay empty until they are set, and a share then stops with a message before
// anything is sent.
QVariant billShareSetting(const QString& key) {
    return settingValue(kBillShareGroup + key);
}

// A count of seconds or bytes of the settings; a value that is no positive number gives the
// default.
int billSharePositive(const QString& key, int fallback) {
    // Text such as "abc" fails the conversion, and "0" or "-5" fails the range test; both give the
    // fallback. Zero must not get through, because curl takes a zero timeout or low-speed value as
    // "no limit".
    bool ok = false;
    const int v = billShareSetting(key).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

// Where an older version kept the file-transfer password, in clear.
const QString kBillShareOldPasswordKey = QStringLiteral("BillShare/FtpPassword");

QString billShareHostBase(const QString& host) {
    QString h = host.trimmed();
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    if (!h.isEmpty() && !h.contains(QStringLiteral("://")))
        h = QStringLiteral("https://") + h;
    return h;
}

// curl's global set-up has to be done before the first easy handle is made. The once-flag lets
// every upload call this, from whichever thread, while the set-up itself runs a single time.
void billShareCurlInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets a unique_ptr own the handle, so that each throw in UploadBillPdf after its creation still
// releases it.
struct BillShareCurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// Feeds the PDF to curl. A return of 0 means end of file to curl, so a read error (-1 from QFile)
// must become the abort code; otherwise the transfer would not end as a failure of the read.
size_t billShareRead(char* buffer, size_t size, size_t count, void* source) {
    auto* f = static_cast<QFile*>(source);
    const qint64 n = f->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Reports every byte as taken, since a smaller count would make curl fail the transfer. Without a
// write function curl would print received data to standard output.
size_t billShareDiscard(char*, size_t size, size_t count, void*) { return size * count; }

const QString kBillMailDomain = QStringLiteral("@gmail.com");
const QString kBillMailSample = QStringLiteral("yourname@gmail.com");

// Builds the hooks used in normal running. The mail hook turns its own failures into
// BillShareError, with one exception: a cancelled send keeps its SmtpError type.
BillShareHooks billShareDefaultHooks() {
    BillShareHooks h;
    h.openAddress = [](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); };
    h.sendMail = [](const BillMail& m) {
        // The password belongs to the company logged in and the sender's address together. Without
        // one the send ends here, before the message is built.
        const std::optional<QString> password = mailPasswordForSending(login().CompanyID, m.fromAddress);
        if (!password)
            throw BillShareError(0, QStringLiteral("No password was given for ") + m.fromAddress + QLatin1Char('.'));
        // Only this local copy gets the sender's login; the rest of the server data stays as the
        // settings give it.
        SmtpServer server = mailServerSettings();
        server.user = m.fromAddress;
        server.password = *password;
        MailMessage mail;
        mail.fromName = m.fromName;
        mail.fromAddress = m.fromAddress;
        mail.toName = m.toName;
        mail.toAddress = m.toAddress;
        mail.subject = m.subject;
        mail.body = m.body;
        if (!m.attachment.isEmpty())
            mail.attachments << m.attachment;
        try {
            // The work uses server and mail by reference, so it relies on RunWhileWaiting not
            // returning before the work has ended.
            RunWhileWaiting(nullptr, QStringLiteral("Sending the bill by e-mail to %1 …").arg(m.toAddress),
                            [&](const std::atomic<bool>& cancel) { SendMail(server, mail, &cancel); });
        } catch (const SmtpError& e) {
            // Rethrown unchanged, so that the caller can tell a cancel by the user from a failure
            // worth an error box.
            if (e.cancelled())
                throw;
            throw BillShareError(e.number(), e.message());
        }
    };
    return h;
}

}  // namespace

BillShareSettings loadBillShareSettings() {
    BillShareSettings s;
    s.ftpHost = billShareSetting(QStringLiteral("FtpHost")).toString().trimmed();
    s.ftpPort = billShareSetting(QStringLiteral("FtpPort")).toInt();
    s.ftpUser = billShareSetting(QStringLiteral("FtpUser")).toString();
    s.allowPlainFtp = billShareSetting(QStringLiteral("AllowPlainFtp")).toBool();
    // The fallbacks are read from a default-constructed BillShareSettings, so the numbers stand in
    // the struct alone: a stored time-out of "0" gives 300 seconds.
    s.ftpTimeoutSeconds = billSharePositive(QStringLiteral("FtpTimeout"), BillShareSettings{}.ftpTimeoutSeconds);
    s.ftpLowSpeedLimit = billSharePositive(QStringLiteral("FtpLowSpeedLimit"), BillShareSettings{}.ftpLowSpeedLimit);
    s.ftpLowSpeedSeconds = billSharePositive(QStringLiteral("FtpLowSpeedTime"), BillShareSettings{}.ftpLowSpeedSeconds);
    s.publicHost = billShareSetting(QStringLiteral("PublicHost")).toString().trimmed();
    s.shortenerHost = billShareSetting(QStringLiteral("ShortenerHost")).toString().trimmed();
    s.whatsAppHost = billShareSetting(QStringLiteral("WhatsAppHost")).toString().trimmed();
    return s;
}

// The key names must match those in loadBillShareSettings. The account's password is not part of
// the struct and so is never written here.
void storeBillShareSettings(const BillShareSettings& s) {
    auto settings = openSettings();
    settings->setValue(kBillShareGroup + QStringLiteral("FtpHost"), s.ftpHost);
    settings->setValue(kBillShareGroup + QStringLiteral("FtpPort"), s.ftpPort);
    settings->setValue(kBillShareGroup + QStringLiteral("FtpUser"), s.ftpUser);
    settings->setValue(kBillShareGroup + QStringLiteral("AllowPlainFtp"), s.allowPlainFtp);
    settings->setValue(kBillShareGroup + QStringLiteral("FtpTimeout"), s.ftpTimeoutSeconds);
    settings->setValue(kBillShareGroup + QStringLiteral("FtpLowSpeedLimit"), s.ftpLowSpeedLimit);
    settings->setValue(kBillShareGroup + QStringLiteral("FtpLowSpeedTime"), s.ftpLowSpeedSeconds);
    settings->setValue(kBillShareGroup + QStringLiteral("PublicHost"), s.publicHost);
    settings->setValue(kBillShareGroup + QStringLiteral("ShortenerHost"), s.shortenerHost);
    settings->setValue(kBillShareGroup + QStringLiteral("WhatsAppHost"), s.whatsAppHost);
}

// Only the last extension is dropped: "Bill.12.pdf" becomes "Bill.12_", 32 hexadecimal digits and
// ".pdf". Each call gives a different name, so the caller must keep the result and use it for both
// the upload and the public address.
QString UploadNameFor(const QString& localPdf) {
    return QFileInfo(localPdf).completeBaseName() + QLatin1Char('_') +
           QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".pdf");
}

QString PlainFtpWarning() {
    return QStringLiteral("Plain FTP is allowed (setting BillShare/AllowPlainFtp): the file-transfer password and "
                          "the bills go to the server unencrypted.");
}

// Tries three sources in order: the old entry in the settings file, the keyring, and last the
// password box. The kept flag of the result tells AfterFileTransfer whether there is still
// something to store.
std::optional<FileTransferPassword> FileTransferPasswordForSending(const BillShareSettings& s) {
    {
        auto settings = openSettings();
        if (settings->contains(kBillShareOldPasswordKey)) {
            const QString old = settings->value(kBillShareOldPasswordKey).toString();
            // Removed and synced before the keyring is tried, so the clear copy leaves the file
            // even when storing fails. The password then serves this upload with kept false, and
            // AfterFileTransfer tries to store it again if the upload succeeds. An empty old entry
            // is just dropped and the search goes on in the keyring.
            settings->remove(kBillShareOldPasswordKey);
            settings->sync();
            if (!old.isEmpty()) {
                const bool kept =
                    storeFileTransferPassword(s.ftpHost, s.ftpUser, old).status == KeyringStatus::Ok;
                return FileTransferPassword{old, kept};
            }
        }
    }
    // An empty value counts as no password, and every status other than Ok leads to the box, so a
    // desktop without a keyring can still send.
    const KeyringAnswer a = readFileTransferPassword(s.ftpHost, s.ftpUser);
    if (a.status == KeyringStatus::Ok && !a.value.isEmpty())
        return FileTransferPassword{a.value, true};
    const std::optional<QString> typed =
        Msg::secret(QStringLiteral("Enter the password of the file-transfer account %1 at %2").arg(s.ftpUser, s.ftpHost),
                    QStringLiteral("File Transfer Password"));
    if (!typed)
        return std::nullopt;
    return FileTransferPassword{*typed, false};
}

// Acts in two cases only: a password not yet kept that worked is stored, and a kept one that was
// refused is removed. A time-out or cancel leaves a kept password alone, as it says nothing about
// the password. The settings must be those the password was fetched with, because host and user
// name the entry.
void AfterFileTransfer(const BillShareSettings& s, const FileTransferPassword& p, bool stored, bool loginRefused) {
    if (stored && !p.kept)
        storeFileTransferPassword(s.ftpHost, s.ftpUser, p.value);  // without a keyring it is asked next time
    else if (loginRefused && p.kept)
        removeFileTransferPassword(s.ftpHost, s.ftpUser);
}

// Works because UploadBillPdf passes curl's result code on as the error number. Errors of other
// steps use the same class with numbers of another origin, so ask this only about an upload.
bool IsLoginRefused(const BillShareError& e) { return e.number() == int(CURLE_LOGIN_DENIED); }

// Blocks until the transfer has ended, so a window that must stay responsive has to call it from a
// worker thread. What can be checked locally comes first; then each curl result with a clearer
// explanation gets its own message before the general one. Returning normally means curl reported
// success and the full size was sent.
void UploadBillPdf(const BillShareSettings& s, const QString& password, const QString& localPdf,
                   const QString& remoteName, const std::atomic<bool>* cancel) {
    if (s.ftpHost.isEmpty())
        throw BillShareError(0, QStringLiteral("No file-transfer server is set for sending bills "
                                               "(setting BillShare/FtpHost)."));
    // Declared before the curl handle and therefore destroyed after it, so the pointer given to
    // the read function stays valid as long as the handle exists.
    QFile file(localPdf);
    if (!file.open(QIODevice::ReadOnly))
        throw BillShareError(75, QStringLiteral("The PDF file %1 cannot be read: %2").arg(localPdf, file.errorString()));
    billShareCurlInit();
    std::unique_ptr<CURL, BillShareCurlFree> h(curl_easy_init());
    if (!h)
        throw BillShareError(CURLE_FAILED_INIT, QStringLiteral("The file transfer could not be prepared."));
    QString host = s.ftpHost;
    host.remove(QRegularExpression(QStringLiteral("^[A-Za-z]+://")));
    // "%2F" makes the folder absolute: it is the server's own root folder, not the login's
    const QByteArray url = (QStringLiteral("ftp://") + host + QLatin1Char(':') + QString::number(s.ftpPort) +
                            QStringLiteral("/%2F") + QString::fromUtf8(kBillUploadFolder).mid(1) +
                            QString::fromLatin1(QUrl::toPercentEncoding(remoteName)))
                               .toUtf8();
    const QByteArray user = s.ftpUser.toUtf8();
    const QByteArray passwordText = password.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwordText.constData());
    // TLS before the login, or nothing at all: a server that offers none never sees the
    // password, unless plain FTP is allowed in the settings
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.allowPlainFtp ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Names the full path in the store command instead of changing into each folder first.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, billShareRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    // Tells curl how many bytes to expect; the same size is compared with the count sent after the
    // transfer.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, billShareDiscard);
    // Keeps curl from using signals for its time-outs, which is needed in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // These two limit single waits, for the connection and for each server response; the overall
    // time-out below still caps their sum.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    // a server that stops taking the file, or takes it too slowly, does not hold the window
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(s.ftpTimeoutSeconds));
    // With the defaults, a rate below 512 bytes a second for 30 seconds ends the transfer. curl
    // reports this with the same code as the overall time-out, so both give the message about a
    // server that stopped answering.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, long(s.ftpLowSpeedLimit));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(s.ftpLowSpeedSeconds));
    // closed by this handle when done, where the cancel check still holds (see SendMail)
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    setTransferCancel(c, cancel);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode rc = curl_easy_perform(c);
    // The flag is checked as well because billShareRead's abort gives the same curl code. A PDF
    // that could not be read thus falls through to the general failure message instead of being
    // reported as cancelled.
    if (rc == CURLE_ABORTED_BY_CALLBACK && cancel && cancel->load())
        throw BillShareError(int(rc), QStringLiteral("The file transfer was cancelled; the PDF was not sent."));
    if (rc == CURLE_USE_SSL_FAILED)
        throw BillShareError(int(rc), QStringLiteral("The file-transfer server %1 offers no encrypted connection (TLS), "
                                                     "so neither the password nor the PDF was sent. Plain FTP is used "
                                                     "only when the setting BillShare/AllowPlainFtp allows it.")
                                          .arg(host));
    if (rc == CURLE_OPERATION_TIMEDOUT)
        throw BillShareError(int(rc), QStringLiteral("The file transfer was ended because the server stopped "
                                                     "answering or taking the PDF; the PDF was not sent."));
    if (rc != CURLE_OK) {
        // curl does not fill the buffer for every error; it was zeroed at the start, so empty
        // means no detail was given and the code's standard text is used.
        QString why = QString::fromUtf8(errorBuffer);
        if (why.isEmpty())
            why = QString::fromUtf8(curl_easy_strerror(rc));
        throw BillShareError(int(rc), QStringLiteral("The PDF could not be stored on the file-transfer server: %1")
                                          .arg(why));
    }
    // A second check after curl's success: if the file gave fewer bytes than its size, the stored
    // PDF is incomplete and its link must not go out.
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (qint64(sent) != file.size())
        throw BillShareError(int(CURLE_PARTIAL_FILE),
                             QStringLiteral("The PDF could not be stored on the file-transfer server: %1 of %2 bytes "
                                            "were sent.")
                                 .arg(qint64(sent))
                                 .arg(file.size()));
}

// Encodes the name exactly as UploadBillPdf does, so the address leads to the stored file. The
// public folder is the upload folder without "/public_html", and the two constants have to be
// changed together.
QString PublicPdfAddress(const BillShareSettings& s, const QString& remoteName) {
    return billShareHostBase(s.publicHost) + QString::fromUtf8(kBillPublicFolder) +
           QString::fromLatin1(QUrl::toPercentEncoding(remoteName));
}

QString ShortenerRequest(const BillShareSettings& s, const QString& longAddress) {
    return buildQueryUrl(billShareHostBase(s.shortenerHost) + QStringLiteral("/create.php"),
                         {{QStringLiteral("format"), QStringLiteral("simple")}, {QStringLiteral("url"), longAddress}});
}

// Guards the text sent to the customer, since a service may answer with an error message or a web
// page instead of a link. "Error: bad address" is refused for its blanks, and "host/abc" for its
// lack of a scheme.
QString AcceptShortLink(const QString& reply) {
    const QString link = reply.trimmed();
    // Strict mode makes malformed text invalid, where the tolerant default would try to correct
    // it.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (link.isEmpty() || link.contains(blank) || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw BillShareError(0, QStringLiteral("The URL-shortening service did not answer with a link. Its answer "
                                               "was: %1")
                                    .arg(link.left(200)));
    return link;
}

// Failures of the request are rethrown as BillShareError with number and message unchanged, so a
// caller of the sending steps handles one type.
QString ShortenAddress(const BillShareSettings& s, const QString& longAddress) {
    if (s.shortenerHost.isEmpty())
        throw BillShareError(0, QStringLiteral("No URL-shortening service is set for sending bills "
                                               "(setting BillShare/ShortenerHost)."));
    QString reply;
    try {
        reply = HttpGetText(ShortenerRequest(s, longAddress));
    } catch (const HttpError& e) {
        throw BillShareError(e.number(), e.message());
    }
    return AcceptShortLink(reply);
}

// Uses only the first row of the table. Without a row the branding falls back to fixed lines and
// the three gateway pieces stay empty, so an SMS request has nothing to be built on.
BillPartner ReadBillPartner() {
    BillPartner p;
    const QVector<QVariantMap> found =
        rows(QString::fromUtf8(PackageDb), QStringLiteral("SELECT Mobile, Website, OM1, OT3, OT4 FROM Develop"));
    if (found.isEmpty()) {
        p.brandingMobile = QStringLiteral("Mobile :  ");
        p.brandingWebsite = QStringLiteral("www.halvane.in");
        return p;
    }
    const QVariantMap& r = found.first();
    // A database null, or a column absent from the row, becomes an empty text.
    auto text = [&r](const char* column) {
        const QVariant v = r.value(QString::fromUtf8(column));
        return v.isNull() ? QString() : v.toString();
    };
    p.brandingMobile = QStringLiteral("Mobile :  ") + text("Mobile");
    p.brandingWebsite = text("Website");
    p.gatewayPart1 = text("OM1");
    p.gatewayPart2 = text("OT3");
    p.gatewayPart3 = text("OT4");
    return p;
}

// Returns the text unencoded; BillSmsRequest encodes it when it is put into the request, so
// encoding it here as well would spoil the message.
QString BillSmsText(const BillShareValues& v, const QString& shortLink, const QString& website) {
    return QStringLiteral("Bill No. ") + v.number + QStringLiteral(" Dated : ") + v.date + QStringLiteral(" Amount = ") +
           v.amount.format00() + QStringLiteral(" Download from : ") + shortLink + QStringLiteral(" Thanks From : ") +
           v.companyName + QStringLiteral("Software Provied By :") + website;
}

// Plain text like the SMS version, encoded later by BillWhatsAppAddress.
QString BillWhatsAppText(const BillShareValues& v, const QString& shortLink, const QString& website,
                         const QString& brandingMobile) {
    return QStringLiteral("Invoice No. :") + v.number + QStringLiteral(" Dated : ") + v.date +
           QStringLiteral(" Amounting To : ") + v.amount.plain() + QStringLiteral(" Issued By : ") + v.companyName +
           QStringLiteral(" Download PDF Copy From : ") + shortLink +
           QStringLiteral(" .....Whatsapp message sent from Our ERP Software ERP Software With Billing, Financial "
                          "Accounting, Stock Management, Point of Sale(POS), Barcode Printing, Free Mail, Free SMS, "
                          "Free Whatsapp | Free Demo Version Available By ") +
           website + QStringLiteral(" Call for More details: Mobile: ") + brandingMobile;
}

// Code and number are joined as they come: "91" and "12345" give the phone value "9112345". Blanks
// or a plus sign in either are not removed here, so the caller supplies bare digits.
QString BillWhatsAppAddress(const BillShareSettings& s, const QString& countryCode, const QString& mobile,
                            const QString& text) {
    return buildQueryUrl(billShareHostBase(s.whatsAppHost) + QStringLiteral("/send"),
                         {{QStringLiteral("phone"), countryCode + mobile}, {QStringLiteral("text"), text}});
}

// The order of the arguments is the order in the request: OM1, OT3, the number, OT4, the text.
QString BillSmsRequest(const BillPartner& p, const QString& mobile, const QString& text) {
    return gatewayRequestUrl(p.gatewayPart1, p.gatewayPart2, mobile, p.gatewayPart3, text);
}

// With myMob "98,97" and mobText "to=91", the prefix is "91", the list becomes "98,9197" and the
// request contains "to=9198,9197". The first number needs no prefix of its own because mobText,
// placed directly before it, already ends in one. myMob is taken by value because it is rewritten
// on the way.
QString SendMySmsAddress(QString myMob, const QString& myMsg, const QString& userDeveloperApi, const QString& mobText,
                         const QString& msgText, const QString& fullApi) {
    // A complete address overrides everything; the other arguments are then ignored and nothing is
    // encoded.
    if (fullApi.size() >= 2)
        return fullApi;
    // Without "=", or with nothing after it as in "to=", the prefix is empty and the numbers stay
    // as given.
    const int eq = mobText.indexOf(QLatin1Char('='));
    const QString prefix = eq < 0 ? QString() : mobText.mid(eq + 1);
    const QStringList numbers = myMob.split(QLatin1Char(','));
    if (!prefix.isEmpty() && numbers.size() > 1) {
        myMob = numbers.first();
        for (int i = 1; i < numbers.size(); ++i)
            myMob += QLatin1Char(',') + prefix + numbers.at(i);
    }
    // the numbers keep their separating commas; everything else is encoded
    QStringList encoded;
    // Split before encoding, because encoding the whole list would turn its commas into "%2C".
    for (const QString& n : myMob.split(QLatin1Char(',')))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(n));
    return userDeveloperApi + QLatin1Char('&') + mobText + encoded.join(QLatin1Char(',')) + QLatin1Char('&') + msgText +
           QString::fromLatin1(QUrl::toPercentEncoding(myMsg));
}

// The sender is tested first, so when both addresses are wrong only the sender's message is
// returned. An empty address fails its test too.
QString BillMailRefusal(const QString& senderAddress, const QString& receiverAddress) {
    if (!senderAddress.contains(kBillMailDomain))
        return QStringLiteral("Email address is not a valid gmail address. Please enter correct gmail address like ") +
               kBillMailSample + QLatin1Char('.');
    if (!receiverAddress.contains(QLatin1Char('@')))
        return QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address "
                              "like ") +
               kBillMailSample + QLatin1Char('.');
    return QString();
}

// Checks nothing itself, so call BillMailRefusal first. The default mail hook sends from the
// separate name and address fields; the combined to and from repeat the same values in one line.
// An empty attachment is allowed, and the hook then sends the mail without one.
BillMail ComposeBillMail(const QString& companyName, const QString& senderAddress, const QString& receiverAddress,
                         const QString& billNumber, const QString& attachment) {
    BillMail m;
    m.toName = QStringLiteral("Hello");
    m.toAddress = receiverAddress;
    m.fromName = companyName;
    m.fromAddress = senderAddress;
    m.to = m.toName + QLatin1Char('<') + receiverAddress + QLatin1Char('>');
    m.from = companyName + QLatin1Char('<') + senderAddress + QLatin1Char('>');
    m.subject = QStringLiteral("Kindly Find Attached herewith Invoice No. :") + billNumber;
    m.body = QStringLiteral("Kindly Find Attached herewith Invoice No. :") + QStringLiteral("\r\r......") +
             QStringLiteral("Mail Sent Via Halvane |   A Complete Business Solution  By www.halvane.in");
    m.attachment = attachment;
    return m;
}

// Made on the first call, and the same object is returned every time, so a replaced hook stays in
// force for all later sends. No lock guards it; replace hooks before a send starts.
BillShareHooks& billShareHooks() {
    static BillShareHooks hooks = billShareDefaultHooks();
    return hooks;
}

}  // namespace hv
