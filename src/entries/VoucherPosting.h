#pragma once
// The posting writer of the company books: writes a voucher head and its Ledger
// rows in one transaction (joining the caller's when one is open), replaces a
// voucher's rows under its key, deletes a voucher, and refreshes the cached
// balance (Account.Amount1) of every account the change touched.
#include "entries/VoucherRecords.h"

#include <QSet>
#include <QVariantMap>
#include <QVector>
#include <stdexcept>

namespace hv {

// A voucher refused before anything was written; message() is the text to show.
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The rows of one voucher as a posting window builds them, for the writers whose
// kinds fill further columns than the journal kinds (quick entries, cases, ...).
// Column maps name the stored columns; the writer sets VoucherID on every row.
struct PostingRows {
    qint64 voucherId = 0;  // 0: a new voucher, the key is allocated when it is written
    // A replace: the voucher as the window loaded it (its key must be voucherId).
    VoucherStamp loaded;
    // The Voucher head.
    QVariantMap head;
    // One map per Ledger line, in the order of the lines. Each needs AccountID,
    // DC ("D" or "C") and Amount (positive); the writer rounds Amount to paise,
    // sets Amount1 by the sign rule (+Amount for "D", -Amount for "C") and copies
    // the four group columns from the line's Account row.
    QVector<QVariantMap> ledger;
    // Set-off and reference rows written with the voucher (Ref).
    QVector<QVariantMap> refs;
    // A replace deletes the voucher's Ref rows under the key as well.
    bool replaceRefs = false;
};

class VoucherPosting {
public:
    // Texts of the refusals.
    static QString unbalancedText();  // "Debit & Credit Total Should be Equal"
    static QString emptyText();       // "No Entry To Save"
    // A line whose key names another account than the one it carries by name.
    static QString accountChangedText(const QString& name);

    // A replace or delete whose voucher is no longer stored as the window loaded it.
    static QString staleText();

    // Refuses (PostingRefused) a voucher without lines or whose debit and credit
    // totals differ by a paisa or more.
    static void checkBalanced(const QVector<VoucherLine>& lines);

    // The stored voucher's kind and edit stamp, as a window loading it keeps them; voucherId 0
    // when no voucher is stored under the key.
    static VoucherStamp stampOf(qint64 voucherId);
    // Refuses (PostingRefused, staleText) unless the voucher is still stored under the loaded key
    // with the loaded kind and stamp. Run it inside the transaction that acts on the voucher.
    static void checkLoaded(const VoucherStamp& loaded);

    // Writes a new voucher (head.voucherId 0: the key is the next one never issued,
    // read inside the transaction) or replaces one (head.voucherId set, head.loaded
    // the voucher as loaded: its old Ledger and Voucher rows are deleted and the new
    // ones written under the same key). Returns the key. All rows or none: a failing
    // statement or a line naming an account missing from Account throws DbError, a
    // stale replace throws PostingRefused, and the books stay as they were.
    static qint64 save(const VoucherHead& head, const QVector<VoucherLine>& lines);

    // The general entry point: writes a new voucher (rows.voucherId 0) or
    // replaces one under its key (its Ledger and Voucher rows, and its Ref rows
    // when rows.replaceRefs, are deleted first), in one transaction. Refuses
    // (PostingRefused) lines whose debit and credit totals differ by a paisa or
    // more, no line at all, or a replace of a voucher no longer stored as
    // rows.loaded says. A failing statement or a line naming an account missing
    // from Account throws DbError and leaves the books as they were. Every save
    // writes a new edit stamp. Returns the key.
    static qint64 post(const PostingRows& rows);

    // Deletes the loaded voucher's Ledger rows and its Voucher row, and with refs
    // its Ref rows as well, in one transaction; refuses (PostingRefused, staleText)
    // when the voucher is no longer stored as loaded.
    static void remove(const VoucherStamp& loaded, bool refs = false);

    // The key a new voucher would take now: a key once issued is never given again.
    static qint64 nextVoucherId();

private:
    static QSet<qint64> accountsOf(qint64 voucherId);
    static void deleteRows(qint64 voucherId, bool refs = false);
    static void checkBalanced(const QVector<QVariantMap>& ledger);
    static void refreshBalances(const QSet<qint64>& accounts);
};

}  // namespace hv
