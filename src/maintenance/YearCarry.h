#pragma once
// What a year holds of its earlier years, in its own file: the running loans, the bank lines still
// waiting for clearance, the draw months posted and winner numbers taken, and the highest AccountID
// the year change copied (tables YearCarry, CarriedLoan, CarriedBankLine, CarriedDrawMonth,
// CarriedWinner). The year change writes them; every reader of the year reads them there and never
// the earlier year's file, so that a moved, deleted, damaged or later-changed earlier file changes
// no figure of it. Late entries in the closing year reach the new year only when the user asks for
// them: the opening balance editor's update from the previous year brings the openings and these
// tables alike, written together at the editor's Save.
#include <QSqlDatabase>
#include <QVariantList>
#include <QVector>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "loans/CarriedLoans.h"
#include "masters/OpeningBalances.h"

namespace hv {

// What writeYearCarry wrote.
struct YearCarryCounts {
    int loans = 0, bankLines = 0, drawMonths = 0, winners = 0;
    // False when a file of an earlier year the closing year's carry needs could not be read: the
    // closing year was made before the carried tables and that file is away or damaged, or its own
    // carry could not read it either (missing names that year's folder). What that year would
    // have given is not all in the tables written.
    bool complete = true;
    QString missing;
    // The bank lines carried before that keep a clearing date given here though the year they came
    // from put their cheque right (its number, date or amount), and those given a date here that
    // went with their line: a line each, for the update's message.
    QStringList lineNotes;
};

// What the closing year carries out that the year change reads in its second thread while it
// writes the new year: the running loans, and the bank lines waiting, for the accounts up to bound,
// written into the CarriedBankLine table of a file of the moment (linesFile, made with the
// statements of linesTable: that table as the company schema declares it). from is that thread's
// own connection on the closing year's file (fromFile), which is only read. Throws DbError.
struct YearCarryAhead {
    QHash<qint64, CarriedLoan> loans;
    // A closing year made before the carried tables: the draw months and winner entries carried
    // into it, from its own previous years.
    QVector<QVariantList> legacyDrawMonths, legacyWinners;
    QString linesFile;
    QString linesSchema;  // the name linesFile is attached by to the connection that writeYearCarry writes on
    qint64 bound = 0;
    // False when a file of an earlier year the closing one needed could not be read (missing names
    // that year's folder).
    bool complete = true;
    QString missing;
};
YearCarryAhead readYearCarryAhead(const QSqlDatabase& from, const QString& fromFile, const QString& linesFile, qint64 bound,
                                  const QStringList& linesTable);

// Writes into the main file of db, in place of what its carried tables held, what the year held in
// schema fromSchema of db (its file fromFile, in fromFolder) carries out into the year after it,
// for the accounts up to bound:
// - each running loan its loan walk ends with principal or interest owed (carriedLoansOutOf);
// - every line of a bank (an account of Bank Accounts) still waiting at that year's end, and every
//   line carried into that year still waiting then: a line waits over any number of year changes.
//   A line waits at the end while it holds no clearing date or one after the end (the bank cleared
//   the cheque after the year's end and that year's reconciliation was given the date): it is
//   carried with that date, so that this year counts it waiting until that day. A clearing date
//   this year gave a line carried before (one that is not the date it was carried with) is kept;
//   a line carried before with the date it came with takes the one it comes with now;
// - the draw months and winner entries carried into that year, then its own.
// A year made before these tables takes what was carried into it from its own previous year's
// file. An earlier year that cannot be read is not taken as empty: a year that held a carry keeps
// what it carried from the years before the closing one (every loan it carried, the bank lines,
// draw months and winner entries of those years) and a new year takes what could be read; the
// record (YearCarry.MissingFolder, counts.missing) names that year until a carry reads it. Runs in
// the caller's transaction; the earlier file is only read. ahead, when given and read for the same bound, gives the loans and the
// bank lines (from its lines file, attached by its linesSchema) in place of reading them here.
// Throws DbError.
YearCarryCounts writeYearCarry(const QSqlDatabase& db, const QString& fromSchema, const QString& fromFile,
                               const QString& fromFolder, qint64 bound, const YearCarryAhead* ahead = nullptr);

// A year made before the carried tables (by an earlier version of the program), at its first
// opening: fills them once from the previous year's file named by Company.OM1, with the clearing
// dates the year gave its carried lines; the highest AccountID held in both years stands for the
// year change's bound, marked as taken from the files (KeysByName): a key up to it is one account
// in both years only where they give it one name, and nothing is carried to one they do not agree
// on. When that file, or a file of an earlier year it needs (a year before it
// made before the carried tables too), cannot be read, nothing is written and the year is not
// marked filled: the next opening tries again, and the text returned says which year could not
// be read. Never throws: an opening never fails for it.
std::optional<QString> fillYearCarryOnce(const QSqlDatabase& db);

// A year whose carry could not read an earlier year (YearCarry.MissingFolder), at an opening: when
// its previous year is as that carry read it (its stamp is the one recorded), the carried tables
// are written again from it in one transaction, now with what the earlier year gives (the clearing
// dates given here kept), and the record no longer names that year; when the earlier year still
// cannot be read, nothing is written. Returns the text saying what is still missing and how it
// comes in, or nullopt when nothing is missing now. Never throws.
std::optional<QString> completeYearCarry(const QSqlDatabase& db);

// A year whose carry was written by an earlier version, which brought the previous year's net
// result nowhere (YearCarry.ResultCarried not set), at an opening: when the previous year's file is
// at hand and that year is as the carry read it (its stamp), the account of the results brought
// forward, still at an opening of nothing here, opens at its closing there plus that year's net
// result (NextYearOpenings), once; a later year hears of it as of any opening changed. A previous
// year changed since leaves it to the update from the previous year, and one whose file is away to
// a later opening. Never throws.
void bringResultForwardOnce(const QSqlDatabase& db);

// The text telling that a carry does not hold all the years before give, the company file of the
// year in folder not read: after the year change (of the new year), in the update's message, at an
// opening that could not complete it, one whose previous year changed since, or one whose previous
// year (in previous) does not hold them either.
enum class CarryNotAllIn { NewYear, Update, Opening, PreviousYearChanged, PreviousYearNotWhole };
QString carryNotAllInText(const QString& folder, CarryNotAllIn when, const QString& previous = {});

// The opening balance editor's update from the previous year, for the open company. It writes
// nothing: it works out, in a transaction it rolls back, what the carried tables written afresh
// from the closing year (writeYearCarry) and its open instalments, draw dues and bills carried
// afresh (recarryOpenItems) would change, keeping the clearing dates given here; this year's own
// entries against carried items (receipts of a loan or an instalment, clearings) stay. Hands back
// the closing year's next-year openings of the accounts up to the carried bound (the editor's grid
// takes them), the lines telling what Save would change, naming the closing year's accounts made
// after the year change (they have no partner here) and the keys the two years do not agree on
// (sharedAccounts: they take nothing), and the file and change stamp it read.
// Throws MasterRefusal, nothing changed, when the company has no previous year or its file is gone
// or cannot be read, or when the previous year, or one before it, has not taken in what its own
// previous year changed after its carry (earlierYearsBehindText names them, to be updated first).
PreviousYearUpdate UpdateCarryFromPreviousYear();

// The editor's Save of an update: in one transaction, after checking that the previous year's file
// is the one the update read and still holds the stamp it read, the carry above written and the
// stamp recorded, then writeOpenings (the grid's openings). Throws MasterRefusal, nothing written,
// when the previous year changed or cannot be read (update again), or the carry is refused.
void SaveCarryFromPreviousYear(const PreviousYearUpdate& update, const std::function<void()>& writeOpenings);

// Installs the above where the rooms below reach them: the company opening's step and the opening
// balance editor's update. The program and the test programs call it once at start.
void installYearCarry();

}  // namespace hv
