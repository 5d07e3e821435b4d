#pragma once
// The text message a quick payment or receipt sends its party: the event of the entry (cash or
// bank, receipt or payment), that event's template and switch in Material, the template with the
// entry's values put into its placeholders, and the request through the shared gateway sender.
// The window decides when to send and shows what failed.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <optional>

namespace hv {

// The switch and text of one event's template.
struct QuickSmsTemplate {
    bool on = false;  // the send switch is 1
    QString text;     // the template text; empty when the event has no row
};

// The values an entry puts into its template.
struct QuickSmsValues {
    QDate date;                // {Date}
    QString paymentMode;       // {Payment Mode}
    QString receiptNo;         // {Receipt No.}
    QString partyName;         // {Party Name}
    Amount dayTotal;           // {Total Amount}: the day list's total before this entry
    Amount penalty;            // {Discount Amount}
    Amount amount;             // {Receipt Amount}
    QString remarks;           // {Remarks}
    QString chequeNo;          // {Cheque No.}
    QString chequeDate;        // {Cheque Date}
    QString bankName;          // {Bank Name}
    // {Current Ledger Balance}, {Full Ledger Balance}, {My Ledger Balance}: the party's balance as
    // its caption shows it ("(Bal : 500.00 Dr.)"); empty text when none was shown yet.
    std::optional<Amount> partyBalance;
    QString companyName;       // {Name of Company}
    QDate today;               // {Current Date}
};

// What became of one message.
struct QuickSmsOutcome {
    enum State { NotSent, Sent, Failed } state = NotSent;
    QString reply;    // the provider's answer when sent
    QString failure;  // the text to show when it failed (the request address masked)
};

class QuickSms {
public:
    // "Cash Payment", "Bank Payment", "Cash Receipt" or "Bank Receipt": a payment only under the
    // header "QUICK PAYMENT"; cash only when the payment mode's group is the cash group (0: no
    // payment mode found, not cash).
    static QString eventFor(const QString& header, qint64 paymentModeGroupId);

    // Whether any of the four events of the window is switched on.
    static bool anyEventOn();

    // The event's row in Material (the last one read when there are several). An event without a
    // row is switched off.
    static QuickSmsTemplate templateOf(const QString& event);

    // The template with every placeholder of the entry replaced (letter case counts; the three
    // amounts as plain numbers, dates "dd-MM-yyyy"); every other text in braces stays.
    static QString message(const QString& templateText, const QuickSmsValues& values);

    // Sends the message when the template is on, the mobile number is not empty and the computer
    // is online, with the gateway settings read anew; otherwise sends nothing (NotSent). A failing
    // request comes back as Failed with the text to show; it never throws.
    static QuickSmsOutcome send(const QuickSmsTemplate& templ, const QString& mobile, const QuickSmsValues& values);

    // "The entry is saved, but the SMS to the party could not be sent." with the reason and the
    // gateway address with its query values masked.
    static QString failureText(const QString& reason, const QString& maskedUrl);
};

}  // namespace hv
