#include "loans/CarriedLoans.h"

#include "loans/LoanPosting.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"

#include <stdexcept>

namespace hv {

namespace {

// How many years back a chain of carried loans is followed (a chain of files that names itself
// in a circle stops there).
constexpr int kClMaxYears = 50;

QHash<qint64, CarriedLoan> clCarriedOut(const QSqlDatabase& db, std::optional<qint64> partyId, int depth) {
    const auto [start, end] = financialYearOf(db);
    QHash<qint64, CarriedLoan> out;
    if (!start.isValid() || !end.isValid())
        return out;

    // The loans carried into this year, from the year before it.
    QHash<qint64, CarriedLoan> into;
    if (depth < kClMaxYears) {
        PreviousYearFile previous(db);
        if (previous.isOpen())
            into = clCarriedOut(previous.db(), partyId, depth + 1);
    }

    // The parties this year lends to, each at the rate of its first loan entry.
    QHash<qint64, double> rates;
    QString sql = QStringLiteral("SELECT PartyID, DiscountRate FROM Voucher WHERE TransactionType = ?");
    QVariantList params{kLoanEntryKind};
    if (partyId) {
        sql += QStringLiteral(" AND PartyID = ?");
        params << *partyId;
    }
    // Voucher by (PartyID, TransactionType): ixVoucherParty.
    QSqlQuery q = exec(db, sql + QStringLiteral(" ORDER BY EntryDate, VoucherID"), params);
    while (q.next()) {
        const qint64 party = q.value(0).toLongLong();
        if (party > 0 && !rates.contains(party))
            rates.insert(party, q.value(1).toDouble());
    }
    // A loan carried in keeps its rate: it is the party's first loan.
    for (const CarriedLoan& c : into)
        rates.insert(c.partyId, c.rate);

    for (auto it = rates.constBegin(); it != rates.constEnd(); ++it) {
        const qint64 party = it.key();
        std::optional<LoanOpening> opening;
        if (const auto c = into.constFind(party); c != into.constEnd()) {
            CarriedLoan opened = *c;
            opened.openingDate = start;
            opening = opened.opening();
        }
        LoanWalkResult walked;
        try {
            walked = walkLoanLedger(loanLedgerRows(db, party), start, end, it.value(), opening);
        } catch (const std::invalid_argument&) {
            continue;  // a rate no ledger walks (refused there): nothing to carry
        }
        if (walked.principal.isZero() && walked.interest.isZero())
            continue;
        CarriedLoan c;
        c.partyId = party;
        c.rate = it.value();
        c.principal = walked.principal;
        c.interest = walked.interest;
        c.closingEnd = end;
        out.insert(party, c);
    }
    return out;
}

QHash<qint64, CarriedLoan> clCarriedIntoOpenCompany(std::optional<qint64> partyId) {
    QHash<qint64, CarriedLoan> out;
    PreviousYearFile previous;
    if (!previous.isOpen())
        return out;
    const QDate start = financialYearOf(companyDb()).first;
    out = clCarriedOut(previous.db(), partyId, 1);
    for (CarriedLoan& c : out)
        c.openingDate = start;
    return out;
}

}  // namespace

QHash<qint64, CarriedLoan> carriedLoans() { return clCarriedIntoOpenCompany(std::nullopt); }

std::optional<CarriedLoan> carriedLoanOf(qint64 partyId) {
    const QHash<qint64, CarriedLoan> found = clCarriedIntoOpenCompany(partyId);
    const auto it = found.constFind(partyId);
    if (it == found.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace hv
