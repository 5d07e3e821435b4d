/*
 * Adds up an account's kept day rows in one query and gives the sums back only when no day in the
 * period has odd lines.
 */
#include "books/KeptAccountSums.h"

#include "platform/Db.h"
#include "platform/SqlRows.h"

namespace hv {

std::optional<AccountPeriodSums> keptAccountSums(qint64 accountId, const QString& fromIso, const QString& toIso,
                                                 bool toIncluded) {
    SqlRows kept(companyDb(),
                 QStringLiteral("SELECT COALESCE(SUM(Lines), 0), COALESCE(SUM(OddLines), 0), SUM(DebitPaise), "
                                "SUM(CreditPaise) FROM LedgerAccountDays WHERE AccountID = ? AND EntryDate >= ? AND "
                                "EntryDate %1 ?")
                     .arg(toIncluded ? QStringLiteral("<=") : QStringLiteral("<")),
                 {accountId, fromIso, toIso});
    // An aggregate without GROUP BY gives one row even when no day matches, and COALESCE then
    // makes both counts 0.
    kept.next();
    if (kept.integer(1) != 0)
        return std::nullopt;
    return AccountPeriodSums{kept.integer(0), Amount::fromPaise(kept.integer(2)), Amount::fromPaise(kept.integer(3))};
}

}  // namespace hv
