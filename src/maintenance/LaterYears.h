#pragma once
// What a year's later years must hear of it. A later year holds what the year change (or its
// update from the previous year) carried into it and never reads its previous year's file for a
// figure, so a change in a year that has later years reaches them only through the opening
// balance editor's update, run in each later year in turn. Each year's file keeps a stamp that
// takes a new value whenever something its later years carry from it is written (BooksChange,
// kept by triggers), and each carry records the stamp it read (YearCarry.FromStamp):
// - opening a year whose previous year's stamp is no longer the one its carry read says so, once;
// - the first save of a session of a year that has later years that changes what they carry (the
//   stamp moved since the opening) names them, once;
// - the update from the previous year names the later years to update next.
#include "app/CompanyService.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

namespace hv {

// The later financial years of the year in folder, among the companies of the data path: those
// whose previous-year link names it, then those whose link names one of them, down the chain,
// each once, nearest first.
QVector<CompanyListEntry> laterYearsOf(const QString& folder, const QString& dataPathText);

// The line of the update's message naming the later years of the year in folder that are to be
// updated next, in order; empty when the year has none.
QString laterYearsToUpdateText(const QString& folder);

// The change stamp of the company file in schema schemaName of db: it takes a new value whenever
// something its later years carry from it is written. Null when that file keeps none. Throws DbError.
QVariant booksChangeStamp(const QSqlDatabase& db, const QString& schemaName);

// What a later year carries of the rows the update from the previous year writes into the year on
// db (its carried items and own opening bills, running loans, bank lines waiting, draw months and
// winners, carried cases and case numbers, draw memberships), as a digest: the same rows give the
// same digest whatever order or row keys they were written under. The copies of names and groups,
// which a later year takes from its own accounts, a carried bank line's own key, the clearing date
// it was carried with (it carries on the one the line holds) and its row in the year it came from
// (which a save of its voucher there changes) count for nothing. Throws DbError.
QByteArray carriedOutDigest(const QSqlDatabase& db);

// Puts the books' stamp of the year on db back to stamp (as read before a save that wrote those
// rows again), when that save changed nothing a later year carries: its later years hear of no
// change. Runs in the caller's transaction. Throws DbError.
void restoreBooksStamp(const QSqlDatabase& db, const QVariant& stamp);

// Records in main.YearCarry the change stamp of the closing year in schema fromSchema of db, as
// the carry just written read it (NULL when that file keeps none: any stamp it keeps later counts
// as a change). Runs in the caller's transaction. Throws DbError.
void recordCarriedStamp(const QSqlDatabase& db, const QString& fromSchema);

// The text telling that the previous year of the company file open on db was changed after its
// carry into this year, or an empty text: when the year holds no carry, has no previous year, its
// file is not there or cannot be read, or its stamp is the one the carry read. A stamp missing on
// one side only (the carry read a file that kept none, or the file now keeps none) counts as a
// change; missing on both, as none. Reads only the previous year's stamp, never a figure. Never
// throws.
QString previousYearChangedText(const QSqlDatabase& db);

// The text refusing an update of the year open on db from its previous year while an earlier year
// of its chain has not taken in what its own previous year changed after its carry (that year's
// previous year's stamp is not the one its carry read, as previousYearChangedText tells it): the
// update would take from it what it carried before. It names each such year with the year it is
// behind, the earliest first, and the order to update them in. Empty when none is behind, or an
// earlier file is not there or cannot be read (the walk stops there). Never throws.
QString earlierYearsBehindText(const QSqlDatabase& db);

// The opening's part: a new session of the year begins, its books' stamp read (it will be told
// again of its later years at its first save that moves the stamp), and the user is told when the
// previous year changed after its carry.
void tellAtOpening(const QSqlDatabase& db);

// The update from the previous year has named the later years in its message: the save of this
// session that moves the stamp (its own Save) does not name them again.
void laterYearsTold();

// Forgets the later years found in this session (a year change has made one more).
void forgetLaterYears();

// Follows the notices of saved vouchers and accounts and of clearing dates given: the first save of
// a session of a year that has later years and changes what they carry tells the user which they
// are. Called once at start by installYearCarry.
void followEntriesOfClosedYears();

}  // namespace hv
