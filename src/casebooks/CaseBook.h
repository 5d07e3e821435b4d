#pragma once
// The data work behind the new case book: the cases of a period narrowed by two search pairs and
// a finance-amount range, the texts of the book's columns, its totals and its print rows. Every
// typed text is bound; a search text is a prefix, letter case ignored, with "%", "_" and "\"
// taken as plain characters, and an empty search text or range applies no condition.
#include "platform/Amount.h"
#include "reports/QueryRowSource.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace hv {

// The choices of both search lists, in list order.
QStringList caseBookSearchChoices();

// One search pair: the column chosen in the list and the text typed beside it.
struct CaseBookSearch {
    QString pick;  // "Mobile", "AccountName", "City", "Case No.", "UserName", "AgentName"
    QString text;
};

// Adds the condition of one search pair over a Voucher row aliased "v" to where, and its bound
// prefix to params. second tells the second pair, whose "Case No." is the case number (a case
// without one counting as 0); the first pair's is the voucher number. "City" searches the city of
// the account whose id is in cityAccountColumn. An empty text, or a pick outside the lists, adds
// nothing. Shared by the books of new and of old cases.
void caseBookSearchCondition(const CaseBookSearch& s, bool second, const QString& cityAccountColumn,
                             QStringList& where, QVariantList& params);

// The finance-amount range as typed: empty (no condition), "low-high" (both included; a third
// part after a second hyphen is ignored), "a,b,..." (exactly these amounts) or any other text
// (amounts whose plain number text begins with it).
// The bounds are compared with the stored amounts in SQL, as typed, so they stay doubles.
struct AmountBetween {
    double low = 0;
    double high = 0;
};
struct AmountList {
    QVector<double> amounts;
};
struct AmountPrefix {
    QString text;
};
using AmountRange = std::variant<std::monostate, AmountBetween, AmountList, AmountPrefix>;
// nullopt when the text cannot be read: a hyphen with nothing before it or after it, or a bound
// or listed amount that is not a number.
std::optional<AmountRange> parseAmountRange(const QString& text);
// The message of a range that cannot be read and its box title.
inline constexpr const char* kCaseBookRangeMessage = "Enter Valid FinanceAmt Range";
inline constexpr const char* kCaseBookRangeTitle = "e.g 1000-10005";

struct CaseBookFilter {
    CaseBookSearch first;   // cboSearch / txtSearch
    CaseBookSearch second;  // cboSearch1 / txtSearch1
    AmountRange range;
};

// The columns of the book, in list order.
enum CaseBookColumn {
    CbVoucherID = 0, CbDate, CbCaseNo, CbName, CbMobile, CbLoan, CbFinance, CbInterest, CbEmis, CbEmiAmt,
    CbStartOn, CbGuarantor, CbGMobile, CbColumnCount
};

// What a listed case of either book holds besides the texts of its cells.
struct CaseBookValues {
    qint64 voucherId = 0;
    QDate date, startOn;
    double finance = 0, interest = 0, emis = 0;  // as stored (the list shows them as plain numbers)
};

// One listed case: the texts of its thirteen cells.
struct CaseBookRow : CaseBookValues {
    std::array<QString, CbColumnCount> cells;
    Amount emiAmt;
    // The list's row: the cells as values, unticked.
    TypedRow typedRow() const;
};

// The list's columns (heading, width in twips, alignment, kind); the key column carries the tick.
const QVector<TypedColumn>& caseBookColumns();

// The "New Case" vouchers dated from..to (both included) that pass the filter, by date and
// voucher number. "Case No." searches the voucher number in the first pair and the case number
// in the second (a case without a case number counting as 0); "City" searches the city of the
// case's paying account; "Mobile" the customer account's mobile. Throws DbError.
QVector<CaseBookRow> loadCaseBook(const QDate& from, const QDate& to, const CaseBookFilter& filter);

// The four totals as the boxes show them: finance, interest and their sum added row by row and
// taken to two decimals at every step ("0.00"), the number of cases; "0" each for no row.
struct CaseBookTotals {
    QString cases = QStringLiteral("0");
    QString finance = QStringLiteral("0");
    QString interest = QStringLiteral("0");
    QString financePlusInterest = QStringLiteral("0");
};
// From the finance and interest amounts of the listed rows, in list order, as stored (a stored
// amount need not be whole paise, and each running total takes the next one before rounding).
CaseBookTotals caseBookTotals(const QVector<QPair<double, double>>& financeInterest);
// The totals of the cases that `where` (a condition over Voucher aliased "v", with its bound
// values) selects, run in the book's `order`, and how many they are.
struct CaseBookCount {
    CaseBookTotals totals;
    int cases = 0;
};
CaseBookCount countCaseBook(const QString& where, const QVariantList& params, const char* order);

// The book as a paged list: the rows of loadCaseBook read a page at a time as the list asks, and
// the totals (and so the number of rows) at once, from one narrow statement over the same cases
// in the same order. Throws DbError.
template <class Row>
struct CaseBookPagesOf {
    std::unique_ptr<QueryRowSource<Row>> source;
    CaseBookTotals totals;
};
using CaseBookPages = CaseBookPagesOf<CaseBookRow>;
CaseBookPages pageCaseBook(const QDate& from, const QDate& to, const CaseBookFilter& filter);

// ---- what the books of new and of old cases share ----
// What sets a book's cases apart: their voucher type and the account whose city "City" searches.
struct CaseBookKind {
    const char* transactionType;    // "New Case", "Old Case"
    const char* cityAccountColumn;  // "v.AccountID", "v.PartyID"
};
// The condition over Voucher aliased "v" of the cases of that kind dated from..to (both
// included) that pass the two search pairs, with its bound values.
QString caseBookWhere(const CaseBookKind& kind, const QDate& from, const QDate& to, const CaseBookSearch& first,
                      const CaseBookSearch& second, QVariantList& params);
// The book's order: by date and voucher number, the key last so that every row has its place.
inline constexpr const char* kCaseBookOrder = " ORDER BY v.EntryDate, v.VchNo, v.VoucherID";
// The listed rows of the cases `where` selects, with the customer's mobile, in the book's order.
QString caseBookRowsSql(const QString& where);
// One row of caseBookRowsSql.
CaseBookRow readCaseBookRow(const QSqlQuery& q);
// The rows of the cases `where` (with its bound values) selects, each read by read, in the
// book's order: all at once, or in pages with the totals at once.
template <class Row>
QVector<Row> loadCaseBookRows(const QString& where, const QVariantList& params, Row (*read)(const QSqlQuery&)) {
    QSqlQuery q = exec(companyDb(), caseBookRowsSql(where), params);
    QVector<Row> out;
    while (q.next())
        out << read(q);
    return out;
}
template <class Row>
CaseBookPagesOf<Row> pageCaseBookRows(const QString& where, const QVariantList& params,
                                      Row (*read)(const QSqlQuery&)) {
    const CaseBookCount count = countCaseBook(where, params, kCaseBookOrder);
    CaseBookPagesOf<Row> pages;
    pages.totals = count.totals;
    pages.source = std::make_unique<QueryRowSource<Row>>(caseBookRowsSql(where), params, count.cases, read);
    return pages;
}
// The print of a book: one row per listed case, cellsOf(i) giving the texts of the i-th case by
// the book's columns. Both books print their columns Date .. EMI's (1 .. 8) alike as t1 .. T8; the
// three fields they fill differently, t9, T10 and T12, take the columns `tail` names, under the
// headings T20 .. T22.
struct CaseBookPrintTail {
    std::array<int, 3> columns;
    std::array<const char*, 3> headings;
};
void writeCaseBookPrintingRows(int count, const std::function<const QString*(int)>& cellsOf,
                               const CaseBookPrintTail& tail, const QDate& from, const QDate& to);

// The template of the book's print.
inline constexpr const char* kCaseBookTemplate = "POS Bill Book.rpt";
// Fills Printing with one row per listed case (cells as listed), the title "CASE REGISTER", the
// period "FROM dd-MM-yyyy To dd-MM-yyyy" and the company header (c7 the TIN number); all rows or
// none. Throws DbError.
void writeCaseBookPrinting(const QVector<CaseBookRow>& rows, const QDate& from, const QDate& to);

}  // namespace hv
