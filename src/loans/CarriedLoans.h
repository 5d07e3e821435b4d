#pragma once
// Running loans carried from the closing year into this one. A party carries as a running loan
// when the closing year treated it as a loan (it holds a "Loan Entry" of the party, or the loan was
// carried into that year in turn) and the closing year's loan-ledger walk, over that year's rows
// at the loan's rate, ends with principal or interest owed. The loan opens this year on its first
// day at that principal, with that interest (charged less received) as unpaid interest, at the
// closing year's rate, and interest runs on from the closing year's last day. Nothing of it is
// posted: the closing year is only read (read-only, through Company.OM1).
#include "loans/LoanWalk.h"
#include "platform/Amount.h"

#include <QDate>
#include <QHash>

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

// The running loans the open company's closing year carries into it, by party. Empty when the
// company has no previous year (or its file is not there). Throws DbError.
QHash<qint64, CarriedLoan> carriedLoans();
// The carried loan of one party; nullopt when it has none. Throws DbError.
std::optional<CarriedLoan> carriedLoanOf(qint64 partyId);

}  // namespace hv
