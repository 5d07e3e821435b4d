#pragma once
// The draw memberships (Ref1) a year holds from the year before it. The year change copies the
// closing year's memberships whole; what the closing year gives, changes or closes after the change
// reaches the new year only through the opening balance editor's update, as the dues of its draw
// months do. Each carry records what it brought (CarriedMembership: the closing year's membership
// as it stood, by this year's key of it), so that the next update brings only what the closing year
// changed since and leaves what this year changed itself.
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

namespace hv {

// Records what the year change brought: the memberships it has just copied into main.Ref1, each
// under its own key. Runs in the caller's transaction. Throws DbError.
void recordCarriedMemberships(const QSqlDatabase& db);

// The update from the previous year: the memberships of the closing year (attached as "old") of the
// accounts the two years share (up to bound, held here, and not among apart) are brought into
// main.Ref1, each changed in place under the key it has here:
// - one the last carry brought is found by its key there and its account first, so that a draw
//   number changed there (the account window's update of the line keeps its key) is the same
//   membership; what the closing year changed since (its draw number, draw name, monthly amount
//   or state) is brought, unless this year changed it too: then this year's stays and the message
//   names it with both values;
// - one the last carry brought that the closing year no longer holds (deleted there, or with its
//   account) is closed here, unless this year changed its state itself;
// - one given there that this year does not hold (by its key, account and draw number, or its
//   account and draw number) is given here, under its key there unless a membership here holds
//   that key, else under a key below every key here; where no carry recorded it (a year made
//   before the record), a membership closed there is closed here and the rest stays;
// - one this year has deleted stays deleted.
// A membership brought takes this year's name and groups of its account, and the account's list of
// draw numbers and monthly total (OM5, ON10) are made again from its memberships. Returns the lines
// of the update's message: how many were given, changed and closed, those closed here for a delete
// there, those whose change here was kept over one there, and each draw number now active for more
// than one member. Runs in the caller's transaction. Throws DbError.
QStringList recarryMemberships(const QSqlDatabase& db, qint64 bound, const QSet<qint64>& apart = {});

}  // namespace hv
