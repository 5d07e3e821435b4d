#pragma once
// Opening the log book on one account's ledger from another window (the statements' drill-downs,
// the depreciation list, the address book). The log book opens when it is not open.
#include <QDate>
#include <QString>

namespace hv {

// The ledger of the account loaded in the view and for the period the log book shows.
void openLedgerOf(const QString& accountName);
// The ledger view of the account for a period (frmLogBook::ShowLedgerOf).
void openLedgerForPeriod(const QString& accountName, const QDate& from, const QDate& to);

}  // namespace hv
