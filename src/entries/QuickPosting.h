#pragma once
// The posting of one quick payment or receipt (GetSaveRecord's data part): one Voucher
// row, the Ledger lines of the party, the cash or bank account and, for a penalty, the
// penalty account 42, and one "Adjustment" Ref row per pending item the entry settles;
// all in one transaction through VoucherPosting. A replace deletes the voucher's
// Voucher, Ledger and Ref rows under its key first, in the same transaction.
#include "entries/PostingAccount.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRecords.h"

#include <QDate>
#include <functional>
#include <optional>
#include <QString>
#include <QVector>

namespace hv {

// The values of one quick entry as the window (or an import) holds them.
struct QuickVoucher {
    QString kind = QString::fromUtf8(kQuickReceipt);  // the window's kind
    qint64 voucherId = 0;     // 0: a new voucher; else the stored voucher to replace under its key
    VoucherStamp loaded;      // a replace: the voucher as the window loaded it
    QString vchNo;            // the receipt or payment number as typed (R)
    QDate entryDate;
    AccountPick paymentMode;  // the cash or bank account
    AccountPick party;
    bool agentSwitch = false; // the options' agentInQuickEntry is exactly "Y"
    QString agent;            // agent name; empty or "--Select Agent--": none
    Amount amount;            // without the penalty; negative is refused
    Amount penalty;           // 0: no penalty line; negative is refused
    QString narration;        // N
    QString chequeNo;         // C, as typed
    QString chequeDate;       // D, as typed (not read as a date)
    QString bankName;
    QString caseNo;           // K: the case number the entry was taken against, as typed
    double tagId = 0;         // the mobile app's receipt number of an imported receipt
    // The pending list as it stands; rows with an adjusted amount above 0 become "Adjustment"
    // rows. Every row must be an item of the party.
    QVector<PendingRef> refs;
};

// The pending list an entry carries no longer matches what is stored: since it was listed,
// another entry (another window or program) set off against one of its items, or the item was
// deleted or moved to another party. Nothing is written; the window lists the items again.
class PendingListChanged : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// The amounts set against the pending items do not add up to the amount of the entry: the
// refusal of Continue (QuickEntry::continueRefusal), made by the save as well.
class SpreadRefused : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// What the posting did.
struct QuickPosted {
    qint64 voucherId = 0;
    QString saveAction;  // "New" or "Modify": the activity row's ActionTaken
    QString partyName;   // the party's name as stored
    bool bankMode = false;
};

// The accounts of a quick entry, each settled to one stored account.
struct QuickAccounts {
    PostingAccount mode;
    PostingAccount party;
    std::optional<PostingAccount> agent;    // written as the broker
    std::optional<PostingAccount> penalty;  // account 42, when the entry has a penalty
};

class QuickPosting {
public:
    // The fixed penalty account.
    static constexpr qint64 kPenaltyAccountId = 42;
    static QString noAgentText();  // "--Select Agent--"

    // Writes the entry, all in one transaction (joining the caller's). Refused (PostingRefused,
    // nothing written) when the party, the payment mode, the agent (when one is written) or, for
    // a penalty, account 42 is not exactly one existing account; for a negative penalty; when the
    // pending list no longer matches what is stored (PendingListChanged, checkPendingList); when
    // the amounts set off in it do not add up to the amount (SpreadRefused, checkSpread). A
    // failing statement throws DbError and leaves the books as they were.
    static QuickPosted GetSaveRecord(const QuickVoucher& entry);

    // The rows GetSaveRecord writes for an entry whose accounts are settled, without its checks:
    // the head, the ledger lines and, when withRefs, one "Adjustment" row per item the entry sets
    // an amount against; itemVoucherOf gives the voucher of an item's "New Ref" row (0: none).
    static PostingRows rowsOf(const QuickVoucher& entry, const QuickAccounts& accounts, bool withRefs,
                              const std::function<qint64(qint64)>& itemVoucherOf);

    // Reads, inside the caller's transaction, every item that a row of refs sets an amount
    // (above 0) against: it must still be stored, be an item of the party partyId (named
    // partyName in the message), and have exactly the pending amount the row was listed with,
    // counted without the set-off rows of excludeVoucherId (the stored entry being replaced,
    // 0 for a new one). Else throws PendingListChanged naming the item.
    static void checkPendingList(const QVector<PendingRef>& refs, qint64 partyId, const QString& partyName,
                                 qint64 excludeVoucherId);
    // Continue's rule for a pending list that is saved: no amount set off is negative, and they
    // add up to amount (QuickEntry::continueRefusal); else throws SpreadRefused with the reason.
    static void checkSpread(const QVector<PendingRef>& refs, Amount amount);

    // The narration OM6 of a line (1 party, 2 cash or bank, 3 penalty), with the case suffix.
    static QString lineNarration(int line, bool payment, bool bankMode, const QString& vchNo,
                                 const QString& narration, const QString& chequeNo, const QString& chequeDate,
                                 const QString& caseNo);
};

}  // namespace hv
