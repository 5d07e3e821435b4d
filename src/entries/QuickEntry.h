#pragma once
// The data work of the quick payment and receipt window: the receipt numbers, the
// loan case looked up by its number, the party's pending items ("New Ref" rows of
// Ref) with what is still pending on each, the spread of a receipt over them and
// their totals, and the reading of the typed amounts. Plain values in and out; the
// window shows the messages and moves the focus. The posting itself is in
// QuickPosting.h.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

// The kinds of the window.
inline constexpr const char* kQuickPayment = "Quick Payment";
inline constexpr const char* kQuickReceipt = "Quick Receipt";
inline constexpr const char* kSimplePayment = "Simple Payment";
inline constexpr const char* kSimpleReceipt = "Simple Receipt";

// A loan case found by its number.
struct QuickCase {
    qint64 voucherId = 0;  // the case voucher; 0 for a case carried from the year before
    QString kind;          // "New Case" or "Old Case"
    qint64 partyId = 0;    // the customer's account (Voucher.PartyID)
    QString partyName;     // the customer's account name (Voucher.PartyName)
    QString carriedCaseNo; // the number of a carried case (its instalments' OT1); empty for a voucher
};

// What has been set against each "New Ref" item of the references table `refTable` ("Ref", or
// "old.Ref" for an attached database): a SELECT giving the item's rowid (`rid`), the amount set
// against it (`settled`) and the part of that taken from draw receipts (`drawn`). An item's own "Adjustment" rows (by its RefID) count for it. A draw
// receipt sets its shares against a member's draw number, not against one month: those shares are
// laid over that member's dues of that draw number, oldest first, each due taking what is still
// open on it, and what is left after the last due stands against the last (an advance makes it
// negative). So every reader gets one pending figure per item, and a member's pending dues add up
// to the dues less every set-off. Rows of the voucher excludeVoucherId (0: none) do not count: the
// entry being reopened. With accountId (0: every account) only that account's items are worked
// out. With drawDuesOnly only the items that carry a draw number are worked out (any other item
// has nothing drawn), from the rows of the draws and of those items alone. Its bound values are
// added to params.
QString itemSettledSql(const QString& refTable, qint64 excludeVoucherId, QVariantList& params, qint64 accountId = 0,
                       bool drawDuesOnly = false);

// One row of the pending list (LvRef): a "New Ref" item of the party and the part
// of this entry set against it.
struct PendingRef {
    qint64 refId = 0;              // "RefID": the item's key, shared by its "Adjustment" rows
    std::optional<double> refNo;   // "RefNo" / "EMI No.": the instalment number; none when the row has none
    std::optional<double> drawNo;  // the draw number of a draw due or winner row; none outside the draws
    QDate dueDate;                 // the item's due date, invalid when the item has none
    QDate postedOn;                // the day the item was posted (its EntryDate)
    QString entry;                 // "Entry": TransactionType of the item ("New Case", "Old Case", ...)
    qint64 itemVoucherId = 0;      // VoucherID of the item (the case voucher for instalments)
    Amount pending;                // "Ref. Amt.": RefAmount less every "Adjustment" with its RefID
    Amount adjusted;               // "Adj. Amt.": set against the item by this entry
    Amount balance() const { return pending - adjusted; }  // "Bal. Amt."

    // The cells as the list shows them: the number as plain number text (empty when none),
    // "0.00" for the three amounts, "dd-MM-yyyy" for the date.
    QString refNoText() const;
    // "EMI No." as the list shows it: the instalment number, and on a row of the draws its draw
    // number before it, "4/1" (draw 4, month 1), or "4/Winner" for the winner's row of draw 4.
    QString emiText() const;
    QString dueDateText() const;
    // "Date": the due date; a draw due, which has none of its own, is due the day it was posted.
    QDate shownDate() const { return dueDate.isValid() || !drawNo ? dueDate : postedOn; }
    QString pendingText() const;
    QString adjustedText() const;
    QString balanceText() const;
};

// The three labels under the list: "Total Amt.", "Adjusted Amt.", "Balance Amt.".
struct RefTotals {
    Amount bill;
    Amount adjusted;
    Amount balance;
    QString billText() const;      // lblRefBillAmt, "0.00"
    QString adjustedText() const;  // lblRefRectAmt
    QString balanceText() const;   // lblRefBalAmt
};

// The amount and penalty of an entry, read from their boxes.
struct QuickAmounts {
    Amount amount;   // "Total Amount"
    Amount penalty;  // "Plenty"
    Amount payment() const { return amount + penalty; }  // amount plus penalty: the cash or bank side
};

class QuickEntry {
public:
    // ---- kinds ----
    // "Quick Payment" and "Simple Payment" are payments; every other kind posts as a receipt.
    static bool isPayment(const QString& kind);
    // Only "Quick Receipt" and "Quick Payment" open the pending list on Enter in the amount box.
    static bool opensPendingList(const QString& kind);
    // Bank mode of the narrations and the cheque frame: the payment mode's group is Bank Accounts or
    // a group below it at any depth.
    static bool isBankGroup(qint64 accountsGroupId);

    // ---- numbering ----
    // The numbering mode of the kind: the VoucherNumbering column Payment ("Quick Payment") or
    // Receipt ("Quick Receipt"), read now. nullopt for the simple kinds, which keep the mode the
    // window last read. Read it whenever the kind is written, not from a header left from before.
    static std::optional<QString> numberingMode(const QString& kind);
    // The proposed receipt or payment number as the box shows it ("1" for a kind without vouchers):
    // with "Automatic" the whole number after the kind's highest VchNo, with any other mode the
    // whole number after the VchNo of the kind's latest voucher (highest VoucherID).
    static QString proposeVchNo(const QString& kind, const QString& mode);
    // True when a voucher of the kind already carries the typed number (the number the save
    // stores for that text; a text that is not a plain number matches none).
    static bool receiptNoTaken(const QString& kind, const QString& vchNoText);
    // Enter in the number box: true when the typed number may stand. Only a new entry is checked
    // (newEntry false: the save button reads "&Update", nothing is checked). On false the window
    // shows receiptNoTakenText() (stop icon, empty title) and keeps the focus in the box.
    static bool alreadyrecno(const QString& kind, const QString& vchNoText, bool newEntry);
    // "Reciept No. Already Exits", then the party, date and amount of the voucher of the kind that
    // carries the number (usedVoucherNumberText). Throws DbError.
    static QString receiptNoTakenText(const QString& kind, const QString& vchNoText);
    // A receipt number that is no whole number of at most kReceiptNoDigits digits ("12A", "-3",
    // "12.5"): the refusal naming the box; nullopt for such a number or an empty box.
    static std::optional<QString> receiptNoRefusal(const QString& vchNoText);

    // ---- the loan case ----
    // The "New Case" or "Old Case" case the typed number reaches (findCaseByNumber): the one open
    // case of the number; with none open, the voucher of the number with the highest VoucherID,
    // failing that the case of that number carried into this year. nullopt when none (the window
    // then shows caseNotFoundText(), information icon, empty title, and keeps the focus in the
    // box), and when more than one open case has the number: then none is picked, unless ofParty
    // names the customer of exactly one of them, and sharedText (when given) says which they are
    // and that the customer's name chooses among them.
    static std::optional<QuickCase> GETCaseNoRecord(const QString& caseNo, QString* sharedText = nullptr,
                                                    const QString& ofParty = QString());
    static QString caseNotFoundText();  // "No Found Case No. in Record" CR "Pls Enter Valid Case No."
    // Why an entry of the party partyId (named partyName) may not be saved with the case number
    // caseNo: the number an entry carries must be that of the case it pays. Every row of refs that
    // sets an amount above 0 against an item must set it against an instalment of a case of that
    // number (this year's case voucher or a case carried into the year); with no such row, the
    // number must not be that of another party's case alone. The message names the cases the rows
    // pay and what to do; nullopt for an empty number or a number that may stand. Throws DbError.
    static std::optional<QString> caseNoRefusal(const QString& caseNo, qint64 partyId, const QString& partyName,
                                                const QVector<PendingRef>& refs);

    // ---- the pending list ----
    // True when the party has any Ref row, of any Method (PartyHasRefs).
    static bool partyHasRefs(qint64 partyId);
    // What is pending on the item refId whose RefAmount is refAmount: refAmount less the sum of the
    // "Adjustment" rows with that RefID, except those of excludeVoucherId (a stored entry being
    // edited; 0 counts every row).
    static Amount GetRefPending(qint64 refId, Amount refAmount, qint64 excludeVoucherId = 0);
    // The party's "New Ref" items with something pending (items settled or paid ahead, 0.00 or
    // less, are left out: a receipt sets nothing against them), ordered by the VoucherID of the
    // item, the items carried from the years before (VoucherID 0) among themselves by their
    // CarriedOrder (case by case as their year ordered them), and then by RefNo; only those of the
    // case voucher caseVoucherId when it is not 0, else only those of the carried case
    // carriedCaseNo when that is not empty. The case is passed for each load: nothing of an
    // earlier entry's case carries over. Nothing is adjusted yet.
    static QVector<PendingRef> LvLoadRef(qint64 partyId, qint64 caseVoucherId = 0, qint64 excludeVoucherId = 0,
                                         const QString& carriedCaseNo = QString());
    // Spreads amount over the rows in list order: each row takes what is pending on it while the
    // amount lasts, the rest goes to the next row; an amount above the total pending is left
    // unassigned (not put on the last row), and a row with nothing pending (paid ahead) takes 0,
    // never a negative share. Every row's adjusted amount is set anew.
    static void GetRectAmtCalculate(QVector<PendingRef>& rows, Amount amount);
    // A hand edit of one row (Enter in the edit box): any amount of 0 or more, even above the pending
    // (the window refuses a negative one).
    static void setAdjusted(QVector<PendingRef>& rows, int index, Amount adjusted);
    // The three totals.
    static RefTotals GridTotAmt(const QVector<PendingRef>& rows);
    // Continue: nullopt when the adjusted total equals the amount, else the message to show
    // (information icon, title continueTitle()): "Amount cab be adjusted upto " + amount + " Only",
    // then the adjusted total against the amount, and the total pending when the amount is more.
    static std::optional<QString> continueRefusal(const QVector<PendingRef>& rows, Amount amount);
    static QString continueTitle();  // "Against This Bill"

    // ---- amounts ----
    // Reads the amount and penalty boxes by the program's amount rule ("1,50,000" is 150000).
    // Refuses (PostingRefused, message to show) a text that is not an amount, a zero amount
    // ("Amount can not be zero"; an empty box reads 0), a negative amount and a negative penalty.
    // An empty penalty box reads 0.
    static QuickAmounts readAmounts(const QString& amountText, const QString& penaltyText);
    static QString zeroAmountText();       // "Amount can not be zero"
    // The refusal of an amount below 0: a receipt or payment is the money that came in or went
    // out; the other direction is the other kind of entry.
    static QString negativeAmountText();
    static QString negativePenaltyText();  // the refusal of a penalty below 0
    // The hidden amount-plus-penalty box, kept up as either box changes: plain number text; a box
    // that does not (yet) hold an amount counts 0.
    static QString paymentAmountText(const QString& amountText, const QString& penaltyText);
};

}  // namespace hv
