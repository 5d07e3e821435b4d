#pragma once
// The fines of instalments paid late, and what the fines a party paid have paid of them: the one
// rule behind every fine figure (the dues list, its print, workbook and messages, and what the
// year change carries of a fine paid).
//
// - An instalment accrues its case's fine rate (Surcharge, a fine a day whatever the case's fine
//   type) for every day from its due date (not counted) to the day it is received in full
//   (counted), or, while it is open, to the day asked about: rate x days, taken to paise once,
//   halves away from zero. An instalment without a rate (an old case, an imported bill) accrues
//   nothing.
// - A fine the party pays with a quick receipt (BillSundryAmount) pays the fines due on the day
//   of the receipt: those of the party's instalments, the oldest due first (by due date, then
//   case by case and by instalment as the pending lists order them), each up to what it has
//   accrued by then less what fines paid before paid of it. What it pays beyond the fines due
//   that day pays nothing that falls due later. Receipts are taken by date, then by key.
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

// A fine paid with a quick receipt.
struct FinePayment {
    QDate date;
    qint64 voucherId = 0;
    Amount amount;
};

// What the instalment has accrued of fines by asOn (see the head of this file).
Amount fineAccrued(const FineItem& item, const QDate& asOn);
// What the payments (in any order) paid of each of the items of one party, in the items' order,
// what fines paid before paid of each included.
QVector<Amount> finesPaidOf(const QVector<FineItem>& items, const QVector<FinePayment>& payments);
// The fine due on the instalment on asOn, given what was paid of it; never below zero.
Amount fineDue(const FineItem& item, Amount paid, const QDate& asOn);

// ---- the company's rows ----

// What the reader is asked: the parties whose fines paid are shared out over their instalments,
// and instalments (by RefID) whose own facts are wanted besides.
struct FineAsk {
    QList<qint64> parties;
    QList<double> items;
};
// What a fine of one instalment is worked out from, as read.
struct FineFacts {
    FineItem item;
    Amount paid;  // what fines paid (in earlier years and in this one) paid of it
};
// The facts of every instalment ("New Ref" with a due date) of the asked parties that have paid
// fines, and of each asked instalment, by RefID, read from the company file's tables in
// `schemaName` ("main", or an attached year's). Every set-off of an instalment counts towards
// its being received in full, on its date (one without a date on the due date). An instalment
// whose RefID is no number is left out. Throws DbError.
QHash<double, FineFacts> readFineFacts(const QSqlDatabase& db, const QString& schemaName, const FineAsk& ask);

}  // namespace hv
