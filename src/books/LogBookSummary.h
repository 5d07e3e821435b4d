#pragma once
// The log book's small summaries of one account: the monthly summary of the financial year
// (April to March, each calendar month's debits and credits with the balance at its end), the
// balance at the end of every date with entries, and the account's draw memberships. Failures
// come back as exceptions (DbError); only the balances of a date, read through GetBalanceAsOn,
// report their own failure in the error box (the date then shows a zero balance).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace hv {

struct LogBookPrintHeader;

// Monthly summary list columns.
enum MonthlyColumn { MoMonth, MoDebit, MoCredit, MoBalance, MonthlyColumnCount };

struct MonthlySummary {
    QVector<QStringList> rows;  // twelve: "April - 2026" .. "March - 2027", debit, credit, balance text
    std::optional<QString> opening;  // txtOpBal6: OpBal "0.00" + " Dr."/" Cr."; nullopt: no account row
    QString totalDebit;   // txtTotalDr6
    QString totalCredit;  // txtTotalCr6
    QString closing;      // txtBalance6: the balance text after March
};
// Every Ledger row of the account counts, whatever its book or date, summed by calendar month;
// each month's sums enter the balance as "0.00" shows them. The years of the captions are the
// financial year's: startYear for April to December, endYear for January to March.
MonthlySummary monthlySummary(qint64 accountId, int startYear, int endYear);

inline constexpr const char* MonthlySummaryTemplate = "AccountMonthlySummary.rpt";
// The rows as listed: t1 month, t2 debit, t3 credit, t4 balance, N1 serial, T16 "MONTHLY SUMMARY
// OF : " + the account box's text, c1-c7 (TINNo).
void WriteMonthlySummaryPrinting(const QVector<QStringList>& rows, const QString& accountName);

// Daily balance list columns.
enum DailyColumn { DyDate, DyBalance, DyBlank, DailyColumnCount };
// One row per date of From..To on which the account has entries, oldest first, with the
// account's balance at the end of that date (its opening and every entry up to that date).
QVector<QStringList> dailyBalances(qint64 accountId, const QDate& from, const QDate& to);

// Draw member list columns.
enum DrawColumn { DwNo, DwName, DwStatus, DwWinnerDate, DrawColumnCount };
// The account's Ref1 rows as stored: draw number (0 when empty), the name it is held under, its
// status ("Active" or "Close"); "Winner Dt." stays empty.
QVector<QStringList> drawMembers(qint64 accountId);

}  // namespace hv
