#pragma once
// The draw receipt without its window: the member search, the lists of its boxes, the proposed
// and checked receipt number, the equal spread of an amount over the member's draw numbers and
// the posting of the receipt (one "Draw Receipt" voucher, the member credited, the cash or bank
// account debited, one "Adjustment" row per draw number with a share above zero).
//
// The draw numbers a receipt pays on are the member's active ones; a member whose every number
// has won (or was closed) pays on his closed numbers, so that a receipt after a win is set off
// against the number that won and stands in its sub ledger: the sub ledgers of a member's numbers
// and his account move together. Only a member who holds no membership at all has a receipt
// taken on account, set against no number. A stored receipt saved again with another amount keeps
// paying the numbers it paid, a number that has won since included.
#include "entries/VoucherPosting.h"
#include "entries/VoucherRecords.h"
#include "platform/Amount.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace hv {

QString drawReceiptKind();            // "Draw Receipt"
QString drawReceiptSavedText();       // "Draw Receipt Saved Sucessfully"
QString drawAmountZeroText();         // "Amount can not be zero"
QString drawAgentNone();              // "--Select Agent--"
QString drawAmountField();            // "Total Amount": the amount box as its refusals name it
QString drawReceiptMemberUnknownText(const QString& name);
QString drawReceiptMemberSeveralText(const QString& name);
QString drawReceiptCashUnknownText(const QString& name);

// One row of the member search list.
struct DrawMemberHit {
    qint64 accountId = 0;
    QString accountName;
    QString drawNos;  // Account.OM5
    QString groupName;
    QString address;
    QString city;
};
// The accounts of the debtors and creditors groups (and the groups below them at any depth) whose
// name starts with the typed text or which hold a membership whose draw name does, by name, at
// most 50.
QVector<DrawMemberHit> searchDrawMembers(const QString& typed);

// The details the window shows of a chosen account.
struct DrawAccountInfo {
    qint64 id = 0;
    QString name;  // as stored
    qint64 groupId = 0;
    QString drawNos;  // OM5
};
// The one account of that name (letter case aside); nullopt for none or several.
std::optional<DrawAccountInfo> drawAccountByName(const QString& name);

QStringList drawCashBankNames();  // cash, bank and e-wallet accounts (their groups at any depth) by name
QStringList drawAgentNames();     // "--Select Agent--" and the agents by name
QStringList drawRemarks();        // the standard narrations offered for a draw receipt


// The number after the draw receipt saved last (the highest key); 1 for the company's first.
double proposeDrawReceiptNo();
// The message for a receipt number a draw receipt already carries; nullopt when it is free.
std::optional<QString> drawReceiptNoTaken(double number);

// One row of the spread: a membership, what is still due on its draw number and the share of this
// receipt set against it.
struct DrawShare {
    qint64 accountId = 0;
    double drawNo = 0;
    QString drawName;
    Amount monthly;
    // The member's dues on the draw number less every set-off made before this receipt (negative:
    // paid in advance): the same figure the pending lists and the year change work with.
    Amount pending;
    Amount share;
    Amount balance() const { return pending - share; }
};
// What is still due on each of the member's draw numbers, by draw number: the pending of its dues,
// or minus what draw receipts paid on a number with no dues yet. The receipt excludeVoucherId (0:
// none) does not count.
QMap<double, Amount> drawPendingOf(qint64 accountId, qint64 excludeVoucherId = 0);
// The member's active memberships by draw number with what is pending on each, without shares.
QVector<DrawShare> activeDrawsOf(qint64 accountId, qint64 excludeVoucherId = 0);
// The draw numbers a receipt of the member pays on, with what is pending on each, without
// shares: the active memberships (activeDrawsOf), or, when he holds none, his closed ones, one row
// per draw number. Empty for an account without memberships.
QVector<DrawShare> receiptDrawsOf(qint64 accountId, qint64 excludeVoucherId = 0);
// The amount divided equally over the rows in whole paise, the paise left over one each on the
// first rows: the shares add up to the amount exactly.
void spreadEqually(QVector<DrawShare>& rows, Amount amount);
// The spread of a receipt of amount from the member: the equal spread over the draw numbers he
// pays on (receiptDrawsOf); for replacedVoucherId, a stored receipt of the same member saved again,
// the equal spread over the numbers it paid, listed among the others at 0 (drawn from the rows
// loadDrawReceipt gives). Pending counts without replacedVoucherId.
QVector<DrawShare> drawReceiptSpread(qint64 memberId, Amount amount, qint64 replacedVoucherId = 0);
struct DrawShareTotals {
    Amount monthly, pending, shares, balances;
};
DrawShareTotals drawShareTotals(const QVector<DrawShare>& rows);

// A refusal of the spread as it stands, naming the place in the spread of the row to put right
// (-1 when no one row is wrong: the shares do not add up to the amount).
class DrawSharesRefused : public PostingRefused {
public:
    DrawSharesRefused(const QString& message, int row) : PostingRefused(message), m_row(row) {}
    int row() const { return m_row; }

private:
    int m_row;
};

struct DrawReceiptInput {
    VoucherStamp loaded;  // a replace: the receipt as loaded; voucherId 0 for a new receipt
    QDate date;
    QString vchNoText;  // the number as typed; VchNo is its leading number
    QString memberName;
    QString cashName;
    QString agentName;  // empty or "--Select Agent--": none
    bool agentsInUse = false;
    QString remarks;
    QString chequeNo, chequeDate, bankName;
    Amount amount;
    // The spread as the window holds it, and the member and amount it was made for: a spread made
    // for another member or amount is made again for this one (drawReceiptSpread).
    QVector<DrawShare> shares;
    qint64 spreadMemberId = 0;
    Amount spreadFor;
};
// Writes (or replaces under its key) the receipt in one transaction and returns its key. Refuses
// an amount of 0 or below 0, a member or cash name that is no account or several, and a replace
// of a receipt no longer stored as loaded; and (DrawSharesRefused) a negative share, a share on a draw number
// the member no longer holds or pays on (receiptDrawsOf), and shares that do not add up to the
// amount exactly, in whole paise. A replace whose amount, member and shares are the stored ones
// keeps its stored shares unchecked.
// The spread written comes back through writtenShares.
qint64 saveDrawReceipt(const DrawReceiptInput& in, QVector<DrawShare>* writtenShares = nullptr);

// One receipt of the day list.
struct DrawDayRow {
    qint64 voucherId = 0;
    double vchNo = 0;
    QString partyName;
    QString chequeNo, chequeDate, bankName;
    Amount amount;
    QString remarks;
    qint64 partyId = 0;
    qint64 editStamp = 0;  // what a delete of the row must still find stored
};
// The draw receipts of a date into the cash or bank account of that name, by number.
QVector<DrawDayRow> drawReceiptDay(const QDate& date, const QString& cashName);
// "##0.00#": two decimals, a third only when it is not zero; "0" for an empty list.
QString drawDayTotalText(const QVector<DrawDayRow>& rows);

// A stored draw receipt as the window reopens it: its head, its agent and its spread.
struct DrawReceiptStored {
    VoucherStamp stamp;
    double vchNo = 0;
    QString numberText;  // the number as typed when saved (PurchaseBillNo), else VchNo
    QDate date;
    Amount amount;
    QString cashName;
    qint64 memberId = 0;
    QString memberName;
    QString agentName;  // empty: none
    QString remarks, chequeNo, chequeDate, bankName;
    // The draw numbers the member pays on (receiptDrawsOf) with the share this receipt set
    // against each (0 where it set none), and the draw numbers it paid that are no longer among
    // them, by draw number.
    QVector<DrawShare> shares;
};
// The draw receipt of that key; nullopt when no draw receipt is stored under it.
std::optional<DrawReceiptStored> loadDrawReceipt(qint64 voucherId);

// Deletes the draw receipts (their Voucher, Ledger and Ref rows) in one transaction, each only
// while it is stored as loaded: one that changed or went refuses the whole deletion
// (PostingRefused) and nothing is deleted.
void deleteDrawReceipts(const QVector<VoucherStamp>& loaded);
QString drawDeletedText(const QString& kind);  // kind + " Delete Sucessfully"
QString drawEntryDeletedText();                // "Entry has been deleted sucessfully"
QString drawNoRecordText();                    // "No Record Found"

// The earliest (or, with last, the latest) date of any draw receipt; nullopt when there is none.
std::optional<QDate> drawReceiptEdgeDate(bool last);
// True when a draw receipt (into any account) is dated on that day.
bool drawReceiptOn(const QDate& date);

}  // namespace hv
