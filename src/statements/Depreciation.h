#pragma once
// The data work behind the depreciation chart: one row per fixed-asset account as on a date (its
// opening value, the additions before and from the half-year date, the disposals, the year's
// depreciation at the account's annual rate, half the rate on the later additions), the totals,
// the rows the chart prints, and the journal vouchers that post the depreciation of chosen rows.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace hv {

// The fixed account every depreciation voucher debits.
inline constexpr qint64 DepreciationAccountId = 18;
// The template the chart prints with, and its title cell.
inline constexpr const char* DepreciationTemplate = "depriciationchart.rpt";
inline constexpr const char* DepreciationTitle = "DEPRICIATION CHART AS ON ";

// One row of the chart.
struct DepreciationRow {
    qint64 accountId = 0;
    QString accountName;
    Amount storedOpening;     // OpBal as stored (unsigned)
    bool debitOpening = true; // DC "D"
    double rate = 0;          // AnnualDR (empty: 0)
    Amount opening;           // O: the signed opening
    Amount purchaseBefore;    // P1: debits dated before the half-year date
    Amount purchaseAfter;     // P2: debits dated on or after it (no upper bound)
    Amount total;             // P1 + O + P2
    Amount sold;              // S: credits dated on or before the as-on date, but for posted depreciation
    Amount net;               // P1 + O + P2 - S
    // Depreciation journals already posted to the asset on or before the as-on date.
    Amount posted;
    // D = R x O + R x P1 + R/2 x P2, each part rounded to paise; once posted, what was posted, so
    // that the balance is the asset's balance in the books.
    Amount depreciation;
    Amount balance;           // N - D

    QString openingText() const;  // "100000 Dr." (the stored amount, its side)
    QString rateText() const;     // "15", "12.5", "0"
};

// The half-year date of a financial year starting in fyStartYear: 1 October.
QDate DepreciationHalfYearDate(int fyStartYear);

// The depreciation of one row's figures (D0 + D1 + D2), the rate taken within 0..100.
Amount DepreciationOf(double rate, Amount opening, Amount purchaseBefore, Amount purchaseAfter);
// Depreciation never takes an asset below zero: the depreciation held between 0 and the net
// value (nothing when the net value is 0 or less).
Amount DepreciationWithinValue(Amount depreciation, Amount net);

// Every account of the fixed-asset group by name, with its figures as on asOn. Every Ledger line
// of the account counts, whatever its kind or book. Throws DbError.
QVector<DepreciationRow> LoadDepreciationChart(const QDate& asOn, const QDate& halfYear);

// The eight total boxes; "0" each for an empty chart.
struct DepreciationTotals {
    QString opValue = QStringLiteral("0"), addition = QStringLiteral("0"), add1 = QStringLiteral("0"),
            total = QStringLiteral("0"), sold = QStringLiteral("0"), net = QStringLiteral("0"),
            depreciation = QStringLiteral("0"), balance = QStringLiteral("0");
};
// The sums of the rows' columns, "0.00"; the opening value adds every opening as positive.
DepreciationTotals DepreciationTotalsOf(const QVector<DepreciationRow>& rows);

// Fills Printing with the rows whose depreciation is above zero (serials over the printed rows).
void WriteDepreciationPrinting(const QVector<DepreciationRow>& rows, const QDate& asOn);

// Posts one journal voucher per row (credit the asset, debit the depreciation account), dated
// asOn, all in one transaction. Rows whose depreciation is zero or negative are passed over. A
// row whose asset already carries a depreciation journal on that date refuses the whole posting
// (PostingRefused) and nothing is written. Returns the number of vouchers written. Throws
// DbError (nothing written) when the books cannot be written.
int PostDepreciation(const QVector<DepreciationRow>& rows, const QDate& asOn, qint64 userId, const QString& userName);

// The narration of a depreciation line: "Dep @ " and the rate without trailing zeros.
QString DepreciationNarration(double rate);

// The refusal of a second posting for an asset and a date.
QString DepreciationPostedText(const QString& accountName, const QDate& asOn);

}  // namespace hv
