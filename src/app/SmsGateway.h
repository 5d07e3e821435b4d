#pragma once
// The SMS gateway: its settings in Options (Part 1, Part 2, Part 3, the owner's mobile and the
// owner's daily-summary switch), the request every sender makes to send one SMS, and the
// internet-connection check the senders make first.
#include <QString>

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

// Stores the five values into the open company's options exactly as typed, every value bound,
// in one transaction, and reads the options record again; the switch is written "1" or "0".
// Throws DbError.
void storeGatewaySettings(const GatewaySettings& s);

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

// Sends one SMS through the gateway: one GET of gatewayRequestUrl(), bounded by the program's
// HTTP time-outs; returns the provider's reply text, not interpreted. Throws HttpError when the
// request cannot be made or does not finish in time.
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
