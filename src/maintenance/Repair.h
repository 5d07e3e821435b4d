#pragma once
// The repair tools for company databases written by older versions or left inconsistent by
// interrupted work. Each tool works on the database given, in one transaction: all its changes
// or none. Values are always bound, never written into the statements.
#include <QSqlDatabase>
#include <QString>

namespace hv {

// Every voucher's ledger, stock and tax lines take the voucher's date, and every one of these
// dates, the voucher's own included, is kept without a time of day. The lines of a voucher that
// stand on several days (a plan's schedule, written so on purpose) keep their own days; a line
// without a date takes the voucher's. Vouchers without a date are left alone. Counted per table.
// Returns the number of vouchers.
int UpdateEntryDates(const QSqlDatabase& db);

// Each "Adjustment" row takes in ON6 the VoucherID of the "New Ref" row whose RefID it repeats
// (the last stored one where two share it); an adjustment no item matches keeps its ON6.
void LinkAdjustmentsToItems(const QSqlDatabase& db);

// The special cess and e-way bill columns older databases lack. Each of the five statements adds
// all its columns or none: one whose table is missing or that finds one of its columns in place
// adds nothing. Throws on a real failure (a locked or read-only file).
void AddMissingColumns(const QSqlDatabase& db);

// Deletes one voucher with its ledger lines, its reference rows and its attachments (the
// voucher's own, never an account's). Refuses 0 and below (the carried items have no voucher)
// with std::invalid_argument. Returns the number of voucher rows deleted.
int DeleteVoucherById(const QSqlDatabase& db, qint64 voucherId);

// Ledger lines take their account's group columns; Account.OpBal1 and Ledger.Amount1 are made
// the signed values of OpBal and Amount ("D" exactly is a debit; any other side a credit).
void UpdateGroupColumns(const QSqlDatabase& db);

// Deletes the account numbered 0 (its ledger lines stay).
void DeleteZeroAccount(const QSqlDatabase& db);

// Rebuilds the table of states: exactly the 37 states with their GST state codes.
void RebuildStates(const QSqlDatabase& db);

// The voucher number typed for the voucher delete: the number the text begins with (blanks
// skipped, a letter ends it), 0 when none.
qint64 leadingVoucherNumber(const QString& text);

}  // namespace hv
