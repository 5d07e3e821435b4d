#pragma once
// The rows a case and an old case post, built once for both kinds: the head of a loan case, one
// "New Ref" row per instalment under the RefID it keeps or the next one never issued, the ledger
// lines of the case, and the write that replaces the case's own attachment rows with it. Each
// save gives what its kind posts differently (its lines, the head columns of its kind, the
// instalment columns of an old case).
#include "entries/PostingAccount.h"
#include "entries/VoucherPosting.h"

#include <QDate>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

// One instalment as an update writes it: the RefID it is stored under and the amount it is due
// with, in paise.
struct CaseInstalmentKept {
    qint64 refId = 0;
    qint64 amountPaise = 0;
};

// One instalment of the schedule as a case posts it.
struct CaseVoucherInstalment {
    qint64 refId = 0;  // the stored instalment's key the row was loaded with; 0 for a new row
    double no = 0;     // the instalment's number
    Amount due;        // RefAmount: what the instalment is due with
    QDate dueDate;
    QString chqNo;
    // An old case: the instalment's whole amount and the part received before the books began
    // (ON1, ON2; ON3 is the amount due).
    std::optional<Amount> whole, received;
};

// What both kinds write in the same way.
struct CaseVoucherInput {
    QString kind;            // "New Case" or "Old Case"
    qint64 key = 0;          // an update: the stored case replaced under its key; 0 for a new case
    VoucherStamp loaded;     // an update: the case as the window loaded it
    double vchNo = 0;
    QString caseNo;          // PurchaseBillNo, and OT1 of every instalment
    QDate entryDate;
    PostingAccount customer;
    std::optional<PostingAccount> agent;
    Amount total;            // TotalAmount: finance and interest
    VoucherCaseTerms terms;
    QVector<CaseVoucherInstalment> instalments;
};

// The rows built, with the RefID each instalment takes and what an update's checks need.
struct CaseVoucherRows {
    PostingRows rows;
    QVector<qint64> refIds;               // in grid order
    QVector<CaseInstalmentKept> written;  // the RefID and amount due of each instalment
};

class CaseVoucher {
public:
    // Inside the save's transaction: for an update, refuses (PostingRefused, the posting writer's
    // stale-entry text) unless the window loaded a case of that kind under the key (a key of 0
    // names none) and it is still stored as loaded, and gives the RefIDs of its stored
    // instalments. Empty for a new case.
    static QSet<qint64> storedRefIds(const QSqlDatabase& db, bool update, qint64 key, const QString& kind,
                                     const VoucherStamp& loaded);

    // The head and the instalment rows. An instalment keeps its RefID only when it is one of
    // storedRefIds (and only once): the receipts set off against it find it again. Every other
    // row takes the next RefID never issued, and the keys given are recorded as issued.
    static CaseVoucherRows build(const CaseVoucherInput& in, const QSet<qint64>& storedRefIds);

    // A ledger line of a case: the account, the amount, the side, the narration (OM6), the other
    // side (OT5) and the line's role, by which a save of the case continues its stored line (the
    // customer's, each payout's by its mode ...).
    static VoucherLine line(const PostingAccount& account, Amount amount, bool debit, const QString& narration,
                            const QString& otherSide, const char* role);

    // Writes the rows in the caller's transaction; an update's own attachment rows go first (the
    // window writes them again). Returns the key.
    static qint64 write(const QSqlDatabase& db, const PostingRows& rows);
};

}  // namespace hv
