#pragma once
// The data work behind the EMI customer summary: for one date, every customer whose amounts due
// up to that date are not matched by the amounts set against them, with the instalments due up
// to (or on) the date, what has been received against each and the balance; the totals of the
// listed instalments; and the comma-separated file the summary is exported to.
//
// The whole summary is one query: the customers, their due and set-off sums and their
// instalments with the sums received against them come joined in SQL. Typed text is bound.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>
#include <stdexcept>

namespace hv {

// The choices of the search list, in list order.
QStringList refPartySummarySearchChoices();

// Adds the condition of the search pair over an Account row aliased "a" to where, and its bound
// prefix to params: "AccountName", "Mobile" (the account's mobile number), "Group" (its group's
// name) or "Area" (OT20), a prefix with letter case ignored. An empty text, or another choice,
// adds nothing.
void refPartySummarySearchCondition(const QString& pick, const QString& text, QStringList& where,
                                    QVariantList& params);

enum class RefPartyMode {
    AsOn,          // "As On Date": instalments due up to and including the date
    SelectedDate,  // "Show only Selected Date": instalments due on the date
};

struct RefPartySummaryFilter {
    QDate date;
    RefPartyMode mode = RefPartyMode::AsOn;
    QString pick = QStringLiteral("AccountName");
    QString text;
    bool zeroBalance = false;  // instalments with a balance of 0.00 stay listed
};

// The grid's columns, in order.
enum RefPartyColumn { RpParticulars = 0, RpDate, RpEmiNo, RpEmiAmt, RpRectAmt, RpBalance, RpColumnCount };

// One row of the summary: a customer's header, one of its instalments or its total.
struct RefPartySummaryRow {
    enum Kind { Header, Instalment, Total };
    Kind kind = Instalment;
    qint64 accountId = 0;  // the customer (the total row carries no key in the grid)
    QString particulars;   // a header: "Name(mobile)"
    // an instalment
    QDate date;
    double emiNo = 0;      // the instalment's RefNo, as stored
    Amount emiAmt, rectAmt;
    // an instalment's balance (EMI less received); a total's sum of its customer's balances
    Amount balance;
    // The grid's row: the values of the row's kind ("Total : " under "Rect Amt." on a total),
    // the other cells empty.
    TypedRow typedRow() const;
};

// The grid's columns (heading, width in twips, alignment, kind), in RefPartyColumn order.
const QVector<TypedColumn>& refPartySummaryColumns();

// The rows of the summary in grid order: per customer (by account name) with a balance up to the
// date, its header "Name(mobile)", its instalments by due date and number, and its total row
// "Total : " with the sum of the listed balances. Both the customer's due and set-off sums run up
// to the date with either mode; an instalment's receipts count whatever their date. An
// instalment whose balance reads "0.00" is left out unless zeroBalance is set. Throws DbError.
QVector<RefPartySummaryRow> loadRefPartySummary(const RefPartySummaryFilter& filter);

// The three total boxes: the sums of "EMI Amt.", "Rect Amt." and "Balance" of the instalment
// rows, as plain numbers ("0" each for none).
struct RefPartySummaryTotals {
    QString debit = QStringLiteral("0");
    QString credit = QStringLiteral("0");
    QString balance = QStringLiteral("0");
};
// From the EMI, received and balance amounts of the instalment rows.
RefPartySummaryTotals refPartySummaryTotals(const QVector<std::array<Amount, 3>>& instalments);

// ---- the export ----

// The file's name, in the home's Exports folder (exportGridFile).
inline constexpr const char* kRefPartySummaryFile = "PartySummry.csv";

// The file's text: the headings, then one line per row, every cell followed by a comma (a comma
// inside a cell becomes a blank), each line ending in a carriage return and a line feed.
QString refPartySummaryCsv(const QStringList& headings, const QVector<QStringList>& rows);

}  // namespace hv
