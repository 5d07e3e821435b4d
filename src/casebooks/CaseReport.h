#pragma once
// The data work behind the case report: the loan cases of a period with what each customer owes
// in all, what has been received against the case so far and the balance, narrowed by one search
// pair and by the zero-balance switch; the report's totals and its print rows. The cases are
// read with their receipts in one query (never one query per case), every typed text bound.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

// The choices of cboSearch, in list order.
QStringList caseReportSearchChoices();

// What a fill lists: the cases dated from..to (both included) that match the search pair; with
// zeroBalance only the settled cases (balance 0.00), without it only the others (a negative
// balance included). An empty search text applies no condition.
struct CaseReportFilter {
    QDate from;
    QDate to;
    QString pick;  // an item of caseReportSearchChoices()
    QString text;
    bool zeroBalance = false;
};

// The columns of the list, in list order.
enum CaseReportColumn {
    CrpKey = 0,       // the case's VoucherID (hidden)
    CrpDate,          // "Case Date", dd-MM-yyyy
    CrpCaseNo,        // "Case No"
    CrpInstalments,   // "No. of Instal."
    CrpParty,         // "Party Name"
    CrpTotal,         // "Total Amount", 0.00
    CrpReceived,      // "Receive Amt", 0.00
    CrpBalance,       // "Balance Amt", 0.00
    CrpColumnCount
};

// One listed case.
struct CaseReportRow {
    qint64 voucherId = 0;
    QDate date;
    QString caseNo;
    double instalments = 0;
    QString party;
    Amount total;         // TotalAmount, plus Charges when the charges type is exactly "Adjustment"
    Amount received;      // every "Adjustment" RefAmount that names the case in ON6, any date
    // The total less the received, both as the list shows them (to the paisa).
    Amount balance() const;
    // The texts of the eight cells.
    std::array<QString, CrpColumnCount> cells() const;
    // The list's row: the eight cells as values (the amounts to the paisa).
    TypedRow typedRow() const;
};

// The list's columns (header, width in twips, alignment, kind), in CaseReportColumn order.
const QVector<TypedColumn>& caseReportColumns();

// The cases of the filter, by party name, then case date. Throws DbError.
QVector<CaseReportRow> loadCaseReport(const CaseReportFilter& filter);

// Each case the report lists for the filter, in list order, with its balance: what the dues
// list's figures may be checked against. Throws DbError.
struct CaseReportBalance {
    qint64 voucherId = 0;
    Amount balance;
};
QVector<CaseReportBalance> caseReportBalances(const CaseReportFilter& filter);

// The four total boxes: the number of cases (plain), and the sums of the total, received and
// balance amounts of the listed rows in Indian grouping ("0.00" each for no row).
struct CaseReportTotals {
    QString cases = QStringLiteral("0");
    QString total = QStringLiteral("0.00");
    QString received = QStringLiteral("0.00");
    QString balance = QStringLiteral("0.00");
};
// From the total, received and balance amounts of the listed rows.
CaseReportTotals caseReportTotals(const QVector<std::array<Amount, 3>>& amounts);

// A fill in two steps, so that the list shows its first screen at once: one narrow statement
// chooses the cases (their keys and amounts, in list order) and gives the totals; the rest of each
// case (date, case no, instalments, party) is read a page of keys at a time as the list scrolls.
struct CaseReportListing {
    QVector<CaseReportRow> cases;  // voucherId, total and received only, in list order
    QHash<qint64, qsizetype> at;   // a case's place in cases, by its key
    Amount total, received, balance;
};
// Throws DbError.
CaseReportListing listCaseReport(const CaseReportFilter& filter);
// The listed cases of these keys completed, in the keys' order (a case gone since the listing is
// left out). Throws DbError.
QVector<CaseReportRow> readCaseReportPage(const CaseReportListing& listing, const QVector<qint64>& keys);
// The totals of a listing.
CaseReportTotals caseReportTotals(const CaseReportListing& listing);


// The template of the report's print.
inline constexpr const char* kCaseReportTemplate = "CaseReport.rpt";

// Fills Printing with one row per listed case, in list order (cells as listed, the case and its
// party read again by the case's key, in one query per few hundred rows); title is the window's
// header and the period "From dd-MM-yyyy To dd-MM-yyyy". All rows or none. Throws DbError.
void writeCaseReportPrinting(const QVector<CaseReportRow>& listed, const QString& title, const QDate& from,
                             const QDate& to);

}  // namespace hv
