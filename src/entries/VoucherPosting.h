#pragma once
// The posting writer of the company books: writes a voucher head and its Ledger
// rows in one transaction (joining the caller's when one is open), replaces a
// voucher's rows under its key, deletes a voucher, and refreshes the cached
// balance (Account.Amount1) of every account the change touched.
#include "entries/VoucherRecords.h"

#include <QSet>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace hv {

// The name KeyMark keeps the highest voucher key ever given under: a key is never given twice.
inline constexpr const char* kVoucherKeyMark = "Voucher.VoucherID";

// A voucher refused before anything was written; message() is the text to show.
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// What a replace does with the clearing date the bank reconciliation gave the voucher
// (Voucher.OD2) when the save changes what the bank cleared (see VoucherPosting::post).
enum class ClearingChange {
    Ask,   // the user is asked (clearingChangedText): Yes keeps the date, No takes it away
    Keep,  // the date stays
    Drop,  // the date goes: the entry waits for clearance again
};

// The rows of one voucher as a posting window builds them. The head's voucherId and loaded name
// the voucher a replace acts on; the writer sets VoucherID on every row.
struct PostingRows {
    VoucherHead head;
    QVector<VoucherLine> lines;  // in the order they are written
    QVector<VoucherRef> refs;    // set-off and instalment rows written with the voucher (Ref)
    // A replace deletes the voucher's Ref rows under the key as well.
    bool replaceRefs = false;
    // A replace of a cleared voucher whose bank lines change.
    ClearingChange clearingChange = ClearingChange::Ask;
};

class VoucherPosting {
public:
    // Texts of the refusals.
    static QString unbalancedText();  // "Debit & Credit Total Should be Equal"
    static QString emptyText();       // "No Entry To Save"
    // A voucher without a debit and a credit of more than 0.00.
    static QString noAmountText();
    // The title of the box that shows emptyText or noAmountText: "Entry Not Saved".
    static QString notSavedTitle();
    // A line whose key names another account than the one it carries by name.
    static QString accountChangedText(const QString& name);

    // A replace or delete whose voucher is no longer stored as the window loaded it.
    static QString staleText();
    // A replace or delete that would take away dues that receipts are set off against.
    static QString setOffsText();
    // The question of a replace that changes what the bank cleared on `cleared`, and its title.
    static QString clearingChangedText(const QDate& cleared);
    static QString clearingTitle();  // "Clearing Date"

    // Refuses (PostingRefused) a voucher without lines, with a line beyond the
    // amount bound (amountBoundText), or whose debit and credit totals differ by a
    // paisa or more.
    static void checkBalanced(const QVector<VoucherLine>& lines);

    // The stored voucher's kind and edit stamp, as a window loading it keeps them; voucherId 0
    // when no voucher is stored under the key.
    static VoucherStamp stampOf(qint64 voucherId);
    // Refuses (PostingRefused, staleText) unless the voucher is still stored under the loaded key
    // with the loaded kind and stamp. Run it inside the transaction that acts on the voucher.
    static void checkLoaded(const VoucherStamp& loaded);

    // Writes a journal voucher: the lines as the journal window holds them, completed by
    // journalLines (narrations, other side, user), under a head that always carries its long
    // narration (empty text when none was typed) and its user. A new voucher (head.voucherId 0:
    // the key is the next one never issued, read inside the transaction) or a replace
    // (head.voucherId set, head.loaded the voucher as loaded: its old Ledger and Voucher rows
    // are deleted and the new ones written under the same key). Returns the key. A voucher
    // without a debit and a credit of more than 0.00 is refused (PostingRefused, noAmountText)
    // before anything is written or a key is issued. All rows or
    // none: a failing statement or a line naming an account missing from Account throws
    // DbError, a stale replace throws PostingRefused, and the books stay as they were.
    static qint64 save(const VoucherHead& head, const QVector<VoucherLine>& lines);

    // The general entry point: writes a new voucher (rows.head.voucherId 0) or
    // replaces one under its key (its Ledger and Voucher rows, and its Ref rows
    // when rows.replaceRefs, are deleted first), in one transaction. Refuses
    // (PostingRefused) lines whose debit and credit totals differ by a paisa or
    // more, a line beyond the amount bound, no line at all, a line whose key now
    // names another account than its name, or a replace of a voucher no longer
    // stored as rows.head.loaded says, or a replace of the Ref rows that drops a due (a "New Ref"
    // row) that a receipt of another voucher is set off against (setOffsText). A failing statement or a line naming an account missing
    // from Account throws DbError and leaves the books as they were. Every save
    // writes a new edit stamp. Returns the key.
    //
    // A replace keeps the clearing date the bank reconciliation gave the voucher (Voucher.OD2)
    // while its bank lines (the lines of the accounts of Bank Accounts or of a group below it, as
    // the reconciliation lists them) are still the same: the same banks, sides and amounts, none
    // dated after the clearing. A save that changes them changes what the bank cleared:
    // rows.clearingChange decides, and Ask asks the user (clearingChangedText, Yes keeps the date)
    // after the voucher is found as loaded and before anything is written. Whatever else the save
    // changes (remarks, party, cheque number, the order of its lines) the date stays without a word.
    static qint64 post(const PostingRows& rows);

    // Deletes the loaded voucher's Ledger rows and its Voucher row, and with refs
    // its Ref rows as well, in one transaction; refuses (PostingRefused, staleText)
    // when the voucher is no longer stored as loaded, and (setOffsText) when it would
    // delete a due that a receipt of another voucher is set off against.
    static void remove(const VoucherStamp& loaded, bool refs = false);

    // Moves the lines of one account under a voucher key to the other book (the main book, ON5 0
    // or empty, to the second, ON5 1, or back; the account's first line under the key decides
    // which way), refreshes the account's cached balance and raises the writer's change notice
    // (Replaced, with the stored voucher's kind), in one transaction. Returns true when the lines
    // are now in the second book; nullopt, with nothing written, when the key is 0 or holds no
    // line of the account.
    static std::optional<bool> moveAccountLinesToOtherBook(qint64 voucherId, qint64 accountId);

    // The key a new voucher would take now: a key once issued is never given again.
    static qint64 nextVoucherId();

private:
    static QSet<qint64> accountsOf(qint64 voucherId);
    static void deleteRows(qint64 voucherId, bool refs = false);
    // The keys of the voucher's dues ("New Ref" rows), read before its Ref rows are replaced.
    static QSet<qint64> duesOf(qint64 voucherId);
    // Refuses (setOffsText) when a receipt of another voucher is set off against one of these
    // dues and no due of that key is stored any more.
    static void checkSetOffsKept(qint64 voucherId, const QSet<qint64>& dues);
    static void refreshBalances(const QSet<qint64>& accounts);
    // The clearing date (as stored) the replace of the voucher under voucherId by rows keeps; an
    // invalid value when it has none or it goes. May ask the user (rows.clearingChange).
    static QVariant clearingKept(qint64 voucherId, const PostingRows& rows);
};

}  // namespace hv
