#pragma once
// An account's lines over a period counted and summed from its kept day sums (LedgerAccountDays),
// for the books that show a period's totals above its lines.
#include "platform/Amount.h"

#include <QString>

#include <optional>

namespace hv {

struct AccountPeriodSums {
    qint64 lines = 0;
    Amount debit;   // the lines on the side "D"
    Amount credit;  // every other line
};

// The account's days from fromIso up to toIso ("yyyy-MM-dd"; toIso included or not, as the
// book's own lines are bounded), each line taken to paise as its row takes it (Amount::fromStored).
// None when the period holds a line of part of a paisa, which the kept sums leave out: the book
// then sums the period's lines itself.
std::optional<AccountPeriodSums> keptAccountSums(qint64 accountId, const QString& fromIso, const QString& toIso,
                                                 bool toIncluded);

}  // namespace hv
