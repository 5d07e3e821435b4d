#pragma once
// The account that takes the results of the closed years: "Profit & Loss A/c", under Capital
// Account, on the liabilities side of the balance sheet beside the capital (a profit a credit, a
// loss a debit). The year change opens it at its closing balance plus the closing year's net
// result, so that the new year opens in balance with the income and expense accounts at nothing.
//
// Every company holds it under one key with one stamp in each of its years: the template brings it
// to a new company, and the upkeep adds it once to a company made before (addResultAccount), each
// year of its own, so that the years hold it as one account (YearAccountKeys.h: the same key up to
// the change's bound and the same stamp). Its key lies below every key an account is given (the
// template's own keys are fixed and a new account takes one above every key held), like the
// template's accounts it cannot be deleted, and its group stays one of the balance sheet.
#include <QSqlDatabase>
#include <QString>

namespace hv {

inline constexpr qint64 kResultAccountId = 2;
inline constexpr const char* kResultAccountName = "Profit & Loss A/c";
// Its AccountStamp in every company and year (a stamp tells two years' accounts of one key apart
// only within one company).
inline constexpr qint64 kResultAccountStamp = 0x50264C20412F63;

// True when the year held in schemaName of db holds it: the account under its key with its stamp
// (an account an outside tool wrote under that key is another). Throws DbError.
bool holdsResultAccount(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));

// Whether a year holds it, and what addResultAccount finds.
enum class ResultAccountState {
    Held,       // the year holds it already
    Missing,    // the year holds none and may be given it (resultAccountState only)
    Added,      // added now, at an opening of nothing (addResultAccount only)
    NameTaken,  // another account bears its name: it is not added (that account is the user's own)
    KeyTaken,   // another account (an outside tool's) holds its key, or lines still name it: not added
};

// What the year held in schemaName of db holds of it. Reads only. Throws DbError.
ResultAccountState resultAccountState(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));

// Adds it to the year held in schemaName of db when the year holds none and may: under its key and
// stamp, in Capital Account as the year names it, at an opening of nothing, with an empty city as
// the account window saves one (the opening trial balance lists no account whose city is missing).
// An account of its name is the user's own and is neither taken over nor given a namesake (every
// list picks an account by its name): nothing is added then, and the year's result is brought
// forward nowhere until it is renamed. The addition changes no figure a later year carries: the
// books' change stamp is put back as it was. Runs in the caller's transaction. Throws DbError.
ResultAccountState addResultAccount(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));

// The name of the account holding its key or name, for the message when it could not be added
// (state NameTaken or KeyTaken). Throws DbError.
QString resultAccountBlocker(const QSqlDatabase& db, ResultAccountState state,
                             const QString& schemaName = QStringLiteral("main"));

}  // namespace hv
