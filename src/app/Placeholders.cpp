/*
 * Replaces names in braces within a template by their values, and supplies the names offered for
 * each kind of text. placeholder writes a name the way fillPlaceholders looks for it. The lists
 * hold names without braces, so a name from placeholderNames, the text placeholder makes of it and
 * the key in the values map must agree to the letter.
 */
#include "app/Placeholders.h"

namespace hv {

QString placeholder(const QString& name) {
    return QLatin1Char('{') + name + QLatin1Char('}');
}

// Copies the template from left to right in one pass and puts in a value wherever a known name
// stands in braces. Inserted values are not scanned again: if the value of "City" contains
// "{State}", that text stays as it is. With no values at all the template comes back unchanged.
QString fillPlaceholders(const QString& templateText, const QMap<QString, QString>& values) {
    if (values.isEmpty())
        return templateText;
    QString out;
    out.reserve(templateText.size());
    qsizetype i = 0;
    const qsizetype n = templateText.size();
    while (i < n) {
        const QChar c = templateText.at(i);
        if (c == QLatin1Char('{')) {
            // indexOf gives -1 when no closing brace follows, so the test below fails and the
            // opening brace is copied as plain text.
            const qsizetype close = templateText.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                const QString name = templateText.mid(i + 1, close - i - 1);
                // The lookup is exact in letter case, blanks and full stops: "{Case No}" does not
                // find "Case No.".
                auto it = values.constFind(name);
                if (it != values.constEnd()) {
                    out += it.value();
                    // Goes on behind the closing brace, so neither the braces nor the name reach
                    // the output.
                    i = close + 1;
                    continue;
                }
            }
        }
        // An opening brace whose name is unknown also lands here, and only that one character is
        // passed over. In "{x{City}}" the name "x{City" is not found, so "{x" is copied, "{City}"
        // is then replaced, and the last brace stays.
        out += c;
        ++i;
    }
    return out;
}

// Each list ends with the same four general names, from "Name of Company" to "Current Time"; the
// names before them belong to the kind of text. A name may stand in several lists, but spellings
// are not uniform, so take each one from its own list.
QStringList placeholderNames(PlaceholderList list) {
    switch (list) {
    case PlaceholderList::Account:
        return {QStringLiteral("Account Name"), QStringLiteral("Group"), QStringLiteral("Opening Balance"),
                QStringLiteral("Dr./Cr."), QStringLiteral("Current Ledger Balance"),
                QStringLiteral("My Ledger Balance"), QStringLiteral("Full Ledger Balance"),
                QStringLiteral("Address Line 1"), QStringLiteral("Address Line 2"), QStringLiteral("City"),
                QStringLiteral("State"), QStringLiteral("Phone"), QStringLiteral("Mobile"), QStringLiteral("Email"),
                QStringLiteral("Contact Person"), QStringLiteral("Bank Account No."), QStringLiteral("Bank Name"),
                QStringLiteral("Cheque Printing Name"), QStringLiteral("Party Type"), QStringLiteral("VAT No."),
                QStringLiteral("CST No."), QStringLiteral("PAN No."), QStringLiteral("DL No.1"),
                QStringLiteral("DL No.2"), QStringLiteral("Credit Limit"), QStringLiteral("Bill Limit"),
                QStringLiteral("Credit Days Sale"), QStringLiteral("Credit Days Purchase"),
                QStringLiteral("Birthday On"), QStringLiteral("Anniversary On"), QStringLiteral("Audit Upto"),
                QStringLiteral("U.Card No."), QStringLiteral("Quenby App Download Link"),
                QStringLiteral("1st Add. Field"), QStringLiteral("2nd Add. Field"), QStringLiteral("3rd Add. Field"),
                QStringLiteral("4th Add. Field"), QStringLiteral("5th Add. Field"), QStringLiteral("6th Add. Field"),
                QStringLiteral("7th Add. Field"), QStringLiteral("8th Add. Field"), QStringLiteral("9th Add. Field"),
                QStringLiteral("10th Add. Field"), QStringLiteral("Name of Company"), QStringLiteral("User Name"),
                QStringLiteral("Current Date"), QStringLiteral("Current Time")};
    case PlaceholderList::Receipt:
        return {QStringLiteral("Date"), QStringLiteral("Payment Mode"), QStringLiteral("Receipt No."),
                QStringLiteral("Party Name"), QStringLiteral("Total Amount"), QStringLiteral("Discount Amount"),
                QStringLiteral("Receipt Amount"), QStringLiteral("Remarks"), QStringLiteral("Cheque No."),
                QStringLiteral("Cheque Date"), QStringLiteral("Bank Name"), QStringLiteral("Bank Account No."),
                QStringLiteral("Current Ledger Balance"), QStringLiteral("My Ledger Balance"),
                QStringLiteral("Full Ledger Balance"), QStringLiteral("Name of Company"), QStringLiteral("User Name"),
                QStringLiteral("Current Date"), QStringLiteral("Current Time")};
    // Several names here are written without blanks, such as "LoanType" and "StartOn". They are
    // matched as they stand, so tidying one would stop templates that already use it from being
    // filled.
    case PlaceholderList::Case:
        return {QStringLiteral("Case Date"), QStringLiteral("Case No."), QStringLiteral("Finance Amt"),
                QStringLiteral("Party Name"), QStringLiteral("Relation"), QStringLiteral("LoanType"),
                QStringLiteral("Interest Amt"), QStringLiteral("No Of Installments"), QStringLiteral("FirstEMI Amt"),
                QStringLiteral("RestEMI Amt"), QStringLiteral("StartOn"), QStringLiteral("FromDate"),
                QStringLiteral("ToDate"), QStringLiteral("Frequency"), QStringLiteral("GraceDays"),
                QStringLiteral("GuarantorName"), QStringLiteral("GuarantorAddress"), QStringLiteral("GuarantorPhone"),
                QStringLiteral("Documents"), QStringLiteral("Status"), QStringLiteral("File Charges"),
                QStringLiteral("Salesman"), QStringLiteral("Fine"), QStringLiteral("Interest @"), QStringLiteral("Period"),
                QStringLiteral("Name of Company"), QStringLiteral("User Name"), QStringLiteral("Current Date"),
                QStringLiteral("Current Time")};
    case PlaceholderList::Outstanding:
        return {QStringLiteral("Date"), QStringLiteral("Party Name"), QStringLiteral("Balance as on Date"),
                QStringLiteral("Address Line 1"), QStringLiteral("Address Line 2"), QStringLiteral("City"),
                QStringLiteral("State"), QStringLiteral("Phone"), QStringLiteral("Mobile"), QStringLiteral("Email"),
                QStringLiteral("Contact Person"), QStringLiteral("Bank Account No."), QStringLiteral("Bank Name"),
                QStringLiteral("Cheque Printing Name"), QStringLiteral("Party Type"), QStringLiteral("GST No."),
                QStringLiteral("Name of Company"), QStringLiteral("User Name"), QStringLiteral("Current Date"),
                QStringLiteral("Current Time")};
    case PlaceholderList::Dues:
        return {QStringLiteral("Case Date"), QStringLiteral("Party Name"), QStringLiteral("Case No."),
                QStringLiteral("Inst. Receivable"), QStringLiteral("Inst. Received"), QStringLiteral("Balance Amt"),
                QStringLiteral("Days"), QStringLiteral("Fine"), QStringLiteral("Mobile"), QStringLiteral("Email"),
                QStringLiteral("Name of Company"), QStringLiteral("User Name"), QStringLiteral("Current Date"),
                QStringLiteral("Current Time")};
    }
    // Reached only for a value outside the cases above. As the switch has no default, a compiler
    // can warn when a new kind is left out.
    return {};
}

}  // namespace hv
