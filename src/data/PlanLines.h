#pragma once
// The ledger lines of the fixed plans ("Plan" vouchers) that an older version wrote dated apart:
// the party's instalment debits a month apart each (dated the voucher date plus k months, the
// voucher date in OD1) against one credit of the whole fixed amount to the plan's posting account
// (the voucher's AccountID) on the voucher date, so that every day before the last instalment's
// was out of balance by the instalments still to come. This version writes each instalment's
// credit of the posting account on the instalment's own day; the upkeep brings the older lines to
// that shape once, in its transaction.
#include <QSqlDatabase>

namespace hv {

// True when a plan voucher still holds its fixed amount in one credit of the posting account on
// the voucher date that its instalments make up exactly (the lines the older version wrote). Reads
// only; throws DbError.
bool plansDatedApartStored(const QSqlDatabase& db);

// Gives each such voucher's instalments their counter-lines, in the caller's transaction: the
// credit of the fixed amount becomes, in place and under its own row key, the credit of the first
// instalment (its day, amount and narration "No. 1;..."), and each further instalment gets a credit
// of the posting account of its own day, amount and narration, and a line key of its own, the other
// columns as the fixed amount's credit had them. Every account keeps its total (the posting account's credits still
// make the fixed amount), so no carried figure changes; only the days of the credits do. A voucher
// whose instalments do not make the fixed amount, or whose credit the bank reconciliation has
// dated, is left as it is. Returns the number of vouchers changed. Throws DbError.
int balancePlansDatedApart(const QSqlDatabase& db);

}  // namespace hv
