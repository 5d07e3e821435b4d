#pragma once
// The stored side of the quick entry window beyond the posting itself: the activity row each save
// adds to TimeLine (in the same transaction as the voucher), the reading of a stored quick voucher
// for editing with the set-off rows it carries, the deleting of quick vouchers with their lines
// and set-off rows, and the dates the browse buttons move to.
#include "entries/QuickPosting.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

// The values of an activity row that come from the entry.
struct QuickActivity {
    qint64 voucherId = 0;   // set by the save for a new voucher
    QDate entryDate;
    QString kind;           // TransactionType
    QString saveAction;     // "New" or "Modify"
    QString partyName;      // as typed in the party box
    Amount amount;
    Amount penalty;
    QString vchNo;          // the receipt number as typed
};

// A stored quick voucher as the window shows it. Texts of number columns are plain number text
// ("2500", "12.5"); empty columns give empty text, no amount and key 0.
struct QuickStored {
    qint64 voucherId = 0;
    VoucherStamp stamp;  // what an Update or Delete of it must still find
    QString kind;
    QString vchNo;
    QString caseNo;        // TagNo
    QDate entryDate;
    std::optional<Amount> penalty;       // BillSundryAmount
    std::optional<Amount> amount;        // TotalAmount
    qint64 paymentModeId = 0;            // AccountID
    QString paymentMode;                 // AccountName
    qint64 partyId = 0;
    QString partyName;
    std::optional<Amount> paymentAmount; // BasicAmount
    QString narration;     // LongNarration
    QString chequeNo;
    QString chequeDate;    // as typed, not read as a date
    QString bankName;
    QString agentName;     // BrokerName; empty when none was written
    std::optional<double> tagId;  // TagID; none when empty
    // The voucher's "Adjustment" rows as pending-list rows: what is pending on each item without
    // this voucher, and the part this voucher set against it, in list order.
    QVector<PendingRef> refs;
    // The loan case of the case number, when a case of the party carries it.
    std::optional<QuickCase> caseOfNo;
};

class QuickStore {
public:
    // Party + " (" + amount + "+" + penalty + ")", the amounts as plain numbers.
    static QString activityDescription(const QString& party, Amount amount, Amount penalty);

    // Adds the activity row of a save under the logged-in user and login, this computer's name
    // and the time now. Joins the caller's transaction. Throws DbError.
    static void GetAddTimeLine(const QuickActivity& activity);

    // Posts the entry and adds its activity row in one transaction: both or neither. Throws as
    // QuickPosting::GetSaveRecord does.
    static QuickPosted saveWithActivity(const QuickVoucher& entry, QuickActivity activity);

    // The quick voucher of the key with its set-off rows; nullopt when no voucher of a quick kind
    // has that key. Throws DbError.
    static std::optional<QuickStored> load(qint64 voucherId);

    // Deletes the vouchers' Voucher, Ledger and Ref rows, all in one transaction (none when a
    // statement fails), and refreshes the balances of the accounts they touched. Throws DbError.
    static void deleteVouchers(const QVector<VoucherStamp>& vouchers);

    // The date the browse buttons move to from `from`: the first or last date of any voucher of
    // the kind, the latest date before or the earliest after it; nullopt when there is none.
    enum class Browse { First, Prev, Next, Last };
    static std::optional<QDate> browseDate(const QString& kind, Browse step, const QDate& from);
};

}  // namespace hv
