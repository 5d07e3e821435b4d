#pragma once
// The data work behind the automatic expense vouchers: a dated series of random whole expense
// amounts from the financial year's start, and its posting as one journal voucher per row (the
// expense account on one side, cash on the other), the whole series in one transaction.
#include "entries/PostingAccount.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace hv {

// What a series is made of.
struct ExpenseSeriesInput {
    QDate yearStart;   // the series counts from the day before it
    QDate endDate;     // the last date a row after the first may take
    qint64 dayGap = 0; // days between consecutive rows (the maximum day difference)
    Amount minimum;    // bounds of the amounts
    Amount maximum;
    double factor = 1; // added to the width of the amount range
    QString narration;
};

// The refusal of a series before anything is generated, or nullopt: a day gap below 1, a minimum
// above the maximum, an amount bound beyond the amount bound.
std::optional<QString> expenseSeriesRefusal(const ExpenseSeriesInput& input);
inline constexpr const char* kExpenseGapText = "Day Difference must be 1 day or more";
inline constexpr const char* kExpenseMinMaxText = "Minimum Amount can not be more than Maximum Amount";

// One generated row.
struct ExpenseSeriesRow {
    qint64 serial = 0;  // 1, 2, ...
    QDate date;
    QString narration;
    Amount amount;
};

// The series: row k dated yearStart - 1 + k x dayGap while that date is on or before endDate (the
// first row always), each amount Int((max - min + factor) x r + min) in whole rupees with r a
// fresh fraction in [0, 1) from `fraction`. The input must pass expenseSeriesRefusal.
QVector<ExpenseSeriesRow> generateExpenseSeries(const ExpenseSeriesInput& input, const std::function<double()>& fraction);

// The total of the amounts.
Amount expenseSeriesTotal(const QVector<ExpenseSeriesRow>& rows);

// The side and accounts of the posting.
struct ExpenseSeriesPosting {
    AccountPick account;   // the expense account (it must exist)
    bool debit = true;     // the expense account's side: "D" (cash "C") or "C" (cash "D")
    qint64 userId = 0;
    QString userName;
};
// "No Item to Save" (nothing to post) and the refusal of an account that is no account.
inline constexpr const char* kExpenseNothingText = "No Item to Save";
QString expenseAccountMissingText(const QString& name);

// Posts each row as a "Journal" voucher: the expense line then the cash line (account 1), both
// with the row's narration, OT5 "Cash" on the expense line and the account's name on the cash line,
// the user on the head and both lines, an empty long narration. The numbers follow the largest
// "Journal" number stored: that number plus the row's serial, so the gaps of removed rows stay.
// All vouchers or none. Returns the number posted. Throws PostingRefused (no row, an account that
// is no account) or DbError.
int saveExpenseSeries(const QVector<ExpenseSeriesRow>& rows, const ExpenseSeriesPosting& posting);

// The confirmation: the count followed by " Enties Saved".
QString expenseSavedText(int count);

}  // namespace hv
