#pragma once
// The data work behind the opening-balance editor: the accounts listed under the three prefix
// filters, the running totals of the two amount columns and the save of the grid's rows.
#include "platform/Amount.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace hv {

// The items of each of the three filter boxes, in their order.
QStringList OpeningFilterItems();

// One filter pair: the chosen item and the typed text (a prefix; empty matches every stored value).
struct OpeningFilter {
    QString item;
    QString text;
};
// The three pairs in window order (cboSearch/txtSearch, cboSearch1/txtSearch1, cboSearch2/txtSearch2).
using OpeningFilters = std::array<OpeningFilter, 3>;

// One account as the grid shows it.
struct OpeningRow {
    qint64 AccountID = 0;
    QString AccountName;
    QString Group;   // AccountsGroupName
    QString City;    // empty when not stored
    QString Mobile;  // empty when not stored
    QString Dr;      // "Dr. Balance" cell text
    QString Cr;      // "Cr. Balance" cell text
};

// Accounts matching all three filters, ordered by name. Throws DbError.
QVector<OpeningRow> LoadOpeningRows(const OpeningFilters& filters);

// The amount typed into a cell, read to paise by the typed-amount rule (Amount::fromTyped), as the
// list shows it and the save stores it: an empty cell is 0, grouping commas in Indian or Western
// places read as the number shown; nullopt for a text that is no amount ("1.2.3", "1,5", "abc").
std::optional<Amount> OpeningCellAmount(const QString& text);

// The two totals as the window keeps them: each row's amount added to the running total,
// which passes through the "0.00" form (format00) after every row. Starts from "0". A cell that
// is no amount adds nothing.
struct OpeningTotals {
    QString Dr = QStringLiteral("0");
    QString Cr = QStringLiteral("0");
};
OpeningTotals TotalOpeningCells(const QVector<std::pair<QString, QString>>& drCrCells);

// What one grid row saves: OpBal, DC and the signed OpBal1.
struct OpeningValue {
    Amount OpBal;
    QString DC;
    Amount OpBal1;
};

// One grid row handed to the save: the hidden id cell, the two amount cells as typed and the
// account's name (for the message when the row is refused).
struct OpeningSaveRow {
    QString AccountID;
    QString Dr;
    QString Cr;
    QString AccountName;
};
// An opening balance is never negative: its side (Dr. or Cr.) gives its sign. That is the one rule
// of every road an opening is typed or imported by: the account master (its box refuses a negative
// as every amount box does, and its save), this editor's cells, and the address book's sheets of
// accounts and of opening bills, each naming the account. The text: "Opening Balance of <account>
// can't be negative (<what was given>)."
QString negativeOpeningText(const QString& accountName, const QString& given);
// Throws MasterRefusal with that text (given: "<column> <amount>") and " Nothing has been saved."
// for an amount below zero on paise.
void CheckOpeningAmountSign(const QString& accountName, const QString& column, Amount amount);

// What a signed opening (above 0 a debit) saves, by the same rule.
OpeningValue OpeningValueOf(Amount opening);

// The accounts among openings (by AccountID, signed) whose stored opening is not that one (OpBal,
// its side DC and OpBal1 as the save writes them; a zero opening on either side is the same): an
// account not stored counts as stored at nothing. Throws DbError.
QSet<qint64> OpeningsChanged(const QHash<qint64, Amount>& openings);

// The save rule of one row: a debit amount saves a debit, a credit amount a credit, both zero (or
// blank) a zero credit. A cell that is not an amount (or one beyond the amount bound), a negative
// amount, or a debit and a credit together cannot be saved: throws MasterRefusal naming the account.
OpeningValue OpeningSaveValue(const OpeningSaveRow& row);

// The update from the previous year ("pick Opening Balances from last year's Closing"): reads the
// closing year and hands back the openings of the accounts the two years share, for the grid, and
// what the carried running loans, bank lines waiting for clearance, draw months, winners and open
// items would become. It writes nothing: the grid's openings, the carried rows and the record of
// the previous year's state it read reach this year together, at Save (SaveOpeningBalances with
// the update), in one transaction, or none of them. Throws MasterRefusal (nothing changed) when it
// cannot. The work needs rooms above this one: the year change's room installs it
// (setPreviousYearUpdate); without it the update is refused.
struct PreviousYearUpdate {
    QHash<qint64, Amount> openings;  // by AccountID, signed (above 0 a debit): the accounts the years share
    // The accounts of the previous year made there after the year change that the update brings in
    // (their openings are among openings): no list of this year's accounts shows them before Save.
    QSet<qint64> brought;
    QStringList lines;               // what Save writes with the openings, and the closing year's accounts without a partner
    // What the update read, for Save: the previous year's file and the change stamp it held (null
    // when that file keeps none). Save refuses when the file is another or its stamp has changed.
    QString fromFile;
    QVariant fromStamp;
    // The lines name the later years to update (the update changes what they carry): the Save's
    // own writes do not name them again.
    bool laterYearsNamed = false;
};
PreviousYearUpdate UpdateFromPreviousYear();
// The writing half installed beside the update: writes what update read (the carried rows, and the
// record of the previous year's stamp) and runs writeOpenings, in one transaction of the open
// company. Throws MasterRefusal, nothing written, when the previous year is no longer what the
// update read or the carry cannot be written.
using PreviousYearSave = std::function<void(const PreviousYearUpdate& update, const std::function<void()>& writeOpenings)>;
void setPreviousYearUpdate(std::function<PreviousYearUpdate()> update, PreviousYearSave save);

// Writes OpBal, DC and OpBal1 of every row by the save rule (and the cached balance Amount1 of
// each: the opening plus the lines), all rows in one transaction, and returns the number of rows
// handed. A row whose stored opening is the one it saves already is not written again, so that a
// Save with nothing typed tells no later year of a change. With update (an update from the previous
// year shown in the grid), what it carries is written in the same transaction (PreviousYearSave),
// and so are the update's openings of the accounts the rows do not hold (a grid narrowed by its
// filters): every account takes its update. Every row is checked before anything is written: a
// row that cannot be saved throws MasterRefusal and nothing is written; a refused carry, or
// DbError, likewise. The accounts written are told (DataEvents::accountsChanged) once it commits.
int SaveOpeningBalances(const QVector<OpeningSaveRow>& rows, const PreviousYearUpdate* update = nullptr);

}  // namespace hv
