#pragma once
// The rows of the monthly draw scheme: the month's dues of every active membership (one "Journal"
// voucher of SubType "Draw"), the winner entry that closes the winning membership, and the draw
// numbers of a range that no membership holds. Every write goes through the posting writer in one
// transaction; a refusal (PostingRefused) writes nothing.
#include "entries/VoucherRecords.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace hv {

// The fixed draw account every company comes with.
inline constexpr qint64 kDrawAccountId = 4;

// ---- the month's dues ----

QString enterDrawNoText();                       // "Enter Draw No."
QString drawMonthPostedText(double monthNo);     // "Draw No. 7 Post All Ledger"
QString drawMonthTakenText(double monthNo);      // a month number that is already posted
// A month number posted in an earlier financial year (yearText "dd-MM-yyyy To dd-MM-yyyy").
QString drawMonthTakenEarlierText(double monthNo, const QString& yearText);
// A posting of an earlier year, chosen in the list: it is changed or deleted in its own year.
QString drawMonthOfEarlierYearText(double monthNo, const QString& yearText);
QString drawMemberMissingText(const QString& name, qint64 id);
QString drawAccountMissingText();
QString drawNoActiveMembershipText(double monthNo);

// The month number as the posting takes it from its box: the leading number of the text
// ("5abc" is 5), 0 when there is none.
double drawMonthNumber(const QString& typed);

// The number proposed for the next month: the highest month posted in this or any earlier
// financial year + 1 (1 when none).
double proposeDrawMonthNo();

struct DrawMonthPost {
    double monthNo = 0;
    QDate date;
    // A repost: the posting as the window loaded it; voucherId 0 for a new posting.
    VoucherStamp loaded;
};

// Posts (or reposts under its key) the dues of every active membership: a due row per
// membership, one debit line per member with the sum of its dues, one credit line of the total
// to the draw account. Refuses a month number of 0, a month number that another posting already
// carries, a company without an active membership (there would be no dues, only an empty line to
// the draw account), a membership whose member account is gone, and a repost of a posting that is
// no longer stored as loaded, and a month number posted in an earlier financial year (its dues came
// into this year with the year change). Returns the posting's key.
qint64 postDrawMonth(const DrawMonthPost& post);

// Deletes a posting as loaded (its Voucher, Ledger and Ref rows); memberships are not touched.
void deleteDrawMonth(const VoucherStamp& loaded);

struct DrawMonthRow {
    qint64 voucherId = 0;  // a key of its own year's file
    QDate date;
    double monthNo = 0;
    QString earlierYear;   // the year's text for a posting of an earlier year; empty for this year
};
// The postings of the earlier financial years and of this one by date, the higher month number
// first within a date.
QVector<DrawMonthRow> drawMonthList();

// The stored posting of that key (a "Journal" of SubType "Draw"), or nullopt.
struct StoredDrawMonth {
    VoucherStamp stamp;
    double monthNo = 0;
    QDate date;
};
std::optional<StoredDrawMonth> drawMonthByKey(qint64 voucherId);

// ---- the winner entry ----

QString winnerSavedText();        // "Winner Entry Saved"
QString selectWinnerDrawText();   // "Select Winner Draw No."
QString winnerPostZeroText();     // a winner entry of no "Post Amt" while other memberships still draw
QString winnerDeleteQuestion();   // "Are you sure to delete the selected entry"
QString winnerDeletedText();      // "Entry Deleted Sucessfully"
QString winnerMemberUnknownText(const QString& name);
QString winnerMemberSeveralText(const QString& name);
QString winnerDrawNotHeldText(const QString& drawText, const QString& name);

// One membership as the winner entry offers it: "draw number - draw name" and its key.
struct DrawMembership {
    qint64 refId = 0;
    qint64 accountId = 0;
    QString accountName;
    double drawNo = 0;
    QString drawName;
    Amount monthly;
    QString status;  // "Active" or "Close"
    QString itemText() const;
};

// The names of every account that holds a membership, by name.
QStringList drawMemberNames();
// The memberships of the account of that name (any status), by draw number.
QVector<DrawMembership> membershipsOfName(const QString& accountName);
std::optional<DrawMembership> membershipByKey(qint64 refId);

// The highest winner number of this or any earlier financial year + 1 (1 when none).
double proposeWinnerNo();
// A winner entry of an earlier year, chosen in the list: it is changed or deleted in its own year.
QString winnerOfEarlierYearText(double vchNo, const QString& yearText);

struct WinnerEntryInput {
    QDate date;
    QString vchNoText;  // the number as typed; VchNo is its leading number
    QString memberName;
    qint64 membershipId = 0;  // 0: no draw chosen
    Amount postAmount;
    Amount drawAmount;
};
// Saves a winner entry and closes the membership, all in one transaction. The "Post Amt" is posted
// as it is typed. A Post Amt of 0 is the last winner's only: when the membership won is the
// scheme's last open one (no other membership "Active"), he has nothing left to post, and his
// entry writes its two lines and its due row at 0.00, keeps the draw amount and closes his
// membership; any other winner at 0 is refused (winnerPostZeroText). Refuses no draw chosen, a
// name that is no account or several, and a membership the member does not hold. Returns the key.
qint64 saveWinnerEntry(const WinnerEntryInput& in);

struct WinnerRow {
    qint64 voucherId = 0;
    QDate date;
    double vchNo = 0;
    QString partyName;
    double drawNo = 0;
    QString drawName;
    Amount amount;
    Amount drawAmount;
    qint64 editStamp = 0;
    QString earlierYear;  // the year's text for an entry of an earlier year; empty for this year
};
// The winner entries of the earlier financial years and of this one, by date and number.
QVector<WinnerRow> winnerList();

// Deletes a winner entry as listed and makes the membership it closed "Active" again (the one
// stored with the entry; for an entry stored without it, every membership of that member with
// that draw number). One transaction.
void deleteWinnerEntry(const VoucherStamp& loaded);

// ---- blank draw numbers ----

QString blankFromMissingText();   // "Fill Up From Draw No."
QString blankFromMissingTitle();  // "Don't Blank From Bill No."
QString blankToMissingText();     // "Fill Up Draw No."
QString blankToMissingTitle();    // "Don't Blank From To No."
QString blankOrderText();         // "Please Enter Min. Value In From Draw No."
QString blankOrderTitle();        // "Enter Min. From Draw No"
QString blankFoundText(qint64 count);  // "Find 6 Missing Draw No. "
QString blankRangeTooLongText();
inline constexpr qint64 kBlankRangeMax = 1000000;

// The whole numbers from..to (both rounded half to even) that no membership holds, whatever its
// status, ascending.
QVector<qint64> blankDrawNumbers(double from, double to);

}  // namespace hv
