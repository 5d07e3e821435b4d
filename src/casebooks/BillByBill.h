#pragma once
// The data work behind the bill-by-bill collection report: the debtors chosen by two field filters
// or by a list of cities, each one's balance on an as-on date, and, for a debtor whose balance is
// a debit, its receipts set off oldest first against its debit opening balance and then its debit
// entries, leaving the bills still unpaid. The debtors and the keys and amounts of their ledger
// rows are read in two set queries, the listed lines' texts a page of keys at a time; every typed
// text and every city is bound.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace hv {

// The choices of the two filter lists, in list order (the first list also has "AdharCardNo").
QStringList billByBillFirstChoices();
QStringList billByBillSecondChoices();

// How the debtors are chosen: by the two filter pairs (a prefix, letter case ignored, "%", "_"
// and "\" taken as plain characters; an empty text applies no condition), or, with byCities, by
// the cities of the list (exact names, letter case ignored; an empty list chooses nobody).
struct BillByBillFilter {
    QString pick1;  // "AccountName", "Address", "City", "Phone", "Mobile", "AccountsGroupName", "Area", "AdharCardNo"
    QString text1;
    QString pick2;
    QString text2;
    bool byCities = false;
    QStringList cities;
};

// The columns of the report, in list order.
enum BillByBillColumn {
    BbAccountID = 0, BbPartyName, BbCity, BbMobile, BbPartyBalance, BbBillDate, BbDays, BbEntry, BbBillNo,
    BbBillAmt, BbAdjAmt, BbBalance, BbColumnCount
};

// One line of the report: a party line, the opening-balance line ("Op. Bal") or a bill line.
// Every line carries its party's AccountID; the other values belong to its kind.
struct BillByBillLine {
    enum Kind { Party, Opening, Bill };
    Kind kind = Bill;
    qint64 accountId = 0;
    // a party line
    QString partyName, city, mobile;
    Amount partyBalance;  // above zero (a debit)
    // an opening or bill line
    QDate billDate;       // a bill line; invalid when the row has none
    QString entry;        // "Op. Bal" or the row's kind
    QString billNo;       // the narration without "Bill No. "
    Amount billAmt, adjAmt, balance;
    // The days from the bill's date to the as-on date (a bill line with a date).
    TypedCell days;
    // The list's row: the values of the line's kind, the other cells empty.
    TypedRow typedRow() const;
};

// The list's columns (heading, width in twips, alignment, kind), in BillByBillColumn order.
const QVector<TypedColumn>& billByBillColumns();

struct BillByBillResult {
    QVector<BillByBillLine> lines;
    qsizetype debtors = 0;  // debtors chosen, listed or not
};

// The report as on asOn. A debtor is listed only when its balance on that date (its Ledger rows
// up to the date, plus its opening balance when that is a debit, less it otherwise) is above
// zero. Its receipts (every credit row, whatever the date) are set off against a debit opening
// balance first, then against its debit rows by date and voucher key (whatever the date); only
// what is left unpaid is listed. progress is told (done, total) after each debtor. Every line at
// once: the listing below with all its pages read. Throws DbError.
BillByBillResult loadBillByBill(const BillByBillFilter& filter, const QDate& asOn,
                                const std::function<void(qsizetype, qsizetype)>& progress = {});

// A listing in two steps, so that the report shows its first screen at once. One narrow pass
// chooses the debtors, runs each one's set-off on the amounts alone (its debit rows' keys and
// amounts, never their texts) and gives every listed line its amounts, and the total; a line's
// texts (the party's name, city and mobile; a bill's date, kind and number) are read a page of
// lines at a time as the list scrolls.
struct BillByBillListing {
    struct Line {
        BillByBillLine::Kind kind = BillByBillLine::Bill;
        qint64 accountId = 0;
        qint64 ledgerRow = 0;             // a bill line: the key of its Ledger row
        Amount partyBalance;              // a party line
        Amount billAmt, adjAmt, balance;  // an opening or a bill line
    };
    QVector<Line> lines;  // in list order
    Amount total;         // the sum of the lines' balances
    qsizetype debtors = 0;  // debtors chosen, listed or not
    QDate asOn;
};
// progress is told (done, total) after each debtor. Throws DbError.
BillByBillListing listBillByBill(const BillByBillFilter& filter, const QDate& asOn,
                                 const std::function<void(qsizetype, qsizetype)>& progress = {});
// The lines of the listing at these places (indexes into lines), completed with their texts, in
// the places' order. A line whose party or Ledger row has gone or changed since the listing is
// left out. Throws DbError.
QVector<BillByBillLine> readBillByBillPage(const BillByBillListing& listing, const QVector<qint64>& places);
// The total box of a listing: "0" for no line, otherwise the sum of the balances as "0.00".
QString billByBillListedTotal(const BillByBillListing& listing);

// The cities that the city panel offers: those of the debtors and creditors (and of the groups
// below them at any depth), once each, in order; an account without a city gives an empty name.
// Throws DbError.
QStringList billByBillCities();

// The city selection as the panel keeps it: each name between apostrophes, separated by commas
// ('Agra','Delhi'); empty for no city.
QString billByBillSelectionText(const QStringList& cities);

// The total outstanding of the listed lines: "0" for no line, otherwise the sum of their
// balances (a party line's is zero) as "0.00".
QString billByBillTotal(const QVector<Amount>& balances);

// The template of the report's print.
inline constexpr const char* kBillByBillTemplate = "Auto Collection.rpt";
// Fills Printing with one row per listed line (N1 the serial, N2 the party's AccountID), the
// title "AUTO COLLECTION REPORT : ", "As on Date : " with the date and the company header (c7 the
// TIN number); all rows or none. Throws DbError.
void writeBillByBillPrinting(const QVector<BillByBillLine>& lines, const QDate& asOn);

}  // namespace hv
