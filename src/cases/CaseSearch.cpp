/*
 * Builds the SQL condition for one search choice and appends it to the caller's lists. Each branch
 * adds one entry to where and one value to params for every "?" in it, in the same order, because
 * the values are bound by position. Choices about the party or the case go through subqueries on
 * Account or Voucher, the others compare a column of the listed row itself.
 */
#include "cases/CaseSearch.h"

#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

void caseSearchCondition(const QString& pick, const QString& text, const CaseSearchColumns& c,
                         QStringList& where, QVariantList& params) {
    if (text.isEmpty())
        return;
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    // Only column names written in this function are joined into the SQL; the typed text travels
    // as a bound value.
    const auto partyWhere = [&](const QString& accountColumn) {
        where << c.partyId + QStringLiteral(" IN (SELECT AccountID FROM Account WHERE ") + accountColumn + like +
                     QLatin1Char(')');
        params << likePrefix(text);
    };
    const auto caseWhere = [&](const QString& condition, const QVariant& value) {
        where << c.voucherId + QStringLiteral(" IN (SELECT VoucherID FROM Voucher WHERE ") + condition +
                     QStringLiteral(" AND TransactionType = 'New Case')");
        params << value;
    };
    // When the report names no such column, the choice matches no later branch either and adds no
    // condition.
    if (pick == QLatin1String("AccountName") && !c.partyName.isEmpty()) {
        where << c.partyName + like;
        params << likePrefix(text);
    } else if (pick == QLatin1String("Mobile")) {
        partyWhere(QStringLiteral("AccountName"));
    } else if (pick == QLatin1String("Group")) {
        partyWhere(QStringLiteral("AccountsGroupName"));
    } else if (pick == QLatin1String("Area")) {
        partyWhere(QStringLiteral("OT20"));
    } else if (pick == QLatin1String("Case No.")) {
        caseWhere(QStringLiteral("PurchaseBillNo") + like, likePrefix(text));
        // Widens the condition just added instead of appending a second one, since entries of
        // where are separate conditions and this must be an alternative. The outer brackets hold
        // the OR together, and the second LIKE needs its own bound value.
        if (!c.refId.isEmpty()) {
            where.last() = QStringLiteral("(") + where.last() + QStringLiteral(" OR (") + c.voucherId +
                           QStringLiteral(" = 0 AND ") + c.refId +
                           QStringLiteral(" IN (SELECT RefID FROM Ref WHERE VoucherID = 0 AND Method = 'New Ref' AND "
                                          "TransactionType = 'New Case' AND OT1") +
                           like + QStringLiteral(")))");
            params << likePrefix(text);
        }
    } else if (pick == QLatin1String("LoanType")) {
        caseWhere(QStringLiteral("LoanMasterName") + like, likePrefix(text));
    } else if (pick == QLatin1String("Remarks")) {
        // The grace days are a number: the text must equal it.
        const auto days = toNumber(text.trimmed());
        // A constant false condition, without a bound value, empties the list; adding nothing
        // would show every row.
        if (!days) {
            where << QStringLiteral("0");
            return;
        }
        caseWhere(QStringLiteral("Fuel = ?"), *days);
    } else if (pick == QLatin1String("AgentName") && !c.agentName.isEmpty()) {
        where << c.agentName + like;
        params << likePrefix(text);
    }
}

}  // namespace hv
