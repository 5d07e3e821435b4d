#pragma once
// Sending a printed bill to the customer: its PDF is stored on the file-transfer server, a short
// link to the stored copy is asked of a URL-shortening service, and the link goes out by SMS
// through the package's gateway or in a WhatsApp click-to-chat text. Also the texts of the bill's
// e-mail and the general SMS sender offered to the bill window's opener.
//
// The server, its account and the web addresses are settings of the program (group "BillShare"
// of Halvane.ini): FtpHost, FtpPort, FtpUser, PublicHost (the web host that serves the stored
// copies), ShortenerHost and WhatsAppHost; AllowPlainFtp, FtpTimeout, FtpLowSpeedLimit and
// FtpLowSpeedTime rule the transfer. The account's password is no setting: it lives in the
// desktop keyring, or is asked for where none runs.
#include "platform/Amount.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>

namespace hv {

// A step of sending that failed; nothing after it was sent. number() is the error number of the
// standard error box.
class BillShareError : public std::runtime_error {
public:
    BillShareError(int number, const QString& message)
        : std::runtime_error(message.toStdString()), m_number(number), m_message(message) {}
    int number() const { return m_number; }
    QString message() const { return m_message; }

private:
    int m_number;
    QString m_message;
};

struct BillShareSettings {
    QString ftpHost;
    int ftpPort = 21;
    QString ftpUser;
    // The transfer is encrypted (FTP over TLS, asked for with AUTH) and refused when the server
    // offers no TLS; only with this set does it go on in plain FTP, password and file unencrypted.
    bool allowPlainFtp = false;
    int ftpTimeoutSeconds = 300;    // the whole transfer
    int ftpLowSpeedLimit = 512;     // bytes a second; slower than this ...
    int ftpLowSpeedSeconds = 30;    // ... for this long ends the transfer
    QString publicHost;     // "https://host" the stored copies are served from
    QString shortenerHost;  // "https://host" of the URL-shortening service
    QString whatsAppHost;   // "https://host" of WhatsApp's click-to-chat address
};
BillShareSettings loadBillShareSettings();
void storeBillShareSettings(const BillShareSettings& s);

// The folder of the file-transfer server the bill PDFs go to, and the path they are served under.
inline constexpr const char* kBillUploadFolder = "/public_html/cloud/pdfs/";
inline constexpr const char* kBillPublicFolder = "/cloud/pdfs/";

// The name the PDF is stored under on the server: the local file's name with a unique part added
// before ".pdf", so that no other bill (of this or another installation) can take its place.
QString UploadNameFor(const QString& localPdf);

// The text the bill window shows while plain FTP is allowed.
QString PlainFtpWarning();

// The password of the file-transfer account for one upload: the one kept in the keyring, or one
// typed into a box that does not show it. A password an older version kept in Halvane.ini
// (BillShare/FtpPassword) is taken from there once, moved into the keyring when one runs and
// removed from the file. nullopt when the box is cancelled.
struct FileTransferPassword {
    QString value;
    bool kept = false;  // it is in the keyring
};
std::optional<FileTransferPassword> FileTransferPasswordForSending(const BillShareSettings& s);
// After an upload with p: a typed password that served is kept in the keyring (when one runs);
// a kept one the server refused leaves it, so that the next upload asks again.
void AfterFileTransfer(const BillShareSettings& s, const FileTransferPassword& p, bool stored, bool loginRefused);

// Stores the local file on the server under kBillUploadFolder + remoteName, logged in with
// password, and waits for the end of the transfer: over TLS unless plain FTP is allowed, within
// the settings' overall and low-speed limits, and until cancel (when given) becomes true. Throws
// BillShareError when the server is not set, cannot be reached, offers no TLS, refuses the login
// or the file, stalls, or the transfer is cancelled or does not complete.
void UploadBillPdf(const BillShareSettings& s, const QString& password, const QString& localPdf,
                   const QString& remoteName, const std::atomic<bool>* cancel = nullptr);
// Whether a failure of UploadBillPdf is the server refusing the login.
bool IsLoginRefused(const BillShareError& e);

// The public address of a stored copy: PublicHost + kBillPublicFolder + the name.
QString PublicPdfAddress(const BillShareSettings& s, const QString& remoteName);

// The request to the URL-shortening service: ShortenerHost + "/create.php" with the query
// "format=simple&url=" and the address, percent-encoded.
QString ShortenerRequest(const BillShareSettings& s, const QString& longAddress);

// The service's reply as a link: accepted only when the whole reply (blanks and line ends around
// it aside) is one http or https address; otherwise throws BillShareError quoting the reply.
QString AcceptShortLink(const QString& reply);

// Asks the service for the short link of an address (one GET). Throws BillShareError.
QString ShortenAddress(const BillShareSettings& s, const QString& longAddress);

// The branding lines and the SMS gateway pieces of the package database (Develop).
struct BillPartner {
    QString brandingMobile;   // "Mobile :  " + mobile, or the maker's line without a Develop row
    QString brandingWebsite;  // Website, or the maker's address without a Develop row
    QString gatewayPart1;     // OM1
    QString gatewayPart2;     // OT3
    QString gatewayPart3;     // OT4
};
BillPartner ReadBillPartner();

// The bill's values as the texts take them.
struct BillShareValues {
    QString number;
    QString date;
    Amount amount;
    QString companyName;
};

// "Bill No. 12 Dated : 05-11-2024 Amount = 1250.00 Download from : <link> Thanks From : <company>
// Software Provied By :<website>".
QString BillSmsText(const BillShareValues& v, const QString& shortLink, const QString& website);
// "Invoice No. :12 Dated : ... Amounting To : 1250 (the plain decimal form) Issued By : ... Download PDF Copy From : ...".
QString BillWhatsAppText(const BillShareValues& v, const QString& shortLink, const QString& website,
                         const QString& brandingMobile);
// The click-to-chat address: WhatsAppHost + "/send" with "phone" (country code and number) and
// "text", both percent-encoded.
QString BillWhatsAppAddress(const BillShareSettings& s, const QString& countryCode, const QString& mobile,
                            const QString& text);
// The SMS request: the three gateway pieces with the mobile number and the text percent-encoded
// between them.
QString BillSmsRequest(const BillPartner& p, const QString& mobile, const QString& text);

// The general SMS sender's request address: FullAPI when it has two characters or more, else
// UserDeveloperAPI & "&" & MobText & the numbers & "&" & MsgText & the text, the numbers (a
// prefix from MobText after its "=" put before every number after the first) and the text
// percent-encoded.
QString SendMySmsAddress(QString myMob, const QString& myMsg, const QString& userDeveloperApi,
                         const QString& mobText, const QString& msgText, const QString& fullApi);

// The bill's e-mail: the checks before it is sent and the message.
struct BillMail {
    QString to;       // "Hello<address>"
    QString from;     // company "<" sender ">"
    QString toName, toAddress;      // the two parts of `to`
    QString fromName, fromAddress;  // the two parts of `from`
    QString subject;
    QString body;
    QString attachment;
};
// "Email address is not a valid gmail address. ..." when the sender is not a Gmail address,
// "Receiver's email address is not a valid email address. ..." when the receiver has no "@";
// empty when the mail may go.
QString BillMailRefusal(const QString& senderAddress, const QString& receiverAddress);
BillMail ComposeBillMail(const QString& companyName, const QString& senderAddress, const QString& receiverAddress,
                         const QString& billNumber, const QString& attachment);

// Seams to the desktop and the mail sender: tests record instead.
struct BillShareHooks {
    // Opens an address in the web browser; false when nothing could be started.
    std::function<bool(const QString& address)> openAddress;
    // Sends the bill's mail; throws on failure. By default through the mail server of the
    // program's settings, logged in as the sender with the password from the keyring (or asked),
    // on a worker thread while the waiting window shows; a cancelled send throws a cancelled
    // SmtpError.
    std::function<void(const BillMail& mail)> sendMail;
};
BillShareHooks& billShareHooks();

}  // namespace hv
