/*
 * Prepares and sends the text message for a saved quick payment or receipt. The header and payment
 * mode give an event name, the event gives a stored template with its switch, and send fills that
 * template with the entry's values and passes it to the gateway. What happened comes back as an
 * outcome value, so a failed message does not disturb the entry.
 */
#include "entries/QuickSms.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/Placeholders.h"
#include "app/SmsGateway.h"
#include "app/SmsTemplateStore.h"
#include "data/AccountGroups.h"
#include "entries/QuickEntryLists.h"
#include "masters/BalanceLabel.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QMap>

namespace hv {

namespace {

// Only the number 1 switches on: NULL, blank text, 0 and 2 all count as off.
bool quickSmsSwitchOn(const QVariant& v) {
    return !v.isNull() && v.toString().trimmed() != QString() && Val(v.toString()) == 1;
}

}  // namespace

// The header is compared exactly, so every other header is treated as a receipt.
QString QuickSms::eventFor(const QString& header, qint64 paymentModeGroupId) {
    const bool cash = groupIsWithin(paymentModeGroupId, {AccountGroup::CashInHand});
    const bool payment = header == QLatin1String("QUICK PAYMENT");
    if (payment)
        return cash ? QStringLiteral("Cash Payment") : QStringLiteral("Bank Payment");
    return cash ? QStringLiteral("Cash Receipt") : QStringLiteral("Bank Receipt");
}

bool QuickSms::anyEventOn() {
    for (const StoredSmsTemplate& t :
         readSmsTemplates(companyDb(), {QStringLiteral("Bank Receipt"), QStringLiteral("Cash Receipt"),
                                        QStringLiteral("Cash Payment"), QStringLiteral("Bank Payment")}))
        if (quickSmsSwitchOn(t.sendSwitch))
            return true;
    return false;
}

// Each row read overwrites both fields, so switch and text stay from the same row.
QuickSmsTemplate QuickSms::templateOf(const QString& event) {
    QuickSmsTemplate t;
    for (const StoredSmsTemplate& r : readSmsTemplates(companyDb(), {event})) {
        t.on = quickSmsSwitchOn(r.sendSwitch);
        t.text = r.text.toString();
    }
    return t;
}

// One caption serves all three balance placeholders. Without a balance they are replaced by empty
// text and do not stay in the message as braces.
QString QuickSms::message(const QString& templateText, const QuickSmsValues& v) {
    const QString balance = v.partyBalance ? balanceCaption(*v.partyBalance, BalanceForm::Colon) : QString();
    const QMap<QString, QString> values{
        {QStringLiteral("Date"), formatDate(v.date)},
        {QStringLiteral("Payment Mode"), v.paymentMode},
        {QStringLiteral("Receipt No."), v.receiptNo},
        {QStringLiteral("Party Name"), v.partyName},
        {QStringLiteral("Total Amount"), v.dayTotal.plain()},
        {QStringLiteral("Discount Amount"), v.penalty.plain()},
        {QStringLiteral("Receipt Amount"), v.amount.plain()},
        {QStringLiteral("Remarks"), v.remarks},
        {QStringLiteral("Cheque No."), v.chequeNo},
        {QStringLiteral("Cheque Date"), v.chequeDate},
        {QStringLiteral("Bank Name"), v.bankName},
        {QStringLiteral("Current Ledger Balance"), balance},
        {QStringLiteral("Name of Company"), v.companyName},
        {QStringLiteral("Current Date"), formatDate(v.today)},
        {QStringLiteral("Full Ledger Balance"), balance},
        {QStringLiteral("My Ledger Balance"), balance},
    };
    return fillPlaceholders(templateText, values);
}

// The online check comes last, so a switched-off template or an empty number ends the call without
// it.
QuickSmsOutcome QuickSms::send(const QuickSmsTemplate& templ, const QString& mobile, const QuickSmsValues& values) {
    QuickSmsOutcome out;
    if (!templ.on || mobile.isEmpty() || !internetConnected())
        return out;
    const QString text = message(templ.text, values);
    // The gateway settings have to be loaded before the login fields used for the request are read
    // below.
    if (!GetSmsGatewayOptions()) {
        out.state = QuickSmsOutcome::Failed;
        out.failure = failureText(QStringLiteral("The SMS gateway settings could not be read."), QString());
        return out;
    }
    const LoginState& ls = login();
    try {
        out.reply = SendGatewaySMS(ls.SmsGatewayBase, ls.SmsMobileKey, ls.SmsTextKey, mobile, text);
        out.state = QuickSmsOutcome::Sent;
    } catch (const std::exception& e) {
        out.state = QuickSmsOutcome::Failed;
        // The address is rebuilt for display only and masked before it goes into the text shown to
        // the user.
        out.failure = failureText(
            QString::fromUtf8(e.what()),
            maskedGatewayUrl(gatewayRequestUrl(ls.SmsGatewayBase, ls.SmsMobileKey, mobile, ls.SmsTextKey, text)));
    }
    return out;
}

// The parts are separated by carriage returns. An empty address drops the gateway line, as when
// the settings could not be read and no request was made.
QString QuickSms::failureText(const QString& reason, const QString& maskedUrl) {
    QString text = QStringLiteral("The entry is saved, but the SMS to the party could not be sent.\r") + reason;
    if (!maskedUrl.isEmpty())
        text += QStringLiteral("\rGateway: ") + maskedUrl;
    return text;
}

}  // namespace hv
