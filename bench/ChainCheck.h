#pragma once
// The statements of the open company against a count of its own: every account's balance from
// its opening and its lines, placed by its own group's chain read straight from AccountsGroup, and
// ledger-cli's sums of the same lines with each account named by its chain. The trial balance by
// groups, the trading account, the profit and loss account and the balance sheet are compared
// account by account and group by group; the year change's new year is checked to carry nothing
// of an account whose chain reaches Profit & Loss and every other account's closing balance.
#include <QDate>
#include <QString>

namespace hv::test {

// The figures that differ (0: every one agrees). Progress and each difference go to stderr.
// `dir`: a folder for the journal. The company stays open and logged in.
int checkStatementsByChain(const QString& dir, const QDate& from, const QDate& to);

// Changes the financial year of the company in `folder` into a new company under `dir` and counts
// the accounts whose opening in the new year is not what their chain asks for: nothing for an
// account whose chain reaches Profit & Loss, its closing balance for every other one. The new
// company is removed again. Leaves no company open.
int checkYearChangeByChain(const QString& dir, const QString& folder, const QDate& to);

}  // namespace hv::test
