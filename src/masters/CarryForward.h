#pragma once
// Closing balances of the previous financial year's company database, read to become this
// year's opening balances in the opening-balance editor. Nothing is written anywhere.
#include "platform/Amount.h"

#include <QHash>
#include <QString>
#include <utility>

namespace hv {

// The revenue and expense groups whose accounts are not carried into the new year (an
// account's own group decides, not its parent).
bool IsRevenueOrExpenseGroup(qint64 accountsGroupId);

// The previous year's company database file inside its folder.
QString PreviousYearDatabaseFile(const QString& previousYearFolder);

// Closing balance (signed, above 0 a debit) of every account of the previous year's database
// whose own group is not a revenue or expense group: its opening (OpBal, positive for DC "D",
// negative otherwise) plus every Ledger row of the account, "D" rows adding their Amount and any
// other row subtracting it, taken to paise once at the end. The file is opened read-only on a connection of its own, closed
// again before returning. Throws DbError when the file cannot be read.
QHash<qint64, Amount> PreviousYearClosingBalances(const QString& previousYearFolder);

// The two grid cells for a carried closing balance: {"Dr. Balance", "Cr. Balance"}.
std::pair<QString, QString> CarriedCellTexts(Amount closing);

}  // namespace hv
