#pragma once
// The repair tools for company databases written by older versions or left inconsistent by
// interrupted work. Each tool works on the database given, in one transaction: all its changes
// or none. Values are always bound, never written into the statements.
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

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

// What is stored under one voucher key, read before the voucher delete acts on it. voucher is the
// stored voucher as the posting writer loads it (voucherId 0 when no Voucher row carries the key);
// the counts are the rows carrying the key.
struct VoucherKeyRows {
    VoucherStamp voucher;
    int ledgerLines = 0;
    int refs = 0;
    int attachments = 0;  // the voucher's own, never an account's
    bool orphans() const { return voucher.voucherId == 0 && (ledgerLines + refs + attachments) > 0; }
    bool sameAs(const VoucherKeyRows& o) const {
        return voucher.voucherId == o.voucher.voucherId && ledgerLines == o.ledgerLines && refs == o.refs &&
               attachments == o.attachments;
    }
};
// Refuses 0 and below (the carried items have no voucher) with std::invalid_argument.
VoucherKeyRows rowsUnderVoucherKey(qint64 voucherId);
// "No voucher is stored under number 17, but 2 ledger lines, 1 reference row and 0 attachments
// carry it. Delete exactly these rows?"
QString orphanRowsQuestion(qint64 voucherId, const VoucherKeyRows& rows);
// "Nothing is stored under voucher number 17; nothing was deleted."
QString nothingUnderKeyText(qint64 voucherId);

// Deletes the stored voucher through the posting writer (its ledger lines and reference rows, with
// the writer's checks and change notice) and its own attachments, in one transaction. Refuses
// (PostingRefused) as the writer does: a voucher no longer stored as read, dues that receipts of
// other vouchers are set off against; then nothing is deleted.
void DeleteVoucherById(const VoucherStamp& loaded);

// Deletes rows that carry a key under which no voucher is stored (the writer cannot load them):
// exactly the ledger lines, reference rows and attachments counted in `seen`, after the user was
// asked with orphanRowsQuestion. Refuses (PostingRefused, VoucherPosting::staleText()) when what is
// stored under the key is no longer what was counted. Returns the number of rows deleted.
int DeleteOrphanRowsByKey(qint64 voucherId, const VoucherKeyRows& seen);

// Ledger lines take their account's group columns; Account.OpBal1 and Ledger.Amount1 are made
// the signed values of OpBal and Amount ("D" exactly is a debit; any other side a credit; the
// amount taken to paise as the program reads it); then every kept sum is counted afresh from the
// lines (schema::recountKeptSums). All in one transaction. Returns the ledger lines whose Amount or
// Amount1 holds no amount (a text, a blob, a number of kStoredAmountLimit or more), which every
// book and sum counts as 0, as they stood before the rewrite: noAmountLinesText names them.
struct NoAmountLine {
    QString voucher;  // the voucher id as stored
    QDate date;
    QString account;
    QString column;  // "Amount" or "Amount1"
    QString cell;    // the cell as SQL writes it out ('12abc', X'3132', 1.0e+300)
};
QVector<NoAmountLine> UpdateGroupColumns(const QSqlDatabase& db);
// The box that names the lines: one line each (voucher, date, account, the cell), at most 20 and
// the count of the rest; empty for none.
QString noAmountLinesText(const QVector<NoAmountLine>& lines);

// Deletes the account numbered 0 (its ledger lines stay).
void DeleteZeroAccount(const QSqlDatabase& db);

// Rebuilds the table of states: exactly the 37 states with their GST state codes.
void RebuildStates(const QSqlDatabase& db);

// The voucher number typed for the voucher delete: the number the text begins with (blanks
// skipped, a letter ends it), 0 when none.
qint64 leadingVoucherNumber(const QString& text);

}  // namespace hv
