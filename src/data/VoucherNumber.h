#pragma once
// Proposing the number of a new voucher. The company keeps one numbering mode per voucher type
// in the one-row table VoucherNumbering; the entry windows call GetVchNo when their voucher-number
// box gets the focus (and the loan windows before a save) and put the proposal into the box.
#include "platform/Amount.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace hv {

// The mode words of VoucherNumbering, in the order the numbering window offers them.
QStringList VoucherNumberingModes();

// How a window proposes its numbers.
enum class VchNoVariant {
    // Journal window (Payment, Receipt, Contra, Journal alike), mode from VoucherNumbering.Journal:
    // "Manual" proposes nothing (the box is left for the user); every other word, "Automatic",
    // "Not Required", "Daily", "TypeWise", "Continuous", "Daily Continuous" or an empty column,
    // proposes the highest VchNo of the kind + 1.
    JournalWindow,
    // Quick entry, mode from VoucherNumbering.Payment ("Quick Payment") or .Receipt ("Quick Receipt"):
    // proposes in every mode. "Automatic": the highest VchNo of the kind + 1; every other word
    // (including "Manual"): the VchNo of the kind's latest voucher (highest VoucherID) + 1.
    // A kind without vouchers gets 1; a voucher without a number counts as 0.
    QuickEntry,
    // Loan windows: no mode; always the highest VchNo of the kind + 1 (1 when none).
    LoanWindow,
};

// The VoucherNumbering column a window of that variant reads for its kind: "Journal" for the
// journal window, "Payment"/"Receipt" for "Quick Payment"/"Quick Receipt"; empty when the
// variant reads no mode.
QString NumberingColumnFor(VchNoVariant variant, const QString& kind);

// The mode word stored in a VoucherNumbering column (the last row read wins; empty when the
// column or the row is empty). column must be one of the table's own column names.
QString ReadNumberingMode(const QSqlDatabase& db, const QString& column);

// The whole number after a stored number: a voucher number is a whole number, so one stored with
// a fraction (12.5, written before the boxes took digits only) is followed by 13, not 13.5.
double nextWholeVchNo(double stored);

// The number to propose for a new voucher of TransactionType kind, or nothing when the box is to
// be left alone; always a whole number (nextWholeVchNo). mode is the word the window read from VoucherNumbering (ignored by LoanWindow).
// Throws DbError when the vouchers cannot be read.
std::optional<double> GetVchNo(const QSqlDatabase& db, VchNoVariant variant, const QString& kind,
                               const QString& mode);

// The stored voucher of TransactionType kind that already carries a number (the first saved of
// them): whose it is, its date and its amount. Throws DbError.
struct UsedVoucherNumber {
    QString partyName;
    QDate date;
    Amount amount;
};
std::optional<UsedVoucherNumber> voucherNumberUsed(const QSqlDatabase& db, const QString& kind, double vchNo);
// The refusal of a number already used: heading (the window's own words), then "Party Name : ",
// "Date : " (dd-MM-yyyy) and "Amount : " (0.00) of that voucher, each on a line of its own, with
// an empty line after the heading; lineBreak is the window's line break.
QString usedVoucherNumberText(const QString& heading, const UsedVoucherNumber& used, const QString& lineBreak);

}  // namespace hv
