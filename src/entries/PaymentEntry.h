#pragma once
// The data work of the voucher window of payments, receipts, contras and journals: the accounts
// offered per kind and side, the resolution of a typed account name, an account's balance, the
// standard narrations of a kind and the reading of a stored voucher for reopening. Values in,
// values out; every query binds its values and throws DbError on failure.
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace hv {

// The kind a window header stands for: "PAYMENT" -> "Payment", "RECEIPT" -> "Receipt",
// "CONTRA" -> "Contra", "JOURNAL" -> "Journal"; empty for any other header.
QString paymentKindOfHeader(const QString& header);

// The account names offered for a header and a side ("D" or "C"), ordered by name:
//   PAYMENT D / RECEIPT C: every account outside the cash and bank groups 11 and 12 and the groups
//   below them;
//   PAYMENT C / RECEIPT D: accounts of groups 11 and 12 and of the groups below them at any depth;
//   CONTRA: accounts of groups 11, 12, 28 and 20 and the groups below them; JOURNAL: every account.
// Any other header offers none.
QStringList paymentAccountNames(const QString& header, const QString& side);

// An account found by its name.
struct NamedAccount {
    qint64 id = 0;
    QString name;  // as stored
};
// The one account of that name, letter case ignored; nullopt when no account, or more than one,
// bears it.
std::optional<NamedAccount> accountByName(const QString& name);

// The standard narrations kept for an entry kind ("Payment", "Receipt", "Contra", "Journal"), in
// the order they were entered.
QStringList paymentNarrations(const QString& kind);

// A stored voucher of the journal kinds as the window shows it again.
struct StoredVoucherLine {
    qint64 accountId = 0;
    QString dc;
    QString accountName;
    Amount amount;
    QString shortNarration;  // the line's own narration (long narration taken off)
    qint64 lineKey = 0;      // Ledger.LineKey: a save of the voucher continues the line under it
};
struct StoredVoucher {
    qint64 voucherId = 0;
    VoucherStamp stamp;  // what a replace or delete of it must still find
    QDate entryDate;
    double vchNo = 0;
    QString transactionType;
    QString longNarration;
    QVector<StoredVoucherLine> lines;  // in the order they were written
};
// Reads the head and the lines of a voucher. Throws DbError when no voucher has that key.
StoredVoucher readStoredVoucher(qint64 voucherId);

}  // namespace hv
