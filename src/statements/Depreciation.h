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
    Amount sold;              // S: credits dated on or before the as-on date, but for depreciation posted
    Amount net;               // P1 + O + P2 - S
    // D = R x O + R x P1 + R/2 x P2, each part rounded to paise, within the net value: the
    // year's depreciation, however much of it is posted.
    Amount depreciation;
    // The year's depreciation already in the books (PostedDepreciation), whatever its date.
    Amount posted;
    Amount toPost;            // D - posted, never below zero: what the posting writes
    // N less the depreciation taken: D, or what is posted when more is: the asset's value in the
    // books once what is still to post is posted.
    Amount balance;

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

// What of a year's depreciation is still to post once `posted` is: never below zero.
Amount DepreciationToPost(Amount depreciation, Amount posted);

// The depreciation posted to each fixed asset, by account: of each credit line of the asset, the
// part that a debit of the depreciation account in the same voucher stands against, whether the
// chart posted it or a clerk typed it as a journal. A voucher's depreciation debits go to its
// fixed-asset credit lines in the order the lines were written, so a voucher that sells an asset
// and writes off its depreciation counts the rest of the credit as sold. Every date and book
// counts. Throws DbError.
struct PostedDepreciationPart {
    qint64 accountId = 0;
    QString entryDate;  // as stored (ISO)
    Amount amount;
};
QVector<PostedDepreciationPart> PostedDepreciation();

// Every account of the fixed-asset group by name, with its figures as on asOn. Every Ledger line
// of the account counts, whatever its kind or book; depreciation posted is told from disposals
// (PostedDepreciation). Throws DbError.
QVector<DepreciationRow> LoadDepreciationChart(const QDate& asOn, const QDate& halfYear);

// The total boxes (the depreciation posted and still to post beside the columns' sums); "0" each
// for an empty chart.
struct DepreciationTotals {
    QString opValue = QStringLiteral("0"), addition = QStringLiteral("0"), add1 = QStringLiteral("0"),
            total = QStringLiteral("0"), sold = QStringLiteral("0"), net = QStringLiteral("0"),
            depreciation = QStringLiteral("0"), posted = QStringLiteral("0"), toPost = QStringLiteral("0"),
            balance = QStringLiteral("0");
};
// The sums of the rows' columns, "0.00"; the opening value adds every opening as positive.
DepreciationTotals DepreciationTotalsOf(const QVector<DepreciationRow>& rows);

// Fills Printing with the rows whose depreciation is above zero (serials over the printed rows).
void WriteDepreciationPrinting(const QVector<DepreciationRow>& rows, const QDate& asOn);

// Posts one journal voucher per row (credit the asset, debit the depreciation account), dated
// asOn, all in one transaction: the row's depreciation less what the books hold posted for the
// asset as the posting runs (read again then, so that a chart posted from twice, or posted by
// hand since it was loaded, posts nothing twice). Rows with nothing to post are passed over;
// when that leaves nothing to write and a row was passed over as posted in full, the posting is
// refused (PostingRefused) naming it. Returns the number of vouchers written. Throws DbError
// (nothing written) when the books cannot be written.
int PostDepreciation(const QVector<DepreciationRow>& rows, const QDate& asOn, qint64 userId, const QString& userName);

// The narration of a depreciation line: "Dep @ " and the rate without trailing zeros.
QString DepreciationNarration(double rate);

// The refusal of a second posting for an asset and a date.
QString DepreciationPostedText(const QString& accountName, const QDate& asOn);

}  // namespace hv
