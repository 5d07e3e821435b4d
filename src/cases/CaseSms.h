#pragma once
// The text message a new loan case sends its customer: the "New Case" template of Material, its
// placeholders filled with the case's values in their fixed order, the request through the shared
// gateway sender, and the row of the SMS log `Printing1` (gateway address with its query values
// masked). The window keeps the switch, the text and the reply.
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace hv {

// The "New Case" template as read when the case window loads.
struct CaseSmsOptions {
    std::optional<double> enabled;  // send switch of the last row (0 when empty); none without a row
    QString text;                   // text of the last row switched on; empty when none is
};

// The values of a case that its template may name.
struct CaseSmsValues {
    QDate caseDate;            // {Case Date}
    QString vchNo;             // {Case No.}: the voucher number, not the typed case number
    QString finance;           // {Finance Amt}, as typed
    QString partyName;         // {Party Name}
    QString relation;          // {Relation}
    QString loanType;          // {LoanType}
    QString interest;          // {Interest Amt}
    QString count;             // {No Of Installments}
    QString first;             // {FirstEMI Amt}
    QString rest;              // {RestEMI Amt}
    QDate startOn;             // {StartOn}
    QString frequency;         // {Frequency}
    QString graceDays;         // {GraceDays}
    QString guarantor;         // {GuarantorName}
    QString guarantorAddress;  // {GuarantorAddress}
    QString guarantorPhone;    // {GuarantorPhone}
    QString documents;         // {Documents}
    QString fileCharges;       // {File Charges}
    QString salesman;          // {Salesman}
    QString fine;              // {Fine}
    QString rate;              // {Interest @}
    QString companyName;       // {Name of Company}
    QString userName;          // {User Name}
    QDate today;               // {Current Date}
};

// The gateway request parts as the login copy holds them.
struct CaseSmsGateway {
    QString base;       // the options' smsGatewayBase
    QString mobileKey;  // the options' smsMobileKey
    QString textKey;    // the options' smsTextKey
};

// What became of one message.
struct CaseSmsOutcome {
    bool attempted = false;  // a request was made (and a log row written when the log is open)
    bool failed = false;     // the request could not be made or did not finish
    QString message;         // the filled text
    QString reply;           // the gateway's answer; empty when it failed
    QString failure;         // the text to show when it failed (the request address masked)
};

class CaseSms {
public:
    // The rows of Material named "New Case" in their order: the last decides the switch, the last
    // switched-on one gives the text. Throws DbError.
    static CaseSmsOptions readTemplate();

    // Whether a switch value sends: exactly 1.
    static bool sends(const std::optional<double>& enabled) { return enabled && *enabled == 1; }

    // The template with the 24 placeholders replaced one after another in their fixed order, each
    // everywhere it stands, letter case exact; a value holding a later placeholder is filled by
    // that later step. Every other text in braces stays. Dates are "dd-MM-yyyy".
    static QString message(const QString& templateText, const CaseSmsValues& values);

    // Sends the message when the switch is 1, the mobile number is not empty and the computer is
    // online; otherwise makes no request and writes nothing. A made request writes one log row
    // (when the SMS database is open) whether it was answered or not. Never throws.
    static CaseSmsOutcome send(const std::optional<double>& enabled, const QString& templateText,
                               const QString& mobile, const CaseSmsValues& values, const CaseSmsGateway& gateway);

    // Appends the log row: today "FromDate" (stored as a date), the time "HH:mm" in "ToDate", the
    // gateway base with its query values masked in M1, the reply in M2, the mobile number in M3 and
    // the text in M4. Nothing when the SMS database is not open. Throws DbError.
    static void writeLog(const QString& gatewayBase, const QString& reply, const QString& mobile,
                         const QString& text, const QDateTime& when);

    // "The case is saved, but the SMS to the customer could not be sent." with the reason and the
    // request address with its query values masked.
    static QString failureText(const QString& reason, const QString& maskedUrl);
};

}  // namespace hv
