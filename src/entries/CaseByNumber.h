#pragma once
// A loan case found by its case number. In the year a case was made, its voucher ("New Case" or
// "Old Case", PurchaseBillNo the number) is the case. A later year starts without that voucher:
// the year change carries the case's open instalments as "New Ref" rows with VoucherID 0, the
// case number in OT1 and the case's kind in TransactionType, and those rows are the case there;
// it keeps the case's voucher row as it stood in the year the case was made in CarriedCase (found
// by kind, number and party) and the highest case number of the years before in CarriedCaseNumber.
// Every window that finds or lists a case by its number reads it here.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace hv {

struct CaseByNumber {
    qint64 voucherId = 0;  // the case voucher; 0 for a case carried from the year before
    QString caseNo;        // the number as stored
    QString kind;          // "New Case" or "Old Case"
    qint64 partyId = 0;    // the customer's account
    QString partyName;
    bool carried() const { return voucherId == 0; }
};

// How a window compares the typed number with the stored one.
struct CaseNumberMatch {
    bool newCasesOnly = false;  // only "New Case" (else "Old Case" too)
    bool ignoreCase = false;    // letter case ignored
};

// The case with the number: the case voucher of the number with the highest VoucherID; failing
// that the case carried into this year with that number (of two carried parties with one number,
// the one carried first). nullopt for an empty number or when no case has it. Throws DbError.
std::optional<CaseByNumber> findCaseByNumber(const QString& caseNo, CaseNumberMatch match = {});

// The carried case whose first carried instalment is the Ref row of that rowid; nullopt when the
// row is no carried instalment. Throws DbError.
std::optional<CaseByNumber> carriedCaseAtRow(qint64 refRow);

// The condition that keeps a carried case's own instalments among Ref rows aliased `alias`:
// VoucherID 0, the case number in OT1, the case's party. Its values are added to params.
QString carriedCaseItems(const QString& alias, const QString& caseNo, qint64 partyId, QVariantList& params);

// The highest whole case number carried into this year for cases of the kind (0 when none).
// Throws DbError.
double highestCarriedCaseNo(const QString& kind);

// The message of a carried case that is still open when it is to be reopened.
QString carriedCaseOpensInItsYearText(const QString& caseNo);

// The condition that pairs a carried case's row of CarriedCase (aliased caseAlias) with its
// carried instalments (Ref rows aliased refAlias): the same kind, number and party.
QString carriedCaseOn(const QString& caseAlias, const QString& refAlias);

// The carried case's voucher row as it stood in the year the case was made, by column name, as
// the year change kept it in CarriedCase; empty when the year change kept none (a year carried
// before it did). Throws DbError.
QVariantMap carriedCaseVoucher(const CaseByNumber& carried);

// Why a new case of the kind cannot take the number: a case carried into this year still holds it
// (an instalment of it is open here). Empty when the number is free. Throws DbError.
QString carriedCaseNumberRefusal(const QString& kind, const QString& caseNo);

}  // namespace hv
