// A seeded random sequence of the money paths of several windows on one company: journals, quick
// receipts and payments, cases and old cases, bank entries, draw months, draw receipts and
// winners, loans given and repaid, fixed plans, interest journals, depreciation postings and
// expense series saved, draw receipts from stale or over-typed share lists, clerks without rights
// and the repair tool's delete by key,
// reopened and saved again, and deleted, by
// windows that may hold what another window has changed since (a stale voucher, a stale pending
// list, a locked case whose customer is changed). After every step the books must be whole.
//
// A failing run prints its seed; HALVANE_SEQUENCE_SEED=<seed> replays exactly that sequence.
#include "books/LogBookInterest.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "bank/BankEntry.h"
#include "entries/ExpenseSeries.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "entries/QuickStore.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseSaveTestUtil.h"
#include "loans/LoanPosting.h"
#include "cases/OldCaseSave.h"
#include "plans/PlanVoucher.h"
#include "maintenance/Repair.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "entries/VoucherRights.h"
#include "statements/Depreciation.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace hv::test {
namespace {

// Plays random saves, changes and deletes against one company database and checks the whole books
// after each of them. run() seeds the generator and loops over step(), which hands part of its
// rolls to laterStep() and hostileStep(), and then asks faults() for broken rules. What a step
// stored is kept in held and lists with the stamp it had at that moment, so later steps act on
// vouchers that may have changed or gone since. A PostingRefused is counted as a proper answer,
// while another exception or a fault found ends the run.
constexpr qint64 msLoanAccount = 4041;
// Steps per seed. The checks at the end of run() need adjustments, depreciation lines and draw
// vouchers to have come up by chance, so a much smaller number could fail them without any fault
// in the books.
constexpr int msSteps = 250;

// A window's hold on a stored voucher: what it loaded, and what it needs to act on it again.
struct MsHeld {
    // Journal also covers the interest journals, and Loan covers loans given as well as loan
    // receipts, since deleteLoanVouchers() takes both. The steps fill this struct by position, so
    // a member added anywhere but at the end shifts the values in their braces.
    enum Kind { Journal, Case, OldCase, Quick, Bank, DrawMonth, DrawReceipt, Winner, Loan, Plan } kind;
    // The voucher as last seen by this holder. It is renewed only after a save of its own
    // succeeds; after a refusal or a delete it stays as it was, which is what makes later attempts
    // stale.
    VoucherStamp stamp{};
    CaseSaved caseSaved{};        // Case: the keys it saved
    CaseValues caseValues{};      // Case: the values as the window holds them
    OldCaseSaved oldSaved{};      // OldCase
    OldCaseValues oldValues{};    // OldCase
    std::optional<QuickStored> quick{};  // Quick: as loaded
    BankEntryInput bank{};               // Bank: the entry as the window holds it
    double drawMonth = 0;              // DrawMonth: its month number
};

// A pending list a quick window read and did not save yet.
struct MsList {
    // Only the key is kept; the receipt step works the name out again from it, which holds as long
    // as party() offers just the two customers.
    qint64 party = 0;
    QVector<PendingRef> refs;
};

// A step added here should draw its choices through pick() so that a seed repeats them, put what
// it saved into hold() if later steps are to change it, and leave the books whole even when it
// ends in an exception, because faults() runs after refusals too.
class MoneySequenceTest : public CaseSaveTest {
protected:
    // Adds what the later steps rely on: a posting account for the loan types, draw memberships,
    // one fixed plan and two depreciable assets. Without the memberships the draw steps would find
    // no shares, and without the rates the depreciation steps would have nothing to work from.
    void SetUp() override {
        CaseSaveTest::SetUp();
        account(msLoanAccount, "Loan Account", 6, "Current Assets");
        // Without a WHERE clause this gives the same posting account to the loan types the fixture
        // has created, so the cases can be saved with any of them.
        exec(db(), "UPDATE LoanMaster SET AccountID = ?", {msLoanAccount});
        // Twelve draw memberships of the two members.
        addGoldMemberships(12);
        PlanMasterInput plan;
        plan.name = "Gold Plan";
        plan.postingAccountId = 991;
        plan.frequency = 3;
        plan.profits[0] = Amount::fromStored(50);
        plan.profits[2] = Amount::fromStored(75.25);
        msPlan = savePlanMaster(plan);
        // Two fixed assets with their rates, bought in the year through journals.
        for (const auto& [id, name, rate] : {std::tuple{4051, "Machinery", 15.0}, std::tuple{4052, "Furniture", 10.0}}) {
            account(id, name, 4, "Fixed Assets");
            // The opening balance is written to OpBal1 and Amount1 together because faults()
            // expects Amount1 to equal OpBal1 plus the account's ledger lines. With only one of
            // them set, the first depreciation posted to the asset would be reported as a wrong
            // kept balance.
            exec(db(), "UPDATE Account SET AnnualDR = ?, OpBal = 20000, DC = 'D', OpBal1 = 20000, Amount1 = 20000 "
                       "WHERE AccountID = ?", {rate, id});
        }
    }
    qint64 msPlan = 0;

    // The one source of chance for the sequence. An extra draw, or one taken out, changes all that
    // follows for a given seed. The C++ standard leaves the exact output of a distribution to the
    // library, so a seed repeats its sequence on the same build.
    std::mt19937_64 rng;
    // Both ends are included, and low must not be above high. Callers that pick from a list
    // therefore test for an empty one first, as pick(0, -1) has no valid answer.
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(rng); }
    // Draws from 0 to 99, so chance(30) is true for 0 to 29, that is 30 draws in 100.
    bool chance(int percent) { return pick(0, 99) < percent; }
    // Gives days from 1 April 2024 to 31 March 2025, since 364 days after the first is the last
    // day of that year. Steps do not come in date order.
    QDate day() { return QDate(2024, 4, 1).addDays(pick(0, 364)); }
    AccountPick party() { return chance(50) ? AccountPick{cwRavi, "Ravi Kumar"} : AccountPick{cwSita, "Sita Devi"}; }

    // Never more than twelve after hold() returns. Deleted vouchers are not taken out, so a later
    // step can try to change or delete one that no longer exists.
    QVector<MsHeld> held;
    // Lists read earlier and not yet used by a receipt, at most four. Receipts and case changes in
    // between can make them out of date.
    QVector<MsList> lists;
    // Raised before each use, so the first number given is 101. run() does not set it back, so a
    // second seed goes on numbering above the vouchers the first one left in the same books.
    int vchNo = 100;

    // A schedule of n instalments adding up to total, the last taking the rounding.
    static QVector<CaseInstalment> schedule(qint64 totalPaise, int n, const QDate& start) {
        // Rounds to the nearest paisa by adding half of n before the whole-number division. For
        // 100000 paise in 6 parts, (100000 + 3) / 6 gives 16667; five of them make 83335 and the
        // last instalment takes 16665, so the sum is exact.
        const qint64 emi = (totalPaise + n / 2) / n;
        QVector<CaseInstalment> out;
        for (int i = 0; i < n; ++i) {
            const qint64 amount = i == n - 1 ? totalPaise - emi * (n - 1) : emi;
            // Each date is counted from start and not from the date before it, so a start on 31
            // January gives 28 February and then 31 March again instead of staying on the 28th.
            out.append(CaseInstalment{0, double(i + 1), Amount::fromPaise(amount), start.addMonths(i), ""});
        }
        return out;
    }
    // Starts from the values of goodCase() and replaces those that must agree with each other: the
    // instalments add up to finance plus interest, and the cash paid equals the finance.
    CaseValues randomCase() {
        CaseValues v = goodCase();
        const qint64 finance = pick(10, 200) * 10000;  // 1,000 to 20,000 in paise
        // From nothing to 3,000 in steps of 10, held in paise, so cases without interest come up
        // too.
        const qint64 interest = pick(0, 300) * 1000;
        const int n = int(pick(2, 6));
        v.vchNo = ++vchNo;
        v.caseNo = QString::number(vchNo);
        v.entryDate = day();
        v.customer = party();
        v.finance = Amount::fromPaise(finance);
        v.interest = Amount::fromPaise(interest);
        v.installments = n;
        v.instalments = schedule(finance + interest, n, v.entryDate.addMonths(1));
        // Taken from the schedule itself so that both agree with its rows. The last row may differ
        // by the rounding; with at least two instalments the first one is never that row.
        v.firstEmi = v.restEmi = v.instalments.first().amount;
        v.startOn = v.entryDate.addMonths(1);
        // One month after the last instalment, which falls n - 1 months after startOn. With 3
        // instalments from 5 May the last is on 5 July and the case ends on 5 August.
        v.caseEnd = v.startOn.addMonths(n);
        v.cash = v.finance;
        return v;
    }
    // The finance is built from the instalment and not the other way round, so there is nothing to
    // round: 3 instalments of 700 make a finance of 2,100 without interest. The instalment runs
    // from 500 to 4,000.
    OldCaseValues randomOldCase() {
        OldCaseValues v;
        const int n = int(pick(2, 5));
        const qint64 emi = pick(5, 40) * 10000;
        v.vchNo = ++vchNo;
        v.caseNo = QString::number(vchNo);
        v.entryDate = day();
        v.customer = party();
        v.loanType = "Monthly Loan";
        v.agent = "--Select Agent--";
        v.finance = Amount::fromPaise(emi * n);
        v.interest = Amount();
        v.installments = n;
        v.firstEmi = Amount::fromPaise(emi);
        v.startOn = v.entryDate.addMonths(1);
        v.days = 1;
        v.frequencyType = "Month";
        // Half of the old cases bring money already received, exactly one instalment, so that both
        // kinds of opening state are saved.
        v.receipt = chance(50) ? Amount::fromPaise(emi) : Amount();
        for (int i = 0; i < n; ++i)
            v.instalments.append(OldCaseInstalment{0, double(i + 1), v.firstEmi, v.startOn.addMonths(i), ""});
        return v;
    }
    // An id of 0 makes a new voucher. With an id the caller must also set loaded; the number and
    // the date are drawn afresh in both cases, so replacing a journal changes its head as well as
    // its lines.
    VoucherHead journalHead(qint64 id = 0) {
        VoucherHead h;
        h.voucherId = id;
        h.transactionType = "Journal";
        h.vchNo = ++vchNo;
        h.entryDate = day();
        h.userId = 1;
        h.userName = "ADMIN";
        return h;
    }
    // Two lines of the same amount on opposite sides, from 0.01 to 5,000.00, so the voucher
    // balances. The party stands on either side with equal chance.
    QVector<VoucherLine> journalLines() {
        const double amount = double(pick(1, 500000)) / 100.0;
        const AccountPick p = party();
        if (chance(50))
            return {VoucherLine{p.id, p.name, true, Amount::fromStored(amount), {}}, VoucherLine{1, "Cash", false, Amount::fromStored(amount), {}}};
        return {VoucherLine{1, "Cash", true, Amount::fromStored(amount), {}}, VoucherLine{p.id, p.name, false, Amount::fromStored(amount), {}}};
    }
    // Leaves refs empty, which is an entry set against no instalment; the receipt step adds them
    // when something is pending.
    QuickVoucher quickEntry(const QString& kind, const AccountPick& who, double amount) {
        QuickVoucher e;
        e.kind = kind;
        e.vchNo = QString::number(++vchNo);
        e.entryDate = day();
        e.paymentMode = AccountPick{1, "Cash"};
        e.party = who;
        e.amount = Amount::fromStored(amount);
        return e;
    }
    // Adds up as Amount and turns to a double only at the end, so the pending sums are not added
    // as binary fractions.
    static double total(const QVector<PendingRef>& refs) {
        Amount sum;
        for (const PendingRef& r : refs)
            sum += r.pending;
        return sum.toDouble();
    }
    // Returns a place in held chosen at random among those of the kind, or -1 when there is none.
    // The place is good only until hold() runs, which may remove an element and move the others.
    int anyHeld(MsHeld::Kind kind) {
        QVector<int> at;
        for (int i = 0; i < held.size(); ++i)
            if (held.at(i).kind == kind)
                at << i;
        return at.isEmpty() ? -1 : at.at(int(pick(0, at.size() - 1)));
    }
    // Once there are more than twelve, a random one goes, which may be the one just added. Old
    // holds thus survive for many steps and get the chance to turn stale. References into held
    // must not be used after this call.
    void hold(MsHeld h) {
        held.append(std::move(h));
        if (held.size() > 12)
            held.remove(int(pick(0, held.size() - 1)));
    }

    // One random step; returns what it did, for the trace. A refusal (PostingRefused) is a sound
    // answer to a stale or locked window; anything else thrown is a fault.
    QString step() {
        // Of the 170 values, 0 to 99 are handled here, 100 to 149 go to laterStep() as 0 to 49 and
        // 150 to 169 to hostileStep() as 0 to 19. A change of the upper limit has to go together
        // with the ranges in those two.
        const qint64 roll = pick(0, 169);
        if (roll >= 150)
            return hostileStep(roll - 150);
        if (roll >= 100)
            return laterStep(roll - 100);
        if (roll < 12) {
            const qint64 id = VoucherPosting::save(journalHead(), journalLines());
            hold({MsHeld::Journal, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}});
            return QStringLiteral("journal %1").arg(id);
        }
        if (roll < 18) {
            const int at = anyHeld(MsHeld::Journal);
            if (at < 0)
                return QStringLiteral("no journal held");
            const VoucherStamp s = held.at(at).stamp;
            if (chance(50)) {
                VoucherHead h = journalHead(s.voucherId);
                // Tells the save which state of the voucher this change starts from. If the repair
                // step has deleted the journal since, the stamp no longer matches what is stored.
                h.loaded = s;
                VoucherPosting::save(h, journalLines());
                held[at].stamp = VoucherPosting::stampOf(s.voucherId);
                return QStringLiteral("journal %1 replaced").arg(s.voucherId);
            }
            // The hold is left in place on purpose of the sequence: the next step that picks it
            // acts on a voucher already deleted and has to be refused.
            VoucherPosting::remove(s);
            return QStringLiteral("journal %1 deleted").arg(s.voucherId);
        }
        if (roll < 30) {
            const CaseValues v = randomCase();
            const CaseSaved saved = CaseSave::save(v);
            MsHeld h{MsHeld::Case, VoucherPosting::stampOf(saved.voucherId), saved, reopened(v, saved), {}, {}, {}};
            hold(h);
            return QStringLiteral("case %1").arg(saved.voucherId);
        }
        if (roll < 42) {
            const int at = anyHeld(MsHeld::Case);
            if (at < 0)
                return QStringLiteral("no case held");
            MsHeld& h = held[at];
            // Works on a copy, so when the save is refused the hold still has the values and the
            // stamp of its last good save, as a window does whose save failed.
            CaseValues v = h.caseValues;
            QString what;
            // The four outcomes are equally likely: another customer, a new schedule, another
            // guarantor, or a delete. The first two may meet a case that already has receipts
            // against its instalments.
            const qint64 change = pick(0, 3);
            if (change == 0) {
                v.customer = v.customer.id == cwRavi ? AccountPick{cwSita, "Sita Devi"} : AccountPick{cwRavi, "Ravi Kumar"};
                what = QStringLiteral("customer changed");
            } else if (change == 1) {
                // Reset and Calculate: a new schedule of other keys.
                const int n = int(pick(2, 6));
                // Finance and interest stay as they were, so the new instalments, however many,
                // still add up to the same total.
                const qint64 total = (v.finance + v.interest).paise();
                v.instalments = schedule(total, n, v.startOn);
                v.installments = n;
                v.firstEmi = v.restEmi = v.instalments.first().amount;
                what = QStringLiteral("schedule recalculated");
            } else if (change == 2) {
                v.gName = QStringLiteral("Guarantor %1").arg(pick(1, 99));
                what = QStringLiteral("guarantor changed");
            } else {
                CaseDeleteValues d;
                d.voucherId = v.voucherId;
                d.loaded = v.loaded;
                d.vchNo = v.vchNo;
                d.entryDate = v.entryDate;
                d.customerName = v.customer.name;
                d.finance = v.finance;
                d.interest = v.interest;
                d.installments = v.installments;
                d.firstEmi = v.firstEmi;
                d.gridRefIds = h.caseSaved.refIds;
                CaseSave::remove(d);
                return QStringLiteral("case %1 deleted").arg(h.stamp.voucherId);
            }
            const CaseSaved saved = CaseSave::save(v);
            h.caseSaved = saved;
            h.caseValues = reopened(v, saved);
            h.stamp = h.caseValues.loaded;
            return QStringLiteral("case %1 updated: %2").arg(saved.voucherId).arg(what);
        }
        if (roll < 48) {
            OldCaseValues v = randomOldCase();
            const OldCaseSaved saved = OldCaseSave::save(v);
            // Turns the entry into one that has been saved: the key, the stamp and the instalment
            // keys are carried back, so that the next save updates these rows and does not make a
            // second case.
            v.update = true;
            v.voucherId = saved.voucherId;
            v.loaded = VoucherPosting::stampOf(saved.voucherId);
            // Keys go to instalments by position, so the saved list has to be in the order of the
            // rows. The loop stops at the shorter of the two lists.
            for (int i = 0; i < v.instalments.size() && i < saved.refIds.size(); ++i)
                v.instalments[i].refId = saved.refIds.at(i);
            hold({MsHeld::OldCase, v.loaded, {}, {}, saved, v, {}});
            return QStringLiteral("old case %1").arg(saved.voucherId);
        }
        if (roll < 54) {
            const int at = anyHeld(MsHeld::OldCase);
            if (at < 0)
                return QStringLiteral("no old case held");
            MsHeld& h = held[at];
            OldCaseValues v = h.oldValues;
            if (chance(30)) {
                CaseDeleteValues d;
                d.voucherId = v.voucherId;
                d.loaded = v.loaded;
                d.customerName = v.customer.name;
                d.gridRefIds = h.oldSaved.refIds;
                OldCaseSave::remove(d);
                return QStringLiteral("old case %1 deleted").arg(h.stamp.voucherId);
            }
            // Reached in 70 of 100 draws, then split evenly: a new customer touches the postings,
            // while a new folio changes a detail of the case only.
            if (chance(50))
                v.customer = v.customer.id == cwRavi ? AccountPick{cwSita, "Sita Devi"} : AccountPick{cwRavi, "Ravi Kumar"};
            else
                v.folio = QStringLiteral("F-%1").arg(pick(1, 99));
            const OldCaseSaved saved = OldCaseSave::save(v);
            h.oldSaved = saved;
            v.loaded = VoucherPosting::stampOf(saved.voucherId);
            for (int i = 0; i < v.instalments.size() && i < saved.refIds.size(); ++i)
                v.instalments[i].refId = saved.refIds.at(i);
            h.oldValues = v;
            h.stamp = v.loaded;
            return QStringLiteral("old case %1 updated").arg(saved.voucherId);
        }
        if (roll < 60) {
            // A quick window reads a party's pending list and keeps it on screen.
            const AccountPick p = party();
            // Nothing is stored by this step. The list goes out of date as soon as another step
            // saves or deletes something against the same party's instalments.
            lists.append(MsList{p.id, QuickEntry::LvLoadRef(p.id)});
            if (lists.size() > 4)
                lists.removeFirst();
            return QStringLiteral("pending list of %1 read").arg(p.name);
        }
        if (roll < 76) {
            // A receipt spread over a list: a fresh one, or one read some steps ago.
            MsList list;
            // takeAt() removes the list, so each is used for one receipt at most. The other half
            // of the time, or with no list kept, the party's list is read fresh.
            if (!lists.isEmpty() && chance(50)) {
                list = lists.takeAt(int(pick(0, lists.size() - 1)));
            } else {
                const AccountPick p = party();
                list = MsList{p.id, QuickEntry::LvLoadRef(p.id)};
            }
            const double pending = total(list.refs);
            const AccountPick who = list.party == cwRavi ? AccountPick{cwRavi, "Ravi Kumar"} : AccountPick{cwSita, "Sita Devi"};
            double amount = double(pick(100, 500000)) / 100.0;
            // Half a paisa is the limit below which nothing counts as pending. Otherwise the
            // amount is 1 to 100 percent of the pending sum, never under 0.01: with 1,250.00
            // pending and a draw of 30 it is 375.00. It stays within the list's total, so a
            // refusal points to a stale list.
            if (pending > 0.005)
                amount = std::max(0.01, roundToPaise(pending * double(pick(1, 100)) / 100.0));
            QuickVoucher e = quickEntry(QString::fromUtf8(kQuickReceipt), who, amount);
            if (pending > 0.005) {
                // The amount has to be spread over the rows before they are copied into the entry.
                // With nothing pending this is skipped and the receipt is saved without
                // references.
                QuickEntry::GetRectAmtCalculate(list.refs, e.amount);
                e.refs = list.refs;
            }
            const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
            // Loaded back from the store and not taken from e, so the hold has the references and
            // the stamp as a reopened window would see them.
            hold({MsHeld::Quick, VoucherPosting::stampOf(id), {}, {}, {}, {}, QuickStore::load(id)});
            return QStringLiteral("receipt %1 of %2").arg(id).arg(amount);
        }
        if (roll < 82) {
            const qint64 id = QuickPosting::GetSaveRecord(
                                  quickEntry(QString::fromUtf8(kQuickPayment), party(), double(pick(100, 200000)) / 100.0))
                                  .voucherId;
            hold({MsHeld::Quick, VoucherPosting::stampOf(id), {}, {}, {}, {}, QuickStore::load(id)});
            return QStringLiteral("payment %1").arg(id);
        }
        // A quick entry reopened earlier: saved again as it stands, or deleted.
        const int at = anyHeld(MsHeld::Quick);
        // Rolls 82 to 99 end here. A hold may have no loaded entry, because the load after a save
        // can return nothing; the -1 test comes first so that at() is not called with it.
        if (at < 0 || !held.at(at).quick)
            return QStringLiteral("no quick entry held");
        const QuickStored& s = *held.at(at).quick;
        if (chance(40)) {
            QuickStore::deleteVouchers({s.stamp});
            return QStringLiteral("quick %1 deleted").arg(s.voucherId);
        }
        // Rebuilt field by field from what was loaded, with the old stamp. Cash can be written in
        // here because quickEntry() gives no other payment mode.
        QuickVoucher e;
        e.kind = s.kind;
        e.voucherId = s.voucherId;
        e.loaded = s.stamp;
        e.vchNo = s.vchNo;
        e.entryDate = s.entryDate;
        e.paymentMode = AccountPick{1, "Cash"};
        e.party = AccountPick{s.partyId, s.partyName};
        e.amount = s.amount.value_or(Amount());
        e.refs = s.refs;
        QuickPosting::GetSaveRecord(e);
        held[at].quick = QuickStore::load(s.voucherId);
        // If the entry could not be loaded again, the stamp is emptied along with it, and the test
        // at the top of this branch then passes the hold over.
        held[at].stamp = held[at].quick ? held[at].quick->stamp : VoucherStamp{};
        // Uses e and not s, because s refers to the loaded entry that was replaced two statements
        // before.
        return QStringLiteral("quick %1 saved again").arg(e.voucherId);
    }

    AccountPick cashOrBank() { return chance(70) ? AccountPick{1, "Cash"} : AccountPick{cwBank, "State Bank"}; }
    // The kind is drawn from the table of bank kinds, and its flags decide the rest: cash or a
    // customer as the other party, expenses up to 50.00, and a six-figure cheque number where the
    // kind has one. The amount runs from 0.01 to 50,000.00.
    BankEntryInput bankEntry() {
        const QVector<BankKind>& kinds = bankKinds();
        const BankKind& kind = kinds.at(int(pick(0, kinds.size() - 1)));
        BankEntryInput e;
        e.kindText = kind.textQ();
        e.entryDate = day();
        e.bank = AccountPick{cwBank, "State Bank"};
        e.party = kind.cashParty ? AccountPick{1, "Cash"} : party();
        e.amount = Amount::fromPaise(pick(1, 5000000));
        if (kind.expenses)
            e.expenses = Amount::fromPaise(pick(0, 5000));
        if (kind.cheque)
            e.chequeNo = QString::number(pick(100000, 999999));
        e.userId = 1;
        e.userName = "ADMIN";
        return e;
    }
    // One random stamp of the kind, in a list because most of the delete functions take several;
    // an empty list means none is held. The hold itself stays, so the same voucher can be deleted
    // a second time later.
    QVector<VoucherStamp> stampsOf(MsHeld::Kind kind) {
        const int at = anyHeld(kind);
        if (at < 0)
            return {};
        return {held.at(at).stamp};
    }

    // A draw receipt's spread as the window makes it for the member.
    DrawReceiptInput drawReceiptFor(const AccountPick& who, Amount amount) {
        DrawReceiptInput in;
        in.date = day();
        in.vchNoText = QString::number(++vchNo);
        in.memberName = who.name;
        in.cashName = cashOrBank().name;
        in.amount = amount;
        // The shares must be listed before they are spread. The member and the amount they were
        // spread for are stored beside them, so that the save can tell whether the list still
        // belongs to the entry.
        in.shares = activeDrawsOf(who.id);
        spreadEqually(in.shares, in.amount);
        in.spreadMemberId = who.id;
        in.spreadFor = in.amount;
        return in;
    }

    // The place of a stored voucher, picked by the sequence's own generator.
    qint64 anyVoucherOffset() {
        // An empty table gives offset 0, and the query that uses it then finds no row, which both
        // callers test for. They order by VoucherID, so that the same seed lands on the same
        // voucher.
        const qint64 n = scalar(db(), "SELECT COUNT(*) FROM Voucher").toLongLong();
        return n > 0 ? pick(0, n - 1) : 0;
    }

    // What a window, a clerk or the repair tool does that must be refused (rolls 0-19): a save from a
    // share list gone stale or typed over, a clerk's save or delete without the right, and the
    // repair tool's delete by key, which goes through the posting writer's refusals.
    QString hostileStep(qint64 roll) {
        // Rolls 0 to 4 try a stale share list, 5 to 8 shares typed over, 9 to 14 a clerk, and the
        // remaining 15 to 19 delete by key.
        if (roll < 5) {
            const AccountPick who = party();
            const AccountPick other = who.id == cwRavi ? AccountPick{cwSita, "Sita Devi"} : AccountPick{cwRavi, "Ravi Kumar"};
            const DrawReceiptInput in = drawReceiptFor(who, Amount::fromPaise(pick(100, 300000)));
            if (in.shares.isEmpty())
                return QStringLiteral("no active draw of %1").arg(who.name);
            // Meanwhile one listed draw passes to the other member, and comes back after.
            const DrawShare& moved = in.shares.at(int(pick(0, in.shares.size() - 1)));
            // Takes one active membership of that draw number. Its RefID is remembered so that
            // exactly this row is moved and later given back.
            const QVariant refId = scalar(db(), "SELECT RefID FROM Ref1 WHERE AccountID = ? AND DrawNo = ? AND "
                                                "SubType = 'Active' LIMIT 1", {who.id, moved.drawNo});
            exec(db(), "UPDATE Ref1 SET AccountID = ?, AccountName = ? WHERE RefID = ?", {other.id, other.name, refId});
            bool saved = true;
            try {
                saveDrawReceipt(in);
            } catch (const PostingRefused&) {
                // A moved draw with no share in the receipt is not judged either way: setting
                // saved to true here, together with the share test below, keeps it from counting
                // as a failure.
                saved = moved.share.isZero();
            }
            // Has to come before the verdict is thrown. faults() runs after refusals as well and
            // would otherwise find the member's earlier draw rows on a number that now belongs to
            // the other one.
            exec(db(), "UPDATE Ref1 SET AccountID = ?, AccountName = ? WHERE RefID = ?", {who.id, who.name, refId});
            if (saved && !moved.share.isZero())
                throw std::runtime_error("a receipt was saved on a draw number its member no longer holds");
            // The refusal was caught above so that the membership could be put back; throwing
            // again lets run() count it.
            throw PostingRefused(QStringLiteral("stale draw share list of %1").arg(who.name));
        }
        if (roll < 9) {
            DrawReceiptInput in = drawReceiptFor(party(), Amount::fromPaise(pick(100, 300000)));
            if (in.shares.isEmpty())
                return QStringLiteral("no active draw to type over");
            // Adds between 1.00 and 999,999,999.99 to one share and leaves the amount alone. With
            // 500.00 received in five shares of 100.00, even the smallest addition makes the
            // shares 501.00, so the save has to throw; coming back from it is the failure.
            in.shares[int(pick(0, in.shares.size() - 1))].share += Amount::fromPaise(pick(100, 99999999999));
            saveDrawReceipt(in);
            throw std::runtime_error("shares above the amount received were saved");
        }
        if (roll < 15) {
            // A clerk refused every right of one row acts on a stored voucher of any kind.
            const QVariantMap v = firstRow(db(), "SELECT VoucherID, TransactionType FROM Voucher ORDER BY VoucherID LIMIT 1 "
                                                 "OFFSET ?", {anyVoucherOffset()});
            if (v.isEmpty())
                return QStringLiteral("no voucher for the clerk");
            const qint64 id = v.value("VoucherID").toLongLong();
            const QString kind = v.value("TransactionType").toString();
            // The kind is read from the books and not from a list here, so a new kind of voucher
            // without a rights row makes the run fail as soon as a clerk meets it.
            const std::optional<RightsArea> row = rightsAreaOfKind(kind);
            if (!row)
                throw std::runtime_error(("a stored kind no rights row governs: " + kind).toStdString());
            const RightsArea refused = RightsAreas()[size_t(pick(0, kRightsAreaCount - 1))].row;
            // The login is shared by the whole program. It is copied first and put back before the
            // results are judged, so that neither outcome leaves later steps running as the clerk.
            const LoginState before = login();
            login().CurrentUserPosition = QStringLiteral("CLERK");
            login().Rights = UserRights();
            for (Right r : {Right::Add, Right::Modify, Right::Delete})
                login().Rights.refuse(refused, r);
            const bool deleteAllowed = requireVoucherRight({id}, Right::Delete);
            const bool saveAllowed = requireSaveRight(kind, id);
            login() = before;
            // Being allowed must be the opposite of the row being refused, so equal values are
            // wrong in both directions: a clerk let through without the right, or one stopped over
            // a row that was not refused. Nothing is saved or deleted by this branch.
            if (deleteAllowed == (*row == refused) || saveAllowed == (*row == refused))
                throw std::runtime_error(("the clerk's rights failed over " + kind).toStdString());
            if (*row == refused)
                throw PostingRefused(QStringLiteral("clerk without %1 rights").arg(rightsLabel(refused)));
            return QStringLiteral("clerk may act on %1 %2").arg(kind).arg(id);
        }
        // The repair tool deletes a voucher by its key.
        const QVariant id =
            scalar(db(), "SELECT VoucherID FROM Voucher ORDER BY VoucherID LIMIT 1 OFFSET ?", {anyVoucherOffset()});
        if (!id.isValid())
            return QStringLiteral("no voucher to delete by key");
        // Looks the voucher up just before the delete, so the tool's own view is current. Other
        // holds of the same voucher are not told, and their next use is a stale one.
        const VoucherKeyRows found = rowsUnderVoucherKey(id.toLongLong());
        DeleteVoucherById(found.voucher);
        return QStringLiteral("voucher %1 (%2) deleted by key").arg(id.toLongLong()).arg(found.voucher.kind);
    }

    // The steps over the windows of banks, draws, loans, plans, interest and expenses (rolls 0-49).
    QString laterStep(qint64 roll) {
        // Rolls 0 to 9 are bank entries, 10 to 16 draw months, 17 to 25 draw receipts and winners,
        // 26 to 34 winner deletes and loans, 35 to 39 plans, 40 to 43 depreciation and interest,
        // and the rest expense series.
        if (roll < 6) {
            const BankEntryInput e = bankEntry();
            const qint64 id = BankPosting::save(e);
            MsHeld h{MsHeld::Bank, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, e, 0};
            // The entry was drawn up as a new one. With its key and stamp filled in, the next save
            // of this hold replaces the voucher and does not add another.
            h.bank.voucherId = id;
            h.bank.loaded = h.stamp;
            hold(h);
            return QStringLiteral("bank entry %1 (%2)").arg(id).arg(e.kindText);
        }
        if (roll < 10) {
            const int at = anyHeld(MsHeld::Bank);
            if (at < 0)
                return QStringLiteral("no bank entry held");
            MsHeld& h = held[at];
            if (chance(35)) {
                BankPosting::remove(h.stamp);
                return QStringLiteral("bank entry %1 deleted").arg(h.stamp.voucherId);
            }
            // A copy again: the new amount and date reach the hold only after the save has gone
            // through.
            BankEntryInput e = h.bank;
            e.amount = Amount::fromPaise(pick(1, 5000000));
            e.entryDate = day();
            BankPosting::save(e);
            h.stamp = VoucherPosting::stampOf(e.voucherId);
            h.bank = e;
            h.bank.loaded = h.stamp;
            return QStringLiteral("bank entry %1 replaced").arg(e.voucherId);
        }
        if (roll < 14) {
            DrawMonthPost post;
            post.monthNo = proposeDrawMonthNo();
            // Keeps the date within the year whatever the month number: month 1 gives 5 May 2024,
            // month 11 gives 5 March 2025 and month 12 is back at 5 April 2024.
            post.date = QDate(2024, 4, 5).addMonths(int(post.monthNo) % 12);
            const qint64 id = postDrawMonth(post);
            hold({MsHeld::DrawMonth, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, post.monthNo});
            return QStringLiteral("draw month %1 posted as %2").arg(post.monthNo).arg(id);
        }
        if (roll < 17) {
            const int at = anyHeld(MsHeld::DrawMonth);
            if (at < 0)
                return QStringLiteral("no draw month held");
            MsHeld& h = held[at];
            if (chance(40)) {
                deleteDrawMonth(h.stamp);
                return QStringLiteral("draw month %1 deleted").arg(h.drawMonth);
            }
            DrawMonthPost post;
            // Posts the same month again under the held stamp, so the dues must be replaced and
            // not added; the check for a draw number charged twice would show the difference.
            post.monthNo = h.drawMonth;
            post.date = day();
            post.loaded = h.stamp;
            postDrawMonth(post);
            h.stamp = VoucherPosting::stampOf(h.stamp.voucherId);
            return QStringLiteral("draw month %1 reposted").arg(h.drawMonth);
        }
        if (roll < 22) {
            const AccountPick who = party();
            DrawReceiptInput in;
            in.date = day();
            in.vchNoText = QString::number(++vchNo);
            in.memberName = who.name;
            in.cashName = cashOrBank().name;
            // Starts at a single paisa, which cannot give a whole paisa to each of several draws,
            // so shares of zero are tried here as well.
            in.amount = Amount::fromPaise(pick(1, 300000));
            in.shares = activeDrawsOf(who.id);
            spreadEqually(in.shares, in.amount);
            in.spreadMemberId = who.id;
            in.spreadFor = in.amount;
            const qint64 id = saveDrawReceipt(in);
            hold({MsHeld::DrawReceipt, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, 0});
            return QStringLiteral("draw receipt %1 of %2").arg(id).arg(in.amount.format00());
        }
        if (roll < 24) {
            const QVector<VoucherStamp> s = stampsOf(MsHeld::DrawReceipt);
            if (s.isEmpty())
                return QStringLiteral("no draw receipt held");
            deleteDrawReceipts(s);
            return QStringLiteral("draw receipt %1 deleted").arg(s.first().voucherId);
        }
        if (roll < 26) {
            const AccountPick who = party();
            const QVector<DrawMembership> ms = membershipsOfName(who.name);
            if (ms.isEmpty())
                return QStringLiteral("no membership of %1").arg(who.name);
            // The membership is picked by its own key, as one member can hold several draws. The
            // amount posted and the draw amount are kept equal.
            WinnerEntryInput in;
            in.date = day();
            in.vchNoText = QString::number(++vchNo);
            in.memberName = who.name;
            in.membershipId = ms.at(int(pick(0, ms.size() - 1))).refId;
            in.postAmount = Amount::fromPaise(pick(1, 2000000));
            in.drawAmount = in.postAmount;
            const qint64 id = saveWinnerEntry(in);
            hold({MsHeld::Winner, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, 0});
            return QStringLiteral("winner %1").arg(id);
        }
        if (roll < 27) {
            const QVector<VoucherStamp> s = stampsOf(MsHeld::Winner);
            if (s.isEmpty())
                return QStringLiteral("no winner held");
            deleteWinnerEntry(s.first());
            return QStringLiteral("winner %1 deleted").arg(s.first().voucherId);
        }
        if (roll < 30) {
            LoanEntryForm f;
            f.vchNoText = QString::number(++vchNo);
            f.date = day();
            f.cash = cashOrBank();
            f.party = party();
            f.rate = double(pick(0, 300)) / 100.0;
            f.amount = Amount::fromPaise(pick(100, 10000000));
            const qint64 id = saveLoanEntry(f);
            hold({MsHeld::Loan, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, 0});
            return QStringLiteral("loan %1 given").arg(id);
        }
        if (roll < 33) {
            LoanReceiptForm f;
            f.vchNoText = QString::number(++vchNo);
            f.date = day();
            f.cash = cashOrBank();
            f.party = party();
            f.interest = chance(30);
            f.amount = Amount::fromPaise(pick(100, 2000000));
            f.userId = 1;
            f.userName = "ADMIN";
            const qint64 id = saveLoanReceipt(f);
            hold({MsHeld::Loan, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, 0});
            return QStringLiteral("loan receipt %1").arg(id);
        }
        if (roll < 35) {
            const QVector<VoucherStamp> s = stampsOf(MsHeld::Loan);
            if (s.isEmpty())
                return QStringLiteral("no loan voucher held");
            deleteLoanVouchers(s, chance(50));
            return QStringLiteral("loan voucher %1 deleted").arg(s.first().voucherId);
        }
        if (roll < 38) {
            PlanVoucherInput in;
            in.date = day();
            in.vchNo = QString::number(++vchNo);
            in.planId = msPlan;
            in.partyId = party().id;
            in.fixedAmount = Amount::fromPaise(pick(1, 300) * 1000);
            // A third, cut down to the paisa, so three instalments never exceed the fixed amount:
            // 10.00 gives 3.33, and three of those make 9.99.
            in.instalment = Amount::rounded(in.fixedAmount.toDouble() / 3, PaiseRounding::TowardZero);
            const qint64 id = savePlanVoucher(in);
            hold({MsHeld::Plan, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, 0});
            return QStringLiteral("plan %1").arg(id);
        }
        if (roll < 40) {
            const QVector<VoucherStamp> s = stampsOf(MsHeld::Plan);
            if (s.isEmpty())
                return QStringLiteral("no plan held");
            deletePlanVouchers(s);
            return QStringLiteral("plan %1 deleted").arg(s.first().voucherId);
        }
        if (roll < 42) {
            // The chart as on a day, its rows with a depreciation posted; a second posting for the
            // same asset and day is refused whole.
            const QDate asOn = day();
            QVector<DepreciationRow> rows = LoadDepreciationChart(asOn, DepreciationHalfYearDate(2024));
            // Half of the time one asset is left out, so that charts are also posted in part.
            if (chance(50) && !rows.isEmpty())
                rows.remove(int(pick(0, rows.size() - 1)));
            const int n = PostDepreciation(rows, asOn, 1, "ADMIN");
            return QStringLiteral("depreciation of %1 assets").arg(n);
        }
        if (roll < 44) {
            // The interest journal of a log book's interest list.
            const AccountPick who = party();
            const QVector<VoucherLine> lines = interestJournalLines(Amount::fromPaise(pick(0, 500000)),
                                                                    Amount::fromPaise(pick(0, 500000)), who.id, who.name);
            // An interest of nothing makes no voucher: either there are no lines at all or the
            // first one is zero.
            if (lines.isEmpty() || lines.first().amount.isZero())
                return QStringLiteral("no interest to book");
            const qint64 id = VoucherPosting::save(journalHead(), lines);
            hold({MsHeld::Journal, VoucherPosting::stampOf(id), {}, {}, {}, {}, {}, {}, 0});
            return QStringLiteral("interest journal %1").arg(id);
        }
        ExpenseSeriesInput in;
        in.yearStart = day();
        in.endDate = in.yearStart.addDays(pick(0, 20));
        in.dayGap = pick(3, 9);
        // The maximum is the minimum plus 0 to 900, so it is never below it, and the two can be
        // equal.
        in.minimum = Amount::fromStored(double(pick(1, 100)));
        in.maximum = in.minimum + Amount::fromStored(double(pick(0, 900)));
        in.narration = "tea";
        // The series takes its random fractions, 0.000 to 0.999, from the same generator, so the
        // amounts repeat with the seed as well.
        const QVector<ExpenseSeriesRow> series =
            generateExpenseSeries(in, [this] { return double(pick(0, 999)) / 1000.0; });
        // These vouchers are not put into held. Later steps meet them only through hostileStep(),
        // which picks from the whole voucher table.
        const int n = saveExpenseSeries(series, ExpenseSeriesPosting{AccountPick{7, "Bank Charges"}, chance(80), 1, "ADMIN"});
        return QStringLiteral("expense series of %1").arg(n);
    }

    // What must hold of the books after every step; the faults found, empty when whole.
    QStringList faults() const {
        // The queries select broken rows, so a sound book gives no rows and an empty list. Amounts
        // are stored as fractions and are rounded to whole paise line by line before they are
        // added or compared, so that binary remainders do not show up as faults.
        QStringList out;
        const auto each = [&](const QString& what, const QString& sql) {
            for (const QVariantMap& r : rows(db(), sql)) {
                QStringList cells;
                for (auto it = r.begin(); it != r.end(); ++it)
                    cells << it.key() + "=" + it.value().toString();
                out << what + ": " + cells.join(", ");
            }
        };
        // Ledger amounts carry a sign, debits above zero, so the lines of a voucher must cancel
        // out: 12550 and -12550 paise give 0.
        each("a voucher that does not balance",
             "SELECT VoucherID, SUM(CAST(round(Amount1 * 100) AS INTEGER)) AS paise FROM Ledger "
             "GROUP BY VoucherID HAVING paise <> 0");
        // Draw dues are left out by the DrawNo test. For an instalment of 333.33, set-offs of
        // 200.00 and 133.34 make 33334 paise against 33333 and are reported; one without set-offs
        // counts as 0 paid.
        each("an instalment paid beyond its amount or below nothing",
             "SELECT n.RefID, n.RefAmount, COALESCE((SELECT SUM(a.RefAmount) FROM Ref a WHERE a.RefID = n.RefID "
             "AND a.Method = 'Adjustment'), 0) AS paid FROM Ref n WHERE n.Method = 'New Ref' AND n.DrawNo IS NULL "
             "AND (CAST(round(paid * 100) AS INTEGER) < 0 "
             "OR CAST(round(paid * 100) AS INTEGER) > CAST(round(n.RefAmount * 100) AS INTEGER))");
        // The checks on set-offs below find the instalment by RefID alone, so a key used twice
        // would make them unclear as to whose it is.
        each("an instalment key given twice",
             "SELECT RefID, COUNT(*) AS n FROM Ref WHERE Method = 'New Ref' GROUP BY RefID HAVING n > 1");
        each("a line of no voucher",
             "SELECT rowid, VoucherID FROM Ledger WHERE VoucherID NOT IN (SELECT VoucherID FROM Voucher)");
        each("a reference row of no voucher",
             "SELECT rowid, VoucherID FROM Ref WHERE VoucherID NOT IN (SELECT VoucherID FROM Voucher)");
        // Rows with a draw number are left out here, because they are tied to a membership by that
        // number and are checked so further down.
        each("a set-off of no instalment",
             "SELECT a.rowid, a.RefID, a.VoucherID FROM Ref a WHERE a.Method = 'Adjustment' AND a.DrawNo IS NULL "
             "AND NOT EXISTS "
             "(SELECT 1 FROM Ref n WHERE n.RefID = a.RefID AND n.Method = 'New Ref')");
        // Catches a case moved to another customer while receipts of the first one still stand
        // against its instalments.
        each("a set-off on another party's instalment",
             "SELECT a.rowid, a.RefID, a.AccountID, n.AccountID AS owner FROM Ref a JOIN Ref n ON n.RefID = a.RefID "
             "AND n.Method = 'New Ref' WHERE a.Method = 'Adjustment' AND a.AccountID <> n.AccountID");
        // Draw rows: dues of a month and receipts' shares, each on a draw number its member holds.
        each("a draw row on a draw number its member does not hold",
             "SELECT r.rowid, r.VoucherID, r.AccountID, r.DrawNo FROM Ref r WHERE r.DrawNo IS NOT NULL AND NOT EXISTS "
             "(SELECT 1 FROM Ref1 m WHERE m.AccountID = r.AccountID AND m.DrawNo = r.DrawNo)");
        each("a draw number charged twice for one month",
             "SELECT RefNo, DrawNo, COUNT(*) AS n FROM Ref WHERE DrawNo IS NOT NULL AND Method = 'New Ref' "
             "GROUP BY RefNo, DrawNo HAVING n > 1");
        each("a month's dues that are not its voucher's debits",
             "SELECT r.VoucherID, SUM(CAST(round(r.RefAmount * 100) AS INTEGER)) AS dues, (SELECT "
             "SUM(CAST(round(l.Amount1 * 100) AS INTEGER)) FROM Ledger l WHERE l.VoucherID = r.VoucherID AND "
             "l.Amount1 > 0) AS debits FROM Ref r WHERE r.DrawNo IS NOT NULL AND r.Method = 'New Ref' "
             "GROUP BY r.VoucherID HAVING dues <> debits");
        // Rounding may cost up to a paisa per share, so the limit grows with their number: 100.00
        // in three shares of 33.33 makes 9999 paise against 10000, a difference of 1 where 3 are
        // allowed.
        each("a draw receipt whose shares are not its amount (each share rounded to the paisa)",
             "SELECT r.VoucherID, SUM(CAST(round(r.RefAmount * 100) AS INTEGER)) AS shares, (SELECT "
             "SUM(CAST(round(l.Amount1 * 100) AS INTEGER)) FROM Ledger l WHERE l.VoucherID = r.VoucherID AND "
             "l.Amount1 > 0) AS amount FROM Ref r WHERE r.DrawNo IS NOT NULL AND r.Method = 'Adjustment' "
             "GROUP BY r.VoucherID HAVING abs(shares - amount) > COUNT(*)");
        each("all lines not summing to nothing",
             "SELECT SUM(CAST(round(Amount1 * 100) AS INTEGER)) AS paise FROM Ledger HAVING paise <> 0");
        // Amount1 has to be the opening OpBal1 plus the account's lines, without those whose ON5
        // is set: an opening of 20,000.00 and a line of -1,500.00 must show 18,500.00. Accounts
        // without a ledger line are not compared.
        each("a kept balance that is not the lines'",
             "SELECT a.AccountID, a.Amount1, COALESCE(a.OpBal1, 0) + COALESCE((SELECT SUM(CAST(round(l.Amount1 * 100) "
             "AS INTEGER)) FROM Ledger l WHERE l.AccountID = a.AccountID AND COALESCE(l.ON5, 0) = 0), 0) / 100.0 AS lines "
             "FROM Account a WHERE CAST(round(COALESCE(a.Amount1, 0) * 100) AS INTEGER) <> "
             "CAST(round((COALESCE(a.OpBal1, 0) + COALESCE((SELECT SUM(CAST(round(l.Amount1 * 100) AS INTEGER)) "
             "FROM Ledger l WHERE l.AccountID = a.AccountID AND COALESCE(l.ON5, 0) = 0), 0) / 100.0) * 100) AS INTEGER) "
             "AND EXISTS (SELECT 1 FROM Ledger l WHERE l.AccountID = a.AccountID)");
        return out;
    }

    // Forgets the holds and lists of an earlier seed but not its books, so the second seed works
    // on top of the first one's vouchers. It has to return void, since FAIL() leaves the function
    // with a plain return.
    void run(quint64 seed) {
        rng.seed(seed);
        held.clear();
        lists.clear();
        SCOPED_TRACE(QString("seed %1 (HALVANE_SEQUENCE_SEED=%1 replays it)").arg(seed).toStdString());
        QStringList done;
        int refused = 0;
        for (int i = 0; i < msSteps; ++i) {
            QString what;
            try {
                what = step();
            } catch (const PostingRefused& e) {
                what = QStringLiteral("refused: ") + e.message().left(60);
                ++refused;
            } catch (const std::exception& e) {
                FAIL() << "step " << i << " failed: " << e.what() << "\nsteps:\n"
                       << done.mid(std::max<qsizetype>(0, done.size() - 15)).join('\n').toStdString();
            }
            done << QString::number(i) + " " + what;
            // Asked after a refused step as well, which shows that a refusal left nothing half
            // written. Since it runs after each step, a fault found belongs to the step just done.
            const QStringList found = faults();
            if (!found.isEmpty())
                FAIL() << "after step " << i << " (" << what.toStdString() << "):\n"
                       << found.join('\n').toStdString() << "\nsteps:\n"
                       << done.mid(std::max<qsizetype>(0, done.size() - 15)).join('\n').toStdString();
        }
        // The sequence did reach the refusals it is there to exercise, and still did real work.
        EXPECT_GT(refused, 0);
        // These count what is still in the books at the end, not what was ever posted, and for a
        // second seed they include what the first one left.
        EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'").toInt(), 0);
        EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE AccountID = 18").toInt(), 0);  // depreciation
        EXPECT_GT(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE SubType = 'Draw'").toInt(), 0);
    }
};

TEST_F(MoneySequenceTest, RandomSaveUpdateAndDeleteSequencesKeepTheBooksWhole) {
    const QByteArray given = qgetenv("HALVANE_SEQUENCE_SEED");
    if (!given.isEmpty()) {
        // Text that is not a number turns into 0 and runs seed 0.
        run(given.toULongLong());
        return;
    }
    for (quint64 seed : {20261214ull, 7ull}) {
        run(seed);
        // A FAIL() inside run() only ends run(), so without this test the next seed would go on
        // over books already known to be broken.
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
}  // namespace hv::test
