#pragma once
// The posting writer of the company books: writes a voucher head and its Ledger
// rows in one transaction (joining the caller's when one is open), replaces a
// voucher's rows under its key, deletes a voucher, and refreshes the cached
// balance (Account.Amount1) of every account the change touched.
#include "entries/VoucherRecords.h"

#include <QHash>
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

// What a replace does with the clearing date the bank reconciliation gave a bank line of the
// voucher (Ledger.OD2, each bank line its own) when the save changes that line (see
// VoucherPosting::post).
enum class ClearingChange {
    Ask,   // the user is asked, line by line (clearingChangedText): Yes keeps the date, No takes it away
    Keep,  // the date stays
    Drop,  // the date goes: the line waits for clearance again
};

// A bank line as a clearing question names it: its bank, the cheque number of its own cheque box
// (empty: none), its own narration read apart from the voucher's long narration (which names a
// line whose cheque number was typed there: "Chq 2"; LineCheque), side and amount.
struct ClearedLine {
    QString bank, cheque, remarks;
    bool withdrawal = false;
    Amount amount;
    bool operator==(const ClearedLine&) const = default;
};

// A bank line the bank has cleared that a replace changes: the line as stored (was, cleared on
// cleared) and as the save writes it (now, dated newDate). A date kept can not be before the line's
// own date: a line now dated after its clearing (datedLater) keeps none. otherCheque: the line of
// the save is another cheque (another bank's, or one of another cheque number, LineCheque::key):
// the date stays on it only when the user says so, No is the default.
struct ClearedLineChange {
    qint64 voucherId = 0;
    ClearedLine was, now;
    QDate cleared, newDate;
    bool datedLater = false;
    bool otherCheque = false;
};

// A replace whose clearing question is to be asked while a caller's transaction is open: it is
// asked once that transaction has rolled back (VoucherPosting::answeringClearing), and the save
// runs again with the answers. Seen by a caller that does not run its save so, it is a refusal:
// nothing was saved.
class ClearingQuestion : public PostingRefused {
public:
    explicit ClearingQuestion(QVector<ClearedLineChange> changes);
    const QVector<ClearedLineChange>& changes() const { return m_changes; }

private:
    QVector<ClearedLineChange> m_changes;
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
    // The question of a replace that changes a line the bank cleared, naming the line as stored and
    // as saved; the one of a line now dated after its clearing (its date goes, or nothing is saved);
    // the refusal of that No; and their title.
    static QString clearingChangedText(const ClearedLineChange& change);
    static QString clearingDatedLaterText(const ClearedLineChange& change);
    static QString clearingNotSavedText();
    // What a save that takes out a line the bank cleared tells once it is stored (change.was).
    static QString clearingRemovedText(const ClearedLineChange& change);
    static QString clearingTitle();  // "Clearing Date"

    // Runs save (a caller's whole save, with the transaction it opens, which calls post) and hands
    // back what it returns. A replace that changes a line the bank cleared asks its questions (see
    // post) only once no transaction is open: the save, rolled back, runs again with the answers. A
    // No to a line dated after its clearing refuses the save (PostingRefused, clearingNotSavedText).
    // Within another such run it only runs save. post itself runs so: a caller needs it only when
    // it opens a transaction around post.
    template <class Save>
    static auto answeringClearing(Save&& save) -> decltype(save()) {
        ClearingAnswers answers;
        for (;;) {
            try {
                return save();
            } catch (const ClearingQuestion& question) {
                if (!answers.owned() || answers.insideTransaction())
                    throw;
                answers.ask(question.changes());
            }
        }
    }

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
    // (head.voucherId set, head.loaded the voucher as loaded: written as post writes it, each
    // line continuing the stored line of its lineKey). Returns the key. A voucher
    // without a debit and a credit of more than 0.00 is refused (PostingRefused, noAmountText)
    // before anything is written or a key is issued. All rows or
    // none: a failing statement or a line naming an account missing from Account throws
    // DbError, a stale replace throws PostingRefused, and the books stay as they were.
    static qint64 save(const VoucherHead& head, const QVector<VoucherLine>& lines);

    // The general entry point: writes a new voucher (rows.head.voucherId 0) or
    // replaces one under its key (its Voucher row, and its Ref rows when rows.replaceRefs, are
    // written anew; its lines as below), in one transaction. Refuses
    // (PostingRefused) lines whose debit and credit totals differ by a paisa or
    // more, a line beyond the amount bound, no line at all, a line whose key now
    // names another account than its name, or a replace of a voucher no longer
    // stored as rows.head.loaded says, or a replace of the Ref rows that drops a due (a "New Ref"
    // row) that a receipt of another voucher is set off against (setOffsText). A failing statement or a line naming an account missing
    // from Account throws DbError and leaves the books as they were. Every save
    // writes a new edit stamp. Returns the key.
    //
    // Every line keeps a key of its own (Ledger.LineKey) for its life. A replace continues each
    // stored line a line of the save names: by its key (lineKey: a voucher window hands back the
    // key of each row it loaded, also of one taken out to edit and put back, moved or mended), else
    // by its role (a voucher the program builds names each line by what it is: the quick entry's
    // cash or bank line, a case's card, eWallet and cheque payouts ...; a line stored before roles
    // were kept is continued by the first stored line without one of its account and side, of its
    // amount first). A line that names neither (a row deleted in the window and typed again)
    // continues the stored line none of those continues of the same account, side, amount and
    // cheque number (LineCheque::key; none on both is the same), where no other stored line left
    // and no other line of the save left shares those four: where more do, none is taken for
    // another. A line continued is written in place under its key, so that what the user
    // confirmed on it elsewhere stays with it: the clearing date the bank reconciliation gave it
    // (Ledger.OD2). Every other line of the save is a new line under a key never given before, and
    // a stored line no line continues goes. The lines stand in the order of the save (the books
    // list a voucher's lines by their rows); their keys tell the order they were first written in.
    //
    // A continued line of a bank (an account of Bank Accounts or of a group below it) that the bank
    // cleared keeps its date without a word whatever else changes (its narration, its party, the
    // order of the lines, the long narration, a cheque number given where it had none or taken
    // away), unless the save changes what the bank cleared: its bank, side or amount, or its
    // cheque number (LineCheque::key of both). rows.clearingChange decides then, and Ask asks the
    // user for that line alone, naming it as cleared and as saved (clearingChangedText, Yes keeps
    // the date; No the default for another bank or cheque number). A line now dated after its
    // clearing keeps no date (clearingDatedLaterText asks whether to save so). The questions are
    // asked with no transaction open (answeringClearing). A cleared line the save takes out (or
    // moves to an account of no bank) takes its date along, and the save tells so once stored
    // (clearingRemovedText).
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
    // A replace: the voucher's stored lines in their order (defined with the writer).
    struct StoredLine;
    static QVector<StoredLine> storedLines(qint64 voucherId);
    // The stored line each line of the save continues (its index in stored; -1: a new line): the
    // one of its key, then of its role, then, for a line naming neither, the one alone alike (see
    // post); longNarration: the save's, which its lines' narrations are read apart from.
    static QVector<int> continuedLines(const QVector<StoredLine>& stored, const QVector<VoucherLine>& lines,
                                       const QString& longNarration);
    // Whether each line of the save loses the clearing date of the line it continues; the cleared
    // lines the save takes out go into removed. Throws ClearingQuestion when a change is to be
    // asked and has no answer yet.
    static QVector<bool> clearingDropped(qint64 voucherId, const PostingRows& rows, const QVector<StoredLine>& stored,
                                         const QVector<int>& continued, QVector<ClearedLineChange>* removed);
    static qint64 postOnce(const PostingRows& rows);

    // The answers of the clearing questions of one run of answeringClearing, for the thread: the
    // first (outermost) run keeps them, and every post within it reads them.
    class ClearingAnswers {
    public:
        ClearingAnswers();
        ~ClearingAnswers();
        ClearingAnswers(const ClearingAnswers&) = delete;
        ClearingAnswers& operator=(const ClearingAnswers&) = delete;
        bool owned() const { return m_owned; }
        // Whether a transaction is open on the company connection (a question must wait).
        static bool insideTransaction();
        // Asks the questions not answered yet; throws PostingRefused for a No that saves nothing.
        void ask(const QVector<ClearedLineChange>& changes);
        // The answer given to a change (Yes: keep, or save without the date), nullopt when none.
        static std::optional<bool> answerTo(const ClearedLineChange& change);

    private:
        bool m_owned = false;
        QHash<QString, bool> m_given;
    };
};

}  // namespace hv
