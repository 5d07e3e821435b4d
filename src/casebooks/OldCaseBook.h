#pragma once
// The data work behind the old case book: the old cases of a period narrowed by two search
// pairs, the texts of the book's columns and its print rows. Every typed text is bound; a search
// text is a prefix, letter case ignored, with "%", "_" and "\" taken as plain characters, and an
// empty search text applies no condition. The search pairs and the totals are the new case
// book's (lending/CaseBook.h).
#include "casebooks/CaseBook.h"

#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

// The choices of both search lists, in list order.
QStringList oldCaseBookSearchChoices();

struct OldCaseBookFilter {
    CaseBookSearch first;   // cboSearch / txtSearch
    CaseBookSearch second;  // cboSearch1 / txtSearch1
};

// The columns of the book, in list order.
enum OldCaseBookColumn {
    OcbVoucherID = 0, OcbDate, OcbCaseNo, OcbName, OcbMobile, OcbLoan, OcbFinance, OcbInterest, OcbEmis,
    OcbStartOn, OcbGuarantor, OcbGMobile, OcbColumnCount
};

// One listed case: the texts of its twelve cells.
struct OldCaseBookRow : CaseBookValues {
    std::array<QString, OcbColumnCount> cells;
    // The list's row: the cells as values, unticked.
    TypedRow typedRow() const;
};

// The list's columns (heading, width in twips, alignment, kind); the key column carries the tick.
const QVector<TypedColumn>& oldCaseBookColumns();

// The "Old Case" vouchers dated from..to (both included) that pass the filter, by date and
// voucher number. "City" and "Mobile" search the customer's account. Throws DbError.
QVector<OldCaseBookRow> loadOldCaseBook(const QDate& from, const QDate& to, const OldCaseBookFilter& filter);

// The book as a paged list, as pageCaseBook (the totals as the new case book runs them; the book
// shows no finance plus interest). Throws DbError.
using OldCaseBookPages = CaseBookPagesOf<OldCaseBookRow>;
OldCaseBookPages pageOldCaseBook(const QDate& from, const QDate& to, const OldCaseBookFilter& filter);

// The template of the book's print: the new case book's.
inline constexpr const char* kOldCaseBookTemplate = kCaseBookTemplate;
// Fills Printing with one row per listed case (cells as listed, the hidden start date included),
// the title "CASE REGISTER", the period "FROM dd-MM-yyyy To dd-MM-yyyy" and the company header
// (c7 the TIN number); all rows or none. Throws DbError.
void writeOldCaseBookPrinting(const QVector<OldCaseBookRow>& rows, const QDate& from, const QDate& to);

}  // namespace hv
