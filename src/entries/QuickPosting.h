#pragma once
// The posting of one quick payment or receipt (GetSaveRecord's data part): one Voucher
// row, the Ledger lines of the party, the cash or bank account and, for a penalty, the
// penalty account 42, and one "Adjustment" Ref row per pending item the entry settles;
// all in one transaction through VoucherPosting. A replace deletes the voucher's
// Voucher, Ledger and Ref rows under its key first, in the same transaction.
#include "entries/PostingAccount.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace hv {

// The values of one quick entry as the window (or an import) holds them.
struct QuickVoucher {
    QString kind = QString::fromUtf8(kQuickReceipt);  // txtTranType
    qint64 voucherId = 0;     // 0: a new voucher; else the stored voucher to replace under its key
    VoucherStamp loaded;      // a replace: the voucher as the window loaded it
    QString vchNo;            // the receipt or payment number as typed (R)
    QDate entryDate;
    AccountPick paymentMode;  // the cash or bank account
    AccountPick party;
    bool agentSwitch = false; // Options.OT78 is exactly "Y"
    QString agent;            // agent name; empty or "--Select Agent--": none
    double amount = 0;        // without the penalty
    double penalty = 0;       // 0: no penalty line; negative is refused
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

// What the posting did.
struct QuickPosted {
    qint64 voucherId = 0;
    QString saveAction;  // "New" or "Modify": the activity row's ActionTaken
    QString partyName;   // the party's name as stored
    bool bankMode = false;
};

class QuickPosting {
public:
    // The fixed penalty account.
    static constexpr qint64 kPenaltyAccountId = 42;
    static QString noAgentText();  // "--Select Agent--"

    // Writes the entry. Refused (PostingRefused, nothing written) when the party, the payment
    // mode, the agent (when one is written) or, for a penalty, account 42 is not exactly one
    // existing account; for a negative penalty; for a pending row with an amount set against it
    // that is not an item of the party. A failing statement throws DbError and leaves the books
    // as they were.
    static QuickPosted GetSaveRecord(const QuickVoucher& entry);

    // The narration OM6 of a line (1 party, 2 cash or bank, 3 penalty), with the case suffix.
    static QString lineNarration(int line, bool payment, bool bankMode, const QString& vchNo,
                                 const QString& narration, const QString& chequeNo, const QString& chequeDate,
                                 const QString& caseNo);
};

}  // namespace hv
