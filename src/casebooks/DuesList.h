#pragma once
// The data work behind the dues list: the instalments ("New Ref" rows of new cases, old cases and
// imported bills) due in a period, each with what has been received against it, its balance, the
// days from its due date to the end of the period and its fine due on that day (casebooks/Fines.h:
// what it accrued, at its case's rate, until it was received in full or to the end of the
// period, less what the fines its party paid paid of it), narrowed by one search pair; the
// list's totals; and its three outputs: the print rows, the workbook and the WhatsApp messages.
#include "app/WhatsAppOutbox.h"
#include "platform/Amount.h"
#include "app/SheetCells.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// The choices of the search list, in list order.
QStringList duesListSearchChoices();

// The columns of the list, in list order.
enum DuesListColumn {
    DlVoucherID = 0, DlCaseDate, DlPartyName, DlMobile, DlPhone, DlArea, DlInstNo, DlReceivable, DlReceived,
    DlBalance, DlDays, DlFine, DlGurName, DlGurMobile, DlColumnCount
};
// The headings of the columns, in list order (the key column's is empty).
QStringList duesListHeadings();

// The list's columns (heading, width in twips, alignment, kind), in DuesListColumn order; the
// key column carries the row's tick.
const QVector<TypedColumn>& duesListColumns();

// One listed instalment: its values, and the texts of its fourteen cells as the list shows them.
struct DuesListRow {
    qint64 voucherId = 0;  // the case (0 for an instalment without one; its cell is empty)
    bool hasVoucher = false;
    double voucherNumber = 0;  // the case's key as stored, shown in the key cell
    // The key cell shows the case's voucher of this year; an instalment no voucher of the year
    // holds (carried from the year before, with the key 0) shows nothing there.
    bool showsVoucher() const { return hasVoucher && voucherNumber != 0; }
    QDate caseDate;
    QString partyName, mobile, phone, area, gurName, gurMobile;
    double instNo = 0;     // the instalment's number (RefNo)
    QDate dueDate;
    Amount receivable, received, balance, fine;
    qint64 days = 0;
    // The text of a DuesListColumn as the list shows it.
    QString cell(int column) const;
    // The list's row: the cells as values.
    TypedRow typedRow() const;
};
}  // namespace hv
// A row's members move as plain bytes (a list of 50,000 lines grows without moving each cell).
Q_DECLARE_TYPEINFO(hv::DuesListRow, Q_RELOCATABLE_TYPE);
namespace hv {

struct DuesListSearch {
    QString pick;  // "AccountName", "Mobile", "Case No.", "LoanType", "Group", "Area"
    QString text;  // a prefix, letter case ignored; empty: no condition
};

// The first day a dues period reaches back to: from itself, but for a period that starts on the
// financial year's first day, the earliest day there is, so that the instalments carried open into
// the year that fell due before it are listed with the year's own (as the collection book lists
// every instalment due by its date). Throws DbError.
QDate periodReachingBack(const QDate& from);

// The "New Ref" rows due from..to (both included; from as periodReachingBack reads it) that pass
// the search, by RefID and RefNo, with
// their parties' and cases' details. A line whose balance is 0.00 is left out unless
// keepZeroBalance. Throws DbError.
QVector<DuesListRow> loadDuesList(const QDate& from, const QDate& to, const DuesListSearch& search,
                                  bool keepZeroBalance);

// The four totals as the boxes show them (plain numbers; "0" each for no line).
struct DuesListTotals {
    QString receivable = QStringLiteral("0");
    QString received = QStringLiteral("0");
    QString balance = QStringLiteral("0");
    QString fine = QStringLiteral("0");
};
DuesListTotals duesListTotals(const QVector<DuesListRow>& rows);

// The dues list as the window first shows it: every line in list order with its amounts, days
// and fine, and the totals; the parties' details (mobile, phone and area) and the guarantors of the
// cases of this year's vouchers are read afterwards, a page of lines at a time (duesListPage). A
// carried line holds its guarantor as its case was carried.
struct DuesListing {
    QVector<DuesListRow> rows;                // as read; mobile, phone and area still empty
    QVector<std::optional<qint64>> parties;   // each row's party key (none for a key no party has)
    QVector<std::optional<qint64>> cases;     // each row's case whose guarantor the page reads
    QVector<qsizetype> order;                 // the rows in list order; empty when read in it
    DuesListTotals totals;
};
// The lines loadDuesList gives, without their parties' details. Throws DbError.
DuesListing listDuesList(const QDate& from, const QDate& to, const DuesListSearch& search, bool keepZeroBalance);
// The lines of the listing at these places in the list (0 the first line), in the places' order,
// with their parties' details and their cases' guarantors, each read in one statement. Throws
// DbError.
QVector<DuesListRow> duesListPage(const DuesListing& listing, const QVector<qint64>& places);

// Every case (by the VoucherID of its instalments) with instalments due from..to, and the sum of
// their balances as the list shows them, zero balances included. Throws DbError.
QMap<qint64, Amount> duesBalanceByCase(const QDate& from, const QDate& to);

// ---- outputs ----

// The template of the list's print.
inline constexpr const char* kDuesListTemplate = "DueList.rpt";
// Fills Printing with one row per line (cells as listed), the title "DUE LIST (" with the period,
// the totals, each case's fine rate, step and fine type, and its party's balance as on `to`; the
// company header with the GST number in c7. All rows or none. Throws DbError.
void writeDuesListPrinting(const QVector<DuesListRow>& rows, const QDate& from, const QDate& to,
                           const DuesListTotals& totals);

// Writes the list as a workbook at path: the company name and "DUES LIST FROM .. To .." as two
// merged title rows, the thirteen headings (without the key column) in row 3, one row per line
// from row 4, each cell as the list shows it, money as a number (writeSheetCell); after an empty
// row, the totals the window shows (caption in column A, figure in B). Throws XlsxError.
void writeDuesListWorkbook(const QString& path, const QVector<DuesListRow>& rows, const QString& companyName,
                           const QDate& from, const QDate& to, const QVector<SheetTotal>& totals = {});

// The WhatsApp messages of the ticked lines: "91" and the line's mobile, the text; a line without
// a mobile gives none.
QVector<OutboxMessage> duesListMessages(const QVector<DuesListRow>& tickedRows, const QString& text);

}  // namespace hv
