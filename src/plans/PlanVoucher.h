#pragma once
// Fixed plans: the plan masters (LoanMaster rows marked OT1 "Plan", sharing keys and names with the
// loan types) and the plan voucher that books one party into a plan. A plan voucher debits the
// party with the instalment amount once a month for the plan's number of months, each against a
// credit of the same amount to the plan's posting account on the same day (the posting account
// takes the fixed amount as the instalments fall due), and credits the party with each positive
// monthly profit on that month's date against a debit of the same amount to the posting account,
// so that every plan voucher balances on every day: no trial balance or balance sheet of a day
// while a plan runs is out by its instalments still to come. Nothing here shows a window or a message:
// refusals come back as PlanRefused with the text to show, database failures as DbError.
#include "entries/VoucherPosting.h"
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <stdexcept>

namespace hv {

// A plan master or plan voucher refused before anything was written.
class PlanRefused : public std::runtime_error {
public:
    explicit PlanRefused(const QString& message, const QString& title = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_title(title) {}
    QString message() const { return m_message; }
    QString title() const { return m_title; }

private:
    QString m_message;
    QString m_title;
};

// ---- plan masters ----

inline constexpr const char* kPlanNameMissing = "Enter Plan Name";
inline constexpr const char* kPlanNameTaken = "Plan Master Already Exits";
inline constexpr const char* kPlanNameTakenTitle = "Can NOT Create Loan Master";
inline constexpr const char* kPlanPostingMissing =
    "Select the Posting Account: a plan voucher credits it with each instalment as it falls due (an account under "
    "Sales Accounts or Indirect Expenses; make one in the account master when the list has none). Nothing was saved.";
inline constexpr const char* kPlanMasterAdded = "New Loan Master has been added";
// A plan without a number of months would make vouchers with no instalments.
inline constexpr const char* kPlanFrequencyMissing = "Enter the number of monthly instalments in Fre. (1 or more)";
// A plan makes one instalment a month: a part of a month (2.5) would make the whole months only,
// which the fixed amount over the typed frequency does not fill.
QString planFrequencyNotWholeText(double frequency);

struct LoanPostingAccount;
// What the plan master says under the posting account: what a plan voucher puts on the chosen
// account and where that stands in the books; with none chosen, that one is to be chosen.
QString planPostingHint(const LoanPostingAccount* chosen);

struct PlanMasterInput {
    QString name;
    qint64 postingAccountId = 0;  // an account of the groups 25 and 23
    double frequency = 0;         // the number of monthly instalments
    std::array<Amount, 12> profits{};
};

// Adds the plan under the next key of the whole LoanMaster table, in one transaction. Refuses an
// empty name, a name any loan type or plan already bears (letter case ignored), a posting account
// that is not stored (none chosen) and a frequency that is no whole number of months, 1 or more.
// Returns the key.
qint64 savePlanMaster(const PlanMasterInput& input);

// A plan as the entry window takes it.
struct PlanMaster {
    qint64 id = 0;
    QString name;
    VoucherAccount posting;  // id 0 when the row names none
    double frequency = 0;
    std::array<Amount, 12> profits{};
};
// Every plan (OT1 "Plan"), by name.
QVector<PlanMaster> planMasters();
// The plan of that key; nullopt when there is none or the row is no plan.
std::optional<PlanMaster> planMasterById(qint64 id);

// ---- plan vouchers ----

inline constexpr const char* kPlanKind = "Plan";
inline constexpr const char* kPlanAmountZero = "Amount can not be zero";
inline constexpr const char* kPlanNoPlan = "Select a Plan Type";
inline constexpr const char* kPlanNoParty = "Select the Account Name";
inline constexpr const char* kPlanNoPosting = "The plan has no posting account";
inline constexpr const char* kPlanSaved = "Plan Saved Sucessfully";
inline constexpr const char* kPlanDeleted = "Plan Delete Sucessfully";

// The proposed instalment: the fixed amount over the instalments the frequency makes
// (planInstalmentCount), to the paisa, as a plain number (10000 over 12 is "833.33"); empty when it
// makes none. A plan stored by an earlier version with a part of a month (2.5, making 2) is
// proposed over its whole months, so that the proposal saves.
QString proposedInstalment(double fixedAmount, double frequency);

// The number of monthly instalment lines of a frequency: its whole steps from 1 (12 for 12, 2 for
// 2.5, none below 1).
int planInstalmentCount(double frequency);

struct PlanVoucherInput {
    QDate date;
    QString vchNo;  // as typed: VchNo takes its number, PurchaseBillNo the text
    qint64 planId = 0;
    qint64 partyId = 0;
    Amount fixedAmount;
    Amount instalment;
    QString remarks;
};

// The rows of the voucher: the head, then the instalment debits of the party (dated the voucher
// date plus k months, the day clamped to the month's last, the voucher date in OD1, narrated
// "No. k;" and the remarks), then the posting account's credit of each instalment (its amount,
// date, OD1 and narration), then for each month with a positive profit the party's credit and the
// posting account's debit. When the instalments miss the fixed amount only by the paise the
// proposed division dropped, the last instalment (and its credit) takes them.
PostingRows planVoucherRows(const PlanVoucherInput& input, const PlanMaster& plan, const VoucherAccount& party,
                            qint64 userId, const QString& userName, qint64 loginNo);

// Posts the voucher through the posting writer after reading the plan and the party by key.
// Refuses an instalment amount of 0 or less, a missing plan, party or posting account
// (PlanRefused) and instalments that do not add up to the fixed amount (PostingRefused,
// VoucherPosting::unbalancedText: the instalments are the debits, the fixed amount the credit).
// Returns the key.
qint64 savePlanVoucher(const PlanVoucherInput& input);

// The proposed voucher number: the largest VchNo of the plan vouchers + 1.
double nextPlanVchNo();

// One row of the day list.
struct PlanDayRow {
    VoucherStamp loaded;
    QString vchNo;  // PurchaseBillNo
    QString partyName;
    Amount fixedAmount;  // Subtotal
    Amount instalment;   // TotalAmount
    QString remarks;     // LongNarration
};
// The plan vouchers of a day, by VchNo.
QVector<PlanDayRow> planDayList(const QDate& date);
// The total of the day's instalments as the list shows them.
Amount planDayTotal(const QVector<PlanDayRow>& rows);

// Deletes the vouchers with their Ledger rows in one transaction, each only while it is still
// stored as the list read it (PostingRefused otherwise; nothing is deleted then).
void deletePlanVouchers(const QVector<VoucherStamp>& vouchers);

}  // namespace hv
