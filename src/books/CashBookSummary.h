#pragma once
// The cash book summary: for each date on which the cash account (AccountID 1) has a Ledger
// line, the balance at the start of the day, the day's receipts and payments and the balance at
// the end of the day; the period's opening, totals and closing; and its print rows.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace hv {

inline constexpr qint64 kCashAccountId = 1;

struct CashSummaryRow {
    QDate date;
    Amount opening;
    Amount receipt;  // the day's "D" lines
    Amount payment;  // the day's "C" lines
    Amount closing;  // opening + receipt - payment
    bool negative() const { return closing.sign() < 0; }
};

struct CashSummary {
    Amount opening;  // the balance before the From date
    QVector<CashSummaryRow> rows;
    Amount closing() const { return rows.isEmpty() ? opening : rows.back().closing; }
    // The receipts and the payments of the period (t2, t3).
    Amount receipts() const;
    Amount payments() const;
};

// The cash account's balance before `date`: OpBal signed by DC ("D" a debit, anything else a
// credit) plus its earlier lines ("D" adds, anything else subtracts); empty values count 0.
// One query. Throws DbError.
Amount cashOpeningBefore(qint64 accountId, const QDate& date);

// The summary of the period in one opening query and one pass over the account's lines. A line
// whose side is neither "D" nor "C" lists its date and counts in neither column. Throws DbError.
CashSummary LoadCashBookSummary(const QDate& from, const QDate& to);

// The period line of the print: "From : dd-MM-yyyy To : dd-MM-yyyy".
QString cashSummaryPeriod(const QDate& from, const QDate& to);

// Fills `Printing` with the summary's rows, their amounts as numbers and the period's opening in
// N6 (N1 left empty; c7 Email, c8 GST number); throws on failure.
void WriteCashBookSummaryPrinting(const CashSummary& summary, const QDate& from, const QDate& to);
inline constexpr const char* CashBookSummaryTemplate = "CashBookSummary.rpt";

}  // namespace hv
