#include "loans/CarriedLoans.h"

#include "loans/LoanPosting.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"

#include <stdexcept>

namespace hv {

namespace {

CarriedLoan clRead(const QSqlQuery& q, const QDate& openingDate) {
    CarriedLoan c;
    c.partyId = q.value(0).toLongLong();
    c.rate = q.value(1).toDouble();
    c.principal = Amount::fromStored(q.value(2));
    c.interest = Amount::fromStored(q.value(3));
    c.closingEnd = dateFromIso(q.value(4));
    c.openingDate = openingDate;
    return c;
}

// The loans held in a year's own CarriedLoan.
QHash<qint64, CarriedLoan> clStored(const QSqlDatabase& db, std::optional<qint64> partyId, const QDate& openingDate) {
    QHash<qint64, CarriedLoan> out;
    QString sql = QStringLiteral("SELECT PartyID, Rate, Principal, Interest, InterestFrom FROM CarriedLoan");
    QVariantList params;
    if (partyId) {
        sql += QStringLiteral(" WHERE PartyID = ?");
        params << *partyId;
    }
    QSqlQuery q = exec(db, sql, params);
    while (q.next()) {
        const CarriedLoan c = clRead(q, openingDate);
        out.insert(c.partyId, c);
    }
    return out;
}

QHash<qint64, CarriedLoan> clCarriedOut(const QSqlDatabase& db, int depth) {
    const auto [start, end] = financialYearOf(db);
    QHash<qint64, CarriedLoan> out;
    if (!start.isValid() || !end.isValid())
        return out;

    // The loans carried into this year: its own record of them, or (a year made before that
    // record) the year before it, when its file can still be read.
    QHash<qint64, CarriedLoan> into;
    if (hasYearCarry(db)) {
        into = clStored(db, std::nullopt, start);
    } else if (depth < kEarlierYearsFollowed) {
        try {
            PreviousYearFile previous(db);
            if (previous.isOpen())
                into = clCarriedOut(previous.db(), depth + 1);
        } catch (const std::exception&) {
            into.clear();  // an earlier file that cannot be read carries nothing
        }
    }

    // The parties this year lends to, each at the rate of its first loan entry.
    QHash<qint64, double> rates;
    // Voucher by (PartyID, TransactionType): ixVoucherParty.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT PartyID, DiscountRate FROM Voucher WHERE TransactionType = ? "
                                      "ORDER BY EntryDate, VoucherID"),
                       {kLoanEntryKind});
    while (q.next()) {
        const qint64 party = q.value(0).toLongLong();
        if (party > 0 && !rates.contains(party))
            rates.insert(party, q.value(1).toDouble());
    }
    // A loan carried in keeps its rate: it is the party's first loan.
    for (const CarriedLoan& c : into)
        rates.insert(c.partyId, c.rate);

    // Every party's rows by one statement.
    const QHash<qint64, QVector<LoanLedgerRow>> ledgers = loanLedgerRowsOf(db, rates.keys());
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
            walked = walkLoanLedger(ledgers.value(party), start, end, it.value(), opening);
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

QDate clOpeningDate() { return financialYearOf(companyDb()).first; }

}  // namespace

QHash<qint64, CarriedLoan> carriedLoans() { return clStored(companyDb(), std::nullopt, clOpeningDate()); }

std::optional<CarriedLoan> carriedLoanOf(qint64 partyId) {
    const QHash<qint64, CarriedLoan> found = clStored(companyDb(), partyId, clOpeningDate());
    const auto it = found.constFind(partyId);
    if (it == found.constEnd())
        return std::nullopt;
    return *it;
}

QHash<qint64, CarriedLoan> carriedLoansOutOf(const QSqlDatabase& yearDb) { return clCarriedOut(yearDb, 1); }

}  // namespace hv
