#pragma once
// The data work behind the case summary "CASE SUMMARY": the new cases whose case date, or whose
// case end date, lies in a period, narrowed by one search pair, each with the count and sum of
// its instalments, how many of them are paid and what was set against them, and what is pending;
// cases with nothing pending in amount are left out. Also the four totals and the print rows. Every value is bound
// and every step is one set query, however many cases there are.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

// The search choices, in list order.
QStringList caseSummarySearchChoices();

// Which date of the case the period applies to.
enum class CaseSummaryDate { CaseDate, CaseEndDate };

struct CaseSummaryFilter {
    QDate from;
    QDate to;  // both included
    CaseSummaryDate by = CaseSummaryDate::CaseDate;
    QString pick;  // one of caseSummarySearchChoices()
    QString text;  // a prefix; empty narrows nothing
};

// The columns of the list, in list order.
enum CaseSummaryColumn {
    CsmVoucherID = 0, CsmDate, CsmCaseNo, CsmParty, CsmMobile, CsmTotalEmi, CsmPaidEmi, CsmPendingEmi,
    CsmInstAmt, CsmPaidAmt, CsmPendingAmt, CsmCity, CsmGroup, CsmColumnCount
};

// One listed case: the texts of its thirteen cells. Counts and amounts are plain numbers
// (15000, 1250.5, -200; 0 when there is none); the party's cells are empty when its account is
// gone.
struct CaseSummaryRow {
    std::array<QString, CsmColumnCount> cells;
    qint64 voucherId = 0;
    QDate date;
    qint64 totalEmi = 0, paidEmi = 0, pendingEmi = 0;
    Amount instAmt, paidAmt, pendingAmt;
    // The list's row: the cells as values.
    TypedRow typedRow() const;
};

// The list's columns (heading, width in twips, alignment, kind), in CaseSummaryColumn order.
const QVector<TypedColumn>& caseSummaryColumns();

// The "New Case" vouchers of the period (by case date or by end date) that pass the search,
// ordered by case date and voucher number, without those whose pending amount is zero (decided
// on paise). An instalment is a "New Ref" row of the case; what was set against it is every
// "Adjustment" row of its reference id, whatever its date or side. "Paid EMI" counts the
// instalments whose set-offs reach their amount (on paise), however many receipts that took;
// "Pending EMI" the rest, an instalment paid in part among them (its part is in "Paid Amt"), so
// that a case with an amount pending always has an instalment pending. Throws DbError.
QVector<CaseSummaryRow> loadCaseSummary(const CaseSummaryFilter& filter);

// The four totals as the boxes show them: the number of cases and the sums of the "Total EMI",
// "Paid EMI" and "Pending EMI" cells; "0" each for no row.
struct CaseSummaryTotals {
    QString cases = QStringLiteral("0");
    QString totalEmi = QStringLiteral("0");
    QString paidEmi = QStringLiteral("0");
    QString pendingEmi = QStringLiteral("0");
};
CaseSummaryTotals caseSummaryTotals(const QVector<CaseSummaryRow>& rows);

// The template of the print.
inline constexpr const char* kCaseSummaryTemplate = "CaseSummary.rpt";

// Fills Printing with one row per listed case, in list order: the cells as listed, the title,
// "From dd-MM-yyyy To dd-MM-yyyy", the party's phone and mobile, the guarantor and the first
// instalment of the case, and what was due but not received by the To date (N5: the instalments
// due on or before it that the set-offs dated on or before it leave short of their amount; N6:
// the amounts due on or before it less the set-offs dated on or before it). All rows or none.
// Throws DbError.
void writeCaseSummaryPrinting(const QVector<CaseSummaryRow>& rows, const QString& title, const QDate& from,
                              const QDate& to);

}  // namespace hv
