#pragma once
// The day book: every Ledger line of a period, voucher by voucher, narrowed to the vouchers that
// have one line matching the account, kind and amount prefixes; its totals and its print rows.
#include <QDate>
#include <QString>
#include <QVector>

namespace hv {

// The day book's own short kinds ("Quick Receipt" -> "Rect", "Purchase Return" -> "Pr Rt"); any
// other kind is shown as stored.
QString dayBookShortType(const QString& tranType);

// An amount in the day book's columns: two decimals, a third one only when it is not zero
// (1500 -> "1500.00", 12.345 -> "12.345"), no digit grouping.
QString dayBookAmount(double amount);

struct DayBookFilter {
    QString account;  // the account name begins with it
    QString type;     // the stored kind begins with it
    QString amount;   // the amount written as plain digits begins with it
};

struct DayBookLine {
    qint64 voucherId = 0;
    bool firstOfVoucher = false;
    QString date;  // "dd-MM-yyyy" on the first line of a voucher only
    QString type;  // short kind, first line only
    QString account;
    QString remarks;
    QString debit;
    QString credit;
};

// The lines dated from..to (both included) of the vouchers that have a line, on any date,
// matching all three filters (typed texts are bound, wildcard characters in them are plain
// characters); ordered by date, voucher and side (credit lines before debit lines). An empty
// amount counts 0. Throws DbError.
QVector<DayBookLine> LoadDayBook(const QDate& from, const QDate& to, const DayBookFilter& filter);

// The debit and credit totals of the listed cells, each with Indian digit grouping.
struct DayBookTotals {
    QString debit = QStringLiteral("0.00");
    QString credit = QStringLiteral("0.00");
};
DayBookTotals dayBookTotals(const QVector<DayBookLine>& lines);

// One printed line: the cells as the list shows them.
struct DayBookPrintRow {
    QString date, type, account, debit, credit, remarks;
};
// The period line of the print: "dd-MM-yyyy To dd-MM-yyyy".
QString dayBookPeriod(const QDate& from, const QDate& to);
// Fills `Printing` with the day book (c7 the GST number) and returns nothing; throws on failure.
void WriteDayBookPrinting(const QVector<DayBookPrintRow>& rows, const QDate& from, const QDate& to,
                          const QString& totalDebit, const QString& totalCredit);
inline constexpr const char* DayBookTemplate = "DayBook.rpt";

}  // namespace hv
