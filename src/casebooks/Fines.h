#pragma once
// The fines of instalments paid late, and what the fines paid have paid of them: the one rule
// behind every fine figure (the dues list, its print, workbook and messages, and what the year
// change carries of a fine paid).
//
// - An instalment accrues its case's fine rate (Surcharge, a fine a day whatever the case's fine
//   type) for every day from its due date (not counted) to the day it is received in full
//   (counted), or, while it is open, to the day asked about: rate x days, taken to paise once,
//   halves away from zero. An instalment without a rate (an old case, an imported bill) accrues
//   nothing.
// - A fine paid with a quick receipt (its BillSundryAmount) is paid for the instalments that
//   receipt sets off, and pays the fines due on them on the receipt's day: the oldest due first
//   (by due date, then case by case and by instalment as the pending lists order them), each up
//   to what it has accrued by then less what fines paid before paid of it. What it pays beyond
//   that pays nothing: not the fine of an instalment that falls due later, nor one of another
//   receipt's instalments. Receipts are taken by date, then by key.
// - The fine due on an instalment is what it has accrued less what was paid of it, never below
//   zero.
// - A carried instalment starts with what the fines paid in the years before paid of it (its
//   CarriedFinePaid), so that a year goes on from where the one before left it.
#include "platform/Amount.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

namespace hv {

// One instalment as its fine is worked out.
struct FineItem {
    QDate due;
    double rate = 0;                // the fine a day, as stored
    std::optional<QDate> settled;   // the day it was received in full; none while open
    Amount paidBefore;              // what fines paid in earlier years paid of it
    // The order fines are paid in among instalments of one due date (the pending lists' order).
    double voucherId = 0, carriedOrder = 0, refNo = 0;
};

// A fine paid with a quick receipt, and the instalments the receipt sets off (places in the
// list of items it is worked out with).
struct FinePayment {
    QDate date;
    qint64 voucherId = 0;
    Amount amount;
    QVector<qsizetype> items;
};

// What the instalment has accrued of fines by asOn (see the head of this file).
Amount fineAccrued(const FineItem& item, const QDate& asOn);
// What the payments (in any order) paid of each of the items, in the items' order, what fines
// paid before paid of each included.
QVector<Amount> finesPaidOf(const QVector<FineItem>& items, const QVector<FinePayment>& payments);
// The fine due on the instalment on asOn, given what was paid of it; never below zero.
Amount fineDue(const FineItem& item, Amount paid, const QDate& asOn);

// ---- the company's rows ----

// What a fine of one instalment is worked out from, as read.
struct FineFacts {
    FineItem item;
    Amount paid;  // what fines paid (in earlier years and in this one) paid of it
};
// An instalment asked about: its RefID, and, when the caller has read it already, its amount and
// what its fine is worked out from (settled and paidBefore aside, which the reader finds).
struct FineAsked {
    double refId = 0;
    bool known = false;
    Amount amount;
    FineItem item;
};
// The facts of the instalments ("New Ref" rows with a due date) asked, by RefID, read from the
// company file's tables in `schemaName` ("main", or an attached year's): each one's day of being
// received in full (every set-off counts, on its date; one without a date on the due date) and
// what the fines paid with the receipts that set it off paid of it. The instalments those receipts
// also set off are worked out with them, and so on, so that each receipt's fine is shared out as
// the rule says; they come back too. An instalment whose RefID is no number is left out. Throws
// DbError.
QHash<double, FineFacts> readFineFacts(const QSqlDatabase& db, const QString& schemaName,
                                       const QVector<FineAsked>& asked);

}  // namespace hv
