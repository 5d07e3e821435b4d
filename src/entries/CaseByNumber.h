#pragma once
// A loan case found by its case number. In the year a case was made, its voucher ("New Case" or
// "Old Case", PurchaseBillNo the number) is the case. A later year starts without that voucher:
// the year change carries the case's open instalments as "New Ref" rows with VoucherID 0, the
// case number in OT1 and the case's kind in TransactionType, and those rows are the case there;
// it keeps the case's voucher row as it stood in the year the case was made in CarriedCase (found
// by kind, number and party) and the highest case number of the years before in CarriedCaseNumber.
// Every window that finds or lists a case by its number reads it here.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <optional>

namespace hv {

struct CaseByNumber {
    qint64 voucherId = 0;  // the case voucher; 0 for a case carried from the year before
    QString caseNo;        // the number as stored
    QString kind;          // "New Case" or "Old Case"
    qint64 partyId = 0;    // the customer's account
    QString partyName;
    QDate date;            // the day the case was made (a carried case: in its year); null when unknown
    bool carried() const { return voucherId == 0; }
};

// How a window compares the typed number with the stored one.
struct CaseNumberMatch {
    bool newCasesOnly = false;  // only "New Case" (else "Old Case" too)
    bool ignoreCase = false;    // letter case ignored
};

// The case the number reaches, judged alike in every year and for every window that finds a case
// by its number. Open cases come first: each of this year's cases of the number (every case
// voucher of the kinds with that number, a new case and an old case alike) that is open (an
// instalment not wholly received, or none at all), and every carried case of the number with an
// instalment still open here. When exactly one of them is open, that one; when two or more are,
// none: no look-up picks one of them, and shared (when given) holds them, this year's first (the
// one made first first), then the carried ones in the order carried. When none is open, this
// year's case of the number (the voucher with the highest VoucherID), failing that the carried
// case of the number carried first. nullopt for an empty number or when no case has it. Throws
// DbError.
std::optional<CaseByNumber> findCaseByNumber(const QString& caseNo, CaseNumberMatch match = {},
                                             QVector<CaseByNumber>* shared = nullptr);

// What a window says of a number that the open cases share (shared from findCaseByNumber): the
// number, each case by its customer, kind and day (and, carried, that it came from the previous
// year), so that the user tells them apart by name, then howToChoose. Empty for fewer than two
// cases.
QString sharedCaseNumberText(const QString& caseNo, const QVector<CaseByNumber>& shared, const QString& howToChoose);

// The carried case whose first carried instalment is the Ref row of that rowid; nullopt when the
// row is no carried instalment. Throws DbError.
std::optional<CaseByNumber> carriedCaseAtRow(qint64 refRow);

// The condition that keeps a carried case's own instalments among Ref rows aliased `alias`:
// VoucherID 0, the case number in OT1, the case's party. Its values are added to params.
QString carriedCaseItems(const QString& alias, const QString& caseNo, qint64 partyId, QVariantList& params);

// The highest whole case number carried into this year for cases of the kind (0 when none).
// Throws DbError.
double highestCarriedCaseNo(const QString& kind);

// The first whole number from `from` on (from itself when free) that carriedCaseNumberRefusal
// leaves to a new case: none of the cases carried into this year that are still open, of either
// kind, holds it. Throws DbError.
double caseNumberFreeFrom(double from);

// The message of a carried case that is still open when it is to be reopened.
QString carriedCaseOpensInItsYearText(const QString& caseNo);

// The condition that pairs a carried case's row of CarriedCase (aliased caseAlias) with its
// carried instalments (Ref rows aliased refAlias): the same kind, number and party.
QString carriedCaseOn(const QString& caseAlias, const QString& refAlias);

// The carried case's voucher row as it stood in the year the case was made, by column name, as
// the year change kept it in CarriedCase; empty when the year change kept none (a year carried
// before it did). Throws DbError.
QVariantMap carriedCaseVoucher(const CaseByNumber& carried);

// Why a case cannot take the number: a case carried into this year, of either kind, still holds it
// (an instalment of it is open here). keptBy: the case voucher being saved again, which keeps the
// number it holds already; 0 for a new case. Empty when the number is free. Throws DbError.
QString carriedCaseNumberRefusal(const QString& caseNo, qint64 keptBy = 0);

// A number that more than one open case of the year reaches, at least one of them carried: this
// year's open case vouchers of the number, then the open carried cases of it, in the order carried.
struct CaseNumberClash {
    QString caseNo;
    QVector<CaseByNumber> ofThisYear;
    QVector<CaseByNumber> carried;
};

// Every number of a carried case still open in the year open on db that another open case of
// the year (of either kind, carried or not) holds too, in the order the cases were carried. The
// update from the previous year calls it once its carried cases are written. Throws DbError.
QVector<CaseNumberClash> openCaseNumberClashes(const QSqlDatabase& db);
// One line for each clash: the number, its cases, and what the user does so that the number
// reaches one case (this year's case numbered afresh in its window, or, when all of them were
// carried, one numbered afresh in the previous year and the update run again).
QStringList caseNumberClashLines(const QVector<CaseNumberClash>& clashes);

}  // namespace hv
