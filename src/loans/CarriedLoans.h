#pragma once
// Running loans carried from the closing year into this one. A party carries as a running loan
// when the closing year treated it as a loan (it holds a "Loan Entry" of the party, or the loan was
// carried into that year in turn) and the closing year's loan-ledger walk, over that year's rows
// at the loan's rate, ends with principal or interest owed. The loan opens this year on its first
// day at that principal, with that interest (charged less received) as unpaid interest, at the
// closing year's rate, and interest runs on from the closing year's last day. Nothing of it is
// posted. The year change works the loans out from the closing year and writes them into the new
// year's own table CarriedLoan; this year reads them from there only, whatever became of the
// closing year's file since.
#include "loans/LoanWalk.h"
#include "platform/Amount.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>

#include <optional>

namespace hv {

struct CarriedLoan {
    qint64 partyId = 0;
    double rate = 0;    // per cent per month: the closing year's rate of the loan
    Amount principal;   // the principal the closing year's walk ended with
    Amount interest;    // the interest charged less the interest received, up to its last day
    QDate closingEnd;   // the closing year's last day
    QDate openingDate;  // this year's first day
    LoanOpening opening() const { return {openingDate, closingEnd, principal, interest}; }
};

// The running loans carried into the open company's year, by party, from its own CarriedLoan.
// Empty for a first year. Throws DbError.
QHash<qint64, CarriedLoan> carriedLoans();
// The carried loan of one party; nullopt when it has none. Throws DbError.
std::optional<CarriedLoan> carriedLoanOf(qint64 partyId);

// The running loans the year held in yearDb (a company file opened on its own connection, only
// read) carries out into the year after it, by party: its own loans and the ones carried into it
// (its CarriedLoan; a year made before that table takes them from its own previous year's file,
// and a file that cannot be read there gives none), each walked over the year's rows. openingDate
// is left empty. Throws DbError when yearDb cannot be read.
QHash<qint64, CarriedLoan> carriedLoansOutOf(const QSqlDatabase& yearDb);

}  // namespace hv
