#pragma once
// The new financial year: a new company database beside the closing one, with the masters of the
// closing year copied in, the new dates, the previous-year link, and every closing balance and
// open bill-by-bill reference carried forward as an opening one. The closing year is only read.
//
// The new database is built under a name no scan lists, inside the new folder; once it is whole
// its company-list row is committed, and then it is moved to its own name. A failure leaves no
// company behind but the closing one; a kill before the row leaves a build that the next start
// (or year change) removes, a kill after it a whole build that the next start moves into place
// (SettleCompanyBuilds).
#include "app/CompanyService.h"
#include "data/ResultAccount.h"
#include "data/Schema.h"
#include "masters/CarryForward.h"
#include "platform/Amount.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace hv {

// ---- the carry-forward, on typed records ----

// Which accounts are carried at their closing balance and which open at nothing, and an
// account's closing balance (closingBalance), are the carry-forward rule of masters/CarryForward.

// How a balance is written as an opening balance: OpBal the size, DC "D" above zero and "C"
// otherwise (zero included), OpBal1 and Amount1 the signed balance.
struct OpeningColumns {
    Amount OpBal;
    QString DC;
    Amount OpBal1;
    Amount Amount1;
};
OpeningColumns openingColumns(Amount balance);

// One open item of the closing year ("New Ref" row) and what was set against it from the other
// side (the "Adjustment" rows of its RefID on the opposite side).
struct OpenItem {
    Amount refAmount;
    QString dc;
    Amount adjustedOtherSide;
};
// The carried amount and side, or nullopt when the item is settled (nothing pending, to the paisa).
struct CarriedItem {
    Amount refAmount;  // the pending size
    QString dc;
};
std::optional<CarriedItem> carriedItem(const OpenItem& item);

// ---- the year change ----

// The closing year as its own database holds it.
struct ClosingYear {
    QString folder;  // the folder of its database
    QString companyName;
    QDate start, end;
};
// Reads the Company and FinancialYear rows of the database in folder (read-only). Throws on failure.
ClosingYear readClosingYear(const QString& folder);

// The proposed new year: the closing dates one calendar year later (29 February becomes 28).
QDate proposedNewYearDate(const QDate& closing);

// Why the dates cannot start a new year after the closing one, or an empty text when they can:
// the new year must end after it starts and start after the closing year ends.
QString newYearDatesRefusal(const ClosingYear& closing, const QDate& start, const QDate& end);

// The id the new year will take (nextCompanyId: never one given before, nor one whose "Data n"
// folder is in the data path where the new folder is made); the change itself gives it for good
// (issueCompanyId). Writes nothing.
int nextYearCompanyId(const QString& dataPath);

// The next years made already from the closing year in closingFolder: the companies listed under
// the data path whose previous-year link names that folder, with their copy numbers.
QVector<CompanyListEntry> existingNextYears(const QString& closingFolder, const QString& dataPathText);
// The same among companies scanned already.
QVector<CompanyListEntry> nextYearsAmong(const QVector<CompanyListEntry>& scanned, const QString& closingFolder);
// The question asked before one more next year is made beside those.
QString nextYearExistsQuestion(const QVector<CompanyListEntry>& existing);

struct YearChangeRequest {
    QString oldFolder;     // the closing year's folder
    QString dataPath;      // the folder in which "Data " + id is made
    QDate start, end;      // the new year
};

struct YearChangeResult {
    int companyId = 0;
    QString folder;        // the new year's folder
    int accountsCarried = 0;
    int itemsCarried = 0;
    // The folder of an earlier year whose file the carry needed and could not read (empty: none):
    // the new year does not hold all it carries until an opening of it reads that year
    // (completeYearCarry).
    QString carryMissing;
    // Why the closing year's net result was brought forward nowhere (resultNotBroughtText), or empty.
    QString resultNotCarried;
};

// Why a year's net result is brought forward nowhere: the year the carry writes holds no account
// of the results brought forward and cannot be given one (state NameTaken or KeyTaken, holder the
// account in its way as resultAccountBlocker names it), and what to do. After the year change
// (when: NewYear) or in the update from the previous year (Update).
enum class ResultNotBrought { NewYear, Update };
QString resultNotBroughtText(ResultAccountState state, const QString& holder, ResultNotBrought when);

// The update's line telling the previous year's net result brought forward (result debit-positive:
// a loss above 0) and the opening it gives the account of the results brought forward, under the
// name it has here.
QString resultBroughtText(Amount result, Amount opening, const QString& accountName);

// What the year change reports while it runs: a status text, and the progress of the balance
// carry-forward (maximum 0 hides the bar).
struct YearChangeObserver {
    std::function<void(const QString& status)> status;
    std::function<void(int value, int maximum)> progress;
};

// The names under which KeyMark keeps the lowest carried item key ever given (as its size: the
// keys lie below zero) and the highest carried bank line key: neither is ever given twice.
inline constexpr const char* kCarriedRefMark = "CarriedRef";
inline constexpr const char* kCarriedLineMark = "CarriedBankLine";

// The opening balance editor's update from the previous year: the open items (instalments of
// cases, draw dues, bills) of the closing year attached to db as "old" are carried afresh into
// main.Ref, for the accounts up to bound that this year still holds. An item carried before (its
// row names the closing year's item in CarriedFrom, and that item is of the same party, case
// number, kind and draw number, so that a key given again there never hands one party's item to
// another; a row carried by an older version, the item of the same party, case number,
// instalment, kind and draw number) is changed in place and keeps
// its RefID, so that this year's set-offs and any list loaded before still name it; an item new to
// the carry takes a key never given before; one no longer open there goes. This year's own rows
// (the opening bills its sheet brought, OT2 "Account") are left as they are. A carried row takes
// this year's name and groups of its account. What this year set against an item beyond what the
// item now carries (the closing year has since settled it, or carries it for less) is taken off
// the latest set-offs first (the latest receipt date, then the receipt entered last by its key,
// which a save again keeps), so that the
// earlier receipts keep what they paid, and goes to the open instalments of the same case in
// instalment order, the earliest first, as a receipt entered now would be spread; the same case is
// the one the item was carried from (its voucher in the closing year), so that two open cases of
// one number, kind and party stay apart. A set-off split keeps the rest on its item, its parts
// adding up to it. notes states the rule and names each receipt moved; where the case has not
// enough open, the update is refused (MasterRefusal, naming the receipts). The carried cases'
// context (CarriedCase, CarriedCaseNumber) is written afresh, and the draw memberships brought
// (recarryMemberships). An account this year has deleted, or one held apart (a key the two years
// do not agree on, apart), takes nothing; notes names the accounts deleted here (of the carry, or
// brought by an update), never an account of the closing year that this year never held: one the
// update could not bring (notBrought, named with why where it was not brought). Runs in the
// caller's transaction, with the closing year attached as "old". Returns how many rows are carried.
// Throws DbError.
int recarryOpenItems(const QSqlDatabase& db, qint64 bound, QStringList* notes = nullptr, const QSet<qint64>& apart = {},
                     const QSet<qint64>& notBrought = {});

// Status texts of the stages.
QString yearChangeStatusSwitching();   // "Switching to New Financial Year"
QString yearChangeStatusChecking();    // "Checking Database"
QString yearChangeStatusMasters();     // "Checking New Masters"

// Runs the year change. Throws (DbError, std::runtime_error) on failure; nothing of the new
// year is left then, and the closing year is never written.
YearChangeResult ChangeFinancialYear(const YearChangeRequest& request, const YearChangeObserver& observer = {});

// The name the new database is built under until it is moved into place.
inline constexpr const char* kYearBuildingFile = schema::CompanyBuildingFile;

// The steps of a year change, for a test that stops the process after one: hook is called with
// "built" (the new database whole beside its name), "listed" (its company-list row committed)
// and "moved" (in place). Null: none.
void setYearChangeStepHook(void (*hook)(const char* step));

}  // namespace hv
