#pragma once
// The day book: every Ledger line of a period, voucher by voucher, narrowed to the vouchers that
// have one line matching the account, kind and amount prefixes; its totals and its print rows.
#include "books/BookList.h"
#include "books/BookPages.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <memory>

namespace hv {

// The day book's own short kinds ("Quick Receipt" -> "Rect", "Purchase Return" -> "Pr Rt"); any
// other kind is shown as stored.
QString dayBookShortType(const QString& tranType);

struct DayBookFilter {
    QString account;  // the account name begins with it
    QString type;     // the stored kind begins with it
    QString amount;   // the amount written as plain digits begins with it
};

// The day book list's columns.
enum DayBookColumn {
    DbId,         // "ID"         the voucher key on every line (hidden)
    DbDate,       // "Date"       dd-MM-yyyy on the first line of a voucher only
    DbType,       // "Type"       the short kind, first line only
    DbVoucherId,  // "VoucherID"  the voucher key on the first line only (hidden)
    DbAccount,    // "Account"
    DbRemarks,    // "Remarks"
    DbDebit,      // "Debit"
    DbCredit,     // "Credit"
    DayBookColumnCount
};

struct DayBookLine {
    qint64 voucherId = 0;
    bool firstOfVoucher = false;
    QDate date;
    QString kind;  // the stored kind
    QString account;
    QString remarks;
    bool debit = false;  // a side of exactly "D"; any other side stands under "Credit"
    Amount amount;       // an empty amount counts 0
    double stored = 0;   // the amount as stored, shown with its third decimal ("12.375")
    // The text of a DayBookColumn as the list shows it.
    QString text(int column) const;
};
}  // namespace hv
// A line's members move as plain bytes (a month's lines grow without moving each one).
Q_DECLARE_TYPEINFO(hv::DayBookLine, Q_RELOCATABLE_TYPE);
namespace hv {

// The lines dated from..to (both included) of the vouchers that have a line, on any date,
// matching all three filters (typed texts are bound, wildcard characters in them are plain
// characters); ordered by date, voucher and side (credit lines before debit lines). An empty
// amount counts 0. Throws DbError.
QVector<DayBookLine> LoadDayBook(const QDate& from, const QDate& to, const DayBookFilter& filter);

// The debit and credit totals of the lines, shown with Indian digit grouping.
struct DayBookTotals {
    Amount debit;
    Amount credit;
    qint64 rows = 0;  // the lines of the period (the reader's count)
    QString debitText() const { return debit.indian(); }
    QString creditText() const { return credit.indian(); }
};
DayBookTotals dayBookTotals(const QVector<DayBookLine>& lines);

// The day book read as the list needs it: the totals of the whole period at once (one summing
// statement over the day book's covering index), the lines in pages in the book's order, each
// page starting after the date, voucher, side and line of the one before it. Throws DbError.
class DayBookReader : public PagedBookReader<DayBookLine> {
public:
    DayBookReader(const QDate& from, const QDate& to, const DayBookFilter& filter);
    ~DayBookReader() override;

    const DayBookTotals& totals() const { return m_totals; }
    const QVector<DayBookLine>& lines() const { return m_rows; }

private:
    void readPage(qsizetype rows) override;

    QDate m_from;
    QDate m_to;
    DayBookFilter m_filter;
    DayBookTotals m_totals;
    bool m_havePrevious = false;
    qint64 m_previousVoucher = 0;
    std::unique_ptr<struct DayBookTexts> m_lineTexts;
};

// The list row of a line, in DayBookColumn order: the voucher key on every line; the date, the
// short kind and the key again on a voucher's first line only; the amount under Debit or Credit.
TypedRow dayBookRow(const DayBookLine& line);

// The reader's lines as the typed list reads them, in pages (see BookReaderRows).
std::unique_ptr<TypedRowSource> dayBookRows(std::unique_ptr<DayBookReader> reader);

// One printed line: the cells as the list shows them.
struct DayBookPrintRow {
    QString date, type, account, debit, credit, remarks;
};
// The printed lines of the list's rows (every row read so far), as the list shows them.
QVector<DayBookPrintRow> dayBookPrintRows(const TypedListModel& list);
// The period line of the print: "dd-MM-yyyy To dd-MM-yyyy".
QString dayBookPeriod(const QDate& from, const QDate& to);
// Fills `Printing` with the day book (c7 the GST number) and returns nothing; throws on failure.
void WriteDayBookPrinting(const QVector<DayBookPrintRow>& rows, const QDate& from, const QDate& to,
                          const DayBookTotals& totals);
inline constexpr const char* DayBookTemplate = "DayBook.rpt";

}  // namespace hv
