#pragma once
// The search pair of the case reports and the dues list: a choice from a fixed list and a typed
// text, turned into one bound condition over the rows a report lists. Every text is a prefix,
// letter case ignored, with "%", "_" and "\" taken as plain characters; "Mobile" compares the
// party's account name, as the reports always have. An empty text applies no condition.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace hv {

// Where the listed rows keep the values the choices compare. partyId and voucherId are
// required; partyName and agentName may be empty when the report offers no such choice.
struct CaseSearchColumns {
    QString partyId;    // e.g. "v.PartyID" or "r.AccountID"
    QString partyName;  // the name copied into the row: "v.PartyName" or "r.AccountName"
    QString voucherId;  // the case's VoucherID: "v.VoucherID" or "r.VoucherID"
    QString agentName;  // "v.BrokerName"
    // The instalment's RefID ("r.RefID") where the rows are instalments: "Case No." then also
    // finds the instalments carried into this year for a new case of that number (VoucherID 0,
    // the number in OT1). Empty where the rows are cases.
    QString refId = QString();
};

// Appends the condition of the choice pick with the text to where and its bound values to params.
// Choices: "AccountName", "Mobile", "Case No.", "Remarks" (the case's grace days, equal to the
// text), "AgentName", "Group", "Area", "LoanType". An empty text, or a choice outside these,
// adds nothing. "Remarks" with a text that is not a number matches no case.
void caseSearchCondition(const QString& pick, const QString& text, const CaseSearchColumns& columns,
                         QStringList& where, QVariantList& params);

}  // namespace hv
