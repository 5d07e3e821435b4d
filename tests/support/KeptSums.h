#pragma once
// Every figure a company keeps of its lines and items, counted again from the rows one by one in
// C++, each stored amount read as the program reads it (Amount::fromStored): never through SQL's
// rounding nor the kept tables' own statements, so that a trigger or a fill that counts otherwise
// shows as a difference.
#include <QString>
#include <QStringList>

namespace hv::test {

// The kept figures of the connection's company that differ from its rows, one text each, e.g.
// "LedgerBookMonthSums 2024-04 A8101: kept 40000, rows 10000"; empty when every one agrees. Covers
// LedgerDays, LedgerAccountDays (the sums of the lines holding whole paise, and the counts of all
// lines and of the others), LedgerMonthSums, LedgerTrialSums, LedgerBookMonthSums, Account.LedgerPaise (where known),
// RefDueSums and LedgerVoucherGaps (every line's voucher id without a voucher is there). A kept
// row that has come back to nothing (all its lines gone) counts as no row.
QStringList keptSumsAgainstRows(const QString& connection);

}  // namespace hv::test
