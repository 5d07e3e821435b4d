/*
 * Prepares and sends the SMS for a new case and reports how it went. readTemplate supplies the
 * switch and the text, message fills the placeholders, and send makes the request, turns an
 * exception into a failure text and then writes the log row. By then the case is already saved, so
 * standard exceptions from the request or the log are caught here and do not reach the caller.
 */
#include "cases/CaseSms.h"
#include "platform/Clock.h"

#include "app/Placeholders.h"
#include "app/SmsGateway.h"
#include "app/SmsTemplateStore.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QDateTime>
#include <QPair>
#include <QVector>

namespace hv {

namespace {

// A null or blank switch counts as 0, that is, off.
double csmsSwitch(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() ? 0.0 : Val(v.toString());
}

}  // namespace

// With no stored row, enabled stays without a value, which differs from a stored 0. With several
// rows the last one decides the switch, while the text comes from the last row whose switch is 1.
CaseSmsOptions CaseSms::readTemplate() {
    CaseSmsOptions t;
    for (const StoredSmsTemplate& r : readSmsTemplates(companyDb(), {QStringLiteral("New Case")})) {
        t.enabled = csmsSwitch(r.sendSwitch);
        if (*t.enabled == 1)
            t.text = r.text.isNull() ? QStringLiteral("") : r.text.toString();
    }
    return t;
}

QString CaseSms::message(const QString& templateText, const CaseSmsValues& v) {
    const QVector<QPair<const char*, QString>> steps{
        {"Case Date", formatDate(v.caseDate)},
        {"Case No.", v.vchNo},
        {"Finance Amt", v.finance},
        {"Party Name", v.partyName},
        {"Relation", v.relation},
        {"LoanType", v.loanType},
        {"Interest Amt", v.interest},
        {"No Of Installments", v.count},
        {"FirstEMI Amt", v.first},
        {"RestEMI Amt", v.rest},
        {"StartOn", formatDate(v.startOn)},
        {"Frequency", v.frequency},
        {"GraceDays", v.graceDays},
        {"GuarantorName", v.guarantor},
        {"GuarantorAddress", v.guarantorAddress},
        {"GuarantorPhone", v.guarantorPhone},
        {"Documents", v.documents},
        {"File Charges", v.fileCharges},
        {"Salesman", v.salesman},
        {"Fine", v.fine},
        {"Interest @", v.rate},
        {"Name of Company", v.companyName},
        {"User Name", v.userName},
        {"Current Date", formatDate(v.today)},
    };
    QString text = templateText;
    // Each step runs over the whole text as the earlier ones left it, so a placeholder inside an
    // inserted value is filled too if its step comes later. The order of the list is therefore
    // part of the result.
    for (const auto& step : steps)
        text.replace(placeholder(QString::fromLatin1(step.first)), step.second, Qt::CaseSensitive);
    return text;
}

CaseSmsOutcome CaseSms::send(const std::optional<double>& enabled, const QString& templateText,
                             const QString& mobile, const CaseSmsValues& values, const CaseSmsGateway& gateway) {
    CaseSmsOutcome out;
    // The connection is tested last, so it is not looked up when the switch is off or there is no
    // number. Returning here leaves attempted false and writes no log row.
    if (!sends(enabled) || mobile.isEmpty() || !internetConnected())
        return out;
    out.attempted = true;
    out.message = message(templateText, values);
    try {
        out.reply = SendGatewaySMS(gateway.base, gateway.mobileKey, gateway.textKey, mobile, out.message);
    } catch (const std::exception& e) {
        out.failed = true;
        // The log call below also runs after a failure and then records an empty reply.
        out.reply.clear();
        // The request address is built again for the message and passes through maskedGatewayUrl
        // before it joins the text.
        out.failure = failureText(QString::fromUtf8(e.what()),
                                  maskedGatewayUrl(gatewayRequestUrl(gateway.base, gateway.mobileKey, mobile,
                                                                     gateway.textKey, out.message)));
    }
    // The log row records every request made, answered or not.
    try {
        writeLog(gateway.base, out.reply, mobile, out.message, clockNow());
    } catch (const std::exception&) {
        // The log is a record of the message, not part of the case: a log that cannot take the
        // row does not stop the save's confirmation.
    }
    return out;
}

void CaseSms::writeLog(const QString& gatewayBase, const QString& reply, const QString& mobile, const QString& text,
                       const QDateTime& when) {
    writeSmsLog(gatewayBase, reply, mobile, text, when);
}

// Expects an already masked address; an empty one drops the gateway line.
QString CaseSms::failureText(const QString& reason, const QString& maskedUrl) {
    QString text = QStringLiteral("The case is saved, but the SMS to the customer could not be sent.\r") + reason;
    if (!maskedUrl.isEmpty())
        text += QStringLiteral("\rGateway: ") + maskedUrl;
    return text;
}

}  // namespace hv
