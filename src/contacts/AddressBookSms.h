#pragma once
// The address book's SMS to the ticked parties: the recipient list, the 'Account Master'
// templates, the SMS count of a message and the one gateway request for all numbers.
#include <QString>
#include <QStringList>

namespace hv {

// The ticked rows' mobile numbers joined by ",", at most limit characters, cut only between two
// numbers. Empty numbers are passed over unless keepEmpty (then they leave an empty entry).
struct SmsRecipients {
    QString list;
    int leftOut = 0;  // numbers that did not fit
};
SmsRecipients smsRecipients(const QStringList& mobiles, int limit, bool keepEmpty);

// The number of SMS a message of that many characters takes: length / 160 rounded down, plus 1,
// at most 10.
int smsCountOf(int characters);

// The texts of the 'Account Master' templates of Material, in table order. Throws DbError.
QStringList accountMasterTemplates();

// The request of multiSendMySMS: a complete request of 2 or more characters is taken as it is;
// otherwise gateway prefix, "&", the mobile part and the numbers, "&", the message part and the
// message with text. The gateway's own parts go in as stored; the numbers and the message are
// percent-encoded. A mobile part with a "=" gives its value ("to=91" gives "91") to every number
// after the first.
QString multiSendRequest(const QString& recipients, const QString& text, const QString& gatewayPrefix,
                         const QString& mobilePart, const QString& messagePart, const QString& completeRequest);

}  // namespace hv
