#pragma once
// The SMS gateway: its settings in Options (Part 1, Part 2, Part 3, the owner's mobile and the
// owner's daily-summary switch), the request every sender makes to send one SMS, and the
// internet-connection check the senders make first.
//
// The gateway's secret never stands in Options: a provider's request carries a password, key or
// token as the value of a query parameter named for it (pwd=, password=, key=, apikey=, authkey=,
// token=, secret=, hash=, ...; isGatewaySecretName) or as the password of the address
// (http://user:password@host). The row keeps the parts with kGatewaySecretMark in place of each
// such value, and the values are kept in the desktop keyring under the company
// (company-<company-list id>-sms-gateway). A request is made with the values put back in place,
// so the provider receives the request as it was typed. A row an older version wrote, holding
// the secret in clear, has it moved into the keyring at its first use (a send, or a queue of the
// outstanding analysis) and written with the mark. Where no keyring runs the secret is not
// stored: it serves the use at hand and is asked for, in a box that does not show it, at each
// later use. Every log and message shows the request masked (maskedGatewayUrl).
#include <QMap>
#include <QString>
#include <QStringList>

class QDateTime;

#include <optional>

namespace hv {

struct GatewaySettings {
    QString part1;        // address, path and fixed parameters of the provider
    QString part2;        // between Part 1 and the mobile number ("&mobile=")
    QString part3;        // between the mobile number and the text ("&message=")
    QString ownerMobile;  // the owner's mobile for the daily summary
    bool sendOwner = false;  // the owner's daily-summary switch
};

// The settings of the open company's options record (empty columns give empty texts; the
// switch is yes for "1", "-1", "Y", "Yes" or "True").
GatewaySettings loadGatewaySettings();

// Stores the five values into the open company's options as typed, every value bound, in one
// transaction, and reads the options record again; the switch is written "1" or "0". The secret
// of the three parts goes into the keyring and the row takes the mark in its place; a mark left
// as the settings showed it keeps the secret kept (or the one an older row still holds). Throws
// DbError.
enum class GatewaySecretKeeping {
    NoSecret,  // the parts hold none
    Kept,      // every secret is in the keyring
    NotKept,   // no keyring runs (or it refused): the secret will be asked for at each use
};
GatewaySecretKeeping storeGatewaySettings(const GatewaySettings& s);
// What the settings say when the secret could not be kept.
QString gatewaySecretNotKeptText();

// ---- the gateway's secret ----

// What stands in Options, and in the settings' boxes, in place of each secret value.
inline constexpr const char* kGatewaySecretMark = "********";
// Whether a query parameter of this name carries a secret (letter case, blanks, "_" and "-" left
// out: "pwd", "Password", "api_key", "authkey", "token", "pin" ...).
bool isGatewaySecretName(const QString& name);
// The texts with each secret value replaced by the mark (one already marked stays).
QStringList markedGatewayTexts(const QStringList& texts);
// The secrets the texts hold in clear, by name (a parameter's name in small letters, "pwd#2" for
// its second, "@password" for the address's password).
QMap<QString, QString> gatewaySecretsInClear(const QStringList& texts);

// The secrets for one use of the gateway (one SMS, or one batch of them): the keyring read once,
// a secret it does not hold asked for once.
class GatewaySecrets {
public:
    // The texts (the three parts, or whole requests) as the gateway needs them: each mark filled
    // with its secret. A secret the texts hold in clear is sent as it stands, and an older row of
    // Options that holds one has it moved into the keyring first. nullopt when the user cancels a
    // secret asked for.
    std::optional<QStringList> fill(const QStringList& texts);
    // After a request the gateway answered: the secrets typed for this use are kept in the keyring
    // (where one runs), so that they are not asked for again.
    void keepAsked();

private:
    bool m_read = false;
    QMap<QString, QString> m_kept;   // as the keyring (or an older row) gave them
    QMap<QString, QString> m_asked;  // typed for this use
};
// "The SMS gateway's password was not given ...": a send whose secret box was cancelled.
QString gatewaySecretNotGivenText();

// Moves an older row's secrets out of Options (every row) into the keyring, the row writing the
// mark in their place; nothing when no row holds one or no company is open. Returns the secrets
// taken from the row that counts (the last), for the use at hand. Throws DbError.
QMap<QString, QString> moveGatewaySecretsOutOfOptions();

// A new year of the company takes the secret the keyring keeps for its previous year (the
// company-list ids of both); where none runs nothing is moved.
void carryGatewaySecrets(int fromCompanyId, int toCompanyId);
// A deleted company's secret leaves the keyring.
void removeGatewaySecrets(int companyId);

// The address of one gateway request: Part 1, Part 2, the mobile number, Part 3 and the text in
// this order. The three parts go in as typed; the mobile number and the text are percent-encoded
// (UTF-8), so that "&", "#", "=", "%", blanks and other letters reach the provider as typed. A
// "%0a" written in a text (templates and the daily summary use it for a line break) is a line
// break and is sent as one.
QString gatewayRequestUrl(const QString& part1, const QString& part2, const QString& mobile,
                          const QString& part3, const QString& text);

// The request address fit for a log or a message: scheme, host and path with every query value
// (the provider's user and key among them) replaced by "***".
QString maskedGatewayUrl(const QString& url);

// Sends one SMS through the gateway: one GET of gatewayRequestUrl() of the parts with their
// secret put back (GatewaySecrets), bounded by the program's HTTP time-outs; returns the
// provider's reply text, not interpreted. Throws HttpError when the request cannot be made or
// does not finish in time, or when the secret asked for is not given (nothing is sent).
QString SendGatewaySMS(const QString& part1, const QString& part2, const QString& part3, const QString& mobile,
                       const QString& text);

// Writes one row of the SMS log (SMS.db `Printing1`): the date and "HH:mm" of when, the gateway
// request masked (maskedGatewayUrl), the reply, the mobile and the text. Nothing when SMS.db is
// not open. Throws DbError.
void writeSmsLog(const QString& gatewayUrl, const QString& reply, const QString& mobile, const QString& text,
                 const QDateTime& when);

// Whether the computer has an internet connection: a network interface other than the loopback
// one is up. Tests force the answer with setConnectivityOverride (nullopt: look again).
bool internetConnected();
void setConnectivityOverride(std::optional<bool> online);

// The senders' step: sends when the computer is connected and returns the reply; returns
// nullopt, sending nothing, when it is not. Throws HttpError as SendGatewaySMS does.
std::optional<QString> SendGatewaySMSWhenOnline(const QString& part1, const QString& part2, const QString& part3,
                                                const QString& mobile, const QString& text);

}  // namespace hv
