#pragma once
// The data work behind the bank entry window: the seven kinds of bank entry, the posting of one
// entry as a Voucher head with two or three balancing Ledger lines (through the posting writer, in
// one transaction), the reading back of a stored entry, the day list of a bank, kind and date, the
// balance labels, the issued-cheque test and the rows of the bank entry print.
#include "entries/PostingAccount.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRecords.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace hv {

// One kind of bank entry: its text in the kind box, its stored name (TransactionType), which of the
// cheque and expense fields it shows, and whether its party is a cash account.
struct BankKind {
    const char* text;
    const char* stored;
    bool cheque;
    bool expenses;
    bool cashParty;
    QString textQ() const { return QString::fromLatin1(text); }
    QString storedQ() const { return QString::fromLatin1(stored); }
};

// The seven kinds in the order the kind box offers them.
const QVector<BankKind>& bankKinds();
// The kind of a display text or a stored name (exact, letter case counts); nullptr for none.
const BankKind* bankKindByText(const QString& text);
const BankKind* bankKindByStored(const QString& stored);
// The seven stored names.
QStringList bankStoredKinds();
// The six stored names whose latest date the window's default date takes ("DD Issd" is not one).
QStringList bankDefaultDateKinds();

// The fixed bank charges account the expenses of drafts and online transfers are posted to.
inline constexpr qint64 kBankChargesAccountId = 7;

// One bank entry as the window holds it.
struct BankEntryInput {
    QString kindText;          // the kind box's text
    qint64 voucherId = 0;      // 0: a new entry; else the stored entry replaced under its key
    VoucherStamp loaded;       // a replace: the entry as the window loaded it
    QDate entryDate;
    AccountPick bank;          // the bank box and its id
    AccountPick party;         // the party box and its id (the cash account for deposits, withdrawals)
    Amount amount;
    Amount expenses;           // counted only for the kinds that show the expense fields
    QString chequeNo;          // as typed
    QString chequeDateText;    // the cheque date box as shown; empty: no cheque date
    QDate chequeDate;          // its date
    QString narration;
    qint64 userId = 0;
    QString userName;
};

// A bank entry's texts and its posting.
class BankPosting {
public:
    static QString enterAmountText();      // "Enter Amount First"
    static QString partyNameText();        // "Fill Up Party Name"
    static QString bankNameText();         // "Select Bank Name"
    static QString unknownKindText();      // a kind outside the seven
    static QString negativeAmountText();
    static QString negativeExpensesText();
    static QString noChargesAccountText();
    // "Chq Issd Entry Saved"
    static QString savedText(const QString& stored);

    // The first check of the save the entry fails, in the window's order (the amount, the party's
    // name, the bank's name, the kind, a negative amount, negative expenses); nullopt when it
    // passes them all. Nothing else is read.
    static std::optional<QString> refusal(const BankEntryInput& e);

    // The narration the books show (OM6), by kind.
    static QString lineNarration(const QString& stored, const QString& chequeNo, const QString& narration);

    // The expenses a kind carries: the typed expenses for the kinds that show them, 0 otherwise.
    static Amount expensesOf(const BankKind& kind, Amount typed);

    // The rows of the entry for resolved accounts (charges: account 7, needed when expenses > 0).
    static PostingRows rows(const BankEntryInput& e, const BankKind& kind, const PostingAccount& bank,
                            const PostingAccount& party, const std::optional<PostingAccount>& charges);

    // Writes the entry (new, or replacing the loaded one under its key), all rows or none. Refused
    // (PostingRefused, nothing written) by refusal(), when the bank or the party is not exactly one
    // account (the id given must name the account given by name), when account 7 is missing for
    // expenses, and by the writer (a replace of an entry no longer stored as loaded). Throws
    // DbError for a failing statement. Returns the key.
    static qint64 save(const BankEntryInput& e);

    // Deletes the loaded entry (its Ledger and Voucher rows) in one transaction; refused
    // (PostingRefused) when it is no longer stored as loaded.
    static void remove(const VoucherStamp& loaded);
};

// A stored bank entry as the loader reads it. Missing numbers read 0, missing texts empty.
struct BankStored {
    VoucherStamp stamp;
    QDate entryDate;
    QString stored;            // TransactionType
    qint64 bankId = 0;
    QString bankName;
    qint64 partyId = 0;
    QString partyName;
    Amount total, expenses, amount;
    QString chequeNo;
    QString chequeDateText;    // ChequeDate as stored
    QDate chequeDate;          // OD1, or the stored text read as a date; null when neither
    QString narration;
};
// The bank entry of that key; nullopt when there is none or it is no bank entry. Throws DbError.
std::optional<BankStored> loadBankEntry(qint64 voucherId);

// One row of the day list.
struct BankDayRow {
    VoucherStamp stamp;
    QString partyName;
    QString chequeNo;
    QString chequeDate;
    Amount amount, expenses, total;
    QString remarks;
};
// The entries of the bank (by its id) and stored kind on the date, ordered by date, number and key.
// Throws DbError.
QVector<BankDayRow> bankDayList(qint64 bankId, const QString& stored, const QDate& date);

// The day list's column widths (twips) for a kind text, in column order; empty for a text outside
// the seven.
QVector<int> bankDayListWidths(const QString& kindText);

// The issued cheque of that number at the bank (letter case ignored), when one is stored: the text
// that tells it ("Cheque No. n has been already punched" CR "Party : p" CR "Date : d"). Throws DbError.
std::optional<QString> issuedChequeText(qint64 bankId, const QString& chequeNo);

// One ticked day-list row as the bank entry print writes it.
struct BankPrintLine {
    int position = 0;          // its place in the day list, from 1
    QString chequeNo, partyName, amount, remarks, chequeDate;  // the cells as shown
    Amount total;
};
// Fills Printing with one row per line, all or none: T15 cheque no., T16 party, t17 amount, T20
// remarks, T21 the window's date, T22 cheque date, N1 the position, N5 the total, M1 the total in
// words, c1-c7 the company. Throws DbError.
void writeBankEntryPrinting(const QVector<BankPrintLine>& lines, const QDate& windowDate);
// The templates of the print: vouchers and cheques.
inline constexpr const char* kBankVoucherTemplate = "BankTran.rpt";
inline constexpr const char* kBankChequeTemplate = "BankCheque.rpt";

}  // namespace hv
