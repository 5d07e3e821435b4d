#pragma once
// Which accounts two years hold as one. The year change copies every account of the closing year
// under its own key, with its stamp (Account.AccountStamp, a random number an account takes when its
// row is first written, copied with it into every later year) and records the highest key copied
// (YearCarry.HighestAccountID): a key up to it names the same account in both years, whatever either
// year has called it since. An account the closing year makes after the change takes a key no year
// of the company holds (the marks are raised at every opening from the other years), and the update
// from the previous year brings it in under that key with its stamp. Two cases break the keys: a
// year made by an earlier version, whose change kept no record and whose years each gave their new
// accounts the next key of their own file; and a year whose marks could not be raised (a year's
// file away at an opening, an older copy of the program). A key the two years do not agree on is
// held apart: the update from the previous year carries nothing to it and names it.
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

namespace hv {

struct SharedAccounts {
    qint64 bound = 0;  // the highest key the year change copied (the recorded bound)
    // The highest key the carry takes: the bound, or a key above it of an account made in the
    // previous year after the change that this year holds as the same account (brought by an
    // update, its stamp the same).
    qint64 upTo = 0;
    // The year's record of its change does not tell the accounts apart (a year made by an earlier
    // version): a key held in both names one account only where the two years give it one name.
    bool byName = false;
    // Keys up to upTo the previous year holds that are not the same account here (another account
    // under the key, or none: an account made there after the change not brought, or one this year
    // deleted after an update brought it): they take nothing.
    QSet<qint64> apart;
    QStringList apartLines;  // the update's message naming the keys held by two accounts (empty when none)
    // An account of the previous year made there after the change that this year does not hold:
    // the update brings it (bringLateAccounts).
    struct Late {
        qint64 id = 0;
        QString name, group;
        qint64 groupId = 0;  // its group's key there
    };
    QVector<Late> late;
    // Of late, those bringLateAccounts could not bring (no group here, the name taken here, or no
    // right to Add accounts):
    // nothing of the previous year is carried to them, and the update names each with why.
    QSet<qint64> notBrought;
    // The accounts this year holds of the carry (up to the bound, or brought by an update) that the
    // previous year no longer holds: they open at nothing.
    QVector<std::pair<qint64, QString>> gone;
};

// The accounts of the year open on db and of its previous year attached to it as fromSchema. Two
// accounts under one key up to the change's recorded bound are the same account when their stamps
// are the same or both missing (one stamp alone: two accounts); for a year whose change kept no
// record, when the two years give it the same name (letter case aside). An account of the previous
// year above the bound (made there after the change) is the account this year holds under its key
// with the same stamp, and none other; one this year does not hold is to be brought, unless an
// update brought it before and this year has deleted it since. Throws DbError.
SharedAccounts sharedAccounts(const QSqlDatabase& db, const QString& fromSchema);

// The update from the previous year, in its transaction: brings the accounts of shared.late into
// the year open on db (the company's own connection, the previous year attached as fromSchema),
// each under its key there with its stamp and its details, in this year's group of its group (the
// group's parent as this year places it), at an opening of nothing (the update's openings give it
// its opening), and records it (CarriedAccount); they are shared from then on. Its group here is
// the group of the same key where the two years hold that key as one group (a group of the
// template, or one the year change copied: YearCarry.HighestGroupID), whatever either year has
// called it since; failing that, the group of its group's name there. An account whose group this
// year does not have, or whose name another account here bears, is not brought (shared.notBrought);
// nor is any of them when mayAdd is false (the user may not Add accounts).
// Returns the lines of the update's message naming each, and why. Throws DbError.
QStringList bringLateAccounts(const QSqlDatabase& db, const QString& fromSchema, SharedAccounts& shared, bool mayAdd);

// Marks the record of the carry just written (YearCarry) as made from the two files, not by a year
// change: its bound then holds a key as one account only where the names agree. Throws DbError.
void markKeysByName(const QSqlDatabase& db);

// The keys as a JSON list, for json_each(?) in a statement: "[12,40]".
QString accountKeyList(const QSet<qint64>& keys);

// Takes out of the carried tables (running loans, bank lines waiting) what was written for the
// accounts held apart. Throws DbError.
void dropCarriedOfApart(const QSqlDatabase& db, const QSet<qint64>& apart);

// Gives the carried winner entries (CarriedWinner) the name this year's account of each holds, for
// the accounts up to bound not held apart. Throws DbError.
void nameCarriedWinners(const QSqlDatabase& db, qint64 bound, const QSet<qint64>& apart = {});

// Keys are one space over a company's years: a key a year gives is never one another year of the
// chain holds or has given. At every opening of a year (and on a file being restored before it is
// put in place), its marks (KeyMark) are raised: of accounts, above every key its earlier and later
// years hold or have given; of what a later year carried from it (its instalment keys, its carried
// items' keys below zero, its vouchers and ledger lines a carried bank line names), above every key that later year
// names, so that a year put back from a backup, by the program or by copying its file over, gives
// none of them again. folder is the year's own folder; db is written only where a mark is below.
// A year whose file cannot be read raises nothing. Never throws.
void raiseKeysFromOtherYears(const QSqlDatabase& db, const QString& folder);

// raiseKeysFromOtherYears on the company file file of the year in folder, on a connection of its own.
void raiseKeysFromOtherYears(const QString& file, const QString& folder);

}  // namespace hv
