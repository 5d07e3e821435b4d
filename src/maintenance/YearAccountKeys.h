#pragma once
// Which accounts two years hold as one. The year change copies every account of the closing year
// under its own key, with its stamp (Account.AccountStamp, a random number an account takes when its
// row is first written, copied with it into every later year) and records the highest key copied
// (YearCarry.HighestAccountID): a key up to it names the same account in both years, whatever either
// year has called it since. Two cases break that: a year made by an earlier version, whose change
// kept no record and whose years each gave their new accounts the next key of their own file; and a
// closing year restored from a backup older than its last account, whose next new account took a
// key the later year already holds. A key the two years do not agree on is held apart: the update
// from the previous year carries nothing to it and names it.
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace hv {

struct SharedAccounts {
    qint64 bound = 0;  // the highest key the two years may hold as one account
    // The year's record of its change does not tell the accounts apart (a year made by an earlier
    // version): a key held in both names one account only where the two years give it one name.
    bool byName = false;
    QSet<qint64> apart;      // keys up to bound, held in both years, that are not the same account
    QStringList apartLines;  // the update's message naming them (empty when none)
};

// The accounts of the year open on db and of its previous year attached to it as fromSchema. Two
// accounts under one key up to the change's recorded bound are the same account when their stamps
// are the same (none on either side: by the record alone); for a year whose change kept no record,
// when the two years give it the same name (letter case aside). Throws DbError.
SharedAccounts sharedAccounts(const QSqlDatabase& db, const QString& fromSchema);

// Marks the record of the carry just written (YearCarry) as made from the two files, not by a year
// change: its bound then holds a key as one account only where the names agree. Throws DbError.
void markKeysByName(const QSqlDatabase& db);

// Takes out of the carried tables (running loans, bank lines waiting) what was written for the
// accounts held apart. Throws DbError.
void dropCarriedOfApart(const QSqlDatabase& db, const QSet<qint64>& apart);

// Gives the carried winner entries (CarriedWinner) the name this year's account of each holds, for
// the accounts up to bound not held apart. Throws DbError.
void nameCarriedWinners(const QSqlDatabase& db, qint64 bound, const QSet<qint64>& apart = {});

// Raises the restored company file's mark of account keys (KeyMark "Account") above every key its
// later years hold (the companies of the data path whose previous-year link leads back to folder),
// so that its next new account takes no key a later year holds as one of its own. A later year
// that cannot be read raises nothing. Never throws.
void raiseAccountKeysFromLaterYears(const QString& file, const QString& folder);

}  // namespace hv
